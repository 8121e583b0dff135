#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "brelo/image/PlainImageInner.h"
#include "veskpaint/vectorfile/IOThread.h"

namespace veskpaint {

// One stored image: its pixels while they are in memory, and its file once saved.
struct IOThread::ImageObject {
    std::unique_ptr<brelo::PlainImageInner<true>> pixels;
    int32_t imageId = -1;
    uint32_t transparentColor = 0xffffff;
    int32_t width = 0;
    int32_t height = 0;
    bool saved = false;
    bool idHeld = false;
    std::atomic<int32_t> bufferCount{0};
    std::atomic<bool> writing{false};

    int64_t getMemorySize() const { return pixels ? static_cast<int64_t>(width) * height * 4 : 0; }
};

}  // namespace veskpaint

#pragma once

#include <cstdint>

#include "brelo/image/PlainImageInner.h"
#include "veskpaint/vectorfile/IOThreadListener.h"

namespace veskpaint {

// Keeps the pixels of an image of the IO thread's store loaded while they are read.
class IOThreadImageBuffer : public IOThreadListener {
public:
    IOThreadImageBuffer() = default;
    // Registers with the thread, so that the thread's end empties the handle.
    IOThreadImageBuffer(IOThread* boundThread, int32_t boundImageId) { setIOThread(boundThread, boundImageId, true); }
    IOThreadImageBuffer(IOThreadImageBuffer&& other) noexcept;
    IOThreadImageBuffer& operator=(IOThreadImageBuffer&&) = delete;
    IOThreadImageBuffer(const IOThreadImageBuffer&) = delete;
    IOThreadImageBuffer& operator=(const IOThreadImageBuffer&) = delete;
    ~IOThreadImageBuffer() override;

    void onIOThreadDestroy(IOThread*) override { setIOThread(nullptr, -1, true); }
    void setIOThread(IOThread* newThread, int32_t newImageId, bool forget);
    // Not owned; null when the pixels are not loaded or the buffer is empty.
    brelo::PlainImageInner<true>* getImage() const;
    IOThread* getIOThread() const { return thread; }
    int32_t getImageId() const { return imageId; }

private:
    IOThread* thread = nullptr;
    int32_t imageId = -1;
};

}  // namespace veskpaint

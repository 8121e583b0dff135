#pragma once

#include <cstdint>

#include "veskpaint/vectorfile/IOThreadImageBuffer.h"
#include "veskpaint/vectorfile/IOThreadListener.h"

namespace veskpaint {

// Keeps an image of the IO thread's store stored: while the handle holds the id, the image
// is not removed. Moved, never copied.
class IOThreadImageId : public IOThreadListener {
public:
    static constexpr uint64_t kNotSet = 0x0001000200000000ULL;

    IOThreadImageId() = default;
    // Registers with the thread, so that the thread's end empties the handle.
    IOThreadImageId(IOThread* boundThread, int32_t boundImageId) { setIOThread(boundThread, boundImageId, true); }
    IOThreadImageId(IOThreadImageId&& other) noexcept;
    IOThreadImageId& operator=(IOThreadImageId&&) = delete;
    IOThreadImageId(const IOThreadImageId&) = delete;
    IOThreadImageId& operator=(const IOThreadImageId&) = delete;
    ~IOThreadImageId() override;

    void onIOThreadDestroy(IOThread*) override { setIOThread(nullptr, -1, true); }
    void setIOThread(IOThread* newThread, int32_t newImageId, bool forget);
    IOThreadImageBuffer getImageBuffer() const;
    IOThread* getIOThread() const { return thread; }
    int32_t getImageId() const { return imageId; }

private:
    IOThread* thread = nullptr;
    int32_t imageId = -1;
};

}  // namespace veskpaint

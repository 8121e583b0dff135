#include "veskpaint/vectorfile/IOThreadImageId.h"

#include "brelo/engine/Exception.h"
#include "veskpaint/vectorfile/IOThread.h"

namespace veskpaint {

IOThreadImageId::IOThreadImageId(IOThreadImageId&& other) noexcept {
    IOThread* otherThread = other.thread;
    const int32_t otherId = other.imageId;
    other.setIOThread(nullptr, -1, true);
    setIOThread(otherThread, otherId, true);
}

IOThreadImageId::~IOThreadImageId() {
    setIOThread(nullptr, -1, false);
}

void IOThreadImageId::setIOThread(IOThread* newThread, int32_t newImageId, bool forget) {
    if (!forget && thread != nullptr && imageId != -1) {
        thread->releaseImageId(imageId);
    }
    if (thread != nullptr && newThread == nullptr) {
        thread->removeListener(this);
    } else if (thread == nullptr && newThread != nullptr) {
        newThread->addListener(this);
    }
    thread = newThread;
    imageId = newImageId;
}

IOThreadImageBuffer IOThreadImageId::getImageBuffer() const {
    if (thread == nullptr) {
        throw brelo::Exception(kNotSet, brelo::String(U"An imageId is not set."));
    }
    return thread->getImageBuffer(*this);
}

IOThreadImageBuffer::IOThreadImageBuffer(IOThreadImageBuffer&& other) noexcept {
    IOThread* otherThread = other.thread;
    const int32_t otherId = other.imageId;
    other.setIOThread(nullptr, -1, true);
    setIOThread(otherThread, otherId, true);
}

IOThreadImageBuffer::~IOThreadImageBuffer() {
    setIOThread(nullptr, -1, false);
}

void IOThreadImageBuffer::setIOThread(IOThread* newThread, int32_t newImageId, bool forget) {
    if (!forget && thread != nullptr && imageId != -1) {
        thread->releaseImageBuffer(imageId);
    }
    if (thread != nullptr && newThread == nullptr) {
        thread->removeListener(this);
    } else if (thread == nullptr && newThread != nullptr) {
        newThread->addListener(this);
    }
    thread = newThread;
    imageId = newImageId;
}

brelo::PlainImageInner<true>* IOThreadImageBuffer::getImage() const {
    return thread != nullptr ? thread->getBufferImage(*this) : nullptr;
}

}  // namespace veskpaint

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerImage.h"
#include "veskpaint/layer/LayerImageBuffer.h"
#include "veskpaint/layer/LayerImageStore.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/MemoryLayerImageStore.h"

// Backups of a layer's pixels, the pixels lent for the undo cache, swap information, and
// reading and writing rectangles of pixels.
namespace veskpaint {

namespace {

const char32_t* const kFormatMismatchMessage = U"The pixel data format does not match the expected format.";

bool isOrdinary(const brelo::Rectangle& area) {
    return area.state == brelo::Rectangle::kStateNormal && area.width > 0.0f && area.height > 0.0f;
}

// The pixel bytes of an area, refused when they would not fit a signed 32-bit count.
int64_t byteCountOf(const brelo::Rectangle& area) {
    const int64_t w = static_cast<int64_t>(area.width);
    const int64_t h = static_cast<int64_t>(area.height);
    if (w <= 0 || h <= 0 || w > INT32_MAX / 4 / h) {
        return 0;
    }
    return w * h * 4;
}

const brelo::PlainImageInner<true>* requireRgba(const LayerImageBuffer* buffer) {
    const brelo::PlainImageInner<true>* image = buffer != nullptr ? buffer->getImage() : nullptr;
    if (image != nullptr && image->format != brelo::PixelDataFormat::RGBA8bit) {
        throw brelo::Exception(Layer::kFormatMismatchCode, kFormatMismatchMessage);
    }
    return image;
}

}  // namespace

LayerImageStore* Layer::getImageStore() const {
    return manager != nullptr ? manager->getImageStore() : MemoryLayerImageStore::getShared();
}

std::unique_ptr<brelo::PlainImageInner<true>> Layer::readSubPixels(const brelo::Rectangle& area) {
    const int64_t length = byteCountOf(area);
    if (length == 0) {
        throw brelo::Exception(kInvalidSizeCode, U"Invalid layer size: (0,0)");
    }
    auto image = std::make_unique<brelo::PlainImageInner<true>>(static_cast<int32_t>(area.width),
                                                                static_cast<int32_t>(area.height),
                                                                brelo::PixelDataFormat::RGBA8bit);
    readSubPixelsToBuffer(area, image->pixels, length);
    return image;
}

void Layer::readSubPixelsToBuffer(const brelo::Rectangle& area, uint8_t* data, int64_t length) {
    if (data == nullptr || length < byteCountOf(area) || byteCountOf(area) == 0) {
        return;
    }
    if (isCompressed()) {
        decompressFramebuffer(true);
    }
    if (framebuffer == nullptr) {
        // A layer without pixels reads as cleared pixels.
        const uint32_t clear = brelo::Framebuffer::packColor(kClearColor);
        for (int64_t i = 0; i < byteCountOf(area); i += 4) {
            std::memcpy(data + i, &clear, 4);
        }
        return;
    }
    const bool wasDrawn = framebuffer->getIsDrawn();
    framebuffer->readPixels(area, data, length, false, nullptr, true, true);
    framebuffer->setIsDrawn(wasDrawn);
}

void Layer::writeSubPixels(const brelo::Rectangle& area, const uint8_t* data) {
    if (data == nullptr || !isOrdinary(area)) {
        return;
    }
    if (isCompressed()) {
        decompressFramebuffer(true);
    }
    if (framebuffer == nullptr) {
        createFramebuffer(false);
    }
    framebuffer->writePixels(area, data);
    markAreaChanged(area);
    markBoundingBoxChanged();
}

void Layer::writeSubPixelsWithAllClear(const brelo::Rectangle& area, const uint8_t* data, bool isAllClear) {
    writeSubPixels(area, data);
    setIsAllClear(isAllClear);
}

void Layer::copySwapInfoFrom(Layer* source) {
    if (source == nullptr) {
        return;
    }
    if (isCompressed()) {
        decompressFramebuffer(true);
    }
    if (source->isCompressed()) {
        source->decompressFramebuffer(true);
    }
    if (framebuffer != nullptr && source->framebuffer != nullptr) {
        framebuffer->copySwapInfoFrom(*source->framebuffer);
    }
}

brelo::FinallyScope<std::function<void()>> Layer::backupSwapInfo(const std::shared_ptr<Layer*>& target) {
    int32_t savedType = getSwapOutType();
    brelo::Color savedColor = kClearColor;
    uint32_t savedMask = brelo::Framebuffer::kAlphaMask;
    if (isCompressed()) {
        savedColor = compressionRecord.clearColor;
        savedMask = compressionRecord.colorMask;
    } else if (framebuffer != nullptr) {
        savedColor = framebuffer->getClearColor();
        savedMask = framebuffer->getClearColorMask();
    }
    // The values go to whatever framebuffer the layer holds when the scope ends: boxing or
    // compression may have replaced the one it holds now.
    return brelo::FinallyScope<std::function<void()>>([this, target, savedType, savedColor, savedMask] {
        Layer* layer = target != nullptr && *target != nullptr ? *target : this;
        if (layer->isCompressed()) {
            layer->compressionRecord.swapOutType = savedType;
            layer->compressionRecord.clearColor = savedColor;
            layer->compressionRecord.colorMask = savedMask;
        } else if (layer->framebuffer != nullptr) {
            layer->framebuffer->setSwapOutType(savedType);
            layer->framebuffer->setClearColor(savedColor, savedMask);
        }
    });
}

void Layer::swapFrameBuffers(Layer* other) {
    if (other == nullptr || other == this) {
        return;
    }
    std::swap(framebuffer, other->framebuffer);
    std::swap(scale, other->scale);
    if (framebuffer != nullptr) {
        framebuffer->setListener(this);
    }
    if (other->framebuffer != nullptr) {
        other->framebuffer->setListener(other);
    }
    markWholeAreaChanged();
    other->markWholeAreaChanged();
}

void Layer::createBackup(const brelo::Rectangle& area) {
    if (backupImageId != nullptr) {
        deleteBackup();
    }
    backupImageId = getImageStore()->storeImage(readSubPixels(area));
    backupRectangle = std::make_unique<brelo::Rectangle>(area);
    createBackupIsAllClear();
}

void Layer::createBackup(bool) {
    if (backupImageId != nullptr) {
        deleteBackup();
    }
    backupImageId = getImageStore()->storeImage(readSubPixels(brelo::Rectangle(0.0f, 0.0f, width, height)));
    backupRectangle.reset();
    createBackupIsAllClear();
}

std::unique_ptr<LayerImage> Layer::createBackupData(brelo::Rectangle& area, bool* isAllClear) {
    if (area.state == brelo::Rectangle::kStateEmpty) {
        area = brelo::Rectangle(0.0f, 0.0f, width, height);
    }
    std::unique_ptr<LayerImage> image = getImageStore()->storeImage(readSubPixels(area));
    if (isAllClear != nullptr) {
        *isAllClear = getIsAllClear();
    }
    return image;
}

void Layer::createBackupFromFramebuffer(const brelo::Rectangle& area, brelo::Framebuffer* source) {
    if (backupImageId != nullptr) {
        deleteBackup();
    }
    backupRectangle = std::make_unique<brelo::Rectangle>(area);
    const int64_t length = area.state == brelo::Rectangle::kStateNormal ? byteCountOf(area) : 0;
    if (source != nullptr && length > 0) {
        auto image = std::make_unique<brelo::PlainImageInner<true>>(
            static_cast<int32_t>(area.width), static_cast<int32_t>(area.height), brelo::PixelDataFormat::RGBA8bit);
        const bool wasDrawn = source->getIsDrawn();
        source->readPixels(area, image->pixels, length, false, nullptr, true, true);
        source->setIsDrawn(wasDrawn);
        backupImageId = getImageStore()->storeImage(std::move(image));
    }
    createBackupIsAllClearFromFramebuffer(source);
}

bool Layer::createBackupIsAllClear() {
    const bool clear = getIsAllClear();
    backupKind = clear ? 1 : 2;
    return clear;
}

bool Layer::createBackupIsAllClearFromFramebuffer(brelo::Framebuffer* source) {
    const bool clear = source == nullptr || source->isAllClear();
    backupKind = clear ? 1 : 2;
    return clear;
}

void Layer::deleteBackup() {
    backupImageId.reset();
    backupRectangle.reset();
    deleteBackupIsAllClear();
}

std::unique_ptr<LayerImage> Layer::releaseBackup(brelo::Rectangle* outArea, bool* outIsAllClear) {
    if (backupImageId == nullptr) {
        return nullptr;
    }
    if (outArea != nullptr) {
        *outArea = backupRectangle != nullptr ? *backupRectangle : brelo::Rectangle();
    }
    if (outIsAllClear != nullptr) {
        *outIsAllClear = getBackupIsAllClear();
    }
    backupRectangle.reset();
    backupKind = 0;
    return std::move(backupImageId);
}

void Layer::setBackupImage(std::unique_ptr<LayerImage> image, const brelo::Rectangle& area, bool isAllClear) {
    backupImageId = std::move(image);
    if (area.state == brelo::Rectangle::kStateEmpty) {
        backupRectangle.reset();
    } else {
        backupRectangle = std::make_unique<brelo::Rectangle>(area);
    }
    backupKind = isAllClear ? 1 : 2;
}

std::unique_ptr<LayerImageBuffer> Layer::getBackupImageBuffer() const {
    return backupImageId != nullptr ? backupImageId->getImageBuffer() : nullptr;
}

void Layer::restoreFromBackup() { restoreFromAnotherBackup(this); }

void Layer::restoreFromAnotherBackup(Layer* source) {
    if (source == nullptr || source->backupImageId == nullptr) {
        return;
    }
    if (source->manager != manager || source->width != width || source->height != height) {
        return;
    }
    std::unique_ptr<LayerImageBuffer> buffer = source->backupImageId->getImageBuffer();
    const brelo::PlainImageInner<true>* image = requireRgba(buffer.get());
    if (image == nullptr || image->pixels == nullptr) {
        return;
    }
    const brelo::Rectangle area = source->backupRectangle != nullptr ? *source->backupRectangle
                                                                      : brelo::Rectangle(0.0f, 0.0f, width, height);
    if (static_cast<int64_t>(image->width) != static_cast<int64_t>(area.width) ||
        static_cast<int64_t>(image->height) != static_cast<int64_t>(area.height)) {
        throw brelo::Exception(kFormatMismatchCode, kFormatMismatchMessage);
    }
    writeSubPixels(area, image->pixels);
    restoreIsAllClearFromAnotherBackup(source);
}

void Layer::restoreIsAllClearFromAnotherBackup(Layer* source) {
    if (source != nullptr) {
        setIsAllClear(source->getBackupIsAllClear());
    }
}

void Layer::restoreFromIOThreadImage(LayerImage* image, const brelo::Rectangle& area, bool isAllClear) {
    if (image == nullptr) {
        return;
    }
    const brelo::Rectangle whole(0.0f, 0.0f, width, height);
    if (area.state == brelo::Rectangle::kStateInfinite ||
        (area.state == brelo::Rectangle::kStateNormal && !whole.containsRectangle(area))) {
        return;
    }
    std::unique_ptr<LayerImageBuffer> buffer = image->getImageBuffer();
    const brelo::PlainImageInner<true>* pixels = requireRgba(buffer.get());
    if (pixels == nullptr || pixels->pixels == nullptr) {
        return;
    }
    const brelo::Rectangle target = area.state == brelo::Rectangle::kStateNormal ? area : whole;
    // An image of another size than its area would be read past its end.
    if (static_cast<int64_t>(pixels->width) != static_cast<int64_t>(target.width) ||
        static_cast<int64_t>(pixels->height) != static_cast<int64_t>(target.height)) {
        throw brelo::Exception(kFormatMismatchCode, kFormatMismatchMessage);
    }
    writeSubPixels(target, pixels->pixels);
    setIsAllClear(isAllClear);
}

void Layer::setPixelsForUndoCache(std::unique_ptr<LayerImage> image) {
    deletePixelsForUndoCache();
    swapImageId = std::move(image);
}

void Layer::deletePixelsForUndoCache() { swapImageId.reset(); }

std::unique_ptr<LayerImage> Layer::releasePixelsForUndoCache() {
    if (swapImageId == nullptr) {
        throw brelo::Exception(kMissingStateCode, U"A pixelsForUndoCache is not set.");
    }
    return std::move(swapImageId);
}

}  // namespace veskpaint

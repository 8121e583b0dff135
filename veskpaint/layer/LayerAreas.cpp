#include <cmath>
#include <limits>

#include "brelo/gl/Framebuffer.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"

// Changed areas, bounding boxes and emptiness of a layer.
namespace veskpaint {

void Layer::markAreaChanged(const brelo::Rectangle& area) {
    if (record.LayerID < 0) {
        return;
    }
    isChanged = true;
    if (area.state == brelo::Rectangle::kStateEmpty) {
        return;
    }
    changedArea.unionWith(area);
    if (parentFolder != nullptr) {
        parentFolder->markComposeNeededUpward();
    }
}

void Layer::markBoundingBoxChanged() {
    if (record.LayerID < 0) {
        return;
    }
    if (isAdjustmentLayer()) {
        markWholeAreaChanged();
        return;
    }
    if (isFolder()) {
        // A folder's pixels are its composed children: wherever they may be.
        markWholeAreaChanged();
        return;
    }
    if (!hasPixels()) {
        return;
    }
    if (isCompressed()) {
        markAreaChanged(compressionRecord.realBoundingBox);
        return;
    }
    markAreaChanged(framebuffer->getImageRectangle());
}

void Layer::markWholeAreaChanged() { markAreaChanged(brelo::Rectangle::infinite()); }

void Layer::clearChangedArea() {
    changedArea = brelo::Rectangle();
    isChanged = false;
    for (brelo::Framebuffer* f : {framebuffer.get(), positionBuffer.get(), blockImageBuffer.get()}) {
        if (f != nullptr) {
            f->setIsDrawn(false);
        }
    }
}

brelo::Rectangle Layer::getChangedAreaForCompose() const {
    if (!isChanged) {
        for (const brelo::Framebuffer* f : {framebuffer.get(), positionBuffer.get(), blockImageBuffer.get()}) {
            if (f != nullptr && f->getIsDrawn()) {
                return brelo::Rectangle::infinite();
            }
        }
    }
    return changedArea;
}

void Layer::calculateBoundingBox(brelo::Rectangle* out) {
    if (out == nullptr) {
        return;
    }
    if (isCompressed()) {
        *out = compressionRecord.realBoundingBox;
    } else if (framebuffer == nullptr) {
        *out = brelo::Rectangle();
    } else {
        const bool wasDrawn = framebuffer->getIsDrawn();
        *out = framebuffer->calculateBoundingBox();
        framebuffer->setIsDrawn(wasDrawn);
    }
    if (out->state == brelo::Rectangle::kStateNormal && needsScaledSampling() && scale != 0.0f) {
        out->x = std::floor(out->x / scale);
        out->y = std::floor(out->y / scale);
        out->width = std::ceil(out->width / scale);
        out->height = std::ceil(out->height / scale);
    }
}

brelo::Rectangle Layer::getRealBoundingBoxIndirect() {
    brelo::Rectangle r;
    if (isCompressed()) {
        return compressionRecord.realBoundingBox;
    }
    if (framebuffer == nullptr) {
        return r;
    }
    const bool wasDrawn = framebuffer->getIsDrawn();
    r = framebuffer->calculateBoundingBox();
    framebuffer->setIsDrawn(wasDrawn);
    return r;
}

bool Layer::getIsAllClear() const {
    if (isCompressed()) {
        return false;
    }
    return framebuffer == nullptr || framebuffer->isAllClear();
}

void Layer::setIsAllClear(bool clear) {
    if (!isCompressed() && framebuffer != nullptr) {
        framebuffer->setIsAllClear(clear);
    }
}

void Layer::addOpacity(bool stillClear) {
    if (isCompressed() || framebuffer == nullptr) {
        return;
    }
    framebuffer->setIsAllClear(framebuffer->isAllClear() && stillClear);
}

void Layer::updateIsAllClear() {
    if (isCompressed() || framebuffer == nullptr) {
        return;
    }
    const bool wasDrawn = framebuffer->getIsDrawn();
    framebuffer->updateIsAllClearFromContent();
    framebuffer->setIsDrawn(wasDrawn);
}

brelo::BoxTexture Layer::getTextureSource() {
    brelo::BoxTexture source;
    if (isCompressed()) {
        source.rawRectangle = compressionRecord.boxRectangle;
        source.secondRectangle = compressionRecord.imageRectangle;
        source.size = compressionRecord.fullSize;
        source.positionTexture = positionBuffer.get();
        source.imageTexture = blockImageBuffer.get();
        source.blockSize = blockSize;
        source.blockWidthCount = blockColumns;
    } else {
        source.rawTexture = framebuffer.get();
    }
    return source;
}

brelo::FinallyScope<std::function<void()>> Layer::enableKeepCurrentCompressionStateScope() {
    const bool saved = keepCurrentCompressionState;
    keepCurrentCompressionState = true;
    return brelo::FinallyScope<std::function<void()>>([this, saved] { keepCurrentCompressionState = saved; });
}

}  // namespace veskpaint

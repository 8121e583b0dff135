#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/image/ImageResampler.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerImage.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/LayerManagerListener.h"
#include "veskpaint/layer/SelectionLayer.h"

// Canvas size changes: trim, extension, quarter turns and resizing of every layer. Layers
// pass one at a time through main memory, so the extra memory is one canvas of pixels.
namespace veskpaint {

namespace {

using Image = brelo::PlainImageInner<true>;

std::unique_ptr<Image> turnedImage(const Image& source, int32_t turns) {
    auto out = std::make_unique<Image>();
    out->format = brelo::PixelDataFormat::RGBA8bit;
    out->rotateFrom(source, ((turns % 4) + 4) % 4);
    return out;
}

brelo::Rectangle normalisedArea(brelo::Rectangle area) {
    if (area.state == brelo::Rectangle::kStateNormal) {
        if (area.width < 0.0f) {
            area.x += area.width;
            area.width = -area.width;
        }
        if (area.height < 0.0f) {
            area.y += area.height;
            area.height = -area.height;
        }
    }
    return area;
}

void fillWith(Image& image, const brelo::Color& color) { image.fillRgba(color.r, color.g, color.b, color.a); }

// The part of the shown canvas under area, as a new image; uncovered pixels are cleared.
std::unique_ptr<Image> cutToArea(const Image& stored, const brelo::Rectangle& area, int32_t oldOrientation,
                                 const brelo::Color& clear) {
    std::unique_ptr<Image> turned;
    const Image* shown = &stored;
    if (oldOrientation % 4 != 0) {
        turned = turnedImage(stored, oldOrientation);
        shown = turned.get();
    }
    const auto w = static_cast<int32_t>(area.width);
    const auto h = static_cast<int32_t>(area.height);
    auto out = std::make_unique<Image>(w, h, brelo::PixelDataFormat::RGBA8bit);
    fillWith(*out, clear);
    const auto ax = static_cast<int32_t>(std::floor(area.x));
    const auto ay = static_cast<int32_t>(std::floor(area.y));
    const int32_t left = std::max(ax, 0);
    const int32_t top = std::max(ay, 0);
    const int32_t right = std::min(ax + w, shown->width);
    const int32_t bottom = std::min(ay + h, shown->height);
    if (right > left && bottom > top) {
        out->copyFrom(left - ax, top - ay, *shown, left, top, right - left, bottom - top);
    }
    if (w > h) {
        return turnedImage(*out, 3);
    }
    return out;
}

bool usesLinear(int32_t filter) {
    return filter != brelo::GlState::kParameterNearest && filter != brelo::GlState::kParameterNearestMipmapNearest;
}

}  // namespace

void Layer::resizeFramebuffer(const brelo::Vector& size, const brelo::PlainImageInner<true>* pixels) {
    const bool hadPixels = hasPixels() || !isFolder();
    const int32_t swapType = getSwapOutType();
    deleteFramebuffer();
    deleteBackup();
    width = size.x;
    height = size.y;
    drawingCacheFramebuffer.reset();
    isDrawingCacheDirty = true;
    if (hadPixels) {
        createFramebuffer(false);
        if (swapType != 0) {
            framebuffer->setSwapOutType(swapType);
            refreshFramebufferColorParameters();
        }
    }
    if (pixels != nullptr && pixels->pixels != nullptr && pixels->width == static_cast<int32_t>(width) &&
        pixels->height == static_cast<int32_t>(height)) {
        writeSubPixels(brelo::Rectangle(0.0f, 0.0f, width, height), pixels->pixels);
        updateIsAllClear();
    }
    markWholeAreaChanged();
}

void LayerManager::changeCanvasSize(brelo::Rectangle& area, int32_t oldOrientation, int32_t, int32_t, bool notify) {
    area = normalisedArea(area);
    if (area.state != brelo::Rectangle::kStateNormal || area.width < 1.0f || area.height < 1.0f) {
        throw brelo::Exception(kInvalidSizeCode, U"Invalid layer manager size: (0,0)");
    }
    const brelo::Vector oldSize = canvasSize;
    brelo::Vector newSize(std::floor(area.width), std::floor(area.height));
    if (newSize.x > newSize.y) {
        newSize = brelo::Vector(newSize.y, newSize.x);
    }
    LayerFolder* root = getCanvasLayer();
    root->dissolveImplicitFolders();
    for (LayerFolder* folder : root->getDescendentFolders(true)) {
        folder->dissolveImplicitFolders();
    }
    for (Layer* layer : root->getDescendants()) {
        if (layer->isFolder()) {
            layer->resizeFramebuffer(newSize, nullptr);
            static_cast<LayerFolder*>(layer)->markAllChanged();
            continue;
        }
        std::unique_ptr<Image> pixels = layer->readSubPixels(brelo::Rectangle(0.0f, 0.0f, oldSize.x, oldSize.y));
        const brelo::Color clear =
            layer->hasFramebuffer() ? layer->getStoredFramebuffer()->getClearColor() : Layer::kClearColor;
        std::unique_ptr<Image> changed = cutToArea(*pixels, area, oldOrientation, clear);
        pixels.reset();
        layer->resizeFramebuffer(newSize, changed.get());
    }
    if (SelectionLayer* selection = selectionLayer.get()) {
        std::unique_ptr<Image> pixels = selection->readSubPixels(brelo::Rectangle(0.0f, 0.0f, oldSize.x, oldSize.y));
        std::unique_ptr<Image> changed = cutToArea(*pixels, area, oldOrientation, Layer::kClearColor);
        pixels.reset();
        selection->resizeFramebuffer(newSize, changed.get());
        selection->updateSelectionPolylines(false);
    }
    root->resizeFramebuffer(newSize, nullptr);
    root->markAllChanged();
    canvasSize = newSize;
    rebuildSpecialLayers();
    if (notify) {
        for (LayerManagerListener* listener : std::vector<LayerManagerListener*>(listeners)) {
            listener->onCanvasSizeChanged(newSize, oldSize);
        }
    }
}

void LayerManager::rebuildSpecialLayers() {
    if (drawingLayer != nullptr) {
        prepareDrawingLayer(false, false, false);
    }
    if (temporaryLayer != nullptr) {
        std::unique_ptr<Layer> old = std::move(temporaryLayer);
        notifyLayerReplaced(old.get(), getTemporaryLayer());
    }
    // Idle working layers of the old size are of no further use.
    for (auto it = workingLayers.begin(); it != workingLayers.end();) {
        if (!it->inUse) {
            notifyLayerReplaced(it->layer.get(), nullptr);
            it = workingLayers.erase(it);
        } else {
            it->discardOnRelease = true;
            ++it;
        }
    }
}

void LayerManager::resizeCanvas(bool, brelo::Vector newSize, int32_t minFilter, int32_t magFilter,
                                int32_t interpolation, int32_t oldOrientation, int32_t, int32_t, bool) {
    auto w = static_cast<int32_t>(newSize.x);
    auto h = static_cast<int32_t>(newSize.y);
    if (w < 1 || h < 1) {
        throw brelo::Exception(kInvalidSizeCode, U"Invalid layer manager size: (0,0)");
    }
    const brelo::Vector oldSize = canvasSize;
    const bool turnedSource = oldOrientation % 2 != 0;
    const auto shownWidth = static_cast<int32_t>(turnedSource ? oldSize.y : oldSize.x);
    const auto shownHeight = static_cast<int32_t>(turnedSource ? oldSize.x : oldSize.y);
    const bool cpuShrink = interpolation >= 1 && (w < shownWidth || h < shownHeight);
    const bool linear = usesLinear(w < shownWidth || h < shownHeight ? minFilter : magFilter);
    const brelo::Vector storedSize = w > h ? brelo::Vector(static_cast<float>(h), static_cast<float>(w))
                                           : brelo::Vector(static_cast<float>(w), static_cast<float>(h));

    // Colours are scaled premultiplied, so transparent pixels do not bleed into their neighbours.
    std::unique_ptr<Layer> scratch;
    std::unique_ptr<Layer> target;
    auto scale = [&](const Image& stored) {
        std::unique_ptr<Image> shown = turnedImage(stored, oldOrientation);
        shown->premultiplyAlpha();
        auto out = std::make_unique<Image>(w, h, brelo::PixelDataFormat::RGBA8bit);
        if (cpuShrink) {
            brelo::ImageResampler::resample(reinterpret_cast<uint32_t*>(out->pixels),
                                            reinterpret_cast<const uint32_t*>(shown->pixels), w, h, shown->width,
                                            shown->height, interpolation == 2, 0);
        } else {
            if (scratch == nullptr) {
                scratch = createDetachedLayer(brelo::Vector(static_cast<float>(shown->width),
                                                            static_cast<float>(shown->height)),
                                              1.0f, nullptr, true);
                target = createDetachedLayer(brelo::Vector(static_cast<float>(w), static_cast<float>(h)), 1.0f,
                                             nullptr, true);
            }
            scratch->writeSubPixels(
                brelo::Rectangle(0.0f, 0.0f, static_cast<float>(shown->width), static_cast<float>(shown->height)),
                shown->pixels);
            shown.reset();
            const brelo::Vector coords[4] = {brelo::Vector(0.0f, 1.0f), brelo::Vector(1.0f, 1.0f),
                                             brelo::Vector(0.0f, 0.0f), brelo::Vector(1.0f, 0.0f)};
            scratch->copyToRectangleOfLayer(target.get(), 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h),
                                            coords, true, true, linear);
            target->readSubPixelsToBuffer(brelo::Rectangle(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)),
                                          out->pixels, static_cast<int64_t>(w) * h * 4);
        }
        out->unpremultiplyAlpha();
        if (w > h) {
            return turnedImage(*out, 3);
        }
        return out;
    };

    LayerFolder* root = getCanvasLayer();
    root->dissolveImplicitFolders();
    for (LayerFolder* folder : root->getDescendentFolders(true)) {
        folder->dissolveImplicitFolders();
    }
    for (Layer* layer : root->getDescendants()) {
        if (layer->isFolder()) {
            layer->resizeFramebuffer(storedSize, nullptr);
            static_cast<LayerFolder*>(layer)->markAllChanged();
            continue;
        }
        std::unique_ptr<Image> pixels = layer->readSubPixels(brelo::Rectangle(0.0f, 0.0f, oldSize.x, oldSize.y));
        std::unique_ptr<Image> scaled = scale(*pixels);
        pixels.reset();
        layer->resizeFramebuffer(storedSize, scaled.get());
    }
    if (SelectionLayer* selection = selectionLayer.get()) {
        if (selection->getIsAllClear()) {
            selection->resizeFramebuffer(storedSize, nullptr);
        } else {
            std::unique_ptr<Image> pixels =
                selection->readSubPixels(brelo::Rectangle(0.0f, 0.0f, oldSize.x, oldSize.y));
            std::unique_ptr<Image> scaled = scale(*pixels);
            pixels.reset();
            selection->resizeFramebuffer(storedSize, scaled.get());
        }
        selection->updateSelectionPolylines(false);
    }
    scratch.reset();
    target.reset();
    root->resizeFramebuffer(storedSize, nullptr);
    root->markAllChanged();
    canvasSize = storedSize;
    rebuildSpecialLayers();
    for (LayerManagerListener* listener : std::vector<LayerManagerListener*>(listeners)) {
        listener->onCanvasSizeChanged(storedSize, oldSize);
    }
}

}  // namespace veskpaint

namespace veskpaint {

Layer* LayerManager::rasterizeLayer(Layer* layer) {
    if (layer == nullptr) {
        layer = currentLayer;
    }
    if (layer == nullptr || layer->isFolder() || layer->isSpecialLayer()) {
        return nullptr;
    }
    bool allowed = false;
    {
        std::vector<Layer*> locked = getLockedLayers(layer, true, false);
        setLayersLocked(locked, false);
        brelo::FinallyScope<std::function<void()>> relock([&locked] { setLayersLocked(locked, true); });
        allowed = layer->allowProcess(6, false);
    }
    if (!allowed || layer->isVectorLayer() || layer->isAdjustmentLayer()) {
        // Vector and adjustment layers give their raster form through their own classes.
        return nullptr;
    }
    if (layer->isCompressed()) {
        layer->decompressFramebuffer(true);
    }
    const bool alphaLocked = layer->getIsAlphaLocked();
    const float opacity = layer->getAlpha();
    const brelo::Color firstColor = layer->getFirstColor();
    const LayerOperator op = layer->getOperator();
    layer->setIsAlphaLocked(false);
    layer->setAlpha(1.0f);
    layer->setFirstColor(brelo::Color(255, 255, 255, 255));
    layer->setOperator(0);

    Layer* drawing = prepareDrawingLayer(false, false, false);
    drawing->clear();
    layer->copyToLayer(drawing);
    drawing->setIsAllClear(layer->getIsAllClear());
    layer->clear();

    const float drawingOpacity = drawing->getAlpha();
    const brelo::Color drawingColor = drawing->getFirstColor();
    const LayerOperator drawingOperator = drawing->getOperator();
    drawing->setAlpha(opacity);
    drawing->setFirstColor(brelo::Color(255, 255, 255, 255));
    drawing->setOperator(op);
    drawing->composeToLayer(layer, layer, nullptr, false, 3, op);
    layer->updateIsAllClear();

    drawing->setOperator(drawingOperator);
    drawing->setFirstColor(drawingColor);
    drawing->setAlpha(drawingOpacity);
    drawing->clear();
    layer->setFirstColor(firstColor);
    layer->setIsAlphaLocked(alphaLocked);
    layer->markWholeAreaChanged();
    return layer;
}

Layer* LayerManager::resizeSpecialLayerFromImage(const brelo::PlainImageInner<true>& image, Layer* special,
                                                 bool fitToCanvas, bool nearest) {
    if (special == nullptr || special->getLayerId() >= 0) {
        return nullptr;
    }
    const int32_t id = special->getLayerId();
    if (id != Layer::kSelectionLayerId && id != Layer::kDrawingLayerId && id != Layer::kTemporaryLayerId &&
        id != Layer::kCanvasLayerId) {
        return nullptr;
    }
    if (image.format != brelo::PixelDataFormat::RGBA8bit || image.pixels == nullptr || image.width <= 0 ||
        image.height <= 0) {
        throw brelo::Exception(Layer::kFormatMismatchCode, U"The pixel data format does not match the expected format.");
    }
    std::unique_ptr<brelo::PlainImageInner<true>> scaled;
    const brelo::PlainImageInner<true>* pixels = &image;
    const auto canvasWidth = static_cast<int32_t>(canvasSize.x);
    const auto canvasHeight = static_cast<int32_t>(canvasSize.y);
    if (fitToCanvas && (image.width != canvasWidth || image.height != canvasHeight)) {
        scaled = std::make_unique<brelo::PlainImageInner<true>>();
        scaled->format = brelo::PixelDataFormat::RGBA8bit;
        const bool grows = canvasWidth >= image.width && canvasHeight >= image.height;
        const bool done = nearest && grows ? scaled->enlargeNearestFrom(image, canvasWidth, canvasHeight)
                                           : scaled->resizeFrom(image, canvasWidth, canvasHeight, !nearest);
        if (!done || scaled->format != brelo::PixelDataFormat::RGBA8bit || scaled->pixels == nullptr) {
            throw brelo::Exception(Layer::kFormatMismatchCode,
                                   U"The pixel data format does not match the expected format.");
        }
        pixels = scaled.get();
    }
    special->resizeFramebuffer(brelo::Vector(static_cast<float>(pixels->width), static_cast<float>(pixels->height)),
                               pixels);
    special->setNoShrink(fitToCanvas);
    return special;
}

}  // namespace veskpaint

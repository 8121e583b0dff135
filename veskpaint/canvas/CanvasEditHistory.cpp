#include "veskpaint/canvas/CanvasEditHistory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasBrushPaintTool.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "brelo/engine/Exception.h"
#include "veskpaint/layer/ClippingsInComposeType.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/vectorfile/EditTool.h"

namespace veskpaint {

CanvasEditHistory::CanvasEditHistory(CanvasView* view) : view(view) {}

CanvasEditHistory::~CanvasEditHistory() {
    if (editTool != nullptr) {
        editTool->setBackupSource(nullptr);
    }
}

void CanvasEditHistory::setEditTool(EditTool* tool) {
    if (editTool != nullptr) {
        editTool->setBackupSource(nullptr);
    }
    editTool = tool;
    if (editTool != nullptr) {
        editTool->setBackupSource(this);
    }
}

void CanvasEditHistory::beginLayerStroke(Layer* layer) {
    dropLayerStroke();
    if (layer == nullptr || !layer->hasPixels()) {
        return;
    }
    // Where the stroke goes is only known once it has ended: the whole layer is copied on the
    // GPU, and only the stroke's area is ever read back from the copy.
    Backup& backup = backups[layer->getLayerId()];
    backup.allClear = layer->getIsAllClear();
    if (!backup.allClear) {
        if (layer->isCompressed()) {
            layer->decompressFramebuffer(false);
        }
        brelo::GlState* state = brelo::GlState::getInstance();
        brelo::TextureManager* textures = state != nullptr ? state->getTextureManager() : nullptr;
        if (textures == nullptr) {
            backups.clear();
            return;
        }
        brelo::Framebuffer* framebuffer = layer->getFramebuffer();
        backup.pixels = textures->createUnswappableFramebuffer(framebuffer->getSize(), brelo::Color(0, 0, 0, 0), 0);
        BrushTool::copyLayerContent(framebuffer, backup.pixels.get());
    }
    strokeLayerId = layer->getLayerId();
}

void CanvasEditHistory::addStrokeArea(const brelo::Rectangle& area) {
    if (area.width <= 0.0f || area.height <= 0.0f) {
        return;
    }
    strokeArea = hasStrokeArea ? strokeArea.getUnion(area) : area;
    hasStrokeArea = true;
}

void CanvasEditHistory::dropLayerStroke() {
    backups.clear();
    strokeLayerId = -1;
    hasStrokeArea = false;
    strokeArea = brelo::Rectangle();
}

void CanvasEditHistory::restoreLayerStroke() {
    LayerManager* layers = getLayerManager();
    Layer* layer = layers != nullptr ? layers->getLayerById(strokeLayerId) : nullptr;
    auto found = layer != nullptr ? backups.find(strokeLayerId) : backups.end();
    if (found != backups.end()) {
        Backup& backup = found->second;
        if (backup.pixels != nullptr) {
            if (layer->isCompressed()) {
                layer->decompressFramebuffer(false);
            }
            BrushTool::copyLayerContent(backup.pixels.get(), layer->getFramebuffer());
        } else {
            layer->clear();
        }
        layer->setIsAllClear(backup.allClear);
        layer->markAreaChanged(brelo::Rectangle(0.0f, 0.0f, layer->getWidth(), layer->getHeight()));
        requestRender();
    }
    dropLayerStroke();
}

bool CanvasEditHistory::isDrawingFileOpen() const { return editTool != nullptr && editTool->isDrawingOpen(); }

void CanvasEditHistory::addChunkToPaintVectorFile(std::unique_ptr<Chunk> chunk) {
    if (chunk == nullptr || !isDrawingFileOpen()) {
        return;
    }
    editTool->saveLayerToUndoCache(chunk.get());
    editTool->addChunkToPaintVectorFile(chunk.get());
}

void CanvasEditHistory::finishCurrentDrawing(int32_t editCode) {
    (void)editCode;
    // A brush stroke still queued is drawn and recorded before whatever comes next.
    if (auto* brush = view != nullptr ? dynamic_cast<CanvasBrushPaintTool*>(view->getCurrentPaintTool()) : nullptr) {
        brush->processPendingWork();
    }
}

void CanvasEditHistory::saveMetaInfo() {
    if (editTool != nullptr) {
        editTool->saveMetaInfo();
    }
}

IOThread* CanvasEditHistory::getIOThread() { return editTool != nullptr ? editTool->getIOThread() : nullptr; }

LayerManager* CanvasEditHistory::getLayerManager() { return view != nullptr ? view->getLayerManager() : nullptr; }

int32_t CanvasEditHistory::getOpeningRotation() const {
    return view != nullptr && view->getCanvasRotation() == 3 ? 3 : 0;
}

void CanvasEditHistory::onIOThreadError(int32_t taskType, const brelo::String& errorText) {
    if (view != nullptr) {
        view->onIOThreadError(taskType, brelo::Exception(0, errorText));
    }
}

void CanvasEditHistory::requestRender() {
    LayerManager* layers = getLayerManager();
    if (layers != nullptr && layers->getCanvasLayerIfAny() != nullptr) {
        layers->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
    }
}

void CanvasEditHistory::cancelCanvasTouch() {
    if (view != nullptr && view->getCanvas() != nullptr) {
        view->getCanvas()->cancelAll(false);
    }
}

void CanvasEditHistory::addStrokeRecord(const DrawChunk& record) {
    if (!isDrawingFileOpen()) {
        dropLayerStroke();
        return;
    }
    LayerManager* layers = getLayerManager();
    Layer* layer = layers != nullptr ? layers->getLayerById(strokeLayerId) : nullptr;
    // The record is lent for the call only; the edit tool keeps copies of what it writes.
    DrawChunk copy(record);
    if (layer != nullptr && hasStrokeArea) {
        // Whole pixels inside the layer: the undo cache stores pixel rectangles.
        const float left = std::max(0.0f, std::floor(strokeArea.x));
        const float top = std::max(0.0f, std::floor(strokeArea.y));
        const float right = std::min(layer->getWidth(), std::ceil(strokeArea.x + strokeArea.width));
        const float bottom = std::min(layer->getHeight(), std::ceil(strokeArea.y + strokeArea.height));
        if (right > left && bottom > top) {
            editTool->saveLayerToUndoCache(&copy, false, brelo::Rectangle(left, top, right - left, bottom - top));
        } else {
            editTool->saveLayerToUndoCache(&copy);
        }
    } else {
        editTool->saveLayerToUndoCache(&copy);
    }
    editTool->addChunkToPaintVectorFile(&copy);
    dropLayerStroke();
}

std::unique_ptr<brelo::PlainImageInner<true>> CanvasEditHistory::takePreEditArea(Layer* layer,
                                                                                  const brelo::Rectangle& area,
                                                                                  bool* wasAllClear) {
    if (layer == nullptr) {
        return nullptr;
    }
    auto found = backups.find(layer->getLayerId());
    if (found == backups.end()) {
        return nullptr;
    }
    Backup backup = std::move(found->second);
    backups.erase(found);
    const int32_t x = static_cast<int32_t>(area.x);
    const int32_t width = static_cast<int32_t>(area.width);
    const int32_t height = static_cast<int32_t>(area.height);
    auto out = std::make_unique<brelo::PlainImageInner<true>>(width, height, brelo::PixelDataFormat::RGBA8bit);
    uint8_t* target = out->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    if (wasAllClear != nullptr) {
        *wasAllClear = backup.allClear;
    }
    if (backup.pixels == nullptr) {
        std::memset(target, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        return out;
    }
    const brelo::Vector size = backup.pixels->getSize();
    if (x < 0 || area.y < 0.0f || width <= 0 || height <= 0 || static_cast<float>(x + width) > size.x ||
        area.y + static_cast<float>(height) > size.y) {
        return nullptr;
    }
    // Rows come from the bottom, as the undo cache keeps them.
    backup.pixels->readPixels(brelo::Rectangle(static_cast<float>(x), std::floor(area.y), static_cast<float>(width),
                                               static_cast<float>(height)),
                              target, out->getByteLength(), false, nullptr, true, true);
    return out;
}

}  // namespace veskpaint

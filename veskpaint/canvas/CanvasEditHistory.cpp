#include "veskpaint/canvas/CanvasEditHistory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    if (layer == nullptr || editTool == nullptr || !editTool->isDrawingOpen()) {
        return;
    }
    // The whole layer is kept: where the stroke goes is only known once it has ended.
    Backup& backup = backups[layer->getLayerId()];
    backup.allClear = layer->getIsAllClear();
    backup.image = backup.allClear ? nullptr
                                   : layer->readSubPixels(brelo::Rectangle(0.0f, 0.0f, layer->getWidth(), layer->getHeight()));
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
        if (backup.image != nullptr) {
            layer->writeSubPixels(brelo::Rectangle(0.0f, 0.0f, layer->getWidth(), layer->getHeight()),
                                  backup.image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit));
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
    if (backup.image == nullptr) {
        std::memset(target, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        return out;
    }
    const brelo::PlainImageInner<true>& whole = *backup.image;
    // Rows from the bottom: the area's bottom row is the whole image's row (H - y - h).
    const int32_t bottom = whole.height - static_cast<int32_t>(area.y) - height;
    if (x < 0 || bottom < 0 || x + width > whole.width || bottom + height > whole.height) {
        return nullptr;
    }
    const uint8_t* source = whole.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(target + static_cast<size_t>(row) * static_cast<size_t>(width) * 4,
                    source + (static_cast<size_t>(bottom + row) * static_cast<size_t>(whole.width) + static_cast<size_t>(x)) * 4,
                    static_cast<size_t>(width) * 4);
    }
    return out;
}

}  // namespace veskpaint

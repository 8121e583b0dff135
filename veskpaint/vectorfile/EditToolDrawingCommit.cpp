#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerImage.h"
#include "veskpaint/layer/LayerImageBuffer.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/vectorfile/EditTool.h"
#include "veskpaint/vectorfile/EditToolCanvas.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/VectorFile.h"

// Strokes and figures are drawn on the drawing layer first; the commit puts them into the
// current layer and, when it ends the drawing, records it as an undoable step of its own.
namespace veskpaint {

namespace {

bool isAreaEmpty(const brelo::Rectangle& area) {
    return area.state == brelo::Rectangle::kStateEmpty ||
           (area.state != brelo::Rectangle::kStateInfinite && (area.width == 0.0f || area.height == 0.0f));
}

// Tools grow the dirty area in any direction: a negative size counts from the other side.
brelo::Rectangle normalizedArea(const brelo::Rectangle& area) {
    brelo::Rectangle out(area);
    if (out.state != brelo::Rectangle::kStateNormal) {
        return out;
    }
    if (out.width < 0.0f) {
        out.x += out.width;
        out.width = -out.width;
    }
    if (out.height < 0.0f) {
        out.y += out.height;
        out.height = -out.height;
    }
    return out;
}

// The layer keeps the pixels of the area before the commit (an all-clear mark when the area
// holds none), so that the undo record can store what the commit changed.
void backUpForCommit(Layer* layer, const brelo::Rectangle& area) {
    if (area.state == brelo::Rectangle::kStateInfinite) {
        layer->createBackup(true);
    } else if (area.width != 0.0f && area.height != 0.0f) {
        layer->createBackup(area);
    } else {
        layer->deleteBackup();
        layer->createBackupIsAllClear();
    }
}

}  // namespace

std::unique_ptr<brelo::PlainImageInner<true>> EditTool::takeLayerBackupArea(Layer* layer, const brelo::Rectangle& area,
                                                                           bool* wasAllClear) {
    if (layer == nullptr || !layer->hasBackupIsAllClear()) {
        return nullptr;
    }
    const int32_t width = static_cast<int32_t>(area.width);
    const int32_t height = static_cast<int32_t>(area.height);
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const bool allClear = layer->getBackupIsAllClear();
    auto out = std::make_unique<brelo::PlainImageInner<true>>(width, height, brelo::PixelDataFormat::RGBA8bit);
    if (!layer->hasBackupImage()) {
        if (!allClear) {
            return nullptr;
        }
        out->fillRgba(255, 255, 255, 0);
        *wasAllClear = true;
        return out;
    }
    const brelo::Rectangle* kept = layer->getBackupRectangle();
    const brelo::Rectangle from = kept != nullptr ? *kept : brelo::Rectangle(0.0f, 0.0f, layer->getWidth(), layer->getHeight());
    // A backup of another area cannot tell what the commit changed here.
    if (!from.containsRectangle(area)) {
        return nullptr;
    }
    std::unique_ptr<LayerImageBuffer> buffer = layer->getBackupImageBuffer();
    const brelo::PlainImageInner<true>* image = buffer != nullptr ? buffer->getImage() : nullptr;
    if (image == nullptr || image->pixels == nullptr || image->format != brelo::PixelDataFormat::RGBA8bit ||
        image->width != static_cast<int32_t>(from.width) || image->height != static_cast<int32_t>(from.height)) {
        return nullptr;
    }
    // Rows from the bottom: the area's bottom row lies this many rows above the backup's.
    const int32_t column = static_cast<int32_t>(area.x - from.x);
    const int32_t bottom = static_cast<int32_t>(from.y + from.height - area.y - area.height);
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(out->pixels + static_cast<size_t>(row) * width * 4,
                    image->pixels + (static_cast<size_t>(bottom + row) * image->width + column) * 4,
                    static_cast<size_t>(width) * 4);
    }
    *wasAllClear = allClear;
    return out;
}

void EditTool::commitDrawingLayer(const brelo::Rectangle* area, bool composeFlag, bool resetAfter, bool finishing,
                                  bool record, bool committed, int32_t editId) {
    (void)resetAfter;
    LayerManager* manager = getLayerManager();
    if (manager == nullptr || manager->getCurrentLayer() == nullptr) {
        return;
    }
    Layer* drawing = manager->getDrawingLayer();
    Layer* current = manager->getCurrentLayer();
    const bool hasContent = canvas != nullptr && canvas->getDrawingHasContent();
    if (finishing && !hasContent) {
        // Nothing waits to be put into the layer: no record, and the redo stays.
        return;
    }
    brelo::Rectangle box;
    if (area != nullptr) {
        // The backups, the composition and the undo record all need the area with positive
        // extents.
        box = normalizedArea(*area);
    } else {
        drawing->calculateBoundingBox(&box);
    }
    const bool recorded = finishing && record && paintVectorFile != nullptr && startEditChunk != nullptr &&
                          !editSessionEnded && !recordingSuspended;
    std::unique_ptr<ChangeLayerChunk> chunk;
    if (recorded) {
        backUpForCommit(drawing, box);
        chunk = std::make_unique<ChangeLayerChunk>();
        // Right after the last step: the clock could put it before a step undone meanwhile.
        // Before any step of the session, right after its start, which no undo passes.
        const double last = std::max(undoTime, undoLimitTime);
        chunk->setOperationTime(std::nextafter(last, last + 1.0));
        chunk->OperationDeviceDirection = 0;
        chunk->setIsOpen(true);
        chunk->CommandType = ChangeLayerChunk::kComposeDrawing;
        chunk->LayerID = current->getLayerId();
        chunk->WithSelection = false;
        chunk->setIsFolder(false);
        backUpForCommit(current, box);
    }
    SelectionLayer* mask = current->isVectorLayer() ? nullptr : manager->getSelectionLayer();
    if (mask != nullptr && (mask == current || mask->getIsAllClear())) {
        mask = nullptr;
    }
    const LayerOperator blend = drawing->getOperator();
    manager->composeWithBlendType(current->isSelectionLayer(), false, composeFlag, isAreaEmpty(box) ? nullptr : &box, blend,
                                  current, current, drawing, nullptr, mask);
    drawing->clear();
    const brelo::Rectangle& changed = box;
    if (!isAreaEmpty(changed)) {
        current->markAreaChanged(changed);
    }
    manager->composeCanvas(static_cast<brelo::ComposeBlendType>(63), static_cast<ClippingsInComposeType>(0));
    if (recorded) {
        beginTemporaryEdit(committed);
        saveLayerToUndoCache(chunk.get(), false, changed);
        current->deleteBackup();
        drawing->deleteBackup();
        addChunkToPaintVectorFile(chunk.get());
        chunk.reset();
        temporaryEditId = editId;
    }
    if (finishing) {
        if (canvas != nullptr) {
            canvas->onDrawingFinished();
        }
        dirtyRectangle = brelo::Rectangle();
        dirtyRectangle.state = brelo::Rectangle::kStateEmpty;
        clearRedoFile(committed);
    }
}

void EditTool::finishDrawingLayer(bool committed, int32_t editId) {
    commitDrawingLayer(nullptr, false, true, true, true, committed, editId);
}

void EditTool::composeStroke(const brelo::Rectangle* area, bool composeFlag, bool resetAfter) {
    commitDrawingLayer(area, composeFlag, resetAfter, false, true, false, 0);
}

void EditTool::endDrawingWithoutRecord(bool composeFlag) {
    if (canvas == nullptr || !canvas->getIsDrawingInUse()) {
        return;
    }
    commitDrawingLayer(nullptr, composeFlag, true, true, false, false, 0);
}

uint32_t EditTool::finishCurrentDrawing(uint32_t word) {
    if (!ioThread) {
        return 0;
    }
    if (ioThread->getIsClosed()) {
        return 1;
    }
    finishingFlags = word;
    // Figures of the brush and stabilization tools settle through their own hooks; without
    // them the drawing layer alone decides.
    const bool hasContent = canvas != nullptr && canvas->getDrawingHasContent() &&
                            (canvas->getIsDrawingInUse() || drawingLayerStale);
    bool commit = false;
    bool finishCommitted = false;
    if ((word & kFinishDecideFromDrawingLayer) != 0) {
        commit = true;
    } else if ((word & kFinishFigureFirst) != 0) {
        commit = hasContent;
    } else if ((word & kFinishTemporary) != 0) {
        commit = true;
    } else if ((word & kFinishCommitted) != 0) {
        finishCommitted = true;
    }
    if (commit || finishCommitted) {
        if (recordingSuspended) {
            finishDrawingLayer(true, 0);
        } else if (finishCommitted) {
            // A pending temporary edit stays as it is: it is not finished over.
            if (undoRedoState.load() == kStateIdle) {
                finishDrawingLayer(true, 0);
                keepTemporaryInUndoCache = false;
                undoRedoState.store(kStateIdle);
                drawingLayerStale = false;
            }
        } else {
            finishDrawingLayer(false, static_cast<int32_t>(word));
        }
    }
    finishingFlags = 0;
    return 0;
}

}  // namespace veskpaint

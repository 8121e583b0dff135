#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/Openable.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/vectorfile/EditTool.h"
#include "veskpaint/vectorfile/EditToolCanvas.h"
#include "veskpaint/vectorfile/EditToolListener.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/VectorFile.h"

namespace veskpaint {

namespace {

constexpr int32_t kFlagNotRestoredOnRedo = 0x10;
constexpr int32_t kFlagNotRestoredOnUndo = 0x20;

bool isShowWindowChunk(int32_t id) {
    return id == PaintVectorFile::kShowBrushChunkId || id == PaintVectorFile::kShowFloodFillChunkId ||
           id == PaintVectorFile::kShowColorChunkId || id == PaintVectorFile::kShowLayerChunkId;
}

// The record's image, rows from the bottom; transparent when the record stored none.
std::unique_ptr<brelo::PlainImageInner<true>> imageOf(const UndoCacheChunk& record, brelo::ByteArrayOutputStream& bytes,
                                                      bool rowsReversed, bool empty) {
    auto image = std::make_unique<brelo::PlainImageInner<true>>(record.ImageWidth, record.ImageHeight,
                                                               brelo::PixelDataFormat::RGBA8bit);
    if (empty || bytes.getLength() == 0) {
        image->fillRgba(255, 255, 255, 0);
        return image;
    }
    const int32_t count = std::min(bytes.getLength(), image->getByteLength());
    if (count > 0) {
        std::copy(bytes.getBuffer(), bytes.getBuffer() + count, image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit));
    }
    if (rowsReversed) {
        image->reverseRows();
    }
    return image;
}

}  // namespace

bool EditTool::isTemporaryKindChange(const Chunk* chunk) {
    if (chunk == nullptr || chunk->getChunkId() != ChangeLayerChunk::kChunkId) {
        return false;
    }
    const int32_t type = chunk->getLayerChangeType();
    return type == ChangeLayerChunk::kComposeDrawing || type == ChangeLayerChunk::kComposeLiquify;
}

bool EditTool::isLinkedChange(const Chunk* chunk) {
    if (!isTemporaryKindChange(chunk)) {
        return false;
    }
    const auto* change = static_cast<const ChangeLayerChunk*>(chunk);
    return change->CommandType == ChangeLayerChunk::kComposeDrawing || change->BackFloat == change->NowFloat;
}

void EditTool::showStepMessage(const char32_t* key, Chunk* chunk) {
    if (canvas == nullptr || chunk == nullptr) {
        return;
    }
    const brelo::String name = chunk->getOperationName();
    canvas->showMessageTip(brelo::StringUtil::localize(brelo::String(key)) + U" " + name);
}

void EditTool::undo(bool showMessage) {
    if (!undoCacheFile || !startEditChunk || paintVectorFile == nullptr) {
        return;
    }
    std::unique_ptr<Chunk> taken;
    bool linked = false;
    bool temporaryKind = false;
    {
        brelo::LockScope undoLock = undoCacheFile->lockUndoRedo();
        brelo::LockScope fileLock = paintVectorFile->lockFile();
        const int64_t remembered = paintVectorFile->getFilePosition();
        Chunk* chunk = nullptr;
        std::vector<EndEditMark> passedMarks;
        int32_t displayType = -1;
        if (remembered > 0) {
            while (true) {
                chunk = paintVectorFile->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
                if (chunk == nullptr || chunk->isUndoable()) {
                    break;
                }
                const int32_t id = chunk->getChunkId();
                if (isShowWindowChunk(id)) {
                    const auto* openable = dynamic_cast<const Openable*>(chunk);
                    displayType = openable != nullptr && openable->getIsOpen() ? 0 : id;
                } else if (id == EndEditChunk::kChunkId) {
                    passedMarks.push_back({chunk->getOperationTime(), static_cast<EndEditChunk*>(chunk)->TotalTime});
                }
                if (paintVectorFile->isPointingFirstChunk()) {
                    chunk = nullptr;
                    break;
                }
                paintVectorFile->backToPreviousChunk();
            }
        }
        if (chunk == nullptr || !chunk->isUndoable()) {
            undoTime = kNoTime;
            paintVectorFile->setFilePosition(remembered);
            updateUndoRedoButtons();
            return;
        }
        if (chunk->getOperationTime() != undoTime || !(undoLimitTime < undoTime)) {
            paintVectorFile->setFilePosition(remembered);
            return;
        }
        if (displayType >= 0) {
            paintVectorFile->setPendingDisplayChunkType(displayType);
        }
        endEditMarks.insert(endEditMarks.end(), passedMarks.begin(), passedMarks.end());
        temporaryKind = isTemporaryKindChange(chunk);
        linked = isLinkedChange(chunk);
        taken = paintVectorFile->takeCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false);
        undoChunk(taken.get());
        if (undoRedoState.load() == kStateIdle && redoFile) {
            redoFile->addChunk(taken.get(), true);
            if (canvas != nullptr) {
                canvas->setRedoButtonsEnabled(true);
            }
        }
        if (taken->isModifyingLayerImage()) {
            restoreLayersForUndo(taken.get());
        }
        if (showMessage && !linked) {
            showStepMessage(U"Canvas_EditTool_Undo", taken.get());
        }
        if (!paintVectorFile->isPointingFirstChunk()) {
            paintVectorFile->backToPreviousChunk();
        } else {
            paintVectorFile->setFilePosition(0);
        }
        // The next undo step: the undoable record before this one, none past a boundary.
        const int64_t position = paintVectorFile->getFilePosition();
        double next = kNoTime;
        while (paintVectorFile->getFilePosition() > 0) {
            Chunk* before = paintVectorFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
            if (before == nullptr || before->isCanvasSetupChunk()) {
                break;
            }
            if (before->isUndoable()) {
                next = before->getOperationTime();
                break;
            }
            if (paintVectorFile->isPointingFirstChunk()) {
                break;
            }
            paintVectorFile->backToPreviousChunk();
        }
        paintVectorFile->setFilePosition(position);
        undoTime = next;
        if (taken->isModifyingLayerStructure()) {
            LayerManager* manager = getLayerManager();
            if (MetaInfoChunk* meta = getMetaInfoChunk(); meta != nullptr && manager != nullptr) {
                meta->setNodeList(manager->createLayerSubChunkList());
            }
        }
    }
    if (LayerManager* manager = getLayerManager()) {
        manager->getCanvasLayer()->markAllChanged();
    }
    notifyListeners([this, &taken, showMessage](EditToolListener* listener) { listener->onUndo(this, taken.get(), showMessage); });
    if (undoRedoState.load() == kStateTemporaryPending) {
        undoRedoState.store(kStateIdle);
        if (linked) {
            undo(showMessage);
        }
    } else if (temporaryKind && undoRedoState.load() != kStateCancellingTemporary &&
               undoRedoState.load() != kStateUndoingTemporaryForRedo && linked) {
        undo(showMessage);
    }
    updateUndoRedoButtons();
}

void EditTool::redo(bool showMessage) {
    if (undoRedoState.load() == kStateTemporaryPending) {
        undoRedoState.store(kStateUndoingTemporaryForRedo);
        undo(showMessage);
        undoRedoState.store(kStateIdle);
    }
    if (!undoCacheFile || paintVectorFile == nullptr || !redoFile) {
        return;
    }
    std::unique_ptr<Chunk> chunk;
    bool linked = false;
    {
        brelo::LockScope undoLock = undoCacheFile->lockUndoRedo();
        brelo::LockScope fileLock = paintVectorFile->lockFile();
        if (isRedoFileEmpty() || redoFile->getFilePosition() == 0) {
            return;
        }
        chunk = redoFile->takeCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
        if (!chunk) {
            return;
        }
        linked = isLinkedChange(chunk.get());
        redoChunk(chunk.get());
        if (chunk->isModifyingLayerImage()) {
            restoreLayersForRedo(chunk.get());
        }
        // Appended again, the record is no new user operation.
        chunk->setNeedsUndoCache(false);
        if (showMessage && !linked) {
            showStepMessage(U"Canvas_EditTool_Redo", chunk.get());
        }
        // Records made after the undo (pan, zoom, tool changes) are cut off by the append.
        const double time = chunk->getOperationTime();
        while (paintVectorFile->getFilePosition() > 0) {
            Chunk* last = paintVectorFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
            if (last == nullptr || last->getOperationTime() <= time) {
                break;
            }
            const int32_t id = last->getChunkId();
            if (isShowWindowChunk(id)) {
                const auto* openable = dynamic_cast<const Openable*>(last);
                paintVectorFile->setPendingDisplayChunkType(openable != nullptr && openable->getIsOpen() ? 0 : id);
            }
            if (paintVectorFile->isPointingFirstChunk()) {
                paintVectorFile->setFilePosition(0);
                break;
            }
            paintVectorFile->backToPreviousChunk();
        }
        bool removed = false;
        EndEditMark lastRemoved;
        while (!endEditMarks.empty() && endEditMarks.back().operationTime <= time) {
            lastRemoved = endEditMarks.back();
            endEditMarks.pop_back();
            removed = true;
        }
        if (removed) {
            writeEndEditMark(lastRemoved, paintVectorFile, true);
        }
        paintVectorFile->addChunk(chunk.get(), true);
        if (redoFile->isPointingFirstChunk()) {
            redoFile->clearAll();
            if (!endEditMarks.empty()) {
                writeEndEditMark(endEditMarks.front(), paintVectorFile, true);
                endEditMarks.clear();
            }
            if (canvas != nullptr) {
                canvas->setRedoButtonsEnabled(false);
            }
        } else {
            redoFile->backToPreviousChunk();
        }
        if (chunk->isModifyingLayerStructure()) {
            LayerManager* manager = getLayerManager();
            if (MetaInfoChunk* meta = getMetaInfoChunk(); meta != nullptr && manager != nullptr) {
                meta->setNodeList(manager->createLayerSubChunkList());
            }
        }
    }
    if (LayerManager* manager = getLayerManager()) {
        manager->getCanvasLayer()->markAllChanged();
    }
    notifyListeners([this, &chunk, showMessage](EditToolListener* listener) { listener->onRedo(this, chunk.get(), showMessage); });
    if (linked) {
        redo(showMessage);
    }
    updateUndoRedoButtons();
}

Layer* EditTool::layerForRecord(const UndoCacheChunk& record) {
    LayerManager* manager = getLayerManager();
    if (manager == nullptr) {
        return nullptr;
    }
    switch (record.LayerID) {
        case Layer::kSelectionLayerId: return manager->getSelectionLayer();
        case -2: return manager->getDrawingLayerIfAny();
        case -4: return manager->getTemporaryLayer();
        default: return manager->getLayerById(record.LayerID);
    }
}

bool EditTool::isImageTypeUsedByUndo(int32_t imageType) {
    switch (static_cast<UndoImageType>(imageType)) {
        case UndoImageType::Normal:
        case UndoImageType::Difference:
        case UndoImageType::NormalFull:
        case UndoImageType::NormalShape:
        case UndoImageType::NormalShapeDifference: return false;
        default: return imageType >= 0 && imageType <= static_cast<int32_t>(UndoImageType::CanUndoShapeDifference);
    }
}

void EditTool::restoreFromRecord(Layer* layer, const UndoCacheChunk& record, const brelo::PlainImageInner<true>* image,
                                 bool isUndo) {
    const int32_t x = static_cast<int32_t>(record.BoundingBoxX);
    const int32_t y = static_cast<int32_t>(record.BoundingBoxY);
    switch (static_cast<UndoImageType>(record.Type)) {
        case UndoImageType::InvertHorizontal:
        case UndoImageType::InvertHorizontalAll:
        case UndoImageType::InvertVertical:
        case UndoImageType::InvertVerticalAll:
        case UndoImageType::InvertColor: layer->restoreFromUndoCache(&record, isUndo, false); break;
        case UndoImageType::CanUndoDifference:
        case UndoImageType::CanUndoShapeDifference:
            if (image != nullptr && image->width > 0 && image->height > 0) {
                const brelo::Rectangle area(static_cast<float>(x), static_cast<float>(y), static_cast<float>(image->width),
                                            static_cast<float>(image->height));
                std::unique_ptr<brelo::PlainImageInner<true>> now = layer->readSubPixels(area);
                // Transparent pixels count as transparent white, as when the difference was made.
                image->xorInto(0, 0, 0, now.get());
                layer->writeSubPixels(area, now->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit));
                layer->updateIsAllClear();
            }
            break;
        default:
            if (image != nullptr && image->width > 0 && image->height > 0) {
                layer->writeSubPixels(brelo::Rectangle(static_cast<float>(x), static_cast<float>(y),
                                                       static_cast<float>(image->width), static_cast<float>(image->height)),
                                      image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit));
                layer->updateIsAllClear();
            }
            break;
    }
    if (layer->isSelectionLayer()) {
        notifyListeners([this](EditToolListener* listener) { listener->onSelectionLayerRestored(this); });
    }
}

void EditTool::restoreLayersForUndo(Chunk* undone) {
    const double t = undone->getOperationTime();
    const int32_t state = undoRedoState.load();
    const auto restore = [this](const UndoCacheChunk& record, brelo::ByteArrayOutputStream& bytes, bool reversed, bool empty) {
        if ((record.Flag & kFlagNotRestoredOnUndo) != 0 || !isImageTypeUsedByUndo(record.Type)) {
            return;
        }
        Layer* layer = layerForRecord(record);
        if (layer == nullptr || !layer->hasOwnPixels()) {
            return;
        }
        std::unique_ptr<brelo::PlainImageInner<true>> image = imageOf(record, bytes, reversed, empty);
        restoreFromRecord(layer, record, image.get(), true);
    };
    if ((state == kStateTemporaryPending || state == kStateCancellingTemporary ||
         state == kStateUndoingTemporaryForRedo) &&
        impUndoFile && impUndoFile->isOpened()) {
        impUndoFile->moveChunkPositionLast();
        while (impUndoFile->getFilePosition() > 0) {
            const int64_t at = impUndoFile->getFilePosition();
            brelo::ByteArrayOutputStream bytes;
            bool reversed = false;
            bool empty = false;
            std::unique_ptr<Chunk> chunk = impUndoFile->getCurrentChunkImageDirect(&bytes, &reversed, &empty);
            impUndoFile->setFilePosition(at);
            auto* record = dynamic_cast<UndoCacheChunk*>(chunk.get());
            if (record == nullptr || record->getOperationTime() < t) {
                break;
            }
            restore(*record, bytes, reversed, empty);
            if (impUndoFile->isPointingFirstChunk()) {
                break;
            }
            impUndoFile->backToPreviousChunk();
        }
        impUndoFile->clearAll();
        return;
    }
    while (undoCacheFile->getPosition() > 0) {
        const UndoCacheChunk* head =
            undoCacheFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[EditTool::restoreLayersForUndo]");
        if (head->getOperationTime() < t) {
            break;
        }
        brelo::ByteArrayOutputStream bytes;
        bool reversed = false;
        bool empty = false;
        std::unique_ptr<UndoCacheChunk> record =
            undoCacheFile->getCurrentChunkImageDirect(&bytes, &reversed, &empty, U"[EditTool::restoreLayersForUndo]");
        restore(*record, bytes, reversed, empty);
        undoCacheFile->backCurrentChunk();
    }
}

void EditTool::restoreLayersForRedo(Chunk* redone) {
    const double t = redone->getOperationTime();
    while (!undoCacheFile->isPointingLastChunk()) {
        undoCacheFile->forwardCurrentChunk();
        const UndoCacheChunk* head =
            undoCacheFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[EditTool::restoreLayersForRedo]");
        const double time = head->getOperationTime();
        if (time > t) {
            undoCacheFile->backCurrentChunk();
            break;
        }
        if (time < t || !isImageTypeUsedByUndo(head->Type) || (head->Flag & kFlagNotRestoredOnRedo) != 0) {
            continue;
        }
        brelo::ByteArrayOutputStream bytes;
        bool reversed = false;
        bool empty = false;
        std::unique_ptr<UndoCacheChunk> record =
            undoCacheFile->getCurrentChunkImageDirect(&bytes, &reversed, &empty, U"[EditTool::restoreLayersForRedo]");
        Layer* layer = layerForRecord(*record);
        if (layer == nullptr || !layer->hasOwnPixels()) {
            continue;
        }
        std::unique_ptr<brelo::PlainImageInner<true>> image = imageOf(*record, bytes, reversed, empty);
        restoreFromRecord(layer, *record, image.get(), false);
    }
}

}  // namespace veskpaint

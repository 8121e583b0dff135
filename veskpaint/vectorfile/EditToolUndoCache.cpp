#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/LassoChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/ManageLayerChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/vectorfile/EditTool.h"
#include "veskpaint/vectorfile/EditToolCanvas.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/LayerUndoBackupSource.h"
#include "veskpaint/vectorfile/LayerUndoPixels.h"

namespace veskpaint {

namespace {

constexpr int32_t kDrawingLayerId = -2;

bool isDifferenceType(UndoImageType type) {
    return type == UndoImageType::Difference || type == UndoImageType::CanUndoDifference ||
           type == UndoImageType::NormalShapeDifference || type == UndoImageType::CanUndoShapeDifference;
}

bool isImagelessType(UndoImageType type) {
    switch (type) {
        case UndoImageType::InvertHorizontal:
        case UndoImageType::InvertVertical:
        case UndoImageType::InvertColor:
        case UndoImageType::InvertHorizontalAll:
        case UndoImageType::InvertVerticalAll: return true;
        default: return false;
    }
}

// The undo records store what was before the edit only as a difference or as area images.
bool areaUsesAllClearFlag(UndoImageType type) {
    switch (type) {
        case UndoImageType::CanUndoDifference:
        case UndoImageType::InvertHorizontal:
        case UndoImageType::InvertVertical:
        case UndoImageType::InvertColor:
        case UndoImageType::InvertHorizontalAll:
        case UndoImageType::InvertVerticalAll:
        case UndoImageType::CanUndoShapeDifference: return true;
        default: return false;
    }
}

}  // namespace

int32_t EditTool::getUndoImageTypeForLayer(int32_t imageType, const Layer* layer) {
    if (layer != nullptr && layer->isVectorLayer()) {
        switch (imageType) {
            case 4:
            case 5:
            case 6:
            case 9:
            case 10: return 3;
            default: break;
        }
    }
    return imageType;
}

int32_t EditTool::getUndoShapeTypeForLayer(int32_t shapeType, const Layer* layer, bool noShape, bool force) {
    if ((layer != nullptr && layer->isVectorLayer()) || force) {
        return noShape ? 0 : shapeType;
    }
    return 0;
}

int32_t EditTool::getUndoImageTypeGroup(int32_t imageType) {
    if (imageType >= 0 && imageType <= 5) {
        return 0;
    }
    return imageType == 7 ? 1 : 2;
}

void EditTool::checkChangedLayers(Chunk* chunk, std::vector<int32_t>* appearing, std::vector<int32_t>* changed,
                                  std::vector<int32_t>* disappearing, bool swapSides) {
    LayerManager* manager = getLayerManager();
    if (chunk == nullptr || appearing == nullptr || changed == nullptr || disappearing == nullptr || manager == nullptr) {
        return;
    }
    const auto currentId = [manager]() {
        Layer* current = manager->getCurrentLayer();
        return current != nullptr ? current->getLayerId() : LayerManager::LAYER_ID_NOT_EXISTS;
    };
    const auto keptRecords = [](const ManageLayerChunk* manage, std::vector<int32_t>* out) {
        for (const auto& record : manage->TargetLayer) {
            if (record && !record->getIsFolder()) {
                out->push_back(record->LayerID);
            }
        }
    };
    switch (chunk->getChunkId()) {
        case DrawChunk::kChunkId: {
            const auto* draw = static_cast<const DrawChunk*>(chunk);
            if (draw->isPendingDrawing()) {
                changed->push_back(kDrawingLayerId);
            } else {
                changed->push_back(currentId());
            }
            break;
        }
        case LassoChunk::kChunkId: changed->push_back(Layer::kSelectionLayerId); break;
        case ChangeLayerChunk::kChunkId: {
            if (!chunk->isModifyingLayerImage()) {
                break;
            }
            const auto* change = static_cast<const ChangeLayerChunk*>(chunk);
            if (change->CommandType == ChangeLayerChunk::kInvertCanvasHorizontal ||
                change->CommandType == ChangeLayerChunk::kInvertCanvasVertical) {
                for (Layer* layer : manager->getCanvasLayer()->getDescendants()) {
                    if (layer->hasOwnPixels()) {
                        changed->push_back(layer->getLayerId());
                    }
                }
            } else {
                const int32_t id = change->LayerID == ChangeLayerChunk::kNoLayer ? currentId() : change->LayerID;
                Layer* layer = manager->getLayerById(id);
                if (layer == nullptr || !layer->isFolder()) {
                    changed->push_back(id);
                }
            }
            if (change->WithSelection) {
                changed->push_back(Layer::kSelectionLayerId);
            }
            break;
        }
        case ManageLayerChunk::kChunkId: {
            const auto* manage = static_cast<const ManageLayerChunk*>(chunk);
            const int32_t type = manage->CommandType;
            if (type >= 0 && type < 32 && ((212430 >> type) & 1) != 0) {
                keptRecords(manage, appearing);
            } else if (type == ManageLayerChunk::kCombination || type == ManageLayerChunk::kMergeFolder) {
                keptRecords(manage, disappearing);
                const std::vector<int32_t> order = manage->getNodeIdList(false);
                const int32_t index = manage->CurrentLayerNo - 1;
                if (index >= 0 && index < static_cast<int32_t>(order.size())) {
                    changed->push_back(order[static_cast<size_t>(index)]);
                }
            } else if (type == ManageLayerChunk::kDelete || type == ManageLayerChunk::kCut ||
                       type == ManageLayerChunk::kCutLast) {
                keptRecords(manage, disappearing);
                if (type == ManageLayerChunk::kCutLast) {
                    appearing->push_back(currentId());
                }
            }
            break;
        }
        default: break;
    }
    if (swapSides) {
        std::swap(*appearing, *disappearing);
    }
}

void EditTool::saveLayerToUndoCache(Chunk* chunk) {
    saveLayerToUndoCache(chunk, false, brelo::Rectangle(0.0f, 0.0f, 2147483648.0f, 2147483648.0f));
}

void EditTool::saveLayerToUndoCache(Chunk* chunk, bool saveCompactionBases, const brelo::Rectangle& area) {
    LayerManager* manager = getLayerManager();
    if (!undoCacheFile || recordingSuspended || chunk == nullptr || !chunk->isModifyingLayerImage() ||
        !chunk->getNeedsUndoCache() || manager == nullptr) {
        return;
    }
    if (chunk->isUndoable()) {
        confirmTemporaryEdit();
    }
    if (saveCompactionBases && chunk->getChunkId() == DrawChunk::kChunkId) {
        saveTransparentLayerCompactionBase(manager->getDrawingLayerIfAny(), chunk->getOperationTime());
    }
    const bool undoable = chunk->isUndoable();
    UndoImageType changedType = undoable ? UndoImageType::CanUndoDifference : UndoImageType::Difference;
    const int32_t changeType = chunk->getLayerChangeType();
    if (chunk->getChunkId() == ChangeLayerChunk::kChunkId) {
        switch (changeType) {
            case ChangeLayerChunk::kInvertCanvasHorizontal: changedType = UndoImageType::InvertHorizontalAll; break;
            case ChangeLayerChunk::kInvertLayerHorizontal: changedType = UndoImageType::InvertHorizontal; break;
            case ChangeLayerChunk::kInvertCanvasVertical: changedType = UndoImageType::InvertVerticalAll; break;
            case ChangeLayerChunk::kInvertLayerVertical: changedType = UndoImageType::InvertVertical; break;
            case ChangeLayerChunk::kInvertColor: changedType = UndoImageType::InvertColor; break;
            default: break;
        }
    }
    std::vector<int32_t> appearing;
    std::vector<int32_t> changed;
    std::vector<int32_t> disappearing;
    checkChangedLayers(chunk, &appearing, &changed, &disappearing, false);
    if (appearing.empty() && changed.empty() && disappearing.empty()) {
        IOThreadData cut = IOThread::createTruncateUndoCacheTask();
        cut.listener = this;
        addIOThreadTask(std::move(cut));
        return;
    }
    brelo::Rectangle clamped(area);
    clamped.intersectWith(brelo::Rectangle(0.0f, 0.0f, manager->getCanvasSize().x, manager->getCanvasSize().y));
    const bool temporaryKind = isTemporaryKindChange(chunk);
    const double time = chunk->getOperationTime();
    const auto layerOf = [manager](int32_t id) -> Layer* {
        switch (id) {
            case Layer::kSelectionLayerId: return manager->getSelectionLayer();
            case kDrawingLayerId: return manager->getDrawingLayerIfAny();
            default: return manager->getLayerById(id);
        }
    };
    for (int32_t id : changed) {
        Layer* layer = layerOf(id);
        if (layer == nullptr) {
            continue;
        }
        brelo::Rectangle layerArea(clamped);
        const UndoImageType type = static_cast<UndoImageType>(getUndoImageTypeForLayer(static_cast<int32_t>(changedType), layer));
        const UndoShapeType shape = layer->isVectorLayer() && !temporaryKind ? UndoShapeType::Difference : UndoShapeType::None;
        saveLayerToUndoCacheBoundingBoxParameter(layer, layerArea, type, shape, time, temporaryKind ? UndoCacheFile::kFlagTemporaryKind : 0, {});
    }
    for (const std::vector<int32_t>* list : {&appearing, &disappearing}) {
        for (int32_t id : *list) {
            Layer* layer = layerOf(id);
            if (layer == nullptr) {
                continue;
            }
            const bool whole = clamped.x == 0.0f && clamped.y == 0.0f && clamped.width == layer->getWidth() &&
                               clamped.height == layer->getHeight();
            const UndoImageType type = whole ? (undoable ? UndoImageType::CanUndoFull : UndoImageType::NormalFull)
                                             : (undoable ? UndoImageType::CanUndo : UndoImageType::Normal);
            const UndoShapeType shape = layer->isVectorLayer()
                                            ? (isImageTypeUsedByUndo(static_cast<int32_t>(type)) ? UndoShapeType::FullCanUndo
                                                                                                 : UndoShapeType::Full)
                                            : UndoShapeType::None;
            saveLayerToUndoCacheBoundingBoxParameter(layer, clamped, type, shape, time, 0, {});
        }
    }
}

void EditTool::saveLayerToUndoCacheBoundingBoxParameter(Layer* layer, const brelo::Rectangle& area, UndoImageType imageType,
                                                        UndoShapeType shapeType, double time, int32_t flags,
                                                        const std::vector<float>& parameters) {
    if (recordingSuspended || !undoCacheFile || layer == nullptr || !layer->hasOwnPixels()) {
        return;
    }
    confirmTemporaryEdit();
    auto record = std::make_unique<UndoCacheChunk>();
    record->setOperationTime(time);
    record->LayerID = layer->getLayerId();
    record->Type = static_cast<int32_t>(imageType);
    record->setFormatForType(imageType, layer->getIsPlacedBlack() ? 1 : 0);
    record->OpeningRotation = canvas != nullptr ? canvas->getOpeningRotation() : 0;
    record->DeviceDirection = 0;
    record->Direction = 0;
    record->Flag = flags;
    record->Parameters = parameters;
    record->ShapeInfoType = static_cast<int32_t>(shapeType);
    record->IsLayerAllClearAfter = layer->getIsAllClear();
    record->setLayers(std::make_unique<LayerSubChunk>(layer->getLayerSubChunk()));

    std::unique_ptr<brelo::PlainImageInner<true>> image;
    std::unique_ptr<brelo::PlainImageInner<true>> before;
    bool beforeAllClear = false;
    const bool difference = isDifferenceType(imageType);
    if (!isImagelessType(imageType)) {
        const bool empty = area.state == brelo::Rectangle::kStateEmpty || area.width <= 0.0f || area.height <= 0.0f;
        if (!empty) {
            record->BoundingBoxX = area.x;
            record->BoundingBoxY = area.y;
            record->ImageWidth = static_cast<int32_t>(area.width);
            record->ImageHeight = static_cast<int32_t>(area.height);
            if (difference || !layer->getIsAllClear()) {
                if (layer->getIsAllClear()) {
                    // An all-clear layer needs no GPU read: its area is its clear colour.
                    image = std::make_unique<brelo::PlainImageInner<true>>(record->ImageWidth, record->ImageHeight,
                                                                          brelo::PixelDataFormat::RGBA8bit);
                    image->fillRgba(255, 255, 255, 0);
                } else {
                    image = layer->readSubPixels(area);
                    ++pixelReadCount;
                }
                if (difference) {
                    if (backupSource != nullptr) {
                        before = backupSource->takePreEditArea(layer, area, &beforeAllClear);
                    }
                    if (!before) {
                        before = takeLayerBackupArea(layer, area, &beforeAllClear);
                    }
                    if (!before) {
                        // Without a backup the edit's pixels cannot be told apart from the
                        // earlier ones: the record keeps no change.
                        before = std::make_unique<brelo::PlainImageInner<true>>(image->width, image->height,
                                                                               brelo::PixelDataFormat::RGBA8bit);
                        std::memcpy(before->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit),
                                    image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit),
                                    static_cast<size_t>(image->getByteLength()));
                    }
                }
            }
        }
    }
    if (areaUsesAllClearFlag(imageType)) {
        record->IsLayerAllClear = difference ? beforeAllClear : layer->getIsAllClear();
    }
    if (!ioThread) {
        return;
    }
    const bool staged = !keepTemporaryInUndoCache && flags == UndoCacheFile::kFlagTemporaryKind;
    IOThreadData task;
    if (staged || (difference && image)) {
        // The staged file takes one image: the difference is made here.
        if (difference && image && before) {
            LayerUndoPixels::makeDifference(*image, *before);
        }
    }
    if (image) {
        brelo::PlainImageInner<true>* source = image.get();
        IOThreadImageId id = ioThread->createImage(image->width, image->height, LayerUndoPixels::kTransparentWhite,
                                                   [source](brelo::PlainImageInner<true>* target) {
                                                       std::memcpy(target->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit),
                                                                   source->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit),
                                                                   static_cast<size_t>(source->getByteLength()));
                                                   });
        task = staged ? IOThread::createAddImpUndoChunkTask(std::move(record), std::move(id))
                      : IOThread::createAddUndoCacheChunkTask(std::move(record), std::move(id));
    } else {
        task = staged ? IOThread::createAddImpUndoChunkTask(std::move(record))
                      : IOThread::createAddUndoCacheChunkTask(std::move(record));
    }
    task.listener = this;
    addIOThreadTask(std::move(task));
}

void EditTool::saveWholeLayerToUndoCache(Layer* layer, UndoImageType imageType, UndoShapeType shapeType, double time,
                                         int32_t flags) {
    if (!undoCacheFile || layer == nullptr || recordingSuspended) {
        return;
    }
    confirmTemporaryEdit();
    saveLayerToUndoCacheBoundingBoxParameter(layer, brelo::Rectangle(0.0f, 0.0f, layer->getWidth(), layer->getHeight()),
                                             imageType, shapeType, time, flags, {});
}

void EditTool::setUndoCacheSizeLimit(int64_t requested) {
    if (!undoCacheFile || canvas == nullptr) {
        return;
    }
    const int64_t free = canvas->getFreeStorageBytes();
    const double canvasBytes = static_cast<double>(canvasWidth.load()) * static_cast<double>(canvasHeight.load()) * 2.0 * 0.1 * 4.0;
    const int64_t need = std::max<int64_t>(kStorageReserve, static_cast<int64_t>(canvasBytes));
    const int64_t limit = std::min(free - need - kStorageReserve, requested);
    if (free < 0 || limit < 0) {
        return;
    }
    waitForIOThread();
    if (limit != undoCacheSizeLimit) {
        undoCacheFile->setCompactionThreshold(limit / 2);
        if (undoCacheFile->getTotalLength() > limit) {
            brelo::LockScope lock = undoCacheFile->lockUndoRedo();
            undoCacheFile->compact();
        }
    }
    undoCacheSizeLimit = limit;
}

void EditTool::saveTransparentLayerCompactionBase(Layer* layer, double time) {
    if (layer == nullptr || !ioThread || recordingSuspended) {
        return;
    }
    auto record = std::make_unique<UndoCacheChunk>();
    record->setOperationTime(time);
    record->LayerID = layer->getLayerId();
    record->Type = static_cast<int32_t>(UndoImageType::NormalFull);
    const bool black = layer->getIsPlacedBlack();
    record->setFormatForType(UndoImageType::NormalFull, black ? 1 : 0);
    record->DeviceDirection = 0;
    record->ImageWidth = static_cast<int32_t>(layer->getWidth());
    record->ImageHeight = static_cast<int32_t>(layer->getHeight());
    record->setLayers(std::make_unique<LayerSubChunk>(layer->getLayerSubChunk()));
    const uint32_t clear = black ? 0u : LayerUndoPixels::kTransparentWhite;
    IOThreadImageId id = ioThread->createImage(record->ImageWidth, record->ImageHeight, clear,
                                               [black](brelo::PlainImageInner<true>* target) {
                                                   if (black) {
                                                       target->fillRgba(0, 0, 0, 0);
                                                   } else {
                                                       target->fillRgba(255, 255, 255, 0);
                                                   }
                                               });
    IOThreadData task = IOThread::createAddUndoCacheChunkTask(std::move(record), std::move(id));
    task.listener = this;
    addIOThreadTask(std::move(task));
}

}  // namespace veskpaint

#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/ManageLayerChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/vectorfile/EditTool.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {

namespace {

// Layer-tree commands that add layers and those that remove them.
bool addsLayers(int32_t type) {
    return type >= 0 && type < 32 && ((201998 >> type) & 1) != 0;
}

bool removesLayers(int32_t type) {
    return type == ManageLayerChunk::kCombination || type == ManageLayerChunk::kDelete ||
           type == ManageLayerChunk::kMergeFolder || type == ManageLayerChunk::kCut || type == ManageLayerChunk::kCutLast;
}

void setFlagBit(LayerSubChunk* record, uint8_t bit, bool on) {
    if (record != nullptr) {
        record->Flag = on ? static_cast<uint8_t>(record->Flag | bit) : static_cast<uint8_t>(record->Flag & ~bit);
    }
}

}  // namespace

void EditTool::undoChunk(Chunk* chunk) {
    switch (chunk->getChunkId()) {
        case DrawChunk::kChunkId:
            if (static_cast<DrawChunk*>(chunk)->isPendingDrawingEnd()) {
                dirtyRectangle = brelo::Rectangle();
                drawingLayerStale = true;
                if (LayerManager* manager = getLayerManager()) {
                    manager->getCanvasLayer()->markAllChanged();
                }
            }
            break;
        case ChangeLayerChunk::kChunkId: undoRedoChangeLayer(static_cast<ChangeLayerChunk*>(chunk), true); break;
        case ManageLayerChunk::kChunkId: undoRedoManageLayer(static_cast<ManageLayerChunk*>(chunk), true); break;
        default: break;
    }
}

void EditTool::redoChunk(Chunk* chunk) {
    switch (chunk->getChunkId()) {
        case DrawChunk::kChunkId:
            if (static_cast<DrawChunk*>(chunk)->isPendingDrawingEnd()) {
                if (LayerManager* manager = getLayerManager()) {
                    dirtyRectangle = brelo::Rectangle(0.0f, 0.0f, manager->getCanvasSize().x, manager->getCanvasSize().y);
                }
            }
            break;
        case ChangeLayerChunk::kChunkId: undoRedoChangeLayer(static_cast<ChangeLayerChunk*>(chunk), false); break;
        case ManageLayerChunk::kChunkId: undoRedoManageLayer(static_cast<ManageLayerChunk*>(chunk), false); break;
        default: break;
    }
}

void EditTool::undoRedoChangeLayer(const ChangeLayerChunk* chunk, bool isUndo) {
    LayerManager* manager = getLayerManager();
    if (chunk == nullptr || manager == nullptr) {
        return;
    }
    Layer* layer = chunk->LayerID == ChangeLayerChunk::kNoLayer ? manager->getCurrentLayer()
                   : chunk->LayerID == ChangeLayerChunk::kSelectionLayer
                       ? static_cast<Layer*>(manager->getSelectionLayer())
                       : manager->getLayerById(chunk->LayerID);
    MetaInfoChunk* meta = getMetaInfoChunk();
    LayerSubChunk* metaRecord = meta != nullptr && layer != nullptr ? meta->findNode(layer->getLayerId()) : nullptr;
    const int32_t value = isUndo ? chunk->BackInt : chunk->NowInt;
    const float floatValue = isUndo ? chunk->BackFloat : chunk->NowFloat;
    const int32_t version = undoCacheFile ? UndoCacheFile::kCurrentVersion : 0;
    switch (chunk->CommandType) {
        case ChangeLayerChunk::kChangeCurrentLayer:
            if (Layer* target = manager->getLayerById(value)) {
                manager->setCurrentLayer(target, true);
                if (meta != nullptr) {
                    meta->CurrentLayerNo = manager->getLayerIndex(target) + 1;
                }
            }
            break;
        case ChangeLayerChunk::kChangeVisible:
            if (layer != nullptr) {
                layer->setIsVisible(value != 0);
                setFlagBit(metaRecord, LayerSubChunk::kFlagVisible, value != 0);
            }
            break;
        case ChangeLayerChunk::kChangeAlpha:
            if (layer != nullptr) {
                const float alpha = static_cast<float>(value) / 100.0f;
                if (layer->getAlpha() != alpha) {
                    layer->setAlpha(alpha);
                    layer->markWholeAreaChanged();
                }
                if (metaRecord != nullptr) {
                    metaRecord->Alpha = alpha;
                }
            }
            break;
        case ChangeLayerChunk::kChangeOperator:
            if (layer != nullptr) {
                layer->setOperator(value);
                if (metaRecord != nullptr) {
                    metaRecord->Operator = value;
                }
            }
            break;
        case ChangeLayerChunk::kInvertColor:
        case ChangeLayerChunk::kClear:
            // From format 3 on, the undo cache brings the pixels back.
            if (version < 3 && layer != nullptr) {
                layer->markWholeAreaChanged();
            }
            break;
        case ChangeLayerChunk::kClipping:
            if (layer != nullptr) {
                layer->setIsClipping(value != 0);
                setFlagBit(metaRecord, LayerSubChunk::kFlagClipping, value != 0);
            }
            break;
        case ChangeLayerChunk::kRename:
            if (layer != nullptr) {
                const brelo::String& name = isUndo ? chunk->BackString : chunk->NowString;
                layer->setName(name);
                if (metaRecord != nullptr) {
                    metaRecord->LayerName = name;
                }
            }
            break;
        case ChangeLayerChunk::kAlphaLock:
            if (layer != nullptr) {
                layer->setIsAlphaLocked(value != 0);
                setFlagBit(metaRecord, LayerSubChunk::kFlagAlphaLocked, value != 0);
            }
            break;
        case ChangeLayerChunk::kLayerLock:
            if (layer != nullptr) {
                layer->setIsLockedBit(value != 0);
                if (metaRecord != nullptr) {
                    metaRecord->Flag2 = value != 0 ? (metaRecord->Flag2 | LayerSubChunk::kFlag2Locked)
                                                   : (metaRecord->Flag2 & ~LayerSubChunk::kFlag2Locked);
                }
            }
            break;
        case ChangeLayerChunk::kChangePaperType:
            manager->setCanvasPaperType(value);
            break;
        case ChangeLayerChunk::kRasterize:
        case ChangeLayerChunk::kRasterizeWithoutTone:
        case ChangeLayerChunk::kRasterizeOnlyBrushShape: {
            const auto& records = isUndo ? chunk->BackOtherLayers : chunk->NowOtherLayers;
            if (!records.empty()) {
                for (const auto& record : records) {
                    manager->replaceLayerFromSubChunk(*record);
                }
            } else if (layer != nullptr) {
                layer->setAlpha(floatValue);
                layer->setOperator(value);
            }
            break;
        }
        default:
            // Canvas flips, layer flips and the pixel edits come back through the undo cache.
            break;
    }
}

void EditTool::undoRedoManageLayer(const ManageLayerChunk* chunk, bool isUndo) {
    LayerManager* manager = getLayerManager();
    if (chunk == nullptr || manager == nullptr) {
        return;
    }
    const int32_t type = chunk->CommandType;
    const bool reinsert = (isUndo && removesLayers(type)) || (!isUndo && addsLayers(type));
    const bool remove = (isUndo && addsLayers(type)) || (!isUndo && removesLayers(type));
    if (!reinsert && !remove && type != ManageLayerChunk::kReorder) {
        return;
    }
    const bool multipleSources = chunk->TargetLayer.size() > 1;
    if (reinsert) {
        for (const auto& record : chunk->TargetLayer) {
            if (record && manager->getLayerById(record->LayerID) == nullptr) {
                manager->addLayerFromSubChunk(*record);
            }
        }
    } else if (remove) {
        for (const auto& record : chunk->TargetLayer) {
            if (record && manager->getLayerById(record->LayerID) != nullptr) {
                manager->removeLayerById(record->LayerID);
            }
        }
    }
    // Follow-ups: the records and the order of the side reached, and its current layer.
    for (const auto& record : isUndo ? chunk->BackChangedLayer : chunk->NowChangedLayer) {
        if (record && manager->getLayerById(record->LayerID) != nullptr) {
            manager->replaceLayerFromSubChunk(*record);
        }
    }
    rebuildLayerOrder(chunk->getNodeIdList(isUndo));
    selectCurrentLayerByNumber(isUndo ? chunk->BackCurrentLayerNo : chunk->CurrentLayerNo);
    if (type == ManageLayerChunk::kCombination && multipleSources) {
        if (Layer* current = manager->getCurrentLayer()) {
            const float alpha = isUndo ? chunk->LayerAlpha : 1.0f;
            if (current->getAlpha() != alpha) {
                current->setAlpha(alpha);
                current->markWholeAreaChanged();
            }
            if (isUndo && (chunk->FlagWord & ManageLayerChunk::kFlagCombineIgnoreAlphaLock) != 0) {
                current->setIsAlphaLocked(true);
            }
        }
    }
}

void EditTool::rebuildLayerOrder(const std::vector<int32_t>& order) {
    LayerManager* manager = getLayerManager();
    if (manager == nullptr || order.empty()) {
        return;
    }
    LayerFolder* root = manager->getCanvasLayer();
    int32_t index = 0;
    for (int32_t id : order) {
        Layer* layer = manager->getLayerById(id);
        if (layer == nullptr || layer->getParentFolder() != root) {
            continue;
        }
        if (layer->getIndexInParent() != index) {
            root->moveChild(layer, index);
        }
        ++index;
    }
    root->markWholeFolderAreaChanged();
}

void EditTool::selectCurrentLayerByNumber(int32_t number) {
    LayerManager* manager = getLayerManager();
    if (manager == nullptr) {
        return;
    }
    const int32_t count = manager->getLayerCount();
    Layer* layer = number >= 1 ? manager->getLayerByIndex(number - 1) : nullptr;
    if (layer == nullptr) {
        if (number > count + 1) {
            layer = manager->getSelectionLayer();
        } else if (number <= 0 && count >= 1) {
            layer = manager->getLayerByIndex(0);
        } else if (number != count + 1) {
            throw brelo::Exception(kStateCode | (static_cast<uint64_t>(static_cast<uint32_t>(number) << 16) & 0xFFFFFFFFULL),
                                   brelo::String(U"CurrentLayerNo is invalid value: ") + brelo::String::fromInt(number));
        } else {
            layer = manager->getSelectionLayer();
        }
    }
    manager->setCurrentLayer(layer, true);
}

}  // namespace veskpaint

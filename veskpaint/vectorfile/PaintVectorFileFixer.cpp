#include "veskpaint/vectorfile/PaintVectorFileFixer.h"

#include <cfloat>
#include <cstdio>
#include <string>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/ManageLayerChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {

namespace {

brelo::String fixedPoint(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return brelo::String::fromUtf8Text(text);
}

brelo::String decimal(int64_t value) {
    return brelo::String::fromUtf8Text(std::to_string(value));
}

brelo::String idList(const std::set<int32_t>& ids) {
    brelo::String text = U"[";
    bool first = true;
    for (const int32_t id : ids) {
        if (!first) {
            text += U", ";
        }
        text += decimal(id);
        first = false;
    }
    return text + U"]";
}

bool isLayerRemovingCommand(int32_t type) {
    return type == ManageLayerChunk::kCombination || type == ManageLayerChunk::kDelete ||
           type == ManageLayerChunk::kMergeFolder || type == ManageLayerChunk::kCut || type == ManageLayerChunk::kCutLast;
}

}  // namespace

PaintVectorFileFixer::PaintVectorFileFixer(PaintVectorFile& file, UndoCacheFile* undoCache, bool playAllUndoCache)
    : file(file), undoCache(undoCache), playAllUndoCache(playAllUndoCache) {}

void PaintVectorFileFixer::log(const char* operation, const brelo::String& text) {
    file.appendRepairLogLine(brelo::String(U"[PaintVectorFileFixer::veskpaint::PaintVectorFileFixer::") +
                             brelo::String::fromUtf8Text(operation) + U"] " + text);
}

double PaintVectorFileFixer::decideDestinationTime(bool isEdited) {
    log("decideDestinationTime", U"Start.\n");
    log("decideDestinationTime", brelo::String(U"isEdited = ") + (isEdited ? U"true" : U"false") + U"\n");
    if (playAllUndoCache) {
        log("decideDestinationTime", U"return DBL_MAX because playAllUndoCache == true.\n");
        return DBL_MAX;
    }
    if (checkIsJustTruncatedLastStateChunks(isEdited)) {
        log("decideDestinationTime", U"return DBL_MAX because IsJustTruncatedLastStateChunks.\n");
        return DBL_MAX;
    }
    const double lastEditDate = file.getLastEditDate();
    // A NaN is no known date either way, and must not look like one.
    if (lastEditDate != 0.0) {
        log("decideDestinationTime", brelo::String(U"return ") + fixedPoint(lastEditDate) + U"\n");
        return lastEditDate;
    }
    log("decideDestinationTime", U"return DBL_MAX because file->artLastEditDate == 0.0\n");
    return DBL_MAX;
}

bool PaintVectorFileFixer::checkIsJustTruncatedLastStateChunks(bool isEdited) {
    const char* op = "checkIsJustTruncatedLastStateChunks";
    if (isEdited) {
        log(op, U"IsEdited. return false.\n");
        return false;
    }
    const Chunk* cached = nullptr;
    if (undoCache != nullptr) {
        try {
            undoCache->moveChunkPositionTop();
            cached = undoCache->getPosition() > 0
                         ? undoCache->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"fixer")
                         : nullptr;
        } catch (const brelo::Exception&) {
            cached = nullptr;
        }
    }
    if (cached == nullptr) {
        log(op, U"Failed to read undo cache. return false.\n");
        return false;
    }
    const double cachedTime = cached->getOperationTime();
    file.moveChunkPositionLast();
    const Chunk* last = file.getFilePosition() > 0 ? file.getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true)
                                                   : nullptr;
    if (last == nullptr) {
        log(op, U"Failed to read zef chunk. return false.\n");
        return false;
    }
    log(op, brelo::String(U"zefChunk.getOperationTime() = ") + fixedPoint(last->getOperationTime()) + U"\n");
    log(op, brelo::String(U"undoCacheChunk.getOperationTime() = ") + fixedPoint(cachedTime) + U"\n");
    log(op, brelo::String(U"zefChunk.getChunkId() = ") + brelo::String::fromUtf8Text(std::to_string(last->getChunkId())) +
                U"\n");
    if (cachedTime > last->getOperationTime() && last->getChunkId() == EndEditChunk::kChunkId) {
        log(op, U"return true\n");
        return true;
    }
    log(op, U"return false\n");
    return false;
}

void PaintVectorFileFixer::truncateChunksAfterFix(double lastOperationTime, double destinationTime, bool metaInfoHadNoLayers) {
    auto isCut = [&](const Chunk& chunk) {
        const double t = chunk.getOperationTime();
        if (t > destinationTime) {
            return true;
        }
        return t > lastOperationTime && metaInfoHadNoLayers && chunk.isUndoable();
    };
    file.moveChunkPositionLast();
    while (file.getFilePosition() > 0) {
        const Chunk* chunk = file.getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
        if (chunk == nullptr || !isCut(*chunk) || file.isPointingFirstChunk()) {
            break;
        }
        file.backToPreviousChunk();
    }
    log("truncateChunksAfterFix",
        brelo::String(U"truncate at ") + brelo::String::fromUtf8Text(std::to_string(file.getFilePosition())) + U"\n");
    file.truncateNowPosition();
}

void PaintVectorFileFixer::searchBasePointsInUndoCache(double destinationTime, bool requestAll, std::set<int32_t>* requestedIds,
                                                       BasePointMap& out, double* outFirstBaseTime, RestoredRecordMap* outRecords,
                                                       int32_t* outReplayChunkCount) {
    const char* op = "searchBasePointsInUndoCache";
    log(op, U"Start.\n");
    log(op, brelo::String(U"requestAll = ") + (requestAll ? U"true" : U"false") + U"\n");
    log(op, requestedIds != nullptr ? brelo::String(U"requestedIds = ") + idList(*requestedIds) + U"\n"
                                    : brelo::String(U"requestedIds = nullptr\n"));
    if (outFirstBaseTime != nullptr) {
        *outFirstBaseTime = DBL_MAX;
    }
    int64_t selectionFallback = kNoBasePoint;
    double selectionFallbackTime = DBL_MAX;
    int32_t replayCount = 0;
    auto lowerFirstBaseTime = [outFirstBaseTime](double time) {
        if (outFirstBaseTime != nullptr && time < *outFirstBaseTime) {
            *outFirstBaseTime = time;
        }
    };
    if (undoCache != nullptr) {
        undoCache->moveChunkPositionLast();
        while (undoCache->getPosition() > 0) {
            if (!requestAll && (requestedIds == nullptr || requestedIds->empty())) {
                break;
            }
            const UndoCacheChunk* c = undoCache->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true, U"fixer");
            if (c == nullptr) {
                break;
            }
            const int64_t position = undoCache->getPosition();
            const int32_t id = c->LayerID;
            const double time = c->getOperationTime();
            const bool layerChunk = id >= -1;
            const bool requested = requestAll || (requestedIds != nullptr && requestedIds->count(id) != 0);
            const bool enoughOld = destinationTime >= time;
            log(op, brelo::String(U"Found a ucc at filepos = ") + decimal(position) + U" with layerId = " + decimal(id) +
                        U", opTime = " + fixedPoint(time) + U" and type = " + decimal(c->Type) + U"\n");
            log(op, brelo::String(U"EnoughOld = ") + (enoughOld ? U"true" : U"false") + U"\n");
            if (enoughOld && requested && layerChunk) {
                if (outRecords != nullptr && outRecords->count(id) == 0 && c->getLayers() != nullptr) {
                    log(op, U"Restore a lsc from this ucc.\n");
                    (*outRecords)[id] = std::make_unique<LayerSubChunk>(*c->getLayers());
                }
                if (out.count(id) == 0) {
                    ++replayCount;
                    if (UndoCacheFile::isBaseRecord(*c)) {
                        log(op, U"Use this ucc as a base.\n");
                        out[id] = position;
                        if (!requestAll && requestedIds != nullptr) {
                            requestedIds->erase(id);
                        }
                        lowerFirstBaseTime(time);
                    }
                }
                if (id == -1 && position < selectionFallback) {
                    selectionFallback = position;
                    selectionFallbackTime = time;
                }
            }
            if (undoCache->isPointingFirstChunk()) {
                log(op, U"Reached to the first undoCacheChunk.\n");
                break;
            }
            const int64_t before = undoCache->getPosition();
            undoCache->backPosition();
            if (undoCache->getPosition() >= before) {
                break;
            }
        }
    }
    if (outReplayChunkCount != nullptr) {
        *outReplayChunkCount = replayCount;
    }
    if (out.count(-1) == 0 && selectionFallback != kNoBasePoint) {
        log(op, brelo::String(U"Failed to find the base position of the selection layer but normal undo cache exists. pos = ") +
                    decimal(selectionFallback) + U", selFirstUcOpTime = " + fixedPoint(selectionFallbackTime) + U"\n");
        out[-1] = selectionFallback;
        if (!requestAll && requestedIds != nullptr) {
            requestedIds->erase(-1);
        }
        lowerFirstBaseTime(selectionFallbackTime);
    }
    log(op, brelo::String(U"Current position of undo cache file: ") +
                decimal(undoCache != nullptr ? undoCache->getPosition() : 0) + U"\n");
}

bool PaintVectorFileFixer::searchBasePointsAndFixLayerSubChunksIf(double destinationTime, BasePointMap& out,
                                                                  int32_t& outReplayChunkCount) {
    const char* op = "searchBasePointsAndFixLayerSubChunksIf";
    log(op, U"Start search base points. \n");
    log(op, brelo::String(U"destTime = ") + fixedPoint(destinationTime) + U"\n");
    MetaInfoChunk* meta = file.getMetaInfoChunk();
    if (meta == nullptr) {
        return false;
    }
    int32_t replayCount = 0;
    if (!meta->Nodes.empty()) {
        log(op, U"isExistLayerInfo = true\n");
        std::set<int32_t> requested;
        for (const auto& layer : meta->Nodes) {
            if (!layer->getIsFolder()) {
                requested.insert(layer->LayerID);
            }
        }
        searchBasePointsInUndoCache(destinationTime, false, &requested, out, nullptr, nullptr, &replayCount);
        if (requested.erase(-1) != 0) {
            log(op, U"Failed to find the base point for the selection layer thus saving the selection is disabled and there "
                    U"were no changes in the selection layer.\n");
            out[-1] = kNoBasePoint;
        }
        for (auto it = requested.begin(); it != requested.end();) {
            const LayerSubChunk* record = nullptr;
            for (const auto& layer : meta->Nodes) {
                if (layer->LayerID == *it) {
                    record = layer.get();
                }
            }
            if (record != nullptr && (record->Flag2 & LayerSubChunk::kFlag2AdjustmentLayer) != 0) {
                // An adjustment layer has no pixels of its own; the last image it changed is
                // redrawn on the next open.
                meta->setLastImageIncorrect(true, true);
                it = requested.erase(it);
            } else {
                ++it;
            }
        }
        if (!requested.empty()) {
            log(op, brelo::String(U"Failed to find base points for layers ") + idList(requested) + U"\n");
            return false;
        }
    } else {
        log(op, U"isExistLayerInfo = false\n");
        double firstBaseTime = DBL_MAX;
        RestoredRecordMap records;
        searchBasePointsInUndoCache(destinationTime, true, nullptr, out, &firstBaseTime, &records, &replayCount);
        std::set<int32_t> removed;
        collectRemovedLayerIds(firstBaseTime, destinationTime, removed);
        for (const int32_t id : removed) {
            out.erase(id);
        }
        log(op, U"Start tp restore LayerSubChunks from UndoCacheFile.\n");
        std::unique_ptr<LayerSubChunk> selection;
        MetaInfoChunk::NodeList nodes;
        for (auto& [id, record] : records) {
            log(op, brelo::String(U"LayerId = ") + decimal(id) + U"\n");
            if (removed.count(id) != 0) {
                log(op, U"This layer will be removed up to destination time.\n");
            } else if (id == -1) {
                selection = std::move(record);
            } else if (id >= 0) {
                log(op, U"Set to MetaInfoChunk.\n");
                record->ParentId = -5;
                nodes.push_back(std::move(record));
            } else {
                log(op, brelo::String(U"Found layerId which should be ignored in automatic restoration: ") + decimal(id) + U"\n");
            }
        }
        if (!selection) {
            log(op, U"No UndoCacheChunk for the selection layer was found.\n");
            selection = std::make_unique<LayerSubChunk>();
            selection->LayerID = -1;
        }
        nodes.push_back(std::move(selection));
        meta->setNodeList(std::move(nodes));
    }
    outReplayChunkCount = replayCount;
    log(op, U"Succeed.\n");
    return true;
}

void PaintVectorFileFixer::collectRemovedLayerIds(double startTime, double destinationTime, std::set<int32_t>& outIds) {
    const char* op = "collectRemovedLayerIds";
    log(op, U"Start.\n");
    log(op, brelo::String(U"startTime = ") + fixedPoint(startTime) + U"\n");
    log(op, brelo::String(U"destTime = ") + fixedPoint(destinationTime) + U"\n");
    if (startTime > destinationTime) {
        log(op, U"Invalid arguments. ([startTime,destTime] = empty)\n");
        return;
    }
    file.moveChunkPositionLast();
    while (file.getFilePosition() > 0) {
        const Chunk* chunk = nullptr;
        try {
            chunk = file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
        } catch (const brelo::Exception&) {
            chunk = nullptr;
        }
        if (chunk == nullptr) {
            log(op, brelo::String(U"Failed to read an zef chunk at filepos = ") + decimal(file.getFilePosition()) + U"\n");
        } else if (chunk->getOperationTime() > destinationTime) {
            // Newer than the rebuilt state.
        } else if (chunk->getOperationTime() < startTime) {
            break;
        } else if (const auto* manage = dynamic_cast<const ManageLayerChunk*>(chunk);
                   manage != nullptr && isLayerRemovingCommand(manage->CommandType)) {
            for (const auto& layer : manage->TargetLayer) {
                if (!layer->getIsFolder()) {
                    outIds.insert(layer->LayerID);
                }
            }
        }
        if (file.isPointingFirstChunk()) {
            break;
        }
        const int64_t before = file.getFilePosition();
        file.backToPreviousChunk();
        if (file.getFilePosition() >= before) {
            break;
        }
    }
    log(op, brelo::String(U"outIds = ") + idList(outIds) + U"\n");
}

}  // namespace veskpaint

#include "veskpaint/vectorfile/PaintVectorFileFixer.h"

#include <cfloat>
#include <cstdio>
#include <string>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {

namespace {

brelo::String printed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return brelo::String::fromUtf8Text(text);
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
        log("decideDestinationTime", brelo::String(U"return ") + printed(lastEditDate) + U"\n");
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
    log(op, brelo::String(U"zefChunk.getOperationTime() = ") + printed(last->getOperationTime()) + U"\n");
    log(op, brelo::String(U"undoCacheChunk.getOperationTime() = ") + printed(cachedTime) + U"\n");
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

}  // namespace veskpaint

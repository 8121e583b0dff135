#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "brelo/engine/String.h"

namespace veskpaint {

class LayerSubChunk;
class PaintVectorFile;
class UndoCacheFile;

// Rebuilds a damaged drawing file from its version-5 undo cache. The undo cache holds
// every edit's image changes; the fixer decides how far the drawing is rebuilt (the
// destination time) and cuts the edit records that no rebuilt image stands behind.
class PaintVectorFileFixer {
public:
    // Neither is owned; undoCache may be null when it could not be opened.
    PaintVectorFileFixer(PaintVectorFile& file, UndoCacheFile* undoCache, bool playAllUndoCache);

    // The operation time the drawing is rebuilt up to; the largest double for all of it.
    double decideDestinationTime(bool isEdited);
    // The file ends at an edit session's end while the whole undo cache is newer: the
    // state left when the chunks that trail a session were cut off.
    bool checkIsJustTruncatedLastStateChunks(bool isEdited);
    // Layer id -> position of the undo cache record that holds the layer's whole state, from
    // which the replay starts; kNoBasePoint for a layer that starts from nothing.
    using BasePointMap = std::map<int32_t, int64_t>;
    using RestoredRecordMap = std::map<int32_t, std::unique_ptr<LayerSubChunk>>;
    static constexpr int64_t kNoBasePoint = INT64_MAX;

    // Finds a base point for every layer of the meta information, or, when it lists none,
    // for every layer of the undo cache and rebuilds the layer list from the cache's
    // records. False when a layer has no base point.
    bool searchBasePointsAndFixLayerSubChunksIf(double destinationTime, BasePointMap& out, int32_t& outReplayChunkCount);
    void searchBasePointsInUndoCache(double destinationTime, bool requestAll, std::set<int32_t>* requestedIds,
                                     BasePointMap& out, double* outFirstBaseTime, RestoredRecordMap* outRecords,
                                     int32_t* outReplayChunkCount);
    // The layers that a layer-removing record between the two times takes away.
    void collectRemovedLayerIds(double startTime, double destinationTime, std::set<int32_t>& outIds);

    // Cuts the records after the rebuilt state; the first chunk of the file always stays.
    void truncateChunksAfterFix(double lastOperationTime, double destinationTime, bool metaInfoHadNoLayers);

private:
    void log(const char* operation, const brelo::String& text);

    PaintVectorFile& file;
    UndoCacheFile* undoCache;
    bool playAllUndoCache;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <set>

#include "brelo/engine/String.h"

namespace veskpaint {

class Chunk;
class LayerSubChunk;
class MetaInfoChunk;
class PaintVectorFile;
class UndoCacheFile;
struct PaintVectorFileHistory;

// Rebuilds a damaged drawing file from its version-5 undo cache. The undo cache holds
// every edit's image changes; the fixer decides how far the drawing is rebuilt (the
// destination time) and cuts the edit records that no rebuilt image stands behind.
class PaintVectorFileFixer {
public:
    // Neither is owned; undoCache may be null when it could not be opened.
    PaintVectorFileFixer(PaintVectorFile& file, UndoCacheFile* undoCache, bool playAllUndoCache);
    virtual ~PaintVectorFileFixer();
    PaintVectorFileFixer(const PaintVectorFileFixer&) = delete;
    PaintVectorFileFixer& operator=(const PaintVectorFileFixer&) = delete;

    // Result codes of a rebuilt file: its layer list was kept, or rebuilt from the cache.
    static constexpr int32_t kCodeFixed = 62;
    static constexpr int32_t kCodeFixedLayerList = 63;

    // Rebuilds the file from the undo cache, with the history the repair read (its session
    // facts end where the rebuilt file ends). True when the file was rebuilt; on false the
    // drawing file on disk, its meta information and the history are as they were, so the
    // next attempt sees what this one saw.
    bool fixDamage(PaintVectorFileHistory& history);
    int32_t getFixResultCode() const { return fixResultCode; }
    void setGlRestorationEnabled(bool enabled) { glRestorationEnabled = enabled; }

    // The operation time the drawing is rebuilt up to; the largest double for all of it.
    double decideDestinationTime(bool isEdited);
    // The file ends at an edit session's end while the whole undo cache is newer: the
    // state left when the chunks that trail a session were cut off.
    bool checkIsJustTruncatedLastStateChunks(bool isEdited);
    // Layer id -> position of the undo cache record that holds the layer's whole state, from
    // which the replay starts; kNoBasePoint for a layer that starts from nothing.
    using BasePointMap = std::map<int32_t, int64_t>;
    using RestoredRecordMap = std::map<int32_t, std::unique_ptr<LayerSubChunk>>;
    // Layer id -> width and height of the layer the replay rebuilt.
    using LayerSizeMap = std::map<int32_t, std::pair<float, float>>;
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

    // Gives the meta information the size every rebuilt layer has, oriented as the canvas
    // was created; false when the layers disagree or none was rebuilt.
    bool fixSizeInMetaInfoChunk(const LayerSizeMap& layerSizes);
    // Puts back on the meta information what a layer change cut off the file had changed;
    // anything but a layer change, or a change of nothing stored, is left alone.
    static void revertChangeLayerChunk(const Chunk* chunk, MetaInfoChunk* meta);
    // The same for every kind of state chunk cut off the tail of the file.
    static void revertCutChunk(const Chunk* chunk, MetaInfoChunk* meta);

protected:
    // Replays the undo cache onto the layers from their base points up to the destination
    // time, writes each rebuilt layer aside and reports its size; outLastOperationTime
    // receives the time of the newest record applied. The replay onto layer images is not
    // part of this build: without it no drawing is rebuilt, and the repair goes on to the
    // older caches and the last resort.
    virtual bool fixLayerImageVectorInfo(double destinationTime, const BasePointMap& basePoints, int32_t replayChunkCount,
                                         double& outLastOperationTime, LayerSizeMap& outLayerSizes);

private:
    bool fixDamageSteps(PaintVectorFileHistory& history);
    void log(const char* operation, const brelo::String& text);

    PaintVectorFile& file;
    UndoCacheFile* undoCache;
    bool playAllUndoCache;
    bool glRestorationEnabled = true;
    // Copies the file aside before the first write of fixDamage.
    std::function<void()> snapshotHook;
    int32_t fixResultCode = 0;
};

}  // namespace veskpaint

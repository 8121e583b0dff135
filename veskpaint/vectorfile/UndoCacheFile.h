#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/ChunkReadStopPositionType.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/vectorfile/VectorFile.h"

namespace brelo {
class File;
class InputStream;
class Lock;
class OutputStream;
}  // namespace brelo

namespace veskpaint {

class ArtFileLocator;
class CanvasView;

// Told by compaction how far back undo may still reach.
class UndoCacheFileEventListener {
public:
    virtual ~UndoCacheFileEventListener() = default;
    // A copy of the drawing file's canvas-change record with that time, or null.
    virtual std::unique_ptr<Chunk> getCanvasChangeChunk(double operationTime) = 0;
};

// The edit tool as compaction needs it: whether no undo or redo step runs, and the earliest
// time undo may still reach afterwards.
class UndoLimitListener {
public:
    virtual ~UndoLimitListener() = default;
    virtual bool isUndoRedoIdle() const = 0;
    virtual void setUndoLimitTime(double time) = 0;
};

// The undo cache of an open artwork: the pre-edit pixels and shapes of every recorded edit,
// kept as one sequence of undo records over three part files: the head (oldest records,
// written only by compaction), then the former and the latter file ("0" and "1"). The
// logical position is a byte offset into that sequence; records before it are undoable,
// records behind it redoable until a new record cuts them off.
class UndoCacheFile {
public:
    static constexpr int64_t kDefaultCompactionThreshold = 0x20000000;
    static constexpr uint64_t kNoRecord = 0x1001002200000000ULL;
    static constexpr uint64_t kPositionOutside = 0x0001000200000000ULL;
    static constexpr int32_t kFlagCanvasChange = 0x1;
    static constexpr int32_t kFlagTemporaryKind = 0x80;
    static constexpr int32_t kCurrentVersion = 5;

    using Writer = std::function<void(VectorFile*, UndoCacheChunk*)>;

    UndoCacheFile(ArtFileLocator* artTool, const brelo::File& folder, const brelo::String& artName, CanvasView* canvasView,
                  int32_t version);
    UndoCacheFile(const UndoCacheFile&) = delete;
    UndoCacheFile& operator=(const UndoCacheFile&) = delete;
    virtual ~UndoCacheFile();

    void close();
    void setRemoveFilesOnDestroy(bool remove);
    void setAutoCompaction(bool on);
    brelo::LockScope lockUndoRedo();
    void setCompactionThreshold(int64_t bytes) { compactionThreshold = bytes; }
    int64_t getCompactionThreshold() const { return compactionThreshold; }
    void setEventListener(UndoCacheFileEventListener* listener) { eventListener = listener; }
    void setUndoLimitListener(UndoLimitListener* listener) { undoLimitListener = listener; }

    void addUndoCacheChunkDirect(UndoCacheChunk* chunk);
    void addUndoCacheChunkDirect(UndoCacheChunk* chunk, brelo::InputStream& imageData);
    void appendUndoCacheChunk(UndoCacheChunk* chunk, const Writer& writer);

    UndoCacheChunk* getCurrentChunk(ChunkReadStopPositionType stopType, bool reload, const brelo::String& tag);
    std::unique_ptr<UndoCacheChunk> takeCurrentChunk(ChunkReadStopPositionType stopType, bool reload, const brelo::String& tag);
    std::unique_ptr<UndoCacheChunk> getCurrentChunkImageDirect(brelo::OutputStream* imageOut, bool* rowsReversed,
                                                               bool* imageEmpty, const brelo::String& tag);
    Chunk* peekCurrentChunk(ChunkReadStopPositionType stopType, bool reload);

    int64_t getPosition() const { return position; }
    int64_t getTotalLength();
    void backPosition();
    void forwardPosition();
    void backCurrentChunk();
    void forwardCurrentChunk();
    void moveChunkPositionTop();
    void moveChunkPositionLast();
    bool isPointingFirstChunk();
    bool isPointingLastChunk();
    void truncateNowPosition();

    bool isLayerBaseTop(int32_t layerId);
    void createUpdateIsBaseTop();
    static bool isBaseRecord(const UndoCacheChunk& chunk);

    bool getHasDamagedFile() const { return hasDamagedFile; }
    bool truncateDamagedChunks(int32_t bufferSize);
    bool updateFormerIsZero();
    bool getFormerIsZero() const { return formerIsZero; }
    bool isHeadOutOfOrder();
    bool sortHeadByOperationTime();
    static void getFirstAndLastOperationTime(VectorFile* file, double* first, double* last);

    // Folds every record before the latter file's first undo point into one full image per
    // layer in a new head file. Callers hold the undo-redo lock.
    void compact();
    // Completes a swap of part files that a compaction began and a crash cut short, judging
    // from which files exist.
    static void recoverInterruptedCompaction(ArtFileLocator* artTool, const brelo::File& folder, int32_t storage,
                                             const brelo::String& artName, int32_t version);

    static bool existsUndoCacheFiles(ArtFileLocator* artTool, const brelo::File& folder, int32_t storage, const brelo::String& artName,
                                     int32_t version);
    static bool removeUndoCacheFiles(ArtFileLocator* artTool, const brelo::File& folder, int32_t storage, const brelo::String& artName,
                                     brelo::String* errorText);
    static bool moveUndoCacheFiles(ArtFileLocator* artTool, int32_t storage, const brelo::File& srcFolder, const brelo::String& srcName,
                                   const brelo::File& dstFolder, const brelo::String& dstName, brelo::String* errorText);

    // The part files, for the repair and for tests.
    VectorFile* getHeadFile() const { return headFile.get(); }
    VectorFile* getFormerFile() const { return formerIsZero ? zeroFile.get() : oneFile.get(); }
    VectorFile* getLatterFile() const { return formerIsZero ? oneFile.get() : zeroFile.get(); }
    brelo::String getPartPath(const brelo::String& partName, bool temporary) const;

private:
    struct Place {
        VectorFile* file = nullptr;
        int64_t offset = 0;
    };

    void openParts();
    void decideFormerIsZero(bool zeroExisted, bool oneExisted);
    Place locate(int64_t p);
    Place requireRecordPlace(const brelo::String& tag);
    [[noreturn]] void throwNoRecord(const brelo::String& tag);
    static int64_t lengthOf(VectorFile* file);
    static void cutAt(VectorFile* file, int64_t offset);
    static int64_t firstChunkEnd(VectorFile* file);
    VectorFile* firstNonEmptyFile();
    void setBaseTop(int32_t layerId, bool base);

    using PositionMap = std::unordered_map<int32_t, int64_t>;
    double compactMain();
    double getLatterFirstUndoTime();
    void extractBase(double latterFirstUndoTime, PositionMap& imageBase, PositionMap& shapeBase,
                     std::unordered_map<int32_t, double>& lastTime, int64_t* firstKeep);
    std::unique_ptr<brelo::PlainImageInner<true>> getBaseImage(int32_t layerId, int64_t at, std::unique_ptr<UndoCacheChunk>& record);
    std::unique_ptr<brelo::PlainImageInner<true>> readRecordImage(const UndoCacheChunk& record, const brelo::String& tag,
                                                                  bool* rowsReversed);
    static void composeUndoCacheImage(UndoCacheChunk* base, UndoCacheChunk* record, brelo::PlainImageInner<true>* recordImage,
                                      brelo::PlainImageInner<true>* baseImage);
    static void composeUndoCacheShapes(UndoCacheChunk* base, UndoCacheChunk* record);
    static bool isVectorLayerRecord(const UndoCacheChunk& record);
    void replaceFilesAfterCompaction(const brelo::String& newHeadPath);

    ArtFileLocator* artTool = nullptr;
    std::unique_ptr<brelo::File> folder;
    int32_t version = kCurrentVersion;
    CanvasView* canvasView = nullptr;
    brelo::String artName;
    bool hasDamagedFile = false;
    int64_t compactionThreshold = kDefaultCompactionThreshold;
    std::unique_ptr<VectorFile> zeroFile;
    std::unique_ptr<VectorFile> oneFile;
    std::unique_ptr<VectorFile> headFile;
    std::vector<brelo::LockScope> fileLocks;
    bool formerIsZero = true;
    int64_t position = 0;
    double zeroModifiedTime = 0.0;
    double oneModifiedTime = 0.0;
    bool autoCompaction = true;
    std::unique_ptr<brelo::Lock> undoRedoLock;
    UndoCacheFileEventListener* eventListener = nullptr;
    UndoLimitListener* undoLimitListener = nullptr;
    std::unordered_map<int32_t, bool> isBaseTopMap;
    std::unique_ptr<brelo::Lock> isBaseTopLock;
};

}  // namespace veskpaint

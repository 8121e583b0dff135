#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "brelo/thread/ThreadObject.h"
#include "veskpaint/drawing/IOThreadData.h"
#include "veskpaint/drawing/IOThreadTaskEventListener.h"

namespace brelo {
class Condition;
class Lock;
}  // namespace brelo

namespace veskpaint {

class MetaInfoChunk;
class PaintVectorFile;
class UndoCacheChunk;
class UndoCacheFile;
class VectorFile;

// The background writer of an open artwork's history: appends edit records to the drawing
// file, undo records with their pixels to the undo cache and the staged undo file, and
// rewrites the meta information, one task at a time in queue order, so that drawing never
// waits for the disk. Queuing and waiting run on the caller's thread.
//
// After a task fails, later writing tasks are refused as after closing: the files then hold
// an intact prefix of the history instead of a history with a hole in it.
class IOThread : public brelo::ThreadObject {
public:
    static constexpr int kThreadId = 1616;
    static constexpr const char32_t* kThreadName = U"BackgroundIO";
    // Report kinds of a task refused when queued and when about to run.
    static constexpr int32_t kRefusedOnQueue = 601;
    static constexpr int32_t kRefusedOnRun = 602;

    IOThread(PaintVectorFile* paintVectorFile, UndoCacheFile* undoCacheFile, VectorFile* impUndoFile);
    IOThread(const IOThread&) = delete;
    IOThread& operator=(const IOThread&) = delete;
    // The owner joins the worker first.
    ~IOThread() override;

    void* onThread(int threadId, void* parameter) override;
    void onCancelThread(int threadId) override;
    void onThreadFinished(int threadId, void* result) override;

    void addTask(IOThreadData task);
    static IOThreadData createAddChunkTask(std::unique_ptr<Chunk> chunk);
    static IOThreadData createAddUndoCacheChunkTask(std::unique_ptr<UndoCacheChunk> chunk);
    static IOThreadData createSaveMetaInfoTask(std::unique_ptr<MetaInfoChunk> chunk);
    static IOThreadData createTruncateUndoCacheTask();
    static IOThreadData createAddImpUndoChunkTask(std::unique_ptr<UndoCacheChunk> chunk);
    static IOThreadData createMoveImpUndoChunksTask();

    int64_t getTaskCount();
    bool hasPendingWork();
    void waitForEmpty();
    void waitWhile(const std::function<bool()>& predicate);
    void setPaused(bool value);
    // Set by the owner after its last wait before the drawing closes; from then on tasks
    // are refused.
    void setClosed() { closed.store(true); }
    bool getIsClosed() const { return closed.load(); }
    // A task failed; the history behind it is refused.
    bool getHasFailed() const { return failed.load(); }
    bool isLatestLayerUndoCacheFull(int32_t layerId);

    // Newest first: the chunks at the file's position and before it that share the operation
    // time of the first one read. The file's position moves back and stays there.
    static std::vector<std::unique_ptr<UndoCacheChunk>> readLastUndoCacheChunkGroup(VectorFile* file);
    static std::vector<std::pair<int32_t, int64_t>> collectUndoCacheChunkPositions(const std::function<bool(int32_t)>& filter,
                                                                                   VectorFile* file);

private:
    bool processNext();
    void executeTask(IOThreadData& task);
    void clearTasks();
    void reportRefused(int32_t kind, const IOThreadData& task);
    bool hasQueuedTask();

    std::unique_ptr<brelo::Lock> taskLock;
    std::unique_ptr<brelo::Condition> condition;
    PaintVectorFile* paintVectorFile = nullptr;
    UndoCacheFile* undoCacheFile = nullptr;
    VectorFile* impUndoFile = nullptr;
    std::deque<IOThreadData> tasks;
    bool cancelRequested = false;
    bool paused = false;
    std::atomic<bool> closed{false};
    std::atomic<bool> failed{false};
};

}  // namespace veskpaint

#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/ThreadObject.h"
#include "veskpaint/vectorfile/IOThreadData.h"
#include "veskpaint/vectorfile/IOThreadTaskEventListener.h"

namespace brelo {
class Condition;
class InputStream;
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

    static constexpr uint64_t kImageStoreState = 0x0001000200000000ULL;

    // imageDirectory: where stored images go when memory runs short; empty for ".ioimage"
    // in the user folder.
    IOThread(PaintVectorFile* paintVectorFile, UndoCacheFile* undoCacheFile, VectorFile* impUndoFile,
             const brelo::String& imageDirectory = brelo::String());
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
    static IOThreadData createAddUndoCacheChunkTask(std::unique_ptr<UndoCacheChunk> chunk, IOThreadImageId imageId);
    static IOThreadData createAddUndoCacheChunkTask(std::unique_ptr<UndoCacheChunk> chunk, IOThreadImageId baseImageId,
                                                    IOThreadImageId imageId, int32_t offsetX, int32_t offsetY,
                                                    int32_t differenceType);
    static IOThreadData createAddImpUndoChunkTask(std::unique_ptr<UndoCacheChunk> chunk);
    static IOThreadData createAddImpUndoChunkTask(std::unique_ptr<UndoCacheChunk> chunk, IOThreadImageId imageId);
    static IOThreadData createMoveImpUndoChunksTask();

    int64_t getTaskCount();
    bool hasPendingWork();
    void waitForEmpty();
    void waitForMemoryReduction();
    void waitWhile(const std::function<bool()>& predicate);
    void setPaused(bool value);
    // Set by the owner after its last wait before the drawing closes; from then on tasks
    // are refused.
    void setClosed() { closed.store(true); }
    bool getIsClosed() const { return closed.load(); }
    // A task failed; the history behind it is refused.
    bool getHasFailed() const { return failed.load(); }
    bool isLatestLayerUndoCacheFull(int32_t layerId);

    // The image store: images handed over once and referred to by id; kept in memory while
    // unsaved images stay within the limit, moved to files by the worker beyond it.
    using ImageFill = std::function<void(brelo::PlainImageInner<true>*)>;
    IOThreadImageId createImage(int32_t width, int32_t height, uint32_t transparentColor, const ImageFill& fill);
    IOThreadImageBuffer getImageBuffer(const IOThreadImageId& id);
    brelo::PlainImageInner<true>* getBufferImage(const IOThreadImageBuffer& buffer);
    void releaseImageBuffer(int32_t imageId);
    void releaseImageId(int32_t imageId);
    void removeImage(int32_t imageId);
    int32_t getNextImageId();
    // Null for a missing file.
    std::unique_ptr<brelo::PlainImageInner<true>> readImageFile(const brelo::String& path);
    brelo::String getImageFilePath(int32_t imageId) const;
    bool isImageStored(int32_t imageId);
    bool isImageSaved(int32_t imageId);
    bool isImageInMemory(int32_t imageId);
    void setUnsavedMemoryLimit(int64_t bytes);
    int64_t getUnsavedMemorySize();
    bool saveNextImage();
    void addListener(IOThreadListener* listener);
    void removeListener(IOThreadListener* listener);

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
    int64_t unsavedMemoryLimitSnapshot();
    void wakeWorker();
    struct ImageObject;
    ImageObject* findImageToSave();
    ImageObject* findImage(int32_t imageId);
    void writeImageFile(ImageObject& image, const brelo::String& path);
    // Pixels of a task's stored image, plain or as difference data; the buffers keep them
    // loaded while the stream is read.
    std::unique_ptr<brelo::InputStream> openTaskImageStream(IOThreadData& task, std::vector<IOThreadImageBuffer>& holds);
    // Paused and not being cancelled; the worker asks between tasks.
    bool isPausedNow();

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
    std::atomic<bool> imageSaveFailed{false};
    std::vector<IOThreadListener*> listeners;
    std::unique_ptr<brelo::Lock> listenersLock;
    int64_t unsavedMemoryLimit = 0;
    int32_t lastImageId = -1;
    std::unordered_map<int32_t, std::unique_ptr<ImageObject>> images;
    std::unique_ptr<brelo::Lock> imageMapLock;
    brelo::String imageDirectory;
};

}  // namespace veskpaint

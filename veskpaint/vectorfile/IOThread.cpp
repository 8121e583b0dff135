#include "veskpaint/vectorfile/IOThread.h"

#include <new>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/thread/Condition.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/MemoryPoolScope.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/vectorfile/IOThreadImageObject.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"
#include "veskpaint/vectorfile/VectorFileServices.h"

namespace veskpaint {

IOThread::IOThread(PaintVectorFile* drawingFile, UndoCacheFile* undoCache, VectorFile* stagedUndoFile,
                   const brelo::String& directory)
    : paintVectorFile(drawingFile), undoCacheFile(undoCache), impUndoFile(stagedUndoFile), imageDirectory(directory) {
    taskLock = std::make_unique<brelo::Lock>(U"IOThreadLock");
    condition = std::make_unique<brelo::Condition>(true, brelo::String(U"IOThreadCondition"));
    listenersLock = std::make_unique<brelo::Lock>(U"IOThreadListenersLock");
    imageMapLock = std::make_unique<brelo::Lock>(true, brelo::String(U"IOThreadImageMapLock"));
    if (imageDirectory.empty()) {
        imageDirectory = brelo::FileSystem::getUserDirectoryPath(0) + U"/.ioimage";
    }
    if (!brelo::FileUtil::exists(imageDirectory)) {
        brelo::FileUtil::createDirectories(imageDirectory);
    }
}

IOThread::~IOThread() {
    // Tasks hold image ids, which end into the store: they go first.
    clearTasks();
    std::vector<IOThreadListener*> bound;
    {
        brelo::LockScope scope(listenersLock.get());
        bound = listeners;
    }
    for (IOThreadListener* listener : bound) {
        listener->onIOThreadDestroy(this);
    }
    brelo::LockScope scope(imageMapLock.get());
    images.clear();
}

IOThreadData IOThread::createAddChunkTask(std::unique_ptr<Chunk> chunk) {
    IOThreadData task(IOThreadData::kTypeAddChunk);
    task.chunk = std::move(chunk);
    return task;
}

IOThreadData IOThread::createAddUndoCacheChunkTask(std::unique_ptr<UndoCacheChunk> chunk) {
    IOThreadData task(IOThreadData::kTypeAddUndoCacheChunk);
    task.chunk = std::move(chunk);
    return task;
}

IOThreadData IOThread::createAddUndoCacheChunkTask(std::unique_ptr<UndoCacheChunk> chunk, IOThreadImageId imageId) {
    IOThreadData task = createAddUndoCacheChunkTask(std::move(chunk));
    task.imageId = std::make_unique<IOThreadImageId>(std::move(imageId));
    return task;
}

IOThreadData IOThread::createAddUndoCacheChunkTask(std::unique_ptr<UndoCacheChunk> chunk, IOThreadImageId baseImageId,
                                                   IOThreadImageId imageId, int32_t offsetX, int32_t offsetY,
                                                   int32_t differenceType) {
    IOThreadData task = createAddUndoCacheChunkTask(std::move(chunk), std::move(imageId));
    task.baseImageId = std::make_unique<IOThreadImageId>(std::move(baseImageId));
    task.offsetX = offsetX;
    task.offsetY = offsetY;
    task.differenceType = differenceType;
    return task;
}

IOThreadData IOThread::createAddImpUndoChunkTask(std::unique_ptr<UndoCacheChunk> chunk, IOThreadImageId imageId) {
    IOThreadData task = createAddImpUndoChunkTask(std::move(chunk));
    task.imageId = std::make_unique<IOThreadImageId>(std::move(imageId));
    return task;
}

IOThreadData IOThread::createSaveMetaInfoTask(std::unique_ptr<MetaInfoChunk> chunk) {
    IOThreadData task(IOThreadData::kTypeSaveMetaInfo);
    task.chunk = std::move(chunk);
    return task;
}

IOThreadData IOThread::createTruncateUndoCacheTask() {
    return IOThreadData(IOThreadData::kTypeTruncateUndoCache);
}

IOThreadData IOThread::createAddImpUndoChunkTask(std::unique_ptr<UndoCacheChunk> chunk) {
    IOThreadData task(IOThreadData::kTypeAddImpUndoChunk);
    task.chunk = std::move(chunk);
    return task;
}

IOThreadData IOThread::createMoveImpUndoChunksTask() {
    return IOThreadData(IOThreadData::kTypeMoveImpUndoChunks);
}

void IOThread::reportRefused(int32_t kind, const IOThreadData& task) {
    VectorFileServices* services = VectorFileServices::getInstance();
    if (services == nullptr) {
        return;
    }
    brelo::String text = brelo::String(U"Task type: ") + brelo::String::fromUtf8Text(std::to_string(task.type)) + U"\n";
    text += brelo::String(U"Chunk: ") + (task.chunk ? task.chunk->toString() + U"\n" : brelo::String(U"nullptr\n"));
    services->reportWithBacktrace(kind, text);
}

void IOThread::addTask(IOThreadData task) {
    if (isThreadCancelled(kThreadId) || !isThreadRunning(kThreadId)) {
        return;
    }
    if (closed.load() || failed.load()) {
        reportRefused(kRefusedOnQueue, task);
        return;
    }
    brelo::LockScope wait(condition.get());
    {
        brelo::LockScope queue(taskLock.get());
        tasks.push_back(std::move(task));
    }
    condition->notifyAll();
}

bool IOThread::hasQueuedTask() {
    brelo::LockScope queue(taskLock.get());
    return !tasks.empty();
}

int64_t IOThread::getTaskCount() {
    brelo::LockScope queue(taskLock.get());
    return static_cast<int64_t>(tasks.size());
}

bool IOThread::hasPendingWork() {
    return hasQueuedTask() || findImageToSave() != nullptr;
}

void IOThread::waitForMemoryReduction() {
    waitWhile([this] { return hasPendingWork(); });
}

void IOThread::waitWhile(const std::function<bool()>& predicate) {
    brelo::LockScope wait(condition.get());
    while (isThreadRunning(kThreadId) && predicate()) {
        condition->wait();
    }
}

void IOThread::waitForEmpty() {
    waitWhile([this] { return hasQueuedTask(); });
}

bool IOThread::isPausedNow() {
    brelo::LockScope wait(condition.get());
    return paused && !cancelRequested;
}

void IOThread::setPaused(bool value) {
    brelo::LockScope wait(condition.get());
    paused = value;
    condition->notifyAll();
}

bool IOThread::isLatestLayerUndoCacheFull(int32_t layerId) {
    {
        brelo::LockScope queue(taskLock.get());
        for (auto task = tasks.rbegin(); task != tasks.rend(); ++task) {
            if (task->type != IOThreadData::kTypeAddUndoCacheChunk) {
                continue;
            }
            const auto* record = dynamic_cast<const UndoCacheChunk*>(task->chunk.get());
            if (record != nullptr && record->LayerID == layerId) {
                return UndoCacheFile::isBaseRecord(*record);
            }
        }
    }
    return undoCacheFile != nullptr && undoCacheFile->isLayerBaseTop(layerId);
}

void* IOThread::onThread(int threadId, void*) {
    if (threadId != kThreadId) {
        return nullptr;
    }
    condition->lock();
    cancelRequested = false;
    while (true) {
        brelo::MemoryPoolScope pool;
        condition->waitWhile([this] { return !cancelRequested && paused; });
        if (cancelRequested || isThreadCancelled(kThreadId)) {
            break;
        }
        if (hasQueuedTask() || (!imageSaveFailed.load() && getUnsavedMemorySize() > unsavedMemoryLimitSnapshot())) {
            condition->notifyAll();
            condition->unlock();
            // A pause holds the queue from the next task on, also in the middle of a drain.
            while (!isPausedNow() && processNext()) {
                condition->notifyAll();
            }
            condition->lock();
        } else {
            condition->notifyAll();
            condition->wait();
        }
    }
    condition->notifyAll();
    condition->unlock();
    clearTasks();
    return nullptr;
}

int64_t IOThread::unsavedMemoryLimitSnapshot() {
    brelo::LockScope scope(imageMapLock.get());
    return unsavedMemoryLimit;
}

void IOThread::onCancelThread(int threadId) {
    if (threadId != kThreadId) {
        return;
    }
    brelo::LockScope wait(condition.get());
    condition->notifyAll();
    cancelRequested = true;
    paused = false;
    condition->notifyAll();
}

void IOThread::onThreadFinished(int threadId, void*) {
    if (threadId != kThreadId) {
        return;
    }
    brelo::LockScope wait(condition.get());
    if (!cancelRequested) {
        condition->notifyAll();
    }
}

void IOThread::clearTasks() {
    std::deque<IOThreadData> dropped;
    {
        brelo::LockScope queue(taskLock.get());
        dropped.swap(tasks);
    }
}

bool IOThread::processNext() {
    brelo::MemoryPoolScope pool;
    IOThreadData* task = nullptr;
    {
        brelo::LockScope queue(taskLock.get());
        if (tasks.empty()) {
            task = nullptr;
        } else {
            // A deque keeps its elements in place as others are queued behind them.
            task = &tasks.front();
        }
    }
    if (task == nullptr) {
        try {
            return saveNextImage();
        } catch (const brelo::Exception& error) {
            // Images stay in memory until the limit changes: retrying at once would spin.
            imageSaveFailed.store(true);
            brelo::ThreadManager::handleException(error);
            return false;
        }
    }
    IOThreadTaskEventListener* const listener = task->listener;
    const int tag = task->tag;
    if (listener != nullptr) {
        listener->onIOThreadTaskStart(tag);
    }
    try {
        try {
            executeTask(*task);
        } catch (const std::bad_alloc& error) {
            throw brelo::Exception(error);
        }
    } catch (brelo::Exception& error) {
        failed.store(true);
        if (listener != nullptr) {
            listener->onIOThreadTaskError(task, &error);
        }
        clearTasks();
        return false;
    }
    {
        brelo::LockScope queue(taskLock.get());
        tasks.pop_front();
    }
    if (listener != nullptr) {
        listener->onIOThreadTaskEnd(tag);
    }
    return true;
}

void IOThread::executeTask(IOThreadData& task) {
    if (closed.load() || failed.load()) {
        reportRefused(kRefusedOnRun, task);
        return;
    }
    auto* undoRecord = task.chunk && task.chunk->getChunkId() == UndoCacheChunk::kChunkId
                           ? dynamic_cast<UndoCacheChunk*>(task.chunk.get())
                           : nullptr;
    switch (task.type) {
        case IOThreadData::kTypeAddChunk:
            if (paintVectorFile != nullptr && task.chunk) {
                brelo::LockScope lock = paintVectorFile->lockFile();
                // The drawing file's own add ran when the edit was recorded; this writes it.
                paintVectorFile->VectorFile::addChunk(task.chunk.get(), true);
            }
            break;
        case IOThreadData::kTypeAddUndoCacheChunk:
            if (undoCacheFile != nullptr && task.chunk) {
                if (!undoCacheFile->isPointingLastChunk()) {
                    undoCacheFile->truncateNowPosition();
                }
                if (undoRecord == nullptr) {
                    break;
                }
                std::vector<IOThreadImageBuffer> holds;
                std::unique_ptr<brelo::InputStream> pixels = openTaskImageStream(task, holds);
                if (pixels) {
                    undoCacheFile->addUndoCacheChunkDirect(undoRecord, *pixels);
                } else {
                    undoCacheFile->addUndoCacheChunkDirect(undoRecord);
                }
            }
            break;
        case IOThreadData::kTypeSaveMetaInfo:
            if (paintVectorFile != nullptr && paintVectorFile->getIsEditing()) {
                if (auto* meta = dynamic_cast<MetaInfoChunk*>(task.chunk.get())) {
                    paintVectorFile->saveMetaInfo(meta);
                }
            }
            break;
        case IOThreadData::kTypeTruncateUndoCache:
            if (undoCacheFile != nullptr && !undoCacheFile->isPointingLastChunk()) {
                undoCacheFile->truncateNowPosition();
            }
            break;
        case IOThreadData::kTypeAddImpUndoChunk:
            if (paintVectorFile != nullptr && impUndoFile != nullptr && undoRecord != nullptr) {
                brelo::LockScope lock = paintVectorFile->lockFile();
                std::vector<IOThreadImageBuffer> holds;
                std::unique_ptr<brelo::InputStream> pixels = openTaskImageStream(task, holds);
                if (!pixels) {
                    pixels = std::make_unique<brelo::ByteArrayInputStream>(nullptr, 0);
                }
                impUndoFile->addUndoCacheChunkDirect(undoRecord, *pixels);
            }
            break;
        case IOThreadData::kTypeMoveImpUndoChunks:
            if (paintVectorFile != nullptr && impUndoFile != nullptr) {
                // The undo cache takes its own lock for the appends; the drawing file's lock is
                // not held meanwhile, so that it is never taken before the undo cache's, the
                // order of an undo step.
                std::vector<std::unique_ptr<UndoCacheChunk>> group;
                {
                    brelo::LockScope lock = paintVectorFile->lockFile();
                    group = readLastUndoCacheChunkGroup(impUndoFile);
                }
                if (undoCacheFile == nullptr) {
                    break;
                }
                if (!undoCacheFile->isPointingLastChunk()) {
                    undoCacheFile->truncateNowPosition();
                }
                for (auto record = group.rbegin(); record != group.rend(); ++record) {
                    undoCacheFile->addUndoCacheChunkDirect(record->get());
                }
                brelo::LockScope lock = paintVectorFile->lockFile();
                impUndoFile->clearAll();
            }
            break;
        case IOThreadData::kTypeCompactUndoCache:
            if (undoCacheFile != nullptr) {
                brelo::LockScope lock = undoCacheFile->lockUndoRedo();
                undoCacheFile->compact();
            }
            break;
        default:
            break;
    }
}

std::vector<std::unique_ptr<UndoCacheChunk>> IOThread::readLastUndoCacheChunkGroup(VectorFile* file) {
    std::vector<std::unique_ptr<UndoCacheChunk>> group;
    if (file == nullptr || file->getFilePosition() == 0) {
        return group;
    }
    double time = 0;
    while (true) {
        std::unique_ptr<Chunk> chunk = file->takeCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
        auto* record = dynamic_cast<UndoCacheChunk*>(chunk.get());
        if (record == nullptr || (!group.empty() && record->getOperationTime() != time)) {
            break;
        }
        time = record->getOperationTime();
        chunk.release();
        group.emplace_back(record);
        if (file->isPointingFirstChunk()) {
            break;
        }
        file->backToPreviousChunk();
    }
    return group;
}

std::vector<std::pair<int32_t, int64_t>> IOThread::collectUndoCacheChunkPositions(const std::function<bool(int32_t)>& filter,
                                                                                  VectorFile* file) {
    std::vector<std::pair<int32_t, int64_t>> positions;
    if (file == nullptr || file->getFilePosition() == 0) {
        return positions;
    }
    double time = 0;
    bool first = true;
    while (true) {
        const auto* record = dynamic_cast<const UndoCacheChunk*>(file->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true));
        if (record == nullptr || (!first && record->getOperationTime() != time)) {
            break;
        }
        first = false;
        time = record->getOperationTime();
        if (filter(record->LayerID)) {
            positions.emplace_back(record->LayerID, file->getFilePosition());
        }
        if (file->isPointingFirstChunk()) {
            break;
        }
        file->backToPreviousChunk();
    }
    return positions;
}

}  // namespace veskpaint

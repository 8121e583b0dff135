#include "veskpaint/vectorfile/EditTool.h"

#include <algorithm>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/vectorfile/EditToolCanvas.h"
#include "veskpaint/vectorfile/EditToolListener.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileEndEditHandler.h"
#include "veskpaint/vectorfile/VectorFile.h"

namespace veskpaint {

// What a main-thread task carries from another thread.
struct EditTool::TaskParameter {
    int64_t byteCount = 0;
    int32_t taskType = 0;
    brelo::String errorText;
};

namespace {

// The parameter of the undo and redo waits: {showMessage, 0}.
struct WaitParameter {
    uint8_t bytes[2] = {0, 0};
};

}  // namespace

EditTool::EditTool(EditToolCanvas* canvas) : canvas(canvas) {}

EditTool::~EditTool() {
    // A worker job must not outlive its owner.
    for (int job : {kJobMemoryWarning, kJobUndoWait, kJobRedoWait}) {
        if (brelo::ThreadManager::isInitialized()) {
            brelo::ThreadManager::joinRunningThread(this, job);
        }
    }
    if (ioThread) {
        if (brelo::ThreadManager::isInitialized()) {
            brelo::ThreadManager::joinThread(ioThread.get(), IOThread::kThreadId);
        }
        ioThread.reset();
    }
    if (getViewType() == 0 && !editSessionEnded) {
        // A session that did not end keeps its files for the repair of the drawing file.
        if (undoCacheFile) {
            undoCacheFile->setRemoveFilesOnDestroy(false);
        }
        if (redoFile) {
            redoFile->setRemoveFileOnDestroy(false);
        }
        if (impUndoFile) {
            impUndoFile->setRemoveFileOnDestroy(false);
        }
    }
    if (undoCacheFile) {
        undoCacheFile->setUndoLimitListener(nullptr);
    }
    impUndoFile.reset();
    redoFile.reset();
    undoCacheFile.reset();
    if (paintVectorFile != nullptr) {
        paintVectorFile->removeAddChunkListener(this);
    }
    if (brelo::ThreadManager::isInitialized()) {
        brelo::ThreadManager::forgetThreadObject(this);
        brelo::ThreadManager::getInstance()->cancelAllMainThreadTasks(this);
    }
    for (TaskParameter* parameter : pendingParameters) {
        delete parameter;
    }
    pendingParameters.clear();
}

LayerManager* EditTool::getLayerManager() const {
    return canvas != nullptr ? canvas->getLayerManager() : nullptr;
}

int32_t EditTool::getViewType() const {
    return canvas != nullptr ? canvas->getViewType() : 0;
}

MetaInfoChunk* EditTool::getMetaInfoChunk() const {
    return paintVectorFile != nullptr ? paintVectorFile->getMetaInfoChunk() : nullptr;
}

void EditTool::attachEditFiles(PaintVectorFile* drawing, std::unique_ptr<UndoCacheFile> undoCache,
                               std::unique_ptr<VectorFile> redo, std::unique_ptr<VectorFile> impUndo) {
    paintVectorFile = drawing;
    undoCacheFile = std::move(undoCache);
    redoFile = std::move(redo);
    impUndoFile = std::move(impUndo);
    if (undoCacheFile) {
        undoCacheFile->setUndoLimitListener(this);
    }
    if (paintVectorFile != nullptr) {
        paintVectorFile->addAddChunkListener(this);
    }
}

void EditTool::startEditSession(double time, bool resume) {
    if (paintVectorFile == nullptr) {
        throw brelo::Exception(kStateCode, brelo::String(U"Vector file is not opened."));
    }
    if (paintVectorFile->getIsEditing()) {
        return;
    }
    waitForIOThread();
    bool stepBack = false;
    {
        brelo::LockScope lock = paintVectorFile->lockFile();
        const int64_t remembered = paintVectorFile->getFilePosition();
        paintVectorFile->moveChunkPositionLast();
        Chunk* last = paintVectorFile->getFilePosition() > 0
                          ? paintVectorFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true)
                          : nullptr;
        if (last == nullptr) {
            paintVectorFile->setFilePosition(remembered);
            throw brelo::Exception(kChunkReadError, brelo::StringUtil::localize(brelo::String(U"Chunk_Error_Read")));
        }
        const int32_t id = last->getChunkId();
        if (id == EndEditChunk::kChunkId) {
            if (!getIsEditingStateSaved()) {
                paintVectorFile->setFilePosition(remembered);
                throw brelo::Exception(kStateCode, brelo::StringUtil::localize(brelo::String(U"Canvas_Cache_Not_Exist_Error")));
            }
            if (resume && !isRedoFileEmpty()) {
                // The end of the secured session leaves the live end of the file; it is written
                // again when the history moves on.
                endEditMarks.insert(endEditMarks.begin(),
                                    EndEditMark{last->getOperationTime(), static_cast<EndEditChunk*>(last)->TotalTime});
                stepBack = true;
            }
        } else if (id != Chunk::kMetaInfoChunkId || !paintVectorFile->isTrailingChunksComplete()) {
            paintVectorFile->setFilePosition(remembered);
            throw brelo::Exception(kBadDataCode, brelo::StringUtil::localize(brelo::String(U"Canvas_Broken_Vector_Error")));
        }
        paintVectorFile->setFilePosition(remembered);
        if (id == EndEditChunk::kChunkId && paintVectorFile->getMetaInfoChunk() == nullptr) {
            loadMetaInfoSideFile();
        }
        if (!startEditChunk) {
            startEditChunk = std::make_unique<StartEditChunk>();
            startEditChunk->setOperationTime(time);
        }
        paintVectorFile->startEdit(startEditChunk.get(), false, true);
        if (stepBack) {
            paintVectorFile->moveChunkPositionLast();
            paintVectorFile->backToPreviousChunk();
        }
        if (!resume) {
            paintVectorFile->addChunk(startEditChunk.get(), true);
        }
    }
    // Nothing undone in an earlier session can be redone in a new one.
    if (!resume && redoFile && redoFile->isOpened()) {
        redoFile->clearAll();
    }
    if (impUndoFile && impUndoFile->isOpened()) {
        impUndoFile->clearAll();
    }
    LayerManager* manager = getLayerManager();
    if (MetaInfoChunk* meta = getMetaInfoChunk(); meta != nullptr && manager != nullptr) {
        meta->setNodeList(manager->createLayerSubChunkList());
        if (Layer* current = manager->getCurrentLayer()) {
            meta->CurrentLayerNo = manager->getLayerIndex(current) + 1;
        }
        brelo::LockScope lock = paintVectorFile->lockFile();
        paintVectorFile->setLastEditDate(time);
        paintVectorFile->saveMetaInfo(nullptr);
    }
    if (manager != nullptr) {
        canvasWidth.store(static_cast<int32_t>(manager->getCanvasSize().x));
        canvasHeight.store(static_cast<int32_t>(manager->getCanvasSize().y));
        layerCount.store(manager->getLayerCount());
    }
    undoTime = resume ? findLastUndoableTime() : kNoTime;
    if (resume && undoCacheFile) {
        // The undo cache stands behind the records of the last edit that is not undone.
        brelo::LockScope lock = undoCacheFile->lockUndoRedo();
        undoCacheFile->moveChunkPositionLast();
        while (undoCacheFile->getPosition() > 0 &&
               undoCacheFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[EditTool::startEditSession]")
                       ->getOperationTime() > undoTime) {
            undoCacheFile->backCurrentChunk();
        }
    }
    editSessionEnded = false;
    if (!ioThread) {
        ioThread = std::make_unique<IOThread>(paintVectorFile, undoCacheFile.get(), impUndoFile.get());
        brelo::ThreadManager::startThread(ioThread.get(), IOThread::kThreadId, IOThread::kThreadName, nullptr);
    } else {
        ioThread->setPaused(false);
    }
    setUndoCacheSizeLimit(kStartUndoCacheSizeLimit);
    updateUndoRedoButtons();
}

double EditTool::findLastUndoableTime() {
    brelo::LockScope lock = paintVectorFile->lockFile();
    const int64_t remembered = paintVectorFile->getFilePosition();
    double found = kNoTime;
    while (paintVectorFile->getFilePosition() > 0) {
        Chunk* chunk = paintVectorFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
        if (chunk == nullptr || chunk->isCanvasSetupChunk()) {
            break;
        }
        if (chunk->isUndoable()) {
            found = chunk->getOperationTime();
            break;
        }
        if (paintVectorFile->isPointingFirstChunk()) {
            break;
        }
        paintVectorFile->backToPreviousChunk();
    }
    paintVectorFile->setFilePosition(remembered);
    return found;
}

void EditTool::loadMetaInfoSideFile() {
    // A secured session's file ends without its meta information: the side file holds it.
    VectorFile side(paintVectorFile->getMetaInfoSideFilePath(), false);
    side.moveChunkPositionLast();
    if (side.getFilePosition() <= 0) {
        return;
    }
    std::unique_ptr<Chunk> chunk = side.takeCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
    if (chunk && chunk->getChunkId() == Chunk::kMetaInfoChunkId) {
        paintVectorFile->setMetaInfoChunk(std::unique_ptr<MetaInfoChunk>(static_cast<MetaInfoChunk*>(chunk.release())));
    }
}

bool EditTool::getIsEditingStateSaved() const {
    if (paintVectorFile == nullptr || !undoCacheFile || !redoFile) {
        return false;
    }
    const brelo::String meta = paintVectorFile->getMetaInfoSideFilePath();
    return !meta.empty() && brelo::FileUtil::exists(meta) && brelo::FileUtil::exists(redoFile->getPath()) &&
           (brelo::FileUtil::exists(undoCacheFile->getPartPath(U"0", false)) ||
            brelo::FileUtil::exists(undoCacheFile->getPartPath(U"1", false)));
}

void EditTool::closeEditSession(bool keepSessionOpen, PaintVectorFileEndEditHandler* handler, double time) {
    if (paintVectorFile == nullptr || !paintVectorFile->getIsEditing()) {
        return;
    }
    cancelUndoRedoJobs();
    confirmTemporaryEdit();
    waitForIOThread();
    {
        brelo::LockScope lock = paintVectorFile->lockFile();
        if (LayerManager* manager = getLayerManager()) {
            if (MetaInfoChunk* meta = getMetaInfoChunk()) {
                meta->setNodeList(manager->createLayerSubChunkList());
            }
        }
        // The position is the live end: undone records behind it are cut off by the append.
        if (!endEditMarks.empty()) {
            writeEndEditMark(endEditMarks.front(), paintVectorFile, true);
            endEditMarks.clear();
        }
        paintVectorFile->endEdit(time);
    }
    if (keepSessionOpen) {
        // The session goes on after a return to the foreground or a resume: its files stay.
        return;
    }
    startEditChunk.reset();
    stopIOThread();
    {
        brelo::LockScope lock = paintVectorFile->lockFile();
        if (handler != nullptr) {
            paintVectorFile->finishEditWithHandler(handler, time);
        } else {
            paintVectorFile->finishEdit(time);
        }
    }
    editSessionEnded = true;
    closeEditFiles();
}

void EditTool::stopIOThread() {
    if (ioThread) {
        brelo::ThreadManager::joinThread(ioThread.get(), IOThread::kThreadId);
        ioThread.reset();
    }
}

void EditTool::endEditing(bool closeFiles) {
    cancelUndoRedoJobs();
    waitForIOThread();
    stopIOThread();
    if (paintVectorFile == nullptr) {
        return;
    }
    if (getViewType() == 0) {
        {
            brelo::LockScope lock = paintVectorFile->lockFile();
            if (paintVectorFile->getIsEditing()) {
                paintVectorFile->clearEditingFlag();
            }
        }
        if (undoCacheFile) {
            undoCacheFile->setRemoveFilesOnDestroy(false);
        }
        if (redoFile) {
            redoFile->setRemoveFileOnDestroy(false);
        }
        // The editing directory holds the undo cache and the meta information that the repair
        // of a drawing file without its trailing chunks needs: it goes only with a whole file.
        if (closeFiles) {
            bool complete = false;
            {
                brelo::LockScope lock = paintVectorFile->lockFile();
                const int64_t remembered = paintVectorFile->getFilePosition();
                complete = paintVectorFile->isTrailingChunksComplete();
                paintVectorFile->setFilePosition(remembered);
            }
            if (complete) {
                closeEditFiles();
            }
        }
    }
    paintVectorFile->removeAddChunkListener(this);
    paintVectorFile = nullptr;
    // Tools that still finish an operation find nothing to record into.
    recordingSuspended = true;
}

void EditTool::closeEditFiles() {
    try {
        if (undoCacheFile) {
            undoCacheFile->setUndoLimitListener(nullptr);
            undoCacheFile->setRemoveFilesOnDestroy(true);
        }
        undoCacheFile.reset();
        redoFile.reset();
        impUndoFile.reset();
    } catch (const brelo::Exception&) {
        // A file that cannot be closed is left to the next session's clean-up.
    }
    if (paintVectorFile != nullptr) {
        paintVectorFile->removeEditingDirectory();
    }
}

void EditTool::addEditToolListener(brelo::Weak<EditToolListener> listener) {
    EditToolListener* object = listener.get();
    if (object == nullptr) {
        return;
    }
    for (const auto& entry : listeners) {
        if (entry.get() == object) {
            return;
        }
    }
    listeners.push_back(std::move(listener));
}

void EditTool::removeEditToolListener(const brelo::Weak<EditToolListener>& listener) {
    EditToolListener* object = listener.get();
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->get() == object) {
            listeners.erase(it);
            return;
        }
    }
}

void EditTool::notifyListeners(const std::function<void(EditToolListener*)>& call) {
    const std::vector<brelo::Weak<EditToolListener>> copy = listeners;
    for (const auto& entry : copy) {
        if (auto locked = entry.lock()) {
            call(locked.get());
        }
    }
}

void EditTool::addChunkToPaintVectorFile(Chunk* chunk) {
    if (recordingSuspended || chunk == nullptr) {
        return;
    }
    if (paintVectorFile == nullptr) {
        throw brelo::Exception(kStateCode, brelo::String(U"Vector file is not opened."));
    }
    brelo::LockScope lock = paintVectorFile->lockFile();
    if (undoRedoState.load() != kStateSavingTemporary && chunk->isUndoable()) {
        IOThreadData cut = IOThread::createTruncateUndoCacheTask();
        cut.listener = this;
        addIOThreadTask(std::move(cut));
    }
    flushEndEditMarks(chunk);
    paintVectorFile->addChunk(chunk, false);
    if (chunk->isModifyingArt()) {
        paintVectorFile->setLastEditDate(chunk->getOperationTime());
        MetaInfoChunk* meta = getMetaInfoChunk();
        LayerManager* manager = getLayerManager();
        if (chunk->isModifyingLayerStructure() && meta != nullptr && manager != nullptr) {
            meta->setNodeList(manager->createLayerSubChunkList());
            if (Layer* current = manager->getCurrentLayer()) {
                meta->CurrentLayerNo = manager->getLayerIndex(current) + 1;
            }
        }
        if (paintVectorFile->getIsEditing() && ioThread && paintVectorFile->getMetaInfoChunk() != nullptr) {
            std::unique_ptr<Chunk> copy = paintVectorFile->getMetaInfoChunk()->clone();
            IOThreadData save = IOThread::createSaveMetaInfoTask(
                std::unique_ptr<MetaInfoChunk>(static_cast<MetaInfoChunk*>(copy.release())));
            save.listener = this;
            addIOThreadTask(std::move(save));
        }
    }
    if (chunk->isModifyingLayerImage()) {
        notifyListeners([this, chunk](EditToolListener* listener) { listener->onEditRecorded(this, chunk); });
    }
}

void EditTool::flushEndEditMarks(Chunk* chunk) {
    const int32_t id = chunk->getChunkId();
    if (id == Chunk::kStartEditChunkId || id == EndEditChunk::kChunkId) {
        return;
    }
    if (!chunk->isUndoable() && !isRedoFileEmpty()) {
        return;
    }
    if (!endEditMarks.empty()) {
        writeEndEditMark(endEditMarks.front(), paintVectorFile, false);
        endEditMarks.clear();
    }
}

void EditTool::writeEndEditMark(const EndEditMark& mark, VectorFile* file, bool writeNow) {
    if (file == nullptr) {
        return;
    }
    EndEditChunk end;
    end.setOperationTime(mark.operationTime);
    end.TotalTime = mark.totalTime;
    file->addChunk(&end, writeNow);
}

void EditTool::addIOThreadTask(IOThreadData&& task) {
    IOThreadData owned = std::move(task);
    if (ioThread && (!recordingSuspended || owned.type == IOThreadData::kTypeSaveMetaInfo)) {
        ioThread->addTask(std::move(owned));
    }
}

bool EditTool::isRedoFileEmpty() const {
    return !redoFile || !redoFile->isOpened() || const_cast<VectorFile*>(redoFile.get())->isEmpty();
}

void EditTool::onChunkAdded(Chunk* chunk, bool writeNow) {
    const bool mainThread = brelo::ThreadManager::isMainThread();
    if (chunk->isUndoable()) {
        // The IO thread's call for a chunk follows the main thread's for the same chunk: the
        // undo state is the main thread's alone.
        if (mainThread) {
            undoTime = std::max(undoTime, chunk->getOperationTime());
            if (undoRedoState.load() == kStateIdle && canvas != nullptr) {
                undoButtonsEnabled = true;
                canvas->setUndoButtonsEnabled(true);
            }
            updateUndoButton();
        }
        if (chunk->getNeedsUndoCache()) {
            if (!writeNow) {
                int32_t expected = kStateSavingTemporary;
                if (undoRedoState.compare_exchange_strong(expected, kStateTemporaryPending)) {
                    if (undoButtonsWereDisabled) {
                        undoLimitTime = chunk->getOperationTime();
                        undoButtonsWereDisabled = false;
                        updateUndoButton();
                    }
                } else {
                    confirmTemporaryEdit();
                    undoRedoState.store(kStateIdle);
                    if (mainThread && canvas != nullptr) {
                        canvas->setRedoButtonsEnabled(false);
                    }
                }
            }
            if (mainThread && undoRedoState.load() == kStateIdle && !isRedoFileEmpty()) {
                redoFile->clearAll();
                drawingLayerStale = false;
                updateRedoButton();
            }
        }
    } else if (chunk->getChunkId() != EndEditChunk::kChunkId && !writeNow && !isRedoFileEmpty()) {
        // State records are not appended while a redo is possible.
        return;
    }
    if (mainThread) {
        if (LayerManager* manager = getLayerManager()) {
            layerCount.store(manager->getLayerCount());
        }
    }
    if (writeNow) {
        checkStorage();
        return;
    }
    if (ioThread) {
        IOThreadData append = IOThread::createAddChunkTask(chunk->clone());
        append.listener = this;
        addIOThreadTask(std::move(append));
    }
    if (chunk->isModifyingLayerImage() && chunk->getNeedsUndoCache() && ioThread &&
        ioThread->getTaskCount() > kMemoryWaitTaskCount) {
        waitingForIOMemory.store(true);
        waitForIOThreadMemory();
        waitingForIOMemory.store(false);
    }
}

int64_t EditTool::getNeededStorageBytes(int32_t width, int32_t height, int32_t layers) {
    const double perCanvas =
        static_cast<double>(width) * static_cast<double>(height) * static_cast<double>(std::max(layers, 0) + 2) * 0.1 * 4.0;
    return std::max<int64_t>(kStorageReserve, static_cast<int64_t>(perCanvas)) + kStorageReserve;
}

void EditTool::checkStorage() {
    if (getViewType() != 0 || lowStorageWarned.load() || canvas == nullptr) {
        return;
    }
    const int64_t free = canvas->getFreeStorageBytes();
    if (free < 0) {
        return;
    }
    const int64_t needed = getNeededStorageBytes(canvasWidth.load(), canvasHeight.load(), layerCount.load());
    if (free >= needed) {
        return;
    }
    lowStorageWarned.store(true);
    if (brelo::ThreadManager::isMainThread()) {
        canvas->onLowStorage(needed);
    } else {
        auto parameter = std::make_unique<TaskParameter>();
        parameter->byteCount = needed;
        postTask(kTaskLowStorage, std::move(parameter));
    }
}

void EditTool::postTask(int what, std::unique_ptr<TaskParameter> parameter) {
    // runTask frees the parameter; the destructor frees those of withdrawn tasks.
    TaskParameter* raw = parameter.release();
    if (raw != nullptr) {
        std::lock_guard<std::mutex> guard(pendingParametersMutex);
        pendingParameters.push_back(raw);
    }
    brelo::ThreadManager::getInstance()->dispatchMainThreadTask(this, what, raw, false, false);
}

void EditTool::onIOThreadTaskEnd(int) {
    if (ioThread && brelo::ThreadManager::getInstance()->isThreadRunning(this, kJobMemoryWarning)) {
        const int64_t queued = ioThread->getTaskCount();
        const double left = (1.0 - static_cast<double>(queued) / static_cast<double>(kMemoryWaitTaskCount)) * 100.0;
        memoryWaitProgress.store(std::max(0, static_cast<int32_t>(left)));
    }
}

void EditTool::onIOThreadTaskError(IOThreadData* task, brelo::Exception* error) {
    auto parameter = std::make_unique<TaskParameter>();
    parameter->taskType = task != nullptr ? task->type : -1;
    parameter->errorText = error != nullptr ? error->getMessage() : brelo::String();
    postTask(kTaskIOError, std::move(parameter));
}

void EditTool::waitForIOThreadMemory() {
    if (!undoCacheFile || !ioThread || !ioThread->hasPendingWork()) {
        return;
    }
    brelo::ThreadManager* threads = brelo::ThreadManager::getInstance();
    if (threads->isThreadRunning(this, kJobMemoryWarning)) {
        return;
    }
    memoryWaitProgress.store(0);
    brelo::ThreadManager::startThread(this, kJobMemoryWarning, brelo::String(U"MemoryWarning"), nullptr);
}

void EditTool::beginTemporaryEdit(bool keepInUndoCache) {
    // A commit in a row with another: the earlier one becomes permanent first.
    confirmTemporaryEdit();
    undoRedoState.store(kStateSavingTemporary);
    undoButtonsWereDisabled = !undoButtonsEnabled;
    keepTemporaryInUndoCache = keepInUndoCache;
}

int32_t EditTool::confirmTemporaryEdit() {
    const int32_t state = undoRedoState.load();
    if (state != kStateTemporaryPending) {
        return state;
    }
    if (keepTemporaryInUndoCache) {
        keepTemporaryInUndoCache = false;
    } else if (ioThread) {
        IOThreadData move = IOThread::createMoveImpUndoChunksTask();
        move.listener = this;
        addIOThreadTask(std::move(move));
    }
    undoRedoState.store(kStateIdle);
    drawingLayerStale = false;
    return kStateTemporaryPending;
}

void EditTool::cancelTemporaryEdit(int32_t id) {
    if (recordingSuspended) {
        return;
    }
    if (id == temporaryEditId && undoRedoState.load() == kStateTemporaryPending) {
        undoRedoState.store(kStateCancellingTemporary);
        cancelUndoRedoJobs();
        requestUndo(false, true);
        cancelUndoRedoJobs();
        undoRedoState.store(kStateIdle);
    }
    temporaryEditId = 0;
}

bool EditTool::canUndo() const {
    return !recordingSuspended && undoTime > undoLimitTime;
}

bool EditTool::canRedo() const {
    return !recordingSuspended && !isRedoFileEmpty();
}

void EditTool::requestUndo(bool showMessage, bool force) {
    if (recordingSuspended) {
        return;
    }
    if (canvas != nullptr) {
        canvas->cancelCanvasTouch();
    }
    if (ioThread && ioThread->getTaskCount() > 0) {
        if (!force && brelo::ThreadManager::getInstance()->isThreadRunning(this, kJobUndoWait)) {
            return;
        }
        auto* parameter = new WaitParameter();
        parameter->bytes[0] = showMessage ? 1 : 0;
        brelo::ThreadManager::startThread(this, kJobUndoWait, brelo::String(U"UndoWait"), parameter);
        return;
    }
    undo(showMessage);
}

void EditTool::requestRedo(bool showMessage) {
    if (recordingSuspended) {
        return;
    }
    if (canvas != nullptr) {
        canvas->cancelCanvasTouch();
    }
    if (ioThread && ioThread->getTaskCount() > 0) {
        if (brelo::ThreadManager::getInstance()->isThreadRunning(this, kJobRedoWait)) {
            return;
        }
        auto* parameter = new WaitParameter();
        parameter->bytes[0] = showMessage ? 1 : 0;
        brelo::ThreadManager::startThread(this, kJobRedoWait, brelo::String(U"RedoWait"), parameter);
        return;
    }
    redo(showMessage);
}

void* EditTool::onThread(int threadId, void* parameter) {
    switch (threadId) {
        case kJobMemoryWarning:
            if (ioThread) {
                ioThread->waitForMemoryReduction();
            }
            break;
        case kJobUndoWait:
        case kJobRedoWait:
            if (ioThread) {
                ioThread->waitForEmpty();
            }
            break;
        default:
            break;
    }
    // The finishing side frees the parameter.
    return parameter != nullptr ? parameter : this;
}

void EditTool::onThreadFinished(int threadId, void* result) {
    auto* parameter = result != this ? static_cast<WaitParameter*>(result) : nullptr;
    std::unique_ptr<WaitParameter> owned(parameter);
    const bool showMessage = parameter != nullptr && parameter->bytes[0] != 0;
    switch (threadId) {
        case kJobUndoWait: undo(showMessage); break;
        case kJobRedoWait: redo(showMessage); break;
        default: break;
    }
    if (canvas != nullptr) {
        canvas->requestRender();
    }
}

void EditTool::cancelUndoRedoJobs() {
    for (int job : {kJobMemoryWarning, kJobUndoWait, kJobRedoWait}) {
        brelo::ThreadManager::getInstance()->waitThread(this, job, false);
    }
}

void EditTool::waitForIOThread() {
    if (ioThread) {
        ioThread->waitForEmpty();
    }
}

void EditTool::runTask(int what, void* parameter) {
    std::unique_ptr<TaskParameter> owned(static_cast<TaskParameter*>(parameter));
    if (owned) {
        std::lock_guard<std::mutex> guard(pendingParametersMutex);
        pendingParameters.erase(std::remove(pendingParameters.begin(), pendingParameters.end(), owned.get()),
                                pendingParameters.end());
    }
    TaskParameter* task = owned.get();
    switch (what) {
        case kTaskLowStorage:
            if (canvas != nullptr && task != nullptr) {
                canvas->onLowStorage(task->byteCount);
            }
            break;
        case kTaskIOError:
            if (canvas != nullptr && task != nullptr) {
                canvas->onIOThreadError(task->taskType, task->errorText);
            }
            break;
        case kTaskUpdateUndoButton: updateUndoButton(); break;
        case kTaskUpdateRedoButton: updateRedoButton(); break;
        default: break;
    }
}

void EditTool::updateUndoButton() {
    if (!brelo::ThreadManager::isMainThread()) {
        postTask(kTaskUpdateUndoButton, nullptr);
        return;
    }
    undoButtonsEnabled = canUndo();
    if (canvas != nullptr) {
        canvas->setUndoButtonsEnabled(undoButtonsEnabled);
        canvas->requestRender();
    }
}

void EditTool::updateRedoButton() {
    if (!brelo::ThreadManager::isMainThread()) {
        postTask(kTaskUpdateRedoButton, nullptr);
        return;
    }
    if (canvas != nullptr) {
        canvas->setRedoButtonsEnabled(canRedo());
        canvas->requestRender();
    }
}

void EditTool::updateUndoRedoButtons() {
    updateUndoButton();
    updateRedoButton();
}

void EditTool::setUndoLimitTime(double time) {
    undoLimitTime = time;
    updateUndoButton();
}

bool EditTool::isUndoRedoIdle() const {
    return undoRedoState.load() == kStateIdle;
}

void EditTool::clearRedoFile(bool afterNewEdit) {
    if (!afterNewEdit || paintVectorFile == nullptr || !paintVectorFile->getIsEditing() || recordingSuspended ||
        isRedoFileEmpty()) {
        return;
    }
    redoFile->clearAll();
    updateRedoButton();
}

void EditTool::truncateUndoCacheFrom(double time) {
    if (!undoCacheFile) {
        return;
    }
    waitForIOThread();
    brelo::LockScope lock = undoCacheFile->lockUndoRedo();
    while (undoCacheFile->getPosition() > 0) {
        UndoCacheChunk* record =
            undoCacheFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[EditTool::truncateUndoCacheFrom]");
        if (record->getOperationTime() < time) {
            break;
        }
        undoCacheFile->backCurrentChunk();
    }
    undoCacheFile->truncateNowPosition();
}

}  // namespace veskpaint

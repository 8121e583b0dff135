#include "veskpaint/vectorfile/PaintVectorFileManager.h"

#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Condition.h"
#include "brelo/thread/LambdaTaskObject.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/vectorfile/ArtFileLocator.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileEventListener.h"
#include "veskpaint/vectorfile/PaintVectorFileManagerListener.h"
#include "veskpaint/vectorfile/VectorFile.h"

namespace veskpaint {

struct PaintVectorFileManager::InstanceRequest {
    PaintVectorFileManagerListener* listener = nullptr;
    ArtFileLocator* artTool = nullptr;
    std::unique_ptr<brelo::File> artListDirectory;
    std::shared_ptr<ArtInfoSubChunk> artInfo;
    PaintVectorFileFixType fixType = PaintVectorFileFixType::None;
    // Owned until the drawing file takes it.
    std::unique_ptr<PaintVectorFileEventListener> eventListener;
    int32_t queuePosition = 0;
    bool failed = false;

    bool isCloudOnly() const { return artInfo && (artInfo->getRestoreFlag() & kArtFlagCloudOnly) != 0; }
};

// The requests of one path and the file of the front one.
class PaintVectorFileManager::InstanceQueue : public AddChunkListener {
public:
    InstanceQueue() : condition(std::make_unique<brelo::Condition>(true, brelo::String(U"PaintVectorFileManagerCondition"))) {}
    void onChunkAdding(Chunk*, bool) override {}
    void onChunkAdded(Chunk*, bool) override { editNotified.store(1); }

    std::unique_ptr<PaintVectorFile> paintVectorFile;
    std::deque<std::unique_ptr<InstanceRequest>> requests;
    std::unique_ptr<brelo::Condition> condition;
    std::atomic<int32_t> editNotified{0};
};

PaintVectorFileScope& PaintVectorFileScope::operator=(PaintVectorFileScope&& other) noexcept {
    if (this != &other) {
        reset();
        manager = other.manager;
        file = other.file;
        other.manager = nullptr;
        other.file = nullptr;
    }
    return *this;
}

void PaintVectorFileScope::reset() {
    PaintVectorFile* held = take();
    if (manager != nullptr && held != nullptr) {
        manager->release(held);
    }
    manager = nullptr;
}

PaintVectorFile* PaintVectorFileScope::take() {
    PaintVectorFile* held = file;
    file = nullptr;
    return held;
}

PaintVectorFileManager::PaintVectorFileManager()
    : lock(std::make_unique<brelo::Lock>(true, brelo::String(U"PaintVectorFileManagerLock"))) {}

PaintVectorFileManager::~PaintVectorFileManager() {
    brelo::LockScope scope(lock.get());
    instanceQueues.clear();
}

PaintVectorFileManager::InstanceQueue* PaintVectorFileManager::findQueue(const brelo::String& path) {
    auto entry = instanceQueues.find(path);
    return entry != instanceQueues.end() ? entry->second.get() : nullptr;
}

PaintVectorFileScope PaintVectorFileManager::requestOpen(ArtFileLocator* artTool, const brelo::File* artListDirectory,
                                                         const brelo::String& path, std::shared_ptr<ArtInfoSubChunk> artInfo,
                                                         PaintVectorFileFixType fixType,
                                                         PaintVectorFileEventListener* eventListener) {
    auto request = std::make_unique<InstanceRequest>();
    request->eventListener.reset(eventListener);
    request->artTool = artTool;
    if (artListDirectory != nullptr) {
        request->artListDirectory = std::make_unique<brelo::File>(*artListDirectory);
    }
    request->artInfo = std::move(artInfo);
    request->fixType = fixType;
    if (request->isCloudOnly()) {
        throw brelo::Exception(kInvalidState, brelo::String(U"File has not downloaded."));
    }
    return requestOpenInternal(path, std::move(request));
}

PaintVectorFileScope PaintVectorFileManager::requestOpen(ArtFileLocator* artTool, const brelo::String& path,
                                                         PaintVectorFileEventListener* eventListener) {
    auto request = std::make_unique<InstanceRequest>();
    request->eventListener.reset(eventListener);
    request->artTool = artTool;
    return requestOpenInternal(path, std::move(request));
}

PaintVectorFileScope PaintVectorFileManager::requestOpenInternal(const brelo::String& path,
                                                                 std::unique_ptr<InstanceRequest> request) {
    brelo::LockScope scope(lock.get());
    InstanceQueue* queue = findQueue(path);
    if (queue == nullptr) {
        auto created = std::make_unique<InstanceQueue>();
        created->requests.push_back(std::move(request));
        instanceQueues.emplace(path, std::move(created));
        scope.unlock();
        PaintVectorFile* file = nullptr;
        try {
            file = openFrontRequest(path, true);
        } catch (...) {
            scope.lock();
            instanceQueues.erase(path);
            throw;
        }
        if (file == nullptr) {
            throw brelo::Exception(kInvalidState, brelo::String(U"Instance is null."));
        }
        return PaintVectorFileScope(this, file);
    }
    InstanceRequest* mine = request.get();
    {
        brelo::LockScope turn(queue->condition.get());
        scope.unlock();
        mine->queuePosition = static_cast<int32_t>(queue->requests.size());
        queue->requests.push_back(std::move(request));
        queue->condition->waitWhile([queue, mine] { return queue->requests.front().get() != mine && !mine->failed; });
    }
    scope.lock();
    const char32_t* refusal = mine->failed ? U"Finished by an exception in another thread."
                              : mine->isCloudOnly() ? U"File has not downloaded."
                                                    : nullptr;
    if (refusal != nullptr) {
        bool empty = false;
        {
            brelo::LockScope turn(queue->condition.get());
            for (auto entry = queue->requests.begin(); entry != queue->requests.end(); ++entry) {
                if (entry->get() == mine) {
                    queue->requests.erase(entry);
                    break;
                }
            }
            empty = queue->requests.empty();
            queue->condition->notifyAll();
        }
        if (empty) {
            instanceQueues.erase(path);
        }
        throw brelo::Exception(kInvalidState, brelo::String(refusal));
    }
    scope.unlock();
    return PaintVectorFileScope(this, openFrontRequest(path, true));
}

PaintVectorFile* PaintVectorFileManager::openFrontRequest(const brelo::String& path, bool synchronous) {
    brelo::LockScope scope(lock.get());
    InstanceQueue* queue = findQueue(path);
    if (queue == nullptr || queue->requests.empty()) {
        if (synchronous) {
            throw brelo::Exception(kInvalidState, brelo::String(U"Instance queue is illegal."));
        }
        return nullptr;
    }
    // The front request stays at the front until its file is handed back, so the queue
    // outlives the open below.
    InstanceRequest& request = *queue->requests.front();
    try {
        std::unique_ptr<PaintVectorFile> file;
        // Opening takes the file's path lock, which a holder of another file of the same
        // path keeps while it calls the manager: the manager's lock must not be held here.
        scope.unlock();
        try {
            PaintVectorFileEventListener* progress = request.eventListener.release();
            file = request.artListDirectory
                       ? std::make_unique<PaintVectorFile>(request.artTool, *request.artListDirectory, path, request.artInfo,
                                                           request.fixType, progress)
                       : std::make_unique<PaintVectorFile>(request.artTool, path, progress);
        } catch (const std::bad_alloc& error) {
            scope.lock();
            throw brelo::Exception(error);
        } catch (...) {
            scope.lock();
            throw;
        }
        scope.lock();
        file->addAddChunkListener(queue);
        PaintVectorFile* opened = file.get();
        {
            brelo::LockScope turn(queue->condition.get());
            queue->paintVectorFile = std::move(file);
        }
        if (!synchronous && request.listener != nullptr) {
            request.listener->onPaintVectorFileOpened(this, path, PaintVectorFileScope(this, opened));
        }
        return opened;
    } catch (const brelo::Exception& error) {
        fanOutFailure(*queue, path, error.getMessage(), synchronous);
        if (synchronous) {
            throw;
        }
        return nullptr;
    }
}

void PaintVectorFileManager::fanOutFailure(InstanceQueue& queue, const brelo::String& path, const brelo::String& message,
                                           bool popFront) {
    bool empty = false;
    {
        brelo::LockScope turn(queue.condition.get());
        if (popFront && !queue.requests.empty()) {
            queue.requests.pop_front();
        }
        for (auto entry = queue.requests.begin(); entry != queue.requests.end();) {
            if ((*entry)->listener == nullptr) {
                // A waiting caller wakes, sees the failure and leaves the queue itself.
                (*entry)->failed = true;
                ++entry;
            } else {
                (*entry)->listener->onPaintVectorFileOpenFailed(this, path, 0, message);
                entry = queue.requests.erase(entry);
            }
        }
        queue.condition->notifyAll();
        empty = queue.requests.empty();
    }
    if (empty) {
        instanceQueues.erase(path);
    }
}

void PaintVectorFileManager::postOpenFront(const brelo::String& path) {
    brelo::Weak<PaintVectorFileManager> self = getWeak<PaintVectorFileManager>();
    brelo::ThreadManager::postMainThreadTask(std::make_unique<brelo::LambdaTaskObject>([self, path] {
        if (PaintVectorFileManager* manager = self.get()) {
            brelo::String target = path;
            manager->runTask(kTaskOpenFront, &target);
        }
    }),
                                             kTaskOpenFront);
}

void PaintVectorFileManager::runTask(int what, void* parameter) {
    if (what == kTaskOpenFront && parameter != nullptr) {
        openFrontRequest(*static_cast<brelo::String*>(parameter), false);
    }
}

void PaintVectorFileManager::requestOpenAsync(PaintVectorFileManagerListener* listener, ArtFileLocator* artTool,
                                              const brelo::File* artListDirectory, const brelo::String& path,
                                              std::shared_ptr<ArtInfoSubChunk> artInfo, PaintVectorFileFixType fixType,
                                              PaintVectorFileEventListener* eventListener) {
    std::unique_ptr<PaintVectorFileEventListener> progress(eventListener);
    if (listener == nullptr || artTool == nullptr || !artInfo) {
        throw brelo::Exception(kInvalidParameter, brelo::String(U"Parameter is invalid."));
    }
    listener->onPaintVectorFileOpenRequested(this, path, artListDirectory);
    brelo::LockScope scope(lock.get());
    auto request = std::make_unique<InstanceRequest>();
    request->listener = listener;
    request->artTool = artTool;
    if (artListDirectory != nullptr) {
        request->artListDirectory = std::make_unique<brelo::File>(*artListDirectory);
    }
    request->artInfo = std::move(artInfo);
    request->fixType = fixType;
    request->eventListener = std::move(progress);
    // Downloading from the cloud is not available here: a cloud-only artwork cannot open.
    if (request->isCloudOnly()) {
        listener->onPaintVectorFileOpenFailed(this, path, 2, brelo::String(U"File has not downloaded."));
        return;
    }
    if (InstanceQueue* queue = findQueue(path)) {
        brelo::LockScope turn(queue->condition.get());
        request->queuePosition = static_cast<int32_t>(queue->requests.size());
        queue->requests.push_back(std::move(request));
        return;
    }
    auto created = std::make_unique<InstanceQueue>();
    created->requests.push_back(std::move(request));
    instanceQueues.emplace(path, std::move(created));
    postOpenFront(path);
}

void PaintVectorFileManager::cancelRequest(const PaintVectorFileManagerListener* listener, const brelo::String& path) {
    brelo::LockScope scope(lock.get());
    InstanceQueue* queue = findQueue(path);
    if (queue == nullptr) {
        return;
    }
    brelo::LockScope turn(queue->condition.get());
    for (size_t index = 0; index < queue->requests.size(); ++index) {
        if (queue->requests[index]->listener != listener) {
            continue;
        }
        // The front request holds the file or is about to: its scope ends it.
        if (index > 0) {
            queue->requests[index]->listener->onPaintVectorFileOpenCancelled(this, path);
            queue->requests.erase(queue->requests.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return;
    }
}

void PaintVectorFileManager::release(PaintVectorFile* file) {
    brelo::LockScope scope(lock.get());
    const brelo::String path = file->getPath();
    InstanceQueue* queue = findQueue(path);
    if (queue == nullptr || queue->paintVectorFile.get() != file) {
        return;
    }
    InstanceRequest* next = nullptr;
    {
        brelo::LockScope turn(queue->condition.get());
        file->close();
        if (queue->requests.size() < 2) {
            turn.unlock();
            instanceQueues.erase(path);
            return;
        }
        queue->paintVectorFile.reset();
        queue->requests.pop_front();
        for (size_t j = 0; j < queue->requests.size(); ++j) {
            InstanceRequest& waiting = *queue->requests[j];
            if (waiting.listener != nullptr) {
                const int32_t position = static_cast<int32_t>(j);
                const int32_t moved = waiting.queuePosition > position ? waiting.queuePosition - position : 0;
                waiting.listener->onPaintVectorFileOpenWaiting(this, 1, moved, waiting.queuePosition);
            }
        }
        next = queue->requests.front().get();
        if (next->listener == nullptr) {
            queue->condition->notifyAll();
            return;
        }
    }
    postOpenFront(path);
}

bool PaintVectorFileManager::hasInstanceOfFileId(int64_t fileId) {
    brelo::LockScope scope(lock.get());
    for (const auto& entry : instanceQueues) {
        InstanceQueue& queue = *entry.second;
        brelo::LockScope turn(queue.condition.get());
        if (!queue.requests.empty() && queue.requests.front()->artInfo && queue.requests.front()->artInfo->getFileId() == fileId) {
            return true;
        }
    }
    return false;
}

int32_t PaintVectorFileManager::getQueueLength(const brelo::String& path) {
    brelo::LockScope scope(lock.get());
    InstanceQueue* queue = findQueue(path);
    if (queue == nullptr) {
        return 0;
    }
    brelo::LockScope turn(queue->condition.get());
    return static_cast<int32_t>(queue->requests.size());
}

void PaintVectorFileManager::installDownloadedFile(ArtFileLocator* artTool, const brelo::File& artListDirectory,
                                                   const brelo::String& artName, const brelo::String& downloadedPath) {
    const brelo::String target = artTool != nullptr && brelo::FileUtil::isValidFileName(artName + ArtFileLocator::kZefFileExtension)
                                     ? artTool->getZefFilePath(artListDirectory, artName)
                                     : brelo::String();
    if (target.empty()) {
        throw brelo::Exception(kInvalidState, brelo::String(U"Failed to get an zef file path."));
    }
    {
        VectorFile downloaded(downloadedPath, true);
        if (downloaded.checkLastChunkDamaged()) {
            throw brelo::Exception(kInvalidState, brelo::String(U"An ZEF file was damaged."));
        }
    }
    // The local artwork stays whole until the complete copy replaces it in one rename.
    const brelo::String staged = target + U".download";
    try {
        if (brelo::FileUtil::exists(staged)) {
            brelo::FileUtil::removeItem(staged);
        }
        brelo::File(downloadedPath).copyFileTo(brelo::File(staged));
        // rename(2) replaces the target in one step; the framework's move refuses to.
        const std::string from = brelo::FileUtil::toSystemPath(staged).toUtf8();
        const std::string to = brelo::FileUtil::toSystemPath(target).toUtf8();
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            throw brelo::Exception(brelo::FileErrorCodes::kMove, brelo::String(U"Failed to put the downloaded file in place: ") + target);
        }
    } catch (...) {
        try {
            if (brelo::FileUtil::exists(staged)) {
                brelo::FileUtil::removeItem(staged);
            }
        } catch (const brelo::Exception&) {
            // The staged copy is only a stray file beside the artwork.
        }
        throw;
    }
    try {
        brelo::FileUtil::removeItem(downloadedPath);
    } catch (const brelo::Exception&) {
        // The download folder is cleaned with the next download.
    }
}

}  // namespace veskpaint

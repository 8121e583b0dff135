#include "brelo/net/Downloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileUtil.h"
#include "brelo/io/FileSystem.h"
#include "brelo/net/DownloadTask.h"
#include "brelo/net/DownloaderListener.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/net/PlatformHttpRequestHelper.h"
#include "brelo/net/WebViewCookieManager.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Thread.h"

namespace brelo {

namespace {

// Listeners get a valid pointer for an empty body too.
const uint8_t kNoBytes[1] = {0};

constexpr int32_t kTemporaryStorage = 0;

bool isDirectoryDestination(const File& destination) {
    return destination.toString().endsWith(String(U"/")) || (destination.exists() && destination.isDirectory());
}

// A file of this download alone: a unique name, created exclusively and readable by its
// user only. Named after the task id, downloads of two processes (whose ids both start at
// 1) overwrote each other, and other users could predict the name.
File createTemporaryFile(const File& directory) {
    std::string pattern = FileUtil::toSystemPath(directory.getChild(String(U"download-XXXXXX")).toString()).toUtf8();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        throw Exception::fromErrno(errno, FileErrorCodes::kOpen,
                                   String(U"Couldn't create the temporary file: ") + String::fromUtf8Text(pattern));
    }
    ::close(descriptor);
    return File(FileUtil::fromPlatformPath(String::fromUtf8Text(pattern)));
}

String messageOf(const Exception& exception) {
    try {
        return ErrorUtil::getExceptionMessage(exception);
    } catch (...) {
        return exception.getMessage();
    }
}

}  // namespace

Downloader::Downloader()
    : listenerLock(std::make_unique<Lock>(true, String(U"DownloaderListenerListLock"))),
      queueLock(std::make_unique<Lock>(true, String(U"DownloaderTaskQueueLock"))),
      cookieManager(std::make_unique<WebViewCookieManager>()) {}

Downloader::~Downloader() {
    // Requests and window messages reach this object weakly or through the window's
    // records: both are cut before the members go.
    setDestroyed<HttpRequestEventListener>();
    setDestroyed<Downloader>();
    {
        LockScope scope(queueLock.get());
        if (currentRequest != nullptr) {
            currentRequest->setEventListener(Weak<HttpRequestEventListener>());
            currentRequest->dispose();
            currentRequest = nullptr;
        }
        if (currentTask != nullptr && currentTask->isFileDownload()) {
            currentTask->deleteTemporaryFile();
        }
        currentTask = nullptr;
    }
    Weak<HttpWindow> attached;
    {
        std::lock_guard<std::mutex> guard(windowMutex);
        attached = window;
        window = Weak<HttpWindow>();
    }
    windowThreadId.store(0);
    if (WeakLock<HttpWindow> locked = attached.lock()) {
        detachWindow(locked.get());
    }
}

bool Downloader::canStartDownload() {
    LockScope scope(queueLock.get());
    return !paused && windowThreadId.load() != 0;
}

Weak<HttpWindow> Downloader::getWindow() {
    std::lock_guard<std::mutex> guard(windowMutex);
    return window;
}

void Downloader::setWindow(Weak<HttpWindow> newWindow) {
    // No window reference is held across pause and resume, which take the queue lock.
    const Weak<HttpWindow> current = getWindow();
    if (current.get() == newWindow.get()) {
        return;
    }
    if (current.get() != nullptr) {
        pause();
        if (WeakLock<HttpWindow> locked = current.lock()) {
            detachWindow(locked.get());
        }
    }
    uint32_t threadId = 0;
    if (WeakLock<HttpWindow> locked = newWindow.lock()) {
        threadId = locked->getWindowThreadId();
    }
    {
        std::lock_guard<std::mutex> guard(windowMutex);
        window = newWindow;
    }
    windowThreadId.store(threadId);
    if (threadId != 0) {
        if (WeakLock<HttpWindow> locked = newWindow.lock()) {
            locked->addCookieManager(cookieManager.get());
        }
        resume();
    }
}

void Downloader::detachWindow(HttpWindow* current) {
    current->removeCookieManager(cookieManager.get());
    std::map<int, void*> removed;
    current->cancelWindowProcedures(this, &removed);
    for (const auto& entry : removed) {
        delete static_cast<DownloadEventData*>(entry.second);
    }
    std::lock_guard<std::mutex> guard(postsMutex);
    pendingPosts.clear();
}

int Downloader::addDownload(Url url, File destination, Url referrer, String userAgent, HeaderMap headers,
                            Weak<CookieManager> taskCookieManager, int type) {
    auto task = std::make_unique<DownloadTask>();
    task->url = std::move(url);
    task->destination = std::move(destination);
    task->referrerUrl = std::move(referrer);
    task->userAgent = std::move(userAgent);
    task->headers = std::move(headers);
    task->cookieManager = std::move(taskCookieManager);
    task->type = type;
    return addTask(std::move(task));
}

int Downloader::addDownload(Url url, Url referrer, String userAgent, HeaderMap headers,
                            Weak<CookieManager> taskCookieManager, int type) {
    return addDownload(std::move(url), File(), std::move(referrer), std::move(userAgent), std::move(headers),
                       std::move(taskCookieManager), type);
}

int Downloader::addTask(std::unique_ptr<DownloadTask> task) {
    LockScope scope(queueLock.get());
    const int id = ++lastTaskId;
    task->taskId = id;
    queue.push_back(std::move(task));
    if (currentTask == nullptr && !paused) {
        startNextDownload(false);
    }
    return id;
}

void Downloader::startDownload() {
    startNextDownload(false);
}

std::unique_ptr<HttpRequest> Downloader::createRequest(DownloadTask* task) {
    if (task == nullptr) {
        return nullptr;
    }
    auto request = std::make_unique<HttpRequest>(task->url.getUrlString());
    const Url& referrer = task->referrerUrl;
    if (!referrer.getScheme().empty() && !referrer.getHost().empty() && !referrer.getPath().empty() &&
        !(referrer.getScheme() == U"https" && task->url.getScheme() == U"http")) {
        // A Referer carries neither the referrer's credentials nor its fragment.
        String text = referrer.toString();
        if (referrer.getFragment()) {
            text.erase(text.size() - referrer.getFragment()->size() - 1);
        }
        request->setReferer(text.toStdString());
    }
    const String& agent = !task->userAgent.empty() ? task->userAgent : defaultUserAgent;
    if (!agent.empty()) {
        request->setRequestHeader("User-Agent", agent.toStdString());
    }
    for (const auto& header : task->headers) {
        request->setRequestHeader(header.first, header.second);
    }
    if (task->cookieManager.get() != nullptr) {
        request->setCookieManager(task->cookieManager);
    } else {
        request->setCookieManager(cookieManager->getWeak<CookieManager>());
    }
    return request;
}

void Downloader::startNextDownload(bool resumed) {
    LockScope scope(queueLock.get());
    while (currentTask == nullptr && !queue.empty() && canStartDownload()) {
        DownloadTask* task = queue.front().get();
        std::unique_ptr<HttpRequest> request;
        String failure;
        bool failed = false;
        try {
            request = createRequest(task);
            if (!request) {
                throw Exception(kInvalidState, String(U"No request was made for the download."));
            }
            if (task->isFileDownload()) {
                const String folder = FileSystem::getTemporaryDirectoryPath(kTemporaryStorage);
                if (folder.empty()) {
                    throw Exception(kInvalidState, FileSystem::getStorageName(kTemporaryStorage, true));
                }
                const File directory(folder);
                if (!directory.exists()) {
                    directory.createDirectories();
                }
                task->temporaryFile = createTemporaryFile(directory);
                request->setOutputStream(std::make_unique<FileOutputStream>(task->temporaryFile));
            }
            request->setEventListener(getWeak<HttpRequestEventListener>());
            request->setRequestHelper(std::make_unique<PlatformHttpRequestHelper>(getWindow()));
        } catch (const Exception& exception) {
            failed = true;
            failure = messageOf(exception);
        } catch (const std::bad_alloc& error) {
            failed = true;
            failure = messageOf(Exception(error));
        }
        if (failed) {
            failStart(resumed, failure);
            continue;
        }
        request->progressUpdatedEnabled = true;
        request->followRedirects = true;
        currentTask = task;
        currentRequest = request.get();
        DownloadEventData event = eventOf(task);
        if (resumed) {
            onTaskResumed(task);
            notify(kEventResumed, event);
        } else {
            onTaskStarted(task);
            notify(kEventStarted, event);
        }
        // The worker owns the request from here on.
        request.release()->start();
        return;
    }
}

void Downloader::failStart(bool resumed, const String& message) {
    DownloadTask* task = queue.front().get();
    currentTask = task;
    DownloadEventData started = eventOf(task);
    if (resumed) {
        onTaskResumed(task);
        notify(kEventResumed, started);
    } else {
        onTaskStarted(task);
        notify(kEventStarted, started);
    }
    std::unique_ptr<DownloadTask> owned = std::move(queue.front());
    queue.pop_front();
    currentTask = nullptr;
    DownloadEventData failed = eventOf(owned.get());
    failed.message = message;
    notify(kEventFailed, failed);
}

DownloadEventData Downloader::eventOf(const DownloadTask* task) const {
    DownloadEventData data;
    data.taskId = task->taskId;
    data.type = task->type;
    return data;
}

void Downloader::onHttpBodyReceived(HttpRequest* request, int32_t status, ByteArrayOutputStream& headers,
                                    OutputStream& body) {
    LockScope scope(queueLock.get());
    if (request != currentRequest || paused) {
        return;
    }
    std::unique_ptr<DownloadTask> task = std::move(queue.front());
    queue.pop_front();
    currentTask = nullptr;
    try {
        if (task->isFileDownload()) {
            body.close();
        }
        if (status > 299) {
            if (task->isFileDownload()) {
                task->deleteTemporaryFile();
            }
            std::string reason;
            request->getResponseStatusMessage(&reason);
            String message = String::fromInt(status);
            message += U' ';
            message += String::fromUtf8Text(StringUtil::trimSpaces(reason));
            onTaskFailed(task.get(), message);
            DownloadEventData event = eventOf(task.get());
            event.message = message;
            notify(kEventFailed, event);
        } else if (!task->isFileDownload()) {
            auto* bytes = dynamic_cast<ByteArrayOutputStream*>(&body);
            const uint8_t* data = bytes != nullptr && bytes->getBuffer() != nullptr ? bytes->getBuffer() : kNoBytes;
            const int length = bytes != nullptr ? bytes->getLength() : 0;
            String error;
            if (onTaskDataDownloaded(task.get(), data, length, &error)) {
                DownloadEventData event = eventOf(task.get());
                event.data = data;
                event.received = length;
                notify(kEventCompleted, event);
            } else {
                onTaskFailed(task.get(), error);
                DownloadEventData event = eventOf(task.get());
                event.message = error;
                notify(kEventFailed, event);
            }
        } else {
            const File moved = moveDownloadedFile(task.get(), request);
            File result;
            String error;
            if (onTaskFileDownloaded(task.get(), moved, &result, &error)) {
                if (!result.isEmpty()) {
                    DownloadEventData event = eventOf(task.get());
                    event.file = result;
                    notify(kEventCompleted, event);
                }
            } else {
                onTaskFailed(task.get(), error);
                DownloadEventData event = eventOf(task.get());
                event.message = error;
                notify(kEventFailed, event);
            }
        }
    } catch (const Exception& exception) {
        const String message = messageOf(exception);
        onTaskFailed(task.get(), message);
        DownloadEventData event = eventOf(task.get());
        event.message = message;
        notify(kEventFailed, event);
    } catch (const std::bad_alloc& error) {
        const String message = messageOf(Exception(error));
        onTaskFailed(task.get(), message);
        DownloadEventData event = eventOf(task.get());
        event.message = message;
        notify(kEventFailed, event);
    }
    disposeRequest();
    startNextDownload(false);
}

File Downloader::moveDownloadedFile(DownloadTask* task, HttpRequest* request) {
    if (task->temporaryFile.isEmpty()) {
        return File();
    }
    File target = task->destination;
    if (isDirectoryDestination(task->destination)) {
        String name;
        // Only a name the response states counts; otherwise the file is named after its task.
        const bool named = request->getResponseHeaderParameter("Content-Disposition", "filename", nullptr, true) ||
                           request->getResponseHeaderParameter("Content-Type", "name", nullptr, true);
        if (named && request->getResponseFileName(&name)) {
            target = task->destination.getChild(name);
        } else {
            target = task->destination.getChild(StringUtil::format(String(U"download%d"), task->taskId));
        }
    }
    if (target != task->temporaryFile) {
        task->temporaryFile.moveTo(target);
    }
    return target;
}

void Downloader::onHttpErrorOccurred(HttpRequest* request, int errorCode, const std::string& message) {
    LockScope scope(queueLock.get());
    if (request != currentRequest || paused) {
        return;
    }
    std::unique_ptr<DownloadTask> task = std::move(queue.front());
    queue.pop_front();
    currentTask = nullptr;
    if (task->isFileDownload()) {
        try {
            if (OutputStream* stream = request->getOutputStream()) {
                stream->close();
            }
        } catch (const Exception&) {
            // The file goes anyway.
        }
        task->deleteTemporaryFile();
    }
    String text;
    if (!message.empty()) {
        text = StringUtil::format(String(U"%1$s (%2$d)"), message.c_str(), errorCode);
    } else {
        text = String::fromInt(errorCode);
    }
    onTaskFailed(task.get(), text);
    DownloadEventData event = eventOf(task.get());
    event.message = text;
    notify(kEventFailed, event);
    disposeRequest();
    startNextDownload(false);
}

void Downloader::onHttpProgressUpdated(HttpRequest* request, int receivedBytes, int contentLength) {
    LockScope scope(queueLock.get());
    if (request != currentRequest || paused || currentTask == nullptr) {
        return;
    }
    const int64_t received = receivedBytes;
    const int64_t total = contentLength;
    onTaskProgress(currentTask, received, total);
    if (received >= 0 && total >= -1) {
        DownloadEventData event = eventOf(currentTask);
        event.received = received;
        event.total = total;
        notify(kEventProgress, event);
    }
}

void Downloader::abortCurrentRequest() {
    if (currentTask == nullptr) {
        return;
    }
    if (currentRequest != nullptr) {
        // The worker may still be writing: its stream closes with the request, and the
        // temporary file can go while it is open.
        currentRequest->cancel();
        disposeRequest();
    }
    if (currentTask->isFileDownload()) {
        currentTask->deleteTemporaryFile();
    }
}

void Downloader::disposeRequest() {
    if (currentRequest == nullptr) {
        return;
    }
    currentRequest->setEventListener(Weak<HttpRequestEventListener>());
    currentRequest->dispose();
    currentRequest = nullptr;
}

void Downloader::cancelCurrentDownload() {
    cancelCurrentDownload(true);
}

void Downloader::cancelCurrentDownload(bool startNext) {
    LockScope scope(queueLock.get());
    if (currentTask == nullptr) {
        return;
    }
    abortCurrentRequest();
    std::unique_ptr<DownloadTask> task = std::move(queue.front());
    queue.pop_front();
    currentTask = nullptr;
    onTaskCancelled(task.get());
    DownloadEventData event = eventOf(task.get());
    notify(kEventCancelled, event);
    if (startNext && !queue.empty() && !paused) {
        startNextDownload(false);
    }
}

void Downloader::cancelDownload(int taskId) {
    if (taskId == 0) {
        return;
    }
    LockScope scope(queueLock.get());
    if (currentTask != nullptr && currentTask->taskId == taskId) {
        cancelCurrentDownload();
        return;
    }
    auto found = std::find_if(queue.begin(), queue.end(),
                              [taskId](const std::unique_ptr<DownloadTask>& task) { return task->taskId == taskId; });
    if (found != queue.end()) {
        queue.erase(found);
    }
}

void Downloader::cancelAllDownloads() {
    LockScope scope(queueLock.get());
    if (currentTask != nullptr) {
        cancelCurrentDownload(false);
    }
    queue.clear();
}

void Downloader::pause() {
    LockScope scope(queueLock.get());
    if (paused) {
        return;
    }
    paused = true;
    if (currentTask != nullptr) {
        DownloadTask* task = currentTask;
        abortCurrentRequest();
        currentTask = nullptr;
        onTaskPaused(task);
        DownloadEventData event = eventOf(task);
        notify(kEventPaused, event);
    }
}

void Downloader::resume() {
    LockScope scope(queueLock.get());
    if (!paused) {
        return;
    }
    paused = false;
    if (!queue.empty()) {
        startNextDownload(true);
    }
}

void Downloader::addListener(DownloaderListener* listener) {
    if (listener == nullptr) {
        return;
    }
    LockScope scope(listenerLock.get());
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) {
        return;
    }
    listeners.push_back(listener);
    onListenerAdded(listener);
}

void Downloader::removeListener(DownloaderListener* listener) {
    LockScope scope(listenerLock.get());
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        onListenerRemoved(listener);
        listeners.erase(found);
    }
}

int Downloader::getTaskCount() {
    LockScope scope(queueLock.get());
    return static_cast<int>(queue.size());
}

int Downloader::getTaskCount(int type) {
    LockScope scope(queueLock.get());
    return static_cast<int>(std::count_if(queue.begin(), queue.end(),
                                          [type](const std::unique_ptr<DownloadTask>& task) { return task->type == type; }));
}

bool Downloader::isDownloading() {
    LockScope scope(queueLock.get());
    return currentTask != nullptr;
}

bool Downloader::isPaused() {
    LockScope scope(queueLock.get());
    return paused;
}

void Downloader::notify(int event, DownloadEventData& data) {
    if (data.taskId == 0) {
        return;
    }
    const uint32_t threadId = windowThreadId.load();
    if (threadId != 0 && GetCurrentThreadId() == threadId) {
        dispatchEvent(event, data);
        return;
    }
    auto record = std::make_unique<DownloadEventData>();
    record->taskId = data.taskId;
    record->type = data.type;
    record->received = data.received;
    record->total = data.total;
    record->file = data.file;
    record->message = data.message;
    if (data.data != nullptr) {
        const auto length = static_cast<size_t>(std::max<int64_t>(data.received, 0));
        record->ownedData = std::make_unique<uint8_t[]>(length + 1);
        std::copy(data.data, data.data + length, record->ownedData.get());
        record->data = record->ownedData.get();
    }
    postEvent(event, std::move(record));
}

void Downloader::postEvent(int event, std::unique_ptr<DownloadEventData> data) {
    WeakLock<HttpWindow> locked = getWindow().lock();
    if (!locked) {
        return;
    }
    std::lock_guard<std::mutex> guard(postsMutex);
    const int id = locked->postWindowProcedure(this, data.release());
    pendingPosts[id] = event;
}

bool Downloader::onWindowProcedureReceiveMessage(HttpWindow* source, int messageId, void* parameter) {
    int event = 0;
    {
        std::lock_guard<std::mutex> guard(postsMutex);
        auto found = pendingPosts.find(messageId);
        if (found == pendingPosts.end()) {
            return false;
        }
        event = found->second;
        pendingPosts.erase(found);
    }
    runTask(event, parameter);
    return true;
}

void Downloader::runTask(int what, void* parameter) {
    std::unique_ptr<DownloadEventData> data(static_cast<DownloadEventData*>(parameter));
    if (data) {
        notify(what, *data);
    }
}

void Downloader::dispatchEvent(int event, const DownloadEventData& data) {
    LockScope scope(listenerLock.get());
    for (size_t i = 0; i < listeners.size();) {
        DownloaderListener* listener = listeners[i];
        bool remove = false;
        try {
            switch (event) {
                case kEventStarted: remove = listener->onDownloadStarted(this, data.taskId, data.type); break;
                case kEventProgress:
                    remove = listener->onDownloadProgressChanged(this, data.taskId, data.type, data.received, data.total);
                    break;
                case kEventPaused: remove = listener->onDownloadPaused(this, data.taskId, data.type); break;
                case kEventResumed: remove = listener->onDownloadResumed(this, data.taskId, data.type); break;
                case kEventCompleted:
                    if (data.file.isEmpty()) {
                        if (data.data != nullptr && data.received >= 0) {
                            remove = listener->onDownloadDataReceived(this, data.taskId, data.type, data.data,
                                                                      static_cast<int>(data.received));
                        }
                    } else {
                        remove = listener->onDownloadFileReceived(this, data.taskId, data.type, data.file);
                    }
                    break;
                case kEventFailed: remove = listener->onDownloadFailed(this, data.taskId, data.type, data.message); break;
                case kEventCancelled: remove = listener->onDownloadCancelled(this, data.taskId, data.type); break;
                default: break;
            }
        } catch (const Exception&) {
            // One listener's failure does not keep the others from hearing the event.
        } catch (const std::bad_alloc&) {
        }
        if (remove) {
            onListenerRemoved(listener);
            listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace brelo

#include "brelo/runtime/MediaManager.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/image/ColorSpaceTransform.h"
#include "brelo/io/File.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileUtil.h"
#include "brelo/media/SaveImageThread.h"
#include "brelo/permission/PermissionManager.h"
#include "brelo/platform/win32/Win32FileSaveDialog.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/runtime/MediaLibraryFolder.h"
#include "brelo/runtime/MediaManagerListener.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/DelayedDeleteTask.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"

namespace brelo {
namespace {

constexpr uint64_t kInvalidRecordCode = 0x0001000100000000ULL;
constexpr const char32_t* kReplacedSuffix = U".replaced-";

bool isSameItem(const File& first, const File& second) {
    if (first == second) {
        return true;
    }
    std::error_code error;
    const bool same = std::filesystem::equivalent(FileUtil::toSystemPath(first.toString()).toUtf8(),
                                                  FileUtil::toSystemPath(second.toString()).toUtf8(), error);
    return !error && same;
}

void removeMediaCopyQuietly(const File& file) {
    try {
        if (file.exists()) {
            file.remove();
        }
    } catch (const Exception&) {
        // The copy's own failure is what the requester must hear about.
    }
}

}  // namespace

// ---- MediaRequest ----

MediaRequest::MediaRequest(MediaRequestType type) : type(type) {}

MediaRequest::~MediaRequest() {
    if (hasLiveThread()) {
        thread->setListener(nullptr);
        thread->cancel(true);
    }
    waitScope.reset();
    thread.reset();
}

bool MediaRequest::hasLiveThread() const { return thread && threadStarted && !thread->finished; }

void MediaRequest::writeState(DataOutputStream* out) const {
    out->writeByte(static_cast<int32_t>(type));
    out->writeInt(requestId);
    out->writeUTF(fileName);
    out->writeByte(format);
    out->writeShort(dpi);
    out->writeFloat(quality);
    out->writeUTF(path);
    out->writeUTF(mimeType);
    out->writeBoolean(awaitingPermission);
    out->writeBoolean(thread != nullptr);
    if (thread) {
        thread->writeState(out);
    }
}

std::unique_ptr<MediaRequest> MediaRequest::readState(DataInputStream* in) {
    const int32_t type = in->readByte() & 0xFF;
    if (type > static_cast<int32_t>(MediaRequestType::RegisterFile)) {
        throw Exception(kInvalidRecordCode, U"[MediaRequest::readState] Unknown request type.");
    }
    auto request = std::make_unique<MediaRequest>(static_cast<MediaRequestType>(type));
    request->requestId = in->readInt();
    request->fileName = in->readUTF();
    request->format = in->readByte();
    request->dpi = in->readShort();
    request->quality = in->readFloat();
    request->path = in->readUTF();
    request->mimeType = in->readUTF();
    request->awaitingPermission = in->readByte() != 0;
    if (in->readByte() == 1) {
        auto thread = std::make_unique<SaveImageThread>();
        thread->readState(in);
        request->thread = std::move(thread);
    }
    return request;
}

// ---- MediaManager ----

MediaManager::MediaManager() : lock(std::make_unique<Lock>(true, String(kLockName))) {}

MediaManager::~MediaManager() {
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->cancelAllMainThreadTasks(this);
    }
    if (permissionManager != nullptr) {
        permissionManager->removePermissionListener(this);
    }
    // A dialog message still queued would otherwise reach a destroyed manager.
    if (WeakLock<Win32Window> owner = window.lock()) {
        std::unordered_map<int, void*> removed;
        owner->removeMessages(this, removed);
    }
    saveDialogRequests.clear();
    // Waiting for one save thread lets others report their end: none may reach this
    // manager or the map while it is torn down.
    RequestMap ending;
    ending.swap(requests);
    for (auto& entry : ending) {
        if (entry.second->thread) {
            entry.second->thread->setListener(nullptr);
        }
    }
    ending.clear();
    dispatchedResults.clear();
    lock.reset();
}

void MediaManager::setPermissionManager(PermissionManager* manager) {
    LockScope scope(lock.get());
    if (manager == permissionManager) {
        return;
    }
    if (permissionManager != nullptr) {
        permissionManager->removePermissionListener(this);
    }
    permissionManager = manager;
}

void MediaManager::setWindow(Win32Window* newWindow) {
    LockScope scope(lock.get());
    window = newWindow != nullptr ? newWindow->getWeak<Win32Window>() : Weak<Win32Window>();
}

Win32Window* MediaManager::getWindow() const {
    LockScope scope(lock.get());
    return window.get();
}

MediaRequest* MediaManager::findRequest(int32_t requestId) const {
    auto found = requests.find(requestId);
    return found != requests.end() ? found->second.get() : nullptr;
}

std::unique_ptr<MediaRequest> MediaManager::takeRequest(int32_t requestId) {
    auto found = requests.find(requestId);
    if (found == requests.end()) {
        return nullptr;
    }
    std::unique_ptr<MediaRequest> request = std::move(found->second);
    requests.erase(found);
    return request;
}

std::vector<int32_t> MediaManager::snapshotRequestIds() const {
    std::vector<int32_t> ids;
    ids.reserve(requests.size());
    for (const auto& entry : requests) {
        ids.push_back(entry.first);
    }
    return ids;
}

bool MediaManager::isRequestPending(int32_t requestId) {
    LockScope scope(lock.get());
    return findRequest(requestId) != nullptr;
}

int32_t MediaManager::createRequestId() {
    LockScope scope(lock.get());
    do {
        lastRequestId = static_cast<int32_t>(static_cast<uint32_t>(lastRequestId) + 1u);
    } while (findRequest(lastRequestId) != nullptr);
    return lastRequestId;
}

void MediaManager::saveImage(int32_t requestId, std::unique_ptr<PlainImageInner<1>>& image, const String& fileName,
                             int32_t format, std::unique_ptr<BreloWaitIndicatorScope>& waitScope,
                             Weak<MediaLibraryEventListener> listener, int16_t dpi, float quality,
                             int32_t pixelFormat, std::unique_ptr<ColorSpaceTransform>& transform,
                             std::vector<uint8_t>& iccProfile, String& layerName) {
    std::unique_ptr<PlainImageInner<1>> ownedImage = std::move(image);
    std::unique_ptr<BreloWaitIndicatorScope> scope = std::move(waitScope);
    std::unique_ptr<ColorSpaceTransform> ownedTransform = std::move(transform);
    std::vector<uint8_t> profile = std::move(iccProfile);
    iccProfile.clear();
    String ownedLayerName = std::move(layerName);
    layerName.clear();
    if (!ownedImage || fileName.empty() || listener.get() == nullptr) {
        return;
    }
    LockScope lockScope(lock.get());
    if (findRequest(requestId) != nullptr) {
        return;
    }
    if (permissionManager != nullptr &&
        permissionManager->getPermissionStatus(kMediaLibraryPermission) == kPermissionUnavailable) {
        if (WeakLock<MediaLibraryEventListener> target = listener.lock()) {
            target->onMediaLibrarySaveImageFinished(this, requestId, fileName, format,
                                                    static_cast<int>(MediaLibraryResult::PermissionUnavailable),
                                                    permissionUnavailableMessage, std::move(scope));
        }
        return;
    }
    auto request = std::make_unique<MediaRequest>(MediaRequestType::SaveImage);
    request->requestId = requestId;
    request->fileName = fileName;
    request->format = format;
    request->listener = std::move(listener);
    request->dpi = dpi;
    request->quality = quality;
    request->waitScope = std::move(scope);
    auto thread = std::make_unique<SaveImageThread>();
    thread->requestId = requestId;
    thread->setImage(std::move(ownedImage));
    thread->fileName = fileName;
    thread->setFormat(format);
    thread->dpi = dpi;
    thread->quality = quality;
    thread->pixelFormat = pixelFormat;
    thread->colorSpaceTransform = std::move(ownedTransform);
    thread->iccProfile = std::move(profile);
    thread->layerName = std::move(ownedLayerName);
    thread->setListener(this);
    SaveImageThread* started = thread.get();
    request->thread = std::move(thread);
    request->threadStarted = true;
    requests[requestId] = std::move(request);
    started->start();
}

void MediaManager::saveFile(int32_t requestId, const String& path, const String& mimeType,
                            std::unique_ptr<BreloWaitIndicatorScope>& waitScope,
                            Weak<MediaLibraryEventListener> listener) {
    std::unique_ptr<BreloWaitIndicatorScope> scope = std::move(waitScope);
    if (path.empty() || listener.get() == nullptr) {
        return;
    }
    LockScope lockScope(lock.get());
    if (findRequest(requestId) != nullptr) {
        return;
    }
    auto request = std::make_unique<MediaRequest>(MediaRequestType::SaveFile);
    request->requestId = requestId;
    request->path = path;
    request->mimeType = mimeType;
    request->listener = std::move(listener);
    request->waitScope = std::move(scope);
    MediaRequest* registered = request.get();
    requests[requestId] = std::move(request);
    try {
        if (isUsableSourceFile(path)) {
            placeFile(registered, path, mimeType);
        } else {
            notifySaveResult(requestId, MediaLibraryResult::Failed, StringUtil::localize(String(kFileNotFoundKey)));
        }
    } catch (const Exception& e) {
        notifySaveResult(requestId, MediaLibraryResult::Failed, ErrorUtil::getExceptionMessage(e));
    }
}

void MediaManager::registerFile(int32_t requestId, const String& path, const String& mimeType,
                                Weak<MediaLibraryEventListener> listener) {
    if (path.empty() || mimeType.empty()) {
        return;
    }
    LockScope lockScope(lock.get());
    if (findRequest(requestId) != nullptr) {
        return;
    }
    auto request = std::make_unique<MediaRequest>(MediaRequestType::RegisterFile);
    request->requestId = requestId;
    request->path = path;
    request->mimeType = mimeType;
    request->listener = std::move(listener);
    requests[requestId] = std::move(request);
    try {
        if (isUsableSourceFile(path)) {
            notifyRegisterResult(requestId, false, String(kRegisterUnsupportedMessage));
        } else {
            notifyRegisterResult(requestId, false, StringUtil::localize(String(kFileNotFoundKey)));
        }
    } catch (const Exception& e) {
        notifyRegisterResult(requestId, false, e.toString());
    }
}

void MediaManager::setRequestListener(int32_t requestId, Weak<MediaLibraryEventListener> listener) {
    LockScope scope(lock.get());
    if (MediaRequest* request = findRequest(requestId)) {
        request->listener = std::move(listener);
    }
}

void MediaManager::cancelSaveImage(int32_t requestId) {
    LockScope scope(lock.get());
    MediaRequest* pending = findRequest(requestId);
    if (pending == nullptr || pending->type != MediaRequestType::SaveImage) {
        return;
    }
    std::unique_ptr<MediaRequest> request = takeRequest(requestId);
    if (request->hasLiveThread()) {
        // Its cancel notification finds no request: the requester hears nothing.
        request->thread->cancel(true);
        return;
    }
    if (WeakLock<MediaLibraryEventListener> target = request->listener.lock()) {
        target->onMediaLibrarySaveImageFinished(this, requestId, request->fileName, request->format,
                                                static_cast<int>(MediaLibraryResult::Canceled), String(),
                                                std::move(request->waitScope));
    }
}

void MediaManager::cancelAllRequests() {
    const String message = StringUtil::localize(String(kCanceledKey));
    LockScope scope(lock.get());
    for (int32_t id : snapshotRequestIds()) {
        MediaRequest* request = findRequest(id);
        if (request == nullptr) {
            continue;
        }
        if (request->type == MediaRequestType::SaveImage && request->hasLiveThread() &&
            !request->thread->cancelRequested) {
            // The thread's cancel notification answers the request.
            request->thread->cancel(true);
            continue;
        }
        if (request->awaitingPermission) {
            continue;
        }
        switch (request->type) {
            case MediaRequestType::SaveImage:
                finishImageSave(id, MediaLibraryResult::Canceled, message, true);
                break;
            case MediaRequestType::SaveFile:
                notifySaveResult(id, MediaLibraryResult::Canceled, message);
                break;
            case MediaRequestType::RegisterFile:
                notifyRegisterResult(id, false, message);
                break;
        }
    }
}

// ---- Answers ----

void MediaManager::notifySaveResult(int32_t requestId, MediaLibraryResult result, const String& message) {
    if (!ThreadManager::isInitialized()) {
        return;
    }
    if (!ThreadManager::isMainThread()) {
        auto record = std::make_unique<MediaResultRecord>();
        record->requestId = requestId;
        record->result = static_cast<int32_t>(result);
        record->message = message;
        dispatchResult(kTaskSaveResult, std::move(record));
        return;
    }
    LockScope scope(lock.get());
    MediaRequest* pending = findRequest(requestId);
    if (pending == nullptr || pending->type == MediaRequestType::RegisterFile) {
        return;
    }
    std::unique_ptr<MediaRequest> request = takeRequest(requestId);
    if (WeakLock<MediaLibraryEventListener> target = request->listener.lock()) {
        if (request->type == MediaRequestType::SaveImage) {
            target->onMediaLibrarySaveImageFinished(this, requestId, request->fileName, request->format,
                                                    static_cast<int>(result), message,
                                                    std::move(request->waitScope));
        } else {
            target->onMediaLibrarySaveFileFinished(this, requestId, request->path, request->mimeType,
                                                   static_cast<int>(result), message, std::move(request->waitScope));
        }
    }
}

void MediaManager::notifyRegisterResult(int32_t requestId, bool succeeded, const String& message) {
    if (!ThreadManager::isInitialized()) {
        return;
    }
    if (!ThreadManager::isMainThread()) {
        auto record = std::make_unique<MediaResultRecord>();
        record->requestId = requestId;
        record->succeeded = succeeded;
        record->message = message;
        dispatchResult(kTaskRegisterResult, std::move(record));
        return;
    }
    LockScope scope(lock.get());
    MediaRequest* pending = findRequest(requestId);
    if (pending == nullptr || pending->type != MediaRequestType::RegisterFile) {
        return;
    }
    std::unique_ptr<MediaRequest> request = takeRequest(requestId);
    if (WeakLock<MediaLibraryEventListener> target = request->listener.lock()) {
        target->onMediaLibraryRegisterFileFinished(this, requestId, request->path, request->mimeType, succeeded,
                                                   message);
    }
}

void MediaManager::dispatchResult(int what, std::unique_ptr<MediaResultRecord> record) {
    MediaResultRecord* parameter = record.get();
    {
        // Kept here until the call runs, so that a withdrawn call loses nothing.
        LockScope scope(lock.get());
        dispatchedResults.emplace(parameter, std::move(record));
    }
    ThreadManager::getInstance()->dispatchMainThreadTask(this, what, parameter, false, false);
}

void MediaManager::runTask(int what, void* parameter) {
    std::unique_ptr<MediaResultRecord> record;
    {
        LockScope scope(lock.get());
        auto owned = dispatchedResults.find(static_cast<MediaResultRecord*>(parameter));
        if (owned == dispatchedResults.end()) {
            return;
        }
        record = std::move(owned->second);
        dispatchedResults.erase(owned);
    }
    if (what == kTaskSaveResult) {
        notifySaveResult(record->requestId, static_cast<MediaLibraryResult>(record->result), record->message);
    } else if (what == kTaskRegisterResult) {
        notifyRegisterResult(record->requestId, record->succeeded, record->message);
    }
}

void MediaManager::finishImageSave(int32_t requestId, MediaLibraryResult result, const String& message,
                                   bool keepThread) {
    LockScope scope(lock.get());
    MediaRequest* pending = findRequest(requestId);
    if (pending == nullptr || pending->type != MediaRequestType::SaveImage) {
        return;
    }
    std::unique_ptr<MediaRequest> request = takeRequest(requestId);
    if (WeakLock<MediaLibraryEventListener> target = request->listener.lock()) {
        target->onMediaLibrarySaveImageFinished(this, requestId, request->fileName, request->format,
                                                static_cast<int>(result), message, std::move(request->waitScope));
    }
    // The thread may be reporting right now: it is deleted by a later main-thread task.
    if (!keepThread && request->thread && ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->dispatchMainThreadTaskAndDelete(
            std::make_unique<DelayedDeleteTask<SaveImageThread>>(std::move(request->thread)), kTaskDeleteThread,
            false);
    }
}

void MediaManager::answerPlacement(MediaRequest* request, MediaLibraryResult result, const String& message,
                                   bool keepThread) {
    if (request->type == MediaRequestType::SaveImage) {
        finishImageSave(request->requestId, result, message, keepThread);
    } else if (request->type == MediaRequestType::SaveFile) {
        notifySaveResult(request->requestId, result, message);
    }
}

// ---- Save thread ----

void MediaManager::onSaveImageThreadSucceeded(SaveImageThread* thread, const String& path) {
    LockScope scope(lock.get());
    MediaRequest* request = findRequest(thread->requestId);
    if (request == nullptr || request->type != MediaRequestType::SaveImage) {
        return;
    }
    request->path = path;
    request->mimeType = thread->getMimeType();
    const String mimeType = request->mimeType;
    placeFile(request, path, mimeType);
}

void MediaManager::onSaveImageThreadFailed(SaveImageThread* thread, const String& message) {
    finishImageSave(thread->requestId, MediaLibraryResult::Failed, message, false);
}

void MediaManager::onSaveImageThreadCanceled(SaveImageThread* thread) {
    finishImageSave(thread->requestId, MediaLibraryResult::Canceled, String(), false);
}

// ---- Placing a file ----

void MediaManager::placeFile(MediaRequest* request, const String& path, const String& mimeType) {
    LockScope scope(lock.get());
    if (permissionManager == nullptr) {
        postSaveDialog(request->requestId, path, mimeType);
        return;
    }
    const int status = permissionManager->getPermissionStatus(kMediaLibraryPermission);
    if (status == kPermissionUnavailable) {
        answerPlacement(request, MediaLibraryResult::PermissionUnavailable, permissionUnavailableMessage, false);
    } else if (status == kPermissionAsk || status == kPermissionAskAgain) {
        request->awaitingPermission = true;
        if (pendingPermissionRequestId == 0) {
            pendingPermissionRequestId = permissionManager->getNextRequestId();
            permissionManager->requestPermission(this, pendingPermissionRequestId, kMediaLibraryPermission, false);
        }
    } else {
        postSaveDialog(request->requestId, path, mimeType);
    }
}

void MediaManager::postSaveDialog(int32_t requestId, const String& path, const String& mimeType) {
    LockScope scope(lock.get());
    int messageId = 0;
    if (WeakLock<Win32Window> owner = window.lock()) {
        messageId = owner->postMessage(this, nullptr);
    }
    if (messageId == 0) {
        // Without a window no dialog can be shown: the request must not wait forever.
        if (MediaRequest* request = findRequest(requestId)) {
            answerPlacement(request, MediaLibraryResult::Failed, StringUtil::localize(String(kNoWindowKey)), false);
        }
        return;
    }
    auto record = std::make_unique<SaveDialogRequest>();
    record->requestId = requestId;
    record->path = path;
    record->mimeType = mimeType;
    saveDialogRequests[messageId] = std::move(record);
}

bool MediaManager::onWindowProcedureReceiveMessage(Win32Window* source, int messageId, void* parameter) {
    std::unique_ptr<SaveDialogRequest> record;
    {
        LockScope scope(lock.get());
        auto found = saveDialogRequests.find(messageId);
        if (found == saveDialogRequests.end()) {
            return true;
        }
        record = std::move(found->second);
        saveDialogRequests.erase(found);
        // A request answered meanwhile (cancelled) must not still put its file in the library.
        MediaRequest* request = findRequest(record->requestId);
        if (request == nullptr || request->type == MediaRequestType::RegisterFile) {
            return true;
        }
    }
    showSaveDialog(*record);
    return true;
}

void MediaManager::showSaveDialog(const SaveDialogRequest& request) {
    MediaLibraryResult result = MediaLibraryResult::Failed;
    String message;
    try {
        try {
            Win32FileSaveDialog dialog;
            dialog.defaultFolder = MediaLibraryFolder::getPathForMimeType(request.mimeType);
            MediaManagerListener* listener = mediaManagerListener;
            if (listener != nullptr) {
                listener->onMediaManagerPrepareSaveDialog(this, &dialog, request.requestId, request.path,
                                                          request.mimeType);
            }
            HWND owner = nullptr;
            if (WeakLock<Win32Window> ownerWindow = window.lock()) {
                owner = ownerWindow->getWindow();
            }
            const bool chosen = dialog.show(owner);
            if (listener != nullptr) {
                listener->onMediaManagerSaveDialogClosed(this, &dialog, request.requestId, request.path,
                                                         request.mimeType, !chosen);
            }
            if (chosen) {
                placeCopy(request.path, dialog.resultPath);
                result = MediaLibraryResult::Success;
            } else {
                result = MediaLibraryResult::Canceled;
            }
        } catch (const std::bad_alloc& error) {
            throw Exception(error);
        }
    } catch (const Exception& e) {
        result = MediaLibraryResult::Failed;
        message = ErrorUtil::getExceptionMessage(e);
    }
    notifySaveResult(request.requestId, result, message);
}

void MediaManager::placeCopy(const String& sourcePath, const String& destinationPath) {
    const File source(sourcePath);
    const File destination(destinationPath);
    // Removing the destination first would remove the only copy.
    if (isSameItem(source, destination)) {
        if (!source.isFile()) {
            throw Exception(FileErrorCodes::kCopy, String(U"[MediaManager] The file to place is gone: ") + sourcePath);
        }
        return;
    }
    if (!destination.exists()) {
        try {
            source.copyFileTo(destination);
        } catch (const Exception&) {
            removeMediaCopyQuietly(destination);
            throw;
        }
        return;
    }
    if (destination.isDirectory()) {
        throw Exception(FileErrorCodes::kCopy,
                        String(U"[MediaManager] The destination is a folder: ") + destinationPath);
    }
    // The item in the way is set aside, not removed, until the copy is whole.
    const File folder = destination.getParent();
    File setAside;
    for (int attempt = 0;; ++attempt) {
        setAside = folder.getChild(destination.getName() + kReplacedSuffix + String::fromUtf8Text(std::to_string(attempt)));
        if (!setAside.exists()) {
            break;
        }
    }
    destination.moveTo(setAside);
    try {
        source.copyFileTo(destination);
    } catch (const Exception&) {
        removeMediaCopyQuietly(destination);
        setAside.moveTo(destination);
        throw;
    }
    setAside.remove();
}

bool MediaManager::isUsableSourceFile(const String& path) {
    const File file(path);
    return file.exists() && file.isFile() && file.getLength() != 0;
}

// ---- Permission ----

void MediaManager::onPermissionResult(PermissionManager* manager, int requestId, int permissionType, bool completed,
                                      int status) {
    LockScope scope(lock.get());
    if (requestId != pendingPermissionRequestId) {
        return;
    }
    pendingPermissionRequestId = 0;
    for (int32_t id : snapshotRequestIds()) {
        MediaRequest* request = findRequest(id);
        if (request == nullptr || !request->awaitingPermission) {
            continue;
        }
        request->awaitingPermission = false;
        if (request->type == MediaRequestType::RegisterFile) {
            continue;
        }
        if (!completed || status == kPermissionDeniedStatus) {
            answerPlacement(request, MediaLibraryResult::PermissionDenied, permissionDeniedMessage, true);
        } else if (status != kPermissionUnavailable) {
            const String path = request->path;
            const String mimeType = request->mimeType;
            postSaveDialog(id, path, mimeType);
        } else {
            answerPlacement(request, MediaLibraryResult::PermissionUnavailable, permissionUnavailableMessage, true);
        }
    }
}

// ---- Saved state ----

void MediaManager::saveState(DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    LockScope scope(lock.get());
    out->writeInt(static_cast<int32_t>(requests.size()));
    for (const auto& entry : requests) {
        out->writeInt(entry.first);
        entry.second->writeState(out);
    }
    out->writeUTF(permissionDeniedMessage);
    out->writeUTF(permissionUnavailableMessage);
    out->writeInt(pendingPermissionRequestId);
    out->writeInt(lastRequestId);
}

void MediaManager::restoreState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    // Read completely before anything changes. The count comes from outside: entries are
    // read one by one, never reserved in advance.
    std::vector<std::pair<int32_t, std::unique_ptr<MediaRequest>>> restored;
    const int32_t count = in->readInt();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = in->readInt();
        restored.emplace_back(id, MediaRequest::readState(in));
    }
    String deniedMessage = in->readUTF();
    String unavailableMessage = in->readUTF();
    const int32_t permissionRequestId = in->readInt();
    const int32_t restoredLastRequestId = in->readInt();
    LockScope scope(lock.get());
    for (auto& entry : restored) {
        requests[entry.first] = std::move(entry.second);
    }
    permissionDeniedMessage = std::move(deniedMessage);
    permissionUnavailableMessage = std::move(unavailableMessage);
    pendingPermissionRequestId = permissionRequestId;
    lastRequestId = restoredLastRequestId;
    if (permissionManager != nullptr && pendingPermissionRequestId != 0) {
        permissionManager->setPermissionListener(pendingPermissionRequestId, this);
    }
}

}  // namespace brelo

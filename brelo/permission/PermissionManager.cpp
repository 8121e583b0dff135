#include "brelo/permission/PermissionManager.h"

#include <climits>
#include <vector>

#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/permission/PermissionManagerListener.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {

PermissionManager::PermissionManager() : mapLock(std::make_unique<Lock>(U"PermissionManagerMapLock")) {}

PermissionManager::~PermissionManager() {
    // Withdrawn first, so that no call runs on a half-destroyed manager.
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->cancelAllMainThreadTasks(this);
    }
}

int PermissionManager::getNextRequestId() {
    LockScope scope(mapLock.get());
    do {
        lastRequestId = lastRequestId == INT_MAX ? 1 : lastRequestId + 1;
    } while (listeners.count(lastRequestId) != 0);
    return lastRequestId;
}

void PermissionManager::requestPermission(PermissionManagerListener* listener, int requestId, int permissionType,
                                          bool requestOnMainThread) {
    if (listener == nullptr) {
        postResult(requestId, permissionType, kStatusNoListener);
        return;
    }
    {
        LockScope scope(mapLock.get());
        if (!listeners.emplace(requestId, listener).second) {
            return;
        }
    }
    if (requestOnMainThread && ThreadManager::isInitialized()) {
        auto request = std::make_unique<PermissionResult>();
        request->requestId = requestId;
        request->permissionType = permissionType;
        dispatch(kTaskRequest, std::move(request));
    } else {
        postResult(requestId, permissionType, kStatusGranted);
    }
}

int PermissionManager::getPermissionStatus(int permissionType) {
    return permissionType >= 0 && permissionType < kKnownPermissionTypes ? kStatusGranted : kStatusUnknownType;
}

bool PermissionManager::isPermissionGranted(int permissionType) {
    int status = getPermissionStatus(permissionType);
    return status == kStatusGranted || status == kStatusGrantedOther;
}

void PermissionManager::setPermissionListener(int requestId, PermissionManagerListener* listener) {
    if (listener == nullptr) {
        return;
    }
    LockScope scope(mapLock.get());
    auto found = listeners.find(requestId);
    if (found != listeners.end()) {
        found->second = listener;
    }
}

void PermissionManager::removePermissionListener(PermissionManagerListener* listener) {
    LockScope scope(mapLock.get());
    for (auto it = listeners.begin(); it != listeners.end();) {
        if (it->second == listener) {
            it = listeners.erase(it);
        } else {
            ++it;
        }
    }
}

void PermissionManager::dispatchPendingResults() {
    std::deque<std::unique_ptr<PermissionResult>> results;
    {
        LockScope scope(mapLock.get());
        results.swap(pendingResults);
    }
    for (std::unique_ptr<PermissionResult>& result : results) {
        dispatch(kTaskResult, std::move(result));
    }
}

void PermissionManager::postResult(int requestId, int permissionType, int status) {
    auto result = std::make_unique<PermissionResult>();
    result->requestId = requestId;
    result->permissionType = permissionType;
    result->status = status;
    if (ThreadManager::isInitialized()) {
        dispatch(kTaskResult, std::move(result));
    } else {
        LockScope scope(mapLock.get());
        pendingResults.push_back(std::move(result));
    }
}

void PermissionManager::dispatch(int what, std::unique_ptr<PermissionResult> result) {
    PermissionResult* parameter = result.get();
    {
        LockScope scope(mapLock.get());
        dispatchedResults.emplace(parameter, std::move(result));
    }
    ThreadManager::getInstance()->dispatchMainThreadTask(this, what, parameter, false, false);
}

void PermissionManager::runTask(int what, void* parameter) {
    std::unique_ptr<PermissionResult> result;
    PermissionManagerListener* listener = nullptr;
    {
        LockScope scope(mapLock.get());
        auto owned = dispatchedResults.find(static_cast<PermissionResult*>(parameter));
        if (owned == dispatchedResults.end()) {
            return;
        }
        result = std::move(owned->second);
        dispatchedResults.erase(owned);
        if (what == kTaskResult) {
            auto found = listeners.find(result->requestId);
            if (found == listeners.end()) {
                return;
            }
            listener = found->second;
            listeners.erase(found);
        }
    }
    if (what == kTaskRequest) {
        postResult(result->requestId, result->permissionType, kStatusGranted);
    } else if (what == kTaskResult && listener != nullptr) {
        listener->onPermissionResult(this, result->requestId, result->permissionType, true, result->status);
    }
}

void PermissionManager::saveState(DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    LockScope scope(mapLock.get());
    out->writeInt(static_cast<int32_t>(listeners.size()));
    for (const auto& entry : listeners) {
        out->writeInt(entry.first);
    }
    out->writeInt(lastRequestId);
    out->writeInt(static_cast<int32_t>(pendingResults.size()));
    for (const std::unique_ptr<PermissionResult>& result : pendingResults) {
        out->writeInt(result->requestId);
        out->writeInt(result->permissionType);
        out->writeByte(result->status);
    }
}

void PermissionManager::restoreState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    LockScope scope(mapLock.get());
    // Read completely before anything changes: a truncated state throws and leaves the
    // manager as it was. Counts come from outside: entries are read one by one, never
    // reserved in advance.
    std::vector<int> requestIds;
    int32_t requestCount = in->readInt();
    for (int32_t i = 0; i < requestCount; ++i) {
        requestIds.push_back(in->readInt());
    }
    int32_t restoredLastRequestId = in->readInt();
    std::vector<PermissionResult> results;
    int32_t resultCount = in->readInt();
    for (int32_t i = 0; i < resultCount; ++i) {
        PermissionResult result;
        result.requestId = in->readInt();
        result.permissionType = in->readInt();
        result.status = in->readByte();
        results.push_back(result);
    }
    for (int id : requestIds) {
        listeners.emplace(id, nullptr);
    }
    lastRequestId = restoredLastRequestId;
    for (const PermissionResult& result : results) {
        pendingResults.push_back(std::make_unique<PermissionResult>(result));
    }
}

}  // namespace brelo

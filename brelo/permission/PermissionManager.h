#pragma once

#include <deque>
#include <memory>
#include <unordered_map>

#include "brelo/engine/Object.h"
#include "brelo/thread/TaskObject.h"

namespace brelo {

class DataInputStream;
class DataOutputStream;
class Lock;
class PermissionManagerListener;

struct PermissionResult {
    int requestId = 0;
    int permissionType = 0;
    int status = 0;
};

// The framework's front for operating-system permissions. This platform asks the user
// nothing: the known permission types count as granted, and every request completes
// with the granted status, later, on the main thread. Pending requests and results
// survive a restart of the engine through its saved state.
class PermissionManager : public Object, public TaskObject {
public:
    static constexpr int kStatusUnknownType = 0;
    static constexpr int kStatusNoListener = 2;
    static constexpr int kStatusGranted = 3;
    static constexpr int kStatusGrantedOther = 4;
    // Types 0 to 2 are known here.
    static constexpr int kKnownPermissionTypes = 3;
    static constexpr int kTaskRequest = 1;
    static constexpr int kTaskResult = 2;

    PermissionManager();
    ~PermissionManager() override;

    int getNextRequestId();
    // Nothing happens when the request id is still pending.
    void requestPermission(PermissionManagerListener* listener, int requestId, int permissionType,
                           bool requestOnMainThread);
    int getPermissionStatus(int permissionType);
    bool isPermissionGranted(int permissionType);
    // For a pending request, e.g. one restored from saved state.
    void setPermissionListener(int requestId, PermissionManagerListener* listener);
    // The listener's pending results will be dropped.
    void removePermissionListener(PermissionManagerListener* listener);
    // Hands the results kept while no thread manager existed to the main thread.
    void dispatchPendingResults();
    void saveState(DataOutputStream* out);
    // All or nothing: damaged state throws and changes nothing.
    void restoreState(DataInputStream* in);

    void runTask(int what, void* parameter) override;

private:
    void postResult(int requestId, int permissionType, int status);
    // Queues a call whose parameter the manager keeps until the call runs, so that a
    // withdrawn call loses nothing.
    void dispatch(int what, std::unique_ptr<PermissionResult> result);

    std::unordered_map<int, PermissionManagerListener*> listeners;
    std::unique_ptr<Lock> mapLock;
    int lastRequestId = 0;
    std::deque<std::unique_ptr<PermissionResult>> pendingResults;
    std::unordered_map<PermissionResult*, std::unique_ptr<PermissionResult>> dispatchedResults;
};

}  // namespace brelo

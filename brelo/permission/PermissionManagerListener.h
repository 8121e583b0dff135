#pragma once

namespace brelo {

class PermissionManager;

// Receives the result of a permission request, always on the main thread.
class PermissionManagerListener {
public:
    virtual ~PermissionManagerListener() = default;
    // completed is always true.
    virtual void onPermissionResult(PermissionManager* manager, int requestId, int permissionType, bool completed,
                                    int status) {}
};

}  // namespace brelo

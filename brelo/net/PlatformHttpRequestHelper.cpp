#include "brelo/net/PlatformHttpRequestHelper.h"

#include <map>

#include "brelo/net/HttpRequestHelperTask.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"

namespace brelo {

PlatformHttpRequestHelper::PlatformHttpRequestHelper(Weak<HttpWindow> window)
    : window(std::move(window)), mapLock(std::make_unique<Lock>(String(U"PlatformHttpRequestHelperMapLock"))) {}

PlatformHttpRequestHelper::~PlatformHttpRequestHelper() {
    WeakLock<HttpWindow> locked = window.lock();
    if (locked) {
        std::map<int, void*> removed;
        locked->cancelWindowProcedures(this, &removed);
        for (const auto& entry : removed) {
            delete static_cast<HttpRequestHelperTask*>(entry.second);
        }
    }
}

void PlatformHttpRequestHelper::postTask(int kind, std::unique_ptr<HttpRequestHelperTask> task) {
    WeakLock<HttpWindow> locked = window.lock();
    if (!locked) {
        return;
    }
    // Recorded under the lock the receiver takes first: a message handled before its id is
    // recorded would go round the queue again and arrive after later notifications.
    LockScope scope(mapLock.get());
    const int id = locked->postWindowProcedure(this, task.release());
    pendingKinds.emplace(id, kind);
}

bool PlatformHttpRequestHelper::onWindowProcedureReceiveMessage(HttpWindow* source, int messageId, void* parameter) {
    int kind = 0;
    {
        LockScope scope(mapLock.get());
        auto found = pendingKinds.find(messageId);
        if (found == pendingKinds.end()) {
            // Posted but not yet recorded: the window delivers it again.
            return false;
        }
        kind = found->second;
        pendingKinds.erase(found);
    }
    std::unique_ptr<HttpRequestHelperTask> task(static_cast<HttpRequestHelperTask*>(parameter));
    task->runTask(kind, nullptr);
    return true;
}

}  // namespace brelo

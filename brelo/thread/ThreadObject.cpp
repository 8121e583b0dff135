#include "brelo/thread/ThreadObject.h"

#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadHandler.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {

ThreadObject::ThreadObject() : threadHandlerMapLock(std::make_unique<Lock>(U"ThreadHandlerMapLock")) {}

ThreadObject::~ThreadObject() { ThreadManager::forgetThreadObject(this); }

bool ThreadObject::isThreadCancelled(int threadId) {
    LockScope scope(threadHandlerMapLock.get());
    auto found = threadHandlers.find(threadId);
    return found != threadHandlers.end() && found->second->isCancelRequested();
}

bool ThreadObject::isThreadRunning(int threadId) {
    LockScope scope(threadHandlerMapLock.get());
    auto found = threadHandlers.find(threadId);
    return found != threadHandlers.end() && found->second->isRunning();
}

void ThreadObject::setThreadHandler(int threadId, ThreadHandler* handler) {
    LockScope scope(threadHandlerMapLock.get());
    if (handler != nullptr) {
        threadHandlers[threadId] = handler;
    } else {
        threadHandlers.erase(threadId);
    }
}

void ThreadObject::removeThreadHandler(int threadId, ThreadHandler* handler) {
    LockScope scope(threadHandlerMapLock.get());
    auto found = threadHandlers.find(threadId);
    if (found != threadHandlers.end() && found->second == handler) {
        threadHandlers.erase(found);
    }
}

}  // namespace brelo

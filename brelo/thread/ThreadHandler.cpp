#include "brelo/thread/ThreadHandler.h"

#include <cerrno>
#include <system_error>

#include "brelo/engine/Exception.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/MemoryPoolScope.h"
#include "brelo/thread/NativeMutex.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/thread/ThreadObject.h"

namespace brelo {

namespace {

Exception threadFailure(const char32_t* prefix, const String& name, int threadId, int error) {
    String message = prefix;
    message += name;
    message += U" id:";
    message += String::fromInt(threadId);
    message += U" error: ";
    message += systemErrorText(error);
    return Exception(ThreadManager::kInvalidState, std::move(message));
}

}  // namespace

ThreadHandler::ThreadHandler(ThreadObject* threadObject, int threadId, const String& name, void* parameter)
    : lock(std::make_unique<Lock>(U"ThreadHandlerLock")),
      joinLock(std::make_unique<Lock>(U"ThreadHandlerJoinLock")),
      threadObject(threadObject),
      name(name),
      threadId(threadId),
      parameter(parameter) {}

ThreadHandler::~ThreadHandler() {
    try {
        join();
    } catch (const Exception&) {
        // join leaves no platform thread behind whatever happens; nothing to report to.
    }
}

void ThreadHandler::start() {
    if (isRunning()) {
        return;
    }
    if (threadObject != nullptr) {
        threadObject->setThreadHandler(threadId, this);
    }
    LockScope scope(lock.get());
    try {
        thread = std::thread([this] { run(); });
    } catch (const std::system_error& error) {
        scope.unlock();
        if (threadObject != nullptr) {
            threadObject->removeThreadHandler(threadId, this);
        }
        throw threadFailure(U"Couldn't create the thread. name: ", name, threadId, error.code().value());
    }
    platformThreadId = thread.get_id();
    started = true;
    running = true;
    cancelRequested = false;
}

void ThreadHandler::run() {
    MemoryPoolScope pool;
    ThreadManager::currentThreadName = &name;
    void* value = nullptr;
    if (threadObject != nullptr) {
        try {
            value = threadObject->onThread(threadId, parameter);
        } catch (const Exception& exception) {
            manager->reportThreadException(exception, threadObject, threadId);
        } catch (const std::exception& error) {
            manager->reportThreadException(Exception(error), threadObject, threadId);
        }
    }
    result = value;
    ThreadManager::currentThreadName = nullptr;
    manager->onThreadEnded(this);
    LockScope scope(lock.get());
    running = false;
}

void ThreadHandler::requestCancel() {
    {
        LockScope scope(lock.get());
        if (!running || cancelRequested) {
            return;
        }
        cancelRequested = true;
    }
    if (threadObject != nullptr) {
        threadObject->onCancelThread(threadId);
    }
}

void ThreadHandler::join() {
    {
        LockScope scope(lock.get());
        if (!started) {
            return;
        }
        if (platformThreadId == std::this_thread::get_id()) {
            // The thread stays joinable: whoever processes its end joins it later.
            scope.unlock();
            throw threadFailure(U"Couldn't wait for finish of the thread. name: ", name, threadId, EDEADLK);
        }
    }
    LockScope joinScope(joinLock.get());
    {
        LockScope scope(lock.get());
        if (!started) {
            return;
        }
    }
    int error = 0;
    try {
        thread.join();
    } catch (const std::system_error& failure) {
        error = failure.code().value();
        if (thread.joinable()) {
            thread.detach();
        }
    }
    {
        LockScope scope(lock.get());
        started = false;
    }
    joinScope.unlock();
    if (threadObject != nullptr) {
        threadObject->removeThreadHandler(threadId, this);
    }
    if (error != 0 && error != ESRCH) {
        throw threadFailure(U"Couldn't wait for finish of the thread. name: ", name, threadId, error);
    }
}

void ThreadHandler::cancelAndJoin() {
    if (!isRunning()) {
        return;
    }
    requestCancel();
    join();
}

void ThreadHandler::forgetThreadObject() {
    LockScope scope(lock.get());
    finishNotified = true;
    threadObject = nullptr;
}

void ThreadHandler::notifyFinished() {
    {
        LockScope scope(lock.get());
        if (finishNotified) {
            return;
        }
        finishNotified = true;
    }
    if (threadObject != nullptr) {
        threadObject->onThreadFinished(threadId, result);
    }
}

bool ThreadHandler::isRunning() {
    LockScope scope(lock.get());
    return running;
}

bool ThreadHandler::isCancelRequested() {
    LockScope scope(lock.get());
    return cancelRequested;
}

bool ThreadHandler::isFinishNotified() {
    LockScope scope(lock.get());
    return finishNotified;
}

}  // namespace brelo

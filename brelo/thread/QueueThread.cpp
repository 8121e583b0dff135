#include "brelo/thread/QueueThread.h"

#include "brelo/engine/Exception.h"
#include "brelo/thread/Condition.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/MemoryPoolScope.h"
#include "brelo/thread/QueueTask.h"
#include "brelo/thread/QueueThreadListener.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {

QueueThread::QueueThread(int threadCount, QueueThreadListener* listener, const String& name)
    : threadCount(threadCount),
      name(name),
      queueCondition(std::make_unique<Condition>()),
      finishedLock(std::make_unique<Lock>()),
      listenerLock(std::make_unique<Lock>()) {
    LockScope scope(listenerLock.get());
    this->listener = listener;
}

QueueThread::~QueueThread() {
    if (ThreadManager::isInitialized()) {
        try {
            for (int i = 0; i < threadCount; ++i) {
                ThreadManager::cancelThread(this, i);
            }
            for (int i = 0; i < threadCount; ++i) {
                ThreadManager::joinThread(this, i);
            }
            ThreadManager::getInstance()->cancelAllMainThreadTasks(this);
        } catch (const Exception&) {
            // A destructor cannot report; the workers are joined by the manager's end.
        }
    }
}

void QueueThread::start() {
    for (int i = 0; i < threadCount; ++i) {
        ThreadManager::startThread(this, i, name, nullptr);
    }
}

void QueueThread::addTask(std::unique_ptr<QueueTask> task) {
    LockScope scope(queueCondition.get());
    queue.push_back(std::move(task));
    queueCondition->notify();
}

void QueueThread::addTaskToFront(std::unique_ptr<QueueTask> task) {
    LockScope scope(queueCondition.get());
    queue.push_front(std::move(task));
    queueCondition->notify();
}

void QueueThread::setPaused(bool paused) {
    LockScope scope(queueCondition.get());
    this->paused = paused;
    queueCondition->notifyAll();
}

bool QueueThread::isPaused() {
    LockScope scope(queueCondition.get());
    return paused;
}

void QueueThread::cancelAndWaitThreads() {
    if (!ThreadManager::isInitialized()) {
        return;
    }
    ThreadManager* manager = ThreadManager::getInstance();
    for (int i = 0; i < threadCount; ++i) {
        manager->waitThread(this, i, true);
    }
}

void* QueueThread::onThread(int threadIndex, void* parameter) {
    void* threadValue = nullptr;
    {
        LockScope scope(listenerLock.get());
        if (listener != nullptr) {
            threadValue = listener->onQueueThreadStart(threadIndex);
        }
    }
    auto notifyEnd = [&] {
        LockScope scope(listenerLock.get());
        if (listener != nullptr) {
            listener->onQueueThreadEnd(threadIndex, threadValue);
        }
    };
    try {
        runLoop(threadIndex);
    } catch (...) {
        notifyEnd();
        throw;
    }
    notifyEnd();
    return nullptr;
}

void QueueThread::runLoop(int threadIndex) {
    while (true) {
        MemoryPoolScope pool;
        LockScope queueScope(queueCondition.get());
        if (isThreadCancelled(threadIndex)) {
            return;
        }
        if (paused || queue.empty()) {
            queueCondition->wait();
            continue;
        }
        std::unique_ptr<QueueTask> task = std::move(queue.front());
        queue.pop_front();
        queueScope.unlock();

        bool deliver;
        try {
            deliver = task->run(threadIndex);
        } catch (const Exception& exception) {
            if (std::unique_ptr<Exception>* holder = task->getExceptionHolder()) {
                *holder = std::make_unique<Exception>(exception);
            }
            deliver = true;
        } catch (const std::bad_alloc& error) {
            if (std::unique_ptr<Exception>* holder = task->getExceptionHolder()) {
                *holder = std::make_unique<Exception>(error);
            }
            deliver = true;
        }
        if (deliver) {
            {
                LockScope finishedScope(finishedLock.get());
                finishedTasks.push_back(std::move(task));
            }
            ThreadManager::getInstance()->dispatchMainThreadTask(this, kDeliverTasks, nullptr, false, false);
        }
    }
}

void QueueThread::onCancelThread(int threadIndex) {
    LockScope scope(queueCondition.get());
    queueCondition->notifyAll();
}

void QueueThread::runTask(int what, void* parameter) {
    if (what != kDeliverTasks) {
        return;
    }
    std::vector<std::unique_ptr<QueueTask>> tasks;
    {
        LockScope scope(finishedLock.get());
        tasks.swap(finishedTasks);
    }
    LockScope scope(listenerLock.get());
    // The last finished first.
    while (!tasks.empty()) {
        std::unique_ptr<QueueTask> task = std::move(tasks.back());
        tasks.pop_back();
        if (listener != nullptr) {
            listener->onQueueTaskFinished(std::move(task));
        }
    }
}

}  // namespace brelo

#include "veskpaint/gallery/ArtListTaskQueue.h"

#include <algorithm>
#include <utility>

#include "brelo/thread/DelayedDeleteTask.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/gallery/ArtListTask.h"
#include "veskpaint/gallery/ArtListTaskSite.h"

namespace veskpaint {

ArtListTaskQueue::ArtListTaskQueue(ArtListTaskSite* site, ArtListTaskEventListener* listener,
                                   std::function<bool()> canStart)
    : site(site), listener(listener), canStart(std::move(canStart)) {}

ArtListTaskQueue::~ArtListTaskQueue() {
    // Reports must not reach a screen that is going: the running task is stopped without them.
    if (runningTask) {
        runningTask->setListener(nullptr);
        runningTask->cancel();
        runningTask.reset();
    }
    queue.clear();
}

int32_t ArtListTaskQueue::getRunningTaskState() const {
    return runningTask ? runningTask->getState() : -1;
}

bool ArtListTaskQueue::isTaskRunning() const {
    return getRunningTaskState() == ArtListTask::kStateRunning;
}

void ArtListTaskQueue::addTask(std::unique_ptr<ArtListTask> task, const brelo::File& folder) {
    if (!task) {
        return;
    }
    task->setOwner(owner);
    task->setArtTool(artTool);
    task->setSite(site);
    task->setDirectory(folder);
    task->setListener(this);
    queue.push_back(std::move(task));
    if (!isTaskRunning() && canStart()) {
        startNextTask();
    }
}

void ArtListTaskQueue::startNextTask() {
    if (!canStart()) {
        return;
    }
    if (runningTask) {
        int32_t state = runningTask->getState();
        if (state == ArtListTask::kStateRunning) {
            return;
        }
        if (state == ArtListTask::kStateNotStarted) {
            // Taken earlier while the control showed another folder: it goes before the queue.
            site->finishAnimations();
            runningTask->start();
            return;
        }
        disposeRunningTask();
    }
    if (queue.empty()) {
        return;
    }
    runningTask = std::move(queue.front());
    queue.pop_front();
    site->finishAnimations();
    runningTask->start();
}

void ArtListTaskQueue::removeTask(ArtListTask* task) {
    if (task == nullptr) {
        return;
    }
    if (task == runningTask.get()) {
        if (task->getState() == ArtListTask::kStateRunning) {
            task->cancel();
        }
        return;
    }
    auto found = std::find_if(queue.begin(), queue.end(), [task](const auto& entry) { return entry.get() == task; });
    if (found != queue.end()) {
        queue.erase(found);
    }
}

void ArtListTaskQueue::cancelBackgroundTasks() {
    static constexpr int32_t kBackgroundTypes[] = {
        ArtListTask::kTypeCheckThumbnail,  ArtListTask::kTypeCheckRemovedArt,    ArtListTask::kTypeAutomaticImport,
        ArtListTask::kTypeMigration,       ArtListTask::kTypeAutomaticRestore,   ArtListTask::kTypeCloudSynchronize,
        ArtListTask::kTypeRemove,
    };
    // A terminated task would otherwise hand its turn to the next background task, which would
    // start only to be stopped a moment later.
    holding = true;
    for (int32_t type : kBackgroundTypes) {
        removeTask(findTask(type));
    }
    ArtListTask* upload = findTask(ArtListTask::kTypeBrushPatternUpload);
    if (upload != nullptr && !upload->isShowingBlockingProgress()) {
        removeTask(upload);
    }
    holding = false;
    if (!isTaskRunning() && canStart()) {
        startNextTask();
    }
}

void ArtListTaskQueue::cancelRunningTask() {
    if (isTaskRunning()) {
        runningTask->cancel();
    }
}

void ArtListTaskQueue::disposeRunningTask() {
    if (!runningTask) {
        return;
    }
    // Never deleted inside its own report: the deletion runs after the current main-thread work.
    if (brelo::ThreadManager::isInitialized()) {
        brelo::ThreadManager::postMainThreadTask(
            std::make_unique<brelo::DelayedDeleteTask<ArtListTask>>(std::move(runningTask)), 0);
    }
    runningTask.reset();
}

ArtListTask* ArtListTaskQueue::findTask(int32_t type) const {
    if (runningTask && runningTask->getTaskType() == type) {
        int32_t state = runningTask->getState();
        if (state == ArtListTask::kStateNotStarted || state == ArtListTask::kStateRunning ||
            state == ArtListTask::kStateCancelRequested) {
            return runningTask.get();
        }
    }
    for (const auto& entry : queue) {
        if (entry->getTaskType() == type) {
            return entry.get();
        }
    }
    return nullptr;
}

void ArtListTaskQueue::onArtListTaskStart(ArtListTask* task) {
    if (listener != nullptr) {
        listener->onArtListTaskStart(task);
    }
}

template <typename Report>
void ArtListTaskQueue::handleEnd(ArtListTask* task, Report report) {
    if (task != runningTask.get()) {
        return;
    }
    if (listener != nullptr) {
        (listener->*report)(task);
    }
    // The listener may have cleared the queue or replaced the running task meanwhile.
    if (task != runningTask.get()) {
        return;
    }
    disposeRunningTask();
    if (!holding && canStart()) {
        startNextTask();
    }
}

void ArtListTaskQueue::onArtListTaskFinish(ArtListTask* task) {
    handleEnd(task, &ArtListTaskEventListener::onArtListTaskFinish);
}

void ArtListTaskQueue::onArtListTaskCancel(ArtListTask* task) {
    handleEnd(task, &ArtListTaskEventListener::onArtListTaskCancel);
}

void ArtListTaskQueue::onArtListTaskTerminate(ArtListTask* task) {
    handleEnd(task, &ArtListTaskEventListener::onArtListTaskTerminate);
}

}  // namespace veskpaint

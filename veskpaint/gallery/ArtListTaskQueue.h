#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "brelo/io/File.h"
#include "veskpaint/gallery/ArtListTaskEventListener.h"

namespace veskpaint {

class ArtListTask;
class ArtListTaskSite;
class ArtTool;

// The gallery's tasks, run first in, first out and one at a time on the main thread's say. A task
// is queued (owned here), running (owned here until its end report has been handled) or posted for
// deletion. Tasks only start while the screen may start them (canStart); the screen calls
// startNextTask again when it comes back.
class ArtListTaskQueue : public ArtListTaskEventListener {
public:
    // listener hears every start and end of the running task before the queue moves on.
    ArtListTaskQueue(ArtListTaskSite* site, ArtListTaskEventListener* listener, std::function<bool()> canStart);
    ~ArtListTaskQueue() override;
    ArtListTaskQueue(const ArtListTaskQueue&) = delete;
    ArtListTaskQueue& operator=(const ArtListTaskQueue&) = delete;

    void setArtTool(ArtTool* value) { artTool = value; }
    void setOwner(void* value) { owner = value; }

    // Queues the task for folder and starts it when nothing runs; null is ignored.
    void addTask(std::unique_ptr<ArtListTask> task, const brelo::File& folder);
    void startNextTask();
    // A queued task is deleted unreported; the running one is cancelled and reports its end.
    void removeTask(ArtListTask* task);
    // Drops the background work (checks, imports, migration, restoration, cloud synchronisation,
    // removals, and uploads that show no progress) so that the user's own work starts at once.
    void cancelBackgroundTasks();
    // Cancels the running task when it runs; what is queued stays.
    void cancelRunningTask();
    void disposeRunningTask();

    ArtListTask* getRunningTask() const { return runningTask.get(); }
    int32_t getRunningTaskState() const;
    bool isTaskRunning() const;
    // The queued or running task of a kind, for kinds that are queued at most once.
    ArtListTask* findTask(int32_t type) const;
    size_t getQueuedCount() const { return queue.size(); }

    void onArtListTaskStart(ArtListTask* task) override;
    void onArtListTaskFinish(ArtListTask* task) override;
    void onArtListTaskCancel(ArtListTask* task) override;
    void onArtListTaskTerminate(ArtListTask* task) override;

private:
    template <typename Report>
    void handleEnd(ArtListTask* task, Report report);

    ArtListTaskSite* site;
    ArtListTaskEventListener* listener;
    std::function<bool()> canStart;
    ArtTool* artTool = nullptr;
    void* owner = nullptr;
    std::deque<std::unique_ptr<ArtListTask>> queue;
    std::unique_ptr<ArtListTask> runningTask;
    bool holding = false;
};

}  // namespace veskpaint

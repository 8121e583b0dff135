#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "brelo/io/File.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/support/WaitSupport.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/gallery/ArtListTask.h"
#include "veskpaint/gallery/ArtListTaskQueue.h"
#include "veskpaint/gallery/ArtListTaskSite.h"

namespace veskpaint::test {
namespace {

// Shared by the tasks of one test: how many work at once, the most seen, and who was deleted.
struct TaskLog {
    std::atomic<int> working{0};
    std::atomic<int> mostWorking{0};
    std::vector<std::string> deleted;
};

// Works until its gate opens (or it is asked to stop); ends itself instead of finishing when told.
class GateTask : public ArtListTask {
public:
    GateTask(TaskLog* log, std::string name, int32_t type = kTypeDuplicate, bool endsItself = false)
        : log(log), name(std::move(name)), type(type), endsItself(endsItself) {}
    ~GateTask() override {
        brelo::ThreadManager::joinThread(this, 0);
        log->deleted.push_back(name);
    }
    int32_t getTaskType() const override { return type; }
    const std::string& getName() const { return name; }
    brelo::testing::Gate gate;

protected:
    bool run() override {
        int now = ++log->working;
        int most = log->mostWorking.load();
        while (now > most && !log->mostWorking.compare_exchange_weak(most, now)) {
        }
        gate.wait();
        --log->working;
        return !endsItself;
    }
    void onCancelRequested() override { gate.open(); }

private:
    TaskLog* log;
    std::string name;
    int32_t type;
    bool endsItself;
};

class FolderSite : public ArtListTaskSite {
public:
    brelo::File getShownFolder() const override { return shown; }
    void finishAnimations() override { ++animationEnds; }
    brelo::File shown{"."};
    int animationEnds = 0;
};

// Records reports as "start A", "finish A", ... and checks that a reported task is still alive.
class ReportLog : public ArtListTaskEventListener {
public:
    void onArtListTaskStart(ArtListTask* task) override { add("start", task); }
    void onArtListTaskFinish(ArtListTask* task) override { add("finish", task); }
    void onArtListTaskCancel(ArtListTask* task) override { add("cancel", task); }
    void onArtListTaskTerminate(ArtListTask* task) override { add("terminate", task); }
    void add(const char* what, ArtListTask* task) {
        EXPECT_TRUE(brelo::ThreadManager::isMainThread());
        events.push_back(std::string(what) + " " + static_cast<GateTask*>(task)->getName());
    }
    std::vector<std::string> events;
};

class ArtListTaskQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        queue = std::make_unique<ArtListTaskQueue>(&site, &reports, [this] { return canStart; });
        queue->setArtTool(&artTool);
    }

    void TearDown() override {
        queue.reset();
        brelo::ThreadManager::getInstance()->executeMainThreadWork();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
    }

    GateTask* add(const std::string& name, int32_t type = ArtListTask::kTypeDuplicate, bool endsItself = false,
                  const char* folder = ".") {
        auto task = std::make_unique<GateTask>(&log, name, type, endsItself);
        GateTask* raw = task.get();
        queue->addTask(std::move(task), brelo::File(folder));
        return raw;
    }

    bool pumpUntilEvents(size_t count) {
        return callback.pumpUntil([&] { return reports.events.size() >= count; });
    }
    bool pumpUntilDeleted(size_t count) {
        return callback.pumpUntil([&] { return log.deleted.size() >= count; });
    }

    brelo::testing::RecordingCallback callback;
    ArtTool artTool{0};
    TaskLog log;
    FolderSite site;
    ReportLog reports;
    bool canStart = true;
    std::unique_ptr<ArtListTaskQueue> queue;
};

TEST_F(ArtListTaskQueueTest, RunsTasksOneAtATimeInArrivalOrderAndDeletesEachAfterItsReport) {
    GateTask* a = add("A");
    GateTask* b = add("B", ArtListTask::kTypeMove, true);
    GateTask* c = add("C");
    EXPECT_EQ(queue->getRunningTask(), a);
    EXPECT_EQ(queue->getQueuedCount(), 2u);
    EXPECT_EQ(reports.events, (std::vector<std::string>{"start A"}));
    // Opened out of order: B and C may only work after A has ended.
    c->gate.open();
    b->gate.open();
    a->gate.open();
    ASSERT_TRUE(pumpUntilDeleted(3));
    EXPECT_EQ(reports.events,
              (std::vector<std::string>{"start A", "finish A", "start B", "cancel B", "start C", "finish C"}));
    EXPECT_EQ(log.deleted, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(log.mostWorking.load(), 1);
    EXPECT_EQ(queue->getRunningTask(), nullptr);
}

TEST_F(ArtListTaskQueueTest, WaitsWhileTheScreenCannotStartTasks) {
    canStart = false;
    GateTask* a = add("A");
    add("B");
    EXPECT_EQ(queue->getRunningTask(), nullptr);
    EXPECT_EQ(a->getState(), ArtListTask::kStateNotStarted);
    queue->startNextTask();
    EXPECT_EQ(queue->getRunningTask(), nullptr);

    canStart = true;
    queue->startNextTask();
    ASSERT_EQ(queue->getRunningTask(), a);
    EXPECT_EQ(a->getState(), ArtListTask::kStateRunning);
    // A end that arrives while another screen is current leaves the next task waiting.
    canStart = false;
    a->gate.open();
    ASSERT_TRUE(pumpUntilEvents(2));
    EXPECT_EQ(queue->getRunningTask(), nullptr);
    EXPECT_EQ(queue->getQueuedCount(), 1u);
    canStart = true;
    queue->startNextTask();
    EXPECT_EQ(reports.events.back(), "start B");
    queue->getRunningTask()->cancel();
}

TEST_F(ArtListTaskQueueTest, ATaskForAnotherFolderStaysUnstartedAndIsTriedBeforeTheQueue) {
    GateTask* a = add("A", ArtListTask::kTypeDuplicate, false, "Folder");
    ASSERT_EQ(queue->getRunningTask(), a);
    EXPECT_EQ(a->getState(), ArtListTask::kStateNotStarted);
    GateTask* b = add("B");
    EXPECT_EQ(queue->getRunningTask(), a);
    EXPECT_EQ(b->getState(), ArtListTask::kStateNotStarted);
    EXPECT_TRUE(reports.events.empty());

    site.shown = brelo::File("Folder");
    int animationEnds = site.animationEnds;
    queue->startNextTask();
    EXPECT_EQ(site.animationEnds, animationEnds + 1);
    EXPECT_EQ(a->getState(), ArtListTask::kStateRunning);
    EXPECT_EQ(reports.events, (std::vector<std::string>{"start A"}));
    a->gate.open();
    ASSERT_TRUE(pumpUntilEvents(2));
    // B was queued for the top folder, which is no longer shown: it waits in its turn.
    EXPECT_EQ(queue->getRunningTask(), b);
    EXPECT_EQ(b->getState(), ArtListTask::kStateNotStarted);
}

TEST_F(ArtListTaskQueueTest, RemovingAQueuedTaskDeletesItUnreportedAndTheRunningOneTerminatesOnce) {
    GateTask* a = add("A");
    GateTask* b = add("B");
    add("C");
    queue->removeTask(b);
    EXPECT_EQ(log.deleted, (std::vector<std::string>{"B"}));
    queue->removeTask(nullptr);
    GateTask stranger(&log, "stranger");
    queue->removeTask(&stranger);

    queue->removeTask(a);
    EXPECT_EQ(a->getState(), ArtListTask::kStateCancelled);
    // The termination moved the queue on at once.
    ASSERT_TRUE(pumpUntilEvents(3));
    EXPECT_EQ(reports.events, (std::vector<std::string>{"start A", "terminate A", "start C"}));
    queue->getRunningTask()->cancel();
    ASSERT_TRUE(pumpUntilDeleted(3));
    EXPECT_EQ(std::count(reports.events.begin(), reports.events.end(), "terminate A"), 1);
}

TEST_F(ArtListTaskQueueTest, BackgroundTasksGiveWayButAnUploadTheUserWatchesStays) {
    add("check", ArtListTask::kTypeCheckThumbnail);
    add("import", ArtListTask::kTypeAutomaticImport);
    auto upload = std::make_unique<GateTask>(&log, "upload", ArtListTask::kTypeBrushPatternUpload);
    upload->setShowsBlockingProgress(true);
    GateTask* watched = upload.get();
    queue->addTask(std::move(upload), brelo::File("."));
    GateTask* user = add("duplicate", ArtListTask::kTypeDuplicate);
    EXPECT_EQ(queue->findTask(ArtListTask::kTypeAutomaticImport)->getTaskType(), ArtListTask::kTypeAutomaticImport);

    queue->cancelBackgroundTasks();
    EXPECT_EQ(queue->findTask(ArtListTask::kTypeCheckThumbnail), nullptr);
    EXPECT_EQ(queue->findTask(ArtListTask::kTypeAutomaticImport), nullptr);
    EXPECT_EQ(queue->findTask(ArtListTask::kTypeBrushPatternUpload), watched);
    EXPECT_EQ(queue->getRunningTask(), watched);
    watched->gate.open();
    ASSERT_TRUE(pumpUntilEvents(5));
    EXPECT_EQ(reports.events, (std::vector<std::string>{"start check", "terminate check", "start upload",
                                                        "finish upload", "start duplicate"}));
    // The import was dropped from the queue before it could start.
    EXPECT_EQ(std::count(log.deleted.begin(), log.deleted.end(), "import"), 1);

    // An upload without its progress window is background work too.
    auto quiet = std::make_unique<GateTask>(&log, "quiet", ArtListTask::kTypeBrushPatternUpload);
    queue->addTask(std::move(quiet), brelo::File("."));
    queue->cancelBackgroundTasks();
    EXPECT_EQ(queue->findTask(ArtListTask::kTypeBrushPatternUpload), nullptr);
    user->gate.open();
    ASSERT_TRUE(pumpUntilEvents(6));
}

TEST_F(ArtListTaskQueueTest, DestroyingTheQueueStopsTheRunningTaskWithoutReports) {
    GateTask* a = add("A");
    add("B");
    ASSERT_EQ(a->getState(), ArtListTask::kStateRunning);
    queue.reset();
    EXPECT_EQ(reports.events, (std::vector<std::string>{"start A"}));
    EXPECT_EQ(log.deleted.size(), 2u);
}

}  // namespace
}  // namespace veskpaint::test

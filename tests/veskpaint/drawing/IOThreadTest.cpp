#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "PaintVectorFileTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/support/WaitSupport.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/drawing/IOThread.h"
#include "veskpaint/drawing/UndoCacheFile.h"

namespace veskpaint {
namespace {

using brelo::testing::Gate;
using test::readAll;
using test::serialized;

std::unique_ptr<UndoCacheChunk> undoRecord(double time, int32_t layer) {
    auto record = std::make_unique<UndoCacheChunk>();
    record->setOperationTime(time);
    record->LayerID = layer;
    record->Type = static_cast<int32_t>(UndoImageType::CanUndo);
    return record;
}

// Records what the worker tells, in order; can hold the worker inside a task's start.
class TaskRecorder : public IOThreadTaskEventListener {
public:
    void onIOThreadTaskStart(int tag) override {
        if (tag == holdTag) {
            entered.open();
            release.wait();
        }
        add("start " + std::to_string(tag));
    }
    void onIOThreadTaskEnd(int tag) override { add("end " + std::to_string(tag)); }
    void onIOThreadTaskError(IOThreadData* task, brelo::Exception* error) override {
        add("error " + std::to_string(task->tag));
        errorCode = error->getCode();
    }
    std::vector<std::string> get() {
        std::lock_guard<std::mutex> guard(mutex);
        return events;
    }

    int holdTag = -1;
    Gate entered;
    Gate release;
    uint64_t errorCode = 0;

private:
    void add(std::string event) {
        std::lock_guard<std::mutex> guard(mutex);
        events.push_back(std::move(event));
    }
    std::mutex mutex;
    std::vector<std::string> events;
};

class IOThreadTest : public ::testing::Test, protected test::DrawingFolderFixture {
protected:
    void SetUp() override {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        VectorFileServices::setInstance(&services);
        drawing = openFile();
        drawing->createCanvas(1.0, 1400, 10, 10, U"ID", U"art", U"me", 1, 1, ArtType::Illustration, nullptr, nullptr);
        undoCache = std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5);
        io = std::make_unique<IOThread>(drawing.get(), undoCache.get(), nullptr);
    }
    void TearDown() override {
        if (io) {
            brelo::ThreadManager::joinThread(io.get(), IOThread::kThreadId);
        }
        io.reset();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
        VectorFileServices::setInstance(nullptr);
    }
    void start() { brelo::ThreadManager::startThread(io.get(), IOThread::kThreadId, IOThread::kThreadName, nullptr); }
    void queue(IOThreadData task, int tag) {
        task.tag = tag;
        task.listener = &recorder;
        io->addTask(std::move(task));
    }
    static std::unique_ptr<Chunk> edit(double time) {
        auto chunk = test::endEdit(time);
        chunk->setOperationTime(time);
        return chunk;
    }

    brelo::testing::RecordingCallback callback;
    test::RecordingServices services;
    std::unique_ptr<PaintVectorFile> drawing;
    std::unique_ptr<UndoCacheFile> undoCache;
    std::unique_ptr<IOThread> io;
    TaskRecorder recorder;
};

// The worker is held inside a task while the main thread queues 40 more: queuing never
// waits for it, and everything runs afterwards in queue order.
TEST_F(IOThreadTest, QueuingNeverWaitsForTheWorkerAndTasksRunInOrder) {
    start();
    const std::string before = readAll(zefPath());
    recorder.holdTag = 0;
    queue(IOThread::createAddChunkTask(edit(0)), 0);
    ASSERT_TRUE(recorder.entered.wait());
    std::string expected = before + serialized(*edit(0));
    for (int tag = 1; tag <= 40; ++tag) {
        if (tag % 2 == 1) {
            queue(IOThread::createAddChunkTask(edit(tag)), tag);
            expected += serialized(*edit(tag));
        } else {
            queue(IOThread::createAddUndoCacheChunkTask(undoRecord(tag, 1)), tag);
        }
    }
    EXPECT_EQ(io->getTaskCount(), 41);
    recorder.release.open();
    io->waitForEmpty();
    std::vector<std::string> events;
    for (int tag = 0; tag <= 40; ++tag) {
        events.push_back("start " + std::to_string(tag));
        events.push_back("end " + std::to_string(tag));
    }
    EXPECT_EQ(recorder.get(), events);
    EXPECT_EQ(readAll(zefPath()), expected);
    EXPECT_EQ(undoCache->getPosition(), undoCache->getTotalLength());
    EXPECT_EQ(undoCache->getTotalLength(), 20 * static_cast<int64_t>(serialized(*undoRecord(2, 1)).size()));
}

// A failed task takes the tasks behind it along, and later tasks are refused: the files
// keep the history up to the failure and nothing after a hole.
TEST_F(IOThreadTest, AfterAFailureLaterTasksAreRefusedAndTheFilesKeepAPrefix) {
    start();
    const std::string before = readAll(zefPath());
    queue(IOThread::createAddChunkTask(edit(1)), 1);
    queue(IOThread::createAddUndoCacheChunkTask(undoRecord(2, 1)), 2);
    queue(IOThread::createAddChunkTask(edit(3)), 3);
    io->waitForEmpty();
    // Cut the undo cache behind its position so that the next undo record has nowhere to go.
    undoCache->getLatterFile()->setFilePosition(0);
    undoCache->getLatterFile()->truncateNowPosition();
    recorder.holdTag = 4;
    queue(IOThread::createAddUndoCacheChunkTask(undoRecord(4, 1)), 4);
    ASSERT_TRUE(recorder.entered.wait());
    queue(IOThread::createAddChunkTask(edit(5)), 5);
    recorder.release.open();
    io->waitForEmpty();
    queue(IOThread::createAddChunkTask(edit(6)), 6);
    io->waitForEmpty();
    EXPECT_TRUE(io->getHasFailed());
    EXPECT_EQ(recorder.errorCode, UndoCacheFile::kPositionOutside);
    const std::vector<std::string> events = {"start 1", "end 1", "start 2", "end 2", "start 3", "end 3", "start 4", "error 4"};
    EXPECT_EQ(recorder.get(), events);
    EXPECT_EQ(readAll(zefPath()), before + serialized(*edit(1)) + serialized(*edit(3)));
    ASSERT_EQ(services.kinds, std::vector<int32_t>{IOThread::kRefusedOnQueue});
    EXPECT_NE(services.reports[0].find("Task type: 0\nChunk: "), std::string::npos);
}

TEST_F(IOThreadTest, ClosedThreadRefusesAndReportsTasks) {
    start();
    io->setClosed();
    queue(IOThread::createTruncateUndoCacheTask(), 1);
    io->waitForEmpty();
    EXPECT_TRUE(recorder.get().empty());
    ASSERT_EQ(services.reports.size(), 1U);
    EXPECT_EQ(services.reports[0], "Task type: 3\nChunk: nullptr\n");
    EXPECT_EQ(services.kinds[0], IOThread::kRefusedOnQueue);
}

TEST_F(IOThreadTest, PausedWorkerLeavesItsQueueAndCancellingEndsIt) {
    start();
    io->waitForEmpty();
    io->setPaused(true);
    const std::string before = readAll(zefPath());
    queue(IOThread::createAddChunkTask(edit(1)), 1);
    queue(IOThread::createAddChunkTask(edit(2)), 2);
    EXPECT_EQ(io->getTaskCount(), 2);
    brelo::ThreadManager::joinThread(io.get(), IOThread::kThreadId);
    EXPECT_EQ(io->getTaskCount(), 0);
    EXPECT_TRUE(recorder.get().empty());
    EXPECT_EQ(readAll(zefPath()), before);
    // Not running: waiting returns at once and tasks are dropped unreported.
    io->waitForEmpty();
    queue(IOThread::createAddChunkTask(edit(3)), 3);
    EXPECT_EQ(io->getTaskCount(), 0);
    EXPECT_TRUE(services.reports.empty());
}

TEST_F(IOThreadTest, StagedUndoRecordsMoveAsTheirLastGroup) {
    const std::string stagedPath = editingDirectory() + "/impUndo.tmp";
    std::filesystem::create_directories(editingDirectory());
    VectorFile staged(brelo::String::fromUtf8Text(stagedPath), false);
    io = std::make_unique<IOThread>(drawing.get(), undoCache.get(), &staged);
    start();
    for (double time : {1.0, 2.0, 2.0}) {
        queue(IOThread::createAddImpUndoChunkTask(undoRecord(time, static_cast<int32_t>(time * 10))), 0);
    }
    queue(IOThread::createMoveImpUndoChunksTask(), 0);
    io->waitForEmpty();
    brelo::ThreadManager::joinThread(io.get(), IOThread::kThreadId);
    io.reset();
    EXPECT_EQ(staged.getFileLength(), 0);
    std::vector<double> times;
    undoCache->moveChunkPositionTop();
    while (undoCache->getPosition() > 0) {
        times.push_back(undoCache->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"t")->getOperationTime());
        if (undoCache->isPointingLastChunk()) {
            break;
        }
        undoCache->forwardPosition();
    }
    EXPECT_EQ(times, (std::vector<double>{2.0, 2.0}));
}

TEST_F(IOThreadTest, NewestQueuedUndoRecordTellsWhetherTheLayerHasAFullImage) {
    start();
    recorder.holdTag = 1;
    queue(IOThread::createTruncateUndoCacheTask(), 1);
    ASSERT_TRUE(recorder.entered.wait());
    auto full = undoRecord(1, 7);
    full->Type = static_cast<int32_t>(UndoImageType::NormalFull);
    queue(IOThread::createAddUndoCacheChunkTask(undoRecord(1, 7)), 2);
    queue(IOThread::createAddUndoCacheChunkTask(std::move(full)), 3);
    EXPECT_TRUE(io->isLatestLayerUndoCacheFull(7));
    EXPECT_FALSE(io->isLatestLayerUndoCacheFull(8));
    recorder.release.open();
    io->waitForEmpty();
    EXPECT_TRUE(io->isLatestLayerUndoCacheFull(7));
}

}  // namespace
}  // namespace veskpaint

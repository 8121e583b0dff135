#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "PaintVectorFileTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/support/WaitSupport.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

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
        io = std::make_unique<IOThread>(drawing.get(), undoCache.get(), nullptr, imageDirectory());
    }
    brelo::String imageDirectory() const { return brelo::String::fromUtf8Text(root + "/ioimage"); }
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
    // The end of the last task is told after it left the queue.
    ASSERT_TRUE(brelo::testing::waitUntil([this] { return recorder.get().size() == 82; }));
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
    io = std::make_unique<IOThread>(drawing.get(), undoCache.get(), &staged, imageDirectory());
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

void fillPattern(brelo::PlainImageInner<true>* image, uint8_t seed) {
    uint8_t* pixels = image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    for (int32_t i = 0; i < image->getByteLength(); ++i) {
        // Runs of the transparent colour and literal pixels, so that both codings are used.
        pixels[i] = (i / 64) % 3 == 0 ? 0xff : static_cast<uint8_t>(i * 7 + seed);
    }
}

std::string pixelBytes(const brelo::PlainImageInner<true>& image) {
    const uint8_t* pixels = image.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    return std::string(reinterpret_cast<const char*>(pixels), static_cast<size_t>(image.getByteLength()));
}

TEST_F(IOThreadTest, ImagesOverTheLimitGoToFilesAndReadBackEqual) {
    start();
    const uint32_t white = 0xffffffffu;
    IOThreadImageId first = io->createImage(16, 8, white, [](brelo::PlainImageInner<true>* image) { fillPattern(image, 1); });
    IOThreadImageId second = io->createImage(8, 8, white, [](brelo::PlainImageInner<true>* image) { fillPattern(image, 2); });
    EXPECT_EQ(first.getImageId(), 0);
    EXPECT_EQ(second.getImageId(), 1);
    brelo::PlainImageInner<true> expectFirst(16, 8, brelo::PixelDataFormat::RGBA8bit);
    fillPattern(&expectFirst, 1);
    // At the limit nothing moves.
    io->setUnsavedMemoryLimit((16 * 8 + 8 * 8) * 4);
    EXPECT_FALSE(io->hasPendingWork());
    io->setUnsavedMemoryLimit(0);
    io->waitForMemoryReduction();
    EXPECT_TRUE(io->isImageSaved(0));
    EXPECT_TRUE(io->isImageSaved(1));
    EXPECT_FALSE(io->isImageInMemory(0));
    EXPECT_TRUE(std::filesystem::exists(io->getImageFilePath(0).toUtf8()));
    {
        IOThreadImageBuffer buffer = first.getImageBuffer();
        ASSERT_NE(buffer.getImage(), nullptr);
        EXPECT_EQ(pixelBytes(*buffer.getImage()), pixelBytes(expectFirst));
    }
    // The last buffer of a saved image gives its memory back.
    EXPECT_FALSE(io->isImageInMemory(0));
    const std::string secondFile = io->getImageFilePath(1).toUtf8();
    { IOThreadImageId ended(std::move(second)); }
    EXPECT_FALSE(io->isImageStored(1));
    EXPECT_FALSE(std::filesystem::exists(secondFile));
    EXPECT_EQ(second.getImageId(), -1);
}

TEST_F(IOThreadTest, UndoTaskWritesTheStoredPixels) {
    start();
    IOThreadImageId image = io->createImage(4, 4, 0xffffffffu, [](brelo::PlainImageInner<true>* pixels) { fillPattern(pixels, 5); });
    brelo::PlainImageInner<true> expected(4, 4, brelo::PixelDataFormat::RGBA8bit);
    fillPattern(&expected, 5);
    const int32_t id = image.getImageId();
    queue(IOThread::createAddUndoCacheChunkTask(undoRecord(1, 3), std::move(image)), 1);
    io->waitForEmpty();
    // The task's id ended with the task.
    EXPECT_FALSE(io->isImageStored(id));
    const std::string referencePath = root + "/reference.img";
    {
        VectorFile reference(brelo::String::fromUtf8Text(referencePath), false);
        brelo::ByteArrayInputStream pixels(expected.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit), expected.getByteLength());
        reference.addUndoCacheChunkDirect(undoRecord(1, 3).get(), pixels);
    }
    undoCache->setRemoveFilesOnDestroy(false);
    const std::string written = readAll(undoCache->getLatterFile()->getPath().toUtf8());
    EXPECT_EQ(written, readAll(referencePath));
}

TEST_F(IOThreadTest, ImageFileOfOnlyASizeReadsAsTheTransparentColour) {
    const std::string path = root + "/header-only.dat";
    test::writeAll(path, std::string("\0\0\0\2\0\0\0\3", 8));
    std::unique_ptr<brelo::PlainImageInner<true>> image = io->readImageFile(brelo::String::fromUtf8Text(path));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 3);
    const std::string pixels = pixelBytes(*image);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        uint32_t value = 0;
        std::memcpy(&value, pixels.data() + i, 4);
        EXPECT_EQ(value, 0xffffffu) << i;
    }
    EXPECT_EQ(io->readImageFile(brelo::String::fromUtf8Text(root + "/missing.dat")), nullptr);
}

TEST_F(IOThreadTest, DestroyedThreadEmptiesItsHandles) {
    IOThreadImageId image = io->createImage(2, 2, 0, nullptr);
    IOThreadImageBuffer buffer = image.getImageBuffer();
    io.reset();
    EXPECT_EQ(image.getIOThread(), nullptr);
    EXPECT_EQ(image.getImageId(), -1);
    EXPECT_EQ(buffer.getIOThread(), nullptr);
    EXPECT_EQ(buffer.getImage(), nullptr);
}

}  // namespace
}  // namespace veskpaint

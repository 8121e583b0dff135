#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "PaintVectorFileTestSupport.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {
namespace {

using test::readAll;
using test::serialized;

constexpr int32_t kImageSide = 16;

std::unique_ptr<EndEditChunk> editRecord(int32_t index) {
    auto chunk = test::endEdit(index);
    chunk->setOperationTime(index);
    return chunk;
}

std::unique_ptr<UndoCacheChunk> undoRecordOf(int32_t index) {
    auto record = std::make_unique<UndoCacheChunk>();
    record->setOperationTime(index);
    record->LayerID = index % 3;
    record->Type = static_cast<int32_t>(UndoImageType::CanUndo);
    record->ImageWidth = kImageSide;
    record->ImageHeight = kImageSide;
    return record;
}

// Tells the parent over the pipe each edit whose two tasks have ended.
class EditReporter : public IOThreadTaskEventListener {
public:
    explicit EditReporter(int fd) : fd(fd) {}
    void onIOThreadTaskEnd(int tag) override {
        if (tag % 2 == 1) {
            const int32_t edit = tag / 2;
            if (write(fd, &edit, sizeof edit) != sizeof edit) {
                _exit(4);
            }
        }
    }

private:
    int fd;
};

// The child: records edits through the real IO thread until it is killed.
[[noreturn]] void recordEditsUntilKilled(test::DrawingFolderFixture& folder, int reportFd) {
    brelo::testing::RecordingCallback callback;
    brelo::ThreadManager::initialize(&callback);
    brelo::ThreadManager::setMainThread();
    auto drawing = std::make_unique<PaintVectorFile>(folder.tool.get(), folder.folder(),
                                                     brelo::String::fromUtf8Text(folder.zefPath()), folder.artInfo,
                                                     PaintVectorFileFixType::None, nullptr);
    UndoCacheFile undoCache(folder.tool.get(), folder.folder(), U"art", nullptr, UndoCacheFile::kCurrentVersion);
    undoCache.setRemoveFilesOnDestroy(false);
    // Small, so that compaction and its swap of part files run often before the kill.
    undoCache.setCompactionThreshold(1024);
    IOThread io(drawing.get(), &undoCache, nullptr, brelo::String::fromUtf8Text(folder.root + "/ioimage"));
    EditReporter reporter(reportFd);
    brelo::ThreadManager::startThread(&io, IOThread::kThreadId, IOThread::kThreadName, nullptr);
    for (int32_t edit = 0;; ++edit) {
        IOThreadData undo = IOThread::createAddUndoCacheChunkTask(undoRecordOf(edit));
        undo.image = std::make_unique<brelo::PlainImageInner<true>>(kImageSide, kImageSide, brelo::PixelDataFormat::RGBA8bit);
        undo.image->fillRgba(static_cast<uint8_t>(edit), 0x40, 0x80, 0xff);
        undo.tag = edit * 2;
        undo.listener = &reporter;
        io.addTask(std::move(undo));
        IOThreadData add = IOThread::createAddChunkTask(editRecord(edit));
        add.tag = edit * 2 + 1;
        add.listener = &reporter;
        io.addTask(std::move(add));
        io.waitWhile([&io] { return io.getTaskCount() > 8; });
    }
}

class IOThreadKillTest : public ::testing::Test, protected test::DrawingFolderFixture {};

// A child records edits and is killed at a random moment; every edit it reported survives,
// byte-equal and in order, in the drawing file and in the undo cache.
TEST_F(IOThreadKillTest, ReportedEditsSurviveAKill) {
    const char* configured = std::getenv("VESKPAINT_KILL_RUNS");
    const int runs = configured != nullptr ? std::max(1, std::atoi(configured)) : 12;
    std::mt19937 random(20261218);
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        std::error_code ignored;
        std::filesystem::remove_all(root + "/gallery", ignored);
        std::filesystem::create_directories(root + "/gallery");
        {
            auto drawing = openFile();
            drawing->createCanvas(1.0, 1400, 32, 32, U"ID", U"art", U"me", 1, 1, ArtType::Illustration, nullptr, nullptr);
        }
        const std::string head = readAll(zefPath());
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            try {
                recordEditsUntilKilled(*this, reports[1]);
            } catch (...) {
                _exit(5);
            }
        }
        close(reports[1]);
        const int wanted = std::uniform_int_distribution<int>(0, 40)(random);
        const int delay = std::uniform_int_distribution<int>(0, 3000)(random);
        std::vector<int32_t> reported;
        int32_t edit = 0;
        while (static_cast<int>(reported.size()) < wanted && read(reports[0], &edit, sizeof edit) == sizeof edit) {
            reported.push_back(edit);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delay);
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(child, SIGKILL);
        while (read(reports[0], &edit, sizeof edit) == sizeof edit) {
            reported.push_back(edit);
        }
        close(reports[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << status;
        for (size_t i = 0; i < reported.size(); ++i) {
            ASSERT_EQ(reported[i], static_cast<int32_t>(i));
        }

        std::string expected = head;
        for (size_t i = 0; i < reported.size(); ++i) {
            expected += serialized(*editRecord(static_cast<int32_t>(i)));
        }
        {
            // Opened as opening cuts before a repair.
            auto reopened = openFile(PaintVectorFileFixType::Automatic);
            EXPECT_GE(reopened->getFileLength(), static_cast<int64_t>(expected.size()));
        }
        EXPECT_EQ(readAll(zefPath()).substr(0, expected.size()), expected);

        UndoCacheFile undoCache(tool.get(), folder(), U"art", nullptr, UndoCacheFile::kCurrentVersion);
        if (undoCache.getHasDamagedFile()) {
            undoCache.truncateDamagedChunks(0);
        }
        // Compaction folds the records before the latter file's first undo point; what stays
        // is an unbroken run of records that reaches the last reported edit.
        undoCache.moveChunkPositionTop();
        std::vector<double> times;
        while (undoCache.getPosition() > 0) {
            times.push_back(
                undoCache.getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"kill test")->getOperationTime());
            if (undoCache.isPointingLastChunk()) {
                break;
            }
            undoCache.forwardPosition();
        }
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_EQ(times[i], times[i - 1] + 1);
        }
        if (!reported.empty()) {
            ASSERT_FALSE(times.empty());
            EXPECT_GE(times.back(), static_cast<double>(reported.size() - 1));
        }
    }
}

}  // namespace
}  // namespace veskpaint

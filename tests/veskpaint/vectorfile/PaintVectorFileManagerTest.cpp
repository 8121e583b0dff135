#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "PaintVectorFileTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/support/WaitSupport.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/vectorfile/PaintVectorFileManager.h"
#include "veskpaint/vectorfile/PaintVectorFileManagerListener.h"

namespace veskpaint {
namespace {

using test::readAll;
using test::serialized;
using test::writeAll;

class OpenRecorder : public PaintVectorFileManagerListener {
public:
    void onPaintVectorFileOpened(PaintVectorFileManager*, const brelo::String&, PaintVectorFileScope opened) override {
        scope = std::move(opened);
        events.push_back("opened");
    }
    void onPaintVectorFileOpenFailed(PaintVectorFileManager*, const brelo::String&, int code, const brelo::String& message) override {
        events.push_back("failed " + std::to_string(code) + " " + message.toUtf8());
    }
    void onPaintVectorFileOpenCancelled(PaintVectorFileManager*, const brelo::String&) override { events.push_back("cancelled"); }
    void onPaintVectorFileOpenWaiting(PaintVectorFileManager*, int kind, int value, int total) override {
        events.push_back("waiting " + std::to_string(kind) + " " + std::to_string(value) + "/" + std::to_string(total));
    }

    PaintVectorFileScope scope;
    std::vector<std::string> events;
};

class PaintVectorFileManagerTest : public ::testing::Test, protected test::DrawingFolderFixture {
protected:
    void SetUp() override {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        writeAll(zefPath(), serialized(*test::endEdit(1)));
        manager = std::make_unique<PaintVectorFileManager>();
    }
    void TearDown() override {
        manager.reset();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
    }
    brelo::String path() const { return brelo::String::fromUtf8Text(zefPath()); }

    brelo::testing::RecordingCallback callback;
    std::unique_ptr<PaintVectorFileManager> manager;
};

// Two threads ask for one path: the second waits until the first hands the file back and
// then gets it opened anew, with what the first appended.
TEST_F(PaintVectorFileManagerTest, TwoThreadsGetOnePathInTurn) {
    PaintVectorFileScope first = manager->requestOpen(tool.get(), path(), nullptr);
    ASSERT_TRUE(first);
    std::atomic<bool> handedBack{false};
    std::atomic<bool> gotItInTurn{false};
    std::atomic<int64_t> lengthSeen{0};
    std::thread second([&] {
        PaintVectorFileScope scope = manager->requestOpen(tool.get(), path(), nullptr);
        gotItInTurn = handedBack.load();
        lengthSeen = scope->getFileLength();
    });
    ASSERT_TRUE(brelo::testing::waitUntil([&] { return manager->getQueueLength(path()) == 2; }));
    EndEditChunk end;
    first->addChunk(&end, true);
    const int64_t length = first->getFileLength();
    handedBack = true;
    first.reset();
    second.join();
    EXPECT_TRUE(gotItInTurn);
    EXPECT_EQ(lengthSeen, length);
    EXPECT_EQ(manager->getQueueLength(path()), 0);
}

TEST_F(PaintVectorFileManagerTest, AsynchronousRequestsAreOpenedOnTheMainThreadInTurn) {
    OpenRecorder one;
    OpenRecorder two;
    OpenRecorder three;
    manager->requestOpenAsync(&one, tool.get(), nullptr, path(), artInfo, PaintVectorFileFixType::None, nullptr);
    manager->requestOpenAsync(&two, tool.get(), nullptr, path(), artInfo, PaintVectorFileFixType::None, nullptr);
    manager->requestOpenAsync(&three, tool.get(), nullptr, path(), artInfo, PaintVectorFileFixType::None, nullptr);
    ASSERT_TRUE(callback.pumpUntil([&] { return bool(one.scope); }));
    manager->cancelRequest(&three, path());
    EXPECT_EQ(three.events, std::vector<std::string>{"cancelled"});
    one.scope.reset();
    ASSERT_TRUE(callback.pumpUntil([&] { return bool(two.scope); }));
    EXPECT_EQ(two.events, (std::vector<std::string>{"waiting 1 1/1", "opened"}));
    two.scope.reset();
    EXPECT_EQ(manager->getQueueLength(path()), 0);
}

TEST_F(PaintVectorFileManagerTest, CloudOnlyArtworkIsRefused) {
    artInfo->setRestoreFlag(PaintVectorFileManager::kArtFlagCloudOnly);
    const brelo::File top = folder();
    try {
        manager->requestOpen(tool.get(), &top, path(), artInfo, PaintVectorFileFixType::None, nullptr);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage().toUtf8(), "File has not downloaded.");
    }
}

// A download that cannot be put in place leaves the local artwork byte-equal.
TEST_F(PaintVectorFileManagerTest, DownloadInstallReplacesTheLocalFileOnlyWhole) {
    const std::string local = readAll(zefPath());
    const std::string download = root + "/download.zef";
    struct Case {
        const char* name;
        std::string bytes;
        const char* artName;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"name that is no file name", serialized(*test::endEdit(2)), "a/b", "Failed to get an zef file path."},
        {"damaged download", serialized(*test::endEdit(2)) + "torn", "art", "An ZEF file was damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(download, c.bytes);
        try {
            PaintVectorFileManager::installDownloadedFile(tool.get(), folder(), brelo::String::fromUtf8Text(c.artName),
                                                          brelo::String::fromUtf8Text(download));
            FAIL() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getMessage().toUtf8(), c.message);
        }
        EXPECT_EQ(readAll(zefPath()), local);
    }
    const std::string fresh = serialized(*test::endEdit(3));
    writeAll(download, fresh);
    PaintVectorFileManager::installDownloadedFile(tool.get(), folder(), U"art", brelo::String::fromUtf8Text(download));
    EXPECT_EQ(readAll(zefPath()), fresh);
    EXPECT_FALSE(std::filesystem::exists(download));
    EXPECT_FALSE(std::filesystem::exists(zefPath() + ".download"));
}

}  // namespace
}  // namespace veskpaint

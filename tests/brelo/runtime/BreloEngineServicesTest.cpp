#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "brelo/io/FileSystem.h"
#include "compat/win32/Power.h"
#include "compat/win32/Shell.h"
#include "tests/brelo/runtime/EngineFixture.h"

namespace brelo::test {
namespace {

// A file in a folder of its own, made by the test with the given mode.
class OwnFile {
public:
    OwnFile(const char* name, mode_t mode) {
        std::string pattern = FileSystem::getTemporaryDirectoryPath(0).toUtf8() + "/brelo-engine-XXXXXX";
        mkdir(FileSystem::getTemporaryDirectoryPath(0).toUtf8().c_str(), 0700);
        folder = mkdtemp(pattern.data());
        path = folder + "/" + name;
        FILE* file = std::fopen(path.c_str(), "w");
        std::fputs("x", file);
        std::fclose(file);
        chmod(path.c_str(), mode);
    }
    ~OwnFile() {
        unlink((folder + "/link").c_str());
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    std::string path;
};

class OpenExternalTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        compat::win32::setShellExecuteRecording(true);
        compat::win32::takeShellExecuteTargets();
    }
    void TearDown() override {
        compat::win32::setShellExecuteRecording(false);
        EngineTest::TearDown();
    }
};

TEST_F(OpenExternalTest, OpensWebAndMailAddressesAndOwnDocumentsOnly) {
    OwnFile document("picture.png", 0600);
    OwnFile program("tool.sh", 0700);
    OwnFile launcher("start.desktop", 0600);
    symlink(document.path.c_str(), (document.folder + "/link").c_str());
    struct Case {
        std::string target;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://example.com/help?topic=1", true},
        {"HTTP://example.com/", true},
        {"mailto:support@example.com", true},
        {document.path, true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"--help", false},
        {"https://example.com/\nsecond line", false},
        {"picture.png", false},
        {document.folder, false},
        {document.folder + "/link", false},
        {program.path, false},
        {launcher.path, false},
        {"/etc/passwd", false},
        {"/etc/hostname", false},
        {document.folder + "/missing.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(engine->openExternal(String::fromUtf8Text(c.target), String(), String()), c.opened);
        const std::vector<std::u16string> started = compat::win32::takeShellExecuteTargets();
        if (c.opened) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0], String::fromUtf8Text(c.target).toUtf16());
        } else {
            EXPECT_TRUE(started.empty());
        }
    }
}

TEST_F(EngineTest, KeepDisplayOnCountsRequestsAndFinalizeReleasesThem) {
    engine->initialize(nullptr);
    engine->setKeepDisplayOn(false);
    EXPECT_FALSE(engine->isKeepingDisplayOn());
    engine->setKeepDisplayOn(true);
    engine->setKeepDisplayOn(true);
    EXPECT_EQ(compat::win32::getExecutionState() & ES_DISPLAY_REQUIRED, ES_DISPLAY_REQUIRED);
    engine->setKeepDisplayOn(false);
    EXPECT_TRUE(engine->isKeepingDisplayOn());
    engine->finalize();
    EXPECT_EQ(compat::win32::getExecutionState(), ES_CONTINUOUS);
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

TEST_F(EngineTest, AViewThatFailsToDrawShowsOneErrorAlertAndIsNotDrawnUntilItIsDismissed) {
    startEngine();
    engine->pushView(engine->makeView("a"), 0, false);
    TestView* failing = engine->current();
    failing->throwOnDraw = true;
    EXPECT_TRUE(engine->draw());
    EXPECT_TRUE(engine->isErrorShown());
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.titles[0], "Error");
    EXPECT_EQ(alerts.messages[0], "drawing failed");
    EXPECT_EQ(alerts.shown[0]->getTag(), BreloEngine::kErrorAlertTag);
    EXPECT_EQ(failing->endDraws, 1);

    const int draws = failing->draws;
    EXPECT_FALSE(engine->draw());
    EXPECT_FALSE(engine->draw());
    EXPECT_EQ(failing->draws, draws);
    // Neither input nor a second error reaches the view or another alert.
    engine->beginPointers(makePointers({makePointer(1, 100.0f, 100.0f)}), 1.0);
    EXPECT_TRUE(failing->pointerEvents.empty());
    engine->handleException(Exception(0x0001000300000000ULL, U"second"));
    EXPECT_EQ(alerts.shown.size(), 1u);

    // Dismissed with two views on the stack, the view is asked to close; the next view
    // that becomes current is drawn again.
    alerts.tapLast(0);
    EXPECT_EQ(failing->closeRequests, 1);
    EXPECT_EQ(engine->terminations, 0);
    engine->popView(nullptr, -1, 0, true);
    EXPECT_FALSE(engine->isErrorShown());
    TestView* first = engine->current();
    const int firstDraws = first->draws;
    EXPECT_TRUE(engine->draw());
    EXPECT_EQ(first->draws, firstDraws + 1);
}

TEST_F(EngineTest, DismissingTheErrorOfTheLastViewTerminates) {
    startEngine();
    engine->handleException(Exception(0x0001000300000000ULL, U"failed"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    alerts.tapLast(0);
    EXPECT_EQ(engine->terminations, 1);
}

TEST_F(EngineTest, AMessageAlertReplacesTheOpenAlertWithoutBlockingTheView) {
    startEngine();
    engine->showErrorMessage(String("Disk is full"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0]->getTag(), BreloEngine::kMessageAlertTag);
    EXPECT_FALSE(engine->isErrorShown());
    engine->showErrorMessage(String("Again"));
    EXPECT_EQ(alerts.closed, 1);
    alerts.tapLast(0);
    EXPECT_EQ(engine->terminations, 0);
    EXPECT_TRUE(engine->draw());
}

TEST_F(EngineTest, AnExceptionOfAWorkerThreadIsShownWhenTheMainThreadRunsItsTasks) {
    startEngine();
    std::thread worker([this] { engine->handleException(Exception(0x0001000300000000ULL, U"from a worker")); });
    worker.join();
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(engine->isErrorShown());
    runMainThreadTasks();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.messages[0], "from a worker");
    EXPECT_TRUE(engine->isErrorShown());
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

TEST_F(EngineTest, AnOuterScreenOfAViewBlocksInputUntilItsResultComesBack) {
    startEngine();
    TestView* view = engine->current();
    engine->showBrowserScreen(view, String("https://example.com/"), 5);
    EXPECT_TRUE(engine->isBrowserScreenShown());
    EXPECT_FALSE(engine->isInputEnabled());
    EXPECT_TRUE(engine->canReceiveScreenResult());
    engine->beginPointers(makePointers({makePointer(1, 100.0f, 100.0f)}), 1.0);
    EXPECT_TRUE(view->pointerEvents.empty());

    engine->onScreenClosed(BreloEngine::kBrowserScreenKind, 1, 0);
    EXPECT_FALSE(engine->hasScreen());
    EXPECT_TRUE(engine->isInputEnabled());
    EXPECT_EQ(engine->journal.back(), "first:screenResult 100 1");

    // A screen that cannot be opened answers at once with -1.
    engine->screenOpens = false;
    engine->showScreen(view, 7, nullptr);
    EXPECT_FALSE(engine->hasScreen());
    EXPECT_EQ(engine->journal.back(), "first:screenResult 7 -1");
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

TEST_F(EngineTest, TheApplicationMayCloseOnlyOnceStartedAndWhenTheViewAgrees) {
    engine->setViewSize(Vector(320.0f, 480.0f));
    engine->initialize(nullptr);
    engine->startExecution();
    engine->startDraw();
    EXPECT_FALSE(engine->canClose());
    engine->draw();
    EXPECT_TRUE(engine->canClose());
    engine->current()->closable = false;
    EXPECT_FALSE(engine->canClose());
    // While an error is shown the view is not asked.
    engine->handleException(Exception(0x0001000300000000ULL, U"failed"));
    EXPECT_TRUE(engine->canClose());
}

}  // namespace
}  // namespace brelo::test

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileSystem.h"
#include "brelo/platform/win32/FrameWaitScope.h"
#include "compat/win32/Message.h"
#include "compat/win32/Time.h"
#include "compat/win32/Window.h"
#include "compat/winrt/datatransfer/SharePresenter.h"
#include "tests/brelo/platform/win32/FrameTestSupport.h"
#include "tests/brelo/platform/win32/PlatformTestSupport.h"

namespace brelo {
namespace {

using compat::winrt::ShareOutcome;

// Counts the wait scopes it hands out that are still alive.
class CountedWaitScope : public FrameWaitScope {
public:
    explicit CountedWaitScope(int* alive) : alive(alive) { ++*alive; }
    ~CountedWaitScope() override { --*alive; }

private:
    int* alive;
};

// An engine that takes share outcomes only when told it is ready.
class ShareEngine : public testing::RecordingEngine {
public:
    using RecordingEngine::RecordingEngine;
    std::unique_ptr<FrameWaitScope> createWaitScope() override {
        return std::make_unique<CountedWaitScope>(&waitScopes);
    }
    bool canReceiveShareResult() override {
        ++readinessQuestions;
        return ready;
    }
    void onFileShareDialogCancelled(int requestId, const String&) override {
        heard.push_back("cancelled " + std::to_string(requestId));
    }
    void onFileShareDialogCompleted(int requestId, const String&, const String& targetName, void*) override {
        heard.push_back("completed " + std::to_string(requestId) + " " + targetName.toUtf8());
    }
    void onFileShareDialogFailed(int requestId, const String&, const String& message) override {
        heard.push_back("failed " + std::to_string(requestId) + " " + message.toUtf8());
    }
    bool ready = false;
    int readinessQuestions = 0;
    int waitScopes = 0;
    std::vector<std::string> heard;
};

class ShareFrame : public testing::TestFrame {
public:
    void createEngine() override {
        auto created = std::make_unique<ShareEngine>(&log);
        shareEngine = created.get();
        engine = std::move(created);
    }
    ShareEngine* shareEngine = nullptr;
};

class FrameShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        BreloWindow::setWindowClassName(String(U"FrameShareTestFrame"));
        compat::winrt::clearShareOutcomes();
        frame = std::make_unique<ShareFrame>();
        try {
            frame->initialize();
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        ShowWindow(frame->getWindow(), SW_SHOW);
        SetForegroundWindow(frame->getWindow());
        picture = std::filesystem::path(folder.getPath()) / "night.png";
        std::ofstream(picture) << "picture bytes";
        path = String::fromUtf8Text(picture.string());
    }
    void TearDown() override {
        frame->terminate();
        frame.reset();
        EXPECT_EQ(testing::closeLeftoverShareSheets(), 0) << "the test left a share sheet open";
        std::error_code ignored;
        std::filesystem::remove_all(
            std::filesystem::path(FileSystem::getTemporaryDirectoryPath(0).toUtf8()) / "win32share", ignored);
    }
    // The frame's own loop: messages, then the purge after each, as run() does.
    void pump() {
        MSG message;
        for (int round = 0; round < 4; ++round) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
                frame->purgeShareResults(true);
            }
        }
    }
    void advance(int milliseconds) {
        for (int passed = 0; passed < milliseconds; passed += 100) {
            compat::win32::advanceTickCount(100);
            pump();
        }
    }
    ShareEngine& engine() { return *frame->shareEngine; }

    // Only the tests' own advances move the clock: real time passing on a busy machine would
    // shift the timers' phases, and a check that something has not happened yet would fail.
    compat::win32::FrozenTickCount frozenClock;
    testing::TemporaryFolder folder;
    std::unique_ptr<ShareFrame> frame;
    std::filesystem::path picture;
    String path;
};

TEST_F(FrameShareTest, TheOutcomeWaitsUntilTheEngineIsReady) {
    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::ChooseDesktopTarget, u"mail"});
    frame->showShareDialog(7, path, String(U"aux"), nullptr);
    EXPECT_TRUE(frame->hasShareDialog());
    EXPECT_FALSE(frame->canStartUserInteraction());
    EXPECT_EQ(engine().waitScopes, 1);
    advance(2000);
    EXPECT_FALSE(frame->hasShareDialog());
    EXPECT_EQ(engine().waitScopes, 0);  // gone with the finished share
    EXPECT_TRUE(engine().heard.empty());
    const int asked = engine().readinessQuestions;
    EXPECT_GE(asked, 1);
    advance(500);
    EXPECT_GE(engine().readinessQuestions, asked + 3);  // asked again every 100 ms
    engine().ready = true;
    advance(200);
    EXPECT_EQ(engine().heard, std::vector<std::string>{"completed 7 mail"});
    advance(1000);
    EXPECT_EQ(engine().heard.size(), 1u);
}

TEST_F(FrameShareTest, NothingIsDeliveredWhileTheFrameIsMinimized) {
    engine().ready = true;
    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::NeverShow, u""});
    frame->showShareDialog(8, path, String(U"aux"), nullptr);
    SendMessageW(frame->getWindow(), WM_SIZE, SIZE_MINIMIZED, 0);
    advance(3500);
    EXPECT_TRUE(engine().heard.empty());
    SendMessageW(frame->getWindow(), WM_SIZE, SIZE_RESTORED, 0);
    SendMessageW(frame->getWindow(), WM_ACTIVATE, WA_ACTIVE, 0);
    pump();
    EXPECT_EQ(engine().heard, std::vector<std::string>{"failed 8 Failed to display the Share UI."});
}

TEST_F(FrameShareTest, ANewShareClosesTheOpenOneWithoutAnOutcome) {
    engine().ready = true;
    // The first sheet is replaced before it asks anything: the one scripted answer is the second's.
    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::Cancel, u""});
    frame->showShareDialog(1, path, String(U"aux"), nullptr);
    frame->showShareDialog(2, path, String(U"aux"), nullptr);
    EXPECT_EQ(engine().waitScopes, 1);
    advance(3500);
    EXPECT_EQ(engine().heard, std::vector<std::string>{"cancelled 2"});

    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::ChooseDesktopTarget, u"never"});
    frame->showShareDialog(3, path, String(U"aux"), nullptr);
    frame->closeShareDialog();
    EXPECT_FALSE(frame->hasShareDialog());
    EXPECT_EQ(engine().waitScopes, 0);
    advance(3000);
    EXPECT_EQ(engine().heard.size(), 1u);
}

}  // namespace
}  // namespace brelo

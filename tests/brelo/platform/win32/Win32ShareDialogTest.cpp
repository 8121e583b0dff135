#include "brelo/platform/win32/Win32ShareDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileSystem.h"
#include "brelo/platform/win32/Win32ShareDialogListener.h"
#include "compat/win32/Message.h"
#include "compat/win32/Time.h"
#include "compat/win32/Window.h"
#include "compat/winrt/datatransfer/SharePresenter.h"
#include "tests/brelo/platform/win32/FrameTestSupport.h"
#include "tests/brelo/platform/win32/PlatformTestSupport.h"

namespace brelo {
namespace {

using compat::winrt::ShareOutcome;

struct Outcome {
    std::string kind;
    int32_t requestId = 0;
    std::string filePath;
    std::string text;
};

class RecordingShareListener : public Win32ShareDialogListener {
public:
    void onShareDialogCompleted(Win32ShareDialog*, int32_t id, const String& path, const String& target) override {
        outcomes.push_back({"completed", id, path.toUtf8(), target.toUtf8()});
    }
    void onShareDialogFailed(Win32ShareDialog*, int32_t id, const String& path, const String& message) override {
        outcomes.push_back({"failed", id, path.toUtf8(), message.toUtf8()});
    }
    void onShareDialogCancelled(Win32ShareDialog*, int32_t id, const String& path) override {
        outcomes.push_back({"cancelled", id, path.toUtf8(), ""});
    }
    std::vector<Outcome> outcomes;
};

// The application's own target, as the file share dialogs add theirs.
class ClipShareDialog : public Win32ShareDialog {
public:
    using Win32ShareDialog::Win32ShareDialog;
    void createCustomShareProviders() override {
        addCustomShareProvider(String(U"clip"), String(U"Clip"), String(), Color(0, 120, 215, 255));
        addCustomShareProvider(String(), String(U"No tag"), String());
        addCustomShareProvider(String(U"untitled"), String(), String());
    }
};

class Win32ShareDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        BreloWindow::setWindowClassName(String(U"ShareDialogTestFrame"));
        compat::winrt::clearShareOutcomes();
        // The frame takes its class name when it is made.
        frame = std::make_unique<testing::TestFrame>();
        dialog = std::make_unique<ClipShareDialog>(frame.get());
        try {
            frame->initialize();
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        ShowWindow(frame->getWindow(), SW_SHOW);
        SetForegroundWindow(frame->getWindow());
        picture = std::filesystem::path(folder.getPath()) / "sunset.png";
        std::ofstream(picture) << "picture bytes";
        dialog->setListener(&listener);
        dialog->setRequestId(42);
        dialog->setFilePath(String::fromUtf8Text(picture.string()));
    }
    void TearDown() override {
        dialog.reset();
        frame->terminate();
        frame.reset();
        EXPECT_EQ(testing::closeLeftoverShareSheets(), 0) << "the test left a share sheet open";
        std::error_code ignored;
        std::filesystem::remove_all(shareFolder(), ignored);
    }
    static std::filesystem::path shareFolder() {
        return std::filesystem::path(FileSystem::getTemporaryDirectoryPath(0).toUtf8()) / "win32share";
    }
    static void pump() {
        MSG message;
        for (int round = 0; round < 4; ++round) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
        }
    }
    // Lets time pass in half-second steps, as the check timer sees it.
    static void advance(int milliseconds) {
        for (int passed = 0; passed < milliseconds; passed += 250) {
            compat::win32::advanceTickCount(250);
            pump();
        }
    }

    // Only the tests' own advances move the clock: real time passing on a busy machine would
    // shift the timers' phases, and a check that something has not happened yet would fail.
    compat::win32::FrozenTickCount frozenClock;
    testing::TemporaryFolder folder;
    std::unique_ptr<testing::TestFrame> frame;
    std::filesystem::path picture;
    RecordingShareListener listener;
    std::unique_ptr<ClipShareDialog> dialog;
};

TEST_F(Win32ShareDialogTest, ChoosingTheApplicationsTargetCompletesWithItsTag) {
    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::ChooseProvider, u"clip"});
    dialog->show();
    pump();
    compat::winrt::ShareSheetRequest sheet = compat::winrt::getLastShareSheetRequest();
    EXPECT_EQ(sheet.title, u"sunset.png");
    ASSERT_EQ(sheet.files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(sheet.files[0]), shareFolder() / "sunset.png");
    // Providers without a tag or a title are never offered.
    ASSERT_EQ(sheet.providers.size(), 1u);
    EXPECT_EQ(sheet.providers[0].first, u"clip");
    EXPECT_EQ(sheet.providers[0].second, u"Clip");
    EXPECT_TRUE(listener.outcomes.empty());

    advance(2000);
    ASSERT_EQ(listener.outcomes.size(), 1u);
    EXPECT_EQ(listener.outcomes[0].kind, "completed");
    EXPECT_EQ(listener.outcomes[0].requestId, 42);
    EXPECT_EQ(listener.outcomes[0].filePath, picture.string());
    EXPECT_EQ(listener.outcomes[0].text, "clip");
    advance(5000);
    EXPECT_EQ(listener.outcomes.size(), 1u);  // nothing more once the outcome is known
}

TEST_F(Win32ShareDialogTest, ADesktopTargetCompletesWithItsId) {
    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::ChooseDesktopTarget, compat::winrt::kOpenFolderTarget});
    dialog->show();
    advance(2000);
    ASSERT_EQ(listener.outcomes.size(), 1u);
    EXPECT_EQ(listener.outcomes[0].kind, "completed");
    EXPECT_EQ(listener.outcomes[0].text, "org.freedesktop.FileManager");
}

TEST_F(Win32ShareDialogTest, ASheetThatNeverAppearsFailsAfterThreeSeconds) {
    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::NeverShow, u""});
    dialog->show();
    pump();
    advance(2750);
    EXPECT_TRUE(listener.outcomes.empty());
    advance(250);
    ASSERT_EQ(listener.outcomes.size(), 1u);
    EXPECT_EQ(listener.outcomes[0].kind, "failed");
    EXPECT_EQ(listener.outcomes[0].text, "Failed to display the Share UI.");
}

TEST_F(Win32ShareDialogTest, ASheetLeftWithoutATargetIsCancelledASecondLater) {
    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::Cancel, u""});
    dialog->show();
    advance(1500);  // shown, then dismissed after a second
    EXPECT_TRUE(listener.outcomes.empty());
    advance(1500);
    ASSERT_EQ(listener.outcomes.size(), 1u);
    EXPECT_EQ(listener.outcomes[0].kind, "cancelled");
    EXPECT_EQ(listener.outcomes[0].requestId, 42);
}

TEST_F(Win32ShareDialogTest, FailuresAreReportedAndTheFolderHoldsOnlyTheLatestCopy) {
    // A file that is not there fails before any sheet opens.
    ClipShareDialog missing(frame.get());
    missing.setListener(&listener);
    missing.setFilePath(String::fromUtf8Text((std::filesystem::path(folder.getPath()) / "gone.png").string()));
    missing.show();
    ASSERT_EQ(listener.outcomes.size(), 1u);
    EXPECT_EQ(listener.outcomes[0].kind, "failed");
    EXPECT_FALSE(listener.outcomes[0].text.empty());

    std::ofstream(shareFolder() / "older.png") << "left from before";
    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::Cancel, u""});
    dialog->show();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shareFolder())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"sunset.png"});
    // The sheet is seen through to its end: one left open took the next share's answer.
    advance(3000);
    ASSERT_EQ(listener.outcomes.size(), 2u);
    EXPECT_EQ(listener.outcomes[1].kind, "cancelled");
}

TEST_F(Win32ShareDialogTest, ClosingEndsTheShareSilently) {
    dialog->close();  // before show: nothing
    compat::winrt::scriptShareOutcome({ShareOutcome::Kind::ChooseProvider, u"clip"});
    dialog->show();
    advance(500);
    dialog->close();
    advance(5000);
    EXPECT_TRUE(listener.outcomes.empty());
    char16_t name[64] = {};
    HWND front = GetForegroundWindow();
    if (front != nullptr) {
        GetClassNameW(front, name, 64);
    }
    EXPECT_NE(std::u16string(name), u"Windows.UI.Core.CoreWindow");  // the sheet is gone
}

}  // namespace
}  // namespace brelo

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/platform/win32/ScreenWindow.h"
#include "brelo/platform/win32/ScreenWindowListener.h"
#include "compat/win32/Button.h"
#include "compat/win32/Gdi.h"
#include "compat/win32/Message.h"
#include "compat/win32/Time.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"
#include "tests/brelo/platform/win32/FrameTestSupport.h"

namespace brelo {
namespace {

// A screen window whose buttons, closing and result a test decides.
class PlainScreenWindow : public ScreenWindow {
public:
    PlainScreenWindow(Weak<BreloWindow> owner, int type, std::string name)
        : ScreenWindow(nullptr, std::move(owner), String::fromUtf8Text(name)), type(type), tag(std::move(name)) {}

    String getTitle() override { return String::fromUtf8Text(title); }
    bool isLeftButtonVisible() override { return leftVisible; }
    bool isRightButtonVisible() override { return rightVisible; }
    bool isRightButtonEnabled() override { return rightEnabled; }
    String getLeftButtonTitle() override { return String(U"Back"); }
    void setContentRectangle(const Rectangle& rectangle) override { content = rectangle; }
    int getScreenType() override { return type; }
    bool canClose() override { return closable; }
    void onLeftButtonClicked() override { ++leftClicks; }
    void finishWith(int code) { setRequestCode(code); }

    int type;
    std::string tag;
    std::string title = "Title";
    bool leftVisible = false;
    bool rightVisible = true;
    bool rightEnabled = true;
    bool closable = true;
    int leftClicks = 0;
    Rectangle content;
};

// Takes a result only when told to.
class TakingListener : public ScreenWindowListener {
public:
    bool onScreenWindowClose(ScreenWindow* window) override {
        ++calls;
        return takes;
    }
    bool takes = false;
    int calls = 0;
};

// An engine that takes screen results only when told it is ready.
class ScreenEngine : public testing::RecordingEngine {
public:
    using RecordingEngine::RecordingEngine;
    bool canReceiveScreenResult() const override {
        ++readinessQuestions;
        return ready;
    }
    void onScreenWindowClosed(int type, int requestCode, void* result) override {
        heard.push_back(std::to_string(type) + " " + std::to_string(requestCode) +
                        (result != nullptr ? " " + *static_cast<std::string*>(result) : ""));
    }
    bool ready = false;
    mutable int readinessQuestions = 0;
    std::vector<std::string> heard;
};

// A frame that gives each closed window a result naming it and records their release.
class ScreenFrame : public testing::TestFrame {
public:
    void createEngine() override {
        auto created = std::make_unique<ScreenEngine>(&log);
        screenEngine = created.get();
        engine = std::move(created);
    }
    std::unique_ptr<ScreenWindow> createScreenWindow(int type, const Object*) override {
        if (type != 100 && type != 201) {
            return nullptr;
        }
        return std::make_unique<PlainScreenWindow>(getWeak<BreloWindow>(), type, "Opened" + std::to_string(type));
    }
    void takeScreenWindowResult(ScreenWindow* window, void** result) override {
        if (givesResults) {
            *result = new std::string(static_cast<PlainScreenWindow*>(window)->tag);
        }
    }
    void releaseScreenWindowResult(int type, void* result) override {
        auto* text = static_cast<std::string*>(result);
        released.push_back(std::to_string(type) + " " + *text);
        delete text;
    }
    ScreenEngine* screenEngine = nullptr;
    bool givesResults = false;
    std::vector<std::string> released;
};

struct ChildBox {
    int x, y, width, height;
    bool operator==(const ChildBox&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ChildBox& box) {
    return out << "(" << box.x << ", " << box.y << ", " << box.width << " x " << box.height << ")";
}

std::string windowText(HWND hwnd) {
    WCHAR text[128] = {};
    GetWindowTextW(hwnd, text, 128);
    return String(std::u16string(text)).toUtf8();
}

class ScreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        compat::win32::setMonitorScale(100);
        BreloWindow::setWindowClassName(String(U"ScreenWindowTestFrame"));
        frame = std::make_unique<ScreenFrame>();
        try {
            frame->initialize();
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        ShowWindow(frame->getWindow(), SW_SHOW);
        SetForegroundWindow(frame->getWindow());
        setFrameClientSize(400, 300);
        pump();
    }
    void TearDown() override {
        if (frame) {
            frame->terminate();
            frame.reset();
        }
        compat::win32::setMonitorScale(100);
    }
    void setFrameClientSize(int width, int height) {
        Vector outer;
        ASSERT_TRUE(frame->calculateWindowSize(Vector(static_cast<float>(width), static_cast<float>(height)), &outer));
        SetWindowPos(frame->getWindow(), nullptr, 0, 0, static_cast<int>(outer.x), static_cast<int>(outer.y),
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    // The frame's own loop: messages, then the purges after each, as run() does.
    void pump() {
        MSG message;
        for (int round = 0; round < 4; ++round) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
                frame->purgeClosedScreenWindows(true);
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
    PlainScreenWindow* push(int type, const std::string& name, bool notify = true) {
        auto window = std::make_unique<PlainScreenWindow>(frame->getWeak<BreloWindow>(), type, name);
        PlainScreenWindow* shown = window.get();
        frame->showScreenWindow(std::move(window), notify);
        return shown;
    }
    ChildBox box(const ScreenWindow& window, HWND child) {
        RECT parent{};
        RECT own{};
        GetWindowRect(window.getWindow(), &parent);
        GetWindowRect(child, &own);
        return {static_cast<int>(own.left - parent.left), static_cast<int>(own.top - parent.top),
                static_cast<int>(own.right - own.left), static_cast<int>(own.bottom - own.top)};
    }
    ScreenEngine& engine() { return *frame->screenEngine; }

    // Only the tests' own advances move the clock: real time passing on a busy machine would
    // shift the timers' phases, and a check that something has not happened yet would fail.
    compat::win32::FrozenTickCount frozenClock;
    std::unique_ptr<ScreenFrame> frame;
};

TEST_F(ScreenWindowTest, HeaderLayoutFollowsButtonsSizeAndScale) {
    struct Case {
        const char* name;
        bool left;
        bool right;
        int width;
        int height;
        int scalePercent;
        ChildBox header;
        ChildBox leftButton;
        ChildBox rightButton;
        ChildBox title;
        Rectangle content;
    };
    const Case cases[] = {
        // Without buttons the title takes the width less one margin on each side.
        {"no buttons", false, false, 400, 300, 100, {0, 0, 400, 36}, {0, 0, 88, 28}, {0, 0, 88, 28},
         {4, 4, 392, 28}, Rectangle(0, 36, 400, 264)},
        // The hidden left button keeps its place, so the title stays centred.
        {"right only", false, true, 400, 300, 100, {0, 0, 400, 36}, {4, 4, 88, 28}, {308, 4, 88, 28},
         {96, 4, 208, 28}, Rectangle(0, 36, 400, 264)},
        {"both", true, true, 400, 300, 100, {0, 0, 400, 36}, {4, 4, 88, 28}, {308, 4, 88, 28},
         {96, 4, 208, 28}, Rectangle(0, 36, 400, 264)},
        // Too narrow for a title: its width stops at 0.
        {"narrow", true, true, 150, 300, 100, {0, 0, 150, 36}, {4, 4, 88, 28}, {58, 4, 88, 28},
         {96, 4, 0, 28}, Rectangle(0, 36, 150, 264)},
        // A client lower than the header leaves no content.
        {"low", false, true, 400, 20, 100, {0, 0, 400, 36}, {4, 4, 88, 28}, {308, 4, 88, 28},
         {96, 4, 208, 28}, Rectangle(0, 36, 400, 0)},
        {"scaled", false, true, 600, 400, 150, {0, 0, 600, 54}, {6, 6, 132, 42}, {462, 6, 132, 42},
         {144, 6, 312, 42}, Rectangle(0, 54, 600, 346)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        compat::win32::setMonitorScale(c.scalePercent);
        frame->updateScaleFactor();
        setFrameClientSize(c.width, c.height);
        auto window = std::make_unique<PlainScreenWindow>(frame->getWeak<BreloWindow>(), 100, "LayoutScreen");
        window->leftVisible = c.left;
        window->rightVisible = c.right;
        PlainScreenWindow* shown = window.get();
        frame->showScreenWindow(std::move(window), false);
        ASSERT_NE(shown->getWindow(), nullptr);
        EXPECT_EQ(box(*shown, shown->getHeaderBar()), c.header);
        EXPECT_EQ(box(*shown, shown->getTitleLabel()), c.title);
        EXPECT_EQ(IsWindowVisible(shown->getLeftButton()) != 0, c.left);
        EXPECT_EQ(IsWindowVisible(shown->getRightButton()) != 0, c.right);
        if (c.left || c.right) {
            EXPECT_EQ(box(*shown, shown->getLeftButton()), c.leftButton);
            EXPECT_EQ(box(*shown, shown->getRightButton()), c.rightButton);
        }
        EXPECT_FALSE(IsWindowVisible(shown->getFooterBar()));
        EXPECT_EQ(shown->content.x, c.content.x);
        EXPECT_EQ(shown->content.y, c.content.y);
        EXPECT_EQ(shown->content.width, c.content.width);
        EXPECT_EQ(shown->content.height, c.content.height);
        EXPECT_TRUE(frame->closeAllScreenWindows());
        pump();
    }
}

TEST_F(ScreenWindowTest, ControlsCarryTitlesFontsAndTheHeaderColour) {
    engine().ready = true;
    const int fontsBefore = compat::win32::getLiveFontCount();
    PlainScreenWindow* window = push(201, "FontScreen");
    window->rightEnabled = false;
    EXPECT_EQ(windowText(window->getTitleLabel()), "Title");
    EXPECT_EQ(windowText(window->getRightButton()), "Close");
    EXPECT_EQ(GetWindowLongPtrW(window->getTitleLabel(), GWLP_ID), ScreenWindow::kTitleLabelId);
    EXPECT_EQ(GetWindowLongPtrW(window->getRightButton(), GWLP_ID), ScreenWindow::kRightButtonId);

    compat::win32::FontRequest title;
    compat::win32::FontRequest button;
    ASSERT_TRUE(compat::win32::getFontRequest(window->getTitleFont(), &title));
    ASSERT_TRUE(compat::win32::getFontRequest(window->getButtonFont(), &button));
    EXPECT_EQ(title.height, 24);
    EXPECT_EQ(title.weight, FW_BOLD);
    EXPECT_EQ(button.height, 16);
    EXPECT_EQ(button.weight, FW_NORMAL);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(window->getTitleLabel(), WM_GETFONT, 0, 0)),
              window->getTitleFont());
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(window->getRightButton(), WM_GETFONT, 0, 0)),
              window->getButtonFont());

    // A scale change makes both fonts again at the new size and lays the header out anew.
    HFONT oldTitle = window->getTitleFont();
    compat::win32::setMonitorScale(200);
    frame->updateScaleFactor();
    EXPECT_FALSE(compat::win32::getFontRequest(oldTitle, &title) && title.height == 24);
    ASSERT_TRUE(compat::win32::getFontRequest(window->getTitleFont(), &title));
    ASSERT_TRUE(compat::win32::getFontRequest(window->getButtonFont(), &button));
    EXPECT_EQ(title.height, 48);
    EXPECT_EQ(button.height, 32);
    EXPECT_EQ(box(*window, window->getHeaderBar()).height, 72);
    EXPECT_EQ(compat::win32::getLiveFontCount(), fontsBefore + 2);

    // Header, footer and title are painted in the light 3-D colour; the buttons keep their own.
    HDC dc = compat::win32::createMemoryContext(4, 4, POINT{0, 0});
    EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessageW(window->getWindow(), WM_CTLCOLORSTATIC,
                                                    reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(window->getHeaderBar()))),
              GetSysColorBrush(COLOR_3DLIGHT));
    EXPECT_EQ(SendMessageW(window->getWindow(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(window->getRightButton())),
              0);
    EXPECT_EQ(SetBkColor(dc, 0), GetSysColor(COLOR_3DLIGHT));
    compat::win32::deleteMemoryContext(dc);

    // Buttons follow their state when asked.
    window->title = "Renamed";
    window->leftVisible = true;
    window->updateTitle();
    window->updateLeftButton();
    window->updateRightButton();
    EXPECT_EQ(windowText(window->getTitleLabel()), "Renamed");
    EXPECT_TRUE(IsWindowVisible(window->getLeftButton()));
    EXPECT_EQ(windowText(window->getLeftButton()), "Back");
    EXPECT_FALSE(IsWindowEnabled(window->getRightButton()));

    EXPECT_TRUE(frame->closeAllScreenWindows());
    pump();
    EXPECT_EQ(compat::win32::getLiveFontCount(), fontsBefore);  // deleted with the delivered window
}

TEST_F(ScreenWindowTest, ButtonCommandsReachTheWindow) {
    engine().ready = true;
    PlainScreenWindow* window = push(100, "ButtonScreen");
    window->leftVisible = true;
    window->updateLeftButton();
    HWND hwnd = window->getWindow();
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(ScreenWindow::kLeftButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window->getLeftButton()));
    EXPECT_EQ(window->leftClicks, 1);
    // Other notifications and ids are not the window's.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(ScreenWindow::kLeftButtonId, 5), 0);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(ScreenWindow::kTitleLabelId, BN_CLICKED), 0);
    EXPECT_EQ(window->leftClicks, 1);
    EXPECT_TRUE(frame->hasScreenWindow());

    window->finishWith(7);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(ScreenWindow::kRightButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window->getRightButton()));
    EXPECT_FALSE(frame->hasScreenWindow());
    EXPECT_FALSE(IsWindow(hwnd));
    pump();
    EXPECT_EQ(engine().heard, std::vector<std::string>{"100 7"});
}

TEST_F(ScreenWindowTest, TheStackShowsOnlyItsTop) {
    PlainScreenWindow* lower = push(100, "LowerScreen");
    EXPECT_EQ(lower->getRequestCode(), -1);
    PlainScreenWindow* upper = push(201, "UpperScreen");
    EXPECT_EQ(frame->getCurrentScreenWindow(), upper);
    EXPECT_FALSE(IsWindowVisible(lower->getWindow()));
    EXPECT_TRUE(IsWindowVisible(upper->getWindow()));
    EXPECT_EQ(GetFocus(), upper->getWindow());
    EXPECT_FALSE(frame->canStartUserInteraction());

    // Opening by type refuses while a screen is shown.
    EXPECT_FALSE(frame->openScreenWindow(201, nullptr, true));
    EXPECT_EQ(frame->getScreenWindows().size(), 2u);

    // Closing the lower one leaves the top current.
    EXPECT_TRUE(frame->closeScreenWindow(lower));
    EXPECT_EQ(frame->getCurrentScreenWindow(), upper);
    EXPECT_TRUE(frame->closeCurrentScreenWindow());
    EXPECT_FALSE(frame->hasScreenWindow());
    EXPECT_FALSE(frame->closeCurrentScreenWindow());
    EXPECT_FALSE(frame->canCloseAllScreenWindows());
    EXPECT_FALSE(frame->closeAllScreenWindows());

    // Closing the top shows the one below again.
    lower = push(100, "LowerScreen");
    upper = push(201, "UpperScreen");
    EXPECT_TRUE(frame->closeScreenWindow(upper));
    EXPECT_EQ(frame->getCurrentScreenWindow(), lower);
    EXPECT_TRUE(IsWindowVisible(lower->getWindow()));
    EXPECT_EQ(GetFocus(), lower->getWindow());
    EXPECT_TRUE(frame->closeAllScreenWindows());

    // The view hears only the first cover and the last uncover of each round.
    std::vector<std::string> covers;
    for (const std::string& entry : frame->log) {
        if (entry == "covered" || entry == "uncovered") {
            covers.push_back(entry);
        }
    }
    EXPECT_EQ(covers, (std::vector<std::string>{"covered", "uncovered", "covered", "uncovered"}));

    // By type: the application's kinds only.
    EXPECT_FALSE(frame->openScreenWindow(5, nullptr, true));
    EXPECT_FALSE(frame->hasScreenWindow());
    EXPECT_TRUE(frame->openScreenWindow(201, nullptr, true));
    EXPECT_EQ(frame->getCurrentScreenWindow()->getScreenType(), 201);
    EXPECT_TRUE(frame->getCurrentScreenWindow()->isShown());
}

TEST_F(ScreenWindowTest, AWindowThatRefusesToCloseKeepsTheFrameOpen) {
    PlainScreenWindow* lower = push(100, "LowerScreen");
    PlainScreenWindow* upper = push(201, "UpperScreen");
    lower->closable = false;
    EXPECT_FALSE(frame->canCloseAllScreenWindows());
    EXPECT_FALSE(frame->closeScreenWindow(lower));
    EXPECT_EQ(SendMessageW(frame->getWindow(), WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(frame->getWindow()));
    // The top one went; the refusing one stays current and shown.
    EXPECT_EQ(frame->getCurrentScreenWindow(), lower);
    EXPECT_TRUE(lower->isShown());
    (void)upper;
    // Its own WM_CLOSE is refused too, and nothing is recorded.
    const int closed = frame->getClosedScreenWindowCount();
    EXPECT_EQ(SendMessageW(lower->getWindow(), WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(frame->getClosedScreenWindowCount(), closed);
    lower->closable = true;
    EXPECT_TRUE(frame->canCloseCurrentScreenWindow());
    SendMessageW(frame->getWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(frame->hasScreenWindow());
    EXPECT_FALSE(IsWindow(frame->getWindow()));
}

TEST_F(ScreenWindowTest, CloseAndRequestCloseActOnlyOnAShownWindow) {
    auto loose = std::make_unique<PlainScreenWindow>(frame->getWeak<BreloWindow>(), 100, "LooseScreen");
    loose->close();
    loose->requestClose();
    EXPECT_EQ(loose->getWindow(), nullptr);
    pump();
    EXPECT_EQ(frame->getClosedScreenWindowCount(), 0);

    engine().ready = true;
    PlainScreenWindow* window = push(100, "RequestedScreen");
    window->requestClose();
    EXPECT_TRUE(frame->hasScreenWindow());  // posted, not yet handled
    pump();
    EXPECT_FALSE(frame->hasScreenWindow());
    EXPECT_EQ(engine().heard, std::vector<std::string>{"100 -1"});
}

TEST_F(ScreenWindowTest, TheResultWaitsUntilTheEngineIsReady) {
    frame->givesResults = true;
    PlainScreenWindow* window = push(100, "WaitingScreen");
    window->finishWith(3);
    EXPECT_TRUE(frame->closeCurrentScreenWindow());
    pump();
    EXPECT_TRUE(engine().heard.empty());
    const int asked = engine().readinessQuestions;
    EXPECT_GE(asked, 1);
    advance(500);
    EXPECT_GE(engine().readinessQuestions, asked + 4);  // asked again every 100 ms
    EXPECT_EQ(frame->getClosedScreenWindowCount(), 1);
    engine().ready = true;
    advance(200);
    EXPECT_EQ(engine().heard, std::vector<std::string>{"100 3 WaitingScreen"});
    EXPECT_EQ(frame->released, std::vector<std::string>{"100 WaitingScreen"});
    EXPECT_EQ(frame->getClosedScreenWindowCount(), 0);
    advance(1000);
    EXPECT_EQ(engine().heard.size(), 1u);
}

TEST_F(ScreenWindowTest, NothingIsDeliveredWhileTheFrameIsMinimized) {
    engine().ready = true;
    push(201, "MinimizedScreen");
    SendMessageW(frame->getWindow(), WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_TRUE(frame->closeCurrentScreenWindow());
    advance(1000);
    EXPECT_TRUE(engine().heard.empty());
    SendMessageW(frame->getWindow(), WM_SIZE, SIZE_RESTORED, 0);
    SendMessageW(frame->getWindow(), WM_ACTIVATE, WA_ACTIVE, 0);
    pump();
    EXPECT_EQ(engine().heard, std::vector<std::string>{"201 -1"});
    advance(500);
    EXPECT_EQ(engine().heard.size(), 1u);
}

TEST_F(ScreenWindowTest, AWaitingResultHoldsBackThePurgeOfLaterOnes) {
    frame->givesResults = true;
    push(100, "FirstScreen");
    EXPECT_TRUE(frame->closeCurrentScreenWindow());
    // Never reported: purged once nothing earlier waits.
    push(201, "SilentScreen", false);
    EXPECT_TRUE(frame->closeCurrentScreenWindow());
    advance(300);
    EXPECT_EQ(frame->getClosedScreenWindowCount(), 2);
    EXPECT_TRUE(frame->released.empty());
    engine().ready = true;
    advance(200);
    EXPECT_EQ(engine().heard, std::vector<std::string>{"100 -1 FirstScreen"});
    EXPECT_EQ(frame->released, (std::vector<std::string>{"100 FirstScreen", "201 SilentScreen"}));
    EXPECT_EQ(frame->getClosedScreenWindowCount(), 0);
}

TEST_F(ScreenWindowTest, AListenerTakesTheResultInsteadOfTheEngine) {
    engine().ready = true;
    TakingListener listener;
    PlainScreenWindow* window = push(100, "ListenedScreen");
    window->setListener(&listener);
    EXPECT_TRUE(frame->closeCurrentScreenWindow());
    advance(300);
    EXPECT_GE(listener.calls, 3);  // refused, asked again every 100 ms
    listener.takes = true;
    const int calls = listener.calls;
    advance(300);
    EXPECT_EQ(listener.calls, calls + 1);
    EXPECT_TRUE(engine().heard.empty());
    EXPECT_EQ(frame->getClosedScreenWindowCount(), 0);
}

TEST_F(ScreenWindowTest, TerminateReleasesResultsWithoutDelivery) {
    frame->givesResults = true;  // the engine is not ready: nothing is delivered before the end
    push(100, "UndeliveredScreen");
    EXPECT_TRUE(frame->closeCurrentScreenWindow());
    push(201, "StillOpenScreen");
    frame->terminate();
    EXPECT_EQ(frame->released, std::vector<std::string>{"100 UndeliveredScreen"});
    frame.reset();  // the open one goes with the frame
}

}  // namespace
}  // namespace brelo

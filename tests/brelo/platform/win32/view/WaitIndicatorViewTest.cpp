#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "compat/win32/WindowManager.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/ProgressBar.h"
#include "compat/winrt/xaml/StackPanel.h"
#include "compat/winrt/xaml/TextBlock.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "tests/brelo/platform/win32/view/ViewTestSupport.h"

namespace brelo {
namespace {

using testing::pumpMessages;
using testing::ViewFrame;
using namespace winrt::Windows::UI::Xaml;

constexpr uint64_t kInvalidState = 0x0001000200000000ULL;
constexpr uint64_t kFailedInitialize = 0x0001001000000000ULL;

struct Geometry {
    int x;
    int y;
    int width;
    int height;
};

class WaitIndicatorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        BreloWindow::setWindowClassName(String(U"WaitIndicatorTestFrame"));
        BreloView::setWindowClassName(String(U"WaitIndicatorTestView"));
        frame = std::make_unique<ViewFrame>();
        try {
            frame->initialize();
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        view = frame->glView;
        testing::keepGlDriverLoaded();
        ShowWindow(frame->getWindow(), SW_SHOW);
        pumpMessages();
    }
    void TearDown() override {
        compat::winrt::setXamlFailure(0);
        if (frame) {
            frame->terminate();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        compat::win32::setMonitorScale(100);
    }

    // The island's place in the view's client area.
    Geometry geometry() const {
        RECT bounds{};
        GetWindowRect(view->getWaitIndicatorWindow(), &bounds);
        POINT origin{bounds.left, bounds.top};
        MapWindowPoints(nullptr, view->getWindow(), &origin, 1);
        return Geometry{origin.x, origin.y, bounds.right - bounds.left, bounds.bottom - bounds.top};
    }

    void expectCentred(const Geometry& at) const {
        EXPECT_EQ(at.x, static_cast<int>(std::round((view->getClientSize().x - at.width) * 0.5f)));
        EXPECT_EQ(at.y, static_cast<int>(std::round((view->getClientSize().y - at.height) * 0.5f)));
    }

    static std::string failureText(const char* prefix, HRESULT code) {
        return std::string(prefix) + ErrorUtil::getStringFromHresultError(winrt::hresult_error(code)).toUtf8();
    }

    std::unique_ptr<ViewFrame> frame;
    BreloView* view = nullptr;
};

TEST_F(WaitIndicatorViewTest, ThePanelIsBuiltHiddenInATranslucentIslandOfTheView) {
    HWND island = view->getWaitIndicatorWindow();
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(GetParent(island), view->getWindow());
    EXPECT_FALSE(IsWindowVisible(island));
    EXPECT_EQ(GetWindowLongPtrW(island, GWL_STYLE) & WS_DISABLED, WS_DISABLED);
    compat::win32::WindowEffects effects = compat::win32::getWindowEffects(island);
    EXPECT_TRUE(effects.layered);
    EXPECT_EQ(effects.alpha, 204);

    const Controls::StackPanel& panel = view->getWaitIndicatorPanel();
    ASSERT_EQ(panel.Children().Size(), 3u);
    EXPECT_TRUE(panel.Children().GetAt(0) == view->getWaitIndicatorRing());
    EXPECT_TRUE(panel.Children().GetAt(1) == view->getWaitIndicatorText());
    EXPECT_TRUE(panel.Children().GetAt(2) == view->getWaitIndicatorProgressBar());
    EXPECT_EQ(panel.Padding().Bottom, 10.0);
    EXPECT_EQ(panel.Background().Color().R, 0);
    const Controls::TextBlock& text = view->getWaitIndicatorText();
    EXPECT_EQ(text.Visibility(), Visibility::Collapsed);
    EXPECT_EQ(text.MaxLines(), 1);
    EXPECT_EQ(text.TextTrimming(), TextTrimming::CharacterEllipsis);
    EXPECT_EQ(text.MaxWidth(), 270.0);
    EXPECT_EQ(text.FontSize(), 14.0);
    EXPECT_EQ(text.Foreground().Color().G, 255);
    const Controls::ProgressBar& bar = view->getWaitIndicatorProgressBar();
    EXPECT_EQ(bar.Visibility(), Visibility::Collapsed);
    EXPECT_EQ(bar.Height(), 4.0);
    EXPECT_EQ(bar.Maximum(), 1.0);
    EXPECT_EQ(view->getWaitIndicatorRing().Width(), 48.0);
}

TEST_F(WaitIndicatorViewTest, ShowingMeasuresAndCentresTheRoundedPanelAndHidingStopsTheRing) {
    view->setWaitIndicatorVisible(true, 0.0);
    HWND island = view->getWaitIndicatorWindow();
    EXPECT_TRUE(IsWindowVisible(island));
    EXPECT_EQ(GetWindowLongPtrW(island, GWL_STYLE) & WS_DISABLED, 0);
    EXPECT_TRUE(view->getWaitIndicatorRing().IsActive());
    // The ring with its margins and the panel's padding: exactly the minimum.
    Geometry shown = geometry();
    EXPECT_EQ(shown.width, 88);
    EXPECT_EQ(shown.height, 88);
    expectCentred(shown);
    EXPECT_EQ(compat::win32::getWindowEffects(island).regionRadius, 10);

    view->setWaitIndicatorVisible(false, 0.0);
    EXPECT_FALSE(IsWindowVisible(island));
    EXPECT_FALSE(view->getWaitIndicatorRing().IsActive());
}

TEST_F(WaitIndicatorViewTest, TheMessageChangesThePaddingsAndTheMeasuredSize) {
    view->setWaitIndicatorVisible(true, 0.0);
    view->setWaitIndicatorMessage(String(U"Loading"));
    view->setWaitIndicatorMessageVisible(true);
    EXPECT_EQ(view->getWaitIndicatorPanel().Padding().Bottom, 8.0);
    EXPECT_EQ(view->getWaitIndicatorRing().Margin().Bottom, 0.0);
    EXPECT_EQ(view->getWaitIndicatorRing().Margin().Top, 10.0);
    // Seven characters of 7 units and a line of 18.62, with the margins and paddings.
    Geometry withMessage = geometry();
    EXPECT_EQ(withMessage.width, 89);
    EXPECT_EQ(withMessage.height, 103);
    expectCentred(withMessage);

    // The progress bar keeps the smaller bottom padding when the message goes.
    view->setWaitIndicatorProgressBarVisible(true);
    view->setWaitIndicatorMessageVisible(false);
    EXPECT_EQ(view->getWaitIndicatorPanel().Padding().Bottom, 8.0);
    view->setWaitIndicatorProgressBarVisible(false);
    EXPECT_EQ(view->getWaitIndicatorPanel().Padding().Bottom, 10.0);
    EXPECT_EQ(view->getWaitIndicatorRing().Margin().Bottom, 10.0);
    EXPECT_EQ(geometry().width, 88);
    EXPECT_EQ(geometry().height, 88);
}

TEST_F(WaitIndicatorViewTest, ASizeChangeRecentresWithoutMeasuringAndAMessageChangeMeasures) {
    view->setWaitIndicatorVisible(true, 0.0);
    view->setWaitIndicatorMessageVisible(true);
    Geometry before = geometry();
    // Changed behind the view's back: only a measure would see it.
    view->getWaitIndicatorText().Text(u"A much longer message than before");
    RECT frameBounds{};
    GetWindowRect(frame->getWindow(), &frameBounds);
    MoveWindow(frame->getWindow(), frameBounds.left, frameBounds.top, frameBounds.right - frameBounds.left + 100,
               frameBounds.bottom - frameBounds.top + 60, TRUE);
    pumpMessages();
    Geometry resized = geometry();
    EXPECT_EQ(resized.width, before.width);
    EXPECT_EQ(resized.height, before.height);
    expectCentred(resized);
    EXPECT_NE(resized.x, before.x);

    view->setWaitIndicatorMessage(String(U"Saving"));
    Geometry measured = geometry();
    EXPECT_EQ(measured.width, 88);
    expectCentred(measured);
}

TEST_F(WaitIndicatorViewTest, TheMinimumAndTheCornersFollowTheScale) {
    compat::win32::setMonitorScale(150);
    frame->updateScaleFactor();
    ASSERT_FLOAT_EQ(view->getScaleFactor(), 1.5f);
    view->setWaitIndicatorVisible(true, 0.0);
    Geometry shown = geometry();
    EXPECT_EQ(shown.width, 132);
    EXPECT_EQ(shown.height, 132);
    EXPECT_EQ(compat::win32::getWindowEffects(view->getWaitIndicatorWindow()).regionRadius, 15);
}

TEST_F(WaitIndicatorViewTest, ARequestWithoutAValidDelayShowsNothingUntilItIsCleared) {
    view->setWaitIndicatorVisible(true, -1.0);
    view->setWaitIndicatorVisible(true, 0.0);
    EXPECT_FALSE(IsWindowVisible(view->getWaitIndicatorWindow()));
    view->setWaitIndicatorVisible(true, std::nan(""));
    view->setWaitIndicatorVisible(false, 0.0);
    view->setWaitIndicatorVisible(true, 0.0);
    EXPECT_TRUE(IsWindowVisible(view->getWaitIndicatorWindow()));
}

TEST_F(WaitIndicatorViewTest, WorkerCallsTakeEffectInOrderOnTheMainThread) {
    std::thread worker([this] {
        view->setWaitIndicatorMessage(String(U"First"));
        view->setWaitIndicatorMessageVisible(true);
        view->setWaitIndicatorMessage(String(U"Second"));
        view->setWaitIndicatorProgressBarVisible(true);
        view->setWaitIndicatorProgressValue(0.75f);
        view->setWaitIndicatorVisible(true, 0.0);
    });
    worker.join();
    EXPECT_FALSE(IsWindowVisible(view->getWaitIndicatorWindow()));
    pumpMessages();
    EXPECT_TRUE(IsWindowVisible(view->getWaitIndicatorWindow()));
    EXPECT_TRUE(view->getWaitIndicatorText().Text() == u"Second");
    EXPECT_EQ(view->getWaitIndicatorProgressBar().Visibility(), Visibility::Visible);
    EXPECT_DOUBLE_EQ(view->getWaitIndicatorProgressBar().Value(), 0.75);
}

TEST_F(WaitIndicatorViewTest, RuntimeFailuresOfShowAndHideThrowAndSetterFailuresAreIgnored) {
    const HRESULT failure = E_FAIL;
    compat::winrt::setXamlFailure(failure);
    try {
        view->setWaitIndicatorVisible(true, 0.0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), kInvalidState);
        EXPECT_EQ(exception.getMessage().toUtf8(), failureText("Failed to show the wait indicator: ", failure));
    }
    EXPECT_FALSE(IsWindowVisible(view->getWaitIndicatorWindow()));
    EXPECT_NO_THROW(view->setWaitIndicatorMessage(String(U"Ignored")));
    EXPECT_NO_THROW(view->setWaitIndicatorMessageVisible(true));
    EXPECT_NO_THROW(view->setWaitIndicatorProgressValue(0.5f));
    compat::winrt::setXamlFailure(0);
    EXPECT_EQ(view->getWaitIndicatorText().Visibility(), Visibility::Collapsed);

    view->setWaitIndicatorVisible(false, 0.0);
    view->setWaitIndicatorVisible(true, 0.0);
    compat::winrt::setXamlFailure(failure);
    try {
        view->setWaitIndicatorVisible(false, 0.0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), kInvalidState);
        EXPECT_EQ(exception.getMessage().toUtf8(), failureText("Failed to hide the wait indicator: ", failure));
    }
    EXPECT_FALSE(IsWindowVisible(view->getWaitIndicatorWindow()));
}

TEST_F(WaitIndicatorViewTest, ReleasingTheViewRemovesTheIsland) {
    HWND island = view->getWaitIndicatorWindow();
    view->setWaitIndicatorVisible(true, 30.0);
    ASSERT_NE(view->getWaitIndicatorDelayTimerId(), 0);
    frame->terminate();
    frame.reset();
    EXPECT_FALSE(IsWindow(island));
}

TEST(WaitIndicatorCreationTest, ARuntimeFailureWhileBuildingThePanelFailsTheViewsCreation) {
    BreloWindow::setWindowClassName(String(U"WaitIndicatorFailingFrame"));
    BreloView::setWindowClassName(String(U"WaitIndicatorFailingView"));
    auto frame = std::make_unique<ViewFrame>();
    compat::winrt::setXamlFailure(E_FAIL);
    bool thrown = false;
    try {
        frame->initialize();
    } catch (const Exception& exception) {
        thrown = true;
        EXPECT_EQ(exception.getCode(), kFailedInitialize);
        EXPECT_EQ(exception.getMessage().toUtf8(),
                  "Failed to create the wait indicator: " +
                      ErrorUtil::getStringFromHresultError(winrt::hresult_error(E_FAIL)).toUtf8());
    }
    compat::winrt::setXamlFailure(0);
    EXPECT_TRUE(thrown);
    frame->terminate();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
}  // namespace brelo

#include <gtest/gtest.h>

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/ProgressBar.h"
#include "brelo/ui/control/WaitIndicator.h"
#include "brelo/ui/widget/DownloadProgressControl.h"
#include "brelo/util/StringUtil.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

// The indicator spins on a timer that only the test would fire.
class DownloadProgressControlTest : public BasicControlDrawTest {
protected:
    ManualTimerService timers;
};

TEST_F(DownloadProgressControlTest, SizesAndProgressFollowTheBytes) {
    constexpr int64_t kMiB = 1024 * 1024;
    struct Case {
        int64_t received;
        int64_t total;
        const char* text;
        bool barShown;
        int value;
    };
    const Case cases[] = {
        {0, -1, "0B", false, 0},
        {1536, 0, "1.50KB / 0B", false, 0},
        {5 * kMiB, 10 * kMiB, "5.00MB / 10.0MB", true, 50},
        {1023, -1, "1023B", false, 0},
        {1024, -1, "1.00KB", false, 0},
        {102400, -1, "100KB", false, 0},
        {1, 3, "1B / 3B", true, 33},
        // More than the total: the bar holds at its end.
        {20, 10, "20B / 10B", true, 100},
    };
    DownloadProgressControl control;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        control.setTotalBytes(c.total);
        control.setReceivedBytes(c.received);
        EXPECT_EQ(control.getSizeLabel()->getText(), String(c.text));
        EXPECT_EQ(control.getProgressBar()->isVisible(), c.barShown);
        EXPECT_EQ(control.getProgressBar()->getValue(), c.value);
    }
}

TEST_F(DownloadProgressControlTest, TextsIndicatorAndCancel) {
    DownloadProgressControl control;
    EXPECT_EQ(control.getStatusLabel()->getText(), StringUtil::localize(String("Browser_Status")));
    EXPECT_TRUE(control.getWaitIndicator()->isAnimating());
    control.startIndicator();
    EXPECT_TRUE(control.getWaitIndicator()->isAnimating());
    control.stopIndicator();
    EXPECT_FALSE(control.getWaitIndicator()->isAnimating());
    control.stopIndicator();
    EXPECT_FALSE(control.getWaitIndicator()->isAnimating());
    control.startIndicator();
    EXPECT_TRUE(control.getWaitIndicator()->isAnimating());
    control.stopIndicator();

    control.setStatusText(String("picture.png"));
    EXPECT_EQ(control.getStatusLabel()->getText(), String("picture.png"));
    control.setRestCount(3);
    EXPECT_EQ(control.getRestLabel()->getText(),
              StringUtil::format(StringUtil::localize(String("Browser_Rest")), 3LL));
    control.setIsRestVisible(false);
    EXPECT_FALSE(control.getRestLabel()->isVisible());
    control.setIsRestVisible(true);
    EXPECT_TRUE(control.getRestLabel()->isVisible());

    ASSERT_NE(control.cancelButton, nullptr);
    EXPECT_EQ(control.cancelButton->getText(), StringUtil::localize(String("Cancel")));
    // A tap reaches whoever the owner made the listener; the control does nothing with it.
    control.cancelButton->getEventListener()->onButtonTap(control.cancelButton, basicControlPointer({}, {}));
}

TEST_F(DownloadProgressControlTest, NarrowAndWideLayouts) {
    DownloadProgressControl control;
    struct Frame {
        float x, y, width, height;
    };
    auto expectFrame = [](const Component* c, Frame f) {
        EXPECT_FLOAT_EQ(c->getX(), f.x);
        EXPECT_FLOAT_EQ(c->getY(), f.y);
        EXPECT_FLOAT_EQ(c->getWidth(), f.width);
        EXPECT_FLOAT_EQ(c->getHeight(), f.height);
    };

    control.setSize(399.0f, 64.0f, true);
    control.layoutIfNeeded();
    EXPECT_TRUE(control.isNarrowLayout());
    expectFrame(control.getWaitIndicator(), {4, 4, 30, 56});
    expectFrame(control.cancelButton, {345, 30, 50, 30});
    expectFrame(control.getProgressBar(), {44, 4, 291, 10});
    expectFrame(control.getStatusLabel(), {44, 24, 291, 18});
    expectFrame(control.getRestLabel(), {44, 24, 291, 18});
    expectFrame(control.getSizeLabel(), {44, 42, 291, 18});
    EXPECT_EQ(control.getRestLabel()->getHorizontalAlignment(), TextControlBase::kHorizontalAlignmentRight);
    EXPECT_EQ(control.getSizeLabel()->getVerticalAlignment(), TextControlBase::kVerticalAlignmentBottom);

    control.setSize(400.0f, 64.0f, true);
    control.layoutIfNeeded();
    EXPECT_FALSE(control.isNarrowLayout());
    const float c = (400.0f - 108.0f) / 3.0f;
    expectFrame(control.getStatusLabel(), {44, 24, c, 36});
    expectFrame(control.getSizeLabel(), {44 + c, 24, c, 36});
    expectFrame(control.getRestLabel(), {44 + 2 * c, 24, c, 36});
    EXPECT_EQ(control.getStatusLabel()->getHorizontalAlignment(), TextControlBase::kHorizontalAlignmentLeft);
}

}  // namespace
}  // namespace brelo::test

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/ui/control/Scrollbar.h"
#include "brelo/ui/control/ScrollbarListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class RecordingScrollbarListener : public ScrollbarListener, public WeakProvider {
public:
    void onScrollbarTouchStart(Weak<Scrollbar> bar, const PointerPosition& position, double time) override {
        events.push_back("start");
    }
    void onScrollbarTouchMove(Weak<Scrollbar> bar, const PointerPosition& position, double time) override {
        events.push_back("move");
    }
    void onScrollbarTouchEnd(Weak<Scrollbar> bar, const PointerPosition& position, double time) override {
        events.push_back("end");
    }
    std::vector<std::string> events;
};

TEST(ScrollbarTest, KnobLengthAndPositionFollowContentVisibleLengthAndOffset) {
    struct Case {
        const char* name;
        float width;
        float height;
        float content;
        float visible;
        float offset;
        bool vertical;
        float knobLength;
        float knobPosition;
        float displayedLength;
    };
    const Case cases[] = {
        {"no content: the knob fills the bar", 12, 200, 0, 100, 0, true, 200, 0, 200},
        {"a bar of 30 or less", 12, 30, 1000, 100, 500, true, 30, 0, 30},
        {"tenfold content gives the minimum, not 20", 12, 200, 1000, 100, 0, true, 30, 0, 30},
        {"half visible, scrolled to the middle", 12, 200, 400, 200, 100, true, 100, 50, 100},
        {"scrolled to the end", 12, 200, 400, 200, 200, true, 100, 100, 100},
        {"overscroll of 15 at the start shortens the knob", 12, 200, 1000, 300, -15, true, 60, 0, 45},
        {"overscroll of 50 at the end keeps 30 at the bar's end", 12, 200, 1000, 300, 750, true, 60, 170, 30},
        {"nothing to scroll, offset 0", 12, 200, 100, 100, 0, true, 200, 0, 200},
        {"a square bar is horizontal", 40, 40, 80, 40, 40, false, 30, 10, 30},
        {"horizontal", 300, 12, 600, 300, 150, false, 150, 75, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scrollbar bar(0.0f, 0.0f, c.width, c.height);
        bar.setContentLength(c.content);
        bar.setVisibleLength(c.visible);
        bar.setScrollOffset(c.offset);
        bar.layoutIfNeeded();
        EXPECT_EQ(bar.getIsVertical(), c.vertical);
        EXPECT_FLOAT_EQ(bar.getKnobLength(), c.knobLength);
        EXPECT_FLOAT_EQ(bar.getKnobPosition(), c.knobPosition);
        EXPECT_FLOAT_EQ(bar.getDisplayedKnobLength(), c.displayedLength);
        EXPECT_FLOAT_EQ(bar.getKnobThickness(), (c.vertical ? c.width : c.height) * 0.5f);
    }
}

TEST(ScrollbarTest, OffsetChangesMoveTheKnobWithoutALayout) {
    Scrollbar bar(0.0f, 0.0f, 12.0f, 200.0f);
    bar.setContentLength(400.0f);
    bar.setVisibleLength(200.0f);
    bar.layoutIfNeeded();
    bar.setScrollOffset(50.0f);
    EXPECT_FALSE(bar.needsLayout());
    EXPECT_FLOAT_EQ(bar.getKnobPosition(), 25.0f);
    bar.setContentLength(800.0f);
    EXPECT_TRUE(bar.needsLayout());
}

TEST(ScrollbarTest, PressExpandsTheKnobAndOnlyTheFirstAndLastPointerTalkToTheListener) {
    RecordingScrollbarListener listener;
    Scrollbar bar(0.0f, 0.0f, 12.0f, 200.0f);
    bar.setScrollbarListener(listener.getWeak<ScrollbarListener>());
    bar.setContentLength(400.0f);
    bar.setVisibleLength(200.0f);
    bar.layoutIfNeeded();
    const PointerPosition at = basicControlPointer({8.0f, 20.0f}, {8.0f, 20.0f});
    bar.handleTouchPressed(at, 1.0, 1);
    EXPECT_TRUE(bar.getIsKnobExpanded());
    EXPECT_FLOAT_EQ(bar.getKnobThickness(), 12.0f);
    bar.handleTouchPressed(at, 1.1, 2);
    bar.handleTouchMoved(at, 1.2);
    bar.handleTouchReleased(at, 1.3, 2);
    EXPECT_TRUE(bar.getIsDragging());
    bar.handleTouchReleased(at, 1.4, 1);
    EXPECT_FALSE(bar.getIsDragging());
    EXPECT_FALSE(bar.getIsKnobExpanded());
    EXPECT_FLOAT_EQ(bar.getKnobThickness(), 6.0f);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "move", "end"}));
}

TEST(ScrollbarTest, HoverExpandsUntilItLeavesUnlessAKnobDragHoldsIt) {
    Scrollbar bar(0.0f, 0.0f, 12.0f, 200.0f);
    bar.layoutIfNeeded();
    const PointerPosition mouse = basicControlPointer({8.0f, 20.0f}, {8.0f, 20.0f}, PointerPosition::kDeviceMouse);
    bar.handlePointerEntered(0, mouse, 1.0);
    EXPECT_TRUE(bar.getIsKnobExpanded());
    bar.handleTouchPressed(mouse, 1.1, 1);
    bar.handlePointerExited(0, mouse, 1.2);
    EXPECT_TRUE(bar.getIsKnobExpanded());
    bar.handleTouchReleased(mouse, 1.3, 1);
    EXPECT_FALSE(bar.getIsKnobExpanded());
}

TEST(ScrollbarTest, HitsOnlyAlongTheKnobAndTellsTheStripBesideIt) {
    Scrollbar bar(100.0f, 0.0f, 12.0f, 200.0f);
    bar.setContentLength(400.0f);
    bar.setVisibleLength(200.0f);
    bar.setScrollOffset(100.0f);
    bar.layoutIfNeeded();
    // The knob spans 50..150 along the bar.
    struct Case {
        float y;
        bool hit;
    };
    for (const Case& c : {Case{40.0f, false}, Case{50.0f, true}, Case{100.0f, true}, Case{160.0f, false}}) {
        SCOPED_TRACE(c.y);
        const PointerPosition at = basicControlPointer({110.0f, c.y}, {110.0f, c.y});
        EXPECT_EQ(bar.findComponentAt(at, false) == &bar, c.hit);
    }
    EXPECT_TRUE(bar.isBesideKnob(0.0f));
    EXPECT_TRUE(bar.isBesideKnob(6.0f));
    EXPECT_FALSE(bar.isBesideKnob(6.5f));
    EXPECT_FALSE(bar.isBesideKnob(-1.0f));
}

using ScrollbarDrawTest = BasicControlDrawTest;

TEST_F(ScrollbarDrawTest, TheKnobHugsTheFarEdgeInItsColour) {
    Scrollbar bar(10.0f, 10.0f, 12.0f, 100.0f);
    bar.setKnobColor(Color(255, 255, 255, 255));
    bar.setContentLength(400.0f);
    bar.setVisibleLength(100.0f);
    bar.setScrollOffset(150.0f);
    bar.layoutIfNeeded();
    // Knob 30 long at (100 - 30) x 150 / 300 = 35 along the bar, 6 wide at the right edge.
    bar.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(19, 10 + 50), solidPixels(1, 1, 255, 255, 255, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(13, 10 + 50), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(19, 10 + 30), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(19, 10 + 68), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

}  // namespace
}  // namespace brelo::test

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veskpaint/canvas/CanvasLayout.h"

namespace veskpaint::test {
namespace {

CanvasLayout::Input screen(float width, float height, float top = 0, float right = 0, float bottom = 0,
                           float left = 0) {
    CanvasLayout::Input in;
    in.width = width;
    in.height = height;
    in.insets[0] = top;
    in.insets[1] = right;
    in.insets[2] = bottom;
    in.insets[3] = left;
    in.toolbarHeight = 56.0f;
    in.landscapeToolbarHeight = 44.0f;
    return in;
}

TEST(CanvasLayoutTest, SizeClassesContentAndSafeWidthFollowTheViewsShape) {
    struct Case {
        const char* name;
        CanvasLayout::Input in;
        bool tablet;
        float toolbar;
        float bottomBars;
        float safeWidth;
        brelo::Rectangle content;
    };
    CanvasLayout::Input withExtra = screen(1024, 768, 20, 0, 20, 0);
    withExtra.hasExtraToolbar = true;
    CanvasLayout::Input sideWithExtra = withExtra;
    sideWithExtra.toolbarPosition = 1;
    const Case cases[] = {
        {"phone portrait", screen(500, 800), false, 56, 56, 500, {0, 0, 500, 744}},
        {"tablet landscape at the limit", screen(800, 490), true, 56, 56, 800, {0, 0, 800, 434}},
        {"phone landscape gives the content a margin on top", screen(800, 489), false, 44, 44, 756, {0, 44, 756, 401}},
        {"tablet landscape keeps its top", screen(800, 599), true, 56, 56, 800, {0, 0, 800, 543}},
        {"tablet portrait", screen(600, 900, 24, 10, 30, 10), true, 56, 86, 580, {10, 24, 580, 790}},
        {"extra toolbar stacks", withExtra, true, 56, 132, 1024, {0, 20, 1024, 616}},
        {"side layout leaves it out", sideWithExtra, true, 56, 76, 1024, {0, 20, 1024, 672}},
        {"safe width of 40 in phone landscape", screen(100, 60, 0, 30, 0, 30), false, 44, 44, 0, {30, 0, 0, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasLayout layout(c.in);
        EXPECT_EQ(c.tablet, layout.isTabletLayout());
        EXPECT_FLOAT_EQ(c.toolbar, layout.getToolbarHeight());
        EXPECT_FLOAT_EQ(c.bottomBars, layout.getBottomBarsHeight());
        EXPECT_FLOAT_EQ(c.safeWidth, layout.getSafeWidth());
        const brelo::Rectangle content = layout.getSafeContentRectangle();
        EXPECT_FLOAT_EQ(c.content.x, content.x);
        EXPECT_FLOAT_EQ(c.content.y, content.y);
        EXPECT_FLOAT_EQ(c.content.width, content.width);
        EXPECT_FLOAT_EQ(c.content.height, content.height);
    }
}

TEST(CanvasLayoutTest, PhoneLandscapeContentTopGivesAtMostTheMarginThatIsSpare) {
    // 400 high with a 44 toolbar and a top inset of 10: 346 points are available.
    const CanvasLayout layout(screen(800, 400, 10));
    struct Case {
        float wanted;
        float top;
    };
    const Case cases[] = {{200, 54}, {326, 30}, {346, 10}, {500, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_FLOAT_EQ(c.top, layout.getContentTop(c.wanted));
        EXPECT_FLOAT_EQ(400 - c.top - 44, layout.getContentHeight(c.wanted));
    }
    EXPECT_FLOAT_EQ(10, CanvasLayout(screen(400, 800, 10)).getContentTop(200)) << "portrait never moves the top";
    // A right-aligned window sits against the right inset.
    const brelo::Rectangle right = CanvasLayout(screen(800, 400, 0, 30, 0, 20)).getWindowRectangle(true);
    EXPECT_FLOAT_EQ(800 - 30 - right.width, right.x);
    EXPECT_FLOAT_EQ(20, CanvasLayout(screen(800, 400, 0, 30, 0, 20)).getWindowRectangle(false).x);
}

class RecordingBar : public CanvasBar {
public:
    float getBarHeight() const override { return height; }
    bool isSliding() const override { return sliding; }
    void setSlideEnd(float x, float y) override { log.push_back("end " + std::to_string(int(y))); }
    void placeBar(float x, float y, float width, float h) override {
        log.push_back("at " + std::to_string(int(y)) + " " + std::to_string(int(width)) + "x" + std::to_string(int(h)));
    }
    float height = 0.0f;
    bool sliding = false;
    std::vector<std::string> log;
};

TEST(CanvasLayoutTest, BarsRestOnTheBottomOfTheirPositionAndASlidingBarOnlyGetsANewEnd) {
    using K = CanvasLayout::BarKind;
    CanvasLayout::Input lower = screen(1024, 768, 20, 0, 20, 0);
    lower.hasExtraToolbar = true;
    CanvasLayout::Input side = lower;
    side.toolbarPosition = 1;
    CanvasLayout::Input hidden = lower;
    hidden.uiHidden = true;
    CanvasLayout::Input notSetUp = lower;
    notSetUp.setUp = false;
    struct Case {
        const char* name;
        CanvasLayout::Input in;
        K kind;
        bool sliding;
        std::string placed;
    };
    const Case cases[] = {
        {"lower toolbar shown", lower, K::LowerToolbar, false, "at 692 1024x76"},
        {"extra toolbar above it", lower, K::ExtraToolbar, false, "at 636 1024x56"},
        {"side toolbar out in the lower layout", lower, K::SideToolbar, false, "at 768 1024x76"},
        {"side toolbar shown", side, K::SideToolbar, false, "at 692 1024x76"},
        {"lower toolbar out in the side layout", side, K::LowerToolbar, false, "at 768 1024x76"},
        {"hidden interface", hidden, K::LowerToolbar, false, "at 768 1024x76"},
        {"screen not set up", notSetUp, K::ExtraToolbar, false, "at 768 1024x56"},
        {"sliding in", lower, K::LowerToolbar, true, "end 692"},
        {"sliding out", side, K::LowerToolbar, true, "end 768"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBar bar;
        bar.sliding = c.sliding;
        CanvasLayout(c.in).placeBar(bar, c.kind);
        EXPECT_EQ(std::vector<std::string>{c.placed}, bar.log);
    }
}

}  // namespace
}  // namespace veskpaint::test

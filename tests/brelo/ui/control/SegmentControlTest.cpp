#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "brelo/ui/control/SegmentControl.h"
#include "brelo/ui/control/SegmentControlButton.h"
#include "brelo/ui/control/SegmentControlEventListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class SegmentEvents : public SegmentControlEventListener {
public:
    void onSegmentControlSegmentChanged(SegmentControl*, int previousId, int newId, bool isUserAction) override {
        log.push_back("change " + std::to_string(previousId) + ">" + std::to_string(newId) +
                      (isUserAction ? " user" : " code"));
    }
    void onSegmentControlSegmentTap(SegmentControl*, int segmentId, PointerPosition) override {
        log.push_back("tap " + std::to_string(segmentId));
    }
    std::vector<std::string> log;
};

using SegmentControlTest = BasicControlDrawTest;

void addThree(SegmentControl& control) {
    control.addSegment(10, String(U"A"), true);
    control.addSegment(11, String(U"B"), true);
    control.addSegment(12, String(U"C"), true);
}

TEST_F(SegmentControlTest, SegmentsShareTheRowAndFixedOnesKeepTheirWidth) {
    SegmentControl control(1, 0.0f, 0.0f, 300.0f, 100.0f);
    EXPECT_FLOAT_EQ(control.getHeight(), 30.0f);
    EXPECT_EQ(control.getSelectedSegmentId(), -1);
    addThree(control);
    control.layoutIfNeeded();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(control.getButton(i)->getX(), 100.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(control.getButton(i)->getWidth(), 100.0f);
        EXPECT_FLOAT_EQ(control.getButton(i)->getHeight(), 30.0f);
    }
    EXPECT_EQ(control.getButton(0)->getPositionStyle(), SegmentControlButton::kStyleFirst);
    EXPECT_EQ(control.getButton(1)->getPositionStyle(), SegmentControlButton::kStyleMiddle);
    EXPECT_EQ(control.getButton(2)->getPositionStyle(), SegmentControlButton::kStyleLast);
    const std::vector<Vector> divider = control.collectDividerLines(*control.getButton(1), 1);
    ASSERT_EQ(divider.size(), 2u);
    EXPECT_EQ(divider[0], Vector(100.0f, 1.0f));
    EXPECT_EQ(divider[1], Vector(100.0f, 30.0f));
    EXPECT_TRUE(control.collectDividerLines(*control.getButton(0), 0).empty());

    control.setSegmentFixedWidth(10, true, 44.0f);
    control.setNeedsLayout(true);
    control.layoutIfNeeded();
    EXPECT_FLOAT_EQ(control.getButton(0)->getWidth(), 44.0f);
    EXPECT_FLOAT_EQ(control.getButton(1)->getWidth(), 128.0f);
    EXPECT_FLOAT_EQ(control.getButton(2)->getX(), 172.0f);
    control.setSize(300.0f, 100.0f, true);
    EXPECT_FLOAT_EQ(control.getHeight(), 30.0f);
}

TEST_F(SegmentControlTest, SevenSegmentsInRowsOfThreeCloseTheGrid) {
    SegmentControl control(1, 0.0f, 0.0f, 300.0f, 30.0f);
    for (int i = 0; i < 7; ++i) {
        control.addSegment(i, String(U"x"), true);
    }
    control.setSegmentsPerRow(3);
    EXPECT_EQ(control.getRowCount(), 3);
    control.fitHeight();
    EXPECT_FLOAT_EQ(control.getHeight(), 90.0f);
    control.layoutIfNeeded();
    const SegmentControlButton& last = *control.getButton(6);
    EXPECT_FLOAT_EQ(last.getWidth(), 100.0f);
    EXPECT_FLOAT_EQ(last.getY(), 60.0f);
    const int cells[] = {5, 0, 6, 3, 4, 1, 7};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(control.getButton(i)->getGridCell(), cells[i]) << i;
    }
    // Top edge, then right edge and the line over the two empty cells.
    const std::vector<Vector> lines = control.collectDividerLines(last, 6);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], Vector(0.0f, 60.0f));
    EXPECT_EQ(lines[1], Vector(100.0f, 60.0f));
    EXPECT_EQ(lines[2], Vector(100.0f, 60.0f));
    EXPECT_EQ(lines[3], Vector(100.0f, 90.0f));
    EXPECT_EQ(lines[5], Vector(300.0f, 60.0f));
    control.setSegmentsPerRow(0);
    EXPECT_EQ(control.getRowCount(), 1);
    control.layoutIfNeeded();
    EXPECT_FLOAT_EQ(control.getButton(6)->getY(), 0.0f);
}

TEST_F(SegmentControlTest, TapsSelectOnlyEnabledUnselectedSegments) {
    SegmentControl control(1, 0.0f, 0.0f, 300.0f, 30.0f);
    SegmentEvents events;
    control.eventListener = &events;
    addThree(control);
    EXPECT_EQ(control.getSelectedSegmentId(), 10);
    EXPECT_TRUE(events.log.empty());
    const PointerPosition at = basicControlPointer({5.0f, 5.0f}, {5.0f, 5.0f});
    control.getButton(0)->onTap(at, 1.0);
    control.getButton(1)->onTap(at, 1.1);
    control.setSegmentEnabled(12, false);
    control.setSegmentAcceptsTouchWhenDisabled(12, true);
    control.getButton(2)->onTap(at, 1.2);
    EXPECT_EQ(events.log, (std::vector<std::string>{"tap 10", "tap 11", "change 10>11 user", "tap 12"}));
    EXPECT_EQ(control.getSelectedSegmentIndex(), 1);
    EXPECT_FALSE(control.isSegmentEnabled(12));
    EXPECT_FALSE(control.isSegmentEnabled(99));

    events.log.clear();
    control.setSelectedSegmentId(12, true);  // disabled segments can be chosen by code
    control.setSegmentEnabled(12, false);
    control.setSegmentEnabled(12, true);
    control.setSelectedSegmentId(12, false);
    control.setSegmentEnabled(12, false);
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"change 11>12 code", "change 12>10 code", "change 12>10 code"}));
    EXPECT_TRUE(control.getButton(0)->isSelected());
    EXPECT_FALSE(control.getButton(2)->isSelected());
    EXPECT_EQ(control.getSegmentInfo(5).id, 0);
    EXPECT_FLOAT_EQ(control.getSegmentInfo(5).fixedWidth, 1.0f);
}

TEST_F(SegmentControlTest, FramesFollowThePlaceInTheRowAndGrid) {
    struct Case {
        int style;
        int cell;
        std::array<int32_t, 9> ids;
    };
    const Case cases[] = {
        {0, 0, {0, 9, 12, 1, 10, 13, 2, 11, 14}},
        {1, 0, {0, 9, 3, 1, 10, 4, 2, 11, 5}},
        {2, 0, {6, 9, 3, 7, 10, 4, 8, 11, 5}},
        {3, 0, {6, 9, 12, 7, 10, 13, 8, 11, 14}},
        {4, 4, {10, 10, 10, 10, 10, 10, 10, 10, 10}},
        {4, 5, {0, 9, 9, 1, 10, 10, 1, 10, 10}},
        {4, 8, {10, 10, 13, 10, 10, 13, 11, 11, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style * 10 + c.cell);
        const std::array<int32_t, 9> ids = SegmentControlButton::frameSpriteIds(0, c.style, c.cell);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(SegmentControlTest, DrawsTheDividerBetweenSegmentsInTheSegmentColour) {
    SegmentControl control(1, 0.0f, 0.0f, 60.0f, 30.0f);
    control.addSegment(1, String(), true);
    control.addSegment(2, String(), true);
    control.layoutIfNeeded();
    control.drawWithCache();
    // The frames' sprites are not in the table here, so only the divider at x 30 is drawn.
    // A line on a pixel boundary lights the column on one side of it.
    const bool lit = !pixelsNear(pixelAt(30, 15), solidPixels(1, 1, 0, 0, 0, 0), 1, 8) ||
                     !pixelsNear(pixelAt(29, 15), solidPixels(1, 1, 0, 0, 0, 0), 1, 8);
    EXPECT_TRUE(lit);
    EXPECT_TRUE(pixelsNear(pixelAt(20, 15), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(40, 15), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

}  // namespace
}  // namespace brelo::test

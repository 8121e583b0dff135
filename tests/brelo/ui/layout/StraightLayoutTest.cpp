#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/geometry/FloatRange.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/layout/FrameLayoutInfo.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "brelo/ui/layout/HorizontalLayoutInfo.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "brelo/ui/layout/VerticalLayoutInfo.h"
#include "tests/brelo/ui/layout/LayoutTestSupport.h"

namespace brelo::test {
namespace {

// One child of a row or column: its current size, its parameters, and where it must end up.
struct ChildCase {
    Vector size;
    std::function<void(LayoutInfo&, Control&)> configure;
    ExpectedFrame expected;
};

template <typename L, typename I>
void runRow(const char* name, const Vector& content, const std::vector<ChildCase>& children) {
    SCOPED_TRACE(name);
    L layout;
    layout.setSize(content, false);
    std::vector<Control*> added;
    for (const ChildCase& c : children) {
        auto control = std::make_unique<Control>(0.0f, 0.0f, c.size.x, c.size.y);
        auto info = std::make_unique<I>();
        c.configure(*info, *control);
        added.push_back(control.get());
        layout.addChild(std::move(control), std::move(info));
    }
    layout.layoutIfNeeded();
    EXPECT_FALSE(layout.needsLayout());
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        expectFrame(added[i], children[i].expected);
        EXPECT_FALSE(std::isnan(added[i]->getWidth()) || std::isnan(added[i]->getHeight()));
    }
}

void none(LayoutInfo&, Control&) {}

TEST(StraightLayoutTest, TheWorkedRowSharesWhatFixedAndNaturalChildrenLeave) {
    runRow<HorizontalLayout, HorizontalLayoutInfo>(
        "300 by 40", {300.0f, 40.0f},
        {
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control&) {
                 i.setWidth(60.0f);
                 i.setMargins(0.0f, 5.0f);
             },
             {5.0f, 0.0f, 60.0f, 10.0f}},
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setWidthPercent(1.0f); }, {70.0f, 0.0f, 60.0f, 10.0f}},
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control&) {
                 i.setWidthPercent(2.0f);
                 i.setLayoutFlag(LayoutInfo::kMatchParentHeight);
             },
             {130.0f, 0.0f, 120.0f, 40.0f}},
            {{50.0f, 10.0f}, none, {250.0f, 0.0f, 50.0f, 10.0f}},
        });
}

TEST(StraightLayoutTest, RowsShareByWeightAndAlignAcrossTheWholeContentHeight) {
    runRow<HorizontalLayout, HorizontalLayoutInfo>(
        "equal weights split an odd width without rounding", {101.0f, 40.0f},
        {
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setWidthPercent(1.0f); }, {0.0f, 0.0f, 50.5f, 10.0f}},
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setWidthPercent(1.0f); }, {50.5f, 0.0f, 50.5f, 10.0f}},
        });
    runRow<HorizontalLayout, HorizontalLayoutInfo>(
        "a height share is a fraction of the content height", {100.0f, 40.0f},
        {
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control&) {
                 i.setHeightPercent(0.5f);
                 i.setMargins(2.0f, 0.0f, 4.0f, 0.0f);
                 i.setAlignment(3);
             },
             {0.0f, 11.0f, 10.0f, 14.0f}},
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setAlignment(8); }, {10.0f, 30.0f, 10.0f, 10.0f}},
        });
    runRow<HorizontalLayout, HorizontalLayoutInfo>(
        "match-parent width takes the whole row and the next child follows it", {100.0f, 40.0f},
        {
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control&) {
                 i.setLayoutFlag(LayoutInfo::kMatchParentWidth);
                 i.setMargins(0.0f, 5.0f);
             },
             {5.0f, 0.0f, 90.0f, 10.0f}},
            {{10.0f, 10.0f}, none, {100.0f, 0.0f, 10.0f, 10.0f}},
        });
    runRow<HorizontalLayout, HorizontalLayoutInfo>(
        "keep square sizes the room 30 by 40 to 30 by 30 and then aligns it", {100.0f, 40.0f},
        {
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control&) {
                 i.setWidth(30.0f);
                 i.setLayoutFlag(LayoutInfo::kMatchParentHeight | LayoutInfo::kKeepSquare);
                 i.setAlignment(4);
             },
             {0.0f, 5.0f, 30.0f, 30.0f}},
            {{10.0f, 10.0f}, none, {30.0f, 0.0f, 10.0f, 10.0f}},
        });
    runRow<HorizontalLayout, HorizontalLayoutInfo>(
        "fixed and natural children past the end leave shares nothing and run over", {100.0f, 40.0f},
        {
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setWidth(80.0f); }, {0.0f, 0.0f, 80.0f, 10.0f}},
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setWidthPercent(1.0f); }, {80.0f, 0.0f, 0.0f, 10.0f}},
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control& c) {
                 i.setWidthPercent(1.0f);
                 c.setMinWidth(15.0f);
             },
             {80.0f, 0.0f, 15.0f, 10.0f}},
            {{40.0f, 10.0f}, none, {95.0f, 0.0f, 40.0f, 10.0f}},
        });
}

TEST(StraightLayoutTest, ColumnsAreRowsTurnedOnTheirSide) {
    runRow<VerticalLayout, VerticalLayoutInfo>(
        "300 high by 40 wide", {40.0f, 300.0f},
        {
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control&) {
                 i.setHeight(60.0f);
                 i.setMargins(5.0f, 0.0f);
             },
             {0.0f, 5.0f, 10.0f, 60.0f}},
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setHeightPercent(1.0f); }, {0.0f, 70.0f, 10.0f, 60.0f}},
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control&) {
                 i.setHeightPercent(2.0f);
                 i.setLayoutFlag(LayoutInfo::kMatchParentWidth);
             },
             {0.0f, 130.0f, 40.0f, 120.0f}},
            {{10.0f, 50.0f},
             [](LayoutInfo& i, Control&) {
                 i.setWidthPercent(0.5f);
                 i.setAlignment(6);
             },
             {20.0f, 250.0f, 20.0f, 50.0f}},
        });
}

TEST(StraightLayoutTest, AnOverflowFromMinimumsIsTakenBackFromTheShareChildrenThatCanShrink) {
    // Four equal shares of 400 are 100 each; the first cannot go below 220, so 120 must come
    // back from the other three. The divisor stays 3 while the overflow shrinks, so the last
    // one takes all that is left.
    runRow<HorizontalLayout, HorizontalLayoutInfo>(
        "overflow", {400.0f, 40.0f},
        {
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control& c) {
                 i.setWidthPercent(1.0f);
                 c.setMinWidth(220.0f);
             },
             {0.0f, 0.0f, 220.0f, 10.0f}},
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setWidthPercent(1.0f); }, {220.0f, 0.0f, 60.0f, 10.0f}},
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control&) { i.setWidthPercent(1.0f); },
             {280.0f, 0.0f, 100.0f - 80.0f / 3.0f, 10.0f}},
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control&) { i.setWidthPercent(1.0f); },
             {380.0f - 80.0f / 3.0f, 0.0f, 100.0f - (120.0f - 40.0f - 80.0f / 3.0f), 10.0f}},
        });
    runRow<HorizontalLayout, HorizontalLayoutInfo>(
        "children at their minimum give nothing back", {300.0f, 40.0f},
        {
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control& c) {
                 i.setWidthPercent(1.0f);
                 c.setMinWidth(200.0f);
             },
             {0.0f, 0.0f, 200.0f, 10.0f}},
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control& c) {
                 i.setWidthPercent(1.0f);
                 c.setMinWidth(100.0f);
             },
             {200.0f, 0.0f, 100.0f, 10.0f}},
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setWidthPercent(1.0f); }, {300.0f, 0.0f, 0.0f, 10.0f}},
        });
}

TEST(StraightLayoutTest, WeightSumsOfZeroGiveThoseChildrenNothingInsteadOfNaN) {
    // 0 / 0 once sized these children NaN, in the share and in the take-back.
    runRow<HorizontalLayout, HorizontalLayoutInfo>(
        "zero weights", {100.0f, 40.0f},
        {
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setWidthPercent(0.0f); }, {0.0f, 0.0f, 0.0f, 10.0f}},
            {{10.0f, 10.0f}, [](LayoutInfo& i, Control&) { i.setWidthPercent(0.0f); }, {0.0f, 0.0f, 0.0f, 10.0f}},
            {{10.0f, 10.0f}, none, {0.0f, 0.0f, 10.0f, 10.0f}},
        });
    runRow<VerticalLayout, VerticalLayoutInfo>(
        "zero weights in the take-back", {40.0f, 30.0f},
        {
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control& c) {
                 i.setHeightPercent(0.0f);
                 c.setMinHeight(50.0f);
             },
             {0.0f, 0.0f, 10.0f, 50.0f}},
            // Unset limits let these two join the take-back with their weights of 0.
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control& c) {
                 i.setHeightPercent(0.0f);
                 c.setHeightRange(FloatRange());
             },
             {0.0f, 50.0f, 10.0f, 0.0f}},
            {{10.0f, 10.0f},
             [](LayoutInfo& i, Control& c) {
                 i.setHeightPercent(0.0f);
                 c.setHeightRange(FloatRange());
             },
             {0.0f, 30.0f, 10.0f, 0.0f}},
        });
}

TEST(StraightLayoutTest, HiddenChildrenKeepTheirCellOnlyWhenAskedTo) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        HorizontalLayout row;
        row.setSize(200.0f, 40.0f, false);
        auto fixed = [](float width, int32_t flags) {
            auto info = std::make_unique<HorizontalLayoutInfo>();
            info->setWidth(width);
            info->setLayoutFlag(flags);
            return info;
        };
        addControl(row, Vector(10.0f, 10.0f), fixed(30.0f, 0));
        Control* hidden =
            addControl(row, Vector(10.0f, 10.0f), fixed(50.0f, keep ? LayoutInfo::kLayoutWhenInvisible : 0));
        Control* last = addControl(row, Vector(10.0f, 10.0f), [] {
            auto info = std::make_unique<HorizontalLayoutInfo>();
            info->setWidthPercent(1.0f);
            return info;
        }());
        row.layoutIfNeeded();
        hidden->setVisible(false, true);
        EXPECT_TRUE(row.needsLayout());
        row.layoutIfNeeded();
        if (keep) {
            expectFrame(hidden, {30.0f, 0.0f, 50.0f, 10.0f});
            expectFrame(last, {80.0f, 0.0f, 120.0f, 10.0f});
        } else {
            EXPECT_EQ(hidden->getSize(), Vector(0.0f, 0.0f));
            expectFrame(last, {30.0f, 0.0f, 170.0f, 10.0f});
        }
    }
}

TEST(StraightLayoutTest, EitherStraightKindIsLaidOutAndOtherChildrenNeitherMoveNorTakeSpace) {
    HorizontalLayout row;
    row.setSize(200.0f, 40.0f, false);
    EXPECT_TRUE(row.isSuitableLayoutInfo(std::make_unique<HorizontalLayoutInfo>().get()));
    EXPECT_FALSE(row.isSuitableLayoutInfo(std::make_unique<VerticalLayoutInfo>().get()));
    EXPECT_FALSE(row.isSuitableLayoutInfo(std::make_unique<FrameLayoutInfo>().get()));
    EXPECT_TRUE(HorizontalLayoutInfo().isSuitableLayout(&row));
    EXPECT_FALSE(VerticalLayoutInfo().isSuitableLayout(&row));
    EXPECT_FALSE(FrameLayoutInfo().isSuitableLayout(&row));

    auto fixed = [](auto info) {
        info->setWidth(40.0f);
        return info;
    };
    Control* first = addControl(row, Vector(10.0f, 10.0f), fixed(std::make_unique<VerticalLayoutInfo>()));
    Control* frame = addControl(row, Vector(11.0f, 12.0f), fixed(std::make_unique<FrameLayoutInfo>()));
    frame->setPosition(Vector(3.0f, 4.0f), false);
    auto plain = std::make_unique<Control>(5.0f, 6.0f, 70.0f, 8.0f);
    Control* plainChild = plain.get();
    row.Control::addChild(std::move(plain));
    Control* last = addControl(row, Vector(10.0f, 10.0f), [] {
        auto info = std::make_unique<HorizontalLayoutInfo>();
        info->setWidthPercent(1.0f);
        return info;
    }());
    row.layoutIfNeeded();
    expectFrame(first, {0.0f, 0.0f, 40.0f, 10.0f});
    expectFrame(frame, {3.0f, 4.0f, 11.0f, 12.0f});
    expectFrame(plainChild, {5.0f, 6.0f, 70.0f, 8.0f});
    expectFrame(last, {40.0f, 0.0f, 160.0f, 10.0f});
}

TEST(StraightLayoutTest, RowsLayOutInsideTheirPaddingAndAnEmptyOneDoesNothing) {
    VerticalLayout column;
    column.setSize(100.0f, 100.0f, false);
    column.setPadding(10.0f);
    column.layoutIfNeeded();
    EXPECT_EQ(column.getChildCount(), 0);

    Control* top = addControl(column, Vector(10.0f, 10.0f), [] {
        auto info = std::make_unique<VerticalLayoutInfo>();
        info->setHeightPercent(1.0f);
        info->setLayoutFlag(LayoutInfo::kMatchParentWidth);
        return info;
    }());
    Control* bottom = addControl(column, Vector(10.0f, 20.0f), std::make_unique<VerticalLayoutInfo>());
    column.layoutIfNeeded();
    expectFrame(top, {0.0f, 0.0f, 80.0f, 60.0f});
    expectFrame(bottom, {0.0f, 60.0f, 10.0f, 20.0f});
}

}  // namespace
}  // namespace brelo::test

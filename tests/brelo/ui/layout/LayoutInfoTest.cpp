#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/layout/FrameLayout.h"
#include "brelo/ui/layout/FrameLayoutInfo.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "brelo/ui/layout/HorizontalLayoutInfo.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "brelo/ui/layout/VerticalLayoutInfo.h"
#include "tests/brelo/ui/layout/LayoutTestSupport.h"

namespace brelo::test {
namespace {

std::string pointerText(const void* pointer) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%p", pointer);
    return buffer;
}

// The parameters of one child inside a counting frame layout, laid out once so that only
// later changes count.
class LayoutInfoInContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        child = addControl(layout, Vector(10.0f, 10.0f), std::make_unique<FrameLayoutInfo>());
        info = layout.getLayoutInfo(child);
        layout.layoutIfNeeded();
        layout.changes = 0;
    }

    CountingLayout<FrameLayout> layout;
    Control* child = nullptr;
    LayoutInfo* info = nullptr;
};

TEST(LayoutInfoTest, AFreshObjectPrintsEveryFieldUnset) {
    const FrameLayoutInfo info;
    EXPECT_EQ(info.toStdString(),
              "FrameLayoutInfo[component=nullptr, width=UNSPECIFIED, height=UNSPECIFIED, "
              "widthPercent=UNSPECIFIED, heightPercent=UNSPECIFIED, margin=0, alignment=LeftTop, "
              "layoutFlag=0x00000000, layout=nullptr]");
    EXPECT_EQ(info.getAlignment(), 5);
    EXPECT_FALSE(info.hasMargins());
}

TEST(LayoutInfoTest, TheTextFormNamesSizesSharesMarginsAlignmentAndMatchParentFlags) {
    Control component;
    FrameLayoutInfo info(&component);
    info.setHeight(40.0f);
    info.setWidthPercent(0.5f);
    info.setMargins(0.0f, 8.0f);
    info.setAlignment(4);
    info.setLayoutFlag(LayoutInfo::kMatchParentWidth, true);
    EXPECT_EQ(info.toStdString(), "FrameLayoutInfo[component=" + pointerText(&component) +
                                      ", width=UNSPECIFIED, height=40, widthPercent=50%, "
                                      "heightPercent=UNSPECIFIED, margin=[top=0, right=8, bottom=0, left=8], "
                                      "alignment=Center, layoutFlag=0x00000001( MatchParentWidth ), layout=nullptr]");
}

TEST(LayoutInfoTest, TheTextFormOfFlagsAlignmentsAndTheContainer) {
    struct Case {
        int32_t flags;
        int32_t alignment;
        const char* expected;
    };
    const Case cases[] = {
        {0x3, 0, "alignment=Top, layoutFlag=0x00000003( MatchParentWidth MatchParentHeight )"},
        {0x2, 8, "alignment=RightBottom, layoutFlag=0x00000002( MatchParentHeight )"},
        // Square and invisible-layout flags show only in the digits.
        {0xc, 12, "alignment=Unknown(12), layoutFlag=0x0000000c"},
        {0x100d, -3, "alignment=Unknown(-3), layoutFlag=0x0000100d( MatchParentWidth )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        HorizontalLayoutInfo info;
        info.setLayoutFlag(c.flags);
        info.setAlignment(c.alignment);
        EXPECT_NE(info.toStdString().find(c.expected), std::string::npos) << info.toStdString();
    }

    HorizontalLayout row;
    Control* child = addControl(row, Vector(5.0f, 5.0f), std::make_unique<HorizontalLayoutInfo>());
    const std::string text = row.getLayoutInfo(child)->toStdString();
    EXPECT_EQ(text.rfind("HorizontalLayoutInfo[component=" + pointerText(child) + ", ", 0), 0u) << text;
    EXPECT_NE(text.find(", layout=" + pointerText(static_cast<Layout*>(&row)) + "]"), std::string::npos) << text;
    VerticalLayoutInfo column;
    EXPECT_EQ(column.toStdString().rfind("VerticalLayoutInfo[", 0), 0u);
}

TEST(LayoutInfoTest, MarginsReadByTheirSidesAndTheShortFormsFillTheFour) {
    FrameLayoutInfo info;
    for (int side : {-1, 0, 3, 5}) {
        EXPECT_EQ(info.getMargin(side), 0.0f) << side;
    }
    struct Case {
        void (*set)(LayoutInfo&);
        float top, right, bottom, left;
    };
    const Case cases[] = {
        {[](LayoutInfo& i) { i.setMargins(1.0f, 2.0f, 3.0f, 4.0f); }, 1.0f, 2.0f, 3.0f, 4.0f},
        {[](LayoutInfo& i) { i.setMargins(1.0f, 2.0f, 3.0f); }, 1.0f, 2.0f, 3.0f, 2.0f},
        {[](LayoutInfo& i) { i.setMargins(6.0f, 7.0f); }, 6.0f, 7.0f, 6.0f, 7.0f},
        {[](LayoutInfo& i) { i.setMargins(9.0f); }, 9.0f, 9.0f, 9.0f, 9.0f},
        {[](LayoutInfo& i) { i.setMargin(LayoutInfo::kMarginLeft, 0.5f); }, 9.0f, 9.0f, 9.0f, 0.5f},
    };
    for (const Case& c : cases) {
        c.set(info);
        EXPECT_EQ(info.getMargin(LayoutInfo::kMarginTop), c.top);
        EXPECT_EQ(info.getMargin(LayoutInfo::kMarginRight), c.right);
        EXPECT_EQ(info.getMargin(LayoutInfo::kMarginBottom), c.bottom);
        EXPECT_EQ(info.getMargin(LayoutInfo::kMarginLeft), c.left);
    }
    EXPECT_EQ(info.getMargin(4), 0.0f);
    EXPECT_EQ(info.getMargin(-1), 0.0f);
}

TEST(LayoutInfoTest, EqualityComparesEveryFieldAndTheClassFamily) {
    Control a;
    HorizontalLayoutInfo row(&a);
    VerticalLayoutInfo column(&a);
    FrameLayoutInfo frame(&a);
    EXPECT_TRUE(row.equals(&column));
    EXPECT_TRUE(column.equals(&row));
    EXPECT_FALSE(frame.equals(&row));
    EXPECT_FALSE(row.equals(&frame));
    EXPECT_FALSE(row.equals(nullptr));

    // Each change on one side alone breaks equality.
    const std::vector<void (*)(LayoutInfo&)> changes = {
        [](LayoutInfo& i) { i.setWidth(3.0f); },
        [](LayoutInfo& i) { i.setHeight(3.0f); },
        [](LayoutInfo& i) { i.setWidthPercent(0.25f); },
        [](LayoutInfo& i) { i.setHeightPercent(0.25f); },
        [](LayoutInfo& i) { i.setAlignment(1); },
        [](LayoutInfo& i) { i.setLayoutFlag(8); },
        [](LayoutInfo& i) { i.setMargin(LayoutInfo::kMarginBottom, 2.0f); },
        [](LayoutInfo& i) { i.setComponent(nullptr); },
        // A margin array of zeros is not the same as none.
        [](LayoutInfo& i) { i.ensureMargins(); },
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        SCOPED_TRACE(k);
        FrameLayoutInfo left(&a);
        FrameLayoutInfo right(&a);
        ASSERT_TRUE(left.equals(&right));
        changes[k](left);
        EXPECT_FALSE(left.equals(&right));
        EXPECT_FALSE(right.equals(&left));
        changes[k](right);
        EXPECT_TRUE(left.equals(&right));
    }

    FrameLayoutInfo nan;
    nan.setWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(nan.equals(&nan));
}

TEST_F(LayoutInfoInContainerTest, EveryChangedValueMarksTheContainerAndAnUnchangedOneDoesNot) {
    const std::vector<void (*)(LayoutInfo&)> setters = {
        [](LayoutInfo& i) { i.setWidth(12.0f); },
        [](LayoutInfo& i) { i.setHeight(12.0f); },
        [](LayoutInfo& i) { i.setSize(Vector(12.0f, 13.0f)); },
        [](LayoutInfo& i) { i.setWidthPercent(0.5f); },
        [](LayoutInfo& i) { i.setHeightPercent(0.5f); },
        [](LayoutInfo& i) { i.setAlignment(2); },
        [](LayoutInfo& i) { i.setLayoutFlag(LayoutInfo::kKeepSquare); },
        [](LayoutInfo& i) { i.setLayoutFlag(LayoutInfo::kMatchParentWidth, true); },
        [](LayoutInfo& i) { i.setMargins(1.0f, 2.0f, 3.0f, 4.0f); },
        [](LayoutInfo& i) { i.setMargin(LayoutInfo::kMarginTop, 5.0f); },
    };
    for (size_t k = 0; k < setters.size(); ++k) {
        SCOPED_TRACE(k);
        const Vector before = child->getSize();
        setters[k](*info);
        EXPECT_EQ(layout.changes, 1);
        EXPECT_TRUE(layout.needsLayout());
        // Nothing lays out inside the setter.
        EXPECT_EQ(child->getSize(), before);
        layout.layoutIfNeeded();
        layout.changes = 0;
        setters[k](*info);
        EXPECT_EQ(layout.changes, 0);
        EXPECT_FALSE(layout.needsLayout());
    }
}

TEST_F(LayoutInfoInContainerTest, SetLayoutAndSidesOutsideTheFourNotifyNobody) {
    info->setLayout(&layout);
    info->setMargin(4, 3.0f);
    info->setMargin(-1, 3.0f);
    EXPECT_EQ(layout.changes, 0);
    EXPECT_FALSE(layout.needsLayout());
    EXPECT_FALSE(info->hasMargins());
}

TEST_F(LayoutInfoInContainerTest, FourZeroMarginsFreeTheArrayAndNotifyOnlyWhenMarginsWereSet) {
    info->setMargins(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(layout.changes, 0);
    info->setMargins(4.0f);
    ASSERT_EQ(layout.changes, 1);
    info->setMargins(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(layout.changes, 2);
    EXPECT_FALSE(info->hasMargins());
    EXPECT_EQ(info->getMargin(LayoutInfo::kMarginTop), 0.0f);

    // An array of zeros goes away without a notification: nothing a container reads changed.
    info->ensureMargins();
    info->setMargins(0.0f);
    EXPECT_FALSE(info->hasMargins());
    EXPECT_EQ(layout.changes, 2);
}

TEST_F(LayoutInfoInContainerTest, AFlagMaskIsSetOrClearedWholeOnlyWhenItsStateDiffers) {
    info->setLayoutFlag(LayoutInfo::kMatchParentWidth);
    layout.changes = 0;
    // Bit 1 already answers "on" for mask 3, so bit 2 stays off.
    info->setLayoutFlag(0x3, true);
    EXPECT_EQ(info->getLayoutFlag(), 0x1);
    EXPECT_EQ(layout.changes, 0);
    info->setLayoutFlag(0x3, false);
    EXPECT_EQ(info->getLayoutFlag(), 0x0);
    EXPECT_EQ(layout.changes, 1);
    info->setLayoutFlag(0x6, true);
    EXPECT_EQ(info->getLayoutFlag(), 0x6);
    EXPECT_TRUE(info->isLayoutFlagOn(0x2));
    EXPECT_FALSE(info->isLayoutFlagOn(0x9));
}

TEST_F(LayoutInfoInContainerTest, ANaNNeverEqualsItselfSoEverySetCounts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    info->setWidth(nan);
    info->setWidth(nan);
    EXPECT_EQ(layout.changes, 2);
    info->setSize(Vector(nan, 3.0f));
    EXPECT_EQ(layout.changes, 3);
}

}  // namespace
}  // namespace brelo::test

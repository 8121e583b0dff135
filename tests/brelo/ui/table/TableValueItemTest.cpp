#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericFieldListener.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/control/SegmentControl.h"
#include "brelo/ui/control/SegmentControlEventListener.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/control/SliderListener.h"
#include "brelo/ui/control/SwitchControl.h"
#include "brelo/ui/control/SwitchControlEventListener.h"
#include "brelo/ui/table/AlphaColorSliderTableItem.h"
#include "brelo/ui/table/HsbSliderTableItem.h"
#include "brelo/ui/table/MultiknobSliderTableItem.h"
#include "brelo/ui/table/NumericFieldTableItem.h"
#include "brelo/ui/table/SegmentTableItem.h"
#include "brelo/ui/table/SliderTableItem.h"
#include "brelo/ui/table/SwitchTableItem.h"
#include "brelo/ui/widget/AlphaColorSlider.h"
#include "brelo/ui/widget/HueSlider.h"
#include "brelo/ui/widget/MultiknobSlider.h"
#include "tests/brelo/ui/table/TableItemKindsTestSupport.h"

namespace brelo::test {
namespace {

// Where the slider's value display begins, in the item's coordinates.
float valueStart(Slider* slider) {
    slider->layoutIfNeeded();
    return slider->getX() + slider->getValueRect().x;
}

using SliderTableItemTest = TableItemKindsTest;

TEST_F(SliderTableItemTest, TheTitleEndsBeforeTheValueAndTheSliderSitsOnTheBottomEdge) {
    SliderTableItem item(1, String(U"Size"), 16.0f, 0.0f, String(U"px"), 300.0f, 51.0f, Weak<SliderListener>(), false);
    EXPECT_EQ(Vector(300.0f, 19.2f), item.getLabel()->getSize());
    EXPECT_FLOAT_EQ(SliderTableItem::kRowSpacing, item.getRowSpacing());
    EXPECT_EQ(6, item.getSlider()->getLayoutType());
    item.getSlider()->setHeight(40.0f, true);
    item.layoutSubComponents();
    EXPECT_FLOAT_EQ(11.0f, item.getSlider()->getY());
    EXPECT_FLOAT_EQ(300.0f, item.getSlider()->getWidth());
    const float start = valueStart(item.getSlider());
    ASSERT_GT(start, 4.0f);
    EXPECT_FLOAT_EQ(start - 4.0f, item.getLabel()->getWidth());

    item.setSize(300.0f, 80.0f, true);
    item.layoutSubComponents();
    EXPECT_FLOAT_EQ(40.0f, item.getSlider()->getY());

    item.setIsEnabled(false);
    EXPECT_FALSE(item.getLabel()->isEnabled());
    EXPECT_FALSE(item.getSlider()->isEnabled());
    EXPECT_FALSE(item.getIsSelectable());
}

TEST_F(SliderTableItemTest, AccessoriesFollowTheTitlesTextAndNarrowTheTitle) {
    std::vector<std::unique_ptr<Component>> accessories;
    std::vector<Component*> raw;
    for (int i = 0; i < 2; ++i) {
        accessories.push_back(std::make_unique<Control>(0.0f, 0.0f, 16.0f, 10.0f));
        raw.push_back(accessories.back().get());
    }
    SliderTableItem item(1, String(U"Size"), 16.0f, 0.0f, String(), accessories, 300.0f, 51.0f,
                         Weak<SliderListener>(), false);
    EXPECT_TRUE(accessories.empty());
    item.layoutSubComponents();
    const float textEnd = item.getLabel()->getTextWidth();
    const float middle = item.getLabel()->getHeight() * 0.5f;
    EXPECT_EQ(Vector(textEnd + 4.0f, middle - 5.0f), raw[0]->getPosition());
    EXPECT_EQ(Vector(textEnd + 24.0f, middle - 5.0f), raw[1]->getPosition());
    EXPECT_FLOAT_EQ(valueStart(item.getSlider()) - 4.0f - 40.0f, item.getLabel()->getWidth());
}

TEST_F(SliderTableItemTest, TheUntitledFormShowsTheValueOnTheTrack) {
    SliderTableItem untitled(2, 300.0f, 30.0f, Weak<SliderListener>(), true);
    EXPECT_EQ(nullptr, untitled.getLabel());
    EXPECT_EQ(3, untitled.getSlider()->getLayoutType());
    EXPECT_NE(nullptr, untitled.getSlider()->getNumericField());
    untitled.setLabelText(String(U"ignored"));
    untitled.layoutSubComponents();
    untitled.setIsEnabled(false);
    EXPECT_FALSE(untitled.getSlider()->isEnabled());
}

TEST_F(SliderTableItemTest, ColourSliderKindsMakeTheirSliderAndOtherKindsNone) {
    struct Case {
        int32_t kind;
        bool hue;
        bool alpha;
    };
    const Case cases[] = {{0, true, false}, {1, false, true}, {3, false, true}, {4, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        HsbSliderTableItem item(1, String(U"Hue"), 16.0f, 0.0f, String(), 300.0f, 51.0f, Weak<SliderListener>(),
                                c.kind, false);
        EXPECT_EQ(c.hue, dynamic_cast<HueSlider*>(item.getSlider()) != nullptr);
        EXPECT_EQ(c.alpha, dynamic_cast<AlphaColorSlider*>(item.getSlider()) != nullptr);
        item.layoutSubComponents();
        if (item.getSlider() != nullptr) {
            EXPECT_FLOAT_EQ(valueStart(item.getSlider()) - 4.0f, item.getLabel()->getWidth());
        }
    }
}

TEST_F(SliderTableItemTest, AlphaAndMultiknobSlidersCoverTheRow) {
    AlphaColorSliderTableItem alpha(1, String(U"Opacity"), 16.0f, 120.0f, String(U"%"), 300.0f, 51.0f,
                                    Weak<SliderListener>(), true);
    EXPECT_EQ(Vector(120.0f, 19.2f), alpha.getTitleLabel()->getSize());
    EXPECT_EQ(Vector(300.0f, 51.0f), alpha.getSlider()->getSize());
    alpha.layoutSubComponents();
    EXPECT_FLOAT_EQ(std::max(0.0f, valueStart(alpha.getSlider()) - 4.0f), alpha.getTitleLabel()->getWidth());
    alpha.setIsEnabled(false);
    EXPECT_FALSE(alpha.getTitleLabel()->isEnabled());
    EXPECT_FALSE(alpha.getSlider()->isEnabled());

    MultiknobSliderTableItem knobs(2, String(U"Range"), 16.0f, 0.0f, 300.0f, 51.0f, nullptr);
    knobs.setSize(250.0f, 51.0f, true);
    knobs.layoutSubComponents();
    EXPECT_FLOAT_EQ(250.0f, knobs.getMultiknobSlider()->getWidth());
    EXPECT_EQ(Vector(300.0f, 19.2f), knobs.getLabel()->getSize());
    knobs.setIsEnabled(false);
    EXPECT_FALSE(knobs.getMultiknobSlider()->isEnabled());
}

class IgnoringSegmentListener : public SegmentControlEventListener {
public:
    void onSegmentControlSegmentChanged(SegmentControl*, int, int, bool) override {}
};

using SegmentTableItemTest = TableItemKindsTest;

TEST_F(SegmentTableItemTest, TitleBesideTheSegmentsFixedOrShared) {
    struct Case {
        const char* name;
        bool fixed;
        float itemWidth;
        const char32_t* title;
        float segmentWidth;
        float expectedTitle;
        float expectedSegments;
        float expectedSegmentX;
    };
    const Case cases[] = {
        {"fixed", true, 300.0f, U"Mode", 120.0f, 176.0f, 120.0f, 180.0f},
        {"shared keeps the proportion", false, 304.0f, U"Mode", 200.0f, 100.0f, 200.0f, 104.0f},
        // An empty title left without room keeps its empty text's width of nought.
        {"a title of nought takes no gap", false, 304.0f, U"", 300.0f, 0.0f, 304.0f, 0.0f},
        {"both nought give the segments the row", false, 4.0f, U"", 0.0f, 0.0f, 4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentTableItem item(1, c.fixed, String(c.title), c.segmentWidth, 30.0f, c.itemWidth, 30.0f, 16.0f, nullptr);
        item.addSegment(1, String(U"A"));
        item.addSegment(2, String(U"B"));
        item.layoutSubComponents();
        EXPECT_FLOAT_EQ(c.expectedTitle, item.getLabel()->getWidth());
        EXPECT_FLOAT_EQ(c.expectedSegments, item.getSegmentControl()->getWidth());
        EXPECT_FLOAT_EQ(c.expectedSegmentX, item.getSegmentControl()->getX());
        EXPECT_FLOAT_EQ(0.0f, item.getSegmentControl()->getY());
        EXPECT_EQ(2, item.getSegmentControl()->getSegmentCount());
    }
}

TEST_F(SegmentTableItemTest, StackedSegmentsTakeThirtyARowOnTheBottomEdge) {
    IgnoringSegmentListener segmentListener;
    SegmentTableItem item(1, String(U"Mode"), 30.0f, 300.0f, 90.0f, 16.0f, false, &segmentListener);
    EXPECT_EQ(&segmentListener, item.getSegmentControl()->eventListener);
    EXPECT_EQ(Vector(300.0f, 19.2f), item.getLabel()->getSize());
    for (int i = 0; i < 4; ++i) {
        item.addSegment(i, String(U"S"));
    }
    item.getSegmentControl()->setSegmentsPerRow(2);
    item.getSegmentControl()->setHeight(10.0f, true);
    item.layoutSubComponents();
    EXPECT_FLOAT_EQ(60.0f, item.getSegmentControl()->getHeight());
    EXPECT_EQ(Vector(0.0f, 30.0f), item.getSegmentControl()->getPosition());
    EXPECT_FLOAT_EQ(300.0f, item.getSegmentControl()->getWidth());

    SegmentTableItem alone(2, 30.0f, 250.0f, 30.0f, 16.0f, false, nullptr);
    EXPECT_EQ(nullptr, alone.getLabel());
    alone.addSegment(1, String(U"A"));
    alone.layoutSubComponents();
    EXPECT_EQ(Vector(250.0f, 30.0f), alone.getSegmentControl()->getSize());
    alone.setIsEnabled(false);
    EXPECT_FALSE(alone.getSegmentControl()->isEnabled());
}

TEST_F(SegmentTableItemTest, AScrollingStripShowsFiveAndAHalfSegmentsWhenThereAreMore) {
    struct Case {
        const char* name;
        int segments;
        int perRow;
        float segmentWidth;
        float contentWidth;
    };
    const Case cases[] = {
        {"eight in one row of eight", 8, 8, 480.0f, 480.0f},
        {"six of a row of eight", 6, 8, 480.0f, 360.0f},
        {"four do not scroll", 4, 8, 330.0f, 330.0f},
        {"the default setting never scrolls", 8, -1, 330.0f, 330.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentTableItem item(1, 30.0f, 330.0f, 32.0f, 16.0f, true, nullptr);
        ASSERT_NE(nullptr, item.getScroller());
        for (int i = 0; i < c.segments; ++i) {
            item.addSegment(i, String(U"S"));
        }
        item.getSegmentControl()->setSegmentsPerRow(c.perRow);
        item.setPadding(1.0f, 0.0f, 1.0f, 0.0f);
        item.layoutSubComponents();
        ScrollableControl* strip = item.getScroller();
        EXPECT_FLOAT_EQ(c.segmentWidth, item.getSegmentControl()->getWidth());
        EXPECT_EQ(Vector(330.0f, 32.0f), strip->getSize());
        EXPECT_FLOAT_EQ(c.contentWidth, strip->getScrollContentWidth());
        EXPECT_EQ(Vector(0.0f, -1.0f), strip->getPosition());
        EXPECT_EQ(Vector(0.0f, 1.0f), item.getSegmentControl()->getPosition());
    }
}

class IgnoringSwitchListener : public SwitchControlEventListener {
public:
    void onSwitchControlValueChanged(SwitchControl*, bool) override {}
};

using SwitchTableItemTest = TableItemKindsTest;

TEST_F(SwitchTableItemTest, SwitchIconAndTitleFromTheRight) {
    IgnoringSwitchListener switchListener;
    SwitchTableItem item(1, String(U"Snap"), 16.0f, 300.0f, 30.0f, &switchListener);
    item.layoutSubComponents();
    EXPECT_EQ(Vector(249.0f, -0.5f), item.getSwitchControl()->getPosition());
    EXPECT_FLOAT_EQ(244.0f, item.getLabel()->getWidth());
    EXPECT_FALSE(item.getIcon()->isVisible());

    item.setIconSpriteId(kIconSprite);
    EXPECT_TRUE(item.needsLayout());
    item.layoutSubComponents();
    EXPECT_FLOAT_EQ(219.0f, item.getLabel()->getWidth());
    EXPECT_EQ(Vector(224.0f, 5.0f), item.getIcon()->getPosition());
    EXPECT_TRUE(item.getIcon()->isVisible());

    item.setLabelIndent(10.0f);
    item.layoutSubComponents();
    EXPECT_EQ(Vector(10.0f, 0.0f), item.getLabel()->getPosition());
    EXPECT_FLOAT_EQ(209.0f, item.getLabel()->getWidth());
    EXPECT_FLOAT_EQ(214.0f, item.getIcon()->getX());

    item.setIconSpriteId(-1);
    item.setLabelIndent(0.0f);
    item.layoutSubComponents();
    EXPECT_FALSE(item.getIcon()->isVisible());
    EXPECT_FLOAT_EQ(244.0f, item.getLabel()->getWidth());

    item.setLabelText(String(U"Snap"));
    EXPECT_FALSE(item.needsLayout());
    item.setLabelText(String(U"Snap to grid"));
    EXPECT_TRUE(item.needsLayout());

    item.setIsEnabled(false);
    EXPECT_FALSE(item.getLabel()->isEnabled());
    EXPECT_FALSE(item.getSwitchControl()->isEnabled());
    item.setAcceptsEventsWhenDisabled(true);
    EXPECT_TRUE(item.getSwitchControl()->acceptsEventsWhenDisabled());
}

using NumericFieldTableItemTest = TableItemKindsTest;

TEST_F(NumericFieldTableItemTest, TheFieldTakesTheRowWithoutTitleAndTheRightEndWithOne) {
    NumericFieldTableItem item(1, String(), 16.0f, 80.0f, 24.0f, 300.0f, 30.0f, Weak<NumericFieldListener>());
    EXPECT_FALSE(item.getField()->hasValue());
    item.layoutSubComponents();
    EXPECT_EQ(Vector(0.0f, 3.0f), item.getField()->getPosition());
    EXPECT_FLOAT_EQ(300.0f, item.getField()->getWidth());
    EXPECT_FALSE(item.getLabel()->isVisible());

    item.setLabelText(String(U"Width"));
    item.getField()->setWidth(80.0f, true);
    item.layoutSubComponents();
    EXPECT_EQ(Vector(220.0f, 3.0f), item.getField()->getPosition());
    EXPECT_EQ(Vector(215.0f, 30.0f), item.getLabel()->getSize());
    EXPECT_TRUE(item.getLabel()->isVisible());

    item.setVisible(false, true);
    EXPECT_FALSE(item.getField()->isVisible());
    EXPECT_FALSE(item.getLabel()->isVisible());
    item.setIsEnabled(false);
    EXPECT_FALSE(item.getField()->isEnabled());
    EXPECT_FALSE(item.getLabel()->isEnabled());
}

}  // namespace
}  // namespace brelo::test

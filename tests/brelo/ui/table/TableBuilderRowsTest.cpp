#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>

#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/EditBox.h"
#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericFieldListener.h"
#include "brelo/ui/control/SegmentControl.h"
#include "brelo/ui/control/SegmentControlEventListener.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/control/SliderListener.h"
#include "brelo/ui/control/SwitchControl.h"
#include "brelo/ui/control/SwitchControlEventListener.h"
#include "brelo/ui/table/AlphaColorSliderTableItem.h"
#include "brelo/ui/table/BezierGraphTableItem.h"
#include "brelo/ui/table/ButtonTableItem.h"
#include "brelo/ui/table/ColumnTableItem.h"
#include "brelo/ui/table/EditBoxTableItem.h"
#include "brelo/ui/table/EditFieldTableItem.h"
#include "brelo/ui/table/GroupTableItem.h"
#include "brelo/ui/table/HistogramGraphTableItem.h"
#include "brelo/ui/table/HsbSliderTableItem.h"
#include "brelo/ui/table/ImageBoxTableItem.h"
#include "brelo/ui/table/LabelTableItem.h"
#include "brelo/ui/table/LinkButtonTableItem.h"
#include "brelo/ui/table/MenuTableItem.h"
#include "brelo/ui/table/MultiknobSliderTableItem.h"
#include "brelo/ui/table/NumericFieldTableItem.h"
#include "brelo/ui/table/SectionTitleTableItem.h"
#include "brelo/ui/table/SegmentTableItem.h"
#include "brelo/ui/table/SliderTableItem.h"
#include "brelo/ui/table/SpriteTableItem.h"
#include "brelo/ui/table/SwitchTableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/table/TwoLabelTableItem.h"
#include "brelo/ui/widget/AlphaColorSlider.h"
#include "brelo/ui/widget/MultiknobSlider.h"
#include "tests/brelo/ui/table/TableItemKindsTestSupport.h"

namespace brelo::test {
namespace {

class CountingSwitchListener : public SwitchControlEventListener {
public:
    void onSwitchControlValueChanged(SwitchControl*, bool isOn) override { changes += isOn ? 1 : -1; }
    int changes = 0;
};

class SilentSegmentListener : public SegmentControlEventListener {
public:
    void onSegmentControlSegmentChanged(SegmentControl*, int, int, bool) override {}
};

class TableBuilderRowsTest : public TableItemKindsTest {
protected:
    void SetUp() override {
        TableItemKindsTest::SetUp();
        builder = std::make_unique<TableLayout>(table, 300.0f, &listener);
    }

    void TearDown() override {
        builder.reset();
        TableItemKindsTest::TearDown();
    }

    TableItem* lastItem() const { return table->getRow(table->getRowCount() - 1)->getItem(0); }

    std::unique_ptr<TableLayout> builder;
    ButtonBaseEventListener buttonListener;
    SilentSegmentListener segmentListener;
    CountingSwitchListener switchListener;
};

TEST_F(TableBuilderRowsTest, EachAddOperationMakesItsRowWithTheStandardSizeIdAndSpacing) {
    RecordingControlFactory factory;
    TableItemControlFactory::install(&factory);
    TableLayout& b = *builder;
    struct Case {
        const char* name;
        std::function<bool()> add;
        const std::type_info& kind;
        int32_t rowId;
        float height;
        float spacing;
        bool hearsBuilder;
    };
    auto some = [](auto weak) { return weak.get() != nullptr; };
    const Case cases[] = {
        {"button", [&] { return some(b.addButtonItem(11, String(U"Go"), &buttonListener)); }, typeid(ButtonTableItem),
         11, 30.0f, 12.0f, false},
        {"own button", [&] {
             return some(b.addButtonItem(String(U"Reset"), std::make_unique<Button>(12, 0.0f, 0.0f, 60.0f, 40.0f),
                                         &buttonListener));
         },
         typeid(ButtonTableItem), 12, 40.0f, 8.0f, false},
        {"button container", [&] { return some(b.addButtonContainerItem(13, String(U"Tools"))); },
         typeid(ButtonTableItem), 13, 6.0f, 12.0f, false},
        {"titled button", [&] {
             return some(b.addTitledButtonItem(14, String(U"Cache"), String(U"Clear"), 80.0f, &buttonListener));
         },
         typeid(ButtonTableItem), 14, 30.0f, 12.0f, false},
        {"columns", [&] { return some(b.addColumnItem(15, 44.0f, 3.0f)); }, typeid(ColumnTableItem), 15, 44.0f, 3.0f,
         false},
        {"edit box", [&] { return some(b.addEditBoxItem(16, String(U"Note"), 200.0f, 90.0f, nullptr)); },
         typeid(EditBoxTableItem), 16, 90.0f, 12.0f, false},
        {"edit field", [&] { return some(b.addEditFieldItem(17, String(U"Name"), 150.0f, nullptr)); },
         typeid(EditFieldTableItem), 17, 30.0f, 12.0f, false},
        {"group title", [&] { return some(b.addGroupItem(String(U"Layers"))); }, typeid(GroupTableItem), 0, 20.0f,
         0.0f, false},
        {"alpha slider", [&] {
             return some(b.addAlphaColorSliderItem(18, String(U"Opacity"), 0.0f, String(U"%"),
                                                   Weak<SliderListener>(), true));
         },
         typeid(AlphaColorSliderTableItem), 18, 51.0f, 8.0f, false},
        {"curve graph", [&] {
             return some(b.addBezierGraphItem(19, 40, String(U"Curve"), String(U"In"), String(U"Out"), nullptr));
         },
         typeid(BezierGraphTableItem), 0, 300.0f, 0.0f, false},
        {"two labels", [&] { return some(b.addTwoLabelItem(String(U"Size"), String(U"10"), false)); },
         typeid(TwoLabelTableItem), 0, 20.0f, 12.0f, false},
        {"two labels stacked", [&] { return some(b.addTwoLabelItem(String(U"Size"), String(U"10"), true)); },
         typeid(TwoLabelTableItem), 0, 40.0f, 12.0f, false},
        {"menu", [&] { return some(b.addMenuItem(20, String(U"Open"), 0.0f, -1, -1, false, false)); },
         typeid(MenuTableItem), 20, 35.0f, 0.0f, true},
        {"menu of a height", [&] {
             return some(b.addMenuItem(21, 44.0f, String(U"Open"), 0.0f, -1, -1, false, false));
         },
         typeid(MenuTableItem), 21, 44.0f, 0.0f, true},
        {"menu with detail", [&] {
             return some(b.addMenuItemWithDetail(22, String(U"Size"), String(U"A4"), 0.0f, -1, -1));
         },
         typeid(MenuTableItem), 22, 35.0f, 0.0f, true},
        {"label", [&] { return some(b.addLabelItem(String(U"Note"), 8.0f)); }, typeid(LabelTableItem), 0, 20.0f,
         0.0f, false},
        {"section title", [&] { return some(b.addSectionTitleItem(23, String(U"More"))); },
         typeid(SectionTitleTableItem), 23, 30.0f, 12.0f, false},
        {"sprite", [&] { return some(b.addSpriteItem(24, kTallSprite)); }, typeid(SpriteTableItem), 0, 64.0f, 0.0f,
         false},
        {"link", [&] { return some(b.addLinkButtonItem(25, String(U"Help"), &buttonListener)); },
         typeid(LinkButtonTableItem), 25, 32.0f, 12.0f, false},
        {"slider", [&] {
             return some(b.addSliderItem(26, String(U"Size"), 0.0f, String(U"px"), Weak<SliderListener>(), false));
         },
         typeid(SliderTableItem), 26, 51.0f, 8.0f, false},
        {"slider with icon", [&] { return some(b.addSliderItem(27, kIconSprite, 40.0f, Weak<SliderListener>(), false)); },
         typeid(SliderTableItem), 27, 40.0f, 8.0f, false},
        {"hue slider", [&] {
             return some(b.addHsbSliderItem(28, String(U"Hue"), 0.0f, String(), Weak<SliderListener>(), 0, false));
         },
         typeid(HsbSliderTableItem), 28, 51.0f, 8.0f, false},
        {"multiknob slider", [&] { return some(b.addMultiknobSliderItem(29, String(U"Range"), 0.0f, nullptr)); },
         typeid(MultiknobSliderTableItem), 29, 51.0f, 8.0f, false},
        {"segments beside", [&] {
             return some(b.addSegmentItem(30, String(U"Mode"), 120.0f, false, &segmentListener, -1.0f));
         },
         typeid(SegmentTableItem), 30, 30.0f, 12.0f, false},
        {"segments above", [&] {
             return some(b.addSegmentItem(31, String(U"Mode"), 120.0f, true, &segmentListener, -1.0f));
         },
         typeid(SegmentTableItem), 31, 58.0f, 12.0f, false},
        {"segments of a height", [&] {
             return some(b.addSegmentItem(32, String(U"Mode"), 120.0f, true, &segmentListener, 0.0f));
         },
         typeid(SegmentTableItem), 32, 0.0f, 12.0f, false},
        {"segments alone", [&] { return some(b.addSegmentItem(33, true, &segmentListener)); },
         typeid(SegmentTableItem), 33, 30.0f, 12.0f, false},
        {"switch", [&] { return some(b.addSwitchItem(34, String(U"Snap"), &switchListener)); },
         typeid(SwitchTableItem), 34, 30.0f, 12.0f, false},
        {"switch with icon", [&] { return some(b.addSwitchItem(35, String(U"Snap"), &switchListener, kIconSprite)); },
         typeid(SwitchTableItem), 35, 30.0f, 12.0f, false},
        {"numeric field", [&] {
             return some(b.addNumericFieldItem(36, String(U"Width"), 80.0f, Weak<NumericFieldListener>()));
         },
         typeid(NumericFieldTableItem), 36, 30.0f, 12.0f, false},
        {"image", [&] {
             return some(b.addImageBoxItem(37, String(U"Paper"), nullptr, Vector(24.0f, 24.0f), 5));
         },
         typeid(ImageBoxTableItem), 37, 35.0f, 0.0f, true},
        {"image with texture", [&] {
             return some(b.addImageBoxItem(38, String(U"Paper"), 2, nullptr, Vector(24.0f, 24.0f), 50.0f));
         },
         typeid(ImageBoxTableItem), 38, 50.0f, 0.0f, true},
        {"nested image", [&] {
             return some(b.addNestedImageBoxItem(39, String(U"Layer"), nullptr, Vector(30.0f, 30.0f), 60.0f,
                                                 String(U"Mask"), 80.0f, 50.0f, &listener));
         },
         typeid(ImageBoxTableItem), 39, 60.0f, 12.0f, false},
        {"histogram", [&] {
             return some(b.addHistogramGraphItem(40, String(U"Levels"), String(U"In"), String(U"N"), 256.0f, 100.0f));
         },
         typeid(HistogramGraphTableItem), 0, 150.0f, 0.0f, false},
    };
    b.addSpace(4.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = table->getRowCount();
        EXPECT_TRUE(c.add());
        ASSERT_EQ(before + 1, table->getRowCount());
        TableRow* row = table->getRow(before);
        TableItem* item = row->getItem(0);
        EXPECT_EQ(1, row->getItemCount());
        EXPECT_TRUE(typeid(*item) == c.kind) << typeid(*item).name();
        EXPECT_EQ(c.rowId, row->getTag());
        EXPECT_FLOAT_EQ(c.height, row->getHeight());
        EXPECT_FLOAT_EQ(c.height, item->getHeight());
        EXPECT_FLOAT_EQ(300.0f, item->getWidth());
        EXPECT_FLOAT_EQ(c.spacing, row->getSpacing());
        EXPECT_EQ(c.hearsBuilder ? &listener : nullptr, item->getEventListener());
    }
}

TEST_F(TableBuilderRowsTest, ResultsAreTheControlsTheCallerConfiguresNext) {
    Weak<EditField> field = builder->addEditFieldItem(1, String(U"Name"), 150.0f, nullptr);
    ASSERT_NE(nullptr, field.get());
    EXPECT_EQ(Vector(150.0f, 30.0f), field.get()->getSize());
    Weak<EditBox> box = builder->addEditBoxItem(2, String(), 200.0f, 90.0f, nullptr);
    ASSERT_NE(nullptr, box.get());
    Weak<Label> value = builder->addTwoLabelItem(String(U"Size"), String(U"10 px"), false);
    ASSERT_NE(nullptr, value.get());
    EXPECT_EQ(String(U"10 px"), value.get()->getText());
    Weak<Slider> slider = builder->addSliderItem(3, kIconSprite, 40.0f, Weak<SliderListener>(), false);
    ASSERT_NE(nullptr, slider.get());
    Weak<SwitchControl> toggle = builder->addSwitchItem(4, String(U"Snap"), &switchListener);
    ASSERT_NE(nullptr, toggle.get());
    Weak<NumericField> number = builder->addNumericFieldItem(5, String(U"Width"), 80.0f, Weak<NumericFieldListener>());
    ASSERT_NE(nullptr, number.get());
    EXPECT_FALSE(number.get()->isPlain());
    Weak<SegmentControl> segments = builder->addSegmentItem(6, String(U"Mode"), 120.0f, false, &segmentListener, -1.0f);
    ASSERT_NE(nullptr, segments.get());
    EXPECT_EQ(&segmentListener, segments.get()->eventListener);
    Weak<MultiknobSlider> knobs = builder->addMultiknobSliderItem(7, String(U"Range"), 0.0f, nullptr);
    ASSERT_NE(nullptr, knobs.get());
    Weak<AlphaColorSlider> alpha =
        builder->addAlphaColorSliderItem(8, String(U"Opacity"), 0.0f, String(), Weak<SliderListener>(), false);
    ASSERT_NE(nullptr, alpha.get());
    Weak<Button> titled = builder->addTitledButtonItem(9, String(U"Cache"), String(U"Clear"), 80.0f, &buttonListener);
    ASSERT_NE(nullptr, titled.get());
    EXPECT_EQ(Vector(80.0f, 30.0f), titled.get()->getSize());
    EXPECT_EQ(&buttonListener, titled.get()->getEventListener());

    // A single button fills the row.
    Weak<ButtonTableItem> single = builder->addButtonItem(10, String(U"Go"), &buttonListener);
    ASSERT_NE(nullptr, single.get());
    EXPECT_FLOAT_EQ(300.0f, single.get()->getButton(0)->getWidth());
    EXPECT_EQ(String(U"Go"), single.get()->getButton(0)->getText());
    EXPECT_EQ(Button::kTypeText, single.get()->getButton(0)->getButtonType());

    // An empty title: no title label, 6 high until buttons arrive.
    Weak<ButtonTableItem> container = builder->addButtonContainerItem(11, String());
    ASSERT_NE(nullptr, container.get());
    EXPECT_EQ(nullptr, container.get()->getTitleLabel());
    container.get()->addButton(std::make_unique<Button>(12, 0.0f, 0.0f, 30.0f, 30.0f), nullptr);
    EXPECT_FLOAT_EQ(30.0f, container.get()->getTableRow()->getHeight());
}

TEST_F(TableBuilderRowsTest, RowsFromAMissingFactoryAndUnknownColourSlidersAddNothing) {
    EXPECT_EQ(nullptr, builder->addLinkButtonItem(1, String(U"Help"), &buttonListener).get());
    EXPECT_EQ(nullptr, builder->addBezierGraphItem(2, 40, String(U"C"), String(), String(), nullptr).get());
    EXPECT_EQ(nullptr,
              builder->addHistogramGraphItem(3, String(U"L"), String(), String(), 256.0f, 100.0f).get());
    for (int32_t kind : {-1, 4, 99}) {
        EXPECT_EQ(nullptr,
                  builder->addHsbSliderItem(4, String(U"H"), 0.0f, String(), Weak<SliderListener>(), kind, false)
                      .get());
    }
    EXPECT_EQ(0, table->getRowCount());
    Weak<Slider> alpha = builder->addHsbSliderItem(5, String(U"A"), 0.0f, String(), Weak<SliderListener>(), 2, false);
    EXPECT_NE(nullptr, dynamic_cast<AlphaColorSlider*>(alpha.get()));
}

TEST_F(TableBuilderRowsTest, MenuRowsGoWhereTheirIndexSays) {
    for (int32_t id = 1; id <= 3; ++id) {
        builder->addMenuItem(id, String(U"Row"), 0.0f, -1, -1, false, false);
    }
    struct Case {
        int index;
        int32_t id;
        int expected;
    };
    for (const Case& c : {Case{0, 10, 0}, Case{4, 11, 4}, Case{99, 12, 5}, Case{-1, 13, 6}, Case{2, 14, 2}}) {
        SCOPED_TRACE(c.index);
        Weak<MenuTableItem> item = builder->addMenuItem(c.id, String(U"Row"), 0.0f, c.index, -1, false, false);
        ASSERT_NE(nullptr, item.get());
        EXPECT_EQ(c.expected, table->getRowIndexOfItem(item.get()));
    }
    // The indent moves the label and narrows it from the right margin too.
    Weak<MenuTableItem> indented = builder->addMenuItem(20, String(U"Row"), 16.0f, -1, kIconSprite, true, true);
    EXPECT_FLOAT_EQ(26.0f, indented.get()->getLabel()->getX());
    EXPECT_FLOAT_EQ(264.0f, indented.get()->getLabel()->getWidth());
    EXPECT_TRUE(indented.get()->getIsDisplaySelectedIcon());
    Weak<MenuTableItem> detail = builder->addMenuItemWithDetail(21, String(U"Size"), String(U"A4"), 0.0f, -1, -1);
    EXPECT_FLOAT_EQ(140.0f, detail.get()->getLabel()->getWidth());
    ASSERT_NE(nullptr, detail.get()->getDetailLabel());
}

TEST_F(TableBuilderRowsTest, ASectionTitleOpeningTheTableIsLowAndWithoutBorder) {
    struct Case {
        const char* name;
        std::function<void()> before;
        float height;
        float border;
    };
    const Case cases[] = {
        {"empty table", [] {}, 16.0f, 0.0f},
        {"only spacers", [&] { builder->addSpace(8.0f); builder->addSpace(4.0f); }, 16.0f, 0.0f},
        {"after a label", [&] { builder->addLabelItem(String(U"x"), 0.0f); }, 30.0f, 1.0f},
        {"after a row without items", [&] { table->addRow(std::make_unique<TableRow>(5, 0.0f, 0.0f, 300.0f, 9.0f)); },
         30.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->removeAllRows();
        c.before();
        Weak<SectionTitleTableItem> title = builder->addSectionTitleItem(7, String(U"General"));
        ASSERT_NE(nullptr, title.get());
        EXPECT_FLOAT_EQ(c.height, title.get()->getHeight());
        EXPECT_FLOAT_EQ(c.border, title.get()->getBorderWidth(0));
    }
}

TEST_F(TableBuilderRowsTest, ASegmentRowIsRefittedToItsRowsOfSegments) {
    Weak<SegmentControl> above = builder->addSegmentItem(1, String(U"Mode"), 0.0f, true, &segmentListener, -1.0f);
    Weak<SegmentControl> beside = builder->addSegmentItem(2, true, &segmentListener);
    builder->addLabelItem(String(U"after"), 0.0f);
    table->layoutSubComponents();
    for (SegmentControl* control : {above.get(), beside.get()}) {
        for (int i = 0; i < 6; ++i) {
            control->addSegment(i, String(U"S"), true);
        }
        control->setSegmentsPerRow(3);
    }
    builder->updateSegmentItemHeight(1);
    builder->updateSegmentItemHeight(2);
    EXPECT_FLOAT_EQ(82.0f, table->findItemById(1)->getHeight());
    EXPECT_FLOAT_EQ(60.0f, table->findItemById(2)->getHeight());
    EXPECT_FALSE(table->needsLayout());
    EXPECT_FLOAT_EQ(82.0f + 12.0f + 60.0f + 12.0f, table->getRow(2)->getY());

    // Not a segment row: nothing changes and nothing is laid out.
    builder->addMenuItem(9, String(U"Row"), 0.0f, -1, -1, false, false);
    table->setNeedsLayout(true);
    builder->updateSegmentItemHeight(9);
    builder->updateSegmentItemHeight(1234);
    EXPECT_TRUE(table->needsLayout());
    EXPECT_FLOAT_EQ(35.0f, table->findItemById(9)->getHeight());
}

TEST_F(TableBuilderRowsTest, TapsSelectMenuRowsButNeverTheControlRows) {
    builder->addMenuItem(1, String(U"First"), 0.0f, -1, -1, false, true);
    builder->addMenuItem(2, String(U"Second"), 0.0f, -1, -1, false, true);
    Weak<SwitchControl> toggle = builder->addSwitchItem(3, String(U"Snap"), &switchListener);
    builder->addLabelItem(String(U"Note"), 0.0f);
    table->layoutIfNeeded();
    tap(50.0f, 50.0f, 100.0, 100.05);
    EXPECT_EQ((TableLog{"beforeSelect:2", "changing:2<none", "changed:2<none", "tap:2"}), log);
    ASSERT_NE(nullptr, table->getSelectedItem());
    EXPECT_EQ(2, table->getSelectedItem()->getTag());

    log.clear();
    // The label row (y 100 to 120) and the switch's title are not selectable.
    tap(50.0f, 110.0f, 102.0, 102.05);
    tap(50.0f, 85.0f, 104.0, 104.05);
    EXPECT_EQ(2, table->getSelectedItem()->getTag());
    EXPECT_EQ(0, switchListener.changes);
    // The switch itself takes its tap.
    tap(280.0f, 85.0f, 106.0, 106.05);
    frames(107.0);
    EXPECT_EQ(1, switchListener.changes);
    EXPECT_TRUE(toggle.get()->isOn());
    EXPECT_EQ(2, table->getSelectedItem()->getTag());
}

}  // namespace
}  // namespace brelo::test

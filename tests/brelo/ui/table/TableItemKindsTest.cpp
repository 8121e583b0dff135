#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/EditBox.h"
#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/EditableTextEventListener.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/table/ButtonTableItem.h"
#include "brelo/ui/table/ColumnTableItem.h"
#include "brelo/ui/table/EditBoxTableItem.h"
#include "brelo/ui/table/EditFieldTableItem.h"
#include "brelo/ui/table/GroupingTableItem.h"
#include "brelo/ui/table/LabelTableItem.h"
#include "brelo/ui/table/LinkButtonTableItem.h"
#include "brelo/ui/table/SectionTitleTableItem.h"
#include "brelo/ui/table/SpriteTableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/table/TwoLabelTableItem.h"
#include "tests/brelo/ui/table/TableItemKindsTestSupport.h"

namespace brelo::test {
namespace {

std::unique_ptr<Button> sizedButton(int32_t id, float width, float height) {
    return std::make_unique<Button>(id, 0.0f, 0.0f, width, height);
}

class RightToLeftView : public ComponentView {
public:
    Component* getComponent() override { return nullptr; }
    void onComponentRemoved(Component*) override {}
    AnimationManager* getAnimationManager() const override { return nullptr; }
    int32_t getLayoutDirection() const override { return 1; }
    CacheSuppressor* getEngine() const override { return nullptr; }
};

using ButtonTableItemTest = TableItemKindsTest;

TEST_F(ButtonTableItemTest, ButtonsSitAsABlockByAlignmentAndTheTitleFillsTheRoomLeft) {
    struct Case {
        const char* name;
        int32_t horizontal;
        int32_t vertical;
        float itemWidth;
        int buttons;
        std::vector<float> expectedX;
        float expectedY;
    };
    // Buttons 40 × 25 in a 30-high item; spacing 2.
    const Case cases[] = {
        {"one right, middle rounded down", 2, 1, 300.0f, 1, {260.0f}, 2.0f},
        {"three centred", 1, 1, 200.0f, 3, {38.0f, 80.0f, 122.0f}, 2.0f},
        {"left, top", 0, 0, 200.0f, 2, {0.0f, 42.0f}, 0.0f},
        {"right, bottom", 2, 2, 200.0f, 2, {118.0f, 160.0f}, 5.0f},
        {"unknown alignments at 0", 7, 9, 200.0f, 2, {0.0f, 42.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonTableItem item(1, String(U"Title"), 16.0f, c.itemWidth, 30.0f);
        item.horizontalAlignment = c.horizontal;
        item.verticalAlignment = c.vertical;
        for (int i = 0; i < c.buttons; ++i) {
            item.addButton(sizedButton(10 + i, 40.0f, 25.0f), nullptr);
        }
        item.layoutSubComponents();
        for (int i = 0; i < c.buttons; ++i) {
            EXPECT_FLOAT_EQ(c.expectedX[static_cast<size_t>(i)], item.getButton(i)->getX());
            EXPECT_FLOAT_EQ(c.expectedY, item.getButton(i)->getY());
        }
        // The title ends 2 before the block, never narrower than 1.
        EXPECT_FLOAT_EQ(std::max(1.0f, c.expectedX[0] - 2.0f), item.getTitleLabel()->getWidth());
        EXPECT_FLOAT_EQ(30.0f, item.getTitleLabel()->getHeight());
    }
}

TEST_F(ButtonTableItemTest, AButtonThatDoesNotFitRaisesTheItemAndItsRowAndEmptySizesBecomeOne) {
    auto made = std::make_unique<ButtonTableItem>(3, 300.0f, 20.0f);
    ButtonTableItem* item = made.get();
    item->verticalMargin = 5.0f;
    item->setPadding(1.0f, 0.0f, 2.0f, 0.0f);
    auto row = std::make_unique<TableRow>(3, 0.0f, 0.0f, 300.0f, 20.0f);
    row->addItem(std::move(made));
    table->addRow(std::move(row));

    item->addButton(sizedButton(4, 40.0f, 30.0f), nullptr);
    EXPECT_FLOAT_EQ(43.0f, item->getHeight());
    EXPECT_FLOAT_EQ(43.0f, item->getTableRow()->getHeight());

    Button* empty = item->addButton(sizedButton(5, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(Vector(1.0f, 1.0f), empty->getSize());
    EXPECT_EQ(nullptr, item->getButton(2));
    EXPECT_EQ(nullptr, item->getButton(-1));
    EXPECT_EQ(nullptr, item->getTitleLabel());
    EXPECT_FALSE(item->getIsSelectable());
}

TEST_F(ButtonTableItemTest, AddButtonsMakesImageButtonsFromTheSpecs) {
    ButtonTableItem item(1, 200.0f, 30.0f);
    const ButtonSpec specs[] = {{21, kIconSprite, true}, {22, kIconSprite, false}};
    item.addButtons(specs, 0, 30.0f, 30.0f, 25, nullptr);
    EXPECT_EQ(0, item.getButtonCount());
    item.addButtons(specs, 2, 30.0f, 30.0f, 25, nullptr);
    ASSERT_EQ(2, item.getButtonCount());
    EXPECT_EQ(21, item.getButton(0)->getTag());
    EXPECT_EQ(Button::kTypeImage, item.getButton(0)->getButtonType());
    EXPECT_TRUE(item.getButton(0)->isSelected());
    EXPECT_FALSE(item.getButton(1)->isSelected());
    EXPECT_FALSE(item.getButton(1)->isToggleMode());
    EXPECT_EQ(Vector(30.0f, 30.0f), item.getButton(1)->getSize());
}

using ColumnTableItemTest = TableItemKindsTest;

TEST_F(ColumnTableItemTest, FixedAndWeightedColumnsShareTheWidthInOrderOrMirrored) {
    struct Case {
        const char* name;
        float itemWidth;
        bool rightToLeft;
        bool mirrored;
        std::vector<float> x;
        std::vector<float> w;
    };
    const Case cases[] = {
        {"fixed 100, weights 1 and 3 in 500", 500.0f, false, true, {0.0f, 100.0f, 200.0f}, {100.0f, 100.0f, 300.0f}},
        {"fixed columns take it all", 100.0f, false, true, {0.0f, 100.0f, 101.0f}, {100.0f, 1.0f, 1.0f}},
        {"right to left reverses", 500.0f, true, true, {400.0f, 300.0f, 0.0f}, {100.0f, 100.0f, 300.0f}},
        {"right to left unmirrored", 500.0f, true, false, {0.0f, 100.0f, 200.0f}, {100.0f, 100.0f, 300.0f}},
    };
    RightToLeftView rightToLeft;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnTableItem item(1, c.itemWidth, 40.0f);
        std::vector<Control*> controls;
        for (int i = 0; i < 3; ++i) {
            auto control = std::make_unique<Control>(0.0f, 0.0f, 10.0f, 10.0f);
            controls.push_back(control.get());
            item.addColumn(std::move(control), i == 0 ? 100.0f : (i == 1 ? 1.0f : 3.0f),
                           i == 0 ? ColumnTableItem::kFixedWidth : ColumnTableItem::kWeightedWidth);
        }
        item.setIsMirroredInRightToLeft(c.mirrored);
        if (c.rightToLeft) {
            item.setView(&rightToLeft);
        }
        item.layoutSubComponents();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(c.x[i], controls[i]->getX()) << i;
            EXPECT_FLOAT_EQ(c.w[i], controls[i]->getWidth()) << i;
        }
        item.setView(nullptr);
    }
}

TEST_F(ColumnTableItemTest, CentredColumnsKeepTheirHeightOthersStretchAndBadColumnsChangeNothing) {
    ColumnTableItem item(1, 200.0f, 40.0f);
    item.setVerticalMargin(5.0f);
    auto centred = std::make_unique<Control>(0.0f, 0.0f, 10.0f, 10.0f);
    Control* centredRaw = centred.get();
    auto stretched = std::make_unique<Control>(0.0f, 0.0f, 10.0f, 10.0f);
    Control* stretchedRaw = stretched.get();
    item.addColumn(std::move(centred), 50.0f, ColumnTableItem::kFixedWidth);
    item.addColumn(std::move(stretched), 1.0f, ColumnTableItem::kWeightedWidth);
    item.setColumnVerticalAlignment(0, 1);
    item.layoutSubComponents();
    EXPECT_EQ(Vector(0.0f, 15.0f), centredRaw->getPosition());
    EXPECT_FLOAT_EQ(10.0f, centredRaw->getHeight());
    EXPECT_EQ(Vector(50.0f, 5.0f), stretchedRaw->getPosition());
    EXPECT_EQ(Vector(150.0f, 30.0f), stretchedRaw->getSize());

    item.setVerticalMargin(30.0f);
    item.layoutSubComponents();
    EXPECT_FLOAT_EQ(0.0f, stretchedRaw->getHeight());

    // A width type that is neither fixed nor weighted leaves every control where it was.
    item.setColumnWidth(1, 10.0f, 5);
    item.setColumnWidth(9, 10.0f, 0);
    item.setColumnWidth(-1, 10.0f, 0);
    centredRaw->setX(77.0f, true);
    item.layoutSubComponents();
    EXPECT_FLOAT_EQ(77.0f, centredRaw->getX());
}

TEST_F(ColumnTableItemTest, SettingAFarColumnGrowsTheListAndASecondControlIsDeleted) {
    ColumnTableItem item(1, 200.0f, 30.0f);
    item.setColumnControl(3, std::make_unique<Control>());
    ASSERT_EQ(4u, item.getColumns().size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nullptr, item.getColumns()[static_cast<size_t>(i)].control);
        EXPECT_FLOAT_EQ(1.0f, item.getColumns()[static_cast<size_t>(i)].width);
    }
    auto second = std::make_unique<Control>();
    Weak<Control> watch = second->getWeak<Control>();
    item.setColumnControl(3, std::move(second));
    EXPECT_EQ(nullptr, watch.get());
    EXPECT_EQ(1, item.getChildCount());
    item.setColumnControl(-2, std::make_unique<Control>());
    EXPECT_EQ(4u, item.getColumns().size());
}

class CountingEditListener : public EditableTextEventListener {};

using TextEntryTableItemTest = TableItemKindsTest;

TEST_F(TextEntryTableItemTest, TheControlSitsRightOfTheLabelOrAcrossTheRowWithoutOne) {
    EditFieldTableItem field(1, String(U"Name"), 16.0f, 120.0f, 24.0f, 300.0f, 30.0f, nullptr);
    EditBoxTableItem box(2, String(U"Name"), 16.0f, 120.0f, 24.0f, 300.0f, 30.0f, nullptr);
    struct Case {
        const char* name;
        TableItem* item;
        Control* control;
        Label* label;
    };
    const Case cases[] = {{"field", &field, field.getEditField(), field.getTitleLabel()},
                          {"box", &box, box.getEditBox(), box.getTitleLabel()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.item->layoutSubComponents();
        EXPECT_EQ(Vector(180.0f, 3.0f), c.control->getPosition());
        EXPECT_EQ(Vector(0.0f, 0.0f), c.label->getPosition());
        EXPECT_EQ(Vector(175.0f, 30.0f), c.label->getSize());
        EXPECT_TRUE(c.label->isVisible());
        EXPECT_FALSE(c.item->getIsSelectable());
    }
    // An empty label: the box item asks for a layout, the field item leaves it to others.
    box.setLabelText(String());
    EXPECT_TRUE(box.needsLayout());
    field.setLabelText(String());
    EXPECT_FALSE(field.needsLayout());
    EXPECT_TRUE(field.getTitleLabel()->isVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.item->layoutSubComponents();
        EXPECT_EQ(Vector(0.0f, 3.0f), c.control->getPosition());
        EXPECT_FLOAT_EQ(300.0f, c.control->getWidth());
        EXPECT_FLOAT_EQ(24.0f, c.control->getHeight());
        EXPECT_FALSE(c.label->isVisible());
    }
    box.setLabelText(String());
    EXPECT_FALSE(box.needsLayout());
}

TEST_F(TextEntryTableItemTest, TextVisibilityAndListenersPassToTheControl) {
    CountingEditListener editListener;
    EditFieldTableItem field(1, String(U"Name"), 16.0f, 120.0f, 24.0f, 300.0f, 30.0f, &editListener);
    EditBoxTableItem box(2, String(U"Note"), 16.0f, 120.0f, 24.0f, 300.0f, 30.0f, &editListener);
    field.setText(String(U"abc"));
    box.setText(String(U"xyz"));
    EXPECT_EQ(String(U"abc"), field.getEditField()->getText());
    EXPECT_EQ(String(U"xyz"), box.getEditBox()->getText());
    EXPECT_EQ(String(U"xyz"), box.getText());
    EXPECT_EQ(String(), field.getText());

    field.setVisible(false, true);
    box.setVisible(false, true);
    EXPECT_FALSE(field.getEditField()->isVisible());
    EXPECT_FALSE(field.getTitleLabel()->isVisible());
    EXPECT_FALSE(box.getEditBox()->isVisible());
    EXPECT_TRUE(box.getTitleLabel()->isVisible());

    field.setIsEnabled(false);
    EXPECT_FALSE(field.getEditField()->isEnabled());
    EXPECT_FALSE(field.getTitleLabel()->isEnabled());

    EXPECT_EQ(&editListener, field.getEditField()->getEventListener());
    field.clearEventListeners();
    box.clearEventListeners();
    EXPECT_EQ(nullptr, field.getEditField()->getEventListener());
    EXPECT_EQ(nullptr, box.getEditBox()->getEventListener());
}

using GroupingTableItemTest = TableItemKindsTest;

TEST_F(GroupingTableItemTest, TheBoxFollowsItsContentAndTellsTheOwnerTableOnlyOnChange) {
    struct Case {
        const char* title;
        float tableY;
        float itemHeight;
    };
    const Case cases[] = {{"Brush", 27.0f, 143.0f}, {"", 0.0f, 116.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto made = std::make_unique<GroupingTableItem>(String::fromUtf8Text(c.title), 300.0f,
                                                        table->getWeak<TableControl>(), &listener);
        GroupingTableItem* group = made.get();
        TableLayout* inner = group->getTableLayout();
        EXPECT_FLOAT_EQ(284.0f, inner->getWidth());
        inner->addItemRow(std::make_unique<TableItem>(5, 0.0f, 0.0f, 284.0f, 60.0f), -1, 10.0f);
        inner->addItemRow(std::make_unique<TableItem>(6, 0.0f, 0.0f, 284.0f, 30.0f), -1, 0.0f);
        table->addRow(std::make_unique<TableRow>(9, 0.0f, 0.0f, 300.0f, 23.0f)).get()->addItem(std::move(made));
        table->layoutSubComponents();
        EXPECT_FALSE(table->needsLayout());

        group->layoutSubComponents();
        EXPECT_EQ(Vector(0.0f, c.tableY), group->getTable()->getPosition());
        EXPECT_EQ(Vector(300.0f, 116.0f), group->getTable()->getSize());
        EXPECT_EQ(Vector(300.0f, 116.0f), group->getFrameControl()->getSize());
        EXPECT_EQ(group->getTable()->getPosition(), group->getFrameControl()->getPosition());
        EXPECT_FLOAT_EQ(c.itemHeight, group->getHeight());
        EXPECT_TRUE(table->needsLayout());

        table->layoutSubComponents();
        group->layoutSubComponents();
        EXPECT_FALSE(table->needsLayout());
        EXPECT_FLOAT_EQ(c.itemHeight, group->getHeight());

        inner->addItemRow(std::make_unique<TableItem>(7, 0.0f, 0.0f, 284.0f, 20.0f), -1, 0.0f);
        group->getTable()->getRow(1)->setSpacing(12.0f);
        group->layoutSubComponents();
        EXPECT_FLOAT_EQ(c.itemHeight + 32.0f, group->getHeight());
        EXPECT_TRUE(table->needsLayout());
        table->removeRow(0, true);
    }
}

TEST_F(GroupingTableItemTest, AVanishedOwnerTableIsSkipped) {
    auto owner = std::make_unique<TableControl>(2, 0.0f, 0.0f, 300.0f, 100.0f);
    GroupingTableItem group(String(U"Brush"), 300.0f, owner->getWeak<TableControl>(), nullptr);
    owner.reset();
    group.getTableLayout()->addItemRow(std::make_unique<TableItem>(5, 0.0f, 0.0f, 284.0f, 40.0f), -1, 0.0f);
    group.layoutSubComponents();
    EXPECT_FLOAT_EQ(56.0f + 27.0f, group.getHeight());
    group.setWidth(320.0f, true);
    EXPECT_FLOAT_EQ(320.0f, group.getFrameControl()->getWidth());
    EXPECT_TRUE(group.needsLayout());
}

using TwoLabelTableItemTest = TableItemKindsTest;

TEST_F(TwoLabelTableItemTest, SideBySideAndStackedSingleValues) {
    struct Case {
        const char* name;
        int32_t mode;
        float height;
        Vector titleSize;
        Vector valuePosition;
        Vector valueSize;
    };
    const Case cases[] = {
        {"side by side", TwoLabelTableItem::kSideBySide, 20.0f, {145.0f, 20.0f}, {155.0f, 0.0f}, {145.0f, 20.0f}},
        {"stacked", TwoLabelTableItem::kStacked, 40.0f, {300.0f, 20.0f}, {0.0f, 20.0f}, {300.0f, 20.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoLabelTableItem item(0, String(U"Size"), 16.0f, 16.0f, 300.0f, c.height, c.mode);
        item.setValueText(String(U"1024 px"));
        item.layoutSubComponents();
        EXPECT_EQ(Vector(0.0f, 0.0f), item.getTitleLabel()->getPosition());
        EXPECT_EQ(c.titleSize, item.getTitleLabel()->getSize());
        EXPECT_EQ(c.valuePosition, item.getValueLabel()->getPosition());
        EXPECT_EQ(c.valueSize, item.getValueLabel()->getSize());
        EXPECT_EQ(String(U"1024 px"), item.getValueLabel()->getText());
    }
}

TEST_F(TwoLabelTableItemTest, SeveralStackedValuesEndAtTheRightShrunkTogetherWhenTheyDoNotFit) {
    const std::vector<String> texts = {String(U"Red 255"), String(U"Green 128"), String(U"Blue 0")};
    std::vector<float> measured;
    float sum = 0.0f;
    for (const String& t : texts) {
        measured.push_back(
            TextControlBase::getTextDrawingSize(t, TextControlBase::getDefaultFontName(), 16.0f, 0.0f).x);
        sum += measured.back();
    }
    ASSERT_GT(sum, 0.0f);
    for (const float width : {sum + 50.0f, sum * 0.5f}) {
        SCOPED_TRACE(width);
        TwoLabelTableItem item(0, String(U"Colour"), 16.0f, 16.0f, width, 40.0f, TwoLabelTableItem::kStacked);
        std::vector<TwoLabelTableItem::ValueText> values;
        for (const String& t : texts) {
            values.push_back({t, true, Color(255, 0, 0, 255)});
        }
        item.setValueTexts(std::move(values));
        EXPECT_EQ(nullptr, item.getValueLabel());
        item.layoutSubComponents();
        const float scale = width > sum ? 1.0f : width / sum;
        float right = width;
        for (size_t n = texts.size(); n-- > 0;) {
            Label* label = item.getValueLabels()[n];
            EXPECT_NEAR(scale * measured[n], label->getWidth(), 0.01f);
            EXPECT_NEAR(right - label->getWidth(), label->getX(), 0.01f);
            EXPECT_FLOAT_EQ(20.0f, label->getY());
            EXPECT_EQ(Color(255, 0, 0, 255), label->getTextColor());
            right -= label->getWidth();
        }
    }
}

TEST_F(TwoLabelTableItemTest, EmptyValuesInANoughtWideItemKeepScaleOne) {
    TwoLabelTableItem item(0, String(U"Colour"), 16.0f, 16.0f, 0.0f, 40.0f, TwoLabelTableItem::kStacked);
    std::vector<TwoLabelTableItem::ValueText> values(2);
    item.setValueTexts(std::move(values));
    item.layoutSubComponents();
    for (Label* label : item.getValueLabels()) {
        EXPECT_FLOAT_EQ(0.0f, label->getWidth());
        EXPECT_FLOAT_EQ(0.0f, label->getX());
    }
}

TEST_F(TwoLabelTableItemTest, SwitchingBetweenOneAndSeveralValuesAndEnabling) {
    TwoLabelTableItem item(0, String(U"Colour"), 16.0f, 16.0f, 300.0f, 40.0f, TwoLabelTableItem::kStacked);
    item.setIsEnabled(false);
    EXPECT_FALSE(item.getTitleLabel()->isEnabled());
    EXPECT_FALSE(item.getValueLabel()->isEnabled());
    std::vector<TwoLabelTableItem::ValueText> values = {{String(U"a")}, {String(U"b")}};
    item.setValueTexts(std::move(values));
    ASSERT_EQ(2u, item.getValueLabels().size());
    EXPECT_FALSE(item.getValueLabels()[1]->isEnabled());
    EXPECT_EQ(3, item.getChildCount());
    item.setValueText(String(U"c"));
    EXPECT_TRUE(item.getValueLabels().empty());
    ASSERT_NE(nullptr, item.getValueLabel());
    EXPECT_EQ(2, item.getChildCount());
    EXPECT_EQ(2, item.getValueLabel()->getHorizontalAlignment());
    item.layoutSubComponents();
    item.setValueText(String(U"d"));
    EXPECT_FALSE(item.needsLayout());
    EXPECT_EQ(String(U"d"), item.getValueLabel()->getText());
    item.setIsEnabled(true);
    EXPECT_TRUE(item.getValueLabel()->isEnabled());

    // Any other mode places only the title.
    TwoLabelTableItem other(0, String(U"T"), 16.0f, 16.0f, 300.0f, 40.0f, 2);
    other.getValueLabel()->setPosition(7.0f, 8.0f, true);
    other.getValueLabel()->setSize(9.0f, 10.0f, true);
    other.layoutSubComponents();
    EXPECT_EQ(Vector(7.0f, 8.0f), other.getValueLabel()->getPosition());
    EXPECT_EQ(Vector(9.0f, 10.0f), other.getValueLabel()->getSize());
}

using SimpleTableItemTest = TableItemKindsTest;

TEST_F(SimpleTableItemTest, LabelAndSpriteItemsStretchAndCentre) {
    LabelTableItem label(String(U"Text"), 16.0f, Vector(10.0f, 0.0f), Vector(50.0f, 20.0f), 300.0f, 20.0f);
    label.layoutSubComponents();
    EXPECT_EQ(Vector(290.0f, 20.0f), label.getLabel()->getSize());
    label.setSize(200.0f, 30.0f, true);
    label.layoutSubComponents();
    EXPECT_EQ(Vector(190.0f, 30.0f), label.getLabel()->getSize());
    EXPECT_FALSE(label.getIsSelectable());
    EXPECT_EQ(0, label.getTag());

    SpriteTableItem sprite(4, kTallSprite, 300.0f);
    EXPECT_FLOAT_EQ(64.0f, sprite.getHeight());
    sprite.layoutSubComponents();
    EXPECT_FLOAT_EQ(130.0f, sprite.getSprite()->getX());
    sprite.setWidth(100.0f, true);
    sprite.layoutSubComponents();
    EXPECT_FLOAT_EQ(30.0f, sprite.getSprite()->getX());
    EXPECT_FLOAT_EQ(0.0f, sprite.getSprite()->getY());
}

TEST_F(SimpleTableItemTest, OnlyTheFirstSectionTitleOfATableGoesWithoutHairline) {
    TableLayout builder(table, 300.0f, &listener);
    Weak<SectionTitleTableItem> first = builder.addSectionTitleItem(1, String(U"General"));
    Weak<SectionTitleTableItem> second = builder.addSectionTitleItem(2, String(U"More"));
    ASSERT_NE(nullptr, first.get());
    ASSERT_NE(nullptr, second.get());
    first.get()->layoutSubComponents();
    second.get()->layoutSubComponents();
    EXPECT_EQ(Color(0, 0, 0, 0), first.get()->getBorderColors()[0]);
    Color hairline;
    ThemeValueTable::getInstance()->getColor(hairline, SectionTitleTableItem::kThemeHairlineColor);
    EXPECT_EQ(hairline, second.get()->getBorderColors()[0]);
    EXPECT_FLOAT_EQ(1.0f, second.get()->getBorderWidth(0));
    EXPECT_FLOAT_EQ(0.0f, second.get()->getBorderWidth(2));
    // The label sits on the bottom edge.
    Label* title = second.get()->getLabel();
    EXPECT_FLOAT_EQ(30.0f - title->getHeight(), title->getY());
    EXPECT_FLOAT_EQ(14.0f, title->getFontSize());

    builder.addItemRow(std::make_unique<TableItem>(3, 0.0f, 0.0f, 300.0f, 20.0f), 0, 0.0f);
    first.get()->layoutSubComponents();
    EXPECT_EQ(hairline, first.get()->getBorderColors()[0]);
}

TEST_F(SimpleTableItemTest, LinkItemsComeFromTheFactoryAndStretchTheirLink) {
    LinkButtonTableItem without(1, String(U"Help"), 100.0f, 24.0f, 300.0f, 32.0f, nullptr);
    EXPECT_EQ(nullptr, without.getButton());
    without.layoutSubComponents();

    RecordingControlFactory factory;
    TableItemControlFactory::install(&factory);
    LinkButtonTableItem item(2, String(U"Help"), 100.0f, 24.0f, 300.0f, 32.0f, nullptr);
    ASSERT_NE(nullptr, item.getButton());
    item.setPadding(0.0f, 0.0f, 0.0f, 0.0f);
    item.layoutSubComponents();
    EXPECT_EQ(Vector(0.0f, 4.0f), item.getButton()->getPosition());
    EXPECT_EQ(Vector(300.0f, 24.0f), item.getButton()->getSize());
    EXPECT_EQ(String(U"Help"), item.getButton()->getText());
    EXPECT_FALSE(item.getIsSelectable());
    ButtonBaseEventListener linkListener;
    item.getButton()->setEventListener(&linkListener);
    item.clearEventListeners();
    EXPECT_EQ(nullptr, item.getButton()->getEventListener());
}

}  // namespace
}  // namespace brelo::test

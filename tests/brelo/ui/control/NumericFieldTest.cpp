#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/sprite/GlString.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericFieldGroup.h"
#include "brelo/ui/control/NumericFieldListener.h"
#include "brelo/ui/control/NumericValidationRule.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class RecordingFieldListener : public NumericFieldListener, public WeakProvider {
public:
    void onNumericFieldValueChanged(NumericField*, float value) override { values.push_back(value); }
    std::vector<float> values;
};

using NumericFieldTest = BasicControlDrawTest;

TEST_F(NumericFieldTest, AFieldWithoutAValueShowsNothingAndReportsNaN) {
    NumericField field(std::numeric_limits<float>::quiet_NaN());
    auto listener = std::make_unique<RecordingFieldListener>();
    field.setListener(listener->getWeak<NumericFieldListener>());
    EXPECT_FALSE(field.hasValue());
    EXPECT_FALSE(field.isValueValid());
    EXPECT_EQ(field.getValueText(true), String());
    field.notifyValueChanged();
    ASSERT_EQ(listener->values.size(), 1u);
    EXPECT_TRUE(std::isnan(listener->values[0]));
    field.setValue(std::numeric_limits<float>::infinity(), true);
    EXPECT_FALSE(field.hasValue());
}

TEST_F(NumericFieldTest, ValuesAreStoredInTheRuleRepresentationAndOnlyChangesNotify) {
    NumericField field(3.0f);
    auto listener = std::make_unique<RecordingFieldListener>();
    field.setListener(listener->getWeak<NumericFieldListener>());
    EXPECT_EQ(field.getValueText(true), String(U"3"));
    field.setPrecision(1, 10, 1);
    field.setValue(2.54f, true);
    EXPECT_EQ(field.getValueText(true), String(U"2.5"));
    field.setValue(2.51f, true);  // rounds to the value already held
    EXPECT_EQ(listener->values.size(), 1u);
    EXPECT_FLOAT_EQ(listener->values[0], 2.5f);
    field.setUnit(String(U" px"));
    EXPECT_EQ(field.getValueText(true), String(U"2.5"));
}

TEST_F(NumericFieldTest, RejectedInputKeepsTheValueAndExplains) {
    NumericField field(5.0f);
    field.setMinimum(0.0f);
    field.setMaximum(10.0f);
    auto listener = std::make_unique<RecordingFieldListener>();
    field.setListener(listener->getWeak<NumericFieldListener>());
    String message;
    EXPECT_EQ(field.setValueFromText(String(U"abc"), true, &message), NumericValidationRule::kInvalid);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(field.getValueText(true), String(U"5"));
    message.clear();
    EXPECT_EQ(field.setValueChecked(50.0f, true, &message), NumericValidationRule::kInvalid);
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(listener->values.empty());
    EXPECT_EQ(field.setValueFromText(String(U"7"), true, nullptr), NumericValidationRule::kValid);
    EXPECT_EQ(listener->values, (std::vector<float>{7.0f}));
    EXPECT_TRUE(field.isValueValid());
}

TEST_F(NumericFieldTest, GroupsSkipDisabledFieldsAndKeepTheCurrentOneOnRemoval) {
    auto first = std::make_unique<NumericField>(1.0f);
    auto second = std::make_unique<NumericField>(2.0f);
    auto third = std::make_unique<NumericField>(3.0f);
    auto group = std::make_shared<NumericFieldGroup>();
    for (NumericField* field : {first.get(), second.get(), third.get()}) {
        field->setGroup(group);
    }
    EXPECT_EQ(group->getFields().size(), 3u);
    second->setIsEnabled(false);
    group->setCurrentField(first.get());
    EXPECT_EQ(first->getNextField(), third.get());
    EXPECT_EQ(first->getPreviousField(), third.get());
    EXPECT_EQ(group->getEnabledFieldCount(), 2);

    group->setCurrentField(third.get());
    first.reset();  // leaves the group from its destructor
    EXPECT_EQ(group->getCurrentField(), third.get());
    EXPECT_EQ(group->getNextField(), third.get());
    third->leaveGroup();
    EXPECT_EQ(group->getFields().size(), 1u);
    EXPECT_NE(third->getGroup(), group);
    EXPECT_EQ(third->getNextField(), third.get());
}

// A field listed through addField alone still belongs to its own group and leaves only that
// one when destroyed: this group must not hand out the destroyed field afterwards.
TEST_F(NumericFieldTest, AGroupForgetsAFieldAddedDirectlyOnceItIsDestroyed) {
    auto kept = std::make_unique<NumericField>(1.0f);
    auto listedOnly = std::make_unique<NumericField>(2.0f);
    auto group = std::make_shared<NumericFieldGroup>();
    kept->setGroup(group);
    group->addField(listedOnly.get());
    group->setCurrentField(kept.get());
    EXPECT_EQ(group->getNextField(), listedOnly.get());

    listedOnly.reset();
    EXPECT_EQ(group->getNextField(), kept.get());
    EXPECT_EQ(group->getPreviousField(), kept.get());
    EXPECT_EQ(group->getEnabledFieldCount(), 1);
    EXPECT_EQ(group->getFields(), (std::vector<NumericField*>{kept.get()}));
    group->setCurrentField(kept.get());
    EXPECT_EQ(group->getCurrentField(), kept.get());
}

TEST_F(NumericFieldTest, DisabledFieldsUseTheDisabledFontAndColourAndStylesSwitchTheFrame) {
    NumericField field(4.0f);
    field.setSize(60.0f, 20.0f, true);
    field.layoutIfNeeded();
    EXPECT_EQ(field.getTextComponent()->getFontKind(), ThemeValueTable::getInstance()->getInt(1));
    field.setIsEnabled(false);
    EXPECT_EQ(field.getTextComponent()->getFontKind(), NumericField::kDisabledFontKind);
    field.setIsEnabled(true);
    EXPECT_TRUE(field.isPlain());
    Color frameColor;
    ThemeValueTable::getInstance()->getColor(frameColor, NumericField::kThemeFrameColor);
    EXPECT_EQ(field.getBackgroundColor(), frameColor);
    field.setIsPlain(true);
    EXPECT_EQ(field.getBackgroundColor(), Color(255, 255, 255, 0));
    EXPECT_EQ(field.getFrame()->getSprite(0).getBaseColors()[0], Color(255, 255, 255, 0));
    field.setIsPlain(false);
    EXPECT_EQ(field.getTextComponent()->getFontKind(), NumericField::kFramedFontKind);
    EXPECT_FLOAT_EQ(field.getPadding(Control::kSideLeft), 2.0f);
    field.layoutIfNeeded();
    EXPECT_FLOAT_EQ(field.getFrame()->getWidth(), 60.0f);
    // Right-aligned in the content area.
    const GlString* text = field.getTextComponent();
    EXPECT_FLOAT_EQ(text->getX() + text->getWidth(), 56.0f);
}

}  // namespace
}  // namespace brelo::test

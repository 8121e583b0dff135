#include "brelo/ui/control/NumericField.h"

#include <cmath>
#include <limits>
#include <utility>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/sprite/GlString.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/NumericFieldGroup.h"
#include "brelo/ui/control/NumericFieldKeypad.h"
#include "brelo/ui/control/NumericFieldKeypadFactory.h"
#include "brelo/ui/control/NumericFieldListener.h"
#include "brelo/ui/control/NumericValidationRule.h"

namespace brelo {

namespace {

constexpr Color kNumericPlainBackground(255, 255, 255, 0);

Color numericThemeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

NumericFieldKeypadFactory*& numericKeypadFactory() {
    static NumericFieldKeypadFactory* factory = nullptr;
    return factory;
}

}  // namespace

NumericField::NumericField(float initialValue)
    : background(std::make_unique<NinePatchControl>(kFrameFirstSpriteId, kFrameCornerSize)),
      text(std::make_unique<GlString>()),
      rule(std::make_unique<NumericValidationRule>(0, 1, 1)) {
    fontKind = ThemeValueTable::getInstance()->getInt(kThemeFontKind);
    setIsClippingChildren(true);
    setBackgroundColor(numericThemeColor(kThemeFrameColor));
    group = std::make_shared<NumericFieldGroup>(this);
    if (std::isfinite(initialValue)) {
        setValue(initialValue, true);
    }
}

NumericField::~NumericField() {
    if (group) {
        group->removeField(this);
    }
    group.reset();
    listener = Weak<NumericFieldListener>();
    keypadWindow = Weak<NumericFieldKeypad>();
}

void NumericField::notifyValueChanged() {
    if (WeakLock<NumericFieldListener> target = listener.lock()) {
        target->onNumericFieldValueChanged(this, getValue());
    }
}

float NumericField::getValue() const {
    return valueSet ? rule->toValue(value) : std::numeric_limits<float>::quiet_NaN();
}

// Control operations.

void NumericField::setAlpha(float alpha) {
    if (alpha == getAlpha()) {
        return;
    }
    Control::setAlpha(alpha);
    text->setAlpha(getAlpha());
    background->setAlpha(getAlpha());
}

void NumericField::onTap(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::onTap(position, time);
    requestFocus();
}

void NumericField::onFocusChanged(bool focused) {
    if (focused) {
        openKeypad();
    }
}

void NumericField::setIsEnabled(bool enabled) {
    if (enabled == isEnabled()) {
        return;
    }
    Control::setIsEnabled(enabled);
    refreshText(true);
}

void NumericField::setBackgroundColor(const Color& color) {
    if (color == getBackgroundColor()) {
        return;
    }
    Control::setBackgroundColor(color);
    background->setColor(color);
}

void NumericField::drawBackground() {
    if (isPlain()) {
        Control::drawBackground();
    } else {
        background->drawWithCache();
    }
}

void NumericField::drawContent() { text->drawWithCache(); }

void NumericField::layoutSubComponents() {
    setNeedsLayout(false);
    background->setPosition(0.0f, 0.0f, true);
    background->setSize(getSize(), true);
    placeText();
}

void NumericField::clearEventListeners() { listener = Weak<NumericFieldListener>(); }

// Values.

void NumericField::setListener(Weak<NumericFieldListener> value) { listener = std::move(value); }

bool NumericField::storeUnits(int64_t units, bool notify) {
    if (valueSet && units == value) {
        return false;
    }
    value = units;
    valueSet = true;
    refreshText(true);
    if (notify) {
        notifyValueChanged();
    }
    return true;
}

void NumericField::resetOpenKeypad() {
    if (NumericFieldKeypad* keypad = keypadWindow.get()) {
        keypad->resetFromField();
    }
}

void NumericField::setValue(float x, bool notify) {
    // A field holds a number or nothing; NaN and infinities have no stored form.
    if (!std::isfinite(x)) {
        return;
    }
    if (storeUnits(rule->toUnits(x), notify)) {
        resetOpenKeypad();
    }
}

int NumericField::setValueChecked(float x, bool notify, String* message) {
    const int result = rule->validateValue(x, message);
    if (result == NumericValidationRule::kInvalid) {
        return result;
    }
    if (storeUnits(rule->toUnits(x), notify)) {
        resetOpenKeypad();
    }
    return result;
}

int NumericField::setValueFromText(const String& input, bool notify, String* message) {
    int64_t units = 0;
    const int result = rule->validateText(input, &units, message);
    if (result == NumericValidationRule::kInvalid) {
        return result;
    }
    // The keypad commits its typed text here; showing the field's text back would undo
    // what is being typed.
    storeUnits(units, notify);
    return result;
}

bool NumericField::isValueValid() const {
    return valueSet && rule->validateValue(rule->toValue(value), nullptr) != NumericValidationRule::kInvalid;
}

String NumericField::getValueText(bool plainText) const {
    if (!valueSet) {
        return String();
    }
    return rule->formatUnits(value, !plainText && rule->getPadsDecimals());
}

// Text.

void NumericField::applyTextLook(const String& shown) {
    const bool enabled = isEnabled();
    text->setTextWithFont(shown, enabled ? fontKind : kDisabledFontKind);
    text->setColor(enabled ? textColor : numericThemeColor(kThemeDisabledTextColor));
}

void NumericField::refreshText(bool rebuild) {
    if (rebuild && valueSet) {
        applyTextLook(rule->formatUnits(value, rule->getPadsDecimals()) + unit);
    }
    text->setAlpha(getAlpha());
    text->setVisible(true, true);
    placeText();
}

void NumericField::placeText() {
    const Vector size = text->getSize();
    text->setPosition(getContentWidth() - size.x, getContentHeight() * 0.5f - size.y * kGlyphBodyFactor * 0.5f,
                      true);
}

float NumericField::getTextCenterY() const { return text->getY() + text->getHeight() * kGlyphBodyFactor * 0.5f; }

void NumericField::setDisplayText(const String& shown) {
    applyTextLook(shown);
    placeText();
}

void NumericField::setUnit(const String& value) {
    unit = value;
    refreshText(true);
}

void NumericField::setTextColor(const Color& color) {
    if (color == textColor) {
        return;
    }
    textColor = color;
    refreshText(true);
}

void NumericField::setFontKind(int32_t kind) {
    fontKind = kind;
    refreshText(true);
}

void NumericField::setPrecision(int decimals, int denominator, int numerator) {
    rule->setPrecision(decimals, denominator, numerator);
    refreshText(true);
}

void NumericField::setMinimum(float minimum) { rule->setMinimum(minimum); }

void NumericField::setMaximum(float maximum) { rule->setMaximum(maximum); }

void NumericField::setValidationRule(const NumericValidationRule& other) { *rule = other; }

void NumericField::setIsPlain(bool value) {
    plain = value ? 1 : 0;
    if (value) {
        text->setScale(1.0f);
        setBackgroundColor(kNumericPlainBackground);
        setPadding(0.0f);
    } else {
        text->setScale(kFramedTextScale);
        setBackgroundColor(numericThemeColor(kThemeFrameColor));
        fontKind = kFramedFontKind;
        setPadding(0.0f, kFramedHorizontalPadding, 0.0f, kFramedHorizontalPadding);
    }
    refreshText(true);
}

// Groups.

void NumericField::setGroup(std::shared_ptr<NumericFieldGroup> value) {
    if (value == group) {
        return;
    }
    if (group) {
        group->removeField(this);
    }
    group = std::move(value);
    if (group) {
        group->addField(this);
    }
}

void NumericField::leaveGroup() {
    if (group) {
        group->removeField(this);
    }
    group = std::make_shared<NumericFieldGroup>(this);
}

NumericField* NumericField::getNextField() const { return group ? group->getNextField() : nullptr; }

NumericField* NumericField::getPreviousField() const { return group ? group->getPreviousField() : nullptr; }

// The keypad.

void NumericField::openKeypad() {
    if (!isEnabled()) {
        return;
    }
    if (group) {
        group->setCurrentField(this);
    }
    // The window deletes itself while closing; the reference dies with it.
    if (NumericFieldKeypad* open = keypadWindow.get()) {
        open->closeKeypadWindow(false);
    }
    keypadWindow = Weak<NumericFieldKeypad>();
    NumericFieldKeypadFactory* factory = numericKeypadFactory();
    ComponentView* view = getView();
    if (factory == nullptr || view == nullptr) {
        return;
    }
    keypadWindow = factory->openKeypad(view, getWeak<NumericField>(), kKeypadAnimationType);
}

void NumericField::closeKeypad(bool animated) {
    if (NumericFieldKeypad* open = keypadWindow.get()) {
        open->closeKeypadWindow(animated);
    }
}

NumericFieldKeypad* NumericField::getKeypad() const { return keypadWindow.get(); }

void NumericField::setKeypadFactory(NumericFieldKeypadFactory* factory) { numericKeypadFactory() = factory; }

NumericFieldKeypadFactory* NumericField::getKeypadFactory() { return numericKeypadFactory(); }

}  // namespace brelo

#include "brelo/ui/control/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "brelo/engine/SystemClock.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/Timer.h"
#include "brelo/geometry/ExponentialScale.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Renderer.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/GlString.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ButtonBase.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericFieldGroup.h"
#include "brelo/ui/control/NumericValidationRule.h"
#include "brelo/ui/control/SliderListener.h"

namespace brelo {

namespace {

constexpr float kSliderDefaultWidthInKnobs = 5.0f;
constexpr float kKnobHitScale = 1.5f;
constexpr float kKnobReachIntoCap = 2.0f;
// A vertical knob centre reaches 3 into each cap, a horizontal one 2.
constexpr float kVerticalKnobReach = 3.0f;

double sliderLastFrameDuration() {
    if (!GlState::hasInstance()) {
        return 0.0;
    }
    const Renderer* renderer = GlState::getInstance()->getRenderer();
    return renderer != nullptr ? renderer->getFrameTime() : 0.0;
}

int sliderClamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

}  // namespace

Slider::Slider() : Control(0.0f, 0.0f, kSliderDefaultWidthInKnobs * kKnobWidth, kTrackThickness) {
    initializeSlider();
}

Slider::Slider(int32_t id) : Control(id, 0.0f, 0.0f, kSliderDefaultWidthInKnobs * kKnobWidth, kTrackThickness) {
    initializeSlider();
}

Slider::Slider(int32_t id, float x, float y, float width, float height) : Control(id, x, y, width, height) {
    initializeSlider();
}

Slider::~Slider() {
    stopDeferring();
}

void Slider::initializeSlider() {
    valueFontType = ThemeValueTable::getInstance()->getInt(kThemeValueFontType);
    valueText = std::make_unique<GlString>(valueFontType);
    secondaryText = std::make_unique<GlString>(valueFontType);
    valueText->setVisible(false, true);
    secondaryText->setVisible(false, true);
    auto increment = std::make_unique<Button>(kIncrementButtonId, 0.0f, 0.0f, kButtonSize, kButtonSize);
    auto decrement = std::make_unique<Button>(kDecrementButtonId, 0.0f, 0.0f, kButtonSize, kButtonSize);
    configureButton(*increment, kIncrementImageSpriteId);
    configureButton(*decrement, kDecrementImageSpriteId);
    incrementButton = addChild(std::move(increment));
    decrementButton = addChild(std::move(decrement));
    setMinHeight(kTrackThickness);
    createTrackSprites();
    setNeedsLayout(true);
}

void Slider::configureButton(Button& button, int32_t imageSpriteId) {
    button.setButtonType(Button::kTypeImage);
    button.setPressedBackgroundSpriteId(kButtonPressedSpriteId);
    button.setImageSpriteId(imageSpriteId);
    button.setBackgroundSpriteId(ThemeValueTable::getInstance()->getInt(kThemeButtonBackground));
    button.setVisible(false, true);
    button.setEventListener(this);
}

void Slider::createTrackSprites() {
    knob = std::make_unique<Sprite>(kKnobSpriteId);
    filledStartCap = std::make_unique<Sprite>(kFilledStartCapSpriteId);
    filledBody = std::make_unique<Sprite>(kFilledBodySpriteId);
    unfilledBody = std::make_unique<Sprite>(kUnfilledBodySpriteId);
    unfilledEndCap = std::make_unique<Sprite>(kUnfilledEndCapSpriteId);
    applyTrackColors();
}

template <typename Operation>
void Slider::forEachSprite(Operation operation) {
    for (Sprite* sprite : {knob.get(), filledStartCap.get(), filledBody.get(), unfilledBody.get(),
                           unfilledEndCap.get()}) {
        operation(*sprite);
    }
}

namespace {

Color sliderTinted(const Color& color, const Color& tint) {
    return Color(static_cast<uint8_t>(color.r * tint.r / 255), static_cast<uint8_t>(color.g * tint.g / 255),
                 static_cast<uint8_t>(color.b * tint.b / 255), static_cast<uint8_t>(color.a * tint.a / 255));
}

}  // namespace

void Slider::applyTrackColors() {
    Color filled;
    Color unfilled;
    ThemeValueTable::getInstance()->getColor(filled, kThemeFilledColor);
    ThemeValueTable::getInstance()->getColor(unfilled, kThemeUnfilledColor);
    const bool enabled = isEnabled();
    if (!enabled) {
        filled = sliderTinted(filled, getDisabledColors()[0]);
        unfilled = sliderTinted(unfilled, getDisabledColors()[0]);
    }
    filledStartCap->setColor(filled);
    filledBody->setColor(filled);
    unfilledBody->setColor(unfilled);
    unfilledEndCap->setColor(unfilled);
    applyDisabledTint();
}

void Slider::applyDisabledTint() {
    const bool enabled = isEnabled();
    const Color* tint = enabled ? nullptr : getDisabledColors().data();
    knob->setVertexColors(tint);
    // A bitmap-font text takes one colour; the disabled tint is the same at every corner.
    valueText->setColor(tint);
    secondaryText->setColor(tint);
    if (icon) {
        icon->setVertexColors(tint);
    }
}

void Slider::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    Control::setView(view);
    forEachSprite([view](Sprite& sprite) { sprite.setView(view); });
    valueText->setView(view);
    secondaryText->setView(view);
    if (icon) {
        icon->setView(view);
    }
}

void Slider::setAlpha(float value) {
    Control::setAlpha(value);
    const float alpha = getAlpha();
    forEachSprite([alpha](Sprite& sprite) { sprite.setAlpha(alpha); });
    valueText->setAlpha(alpha);
    secondaryText->setAlpha(alpha);
    if (NumericField* field = getNumericField()) {
        field->setAlpha(alpha);
    }
    if (icon) {
        icon->setAlpha(alpha);
    }
}

void Slider::setIsEnabled(bool value) {
    if (value == isEnabled()) {
        return;
    }
    Control::setIsEnabled(value);
    applyTrackColors();
    if (NumericField* field = getNumericField()) {
        field->setIsEnabled(value);
    }
    for (ButtonBase* button : {getIncrementButton(), getDecrementButton()}) {
        if (button != nullptr) {
            button->setIsEnabled(value);
        }
    }
}

void Slider::setIsAlternativeKnob(bool value) {
    if (value == alternativeKnob) {
        return;
    }
    alternativeKnob = value;
    knob->setSpriteId(value ? kAlternativeKnobSpriteId : kKnobSpriteId);
}

void Slider::drawContent() {
    for (Sprite* sprite : {filledStartCap.get(), unfilledBody.get(), filledBody.get(), unfilledEndCap.get(),
                           knob.get()}) {
        sprite->drawWithCache();
    }
    if (showValue) {
        const bool hasField = getNumericField() != nullptr;
        if (isShowValueWhenDisabled) {
            if (!hasField) {
                valueText->setColor(nullptr);
                valueText->drawWithCache();
            }
            if (showSecondaryValue) {
                secondaryText->setColor(nullptr);
                secondaryText->drawWithCache();
            }
        } else if (isEnabled()) {
            if (!hasField) {
                valueText->drawWithCache();
            }
            if (showSecondaryValue) {
                secondaryText->drawWithCache();
            }
        }
    }
    if (icon) {
        icon->drawWithCache();
    }
}

ButtonBase* Slider::getIncrementButton() const {
    return dynamic_cast<ButtonBase*>(incrementButton.get());
}

ButtonBase* Slider::getDecrementButton() const {
    return dynamic_cast<ButtonBase*>(decrementButton.get());
}

// Values and positions.

int Slider::positionToValue(double x) const {
    if (scaleType == kScaleLinear) {
        return static_cast<int>(std::round(x));
    }
    if (scaleType == kScaleExponential) {
        const double v = ExponentialScale::getValue(x, minValue, maxValue, curvature);
        return static_cast<int>(x >= 0.0 ? std::floor(v + 0.5) : std::floor(0.5 - v));
    }
    return static_cast<int>(std::trunc(x));
}

double Slider::valueToPosition(int value) const {
    if (scaleType == kScaleExponential) {
        return ExponentialScale::getPosition(value, minValue, maxValue, curvature);
    }
    return value;
}

void Slider::setValue(int value, bool notify) {
    value = sliderClamp(value, minValue, maxValue);
    const int old = isDeferring ? deferredFromValue : getValue();
    position = valueToPosition(value);
    if (notify) {
        notifyValueChange(old, value, false);
    } else {
        showValueInField(value);
    }
    placeKnobForPosition();
}

void Slider::showValueInField(int value) {
    NumericField* field = getNumericField();
    if (field == nullptr) {
        return;
    }
    field->setValue(field->getValidationRule().toValue(value), false);
    if (getValueLabel(value) != nullptr) {
        field->setDisplayText(formatValue(value, false));
    }
}

void Slider::setValueSnapped(int value, bool notify) {
    if (integerThreshold != -1 && std::abs(value) >= integerThreshold * stepDenominator) {
        value = static_cast<int>(std::round(static_cast<double>(value) / stepDenominator)) * stepDenominator;
    }
    setValue(value, notify);
}

void Slider::setValueByFraction(float fraction, bool notify) {
    setValue(static_cast<int>(std::round(fraction * 100.0f)), notify);
}

void Slider::setPercentValue(float fraction) {
    setRange(0, 100);
    setValueByFraction(fraction, true);
}

void Slider::setRangeAndFraction(float fraction, int min, int max) {
    setRange(min, max);
    setValueByFraction(fraction, true);
}

void Slider::placeKnobForPosition() {
    const double r =
        maxValue > minValue ? (position - minValue) / static_cast<double>(maxValue - minValue) : 0.0;
    placeKnob(static_cast<int>(std::trunc(knobTravel * r)));
}

void Slider::placeKnob(int offset) {
    if (isVertical) {
        placeKnobVertically(offset);
    } else {
        placeKnobHorizontally(offset);
    }
}

void Slider::placeKnobVertically(int offset) {
    // knobStart is the bottom (minimum) end, knobEnd the top.
    knobCenter = std::clamp(knobStart - static_cast<float>(offset), std::min(knobEnd, knobStart), knobStart);
    const float x = trackOrigin.x;
    knob->setPosition(x, knobCenter - kKnobWidth * 0.5f, true);
    knob->setSize(kKnobWidth, kTrackThickness, true);
    // The turned track sprites run upward from their place.
    unfilledBody->setPosition(x, knobCenter, true);
    unfilledBody->setSize(std::max(knobCenter - knobEnd + kVerticalKnobReach, 0.0f), kTrackThickness, true);
    filledBody->setPosition(x, knobStart - kVerticalKnobReach, true);
    filledBody->setSize(std::max(knobStart - kVerticalKnobReach - knobCenter, 0.0f), kTrackThickness, true);
    placeValueVertically();
}

bool Slider::fitsButtons(float length) const {
    return length > kReservedWithButtons;
}

void Slider::setKnobTravel(float start, float end) {
    knobStart = start;
    knobEnd = end;
    knobTravel = isVertical ? start - end : end - start;
    placeKnobForPosition();
}

void Slider::setIsVertical(bool value) {
    if (value == isVertical) {
        return;
    }
    isVertical = value;
    if (value) {
        setMinWidth(kTrackThickness);
        setMinHeight(0.0f);
    } else {
        setMinWidth(0.0f);
        setMinHeight(kTrackThickness);
    }
    const float rotation = value ? kVerticalTrackRotation : 0.0f;
    for (Sprite* sprite : {filledStartCap.get(), filledBody.get(), unfilledBody.get(), unfilledEndCap.get()}) {
        sprite->setRotation(rotation, true);
    }
    setNeedsLayout(true);
}

void Slider::placeKnobHorizontally(int offset) {
    knobCenter = std::clamp(trackOrigin.x + kCapLength - kKnobReachIntoCap + static_cast<float>(offset), knobStart,
                            std::max(knobStart, knobEnd));
    const float y = trackOrigin.y;
    knob->setPosition(knobCenter - kKnobWidth * 0.5f, y, true);
    knob->setSize(kKnobWidth, kTrackThickness, true);
    filledBody->setPosition(knobStart + kKnobReachIntoCap, y, true);
    filledBody->setSize(std::max(knobCenter - knobStart - kKnobReachIntoCap, 0.0f), kTrackThickness, true);
    unfilledBody->setPosition(knobCenter, y, true);
    unfilledBody->setSize(std::max(knobEnd - kKnobReachIntoCap - knobCenter, 0.0f), kTrackThickness, true);
    placeValueHorizontally();
}

// Range and scale.

void Slider::setMinValue(int value) {
    isMinValueSet = true;
    if (value == minValue) {
        return;
    }
    minValue = value;
    if (position < value) {
        position = value;
    }
    setNeedsLayout(true);
    if (NumericField* field = getNumericField()) {
        NumericValidationRule& rule = field->getValidationRule();
        rule.setMinimum(rule.toValue(value));
        rule.setAllowsNegative(value < 0);
        showValueInField(getValue());
    }
}

void Slider::setMaxValue(int value) {
    isMaxValueSet = true;
    if (value == maxValue) {
        return;
    }
    maxValue = value;
    if (position > value) {
        position = value;
    }
    setNeedsLayout(true);
    if (isAutoCurvature) {
        applyAutoCurvature(value);
    }
    if (NumericField* field = getNumericField()) {
        NumericValidationRule& rule = field->getValidationRule();
        rule.setMaximum(rule.toValue(value));
        showValueInField(getValue());
    }
}

void Slider::setRange(int min, int max) {
    setMinValue(min);
    setMaxValue(max);
}

void Slider::setRangeAndValue(int value, int min, int max, bool notify) {
    setRange(min, max);
    setValue(value, notify);
}

void Slider::setScaleType(int value) {
    if (value == scaleType) {
        return;
    }
    scaleType = value;
    setNeedsLayout(true);
}

void Slider::setScaleParameter(double value) {
    if (value == curvature) {
        return;
    }
    curvature = value;
    setNeedsLayout(true);
}

void Slider::setIsAutoCurvature(bool value) {
    const bool switchedOn = value && !isAutoCurvature;
    isAutoCurvature = value;
    if (switchedOn) {
        applyAutoCurvature(maxValue);
    }
}

void Slider::applyAutoCurvature(int maximum) {
    struct Step {
        int above;
        float curvature;
    };
    // Larger ranges bend more, so that small values keep room on the track.
    static constexpr Step kSteps[] = {{4096, 3.0f}, {900, 2.0f}, {220, 1.5f}, {110, 0.3f}};
    const int oldType = scaleType;
    const double oldCurvature = curvature;
    scaleType = kScaleLinear;
    for (const Step& step : kSteps) {
        if (maximum > step.above) {
            scaleType = kScaleExponential;
            curvature = step.curvature;
            break;
        }
    }
    if (scaleType != oldType || curvature != oldCurvature) {
        setNeedsLayout(true);
    }
}

void Slider::setDecimalPlaces(int places, int denominator, int numerator) {
    if (denominator == 0) {
        denominator = 1;
        for (int i = 0; i < places; ++i) {
            denominator *= 10;
        }
        numerator = 1;
    }
    if (places == decimalPlaces && denominator == stepDenominator && numerator == stepNumerator) {
        return;
    }
    decimalPlaces = places;
    stepDenominator = denominator;
    stepNumerator = numerator;
    setNeedsLayout(true);
    if (NumericField* field = getNumericField()) {
        field->getValidationRule().setPrecision(places, denominator, numerator);
        field->getValidationRule().setAllowsReal(places > 0);
    }
}

void Slider::setIntegerThreshold(int value) {
    integerThreshold = value;
    if (NumericField* field = getNumericField()) {
        field->getValidationRule().integerThreshold = value;
    }
}

void Slider::setUnitText(String value) {
    if (value == unitText) {
        return;
    }
    unitText = std::move(value);
    fixedValueAdjust = fixedValueWidth != 0.0f ? fixedValueWidth - GlString::measureTextWidth(unitText) : 0.0f;
    if (NumericField* field = getNumericField()) {
        field->setUnit(unitText);
    }
    setNeedsLayout(true);
}

void Slider::setIsShowButtons(bool value) {
    if (value == showButtons) {
        return;
    }
    showButtons = value;
    setNeedsLayout(true);
}

// Steps.

void Slider::finishStep(int result) {
    isDragging = false;
    lastDeliveryDuration = 0.0;
    if (result != getValue()) {
        setValue(result, true);
    }
    pressCount = 0;
}

void Slider::increment() {
    const double u = stepDenominator;
    double x = getValue() + buttonStep;
    if (integerThreshold != -1 && std::fabs(x) >= integerThreshold * u) {
        x = std::ceil(x / u) * u;
    }
    finishStep(std::min(maxValue, static_cast<int>(x)));
}

void Slider::decrement() {
    const double u = stepDenominator;
    double x = getValue() - buttonStep;
    if (integerThreshold != -1 && std::fabs(x) >= integerThreshold * u) {
        x = std::floor(x / u) * u;
    }
    finishStep(std::max(minValue, static_cast<int>(x)));
}

void Slider::increaseBy(int steps, bool snap) {
    if (steps == 0) {
        return;
    }
    if (steps < 0) {
        decreaseBy(-steps, false);
        return;
    }
    if (steps == 1) {
        increment();
        return;
    }
    const double v = getValue();
    const double s = buttonStep;
    const double u = stepDenominator;
    const double n = steps;
    double x = v + n * s;
    const bool hasThreshold = integerThreshold != -1;
    const double t = integerThreshold * u;
    if (hasThreshold) {
        const double k = std::ceil((t - v) / s);
        double remaining = 0.0;
        if (n < k) {
            x = v + n * s;
        } else if (k < 0.0) {
            x = v;
            remaining = n;
        } else {
            x = v + k * s;
            remaining = n - k;
        }
        if (std::fabs(x) >= t) {
            x = std::ceil((std::ceil(s / u) * u * remaining + x) / u) * u;
        }
    }
    if (snap) {
        x = hasThreshold && std::fabs(x) >= t ? std::round(x / u / n) * u * n : std::round(x / n) * n;
    }
    finishStep(static_cast<int>(x));
}

void Slider::decreaseBy(int steps, bool snap) {
    if (steps == 0) {
        return;
    }
    if (steps < 0) {
        increaseBy(-steps, false);
        return;
    }
    if (steps == 1) {
        decrement();
        return;
    }
    const double v = getValue();
    const double s = buttonStep;
    const double u = stepDenominator;
    const double n = steps;
    double x = v - n * s;
    const bool hasThreshold = integerThreshold != -1;
    const double t = integerThreshold * u;
    if (hasThreshold) {
        const double whole = u * std::ceil(s / u);
        const double r = std::trunc((v - t) / whole);
        if (n < r) {
            x = v - whole * n;
        } else if (r < 0.0) {
            x = v - n * s;
        } else {
            x = v - whole * r - (n - r) * s;
        }
    }
    if (snap) {
        x = hasThreshold && std::fabs(x) >= t ? std::round(x / u / n) * u * n : std::round(x / n) * n;
    }
    finishStep(static_cast<int>(x));
}

// Texts.

String Slider::formatValue(int value, bool raw) {
    if (WeakLock<SliderListener> target = listener.lock()) {
        String text = target->getSliderValueText(this, value);
        if (!text.empty()) {
            return text;
        }
    }
    String text = prefixText;
    if (stepDenominator == 1) {
        text += String::fromInt(value * stepNumerator);
    } else {
        const int whole = value / stepDenominator;
        if (value < 0 && whole == 0) {
            text += U"-";
        }
        text += String::fromInt(whole);
        text += U".";
        double scale = 1.0;
        for (int i = 0; i < decimalPlaces; ++i) {
            scale *= 10.0;
        }
        const auto fraction = static_cast<int64_t>(
            std::trunc(scale * std::abs(value % stepDenominator) / static_cast<double>(stepDenominator)));
        String digits = String::fromInt64(fraction);
        while (static_cast<int>(digits.size()) < decimalPlaces) {
            digits.insert(digits.begin(), U'0');
        }
        text += digits;
    }
    text += unitText;
    if (!raw) {
        if (Label* label = getValueLabel(value)) {
            if (!isValueLabelOverlay) {
                return label->getText();
            }
            // Blank room of the number's length, for the label drawn over it.
            return String(std::u32string(text.size(), U' '));
        }
    }
    return text;
}

// Value labels.

Label* Slider::getValueLabel(int value) const {
    const auto found = valueLabels.find(value);
    return found != valueLabels.end() ? dynamic_cast<Label*>(found->second.get()) : nullptr;
}

String Slider::getValueLabelText(int value) const {
    Label* label = getValueLabel(value);
    return label != nullptr ? label->getText() : String();
}

void Slider::setValueLabel(int value, const String& text) {
    Label* label = getValueLabel(value);
    if (label == nullptr) {
        auto created = std::make_unique<Label>(text);
        created->setHorizontalAlignment(Label::kHorizontalAlignmentRight);
        created->setVerticalAlignment(Label::kVerticalAlignmentBottom);
        label = created.get();
        valueLabels[value] = addChild(std::move(created));
    } else {
        label->setText(text);
    }
    if (!text.empty()) {
        label->sizeToFit(Label::kUnboundedExtent);
    }
    label->setVisible(false, true);
}

String Slider::formatSecondaryValue(int value) const {
    if (secondaryConverter == nullptr) {
        return String();
    }
    double x = secondaryConverter(static_cast<double>(value) * stepNumerator / stepDenominator);
    String text;
    if (x < 0.0) {
        text += U"-";
        x = -x;
    }
    const double whole = std::trunc(x);
    text += String::fromInt64(static_cast<int64_t>(whole));
    if (secondaryDecimalPlaces > 0) {
        text += U".";
        double fraction = x - whole;
        for (int i = 0; i < secondaryDecimalPlaces; ++i) {
            fraction *= 10.0;
            const double digit = std::trunc(fraction);
            text += static_cast<char32_t>(U'0' + static_cast<int>(digit));
            fraction -= digit;
        }
    }
    text += secondaryUnitText;
    return text;
}

// Notifications.

void Slider::beginChange(bool fromKnob) {
    if (isDeferring) {
        return;
    }
    if (WeakLock<SliderListener> target = listener.lock()) {
        if (fromKnob) {
            target->onSliderKnobPressed(this);
        }
    }
    if (WeakLock<SliderListener> target = listener.lock()) {
        target->onSliderBeginChange(this);
    }
}

void Slider::endChange(bool fromKnob, bool isCancelledChange) {
    if (isDeferring) {
        const int from = deferredFromValue;
        stopDeferring();
        deliverValueChange(from, getValue(), false);
    }
    if (WeakLock<SliderListener> target = listener.lock()) {
        target->onSliderEndChange(this);
    }
    if (fromKnob) {
        if (WeakLock<SliderListener> target = listener.lock()) {
            target->onSliderKnobReleased(this, isCancelledChange);
        }
    }
    isDragging = false;
    lastDeliveryDuration = 0.0;
}

void Slider::notifyValueChange(int oldValue, int newValue, bool isCancelRestore) {
    if (oldValue == newValue) {
        return;
    }
    const double frame = sliderLastFrameDuration();
    if (isDeferring) {
        if (frame > kSlowDelivery || (isDragging && lastDeliveryDuration > kSlowDelivery)) {
            return;
        }
        oldValue = deferredFromValue;
        stopDeferring();
    } else if (!isCancelRestore && isDragging) {
        if (lastDeliveryDuration > kSlowDelivery) {
            startDeferring(oldValue, lastDeliveryDuration);
            return;
        }
        if (frame > kSlowDelivery) {
            lastDeliveryDuration = 0.0;
            startDeferring(oldValue, frame);
            return;
        }
    }
    deliverValueChange(oldValue, newValue, isCancelRestore);
}

void Slider::deliverValueChange(int oldValue, int newValue, bool isCancelRestore) {
    // Timed on the framework clock, the one every other duration of the frame is read from.
    const double started = SystemClock::getCurrentTime();
    if (WeakLock<SliderListener> target = listener.lock()) {
        target->onSliderValueChanged(this, oldValue, newValue, isDragging, isCancelRestore);
    }
    showValueInField(newValue);
    if (isDragging) {
        lastDeliveryDuration = SystemClock::getCurrentTime() - started;
    }
}

void Slider::startDeferring(int fromValue, double interval) {
    stopDeferring();
    isDeferring = true;
    deferredFromValue = fromValue;
    deferralTimer = std::make_unique<Timer>(interval, false);
    deferralTimer->listener = getWeak<TimerEventListener>();
    deferralTimer->start();
}

void Slider::stopDeferring() {
    isDeferring = false;
    if (!deferralTimer) {
        return;
    }
    // Detached first, so that stopping does not call back.
    deferralTimer->listener = Weak<TimerEventListener>();
    deferralTimer->stop();
    deferralTimer.reset();
}

void Slider::onTimerElapsed(Timer* timer) {
    if (timer != deferralTimer.get() || !isDeferring) {
        return;
    }
    // The timer stops itself after this call and is let go of then, not from inside its expiry.
    const int from = deferredFromValue;
    isDeferring = false;
    deliverValueChange(from, getValue(), false);
}

void Slider::onTimerStop(Timer* timer) {
    if (timer == deferralTimer.get()) {
        stopDeferring();
    }
}

// Layout and hit areas.

void Slider::layoutSubComponents() {
    Control::layoutSubComponents();
    if (isVertical) {
        layoutVertically();
    } else {
        layoutHorizontally();
    }
}

namespace {

bool sliderValueBeside(int type) {
    return type == Slider::kValueRight || type == Slider::kValueLeft;
}

bool sliderValueBelow(int type) {
    return type == Slider::kValueBelow || type == Slider::kValueBelowLeft || type == Slider::kValueBelowRight;
}

bool sliderValueOnLeft(int type) {
    return type == Slider::kValueLeft || type == Slider::kValueAboveLeft || type == Slider::kValueBelowLeft;
}

bool sliderValueOnRight(int type) {
    return type == Slider::kValueRight || type == Slider::kValueAboveRight || type == Slider::kValueBelowRight;
}

bool sliderValueOverOrUnder(int type) {
    return type == Slider::kValueAbove || type == Slider::kValueBelow;
}

}  // namespace

bool Slider::isIconShown() const {
    return icon && icon->isVisible();
}

Vector Slider::iconExtent() const {
    return icon ? Vector(icon->getWidth() + kIconGap, icon->getHeight() + kIconGap) : Vector();
}

// Once the display is placed, a hidden icon takes no room.
float Slider::shownIconWidth() const {
    return isIconShown() ? iconExtent().x : 0.0f;
}

float Slider::shownIconHeight() const {
    return isIconShown() ? iconExtent().y : 0.0f;
}

void Slider::setValueDisplayShown(bool shown) {
    NumericField* field = isVertical ? nullptr : getNumericField();
    if (NumericField* any = getNumericField()) {
        any->setVisible(shown && field != nullptr, true);
    }
    valueText->setVisible(shown && field == nullptr, true);
    secondaryText->setVisible(shown && showSecondaryValue && !isVertical, true);
    if (icon) {
        icon->setVisible(shown, true);
    }
    if (!shown) {
        valueRect.width = 0.0f;
        valueRect.height = 0.0f;
    }
}

void Slider::layoutVertically() {
    const float w = getContentWidth();
    const float h = getContentHeight();
    float length = h;
    float trackX = std::trunc(std::max((w - kTrackThickness) * 0.5f, 0.0f));
    valueRect = Rectangle();
    if (showValue) {
        const Vector area = measureValueArea();
        const float iconH = iconExtent().y;
        if (!sliderValueOverOrUnder(layoutType)) {
            const float spare = w - area.x - kValueGap - kTrackThickness;
            if (spare >= 0.0f) {
                const float u = std::trunc(std::max(spare * 0.5f, 0.0f));
                trackX = sliderValueOnLeft(layoutType) ? area.x + kValueGap + u : u;
                valueRect.width = area.x;
                valueRect.height = area.y;
                setValueDisplayShown(true);
            } else {
                setValueDisplayShown(false);
            }
        } else {
            const float room = length - kReservedWithoutButtons - area.y - iconH - kValueGap -
                               (showButtons ? kButtonsRoom : 0.0f);
            if (room >= 0.0f) {
                valueRect.width = area.x;
                valueRect.height = area.y;
                length -= area.y + iconH + kValueGap;
                setValueDisplayShown(true);
            } else {
                setValueDisplayShown(false);
            }
        }
    } else {
        setValueDisplayShown(false);
    }
    const float iconH = shownIconHeight();
    ButtonBase* increment = getIncrementButton();
    ButtonBase* decrement = getDecrementButton();
    const bool buttons = showButtons && fitsButtons(length);
    if (increment != nullptr && decrement != nullptr) {
        increment->setVisible(buttons, true);
        decrement->setVisible(buttons, true);
        if (buttons) {
            const float incrementY = layoutType == kValueAbove ? iconH + valueRect.height + kValueGap : 0.0f;
            const float decrementBottom = layoutType == kValueBelow ? h - valueRect.height - iconH - kValueGap : h;
            increment->setPosition(trackX, incrementY, true);
            decrement->setPosition(trackX, decrementBottom - kButtonSize, true);
        }
    }
    length -= buttons ? kReservedWithButtons : kReservedWithoutButtons;
    float top = kTrackInset;
    if (valueText->isVisible() && layoutType == kValueAbove) {
        top = valueRect.height + kValueGap + kTrackInset + iconH;
    }
    if (buttons) {
        top += kButtonSize;
    }
    trackOrigin = Vector(trackX, top);
    unfilledEndCap->setPosition(trackX, top + kCapLength, true);
    unfilledEndCap->setSize(kCapLength, kTrackThickness, true);
    filledStartCap->setPosition(trackX, top + 2.0f * kCapLength + length, true);
    filledStartCap->setSize(kCapLength, kTrackThickness, true);
    knobEnd = top + kVerticalKnobReach;
    knobStart = top + kCapLength + length + kVerticalKnobReach;
    knobTravel = knobStart - knobEnd;
    placeKnobForPosition();
}

void Slider::layoutHorizontally() {
    const float w = getContentWidth();
    const float h = getContentHeight();
    float length = w;
    valueRect = Rectangle();
    trackOrigin = Vector();
    float trackY = std::trunc(std::max((h - kTrackThickness) * 0.5f, 0.0f));
    float gapX = 0.0f;
    if (showValue) {
        const Vector area = measureValueArea();
        const float iconW = iconExtent().x;
        NumericField* field = getNumericField();
        float valueW = area.x;
        float valueH = area.y;
        float gapY = kValueGap;
        gapX = kValueGap;
        if (field != nullptr && numericFieldStyle == kNumericFieldInline) {
            field->setSize(getMaxValueTextWidth(), kNumericFieldHeight, true);
        } else if (field != nullptr) {
            gapX = kBoxedValueGap;
            valueW = std::max(field->getWidth(), area.x);
            valueH = std::max(field->getHeight(), area.y);
            gapY = 0.0f;
        }
        if (sliderValueBeside(layoutType)) {
            const float room =
                length - kReservedWithoutButtons - valueW - iconW - gapX - (showButtons ? kButtonsRoom : 0.0f);
            if (room >= 0.0f) {
                length -= valueW + iconW + gapX;
                valueRect = Rectangle(layoutType == kValueRight ? w - valueW : iconW, (h - valueH) * 0.5f, valueW,
                                      valueH);
                setValueDisplayShown(true);
            } else {
                setValueDisplayShown(false);
                gapX = 0.0f;
            }
        } else if (h - valueH - gapY >= kTrackThickness) {
            const float b = std::trunc(std::max((h - valueH - gapY - kTrackThickness) * 0.5f, 0.0f));
            if (sliderValueOnRight(layoutType)) {
                valueRect.x = w - valueW - (showButtons ? kValueShiftForButtons : 0.0f);
            } else if (sliderValueOnLeft(layoutType)) {
                valueRect.x = iconW;
            } else {
                valueRect.x = (w - iconW - valueW) * 0.5f;
            }
            if (sliderValueBelow(layoutType)) {
                trackY = b;
                valueRect.y = b + kTrackThickness + gapY;
            } else {
                valueRect.y = b;
                trackY = valueH + gapY + b;
            }
            valueRect.width = valueW;
            valueRect.height = valueH;
            setValueDisplayShown(true);
        } else {
            setValueDisplayShown(false);
        }
    } else {
        setValueDisplayShown(false);
    }
    const float iconW = shownIconWidth();
    ButtonBase* increment = getIncrementButton();
    ButtonBase* decrement = getDecrementButton();
    const bool buttons = showButtons && fitsButtons(length);
    if (increment != nullptr && decrement != nullptr) {
        increment->setVisible(buttons, true);
        decrement->setVisible(buttons, true);
        if (buttons) {
            const float incrementRight = layoutType == kValueRight ? w - valueRect.width - iconW - gapX : w;
            const float decrementX = layoutType == kValueLeft ? iconW + valueRect.width + gapX : 0.0f;
            increment->setPosition(incrementRight - kButtonSize, trackY, true);
            decrement->setPosition(decrementX, trackY, true);
        }
    }
    length -= buttons ? kReservedWithButtons : kReservedWithoutButtons;
    float trackX = kTrackInset;
    if (showValue && layoutType == kValueLeft) {
        trackX = gapX + valueRect.width + kTrackInset + iconW;
    }
    if (buttons) {
        trackX += kButtonSize;
    }
    trackOrigin = Vector(trackX, trackY);
    filledStartCap->setPosition(trackOrigin, true);
    filledStartCap->setSize(kCapLength, kTrackThickness, true);
    unfilledEndCap->setPosition(trackX + kCapLength + length, trackY, true);
    unfilledEndCap->setSize(kCapLength, kTrackThickness, true);
    knobStart = trackX + kCapLength - kKnobReachIntoCap;
    knobEnd = trackX + kCapLength + length + kKnobReachIntoCap;
    knobTravel = knobEnd - knobStart;
    placeKnobForPosition();
}

void Slider::placeValueHorizontally() {
    if (!showValue) {
        return;
    }
    const int value = getValue();
    const String text = formatValue(value, false);
    if (isIconShown()) {
        icon->setPosition(valueRect.x - icon->getWidth() - kIconGap,
                          valueRect.y + (valueRect.height - icon->getHeight()) * 0.5f, true);
    }
    const float right = valueRect.x + valueRect.width;
    if (NumericField* field = getNumericField()) {
        field->setDisplayText(text);
        float x = 0.0f;
        float y = 0.0f;
        if (numericFieldStyle == kNumericFieldInline) {
            y = std::floor(valueRect.y + valueRect.height * 0.5f - field->getTextCenterY());
            x = std::floor(right - getSecondaryValueWidth() - field->getWidth() - fixedValueAdjust);
        } else {
            y = std::floor(valueRect.y + (valueRect.height - field->getHeight()) * 0.5f);
            x = std::floor(right - field->getWidth());
        }
        field->setPosition(std::max(x, 0.0f), y, true);
    } else {
        valueText->setTextWithFont(text, valueFontType);
        const float y = std::floor(valueRect.y + valueRect.height * 0.5f - valueText->getHalfGlyphHeight());
        const float x = std::floor(right - getSecondaryValueWidth() - valueText->getWidth() - fixedValueAdjust);
        valueText->setPosition(std::max(x, 0.0f), y, true);
    }
    placeValueLabel(value);
    if (showSecondaryValue) {
        secondaryText->setTextWithFont(formatSecondaryValue(value), valueFontType);
        secondaryText->setPosition(std::floor(right - secondaryText->getWidth()),
                                   std::floor(valueRect.y + valueRect.height * 0.5f -
                                              secondaryText->getHalfGlyphHeight()),
                                   true);
    }
}

void Slider::placeValueVertically() {
    if (!showValue) {
        return;
    }
    const float w = getContentWidth();
    const float h = getContentHeight();
    float column = std::trunc(std::max((w - kTrackThickness) * 0.5f, 0.0f));
    if (valueText->isVisible() && !sliderValueOverOrUnder(layoutType)) {
        column = std::trunc(std::max((w - valueRect.width - kValueGap - kTrackThickness) * 0.5f, 0.0f));
        if (sliderValueOnRight(layoutType)) {
            column += kVerticalValueColumnShift;
        }
    }
    const float iconH = shownIconHeight();
    float y0 = 0.0f;
    if (sliderValueBeside(layoutType)) {
        y0 = (h - iconH - valueRect.height) * 0.5f;
    } else if (sliderValueBelow(layoutType)) {
        y0 = h - iconH - valueRect.height;
    }
    const float x0 = column + (kTrackThickness - valueRect.width) * 0.5f;
    if (isIconShown()) {
        icon->setPosition(x0 + (valueRect.width - icon->getWidth()) * 0.5f, y0, true);
        y0 += iconH;
    }
    const int value = getValue();
    valueText->setTextWithFont(formatValue(value, false), valueFontType);
    valueText->setPosition(std::trunc(x0 + (valueRect.width - valueText->getWidth()) * 0.5f),
                           std::trunc(y0 + valueRect.height - valueText->getHeight()), true);
    placeValueLabel(value);
}

void Slider::placeValueLabel(int value) {
    if (!isValueLabelOverlay) {
        return;
    }
    if (Label* shown = getValueLabel(lastLabelValue)) {
        shown->setVisible(false, true);
    }
    Label* label = getValueLabel(value);
    if (label == nullptr) {
        return;
    }
    label->setHeight(valueText->getHeight(), true);
    NumericField* field = isVertical ? nullptr : getNumericField();
    if (field != nullptr) {
        label->setPosition(field->getPosition() + field->getTextComponent()->getPosition(), true);
    } else {
        label->setPosition(valueText->getPosition(), true);
    }
    label->setVisible(true, true);
    lastLabelValue = value;
}

// Measuring the value display.

float Slider::getMaxValueTextWidth() {
    float width = 0.0f;
    for (int value : {minValue, maxValue}) {
        width = std::max(width, GlString::measureText(formatValue(value, false)).x);
        if (!valueLabels.empty()) {
            width = std::max(width, GlString::measureText(formatValue(value, true)).x);
        }
    }
    return width;
}

Vector Slider::measureValueArea() {
    Vector area;
    for (int value : {minValue, maxValue}) {
        const Vector size = GlString::measureText(formatValue(value, false));
        area = Vector(std::max(area.x, size.x), std::max(area.y, size.y));
        if (!valueLabels.empty()) {
            const Vector raw = GlString::measureText(formatValue(value, true));
            area = Vector(std::max(area.x, raw.x), std::max(area.y, raw.y));
        }
    }
    NumericField* field = getNumericField();
    if (field != nullptr && numericFieldStyle == kNumericFieldBoxed) {
        area = Vector(std::max(area.x, field->getWidth()), std::max(area.y, field->getHeight()));
    }
    if (showSecondaryValue) {
        const Vector low = GlString::measureText(formatSecondaryValue(minValue));
        const Vector high = GlString::measureText(formatSecondaryValue(maxValue));
        area.y = std::max(area.y, std::max(low.y, high.y));
        area.x += std::max(low.x, high.x) + kSecondaryValueGap;
    }
    return Vector(std::max({area.x, 0.0f, minimumValueWidth}), std::max(area.y, 0.0f));
}

float Slider::getSecondaryValueWidth() const {
    if (!showSecondaryValue) {
        return 0.0f;
    }
    const float widest = std::max(GlString::measureTextWidth(formatSecondaryValue(minValue)),
                                  GlString::measureTextWidth(formatSecondaryValue(maxValue)));
    return std::max(widest, 0.0f) + kSecondaryValueGap;
}

float Slider::getValueTextWidth() {
    float width = std::max(GlString::measureTextWidth(formatValue(minValue, false)),
                           GlString::measureTextWidth(formatValue(maxValue, false)));
    if (showSecondaryValue) {
        width += std::max(GlString::measureTextWidth(formatSecondaryValue(minValue)),
                          GlString::measureTextWidth(formatSecondaryValue(maxValue))) +
                 kIconGap;
    }
    return std::max(width, 0.0f);
}

void Slider::alignValueWidths(const std::vector<Slider*>& sliders) {
    float widest = 0.0f;
    for (Slider* slider : sliders) {
        widest = std::max(widest, slider->getValueTextWidth());
    }
    const float width = std::ceil(widest);
    for (Slider* slider : sliders) {
        if (slider->minimumValueWidth != width) {
            slider->minimumValueWidth = width;
            slider->setNeedsLayout(true);
        }
    }
}

Vector Slider::getButtonsMidpoint() const {
    Vector sum;
    for (const ButtonBase* button : {getIncrementButton(), getDecrementButton()}) {
        if (button == nullptr) {
            continue;
        }
        Vector origin;
        button->getPositionInAncestor(origin, nullptr, nullptr, true);
        sum = sum + origin + button->getSize() * 0.5f;
    }
    return Vector(std::round(sum.x * 0.5f), std::round(sum.y * 0.5f));
}

// Display settings.

void Slider::setLayoutType(int value) {
    // The types name the places around the track; 4, its centre, is none of them.
    const bool known =
        (value >= kValueAbove && value <= kValueLeft) || (value >= kValueAboveLeft && value <= kValueBelowRight);
    if (!known || value == layoutType) {
        return;
    }
    layoutType = value;
    setNeedsLayout(true);
}

void Slider::setIsShowValue(bool value) {
    if (value == showValue) {
        return;
    }
    showValue = value;
    setNeedsLayout(true);
}

void Slider::setIsShowSecondaryValue(bool value) {
    if (value == showSecondaryValue) {
        return;
    }
    showSecondaryValue = value;
    setNeedsLayout(true);
}

void Slider::setIconSpriteId(int32_t spriteId) {
    icon.reset();
    if (spriteId != Sprite::kNoSprite) {
        icon = std::make_unique<Sprite>(spriteId);
        Color tint;
        ThemeValueTable::getInstance()->getColor(tint, kThemeIconColor);
        icon->setColor(tint);
        icon->setView(getView());
    }
    setNeedsLayout(true);
}

void Slider::setIsAlternativeButtons(bool value) {
    if (value == alternativeButtons) {
        return;
    }
    alternativeButtons = value;
    const int background = ThemeValueTable::getInstance()->getInt(
        value ? kThemeAlternativeButtonBackground : kThemeButtonBackground);
    for (ButtonBase* button : {getIncrementButton(), getDecrementButton()}) {
        if (auto* imageButton = dynamic_cast<Button*>(button)) {
            imageButton->setBackgroundSpriteId(background);
        }
    }
}

void Slider::setValueFontType(int value) {
    valueFontType = value;
    if (NumericField* field = getNumericField()) {
        field->setFontKind(value);
    }
    setNeedsLayout(true);
}

void Slider::setFixedValueWidth(float width) {
    if (width == fixedValueWidth) {
        return;
    }
    fixedValueWidth = width;
    fixedValueAdjust = width != 0.0f ? width - GlString::measureTextWidth(unitText) : 0.0f;
    setNeedsLayout(true);
}

void Slider::setMinimumValueWidth(float width) {
    if (width == minimumValueWidth) {
        return;
    }
    minimumValueWidth = width;
    setNeedsLayout(true);
}

// The numeric field.

NumericField* Slider::getNumericField() const {
    return dynamic_cast<NumericField*>(numericField.get());
}

void Slider::closeNumericFieldEditor(bool animated) {
    if (NumericField* field = getNumericField()) {
        field->closeKeypad(animated);
    }
}

void Slider::enableNumericField(int style, bool padsDecimals) {
    setIsShowValue(true);
    if (getNumericField() != nullptr) {
        return;
    }
    auto field = std::make_unique<NumericField>(std::numeric_limits<float>::quiet_NaN());
    field->setListener(getWeak<NumericFieldListener>());
    field->setIsEnabled(isEnabled());
    field->setVisible(true, true);
    field->setUnit(unitText);
    field->setFontKind(valueFontType);
    field->setIsPlain(style == kNumericFieldInline);
    numericFieldStyle = style;
    field->setSize(kNumericFieldWidth, kNumericFieldHeight, true);
    NumericValidationRule rule(0, 0, 1);
    rule.setAllowsReal(decimalPlaces > 0);
    rule.setPrecision(decimalPlaces, stepDenominator, stepNumerator);
    rule.integerThreshold = integerThreshold;
    rule.setAllowsNegative(minValue < 0);
    rule.setPadsDecimals(padsDecimals);
    rule.setMaximum(rule.toValue(maxValue));
    rule.setMinimum(rule.toValue(minValue));
    field->setValidationRule(rule);
    field->setValue(rule.toValue(getValue()), false);
    numericField = addChild(std::move(field));
    setNeedsLayout(true);
}

void Slider::setNumericFieldStyle(int style) {
    if (NumericField* field = getNumericField()) {
        field->setIsPlain(style == kNumericFieldInline);
        numericFieldStyle = style;
        setNeedsLayout(true);
    }
}

void Slider::setNumericFieldGroup(std::shared_ptr<NumericFieldGroup> group) {
    if (NumericField* field = getNumericField()) {
        field->setGroup(std::move(group));
    }
}

void Slider::onNumericFieldValueChanged(NumericField* field, float value) {
    // A field emptied of its number has nothing to give the slider.
    if (field != getNumericField() || !std::isfinite(value)) {
        return;
    }
    setValue(static_cast<int>(field->getValidationRule().toUnits(value)), true);
    if (listener.get() != nullptr) {
        endChange(false, false);
    }
}

bool Slider::isOnKnob(const Vector& point) const {
    const float x = isVertical ? trackOrigin.x : knobCenter - kKnobWidth * 0.5f;
    const float y = isVertical ? knobCenter - kKnobWidth * 0.5f : trackOrigin.y;
    const float px = point.x - (x - kKnobWidth / 4.0f);
    const float py = point.y - (y - kTrackThickness / 4.0f);
    return px > 0.0f && px < kKnobHitScale * kKnobWidth && py > 0.0f && py < kKnobHitScale * kTrackThickness;
}

bool Slider::isAcrossTrack(const Vector& point) const {
    const float across = isVertical ? point.x - trackOrigin.x : point.y - trackOrigin.y;
    return across > 0.0f && across < kTrackThickness;
}

bool Slider::areButtonsShown() const {
    const ButtonBase* increment = getIncrementButton();
    const ButtonBase* decrement = getDecrementButton();
    return increment != nullptr && decrement != nullptr && increment->isVisible() && decrement->isVisible();
}

bool Slider::isOnTrack(const Vector& point) const {
    if (!isAcrossTrack(point)) {
        return false;
    }
    const float along = isVertical ? point.y : point.x;
    // Hidden buttons leave the whole track, caps included, to the knob.
    float low = isVertical ? trackOrigin.y : trackOrigin.x;
    float high = isVertical ? knobStart + kVerticalKnobReach : knobEnd + kKnobReachIntoCap;
    if (areButtonsShown()) {
        const ButtonBase* increment = getIncrementButton();
        const ButtonBase* decrement = getDecrementButton();
        low = isVertical ? increment->getY() + increment->getHeight() : decrement->getX() + decrement->getWidth();
        high = isVertical ? decrement->getY() : increment->getX();
    }
    return along > low && along < high;
}

bool Slider::isInButtonZone(const Vector& point) const {
    if (!areButtonsShown() || !isAcrossTrack(point)) {
        return false;
    }
    const ButtonBase* increment = getIncrementButton();
    const ButtonBase* decrement = getDecrementButton();
    if (isVertical) {
        const float incrementBottom = increment->getY() + increment->getHeight();
        const float gap = decrement->getY() - (knobStart + kCapLength);
        return (point.y > incrementBottom && point.y < incrementBottom + gap) ||
               (point.y > decrement->getY() - gap && point.y < decrement->getY());
    }
    const float decrementRight = decrement->getX() + decrement->getWidth();
    const float gap = (knobStart - kCapLength) - decrementRight;
    return (point.x > decrementRight && point.x < decrementRight + gap) ||
           (point.x > increment->getX() - gap && point.x < increment->getX());
}

bool Slider::containsPoint(const Vector& point) const {
    const Vector local = toContentPoint(point - getPosition());
    return isOnKnob(local) || isOnTrack(local);
}

ButtonBase* Slider::nearerButton(const Vector& local) const {
    ButtonBase* increment = getIncrementButton();
    ButtonBase* decrement = getDecrementButton();
    if (increment == nullptr || decrement == nullptr) {
        return nullptr;
    }
    const float toDecrement =
        isVertical ? std::fabs(local.y - decrement->getY()) : std::fabs(local.x - decrement->getX());
    const float toIncrement =
        isVertical ? std::fabs(local.y - increment->getY()) : std::fabs(local.x - increment->getX());
    if (toDecrement < toIncrement) {
        return decrement;
    }
    if (toIncrement < toDecrement) {
        return increment;
    }
    return nullptr;
}

void Slider::unpressButtons() {
    if (ButtonBase* button = getIncrementButton()) {
        button->setIsPressed(false);
    }
    if (ButtonBase* button = getDecrementButton()) {
        button->setIsPressed(false);
    }
}

Vector Slider::toLocal(const PointerPosition& position) const {
    return position.position;
}

// Touches.

void Slider::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchPressed(position, time, touchCount);
    if (pressCount > 0 && !isDragging) {
        ++pressCount;
        return;
    }
    if (isDragging) {
        endChange(true, false);
        ++pressCount;
        return;
    }
    layoutIfNeeded();
    const Vector local = toLocal(position);
    const bool onKnob = isOnKnob(local);
    if ((onKnob || isOnTrack(local)) && !isInButtonZone(local)) {
        startPosition = this->position;
        isDragging = true;
        const Vector centre = isVertical ? Vector(trackOrigin.x + kTrackThickness * 0.5f, knobCenter)
                                         : Vector(knobCenter, trackOrigin.y + kTrackThickness * 0.5f);
        grabOffset = local - centre;
        beginChange(true);
        if (!onKnob) {
            // A press on the bare track brings the knob's centre under the finger.
            if (isVertical) {
                grabOffset.y = 0.0f;
            } else {
                grabOffset.x = 0.0f;
            }
            dragTo(local);
        }
    } else if (isInButtonZone(local)) {
        startPosition = this->position;
        isButtonZonePressed = true;
        if (ButtonBase* button = nearerButton(local)) {
            button->setIsPressed(true);
        }
    }
    ++pressCount;
}

void Slider::dragTo(const Vector& local) {
    const float along = isVertical ? knobStart - (local.y - grabOffset.y) : local.x - grabOffset.x - knobStart;
    const float e = std::clamp(along, 0.0f, std::max(knobTravel, 0.0f));
    const int g = getValue();
    const double share = knobTravel > 0.0f ? static_cast<double>(e) / knobTravel : 0.0;
    position = std::max(0.0, (maxValue - minValue) * share) + minValue;
    int x = getValue();
    const bool beyond = integerThreshold != -1 && std::abs(x) >= integerThreshold * stepDenominator;
    if ((maxValue - minValue <= kSnappingRange && scaleType == kScaleLinear) || beyond) {
        if (beyond) {
            x -= x % stepDenominator;
        }
        setValue(x, false);
        if (g != x) {
            notifyValueChange(g, x, false);
        }
        return;
    }
    notifyValueChange(g, x, false);
    placeKnob(static_cast<int>(e));
}

void Slider::handleTouchMoved(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::handleTouchMoved(position, time);
    const Vector local = toLocal(position);
    if (isDragging) {
        dragTo(local);
    }
    if (isButtonZonePressed && !isInButtonZone(local)) {
        unpressButtons();
        isButtonZonePressed = false;
    }
}

void Slider::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchReleased(position, time, touchCount);
    if (isDragging) {
        endChange(true, false);
    }
    const Vector local = toLocal(position);
    if (isButtonZonePressed && isInButtonZone(local)) {
        ButtonBase* button = nearerButton(local);
        if (button != nullptr && button->isPressed()) {
            button->setIsPressed(false);
            if (button == getDecrementButton()) {
                decrement();
            } else {
                increment();
            }
        }
    }
    unpressButtons();
    isButtonZonePressed = false;
    pressCount = std::max(0, pressCount - 1);
}

void Slider::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchCancelled(position, time, touchCount);
    if (isDragging) {
        const int heard = isDeferring ? deferredFromValue : getValue();
        const bool changed = this->position != startPosition && heard != positionToValue(startPosition);
        endChange(true, changed);
    }
    if (this->position != startPosition) {
        const int current = getValue();
        const int restored = positionToValue(startPosition);
        notifyValueChange(current, restored, true);
        this->position = startPosition;
        placeKnobForPosition();
    }
    unpressButtons();
    isButtonZonePressed = false;
    pressCount = 0;
}

// The step buttons.

void Slider::onButtonPress(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) {
    if (listener.get() == nullptr) {
        return;
    }
    startPosition = this->position;
    if (!isDeferring) {
        if (WeakLock<SliderListener> target = listener.lock()) {
            target->onSliderBeginChange(this);
        }
    }
}

void Slider::onButtonRelease(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) {
    if (listener.get() != nullptr) {
        endChange(false, false);
    }
}

void Slider::onButtonCancel(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) {
    onButtonRelease(button, position, touchCount);
}

void Slider::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (button->getTag() == kIncrementButtonId) {
        increment();
    } else if (button->getTag() == kDecrementButtonId) {
        decrement();
    }
}

}  // namespace brelo

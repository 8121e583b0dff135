#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/NumericFieldListener.h"

namespace brelo {

class Button;
class ButtonBase;
class GlString;
class Label;
class NumericField;
class NumericFieldGroup;
class SliderListener;
class Timer;

// An integer value between a minimum and a maximum shown as a knob on a track, with
// optional step buttons at the track's ends. The integer may stand for a decimal number,
// the knob may follow an exponential curve, and during a drag the notifications are held
// back while the listener or the frames are slow. Main thread only.
class Sprite;

class Slider : public Control,
               public ButtonBaseEventListener,
               public NumericFieldListener,
               public TimerEventListener {
public:
    static constexpr int32_t kIncrementButtonId = 256;
    static constexpr int32_t kDecrementButtonId = 257;
    static constexpr float kButtonSize = 28.0f;
    static constexpr float kTrackThickness = 28.0f;
    static constexpr float kKnobWidth = 28.0f;
    static constexpr float kCapLength = 6.0f;
    static constexpr float kTrackInset = 10.0f;
    static constexpr float kReservedWithoutButtons = 32.0f;
    static constexpr float kReservedWithButtons = 88.0f;
    static constexpr float kDefaultCurvature = 1.6f;
    // Ranges this short move the knob from whole value to whole value.
    static constexpr int kSnappingRange = 20;
    static constexpr double kSlowDelivery = 0.05;
    static constexpr int32_t kVerticalDragDirections = 1;
    static constexpr int32_t kHorizontalDragDirections = 2;
    static constexpr int kScaleLinear = 0;
    static constexpr int kScaleExponential = 1;
    static constexpr int32_t kKnobSpriteId = 117;
    static constexpr int32_t kAlternativeKnobSpriteId = 116;
    static constexpr int32_t kFilledStartCapSpriteId = 122;
    static constexpr int32_t kFilledBodySpriteId = 123;
    static constexpr int32_t kUnfilledEndCapSpriteId = 124;
    static constexpr int32_t kUnfilledBodySpriteId = 125;
    static constexpr int kThemeFilledColor = 200032;
    static constexpr int kThemeUnfilledColor = 200033;
    static constexpr float kVerticalTrackRotation = -90.0f;
    static constexpr int32_t kIncrementImageSpriteId = 115;
    static constexpr int32_t kDecrementImageSpriteId = 113;
    static constexpr int32_t kButtonPressedSpriteId = 13;
    static constexpr int kThemeButtonBackground = 8;
    static constexpr int kThemeAlternativeButtonBackground = 7;
    static constexpr int kThemeIconColor = 200001;
    static constexpr int kThemeValueFontType = 1;

    // Where the value display goes; the names read for a horizontal slider.
    static constexpr int kValueAbove = 0;
    static constexpr int kValueRight = 1;
    static constexpr int kValueBelow = 2;
    static constexpr int kValueLeft = 3;
    static constexpr int kValueAboveLeft = 5;
    static constexpr int kValueAboveRight = 6;
    static constexpr int kValueBelowLeft = 7;
    static constexpr int kValueBelowRight = 8;
    static constexpr int kNumericFieldBoxed = 0;
    static constexpr int kNumericFieldInline = 1;
    static constexpr float kNumericFieldWidth = 64.0f;
    static constexpr float kNumericFieldHeight = 22.0f;
    static constexpr float kValueGap = 3.0f;
    static constexpr float kBoxedValueGap = 10.0f;
    static constexpr float kIconGap = 3.0f;
    // Room the secondary value keeps from the primary one.
    static constexpr float kSecondaryValueGap = 20.0f;
    // What the buttons take from a track whose row holds the value too.
    static constexpr float kButtonsRoom = 56.0f;
    static constexpr float kValueShiftForButtons = 40.0f;
    // A vertical value beside the track starts this far right of the column's left edge.
    static constexpr float kVerticalValueColumnShift = 31.0f;

    using SecondaryConverter = double (*)(double);

    Slider();
    explicit Slider(int32_t id);
    Slider(int32_t id, float x, float y, float width, float height);
    ~Slider() override;

    virtual void placeKnob(int offset);
    virtual void placeKnobHorizontally(int offset);
    virtual void placeKnobVertically(int offset);
    virtual void placeValueHorizontally();
    virtual void placeValueVertically();
    virtual void layoutHorizontally();
    virtual void layoutVertically();
    // A vertical slider has its minimum at the bottom.
    virtual void setIsVertical(bool value);
    bool getIsVertical() const { return isVertical; }

    int getValue() const { return positionToValue(position); }
    int positionToValue(double x) const;
    // The knob's place in value units, linear along the track.
    double getSliderPosition() const { return position; }
    void setValue(int value, bool notify);
    void setValueSnapped(int value, bool notify);
    void setValueByFraction(float fraction, bool notify);
    void setPercentValue(float fraction);
    void setRangeAndFraction(float fraction, int min, int max);
    void increment();
    void decrement();
    void increaseBy(int steps, bool snap);
    void decreaseBy(int steps, bool snap);

    void setMinValue(int value);
    void setMaxValue(int value);
    void setRange(int min, int max);
    void setRangeAndValue(int value, int min, int max, bool notify);
    int getMinValue() const { return minValue; }
    int getMaxValue() const { return maxValue; }
    void setScaleType(int value);
    int getScaleType() const { return scaleType; }
    void setScaleParameter(double value);
    double getScaleParameter() const { return curvature; }
    void setIsAutoCurvature(bool value);
    void setDecimalPlaces(int places, int denominator, int numerator);
    int getDecimalPlaces() const { return decimalPlaces; }
    void setIntegerThreshold(int value);
    void setButtonStep(int value) { buttonStep = value; }
    void setPrefixText(String value) { prefixText = std::move(value); }
    void setUnitText(String value);
    void setSecondaryUnitText(String value) { secondaryUnitText = std::move(value); }
    void setSecondaryDecimalPlaces(int value) { secondaryDecimalPlaces = value; }
    void setSecondaryConverter(SecondaryConverter value) { secondaryConverter = value; }
    String formatValue(int value, bool raw);
    String formatSecondaryValue(int value) const;
    // A text shown instead of the number at one value; an empty text keeps the number.
    void setValueLabel(int value, const String& text);
    void setMinValueLabel(const String& text) { setValueLabel(minValue, text); }
    void setMaxValueLabel(const String& text) { setValueLabel(maxValue, text); }
    String getValueLabelText(int value) const;
    Label* getValueLabel(int value) const;
    // Owners assign these directly.
    bool isValueLabelOverlay = false;
    bool isShowValueWhenDisabled = false;

    // The value display.
    void setLayoutType(int value);
    int getLayoutType() const { return layoutType; }
    void setIsShowValue(bool value);
    bool isShowValue() const { return showValue; }
    void setIsShowSecondaryValue(bool value);
    bool isShowSecondaryValue() const { return showSecondaryValue; }
    void setIconSpriteId(int32_t spriteId);
    Sprite* getIcon() const { return icon.get(); }
    void setIsAlternativeButtons(bool value);
    bool isAlternativeButtons() const { return alternativeButtons; }
    void setValueFontType(int value);
    int getValueFontType() const { return valueFontType; }
    void setFixedValueWidth(float width);
    float getFixedValueWidth() const { return fixedValueWidth; }
    float getFixedValueAdjust() const { return fixedValueAdjust; }
    void setMinimumValueWidth(float width);
    float getMinimumValueWidth() const { return minimumValueWidth; }
    // Gives stacked sliders one value width, so that their tracks line up.
    static void alignValueWidths(const std::vector<Slider*>& sliders);
    Vector getButtonsMidpoint() const;
    const Rectangle& getValueRect() const { return valueRect; }
    GlString* getValueText() const { return valueText.get(); }
    GlString* getSecondaryText() const { return secondaryText.get(); }
    // Width and height of the value display.
    Vector measureValueArea();
    float getValueTextWidth();
    float getMaxValueTextWidth();
    float getSecondaryValueWidth() const;

    // An editable field in place of the value text.
    void enableNumericField(int style, bool padsDecimals);
    NumericField* getNumericField() const;
    // Closes the field's keypad when it is open.
    void closeNumericFieldEditor(bool animated);
    void setNumericFieldStyle(int style);
    int getNumericFieldStyle() const { return numericFieldStyle; }
    void setNumericFieldGroup(std::shared_ptr<NumericFieldGroup> group);
    void onNumericFieldValueChanged(NumericField* field, float value) override;

    void setSliderListener(Weak<SliderListener> value) { listener = std::move(value); }
    void clearEventListeners() override { listener = Weak<SliderListener>(); }
    void setIsShowButtons(bool value);
    bool isShowButtons() const { return showButtons; }

    float getKnobStart() const { return knobStart; }
    float getKnobEnd() const { return knobEnd; }
    float getKnobTravel() const { return knobTravel; }
    // The knob centre along the track: x when horizontal, y when vertical.
    float getKnobCenter() const { return knobCenter; }
    const Vector& getTrackOrigin() const { return trackOrigin; }
    bool getIsDragging() const { return isDragging; }
    bool getIsDeferring() const { return isDeferring; }
    ButtonBase* getIncrementButton() const;
    ButtonBase* getDecrementButton() const;
    // Hit areas, in the slider's own coordinates.
    bool isOnKnob(const Vector& point) const;
    bool isOnTrack(const Vector& point) const;
    bool isInButtonZone(const Vector& point) const;

    void setIsAlternativeKnob(bool value);
    bool isAlternativeKnob() const { return alternativeKnob; }
    // The drawn parts: the knob, and the track from its minimum end to its maximum end.
    Sprite* getKnobSprite() const { return knob.get(); }
    Sprite* getFilledStartCap() const { return filledStartCap.get(); }
    Sprite* getFilledBody() const { return filledBody.get(); }
    Sprite* getUnfilledBody() const { return unfilledBody.get(); }
    Sprite* getUnfilledEndCap() const { return unfilledEndCap.get(); }

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void setIsEnabled(bool value) override;
    void drawContent() override;
    bool containsPoint(const Vector& point) const override;
    // A drag along the track is the slider's; across it, it may go to a scrolling ancestor.
    int32_t getDragDirections() const override {
        return isVertical ? kVerticalDragDirections : kHorizontalDragDirections;
    }
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void layoutSubComponents() override;

    void onButtonPress(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) override;
    void onButtonRelease(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) override;
    void onButtonCancel(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    void onTimerStart(Timer* timer) override {}
    void onTimerStop(Timer* timer) override;
    void onTimerElapsed(Timer* timer) override;

protected:
    // Whether the step buttons fit beside a track that has length points left for it.
    virtual bool fitsButtons(float length) const;
    // Moves the knob's travel (minimum end, maximum end) after a layout and places the knob
    // on it again.
    void setKnobTravel(float start, float end);

private:
    void initializeSlider();
    double valueToPosition(int value) const;
    void applyAutoCurvature(int maximum);
    void beginChange(bool fromKnob);
    void endChange(bool fromKnob, bool isCancelledChange);
    void notifyValueChange(int oldValue, int newValue, bool isCancelRestore);
    void deliverValueChange(int oldValue, int newValue, bool isCancelRestore);
    void startDeferring(int fromValue, double interval);
    void stopDeferring();
    void dragTo(const Vector& local);
    void placeKnobForPosition();
    void finishStep(int result);
    ButtonBase* nearerButton(const Vector& local) const;
    void unpressButtons();
    bool isAcrossTrack(const Vector& point) const;
    bool areButtonsShown() const;
    Vector toLocal(const PointerPosition& position) const;
    void createTrackSprites();
    void applyTrackColors();
    void applyDisabledTint();
    void setValueDisplayShown(bool shown);
    bool isIconShown() const;
    float shownIconWidth() const;
    float shownIconHeight() const;
    Vector iconExtent() const;
    void showValueInField(int value);
    void placeValueLabel(int value);
    void configureButton(Button& button, int32_t imageSpriteId);
    template <typename Operation>
    void forEachSprite(Operation operation);

    double position = 0.0;
    int minValue = 0;
    int maxValue = 100;
    int buttonStep = 1;
    double startPosition = 0.0;
    int scaleType = kScaleLinear;
    double curvature = kDefaultCurvature;
    bool isAutoCurvature = false;
    int decimalPlaces = 0;
    int stepDenominator = 1;
    int stepNumerator = 1;
    int integerThreshold = -1;
    String prefixText;
    String unitText;
    int secondaryDecimalPlaces = 0;
    String secondaryUnitText;
    SecondaryConverter secondaryConverter = nullptr;
    Weak<SliderListener> listener;
    bool isMinValueSet = false;
    bool isMaxValueSet = false;
    int pressCount = 0;
    bool isDragging = false;
    Vector grabOffset;
    bool isButtonZonePressed = false;
    Weak<Component> decrementButton;
    Weak<Component> incrementButton;
    bool isDeferring = false;
    int deferredFromValue = 0;
    double lastDeliveryDuration = 0.0;
    std::unique_ptr<Timer> deferralTimer;
    bool showButtons = false;
    bool isVertical = false;
    Vector trackOrigin;
    float knobStart = 0.0f;
    float knobEnd = 0.0f;
    float knobTravel = 0.0f;
    float knobCenter = 0.0f;
    bool alternativeKnob = false;
    std::unique_ptr<Sprite> knob;
    std::unique_ptr<Sprite> filledStartCap;
    std::unique_ptr<Sprite> filledBody;
    std::unique_ptr<Sprite> unfilledBody;
    std::unique_ptr<Sprite> unfilledEndCap;
    std::map<int, Weak<Component>> valueLabels;
    Weak<Component> numericField;
    int numericFieldStyle = kNumericFieldBoxed;
    int layoutType = kValueRight;
    bool showValue = false;
    bool showSecondaryValue = false;
    bool alternativeButtons = false;
    std::unique_ptr<GlString> valueText;
    std::unique_ptr<GlString> secondaryText;
    int valueFontType = 0;
    std::unique_ptr<Sprite> icon;
    float fixedValueWidth = 0.0f;
    float fixedValueAdjust = 0.0f;
    float minimumValueWidth = 0.0f;
    Rectangle valueRect;
    int lastLabelValue = 0;
};

}  // namespace brelo

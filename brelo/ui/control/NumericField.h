#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class GlString;
class NinePatchControl;
class NumericFieldGroup;
class NumericFieldKeypad;
class NumericFieldKeypadFactory;
class NumericFieldListener;
class NumericValidationRule;

// A small control showing a number in the representation of its validation rule, with an
// optional unit, plain or in a frame. Gaining focus opens a keypad window bound to it.
class NumericField : public Control {
public:
    static constexpr int32_t kFrameFirstSpriteId = 2076;
    static constexpr float kFrameCornerSize = 4.0f;
    static constexpr int kThemeFontKind = 1;
    static constexpr int32_t kDisabledFontKind = 3;
    static constexpr int32_t kFramedFontKind = 2;
    static constexpr int kThemeDisabledTextColor = 200009;
    static constexpr int kThemeFrameColor = 200016;
    static constexpr float kFramedTextScale = 1.14f;
    static constexpr float kFramedHorizontalPadding = 2.0f;
    // The part of a glyph's height that its visible body takes, for vertical centring.
    static constexpr float kGlyphBodyFactor = 0.80999994f;
    // The keypad slides in and fades.
    static constexpr int kKeypadAnimationType = 2;

    explicit NumericField(float initialValue);
    ~NumericField() override;

    virtual void notifyValueChanged();

    void setAlpha(float value) override;
    void onTap(const PointerPosition& position, double time) override;
    void onFocusChanged(bool focused) override;
    void setIsEnabled(bool value) override;
    bool isFocusable() const override { return true; }
    void setBackgroundColor(const Color& color) override;
    void drawContent() override;
    void drawBackground() override;
    void layoutSubComponents() override;
    void clearEventListeners() override;

    void setListener(Weak<NumericFieldListener> value);
    void setValue(float x, bool notify);
    int setValueChecked(float x, bool notify, String* message);
    int setValueFromText(const String& text, bool notify, String* message);
    bool hasValue() const { return valueSet; }
    float getValue() const;
    int64_t getStoredValue() const { return value; }
    bool isValueValid() const;
    String getValueText(bool plain) const;
    void setDisplayText(const String& text);
    void setUnit(const String& text);
    void setTextColor(const Color& color);
    void setFontKind(int32_t kind);
    void setPrecision(int decimals, int denominator, int numerator);
    void setMinimum(float minimum);
    void setMaximum(float maximum);
    void setValidationRule(const NumericValidationRule& other);
    NumericValidationRule& getValidationRule() const { return *rule; }
    bool isPlain() const { return plain != 0; }
    void setIsPlain(bool value);
    std::shared_ptr<NumericFieldGroup> getGroup() const { return group; }
    void setGroup(std::shared_ptr<NumericFieldGroup> value);
    void leaveGroup();
    NumericField* getNextField() const;
    NumericField* getPreviousField() const;
    float getTextCenterY() const;
    void openKeypad();
    void closeKeypad(bool animated);
    // The keypad open for this field; null when there is none.
    NumericFieldKeypad* getKeypad() const;

    // Installed by the window layer; null leaves fields without a keypad.
    static void setKeypadFactory(NumericFieldKeypadFactory* factory);
    static NumericFieldKeypadFactory* getKeypadFactory();
    GlString* getTextComponent() const { return text.get(); }
    using Component::getFrame;
    NinePatchControl* getFrame() const { return background.get(); }

private:
    // False when the field already held the units.
    bool storeUnits(int64_t units, bool notify);
    // A value set from outside while the keypad is open.
    void resetOpenKeypad();
    void refreshText(bool rebuild);
    void placeText();
    void applyTextLook(const String& shown);

    std::unique_ptr<NinePatchControl> background;
    std::unique_ptr<GlString> text;
    std::unique_ptr<NumericValidationRule> rule;
    int64_t value = 0;
    bool valueSet = false;
    Weak<NumericFieldListener> listener;
    std::shared_ptr<NumericFieldGroup> group;
    int32_t plain = 1;
    String unit;
    int32_t fontKind = 0;
    Color textColor{255, 255, 255, 255};
    Weak<NumericFieldKeypad> keypadWindow;
};

}  // namespace brelo

#pragma once

#include <array>
#include <cstdint>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/NumericFieldKeypad.h"
#include "brelo/ui/view/CommandKeybindInfo.h"
#include "brelo/ui/view/CommandListener.h"
#include "brelo/ui/window/KeypadTableItem.h"
#include "brelo/ui/window/TablePopupWindow.h"
#include "brelo/ui/window/TablePopupWindowEventListener.h"

namespace brelo {

class Button;
class CommandManager;
class KeypadLabelTableItem;
class Label;
class NumericField;
class Sprite;

// The on-screen numeric keypad a focused numeric field opens beside itself: a display of
// the number being typed, fifteen keys and a title that turns into the validation message.
// Every edit is validated by the field's rule and, unless it is an error, applied to the
// field at once. The same actions are bound to hardware keys. Main thread only.
class KeypadPopupWindow : public TablePopupWindow,
                          public TablePopupWindowEventListener,
                          public ButtonBaseEventListener,
                          public CommandListener,
                          public NumericFieldKeypad {
public:
    static constexpr float kWidth = 228.0f;
    static constexpr float kHeaderHeight = 30.0f;
    static constexpr float kHeaderPadding = 4.0f;
    static constexpr float kTitleFontSize = 18.0f;
    static constexpr float kTitleHeight = 22.0f;
    static constexpr float kStateIconWidth = 19.0f;
    static constexpr float kDisplayHeight = 47.5f;
    static constexpr float kKeysHeight = 178.0f;
    static constexpr float kRowGap = 8.0f;
    static constexpr int32_t kStateIconSprite = 1948;
    static constexpr int32_t kStateMarkSprite = 1949;
    static constexpr int kThemeTextColor = 200001;
    static constexpr int kThemeMargin = 100009;
    // The keypad's command group (the view's popup-table condition) and its commands.
    static constexpr int kCommandGroup = -6;
    static constexpr int kCommandClose = -1;
    static constexpr int kCommandFirstDigit = -11;
    static constexpr int kCommandDecimalPoint = -21;
    static constexpr int kCommandPlus = -22;
    static constexpr int kCommandToggleSign = -23;
    static constexpr int kCommandBackspace = -24;
    static constexpr int kCommandClear = -25;
    static constexpr int kCommandNextField = -26;
    static constexpr int kCommandPreviousField = -27;
    static constexpr int kCommandStepUp = -28;
    static constexpr int kCommandStepDown = -29;
    static constexpr int kCommandStepUpLarge = -30;
    static constexpr int kCommandStepDownLarge = -31;
    static constexpr int kCommandCount = 22;
    static constexpr int kMaximumDigits = 9;
    static constexpr Color kWarningColor{255, 184, 24, 255};
    static constexpr Color kErrorColor{255, 85, 98, 255};

    KeypadPopupWindow(View* view, const Weak<NumericField>& field);
    ~KeypadPopupWindow() override;

    // The 22 key bindings, built once.
    static const std::array<CommandKeybindInfo, kCommandCount>& getKeyCommands();

    NumericField* getTargetField() const;
    String getValueText() const;
    bool getIsEdited() const { return isEdited; }
    Label* getValueLabel() const { return valueLabel; }
    Label* getTitleLabel() const { return titleLabel; }
    Button* getClearButton() const { return clearButton; }
    Button* getKey(int index) const { return keyButtons[static_cast<size_t>(index)]; }
    KeypadLabelTableItem* getValueItem() const { return valueItem; }
    Sprite* getStateIconSprite() const { return stateIconSprite; }
    Sprite* getStateMarkSprite() const { return stateMarkSprite; }
    const Color& getStateColor() const { return stateColor; }

    // Actions of the keys and commands.
    void typeKey(int key);
    void toggleSign();
    void setSign(bool negative);
    void deleteBackward();
    void stepValue(int delta);
    void focusNextField();
    void focusPreviousField();
    void setValueText(const String& text);
    void validate();
    void updateKeyStates();
    // Scrolls the nearest scrolling ancestor of the field until the field shows.
    static void scrollFieldIntoView(NumericField* field);

    // Keypad, window and listener operations.
    void resetFromField() override;
    void closeKeypadWindow(bool animated) override;
    void notifyClose() override;
    void updateLayout() override;
    void onViewEnteredBackground() override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    void onCommand(CommandManager* manager, int commandId, int condition, int trigger) override;
    CommandState getCommandState(CommandManager* manager, int commandId, int condition, int trigger) override;

private:
    void buildHeader();
    void buildRows();
    void registerKeyCommands();
    void closeKeypad(bool animated);
    void focusField(NumericField* next);
    // Runs one command's action on this keypad.
    void runCommand(int commandId);
    CommandManager* getViewCommandManager() const;

    Weak<NumericField> targetField;
    Sprite* stateMarkSprite = nullptr;
    Sprite* stateIconSprite = nullptr;
    Label* titleLabel = nullptr;
    Label* valueLabel = nullptr;
    KeypadLabelTableItem* valueItem = nullptr;
    Button* clearButton = nullptr;
    std::array<Button*, KeypadTableItem::kKeyCount> keyButtons{};
    bool hasDecimalPoint = false;
    bool isEdited = false;
    Color stateColor{0, 0, 0, 0};
};

}  // namespace brelo

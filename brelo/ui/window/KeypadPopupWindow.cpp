#include "brelo/ui/window/KeypadPopupWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericFieldGroup.h"
#include "brelo/ui/control/NumericValidationRule.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/view/CommandKeybindInfo.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/KeypadLabelTableItem.h"
#include "brelo/ui/window/WindowDisposal.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

constexpr int32_t kShift = 0x40000;
const String kTitleKey(U"Keypad_Window_Title");

Color keypadThemeColor(int key) {
    Color color;
    return ThemeValueTable::getInstance()->getColor(color, key);
}

bool contains(const String& text, char32_t c) { return text.find(c) != String::npos; }

std::array<CommandKeybindInfo, KeypadPopupWindow::kCommandCount> buildKeyCommands() {
    std::array<CommandKeybindInfo, KeypadPopupWindow::kCommandCount> table;
    auto entry = [](int command, std::vector<int32_t> keys) {
        CommandKeybindInfo info;
        info.commandId = command;
        info.keys = std::move(keys);
        info.conditions = {KeypadPopupWindow::kCommandGroup};
        return info;
    };
    int n = 0;
    table[n++] = entry(KeypadPopupWindow::kCommandClose, {14, 5, 143, 225});
    for (int digit = 0; digit <= 9; ++digit) {
        table[n++] = entry(KeypadPopupWindow::kCommandFirstDigit - digit, {48 + digit, 127 + digit});
    }
    table[n++] = entry(KeypadPopupWindow::kCommandDecimalPoint, {46, 141});
    table[n++] = entry(KeypadPopupWindow::kCommandPlus, {43, 137, kShift | 0x3B, kShift | 0x3D});
    table[n++] = entry(KeypadPopupWindow::kCommandToggleSign, {45, 138});
    table[n++] = entry(KeypadPopupWindow::kCommandBackspace, {2});
    table[n++] = entry(KeypadPopupWindow::kCommandClear, {25});
    table[n++] = entry(KeypadPopupWindow::kCommandNextField, {3});
    table[n++] = entry(KeypadPopupWindow::kCommandPreviousField, {kShift | 3});
    table[n++] = entry(KeypadPopupWindow::kCommandStepUp, {20, 305});
    table[n++] = entry(KeypadPopupWindow::kCommandStepDown, {22, 308});
    table[n++] = entry(KeypadPopupWindow::kCommandStepUpLarge, {kShift | 20, kShift | 305});
    table[n++] = entry(KeypadPopupWindow::kCommandStepDownLarge, {kShift | 22, kShift | 308});
    return table;
}

}  // namespace

const std::array<CommandKeybindInfo, KeypadPopupWindow::kCommandCount>& KeypadPopupWindow::getKeyCommands() {
    static const std::array<CommandKeybindInfo, kCommandCount> table = buildKeyCommands();
    return table;
}

KeypadPopupWindow::KeypadPopupWindow(View* view, const Weak<NumericField>& field)
    : TablePopupWindow(view, 0, field.get(), Weak<AbsWindowEventListener>(), nullptr, kDirectionAbove, kWidth),
      targetField(field) {
    setEventListener(this);
    setTableFrameFlag(false);
    setIsClosedWithAnchor(true);
    setIsAlternativeFrame(true);
    setIsSidePlacementAllowed(true);
    setIsBelowPreferred(true);
    setWindowMargin(ThemeValueTable::getInstance()->getFloat(kThemeMargin));
    buildHeader();
    buildRows();
    updateKeyStates();
    setNeedsLayout(true);
    registerKeyCommands();
}

KeypadPopupWindow::~KeypadPopupWindow() {
    if (CommandManager* manager = getViewCommandManager()) {
        manager->unregisterCommands(this);
    }
    targetField = Weak<NumericField>();
}

void KeypadPopupWindow::buildHeader() {
    auto header = std::make_unique<Control>(0.0f, 0.0f, getRowWidth(), kHeaderHeight);
    header->setPadding(kHeaderPadding);
    auto icon = std::make_unique<Sprite>(kStateIconSprite);
    icon->setPosition(0.0f, 2.5f, true);
    icon->setVisible(false, true);
    stateIconSprite = icon.get();
    header->addChild(std::move(icon));
    auto mark = std::make_unique<Sprite>(kStateMarkSprite);
    mark->setPosition(0.0f, 2.5f, true);
    mark->setVisible(false, true);
    stateMarkSprite = mark.get();
    header->addChild(std::move(mark));
    auto title = std::make_unique<Label>(StringUtil::localize(kTitleKey), kTitleFontSize);
    title->setTextColor(keypadThemeColor(kThemeTextColor));
    title->setSize(getRowWidth() - kHeaderPadding, kTitleHeight, true);
    title->setPosition(0.0f, 0.0f, true);
    titleLabel = title.get();
    header->addChild(std::move(title));
    setHeaderControl(std::move(header));
}

void KeypadPopupWindow::buildRows() {
    NumericField* field = targetField.get();
    auto display = std::make_unique<KeypadLabelTableItem>(0, getRowWidth(), kDisplayHeight, &valueLabel, &clearButton);
    valueItem = display.get();
    getTableLayout()->addItem(std::move(display), -1, 0.0f);
    valueLabel->setText(field != nullptr ? field->getValueText(false) : String());
    clearButton->setEventListener(this);
    getTableLayout()->addSpace(kRowGap);
    uint8_t options = 0;
    if (field != nullptr) {
        const NumericValidationRule& rule = field->getValidationRule();
        if (rule.getAllowsReal()) {
            options |= KeypadTableItem::kOptionDecimalPoint;
        }
        if (rule.getAllowsNegative()) {
            options |= KeypadTableItem::kOptionSign;
        }
    }
    Button* keys[KeypadTableItem::kKeyCount] = {};
    getTableLayout()->addItem(
        std::make_unique<KeypadTableItem>(0, options, getRowWidth(), kKeysHeight, keys), -1, 0.0f);
    for (int i = 0; i < KeypadTableItem::kKeyCount; ++i) {
        keyButtons[static_cast<size_t>(i)] = keys[i];
        keys[i]->setEventListener(this);
    }
}

CommandManager* KeypadPopupWindow::getViewCommandManager() const {
    View* view = getScreen();
    return view != nullptr ? view->getCommandManager() : nullptr;
}

void KeypadPopupWindow::registerKeyCommands() {
    if (CommandManager* manager = getViewCommandManager()) {
        manager->registerCommands(getKeyCommands().data(), kCommandCount, this);
    }
}

NumericField* KeypadPopupWindow::getTargetField() const { return targetField.get(); }

String KeypadPopupWindow::getValueText() const { return valueLabel != nullptr ? valueLabel->getText() : String(); }

// Editing the text.

void KeypadPopupWindow::setValueText(const String& text) {
    isEdited = true;
    valueLabel->setText(text);
}

void KeypadPopupWindow::typeKey(int key) {
    NumericField* field = targetField.get();
    String t = getValueText();
    if (key == KeypadTableItem::kKeyDecimalPoint) {
        const bool allowed = field != nullptr && field->getValidationRule().getAllowsReal();
        if (!allowed || hasDecimalPoint || t.empty() || t == String(U"-")) {
            return;
        }
        t.push_back(U'.');
        hasDecimalPoint = true;
    } else if (key >= 0 && key <= 9) {
        if (!isEdited) {
            // The first digit replaces the value shown at opening.
            t = String();
        }
        int digits = static_cast<int>(t.size());
        if (contains(t, U'.')) {
            --digits;
        }
        if (contains(t, U'-')) {
            --digits;
        }
        if (digits < kMaximumDigits) {
            if (t == String(U"0") || t == String(U"-0")) {
                if (key == 0) {
                    return;
                }
                t.pop_back();
            }
            t.push_back(static_cast<char32_t>(U'0' + key));
        }
    } else {
        return;
    }
    keyButtons[KeypadTableItem::kKeyBackspace]->setIsEnabled(true);
    setValueText(t);
}

void KeypadPopupWindow::deleteBackward() {
    String t = getValueText();
    if (t.empty()) {
        return;
    }
    if (t.back() == U'.') {
        hasDecimalPoint = false;
    }
    t.pop_back();
    setValueText(t);
}

void KeypadPopupWindow::toggleSign() {
    NumericField* field = targetField.get();
    String t = getValueText();
    if (field == nullptr || !field->getValidationRule().getAllowsNegative() || t == String(U"0")) {
        return;
    }
    if (!t.empty() && t.front() == U'-') {
        t.erase(0, 1);
    } else {
        t.insert(t.begin(), U'-');
    }
    setValueText(t);
}

void KeypadPopupWindow::setSign(bool negative) {
    NumericField* field = targetField.get();
    String t = getValueText();
    if (t == String(U"0")) {
        return;
    }
    const bool isNegative = !t.empty() && t.front() == U'-';
    if (negative && field != nullptr && field->getValidationRule().getAllowsNegative()) {
        if (!isNegative) {
            t.insert(t.begin(), U'-');
        }
    } else if (isNegative) {
        t.erase(0, 1);
    }
    setValueText(t);
}

void KeypadPopupWindow::stepValue(int delta) {
    NumericField* field = targetField.get();
    if (field == nullptr) {
        return;
    }
    const NumericValidationRule& rule = field->getValidationRule();
    const float v = getValueText().toFloat(0.0f);
    const float unit = static_cast<float>(rule.stepNumerator) / static_cast<float>(rule.stepDenominator);
    const auto threshold = static_cast<float>(rule.integerThreshold);
    const bool fine = rule.integerThreshold == NumericValidationRule::kNoIntegerThreshold ||
                      (delta > 0 && v < threshold) || (delta < 0 && v <= threshold);
    float w = v + static_cast<float>(delta) * (fine ? unit : 1.0f);
    const float maximum = rule.getMaximum();
    const float minimum = rule.getMinimum();
    if (!std::isnan(maximum)) {
        w = std::min(w, maximum);
    }
    if (!std::isnan(minimum)) {
        w = std::max(w, minimum);
    }
    field->setValue(w, true);
    valueLabel->setText(field->getValueText(false));
    isEdited = true;
}

void KeypadPopupWindow::resetFromField() {
    NumericField* field = targetField.get();
    valueLabel->setText(field != nullptr ? field->getValueText(false) : String());
    isEdited = true;
    validate();
}

// Validation.

void KeypadPopupWindow::validate() {
    NumericField* field = targetField.get();
    if (field == nullptr) {
        return;
    }
    String message;
    const int result = field->setValueFromText(getValueText(), true, &message);
    const float rowWidth = getRowWidth();
    if (result == NumericValidationRule::kValid) {
        stateIconSprite->setVisible(false, true);
        stateMarkSprite->setVisible(false, true);
        titleLabel->setX(0.0f, true);
        titleLabel->setWidth(rowWidth - kHeaderPadding, true);
        titleLabel->setText(StringUtil::localize(kTitleKey));
        stateColor = Color(0, 0, 0, 0);
    } else {
        stateIconSprite->setVisible(true, true);
        stateMarkSprite->setVisible(true, true);
        titleLabel->setX(kStateIconWidth, true);
        titleLabel->setWidth(rowWidth - kStateIconWidth - kHeaderPadding, true);
        stateColor = result == NumericValidationRule::kValidAfterRounding ? kWarningColor : kErrorColor;
        stateIconSprite->setColor(stateColor);
        if (!message.empty()) {
            titleLabel->setText(message);
        }
    }
    valueItem->setFrameColor(stateColor);
    updateKeyStates();
}

void KeypadPopupWindow::updateKeyStates() {
    const String t = getValueText();
    hasDecimalPoint = contains(t, U'.');
    keyButtons[KeypadTableItem::kKeyBackspace]->setIsEnabled(!t.empty());
    keyButtons[KeypadTableItem::kKeyDecimalPoint]->setIsEnabled(!t.empty() && t != String(U"-") && !hasDecimalPoint);
    NumericField* field = targetField.get();
    const std::shared_ptr<NumericFieldGroup> group = field != nullptr ? field->getGroup() : nullptr;
    const bool several = group && group->getFields().size() > 1;
    keyButtons[KeypadTableItem::kKeyNextField]->setVisible(several, true);
}

// Moving between fields.

void KeypadPopupWindow::scrollFieldIntoView(NumericField* field) {
    if (field == nullptr) {
        return;
    }
    auto* scroller = dynamic_cast<ScrollableControl*>(field->getParent());
    if (scroller == nullptr) {
        for (Component* up = field->getParent(); up != nullptr; up = up->getParent()) {
            auto* candidate = dynamic_cast<ScrollableControl*>(up);
            if (candidate != nullptr && candidate->isScrollable() && candidate->isScrollEnabled()) {
                scroller = candidate;
                break;
            }
        }
    }
    if (scroller == nullptr) {
        return;
    }
    Vector scrollerAt;
    Vector fieldAt;
    scroller->getAbsolutePosition(scrollerAt, nullptr);
    field->getAbsolutePosition(fieldAt, nullptr);
    const Rectangle s(scrollerAt, scroller->getSize());
    const Rectangle f(fieldAt, field->getSize());
    if (s.containsRectangle(f)) {
        return;
    }
    Vector o = scroller->getScrollOffset();
    if (s.x > f.x) {
        o.x -= (s.x - f.x) + 4.0f;
    } else if (f.x + f.width > s.x + s.width) {
        o.x += (f.x + f.width - (s.x + s.width)) + 4.0f;
    }
    if (s.y > f.y) {
        o.y -= (s.y - f.y) + f.height;
    } else if (f.y + f.height > s.y + s.height) {
        o.y += (f.y + f.height - (s.y + s.height)) + f.height;
    }
    scroller->setScrollOffset(o, false, true);
    scroller->setNeedsLayout(true);
}

void KeypadPopupWindow::focusField(NumericField* next) {
    NumericField* field = targetField.get();
    if (next == nullptr || next == field) {
        return;
    }
    closeKeypad(true);
    scrollFieldIntoView(next);
    next->requestFocus();
}

void KeypadPopupWindow::focusNextField() {
    NumericField* field = targetField.get();
    focusField(field != nullptr ? field->getNextField() : nullptr);
}

void KeypadPopupWindow::focusPreviousField() {
    NumericField* field = targetField.get();
    focusField(field != nullptr ? field->getPreviousField() : nullptr);
}

// Closing.

void KeypadPopupWindow::closeKeypad(bool animated) {
    // Keys, commands and the field's focus change all reach here from inside the keypad's own
    // handlers: a keypad handed back at once is deleted once they returned.
    WindowDisposal::deleteLater(close(animated));
}

void KeypadPopupWindow::closeKeypadWindow(bool animated) {
    if (getScreen() == nullptr) {
        return;
    }
    closeKeypad(animated);
}

void KeypadPopupWindow::notifyClose() {
    if (CommandManager* manager = getViewCommandManager()) {
        manager->unregisterCommands(this);
    }
    if (getAnchorKind() != kAnchorNone) {
        if (NumericField* field = targetField.get()) {
            field->releaseFocus();
        }
    }
}

void KeypadPopupWindow::updateLayout() {
    scrollFieldIntoView(targetField.get());
    TablePopupWindow::updateLayout();
}

void KeypadPopupWindow::onViewEnteredBackground() { closeKeypad(false); }

// Taps and commands.

void KeypadPopupWindow::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (button == nullptr) {
        return;
    }
    if (button == clearButton) {
        setValueText(String());
        validate();
        return;
    }
    const auto it = std::find(keyButtons.begin(), keyButtons.end(), button);
    if (it == keyButtons.end()) {
        return;
    }
    const int index = static_cast<int>(it - keyButtons.begin());
    if (index == KeypadTableItem::kKeyNextField) {
        focusNextField();
        return;
    }
    if (index == KeypadTableItem::kKeyEnter) {
        closeKeypad(true);
        return;
    }
    if (index <= KeypadTableItem::kKeyDecimalPoint) {
        typeKey(index);
    } else if (index == KeypadTableItem::kKeySign) {
        toggleSign();
    } else if (index == KeypadTableItem::kKeyBackspace) {
        deleteBackward();
    }
    validate();
}

CommandState KeypadPopupWindow::getCommandState(CommandManager* manager, int commandId, int condition,
                                                int trigger) {
    CommandState state;
    View* view = getScreen();
    if (view == nullptr || manager == nullptr || manager != view->getCommandManager() ||
        condition != kCommandGroup ||
        !(commandId == kCommandClose || (commandId >= kCommandStepDownLarge && commandId <= kCommandFirstDigit))) {
        return state;
    }
    state.state = view->isCommandAllowed(commandId, kCommandGroup, trigger) ? CommandState::kRunnable
                                                                            : CommandState::kDisabled;
    return state;
}

void KeypadPopupWindow::onCommand(CommandManager* manager, int commandId, int condition, int trigger) {
    if (getCommandState(manager, commandId, condition, trigger).state != CommandState::kRunnable) {
        return;
    }
    View* view = getScreen();
    ViewWindow* top = view->getTopWindow();
    auto* keypad = top != nullptr ? dynamic_cast<KeypadPopupWindow*>(top->getControl()) : nullptr;
    if (keypad == nullptr) {
        return;
    }
    keypad->runCommand(commandId);
    keypad->validate();
}

void KeypadPopupWindow::runCommand(int commandId) {
    if (commandId <= kCommandFirstDigit && commandId >= kCommandFirstDigit - 9) {
        typeKey(kCommandFirstDigit - commandId);
        return;
    }
    switch (commandId) {
        case kCommandClose:
            closeKeypad(true);
            break;
        case kCommandDecimalPoint:
            typeKey(KeypadTableItem::kKeyDecimalPoint);
            break;
        case kCommandPlus:
            setSign(false);
            break;
        case kCommandToggleSign:
            toggleSign();
            break;
        case kCommandBackspace:
            deleteBackward();
            break;
        case kCommandClear:
            setValueText(String());
            break;
        case kCommandNextField:
            focusNextField();
            break;
        case kCommandPreviousField:
            focusPreviousField();
            break;
        case kCommandStepUp:
            stepValue(1);
            break;
        case kCommandStepDown:
            stepValue(-1);
            break;
        case kCommandStepUpLarge:
            stepValue(10);
            break;
        case kCommandStepDownLarge:
            stepValue(-10);
            break;
        default:
            break;
    }
}

}  // namespace brelo

#include "brelo/ui/control/EditableText.h"

#include <cmath>
#include <utility>

#include "brelo/component/ComponentView.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/runtime/EditInputValidator.h"
#include "brelo/ui/control/EditableTextEventListener.h"
#include "brelo/ui/control/EditableTextHost.h"
#include "brelo/ui/control/EditableTextPlatform.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"

namespace brelo {

namespace {

constexpr float kEditablePi = 3.1415927f;
// Device groups whose low byte is 0 run their editing periods with an editing window.
constexpr uint32_t kDeviceGroupClassMask = 0xFF;
constexpr int kEditingWindowAnimation = ViewWindow::kShowNone;

Color editableThemeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

void requestEditableRender() {
    if (GlState::hasInstance()) {
        GlState::getInstance()->requestRender(1);
    }
}

}  // namespace

EditableText::EditableText() {
    initializeEditableText();
}

EditableText::EditableText(int32_t id) : TextControlBase(id) {
    initializeEditableText();
}

void EditableText::initializeEditableText() {
    background = std::make_unique<NinePatchControl>(kBackgroundFirstSpriteId, kBackgroundCornerSize);
    label = std::make_unique<Label>();
    // The label's texture keeps the glyphs' own colours, as colour emoji need.
    label->setIsTextColorInTexture(true);
    platform = std::make_unique<EditableTextPlatform>();

    editingWindow = Weak<EditingWindow>();
    touchKeyboardShown = false;
    keyboardType = kKeyboardDefault;
    returnKeyType = kReturnKeyDefault;
    editing = false;
    textBoxPlaced = false;
    textBoxActive = false;

    TextControlBase::setTextColor(editableThemeColor(kThemeTextColor));
    const String defaultFont = getDefaultFontName();
    TextControlBase::setFontSize(getDefaultFontSize());
    TextControlBase::setFontName(defaultFont);
    TextControlBase::setHorizontalAlignment(kHorizontalAlignmentLeft);
    TextControlBase::setVerticalAlignment(kVerticalAlignmentMiddle);
    TextControlBase::setLabelType(kLabelTypeNormal);
    float lineGap = 0.0f;
    getFontMetrics(defaultFont, getDefaultFontSize(), nullptr, nullptr, &lineGap, nullptr, nullptr, nullptr);
    TextControlBase::setLineSpacing(lineGap);

    setIsClippingChildren(true);
    resetPlatformState();
    setBackgroundColor(editableThemeColor(kThemeBackgroundColor));
}

EditableText::~EditableText() {
    closeEditingWindow();
    unregisterTouchKeyboardListener();
}

EditableTextHost* EditableText::getHost() const {
    return dynamic_cast<EditableTextHost*>(getView());
}

EditableText::EditingWindow* EditableText::getEditingWindow() const {
    return editingWindow.get();
}

// Inherited operations.

void EditableText::setView(ComponentView* value) {
    if (value == getView()) {
        return;
    }
    if (getView() != nullptr) {
        detachTextBoxHost();
    }
    TextControlBase::setView(value);
    label->setView(value);
    background->setView(value);
    if (value != nullptr) {
        attachTextBoxHost();
    }
}

void EditableText::setVisible(bool visible, bool notify) {
    if (visible == isVisible()) {
        return;
    }
    TextControlBase::setVisible(visible, notify);
    if (!visible && isEditing()) {
        requestEndEditing();
    }
    updateTextBoxVisibility();
}

void EditableText::afterMove() {
    updateTextBoxPosition();
    updateEditingWindowFrame();
}

void EditableText::setX(float x, bool notify) {
    if (x != getX()) {
        TextControlBase::setX(x, notify);
        afterMove();
    }
}

void EditableText::setY(float y, bool notify) {
    if (y != getY()) {
        TextControlBase::setY(y, notify);
        afterMove();
    }
}

void EditableText::setRotation(float degrees, bool notify) {
    TextControlBase::setRotation(degrees, notify);
    updateEditingWindowFrame();
}

void EditableText::setAlpha(float value) {
    if (value == getAlpha()) {
        return;
    }
    TextControlBase::setAlpha(value);
    applyAlpha();
    label->setAlpha(getAlpha());
    background->setAlpha(getAlpha());
}

void EditableText::setPivotX(float x, bool notify) {
    if (x != getPivotX()) {
        TextControlBase::setPivotX(x, notify);
        afterMove();
    }
}

void EditableText::setPivotY(float y, bool notify) {
    if (y != getPivotY()) {
        TextControlBase::setPivotY(y, notify);
        afterMove();
    }
}

void EditableText::setPosition(const Vector& value, bool notify) {
    if (value.x != getX() || value.y != getY()) {
        TextControlBase::setPosition(value, notify);
        afterMove();
    }
}

void EditableText::setPosition(float x, float y, bool notify) {
    if (x != getX() || y != getY()) {
        TextControlBase::setPosition(x, y, notify);
        afterMove();
    }
}

void EditableText::setPivot(const Vector& value, bool notify) {
    if (value.x != getPivotX() || value.y != getPivotY()) {
        TextControlBase::setPivot(value, notify);
        afterMove();
    }
}

void EditableText::setPivot(float x, float y, bool notify) {
    if (x != getPivotX() || y != getPivotY()) {
        TextControlBase::setPivot(x, y, notify);
        afterMove();
    }
}

void EditableText::onTap(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    TextControlBase::onTap(position, time);
    beginEditing();
}

void EditableText::handleTouchRetargeted(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    TextControlBase::handleTouchRetargeted(position, time);
    beginEditing();
}

void EditableText::setText(String value) {
    if (value == getText()) {
        return;
    }
    TextControlBase::setText(std::move(value));
    updateTextBoxText();
    updateLabel();
}

void EditableText::setIsEnabled(bool value) {
    if (value == isEnabled()) {
        return;
    }
    TextControlBase::setIsEnabled(value);
    if (!value && isEditing()) {
        requestEndEditing();
    }
    applyEnabled();
    updateTextBoxVisibility();
    updateLabel();
}

void EditableText::setIsFocused(bool value) {
    if (value == isFocused()) {
        return;
    }
    // The focus flag follows the platform: startEditing and endEditing set it.
    if (value && !isEditing()) {
        beginEditing();
    } else if (!value && isEditing()) {
        requestEndEditing();
    }
}

void EditableText::setIsContentHidden(bool value) {
    if (value == isContentHidden()) {
        return;
    }
    TextControlBase::setIsContentHidden(value);
    updateTextBoxVisibility();
    if (value) {
        label->setVisible(false, false);
    } else {
        updateLabel();
    }
}

void EditableText::setBackgroundColor(const Color& color) {
    if (color == getBackgroundColor()) {
        return;
    }
    TextControlBase::setBackgroundColor(color);
    background->setColor(color);
    applyBackgroundColor();
    updateLabel();
}

void EditableText::drawContent() {
    placeTextBox();
}

void EditableText::placeTextBox() {
    if (!(textBoxActive && textBoxPlaced) && label->isVisible()) {
        label->drawWithCache();
    }
    if (!textBoxActive) {
        if (textBoxPlaced) {
            textBoxPlaced = false;
            updateTextBoxVisibility();
            updateTextBoxSize();
            updateTextBoxPosition();
        }
        return;
    }
    bool changed = false;
    Vector p;
    float r = 0.0f;
    getAbsolutePosition(p, &r);
    if (p.x != textBoxPosition.x || p.y != textBoxPosition.y) {
        textBoxPosition = p;
        changed = true;
    }
    const Vector o = getContentOrigin() + getPivot();
    const float radians = r * kEditablePi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vector rotated(o.x * c - o.y * s, o.x * s + o.y * c);
    if (rotated.x != textBoxOffset.x || rotated.y != textBoxOffset.y) {
        textBoxOffset = rotated;
        changed = true;
    }
    if (!textBoxPlaced) {
        textBoxPlaced = true;
        updateTextBoxPosition();
        updateTextBoxSize();
        if (isScrollable()) {
            requestScrollRestore();
        }
    } else if (changed) {
        updateTextBoxPosition();
        updateEditingWindowFrame();
    }
}

void EditableText::drawBackground() {
    background->drawWithCache();
}

void EditableText::layoutSubComponents() {
    setNeedsLayout(false);
    background->setPosition(0.0f, 0.0f, true);
    background->setSize(getSize(), true);
    if (textBoxActive) {
        updateTextBoxSize();
    } else {
        updateLabel();
    }
    updateEditingWindowFrame();
}

void EditableText::applyTextBoxProperties() {
    applyTextColor();
    applyFont();
    applyFontSize();
    applyTextColor();
    applyBackgroundColor();
    applyTextAlignment();
    applyKeyboardType();
    applyReturnKeyType();
}

void EditableText::setTextColor(const Color& color) {
    if (color == getTextColor()) {
        return;
    }
    TextControlBase::setTextColor(color);
    applyTextColor();
    updateLabel();
}

void EditableText::setFontName(const String& name) {
    if (name == getFontName()) {
        return;
    }
    TextControlBase::setFontName(name);
    applyFont();
    updateLabel();
}

void EditableText::setFontSize(float size) {
    if (size == getFontSize()) {
        return;
    }
    TextControlBase::setFontSize(size);
    applyFontSize();
    updateLabel();
}

void EditableText::setHorizontalAlignment(int alignment) {
    if (alignment == getHorizontalAlignment()) {
        return;
    }
    TextControlBase::setHorizontalAlignment(alignment);
    applyTextAlignment();
    updateLabel();
}

// The label that shows the text while the text box does not.

void EditableText::updateLabel() {
    if (textBoxActive && textBoxPlaced) {
        return;
    }
    label->setText(getText());
    label->setTextColor(getEffectiveTextColor());
    label->setAlpha(getAlpha());
    label->setFontSize(getFontSize());
    label->setFontName(getFontName());
    label->setHorizontalAlignment(getHorizontalAlignment());
    label->setVerticalAlignment(getVerticalAlignment());
    label->setLabelType(getLabelType());
    label->setLineSpacing(getLineSpacing());
    const Vector content = getContentSize();
    const float w = content.x;
    const float h = content.y;
    if (w <= 0.0f || h <= 0.0f || isContentHidden()) {
        label->setVisible(false, false);
        return;
    }
    float height = h;
    if (isMultiline()) {
        const Vector drawn = getTextDrawingSize(getText(), getFontName(), getFontSize(), getLineSpacing());
        float lineHeight = 0.0f;
        getFontMetrics(getFontName(), getFontSize(), nullptr, nullptr, nullptr, &lineHeight, nullptr, nullptr);
        height = (std::ceil(drawn.x / w) + 1.0f) * lineHeight;
    }
    if (height <= 0.0f) {
        label->setVisible(false, false);
        return;
    }
    label->setVisible(true, false);
    label->setSize(w, height, true);
    const Vector o = getContentOrigin();
    if (isScrollable()) {
        const float tw = label->getTextWidth();
        const float th = label->getTextHeight();
        label->setPosition(o.x - std::max(0.0f, tw - w) * scrollRatio[0], o.y - std::max(0.0f, th - h) * scrollRatio[1],
                           true);
    } else {
        label->setPosition(o, true);
    }
}

void EditableText::updateEditingWindowFrame() {
    if (EditingWindow* window = editingWindow.get()) {
        window->layoutWindow();
    }
}

void EditableText::getSelection(int* start, int* end) {
    if (start == nullptr || end == nullptr) {
        return;
    }
    *start = selectionStart;
    *end = selectionStart + selectionLength;
}

// Notifications.

void EditableText::notifyStartEditing() {
    if (eventListener != nullptr) {
        eventListener->onEditableTextStartEditing(this);
    }
}

void EditableText::notifyEndEditing() {
    if (eventListener != nullptr) {
        eventListener->onEditableTextEndEditing(this);
    }
}

bool EditableText::notifyChanging(int start, int length, const String& inserted) {
    return eventListener == nullptr || eventListener->onEditableTextChanging(this, start, length, inserted);
}

void EditableText::notifyTextChanged(const String& value) {
    if (eventListener != nullptr) {
        eventListener->onEditableTextChanged(this, value);
    }
}

void EditableText::notifyTouchKeyboardShow() {
    if (eventListener != nullptr) {
        eventListener->onEditableTextTouchKeyboardShow(this);
    }
}

void EditableText::notifyTouchKeyboardHide() {
    if (eventListener != nullptr) {
        eventListener->onEditableTextTouchKeyboardHide(this);
    }
}

void EditableText::notifyTouchKeyboardFrameChanging(const Rectangle& beginFrame, const Rectangle& endFrame,
                                                    double duration) {
    if (eventListener != nullptr) {
        eventListener->onEditableTextTouchKeyboardFrameChanging(this, beginFrame, endFrame, duration);
    }
}

void EditableText::notifyTouchKeyboardFrameChanged(const Rectangle& endFrame) {
    if (eventListener != nullptr) {
        eventListener->onEditableTextTouchKeyboardFrameChanged(this, endFrame);
    }
}

// The editing period.

void EditableText::beginEditing() {
    if (isEditing()) {
        return;
    }
    if (!textBoxActive) {
        textBoxPlaced = false;
        textBoxActive = true;
        updateTextBoxVisibility();
    }
    focusTextBox();
    requestEditableRender();
}

void EditableText::startEditing() {
    if (editing) {
        return;
    }
    EditableTextHost* host = getHost();
    if (host != nullptr &&
        (forceEditingWindow || (DeviceInformation::getDeviceTypeGroup() & kDeviceGroupClassMask) == 0)) {
        closeEditingWindow();
        auto window = std::make_unique<EditingWindow>();
        window->setView(getView());
        window->setFlag(kFlagEditingWindowBlocksInput, true);
        window->addEventListener(getWeak<EditingWindowListener>());
        window->setOwner(this);
        editingWindow = window->getWeak<EditingWindow>();
        host->openWindow(std::move(window), kEditingWindowAnimation);
    }
    editing = true;
    Control::setIsFocused(true);
    if (!textBoxActive) {
        textBoxActive = true;
        textBoxPlaced = false;
        updateTextBoxVisibility();
    }
    if (inputValidator) {
        inputValidator->onEditStart(this);
    }
    notifyStartEditing();
    requestEditableRender();
}

void EditableText::requestEndEditing() {
    if (!editing) {
        return;
    }
    releaseTextBoxFocus();
    if (textBoxActive) {
        textBoxActive = false;
        updateTextBoxVisibility();
    }
    EditableTextHost* host = getHost();
    if (host != nullptr && host->isWindowAvailable(editingWindow.get())) {
        closeEditingWindow();
    }
    requestEditableRender();
}

void EditableText::endEditing(const float ratio[2]) {
    if (!editing) {
        return;
    }
    EditableTextHost* host = getHost();
    if (host != nullptr && host->isWindowAvailable(editingWindow.get())) {
        closeEditingWindow();
    }
    editing = false;
    Control::setIsFocused(false);
    if (isScrollable()) {
        scrollRatio = {ratio[0], ratio[1]};
    }
    if (textBoxActive) {
        textBoxActive = false;
        updateTextBoxVisibility();
    }
    if (inputValidator) {
        inputValidator->onEditEnd(this);
    }
    updateLabel();
    notifyEndEditing();
    requestEditableRender();
}

void EditableText::closeEditingWindow() {
    EditingWindow* window = editingWindow.get();
    editingWindow = Weak<EditingWindow>();
    if (window == nullptr) {
        return;
    }
    window->removeEventListener(this);
    std::unique_ptr<ViewWindow> closed = window->close(false);
}

void EditableText::onEditingWindowClose(ViewWindow* window) {
    if (window == nullptr || window != static_cast<ViewWindow*>(editingWindow.get())) {
        return;
    }
    editingWindow = Weak<EditingWindow>();
    requestEndEditing();
}

// Text set by code.

void EditableText::setTextAndNotify(const String& value, bool notifyWhenUnchanged) {
    if (value == getText()) {
        if (notifyWhenUnchanged) {
            notifyTextChanged(getText());
        }
        return;
    }
    TextControlBase::setText(value);
    updateTextBoxText();
    updateLabel();
    notifyTextChanged(getText());
}

// Keys the text box keeps from the screen, sent as the screen's key commands.

void EditableText::sendTabKey(bool shift) {
    if (!hasView()) {
        return;
    }
    if (EditableTextHost* host = getHost()) {
        host->executeKeyCommand(shift ? (kKeyShiftFlag | kKeyTab) : kKeyTab, kKeyCommandTrigger);
    }
}

bool EditableText::sendEnterKey() {
    EditableTextHost* host = hasView() ? getHost() : nullptr;
    if (host == nullptr) {
        requestEndEditing();
        return false;
    }
    host->executeKeyCommand(kKeyEnter, kKeyCommandTrigger);
    return true;
}

void EditableText::sendEscapeKey() {
    EditableTextHost* host = hasView() ? getHost() : nullptr;
    if (host == nullptr) {
        requestEndEditing();
        return;
    }
    host->executeKeyCommand(kKeyEsc, kKeyCommandTrigger);
}

void EditableText::sendTabKeyRelease() {
    if (EditableTextHost* host = hasView() ? getHost() : nullptr) {
        host->releaseCommandKey(kKeyTab, 0, SystemClock::getCurrentTime());
    }
}

// The platform's touch keyboard.

void EditableText::onTouchKeyboardShow(const Rectangle& beginFrame, const Rectangle& endFrame) {
    touchKeyboardShown = true;
    touchKeyboardFrame = endFrame;
    notifyTouchKeyboardShow();
    notifyTouchKeyboardFrameChanging(beginFrame, endFrame, 0.0);
    notifyTouchKeyboardFrameChanged(endFrame);
    requestEditableRender();
}

void EditableText::onTouchKeyboardHide(const Rectangle& beginFrame, const Rectangle& endFrame) {
    touchKeyboardShown = false;
    touchKeyboardFrame = Rectangle();
    notifyTouchKeyboardFrameChanging(beginFrame, endFrame, 0.0);
    notifyTouchKeyboardFrameChanged(endFrame);
    notifyTouchKeyboardHide();
    // A keyboard that the control brought up ends the editing when the user puts it away.
    if (touchKeyboardShownByControl) {
        touchKeyboardShownByControl = false;
        requestEndEditing();
    }
    requestEditableRender();
}

void EditableText::onTouchKeyboardChange(const Rectangle& beginFrame, const Rectangle& endFrame) {
    touchKeyboardFrame = endFrame;
    notifyTouchKeyboardFrameChanging(beginFrame, endFrame, 0.0);
    notifyTouchKeyboardFrameChanged(endFrame);
    requestEditableRender();
}

// Queries and settings.

Vector EditableText::getTextBoxPosition() const {
    return textBoxActive && textBoxPlaced ? textBoxPosition + textBoxOffset : Vector();
}

Vector EditableText::getTextBoxSize() const {
    return textBoxActive && textBoxPlaced ? getContentSize() : Vector();
}

Color EditableText::getEffectiveTextColor() const {
    return isEnabled() ? getTextColor() : editableThemeColor(kThemeDisabledTextColor);
}

void EditableText::setInputValidator(std::unique_ptr<EditInputValidator> validator) {
    inputValidator = std::move(validator);
    if (inputValidator) {
        inputValidator->setEditableText(this);
    }
}

void EditableText::setKeyboardType(int type) {
    if (type == keyboardType) {
        return;
    }
    if (isMultiline() && type != kKeyboardDefault && type != kKeyboardEmail && type != kKeyboardUrl) {
        return;
    }
    keyboardType = type;
    applyKeyboardType();
}

void EditableText::setReturnKeyType(int type) {
    if (type == returnKeyType) {
        return;
    }
    if (isMultiline() && type != kReturnKeyDefault) {
        return;
    }
    returnKeyType = type;
    applyReturnKeyType();
}

Rectangle EditableText::getTouchKeyboardFrame() const {
    Rectangle frame(touchKeyboardFrame);
    return frame;
}

// The editing window.

EditableText::EditingWindow::EditingWindow() = default;

EditableText::EditingWindow::~EditingWindow() = default;

void EditableText::EditingWindow::setOwner(EditableText* value) {
    if (value == owner.get()) {
        return;
    }
    owner = value != nullptr ? value->getWeak<EditableText>() : Weak<EditableText>();
    layoutWindow();
}

EditableText* EditableText::EditingWindow::getOwner() const {
    return owner.get();
}

void EditableText::EditingWindow::addEventListener(Weak<EditingWindowListener> listener) {
    listeners.push_back(std::move(listener));
}

void EditableText::EditingWindow::removeEventListener(const EditingWindowListener* listener) {
    std::erase_if(listeners, [listener](const Weak<EditingWindowListener>& entry) {
        EditingWindowListener* held = entry.get();
        return held == nullptr || held == listener;
    });
}

void EditableText::EditingWindow::notifyClose() {
    // A copy: a listener may remove itself or others while it is told.
    const std::vector<Weak<EditingWindowListener>> targets = listeners;
    for (const Weak<EditingWindowListener>& entry : targets) {
        if (WeakLock<EditingWindowListener> target = entry.lock()) {
            target->onEditingWindowClose(this);
        }
    }
}

std::unique_ptr<ViewWindow> EditableText::EditingWindow::close(bool animated) {
    if (closing) {
        return nullptr;
    }
    closing = true;
    notifyClose();
    EditableTextHost* host = dynamic_cast<EditableTextHost*>(getView());
    return host != nullptr ? host->removeWindow(this) : nullptr;
}

void EditableText::EditingWindow::layoutWindow() {
    EditableText* target = owner.get();
    ComponentView* screen = getView();
    if (target == nullptr || screen == nullptr) {
        setPosition(0.0f, 0.0f, true);
        setSize(0.0f, 0.0f, true);
        return;
    }
    setVisible(target->isVisible(), true);
    Vector p;
    float r = 0.0f;
    target->getAbsolutePosition(p, &r);
    Vector screenPosition;
    if (Component* root = screen->getComponent()) {
        screenPosition = root->getPosition();
    }
    setPosition(p - screenPosition, true);
    setPivot(target->getPivot(), true);
    setSize(target->getSize(), true);
    setRotation(r, true);
}

}  // namespace brelo

#include "brelo/ui/window/TableModalBar.h"

#include <algorithm>
#include <cmath>

#include "brelo/animation/TableModalBarAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "brelo/ui/layout/VerticalLayoutInfo.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/table/TableRow.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/TableFrameHolder.h"
#include "brelo/ui/window/WindowDisposal.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

float themeFloat(int key) { return ThemeValueTable::getInstance()->getFloat(key); }

Color iconColor() {
    Color color;
    return ThemeValueTable::getInstance()->getColor(color, TableModalBar::kThemeIconColor);
}

std::unique_ptr<Button> makeIconButton(int32_t id, ButtonBaseEventListener* listener) {
    auto button = std::make_unique<Button>(id);
    button->setButtonType(1);
    button->setPressedBackgroundSpriteId(TableModalBar::kSpritePressed);
    button->setEventListener(listener);
    button->setSize(TableModalBar::kButtonSize, TableModalBar::kButtonSize, true);
    return button;
}

Rectangle normalized(const Rectangle& rect) {
    Rectangle copy(rect);
    return copy;
}

}  // namespace

TableModalBar::TableModalBar(View* view, TableModalBarEventListener* listener, float width, float maxTableHeight,
                             int bottomControlType)
    : Window(view), view(view) {
    applyThemeMargins();
    requestedWidth = width;
    this->maxTableHeight = maxTableHeight;
    this->bottomControlType = bottomControlType;
    updateWidth();
    auto frame = std::make_unique<TableFrameHolder>(kIdTableFrame);
    table = frame->getTable();
    tableFrame = addChild(std::move(frame));
    cancelButton = static_cast<Button*>(addChild(makeIconButton(kIdCancelButton, this)).get());
    okButton = static_cast<Button*>(addChild(makeIconButton(kIdOkButton, this)).get());
    extraButton = static_cast<Button*>(addChild(makeIconButton(kIdExtraButton, this)).get());
    extraButton->setVisible(false, true);
    if (bottomControlType != kBottomNone) {
        createBottomControl();
    }
    setFlag(kFlagOutsideTouch, false);
    setBackgroundMode(kBackgroundModeFrame);
    tableLayout = std::make_unique<TableLayout>(table, 0.0f, nullptr);
    applyBarButtonMode();
    this->listener = listener;
    updateTableLayout(false);
}

TableModalBar::~TableModalBar() { tableLayout.reset(); }

void TableModalBar::createBottomControl() {
    auto container = std::make_unique<VerticalLayout>();
    bottomContainer = container.get();
    std::unique_ptr<Control> control;
    float inset = 0.0f;
    if (bottomControlType == kBottomOkButton) {
        auto button = std::make_unique<Button>(kIdBottomButton);
        button->setButtonType(0);
        button->setPressedBackgroundSpriteId(kSpriteBottomButtonPressed);
        button->setColorScheme(Button::kSchemeTheme);
        button->setText(StringUtil::localize(String(U"OK")));
        button->setEventListener(this);
        control = std::move(button);
        inset = themeFloat(kThemeMargin);
    } else {
        auto field = std::make_unique<EditField>(kIdBottomEditField);
        field->setEventListener(this);
        control = std::move(field);
        inset = themeFloat(kThemeSmallGap);
    }
    auto info = std::make_unique<VerticalLayoutInfo>();
    info->setWidth(std::max(0.0f, barWidth - 2.0f * inset));
    info->setHeight(kBottomControlHeight);
    info->setAlignment(kPlaceCenter);
    container->addChild(std::move(control), std::move(info));
    addChild(std::move(container));
}

Weak<TableModalBar> TableModalBar::open(std::unique_ptr<TableModalBar> bar, bool animated) {
    if (!bar) {
        return {};
    }
    View* screen = bar->view;
    if (screen == nullptr) {
        return {};
    }
    bar->setCloseAnimationType(kAnimationRiseAndFade);
    bar->updateLayout();
    ViewWindow* opened = screen->openWindow(std::move(bar), animated ? kAnimationRiseAndFade : 0);
    auto* sheet = dynamic_cast<TableModalBar*>(opened);
    return sheet != nullptr ? sheet->getWeak<TableModalBar>() : Weak<TableModalBar>();
}

// Margins, width and the table's size.

float TableModalBar::getSideMargin(int mode) { return mode == kButtonRow ? 0.0f : themeFloat(kThemeMargin); }

float TableModalBar::getTopMargin() { return themeFloat(kThemeMargin); }

int32_t TableModalBar::getCancelSprite(int style) {
    return style == 1 ? kSpriteCancelAlternative : kSpriteCancel;
}

void TableModalBar::applyThemeMargins() {
    sideMargin = getSideMargin(barButtonMode);
    innerGap = barButtonMode == kButtonRow ? 0.0f : themeFloat(kThemeMargin);
    topMargin = getTopMargin();
    reserveMargin = themeFloat(kThemeMargin);
    edgeGap = kEdgeGap;
}

void TableModalBar::applyBarButtonMode() {
    applyThemeMargins();
    if (barButtonMode == kButtonTitleRow) {
        if (getTitleLabel() == nullptr) {
            setTitle(getText());
        }
    } else {
        setTitleVisible(false);
    }
}

void TableModalBar::setBarButtonMode(int mode) {
    if (mode != barButtonMode) {
        barButtonMode = mode;
        applyBarButtonMode();
    }
}

Rectangle TableModalBar::getPlacementArea() const {
    if (placementRect.state != Rectangle::kStateInfinite) {
        return normalized(placementRect);
    }
    View* screen = getScreen();
    if (screen == nullptr) {
        screen = view;
    }
    return screen != nullptr ? normalized(screen->getSafeContentRectangle()) : Rectangle();
}

void TableModalBar::updateWidth() {
    if (view == nullptr) {
        barWidth = requestedWidth;
        return;
    }
    const Rectangle area = getPlacementArea();
    barWidth = std::min(requestedWidth, std::max(0.0f, area.width - edgeGap));
}

void TableModalBar::setBarWidth(float width) {
    if (width != requestedWidth) {
        requestedWidth = width;
        updateWidth();
    }
}

float TableModalBar::getTableWidth() {
    const Vector b = getButtonSize();
    switch (barButtonMode) {
        case kButtonColumn:
            return std::max(0.0f, barWidth - 2.0f * sideMargin - b.x - innerGap);
        case kButtonRow:
            return std::max(0.0f, barWidth - 2.0f * sideMargin - 2.0f * b.x - 2.0f * innerGap);
        case kButtonTitleRow:
            return std::max(0.0f, barWidth - 2.0f * sideMargin);
        default:
            return barWidth;
    }
}

void TableModalBar::updateTableLayout(bool force) {
    updateWidth();
    const float width = getTableWidth();
    TableFrameHolder* frame = getTableFrame();
    if (frame == nullptr) {
        return;
    }
    if (frame->getWidth() == width && tableContentHeight > 0.0f && !force) {
        return;
    }
    frame->setWidth(width, true);
    tableLayout->setWidth(width - table->getPadding(kSideLeft) - table->getPadding(kSideRight));
    table->setNeedsLayout(true);
    table->layoutIfNeeded();
    const float content =
        table->getScrollContentHeight() + table->getPadding(kSideTop) + table->getPadding(kSideBottom);
    tableContentHeight = std::max(minTableHeight, std::min(content, maxTableHeight));
}

float TableModalBar::setMaxTableHeight(float value) {
    const float previous = maxTableHeight;
    if (value != maxTableHeight) {
        maxTableHeight = value;
        tableContentHeight = 0.0f;
    }
    return previous;
}

float TableModalBar::getBarTitleHeight() {
    if (barButtonMode == kButtonTitleRow) {
        return topMargin + kTitleRowHeight;
    }
    Label* title = getTitleLabel();
    return title != nullptr && !getText().empty() ? topMargin + kTitleRowHeight : 0.0f;
}

float TableModalBar::getButtonColumnHeight() {
    const Vector b = getButtonSize();
    return 2.0f * b.y + kButtonColumnGap + (isExtraButtonVisible ? b.y : 0.0f);
}

// The frame.

void TableModalBar::calculateFrame(bool withKeyboard, const Rectangle& keyboard, Rectangle* frame,
                                   float* tableHeightOut, float* visibleTableHeight) {
    if (getScreen() == nullptr || frame == nullptr) {
        return;
    }
    const Rectangle area = getPlacementArea();
    const Vector b = getButtonSize();
    const float title = getBarTitleHeight();
    const float extra = getExtraHeight();
    float h = tableContentHeight;
    const float bottom = bottomControlType != kBottomNone && bottomContainer != nullptr && bottomContainer->isVisible()
                             ? bottomContainer->getHeight()
                             : 0.0f;
    const float gaps = (bottom > 0.0f ? 3.0f : 2.0f) * topMargin;
    const float paddings = table->getPadding(kSideTop) + table->getPadding(kSideBottom);
    if (bottom + h + title + extra + gaps + paddings > area.height - edgeGap) {
        h = std::max(0.0f, area.height - bottom - title - extra - edgeGap - gaps);
    }
    float height = h;
    switch (barButtonMode) {
        case kButtonColumn: {
            const float column = getButtonColumnHeight();
            height = std::max(column, h + title);
            h = std::max(column - title, h);
            break;
        }
        case kButtonRow:
            height = std::max(b.y, h);
            break;
        case kButtonTitleRow:
            height = h + title + bottom + extra;
            break;
        default:
            break;
    }
    height += gaps;
    const float width = barWidth;
    const float half = edgeGap / 2.0f;
    const float centreX = std::floor((area.width - width) / 2.0f);
    const float centreY = std::floor((area.height - height) / 2.0f);
    const float leftX = positionOffset.x + half;
    const float rightX = area.width - width - half + positionOffset.x;
    const float topY = positionOffset.y + half;
    const float bottomY = area.height - height - half + positionOffset.y;
    float x = centreX;
    float y = bottomY;
    switch (barPosition) {
        case kPlaceTop: x = centreX; y = topY; break;
        case kPlaceRight: x = rightX; y = centreY; break;
        case kPlaceBottom: x = centreX; y = bottomY; break;
        case kPlaceLeft: x = leftX; y = centreY; break;
        case kPlaceCenter: x = centreX; y = centreY; break;
        case kPlaceLeftTop: x = leftX; y = topY; break;
        case kPlaceRightTop: x = rightX; y = topY; break;
        case kPlaceLeftBottom: x = leftX; y = bottomY; break;
        case kPlaceRightBottom: x = rightX; y = bottomY; break;
        default: break;
    }
    Rectangle result(x + area.x, y + area.y, width, height);
    float visible = h;
    if (withKeyboard && keyboard.state == Rectangle::kStateNormal && keyboardAvoidance != kAvoidanceOff &&
        keyboard.height > 0.0f) {
        adjustFrameForKeyboard(keyboard, area, title, &result, &h, &visible);
    }
    *frame = normalized(result);
    if (tableHeightOut != nullptr) {
        *tableHeightOut = h;
    }
    if (visibleTableHeight != nullptr) {
        *visibleTableHeight = visible;
    }
}

bool TableModalBar::isFrameAvoidingKeyboard() const { return keyboardAvoidance != kAvoidanceOff && isKeyboardShown; }

void TableModalBar::updateLayout() {
    if (getScreen() == nullptr || isKeyboardAnimating) {
        return;
    }
    updateTableLayout(false);
    updateBottomControl();
    Rectangle frame;
    const bool withKeyboard = isFrameAvoidingKeyboard();
    calculateFrame(withKeyboard, withKeyboard ? keyboardFrame : Rectangle(), &frame, &tableHeight, nullptr);
    setSize(Vector(frame.width, frame.height), true);
    setPosition(Vector(frame.x, frame.y), true);
}

void TableModalBar::onOpenAnimationFinished(int type) { updateLayout(); }

void TableModalBar::updateBottomControl() {
    if (bottomContainer == nullptr) {
        return;
    }
    TableFrameHolder* frame = getTableFrame();
    const float width = frame != nullptr ? frame->getWidth() : 0.0f;
    if (bottomControlType == kBottomEditField) {
        if (LayoutInfo* info = bottomContainer->getLayoutInfoAt(0)) {
            info->setWidth(width);
        }
    }
    bottomContainer->setSize(width, bottomContainer->isVisible() ? kBottomControlHeight : 0.0f, true);
}

// Layout.

void TableModalBar::layoutTitle() {
    Label* title = getTitleLabel();
    if (title == nullptr || !title->isVisible()) {
        return;
    }
    TableFrameHolder* frame = getTableFrame();
    if (barButtonMode == kButtonTitleRow) {
        float r = barWidth - sideMargin;
        if (okButton->isVisible() || cancelButton->isVisible()) {
            r += kButtonOutset;
        }
        for (Button* button : {okButton, cancelButton}) {
            if (button->isVisible()) {
                r -= button->getWidth();
            }
        }
        title->setSize(std::max(0.0f, r - sideMargin), kTitleRowHeight, true);
        title->setPosition(sideMargin, topMargin, true);
    } else if (!getText().empty() && frame != nullptr) {
        title->setSize(frame->getWidth(), kTitleRowHeight, true);
        title->setPosition(sideMargin, topMargin, true);
    }
}

void TableModalBar::layoutSubComponents() {
    const Color tint = iconColor();
    okButton->setImage(kSpriteOk, tint);
    if (cancelButtonStyle == 0 || cancelButtonStyle == 1) {
        cancelButton->setImage(getCancelSprite(cancelButtonStyle), tint);
    }
    extraButton->setImage(kSpriteExtra, tint);
    for (Button* button : {okButton, cancelButton, extraButton}) {
        button->setSize(getButtonSize(), true);
    }
    TableFrameHolder* frame = getTableFrame();
    if (frame != nullptr) {
        frame->setHeight(tableHeight, true);
    }
    if (barButtonMode == kButtonColumn) {
        const float right = barWidth - sideMargin;
        const float base = getHeight() - topMargin;
        okButton->setPosition(right - okButton->getWidth(), topMargin, true);
        if (isButtonsStackedFromTop) {
            float y = topMargin + okButton->getHeight();
            if (extraButton->isVisible()) {
                extraButton->setPosition(right - extraButton->getWidth(), y, true);
                y += extraButton->getHeight();
            }
            cancelButton->setPosition(right - cancelButton->getWidth(), y, true);
        } else {
            cancelButton->setPosition(right - cancelButton->getWidth(), base - cancelButton->getHeight(), true);
            extraButton->setPosition(right - extraButton->getWidth(), cancelButton->getY() - extraButton->getHeight(),
                                     true);
        }
        if (frame != nullptr) {
            frame->setPosition(right - (cancelButton->getWidth() + innerGap) - frame->getWidth(),
                               base - frame->getHeight(), true);
        }
    } else if (barButtonMode == kButtonRow) {
        okButton->setPosition(barWidth - sideMargin - okButton->getWidth() + kButtonOutset, topMargin, true);
        cancelButton->setPosition(sideMargin - kButtonOutset, topMargin, true);
        if (frame != nullptr) {
            frame->setPosition(cancelButton->getX() + cancelButton->getWidth() + innerGap, topMargin, true);
        }
    } else if (barButtonMode == kButtonTitleRow) {
        float r = barWidth - sideMargin;
        if (okButton->isVisible() || cancelButton->isVisible()) {
            r += kButtonOutset;
        }
        for (Button* button : {okButton, cancelButton}) {
            if (button->isVisible()) {
                button->setPosition(r - button->getWidth(),
                                    topMargin + std::floor((kTitleRowHeight - button->getHeight()) / 2.0f), true);
                r -= button->getWidth();
            }
        }
        if (frame != nullptr) {
            frame->setPosition(sideMargin, 2.0f * topMargin + kTitleRowHeight, true);
            if (bottomContainer != nullptr) {
                bottomContainer->setPosition(frame->getX(), frame->getY() + frame->getHeight() + topMargin, true);
            }
        }
    }
    if (isTableStatePending) {
        table->setScrollContentSize(savedContentSize);
        table->setScrollOffset(savedContentOffset, false, true);
        isTableStatePending = false;
    }
    Window::layoutSubComponents();
}

// Buttons and closing.

bool TableModalBar::getIsOkButtonVisible() {
    if (bottomControlType == kBottomOkButton) {
        return isCancelable && bottomContainer != nullptr && !bottomContainer->isVisible();
    }
    return isCancelable;
}

bool TableModalBar::getIsCancelButtonVisible() { return isCancelable && hasCancel; }

void TableModalBar::updateButtonVisibility() {
    okButton->setVisible(getIsOkButtonVisible(), true);
    cancelButton->setVisible(getIsCancelButtonVisible(), true);
    extraButton->setVisible(isExtraButtonVisible, true);
}

void TableModalBar::setIsCancelable(bool value) {
    if (value != isCancelable) {
        isCancelable = value;
        setFlag(kFlagOutsideTouch, !value);
        updateButtonVisibility();
    }
}

void TableModalBar::setHasCancel(bool value) {
    if (value != hasCancel) {
        hasCancel = value;
        updateButtonVisibility();
    }
}

void TableModalBar::setIsExtraButtonVisible(bool value) {
    if (value != isExtraButtonVisible) {
        isExtraButtonVisible = value;
        updateButtonVisibility();
    }
}

void TableModalBar::setCancelButtonStyle(int style) {
    cancelButtonStyle = style;
    setNeedsLayout(true);
}

void TableModalBar::setIsBottomControlVisible(bool visible) {
    // A sheet made without a bottom control has nothing to show or hide.
    if (bottomContainer == nullptr) {
        return;
    }
    bottomContainer->setVisible(visible, true);
    updateBottomControl();
}

void TableModalBar::setIsOkButtonEnabled(bool value) { okButton->setIsEnabled(value); }

void TableModalBar::requestDone() {
    if (!isClosing) {
        isClosing = listener != nullptr ? listener->onTableModalBarDone(this) : true;
    }
}

void TableModalBar::requestCancel() {
    if (!isClosing) {
        isClosing = listener != nullptr ? listener->onTableModalBarCancel(this) : true;
    }
}

void TableModalBar::closeAccepted(bool animated) {
    if (!isClosing) {
        return;
    }
    // Closed from one of its own buttons: the button is on the stack until the tap returns.
    WindowDisposal::deleteLater(close(animated));
}

void TableModalBar::done(bool animated) {
    if (isClosed || isClosing) {
        return;
    }
    requestDone();
    closeAccepted(animated);
}

void TableModalBar::cancel(bool animated) {
    if (isClosed || isClosing) {
        return;
    }
    if (hasCancel) {
        requestCancel();
    } else {
        requestDone();
    }
    closeAccepted(animated);
}

std::unique_ptr<ViewWindow> TableModalBar::close(bool animated) {
    if (!isCancelable && !isClosed && !isClosing) {
        if (hasCancel) {
            requestCancel();
        } else {
            requestDone();
        }
        if (!isClosing) {
            return nullptr;
        }
    }
    return Window::close(animated);
}

void TableModalBar::notifyForcedToClose() {
    Window::notifyForcedToClose();
    isClosed = true;
}

void TableModalBar::notifyFinishClosing() {
    releaseAllItemListeners();
    Window::notifyFinishClosing();
}

void TableModalBar::clearEventListeners() {
    Window::clearEventListeners();
    listener = nullptr;
    table->setEventListener(nullptr);
}

void TableModalBar::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (button == okButton || (bottomControlType == kBottomOkButton && button == getBottomButton())) {
        done(true);
    } else if (button == cancelButton) {
        cancel(true);
    } else if (button == extraButton && listener != nullptr) {
        listener->onTableModalBarExtraButtonTap(this);
    }
}

Button* TableModalBar::getBottomButton() {
    if (bottomControlType != kBottomOkButton || bottomContainer == nullptr) {
        return nullptr;
    }
    return dynamic_cast<Button*>(bottomContainer->getChildById(kIdBottomButton).get());
}

EditField* TableModalBar::getBottomEditField() const {
    if (bottomControlType != kBottomEditField || bottomContainer == nullptr) {
        return nullptr;
    }
    return dynamic_cast<EditField*>(bottomContainer->getChildById(kIdBottomEditField).get());
}

// Position offset.

void TableModalBar::setIsKeepPositionOffset(bool value) {
    isKeepPositionOffset = value;
    if (!value) {
        positionOffset = Vector();
    }
}

void TableModalBar::recordPositionOffset(float x, float y) {
    positionOffset = Vector();
    Rectangle frame;
    const bool withKeyboard = isFrameAvoidingKeyboard();
    calculateFrame(withKeyboard, withKeyboard ? keyboardFrame : Rectangle(), &frame, nullptr, nullptr);
    if (frame.state != Rectangle::kStateNormal) {
        return;
    }
    if (barPosition != kPlaceTop && barPosition != kPlaceBottom && barPosition != kPlaceCenter) {
        positionOffset.x = x - frame.x;
    }
    if (barPosition != kPlaceRight && barPosition != kPlaceLeft && barPosition != kPlaceCenter) {
        positionOffset.y = y - frame.y;
    }
}

void TableModalBar::setPosition(const Vector& value, bool notify) {
    if (isKeepPositionOffset) {
        recordPositionOffset(value.x, value.y);
    }
    Window::setPosition(value, notify);
}

void TableModalBar::setPosition(float x, float y, bool notify) { setPosition(Vector(x, y), notify); }

void TableModalBar::setX(float x, bool notify) {
    if (isKeepPositionOffset) {
        recordPositionOffset(x, getY());
    }
    Window::setX(x, notify);
}

void TableModalBar::setY(float y, bool notify) {
    if (isKeepPositionOffset) {
        recordPositionOffset(getX(), y);
    }
    Window::setY(y, notify);
}

// Table access.

TableFrameHolder* TableModalBar::getTableFrame() const { return static_cast<TableFrameHolder*>(tableFrame.get()); }

Component* TableModalBar::getTable() const { return table; }

void TableModalBar::setTableEventListener(TableControlEventListener* value) { table->setEventListener(value); }

void TableModalBar::setTableContentOffset(const Vector& offset) { table->setScrollOffset(offset, false, true); }

void TableModalBar::setTableFrameFlag(bool value) {
    if (TableFrameHolder* frame = getTableFrame()) {
        frame->setIsClippingRounded(value);
    }
}

TableItem* TableModalBar::getItemAt(int index) const {
    if (index < 0 || index >= table->getRowCount()) {
        return nullptr;
    }
    TableRow* row = table->getRow(index);
    return row != nullptr && row->getItemCount() > 0 ? row->getItem(0) : nullptr;
}

TableItem* TableModalBar::getItemById(int32_t id) const { return table->findItemById(id); }

Vector TableModalBar::getTablePosition() const {
    TableFrameHolder* frame = getTableFrame();
    return frame != nullptr ? frame->getPosition() : Vector();
}

float TableModalBar::getTableFrameWidth() {
    TableFrameHolder* frame = getTableFrame();
    if (frame == nullptr) {
        return 0.0f;
    }
    if (frame->getWidth() == 0.0f) {
        layoutSubComponents();
    }
    return frame->getWidth();
}

void TableModalBar::releaseItemListeners(int32_t minId, int32_t maxId) {
    for (int i = 0; i < table->getRowCount(); ++i) {
        TableRow* row = table->getRow(i);
        if (row == nullptr || row->getItemCount() == 0) {
            continue;
        }
        TableItem* item = row->getItem(0);
        const int32_t id = item->getTag();
        if (id >= minId && id <= maxId) {
            item->clearEventListenersOfDescendants();
            item->clearEventListeners();
        }
    }
}

void TableModalBar::releaseAllItemListeners() {
    releaseItemListeners(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

void TableModalBar::removeItemById(int32_t id) {
    releaseItemListeners(id, id);
    std::unique_ptr<TableRow> row = table->removeRowByItemId(id);
}

// Saved state.

void TableModalBar::saveState(DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    Window::saveState(out);
    for (float value : {requestedWidth, barWidth, sideMargin, topMargin, innerGap, reserveMargin, edgeGap,
                        tableContentHeight, minTableHeight, maxTableHeight, tableHeight}) {
        out->writeFloat(value);
    }
    const Vector offset = table->getScrollOffset();
    const Vector size = table->getScrollContentSize();
    out->writeFloat(offset.x);
    out->writeFloat(offset.y);
    out->writeFloat(size.x);
    out->writeFloat(size.y);
    for (int value : {barPosition, barButtonMode, reservedA, reservedB, cancelButtonStyle}) {
        out->write(value & 0xFF);
    }
    for (bool value : {isCancelable, hasCancel, isExtraButtonVisible, isClosing}) {
        out->write(value ? 1 : 0);
    }
    out->write(keyboardAvoidance & 0xFF);
}

void TableModalBar::restoreState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    Window::restoreState(in);
    float sizes[11];
    for (float& value : sizes) {
        value = in->readFloat();
    }
    float scroll[4];
    for (float& value : scroll) {
        value = in->readFloat();
    }
    int bytes[5];
    for (int& value : bytes) {
        value = in->readByte();
    }
    bool flags[4];
    for (bool& value : flags) {
        value = in->readBoolean();
    }
    int avoidance = in->readByte();
    // Sizes are finite and not negative; only the maximum table height may be unlimited.
    for (int i = 0; i < 11; ++i) {
        const bool unlimited = i == 9 && sizes[i] == std::numeric_limits<float>::infinity();
        if (!unlimited && !(std::isfinite(sizes[i]) && sizes[i] >= 0.0f)) {
            throw Exception(kErrorDamagedState, String(U"Damaged window state: geometry"));
        }
    }
    if (!std::isfinite(scroll[0]) || !std::isfinite(scroll[1]) || !(std::isfinite(scroll[2]) && scroll[2] >= 0.0f) ||
        !(std::isfinite(scroll[3]) && scroll[3] >= 0.0f)) {
        throw Exception(kErrorDamagedState, String(U"Damaged window state: geometry"));
    }
    requestedWidth = sizes[0];
    barWidth = sizes[1];
    sideMargin = sizes[2];
    topMargin = sizes[3];
    innerGap = sizes[4];
    reserveMargin = sizes[5];
    edgeGap = sizes[6];
    tableContentHeight = sizes[7];
    minTableHeight = sizes[8];
    maxTableHeight = sizes[9];
    tableHeight = sizes[10];
    savedContentOffset = Vector(scroll[0], scroll[1]);
    savedContentSize = Vector(scroll[2], scroll[3]);
    // Values out of range come back as their defaults.
    barPosition = bytes[0] >= kPlaceTop && bytes[0] <= kPlaceRightBottom ? bytes[0] : kPlaceBottom;
    const int mode = bytes[1] >= kButtonColumn && bytes[1] <= kButtonTitleRow ? bytes[1] : kButtonColumn;
    if (mode != barButtonMode) {
        barButtonMode = mode;
        applyBarButtonMode();
    }
    reservedA = bytes[2];
    reservedB = bytes[3];
    cancelButtonStyle = bytes[4] == 0 || bytes[4] == 1 ? bytes[4] : 0;
    setNeedsLayout(true);
    isCancelable = flags[0];
    hasCancel = flags[1];
    isExtraButtonVisible = flags[2];
    // A recreated sheet starts open: a stored closing flag, the sheet's or the window's,
    // would make it ignore OK and Cancel for ever.
    setIsClosing(false);
    keyboardAvoidance = avoidance >= kAvoidanceOff && avoidance <= kAvoidanceShrink ? avoidance : kAvoidanceOff;
    isTableStatePending = true;
}

// Keyboard avoidance.

void TableModalBar::adjustFrameForKeyboard(const Rectangle& keyboard, const Rectangle& area, float title,
                                           Rectangle* frame, float* tableHeightOut, float* visibleTableHeight) {
    if (keyboardAvoidance == kAvoidanceOff || keyboard.state != Rectangle::kStateNormal || keyboard.height == 0.0f ||
        frame == nullptr) {
        return;
    }
    const float top = frame->y;
    const float bottom = frame->y + frame->height - (keyboardAvoidance == kAvoidanceShrink ? topMargin : 0.0f);
    const float k = keyboard.y;
    const float areaTop = area.y + edgeGap / 2.0f;
    if (bottom <= k) {
        return;
    }
    if (keyboardAvoidance == kAvoidanceShrink) {
        const float room = k - (top + topMargin + title);
        if (room >= minTableHeight) {
            *tableHeightOut = room;
            *visibleTableHeight = room;
            return;
        }
    }
    if (top - (bottom - k) >= areaTop) {
        frame->y = top - (bottom - k);
        return;
    }
    const Vector b = getButtonSize();
    float m = 2.0f * b.y;
    if (barButtonMode == kButtonColumn) {
        m = getButtonColumnHeight();
    } else if (barButtonMode == kButtonRow || barButtonMode == kButtonTitleRow) {
        m = b.y;
    }
    const float minHeight = 2.0f * topMargin + title + std::max(m, minTableHeight);
    if (k - areaTop >= minHeight) {
        const float e = (bottom - k) - (top - areaTop);
        frame->y = areaTop;
        frame->height -= e;
        *tableHeightOut -= e;
        *visibleTableHeight -= e;
        return;
    }
    const float margins = keyboardAvoidance == kAvoidanceShrink ? 2.0f * topMargin : topMargin;
    if (barButtonMode == kButtonTitleRow && areaTop <= k - (minHeight - title - margins)) {
        // The title row goes above the area so that the table keeps its room.
        const float newTop = areaTop - title - topMargin;
        const float newBottom = k + (keyboardAvoidance == kAvoidanceShrink ? topMargin : 0.0f);
        frame->y = newTop;
        frame->height = newBottom - newTop;
        *tableHeightOut = std::max(0.0f, frame->height - 2.0f * topMargin);
        *visibleTableHeight = *tableHeightOut;
        return;
    }
    frame->y = areaTop;
    frame->height = minHeight;
    *tableHeightOut = std::max(0.0f, minHeight - title - 2.0f * topMargin);
    *visibleTableHeight = std::min(*tableHeightOut, k - (title + frame->y + topMargin));
}

bool TableModalBar::isKeyboardLayoutChanged(const Rectangle& frame, float newTableHeight, bool compareOffset,
                                            const Vector& contentOffset) {
    if (keyboardAnimation == nullptr || !keyboardAnimation->isRunning()) {
        return true;
    }
    return !(keyboardAnimation->endFrame == frame && keyboardAnimation->endContentHeight == newTableHeight &&
             (!compareOffset || keyboardAnimation->endScroll == contentOffset));
}

Vector TableModalBar::getContentOffsetForEditingControl(const Vector& viewport) {
    if (editingControl == nullptr || editingControl == getBottomEditField()) {
        return table->getScrollOffset();
    }
    return table->getScrollOffsetToShowComponent(viewport, *editingControl);
}

void TableModalBar::setEditingControl(Component* control) {
    if (control == editingControl) {
        return;
    }
    editingControl = control;
    if (keyboardAvoidance == kAvoidanceOff) {
        return;
    }
    Rectangle frame;
    float newTableHeight = tableHeight;
    float visible = tableHeight;
    calculateFrame(isKeyboardShown, keyboardFrame, &frame, &newTableHeight, &visible);
    if (frame.state != Rectangle::kStateNormal) {
        return;
    }
    TableFrameHolder* holder = getTableFrame();
    const Vector offset = getContentOffsetForEditingControl(Vector(holder->getWidth(), visible));
    if (keyboardAnimation == nullptr || !keyboardAnimation->isRunning()) {
        applyFrame(keyboardFrame, frame, newTableHeight, true, offset, true);
    } else {
        keyboardAnimation->endFrame = frame;
        keyboardAnimation->endContentHeight = newTableHeight;
        keyboardAnimation->endScroll = offset;
    }
}

void TableModalBar::applyFrame(const Rectangle& keyboard, const Rectangle& frame, float newTableHeight, bool scroll,
                               const Vector& contentOffset, bool animated) {
    stopAnimation();
    keyboardFrame = keyboard;
    setSize(Vector(frame.width, frame.height), true);
    setPosition(Vector(frame.x, frame.y), true);
    tableHeight = newTableHeight;
    layoutSubComponents();
    setNeedsLayout(false);
    if (scroll) {
        table->layoutIfNeeded();
        if (table->getScrollOffset() != contentOffset) {
            table->stopScrolling();
            table->setScrollOffset(contentOffset, animated, true);
        }
    }
    if (GlState* gl = GlState::getInstance()) {
        gl->requestRender(1);
    }
}

void TableModalBar::onEditableTextStartEditing(EditableText* text) { setEditingControl(dynamic_cast<Component*>(text)); }

void TableModalBar::onEditableTextEndEditing(EditableText* text) { setEditingControl(nullptr); }

void TableModalBar::onEditableTextTouchKeyboardShow(EditableText* text) {
    isKeyboardShown = true;
    if (keyboardAvoidance != kAvoidanceOff) {
        updateLayout();
    }
}

void TableModalBar::onEditableTextTouchKeyboardHide(EditableText* text) {
    isKeyboardShown = false;
    keyboardFrame = Rectangle();
    if (keyboardAvoidance != kAvoidanceOff) {
        updateLayout();
    }
}

void TableModalBar::onEditableTextTouchKeyboardFrameChanged(EditableText* text, const Rectangle& keyboard) {
    if (keyboardAvoidance == kAvoidanceOff) {
        return;
    }
    const bool animating = keyboardAnimation != nullptr && keyboardAnimation->isRunning();
    if (keyboard == keyboardFrame && !animating) {
        return;
    }
    isKeyboardAnimating = false;
    keyboardFrame = keyboard;
    Rectangle frame;
    float newTableHeight = tableHeight;
    calculateFrame(true, keyboard, &frame, &newTableHeight, nullptr);
    TableFrameHolder* holder = getTableFrame();
    const Vector offset = getContentOffsetForEditingControl(holder->getSize());
    if (frame.state == Rectangle::kStateNormal && isKeyboardLayoutChanged(frame, newTableHeight, true, offset)) {
        applyFrame(keyboard, frame, newTableHeight, editingControl != nullptr, offset, false);
    }
}

void TableModalBar::onEditableTextTouchKeyboardFrameChanging(EditableText* text, const Rectangle& from,
                                                             const Rectangle& to, double duration) {
    if (keyboardAvoidance == kAvoidanceOff || to == keyboardFrame) {
        return;
    }
    keyboardFrame = to;
    Rectangle endFrame;
    float endTableHeight = tableHeight;
    float visible = tableHeight;
    calculateFrame(true, to, &endFrame, &endTableHeight, &visible);
    if (endFrame.state != Rectangle::kStateNormal) {
        return;
    }
    const Vector offset = getContentOffsetForEditingControl(Vector(getTableFrame()->getWidth(), visible));
    const bool scroll = editingControl != nullptr;
    if (!(duration > 0.0)) {
        if (isKeyboardLayoutChanged(endFrame, endTableHeight, true, offset)) {
            applyFrame(to, endFrame, endTableHeight, scroll, offset, false);
        }
        return;
    }
    if (!isKeyboardLayoutChanged(endFrame, endTableHeight, true, offset)) {
        return;
    }
    stopAnimation();
    Rectangle startFrame;
    float startTableHeight = tableHeight;
    calculateFrame(true, from, &startFrame, &startTableHeight, nullptr);
    AnimationManager* manager = getAnimationManager();
    if ((startFrame == endFrame && startTableHeight == endTableHeight) || manager == nullptr) {
        applyFrame(to, endFrame, endTableHeight, scroll, offset, false);
        return;
    }
    setSize(Vector(startFrame.width, startFrame.height), true);
    setPosition(Vector(startFrame.x, startFrame.y), true);
    tableHeight = startTableHeight;
    layoutSubComponents();
    setNeedsLayout(false);
    auto animation = std::make_unique<TableModalBarAnimation>(getWeak<Component>(), duration);
    animation->startFrame = startFrame;
    animation->endFrame = endFrame;
    animation->startContentHeight = startTableHeight;
    animation->endContentHeight = endTableHeight;
    if (scroll) {
        animation->startScroll = table->getScrollOffset();
        animation->endScroll = offset;
    }
    animation->setListener(this);
    isKeyboardAnimating = true;
    isKeyboardAnimationPending = true;
    keyboardAnimation = animation.get();
    manager->startAnimation(std::move(animation));
}

void TableModalBar::onAnimationEnded(Animation* animation) {
    if (animation != nullptr && animation == keyboardAnimation) {
        keyboardAnimation = nullptr;
        isKeyboardAnimating = false;
        isKeyboardAnimationPending = false;
        return;
    }
    Window::onAnimationEnded(animation);
}

}  // namespace brelo

#include "brelo/ui/window/TablePopupWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/animation/TablePopupWindowAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/control/EditableText.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/table/TableRow.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/TableFrameHolder.h"
#include "brelo/ui/window/WindowDisposal.h"

namespace brelo {

TablePopupWindow::TablePopupWindow(View* view, int32_t id, Component* anchor, Weak<AbsWindowEventListener> windowListener,
                                   TablePopupWindowEventListener* listener, int preferredArrowDirection, float width)
    : PopupWindow(view, id, anchor, preferredArrowDirection, false) {
    createTable(id);
    rowWidth = width;
    if (width == 0.0f && anchor != nullptr) {
        // An anchor narrower than the margins leaves no room, never a negative width.
        rowWidth = std::max(anchor->getWidth() - getWindowMargin(kSideLeft) - getWindowMargin(kSideRight), 0.0f);
    }
    addEventListener(windowListener);
    eventListener = listener;
    tableLayout = std::make_unique<TableLayout>(table, rowWidth, this);
}

TablePopupWindow::TablePopupWindow(View* view, int32_t id, const Vector& anchorPoint,
                                   Weak<AbsWindowEventListener> windowListener, TablePopupWindowEventListener* listener,
                                   float width, int preferredArrowDirection)
    : PopupWindow(view, id, anchorPoint, preferredArrowDirection, false) {
    createTable(id);
    rowWidth = width;
    addEventListener(windowListener);
    eventListener = listener;
    tableLayout = std::make_unique<TableLayout>(table, rowWidth, this);
}

TablePopupWindow::~TablePopupWindow() {
    tableLayout.reset();
}

void TablePopupWindow::createTable(int32_t id) {
    sectionSpacing = kDefaultSectionSpacing;
    auto frame = std::make_unique<TableFrameHolder>(id);
    table = frame->getTable();
    tableFrame = addChild(std::move(frame));
    Color separator;
    table->setSeparatorColor(ThemeValueTable::getInstance()->getColor(separator, kThemeSeparatorColor));
}

TableFrameHolder* TablePopupWindow::getTableFrame() const {
    return static_cast<TableFrameHolder*>(tableFrame.get());
}

// Header, footer and rows.

Weak<Control> TablePopupWindow::setHeaderControl(std::unique_ptr<Control> control) {
    if (headerControl != nullptr || !control) {
        return {};
    }
    headerControl = control.get();
    addChild(std::move(control));
    setNeedsLayout(true);
    return headerControl->getWeak<Control>();
}

Weak<Control> TablePopupWindow::setFooterControl(std::unique_ptr<Control> control) {
    if (footerControl != nullptr || !control) {
        return {};
    }
    footerControl = control.get();
    addChild(std::move(control));
    setNeedsLayout(true);
    return footerControl->getWeak<Control>();
}

int TablePopupWindow::getItemCount() const {
    return table->getRowCount();
}

TableItem* TablePopupWindow::getItem(int index) const {
    if (index < 0 || index >= table->getRowCount()) {
        return nullptr;
    }
    return table->getItem(0, index);
}

TableItem* TablePopupWindow::getItemById(int32_t id) const {
    return table->findItemById(id);
}

int TablePopupWindow::getItemIndex(TableItem* item) const {
    if (item == nullptr) {
        return -1;
    }
    for (int i = 0; i < table->getRowCount(); ++i) {
        if (table->getItem(0, i) == item) {
            return i;
        }
    }
    return -1;
}

TableItem* TablePopupWindow::getSelectedItem() const {
    return table->getSelectedItem();
}

void TablePopupWindow::removeAllRows() {
    table->removeAllRows();
}

void TablePopupWindow::clearSelection() {
    table->setSelectedItem(nullptr, false, true);
}

Vector TablePopupWindow::getTableContentOffset() const {
    return table->getScrollOffset();
}

void TablePopupWindow::setTableContentOffset(const Vector& offset, bool animated) {
    table->layoutIfNeeded();
    table->setScrollOffset(offset, animated, true);
}

TableItem* TablePopupWindow::scrollToItem(int index) {
    table->layoutIfNeeded();
    if (index < 0 || index >= table->getRowCount()) {
        return nullptr;
    }
    return table->selectItemAt(0, index, true, true);
}

TableItem* TablePopupWindow::scrollToItemOf(TableItem* item) {
    return scrollToItem(table->getRowIndexOfItem(item));
}

void TablePopupWindow::scrollToSelectedItem(bool animated) {
    if (table->getSelectedItem() != nullptr) {
        table->scrollToSelectedItem(animated);
    }
}

void TablePopupWindow::scrollRectToVisible(const Rectangle& rect, bool animated) {
    table->scrollToShow(rect, animated);
}

Rectangle TablePopupWindow::getLastRowFrame() {
    table->layoutIfNeeded();
    if (table->getRowCount() == 0) {
        return Rectangle();
    }
    TableRow* row = table->getRow(table->getRowCount() - 1);
    return Rectangle(row->getPosition(), row->getSize());
}

void TablePopupWindow::setRowSpacing(float spacing) {
    table->setSeparatorWidth(spacing);
    maximumTableHeight += static_cast<float>(table->getRowCount()) * spacing;
}

void TablePopupWindow::setMinimumTableHeight(float height) {
    if (height != minimumTableHeight) {
        minimumTableHeight = height;
        setNeedsLayout(true);
    }
}

void TablePopupWindow::setMinimumTableSize(float width, float height) {
    if (width != minimumTableWidth || height != minimumTableHeight) {
        minimumTableWidth = width;
        minimumTableHeight = height;
        setNeedsLayout(true);
    }
}

void TablePopupWindow::setIsScrollEnabled(bool value) {
    table->setIsScrollEnabled(value);
}

void TablePopupWindow::setIsTableGestureHandler(bool value) {
    setGestureHandler(value ? table->getWeak<GestureTouchEventListener>() : Weak<GestureTouchEventListener>());
}

void TablePopupWindow::setTableFrameFlag(bool value) {
    if (TableFrameHolder* frame = getTableFrame()) {
        frame->setIsClippingRounded(value);
    }
}

// Geometry.

float TablePopupWindow::getHeaderHeight() const {
    return headerControl != nullptr ? headerControl->getHeight() + sectionSpacing : 0.0f;
}

float TablePopupWindow::getFooterHeight() const {
    return footerControl != nullptr ? footerControl->getHeight() + sectionSpacing : 0.0f;
}

float TablePopupWindow::getTableHorizontalInset() const {
    return table->getPadding(kSideRight) + table->getBorderWidth(kSideRight) + table->getPadding(kSideLeft) +
           table->getBorderWidth(kSideLeft);
}

float TablePopupWindow::getTableVerticalInset() const {
    return table->getPadding(kSideTop) + table->getBorderWidth(kSideTop) + table->getPadding(kSideBottom) +
           table->getBorderWidth(kSideBottom);
}

void TablePopupWindow::calculateFrame(bool withKeyboard, const Rectangle& keyboard, int arrowDirection,
                                      Rectangle* frame, Rectangle* content, float* arrowShift, int* resultDirection) {
    View* view = getScreen();
    if (frame == nullptr || content == nullptr || arrowShift == nullptr || resultDirection == nullptr ||
        view == nullptr) {
        return;
    }
    Vector anchorAt = getAnchorPosition();
    Vector anchorExtent = getAnchorSize();
    float rotation = 0.0f;
    Component* anchor = getAnchorComponent();
    if (anchor != nullptr) {
        anchorAt = anchorPositionInWindow() - view->getPosition() + anchor->getPivot();
        anchorExtent = anchor->getSize();
        rotation = anchor->getRotation();
    }
    const Rectangle area = view->getSafeAreaRectangle();
    if (anchor != nullptr && anchor == view) {
        anchorAt = Vector();
        anchorExtent = Vector(area.width, area.height);
    } else {
        anchorAt = anchorAt - Vector(area.x, area.y);
    }
    const float header = getHeaderHeight();
    const float footer = getFooterHeight();
    const Vector minimum(getTableHorizontalInset() + minimumTableWidth,
                         getTableVerticalInset() + minimumTableHeight + header + footer);
    float tableHeight = fixedTableHeight;
    if (!(fixedTableHeight > 0.0f)) {
        table->layoutIfNeeded();
        tableHeight = std::min(table->getScrollContentHeight(), maximumTableHeight);
    }
    Vector preferred(getTableHorizontalInset() + rowWidth, tableHeight + header + footer + getTableVerticalInset());
    const float m = getArrowMarginForDirection(arrowDirection);
    const float length = getArrowLengthForDirection(arrowDirection);
    const bool side = arrowDirection == kDirectionRight || arrowDirection == kDirectionLeft;
    const Vector limit = getAreaSize();
    if (limit.x > 0.0f) {
        preferred.x = std::max(std::min(preferred.x, limit.x + (side ? length : 0.0f) -
                                                         (getWindowMargin(kSideRight) + m) -
                                                         (getWindowMargin(kSideLeft) + m)),
                               minimum.x);
    }
    if (limit.y > 0.0f) {
        preferred.y = std::max(std::min(preferred.y, limit.y + (side ? 0.0f : length) -
                                                         (getWindowMargin(kSideTop) + m) -
                                                         (getWindowMargin(kSideBottom) + m)),
                               minimum.y);
    }
    int direction = arrowDirection;
    Rectangle placed;
    placeWindow(Vector(area.width, area.height), anchorAt, anchorExtent, minimum, preferred, &placed, content,
                &direction, true);
    placed.x += area.x;
    placed.y += area.y;
    clampFrameAndGetArrowShift(area, placed, anchorAt + Vector(area.x, area.y), anchorExtent, rotation, direction,
                               frame, arrowShift);
    *resultDirection = direction;
    if (withKeyboard && keyboard.state == Rectangle::kStateNormal && keyboard.height > 0.0f) {
        adjustFrameForKeyboard(true, keyboard, area, minimum, preferred, header, frame, content, arrowShift,
                               resultDirection);
    }
}

// Keyboard avoidance.

void TablePopupWindow::adjustFrameForKeyboard(bool enabled, const Rectangle& keyboard, const Rectangle& area,
                                              const Vector& minimum, const Vector& preferred, float headerHeight,
                                              Rectangle* frame, Rectangle* content, float* arrowShift,
                                              int* direction) {
    if (frame == nullptr || content == nullptr || arrowShift == nullptr || direction == nullptr || !enabled ||
        keyboard.state != Rectangle::kStateNormal || keyboard.height <= 0.0f) {
        return;
    }
    const float k = keyboard.y;
    if (frame->y + content->y + content->height < k) {
        return;
    }
    int d = *direction;
    float m = getArrowMarginForDirection(d);
    float length = getArrowLengthForDirection(d);
    float top = getWindowMargin(kSideTop) + m;
    float bottom = getWindowMargin(kSideBottom) + m;
    const float room = k - area.y;
    if (!isAboveAnchorDirection(d)) {
        const float overlap = frame->y + frame->height - k;
        const float c = content->height - overlap;
        if (c > minimum.y) {
            content->height = c;
            if (isBelowAnchorDirection(d)) {
                frame->height = top + c + bottom + length;
            }
        } else if (room > 0.0f) {
            if (d == kDirectionBelow) {
                d = kDirectionBelowFlush;
                *direction = d;
                m = getArrowMarginForDirection(d);
                top = getWindowMargin(kSideTop) + m;
                bottom = getWindowMargin(kSideBottom) + m;
                content->height += length;
                content->y -= length;
                content->state = Rectangle::kStateNormal;
            }
            if (room < minimum.y) {
                content->height = minimum.y;
                frame->height = top + minimum.y + bottom;
                frame->y = (room < minimum.y - headerHeight ? area.y - headerHeight : k - minimum.y) - top;
            } else {
                content->height = room;
                frame->height = room + top + bottom;
                frame->y = bottom + k - frame->height;
            }
        }
    } else if (room > 0.0f) {
        const float contentTop = frame->y + content->y;
        const float contentBottom = contentTop + content->height;
        if (room >= content->height) {
            const float lift = contentBottom - k;
            frame->height += lift;
            frame->y -= lift;
        } else if (k > contentTop && k - contentTop >= minimum.y) {
            content->height = k - contentTop;
        } else if (room < minimum.y) {
            content->height = minimum.y;
            frame->height = top + minimum.y + bottom + length;
            frame->y = bottom + k + length - frame->height;
        } else {
            const float b = frame->y + frame->height;
            const float s = std::max(b - k, length + bottom);
            const float span = b - area.y;
            frame->height = minimum.y < span - top - bottom - length ? span : s + room + top;
            frame->y = b - frame->height;
            if (frame->y == area.y) {
                frame->y = std::floor(area.y - getWindowMargin(kSideTop) + 2.0f * m);
            }
            content->height = k - (frame->y + content->y);
        }
    }
    frame->state = Rectangle::kStateNormal;
    (void)preferred;
}

bool TablePopupWindow::isKeyboardLayoutChanged(const Rectangle& frame, const Rectangle& content, float arrowShift) {
    if (keyboardAnimation == nullptr || getAnimation() != keyboardAnimation) {
        return true;
    }
    return !(keyboardAnimation->endFrame == frame && keyboardAnimation->endContentArea == content &&
             keyboardAnimation->endCentering == arrowShift);
}

Vector TablePopupWindow::getContentOffsetForEditingControl(const Rectangle& content) {
    if (editingControl == nullptr) {
        return getTableContentOffset();
    }
    const Vector viewport(std::floor(content.width),
                          std::floor(std::max(content.height - getHeaderHeight() - getFooterHeight(), 0.0f)));
    editingControl->layoutAncestorsIfNeeded();
    return table->getScrollOffsetToShowComponent(viewport, *editingControl);
}

void TablePopupWindow::setEditingControl(Component* control) {
    if (control == editingControl) {
        return;
    }
    editingControl = control;
    if (control == nullptr) {
        return;
    }
    const Vector offset = getContentOffsetForEditingControl(contentRect);
    const bool animating = keyboardAnimation != nullptr && keyboardAnimation->isRunning();
    table->setScrollOffset(offset, !animating, true);
}

void TablePopupWindow::applyFrame(const Rectangle& keyboard, const Rectangle& frame, const Rectangle& content,
                                  float arrowShift, int direction, bool scroll, const Vector& contentOffset) {
    stopAnimation();
    setCurrentArrowDirection(direction);
    keyboardRect = keyboard;
    setSize(Vector(frame.width, frame.height), true);
    setPosition(Vector(frame.x, frame.y), true);
    contentRect = content;
    setArrowShift(arrowShift);
    if (scroll) {
        layoutSubComponents();
        setNeedsLayout(false);
        table->layoutIfNeeded();
        const Vector now = table->getScrollOffset();
        if (now.x != contentOffset.x || now.y != contentOffset.y) {
            table->stopScrolling();
            table->setScrollOffset(contentOffset, false, true);
        }
    }
    if (View* view = getScreen()) {
        view->setNeedsLayout(true);
    }
}

void TablePopupWindow::onEditableTextStartEditing(EditableText* text) {
    setEditingControl(dynamic_cast<Component*>(text));
}

void TablePopupWindow::onEditableTextEndEditing(EditableText* text) {
    setEditingControl(nullptr);
}

void TablePopupWindow::onEditableTextTouchKeyboardShow(EditableText* text) {
    isKeyboardShown = true;
    updateLayout();
}

void TablePopupWindow::onEditableTextTouchKeyboardHide(EditableText* text) {
    isKeyboardShown = false;
    keyboardRect = Rectangle();
    updateLayout();
}

void TablePopupWindow::onEditableTextTouchKeyboardFrameChanged(EditableText* text, const Rectangle& keyboard) {
    if (!isKeyboardAnimating && keyboard == keyboardRect) {
        return;
    }
    isKeyboardAnimating = false;
    keyboardRect = keyboard;
    Rectangle frame;
    Rectangle content;
    float shift = 0.0f;
    int direction = getRequestedArrowDirection();
    calculateFrame(true, keyboard, getRequestedArrowDirection(), &frame, &content, &shift, &direction);
    const Vector offset = getContentOffsetForEditingControl(content);
    if (isKeyboardLayoutChanged(frame, content, shift)) {
        applyFrame(keyboard, frame, content, shift, direction, editingControl != nullptr, offset);
    }
}

void TablePopupWindow::onEditableTextTouchKeyboardFrameChanging(EditableText* text, const Rectangle& from,
                                                                const Rectangle& to, double duration) {
    if (to == keyboardRect) {
        return;
    }
    keyboardRect = to;
    Rectangle endFrame;
    Rectangle endContent;
    float endShift = 0.0f;
    int endDirection = getRequestedArrowDirection();
    calculateFrame(true, to, getRequestedArrowDirection(), &endFrame, &endContent, &endShift, &endDirection);
    const Vector endOffset = getContentOffsetForEditingControl(endContent);
    const bool scroll = editingControl != nullptr;
    if (!(duration > 0.0)) {
        if (isKeyboardLayoutChanged(endFrame, endContent, endShift)) {
            applyFrame(to, endFrame, endContent, endShift, endDirection, scroll, endOffset);
        }
        return;
    }
    if (!isKeyboardLayoutChanged(endFrame, endContent, endShift)) {
        return;
    }
    stopAnimation();
    Rectangle startFrame;
    Rectangle startContent;
    float startShift = 0.0f;
    int startDirection = getRequestedArrowDirection();
    calculateFrame(true, from, getRequestedArrowDirection(), &startFrame, &startContent, &startShift, &startDirection);
    AnimationManager* manager = getAnimationManager();
    if ((startFrame == endFrame && startContent == endContent && startShift == endShift) || manager == nullptr) {
        applyFrame(to, endFrame, endContent, endShift, endDirection, scroll, endOffset);
        return;
    }
    setCurrentArrowDirection(startDirection);
    setSize(Vector(startFrame.width, startFrame.height), true);
    setPosition(Vector(startFrame.x, startFrame.y), true);
    contentRect = Rectangle(startContent);
    setArrowShift(startShift);
    auto animation = std::make_unique<TablePopupWindowAnimation>(getWeak<Component>(), duration);
    animation->startFrame = startFrame;
    animation->endFrame = endFrame;
    animation->startContentArea = startContent;
    animation->endContentArea = endContent;
    animation->startCentering = startShift;
    animation->endCentering = endShift;
    if (scroll) {
        animation->startScroll = getTableContentOffset();
        animation->endScroll = endOffset;
    }
    animation->setListener(this);
    isKeyboardAnimating = true;
    keyboardAnimation = animation.get();
    manager->startAnimation(std::move(animation));
}

void TablePopupWindow::onAnimationEnded(Animation* animation) {
    if (animation != nullptr && animation == keyboardAnimation) {
        keyboardAnimation = nullptr;
        isKeyboardAnimating = false;
        return;
    }
    PopupWindow::onAnimationEnded(animation);
}

void TablePopupWindow::updateLayout() {
    if (getScreen() == nullptr || isKeyboardAnimating) {
        return;
    }
    Rectangle frame;
    float shift = 0.0f;
    int direction = getRequestedArrowDirection();
    calculateFrame(isKeyboardShown, isAvoidingKeyboard ? keyboardRect : Rectangle(), getRequestedArrowDirection(),
                   &frame, &contentRect, &shift, &direction);
    setCurrentArrowDirection(direction);
    setSize(Vector(frame.width, frame.height), true);
    setPosition(Vector(frame.x, frame.y), true);
    setArrowShift(shift);
}

void TablePopupWindow::layoutSubComponents() {
    if (getScreen() == nullptr) {
        PopupWindow::layoutSubComponents();
        return;
    }
    Vector p(contentRect.x, contentRect.y);
    if (headerControl != nullptr) {
        headerControl->setPosition(p, true);
        headerControl->setWidth(contentRect.width, true);
    }
    p.y += getHeaderHeight();
    const float tableHeight = std::max(contentRect.height - getHeaderHeight() - getFooterHeight(), 0.0f);
    if (TableFrameHolder* frame = getTableFrame()) {
        frame->setPosition(p, true);
        const Vector size(std::floor(contentRect.width), std::floor(tableHeight));
        if (frame->getSize() != size) {
            frame->setSize(size, true);
            table->scrollToSelectedItem(false);
        }
    }
    p.y += tableHeight + sectionSpacing;
    if (footerControl != nullptr) {
        footerControl->setPosition(p, true);
        footerControl->setWidth(contentRect.width, true);
    }
    PopupWindow::layoutSubComponents();
    if (pendingContentOffset != Vector()) {
        setTableContentOffset(pendingContentOffset, false);
        pendingContentOffset = Vector();
    }
}

void TablePopupWindow::clearEventListeners() {
    PopupWindow::clearEventListeners();
    eventListener = nullptr;
}

// Saved state: the table's offset only.

void TablePopupWindow::saveState(DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    const Vector offset = getTableContentOffset();
    out->writeFloat(offset.x);
    out->writeFloat(offset.y);
}

void TablePopupWindow::restoreState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    const float x = in->readFloat();
    const float y = in->readFloat();
    if (!std::isfinite(x) || !std::isfinite(y)) {
        throw Exception(kErrorDamagedState, String(U"Damaged window state: geometry"));
    }
    setTableContentOffset(Vector(x, y), false);
}

// Keys go to every listener of the window.

template <typename Call>
bool TablePopupWindow::askListeners(Call call) {
    bool taken = false;
    forEachListener([&taken, &call](AbsWindowEventListener* listener) {
        if (call(listener)) {
            taken = true;
        }
    });
    return taken;
}

bool TablePopupWindow::onKeyDown(int keyCode, double time) {
    return askListeners([this, keyCode, time](AbsWindowEventListener* l) { return l->onWindowKeyDown(this, keyCode, time); });
}

bool TablePopupWindow::onKeyPress(int keyCode, int value, double time) {
    return askListeners(
        [this, keyCode, value, time](AbsWindowEventListener* l) { return l->onWindowKeyPress(this, keyCode, value, time); });
}

bool TablePopupWindow::onKeyUp(int keyCode, int value, double time) {
    return askListeners(
        [this, keyCode, value, time](AbsWindowEventListener* l) { return l->onWindowKeyUp(this, keyCode, value, time); });
}

// Item notifications.

void TablePopupWindow::closeFromItem() {
    // The tapped item, its row and table are still in use up the stack.
    WindowDisposal::deleteLater(close(true));
}

void TablePopupWindow::onTableItemTapBeforeSelect(TableItem* item, const Vector& position) {
    if (eventListener != nullptr) {
        eventListener->onTablePopupWindowItemTapBeforeSelect(this, item, position);
    }
    if (closeMode == kCloseOnSelectedTap && item != nullptr && item->getIsSelected()) {
        closeFromItem();
    }
}

void TablePopupWindow::onTableItemTap(TableItem* item, const Vector& position) {
    if (eventListener != nullptr) {
        eventListener->onTablePopupWindowItemTap(this, item, position);
    }
    if (closeMode == kCloseOnTap) {
        closeFromItem();
    }
}

void TablePopupWindow::onTableItemDoubleTap(TableItem* item, const Vector& position) {
    if (eventListener != nullptr) {
        eventListener->onTablePopupWindowItemDoubleTap(this, item, position);
    }
    if (closeMode == kCloseOnSelectedTap) {
        closeFromItem();
    }
}

void TablePopupWindow::onTableItemLongPress(TableItem* item, const Vector& position) {
    if (eventListener != nullptr) {
        eventListener->onTablePopupWindowItemLongPress(this, item, position);
    }
}

}  // namespace brelo

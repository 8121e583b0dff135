#include "brelo/ui/window/TablePanel.h"

#include <algorithm>
#include <cmath>

#include "brelo/animation/TablePanelAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/gl/GlState.h"
#include "brelo/ui/control/EditableText.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/PopupWindow.h"
#include "brelo/ui/window/WindowDisposal.h"

namespace brelo {

TablePanel::TablePanel(PopupWindow* window, View* view, int32_t id, float tableWidth)
    : Panel(id), window(window), tableWidth(tableWidth) {
    setView(view);
    auto made = std::make_unique<TableControl>(id);
    table = made.get();
    addChild(std::move(made));
    tableLayout = std::make_unique<TableLayout>(table, tableWidth, this);
}

TablePanel::~TablePanel() {
    tableLayout.reset();
}

// Content.

void TablePanel::setContentRect(const Vector& position, const Vector& size) {
    contentRect = Rectangle(position, size);
}

void TablePanel::setTableWidth(float width) {
    tableWidth = width;
    tableLayout->setWidth(width);
}

Weak<Control> TablePanel::setHeaderControl(std::unique_ptr<Control> control) {
    if (headerControl != nullptr || !control) {
        return {};
    }
    headerControl = control.get();
    addChild(std::move(control));
    setNeedsLayout(true);
    return headerControl->getWeak<Control>();
}

Vector TablePanel::getTableContentOffset() const { return table->getScrollOffset(); }

void TablePanel::setTableContentOffset(const Vector& offset, bool animated) {
    table->layoutIfNeeded();
    table->setScrollOffset(offset, animated, true);
}

Component* TablePanel::getTable() const { return table; }

Component* TablePanel::getHostWindow() const { return window; }

float TablePanel::getHeaderHeight() const {
    return headerControl != nullptr ? headerControl->getHeight() + headerGap : 0.0f;
}

float TablePanel::getTableHorizontalInset() const {
    return table->getPadding(kSideLeft) + table->getBorderWidth(kSideLeft) + table->getPadding(kSideRight) +
           table->getBorderWidth(kSideRight);
}

float TablePanel::getTableVerticalInset() const {
    return table->getPadding(kSideTop) + table->getBorderWidth(kSideTop) + table->getPadding(kSideBottom) +
           table->getBorderWidth(kSideBottom);
}

void TablePanel::layoutSubComponents() {
    if (getView() == nullptr) {
        return;
    }
    float g = 0.0f;
    if (headerControl != nullptr) {
        headerControl->setPosition(contentRect.x, contentRect.y, true);
        headerControl->setWidth(contentRect.width, true);
        g = headerControl->getHeight() + headerGap;
    }
    table->setPosition(contentRect.x, contentRect.y + g, true);
    const float t = std::max(0.0f, contentRect.height - g);
    if (table->getWidth() != contentRect.width || table->getHeight() != t) {
        table->setSize(std::floor(contentRect.width), std::floor(t), true);
        table->scrollToSelectedItem(false);
    }
    Panel::layoutSubComponents();
}

// The host window's frame.

void TablePanel::calculateFrame(bool withKeyboard, const Rectangle& keyboard, int preferredDirection,
                                Rectangle* frame, Rectangle* content, float* arrowShift, int* direction) {
    auto* view = dynamic_cast<View*>(getView());
    if (frame == nullptr || content == nullptr || arrowShift == nullptr || direction == nullptr || view == nullptr ||
        window == nullptr) {
        return;
    }
    Vector anchorAt = window->getAnchorPosition();
    Vector anchorExtent = window->getAnchorSize();
    float rotation = 0.0f;
    Component* anchor = window->getAnchorComponent();
    if (anchor != nullptr) {
        Vector absolute;
        anchor->getAbsolutePosition(absolute, nullptr);
        anchorAt = absolute - view->getPosition();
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
    const Vector minimum(getTableHorizontalInset() + minimumTableWidth,
                         getTableVerticalInset() + minimumTableHeight + header);
    float tableHeight = fixedTableHeight;
    if (!(fixedTableHeight > 0.0f)) {
        table->layoutIfNeeded();
        tableHeight = std::min(maximumTableHeight, table->getScrollContentHeight());
    }
    Vector size(getTableHorizontalInset() + tableWidth, tableHeight + header + getTableVerticalInset());
    const float m = PopupWindow::getArrowMarginForDirection(preferredDirection);
    const Vector available = window->getAreaSize();
    if (available.x > 0.0f) {
        size.x = std::max(std::min(size.x, available.x - (window->getWindowMargin(kSideLeft) + m) -
                                               (window->getWindowMargin(kSideRight) + m)),
                          minimum.x);
    }
    if (available.y > 0.0f) {
        size.y = std::max(std::min(size.y, PopupWindow::getArrowLengthForDirection(preferredDirection) +
                                               available.y - (window->getWindowMargin(kSideTop) + m) -
                                               (window->getWindowMargin(kSideBottom) + m)),
                          minimum.y);
    }
    int placedDirection = preferredDirection;
    Rectangle placed;
    window->placeWindow(Vector(area.width, area.height), anchorAt, anchorExtent, minimum, size, &placed, content,
                        &placedDirection);
    placed.x += area.x;
    placed.y += area.y;
    window->clampFrameAndGetArrowShift(area, placed, anchorAt + Vector(area.x, area.y), anchorExtent, rotation,
                                       placedDirection, frame, arrowShift);
    *direction = placedDirection;
    if (withKeyboard && keyboard.state == Rectangle::kStateNormal && keyboard.height > 0.0f) {
        adjustFrameForKeyboard(true, keyboard, area, minimum, size, header, frame, content, arrowShift, direction);
    }
}

void TablePanel::adjustFrameForKeyboard(bool withKeyboard, const Rectangle& keyboard, const Rectangle& area,
                                        const Vector& minimum, const Vector& contentSize, float headerHeight,
                                        Rectangle* frame, Rectangle* content, float* arrowShift, int* direction) {
    if (frame == nullptr || content == nullptr || arrowShift == nullptr || direction == nullptr || !withKeyboard ||
        keyboard.state != Rectangle::kStateNormal || keyboard.height == 0.0f || window == nullptr) {
        return;
    }
    const float k = keyboard.y;
    if (k > frame->y + content->y + content->height) {
        return;
    }
    int d = *direction;
    if (d == PopupWindow::kDirectionRight || d == PopupWindow::kDirectionLeft) {
        return;
    }
    float m = PopupWindow::getArrowMarginForDirection(d);
    const float length = PopupWindow::getArrowLengthForDirection(d);
    float top = window->getWindowMargin(kSideTop) + m;
    float bottom = window->getWindowMargin(kSideBottom) + m;
    const float space = k - area.y;
    if (d != PopupWindow::kDirectionAbove) {
        const float visible = k - frame->y - content->y;
        if (visible > minimum.y) {
            content->height = visible;
            return;
        }
        if (space <= 0.0f) {
            return;
        }
        if (d == PopupWindow::kDirectionBelow) {
            // The arrow's room goes to the content once the window leaves its anchor.
            d = PopupWindow::kDirectionBelowFlush;
            *direction = d;
            m = PopupWindow::getArrowMarginForDirection(d);
            top = window->getWindowMargin(kSideTop) + m;
            bottom = window->getWindowMargin(kSideBottom) + m;
            content->height += length;
            content->y -= length;
        }
        if (space >= minimum.y) {
            content->height = space;
            frame->height = space + top + bottom;
            frame->y = k + bottom - frame->height;
        } else {
            content->height = minimum.y;
            frame->height = top + minimum.y + bottom;
            frame->y = space >= minimum.y - headerHeight ? k - minimum.y - top : area.y - headerHeight - top;
        }
    } else {
        if (space <= 0.0f) {
            return;
        }
        const float contentTop = frame->y + content->y;
        if (space >= content->height) {
            const float overlap = contentTop + content->height - k;
            frame->height += overlap;
            frame->y -= overlap;
        } else if (k > contentTop && k - contentTop >= minimum.y) {
            content->height = k - contentTop;
            return;
        } else if (space < minimum.y) {
            content->height = minimum.y;
            frame->height = top + minimum.y + bottom + length;
            frame->y = k + bottom + length - frame->height;
        } else {
            const float b = frame->y + frame->height;
            const float height =
                b - area.y - top - bottom - length > minimum.y ? b - area.y : std::max(b - k, length + bottom) + space + top;
            frame->y = b - height;
            frame->height = height;
            if (frame->y == area.y) {
                frame->y = std::floor(area.y - window->getWindowMargin(kSideTop) + 2.0f * m);
            }
            content->height = k - (frame->y + content->y);
        }
    }
    frame->state = Rectangle::kStateNormal;
    (void)contentSize;
}

void TablePanel::calculateForWindow(const Rectangle& keyboard, Rectangle* frame, Rectangle* content, float* shift,
                                    int* direction) {
    *direction = window->getRequestedArrowDirection();
    calculateFrame(true, keyboard, window->getRequestedArrowDirection(), frame, content, shift, direction);
}

void TablePanel::updateWindowFrame() {
    if (getView() == nullptr || window == nullptr || isKeyboardAnimating) {
        return;
    }
    Rectangle frame;
    float shift = 0.0f;
    int direction = window->getRequestedArrowDirection();
    calculateFrame(isAvoidingKeyboard && isKeyboardShown, isAvoidingKeyboard ? keyboardRect : Rectangle(),
                   window->getRequestedArrowDirection(), &frame, &contentRect, &shift, &direction);
    window->setCurrentArrowDirection(direction);
    window->setSize(Vector(frame.width, frame.height), true);
    window->setPosition(Vector(frame.x, frame.y), true);
    window->setArrowShift(shift);
}

// Keyboard avoidance.

bool TablePanel::isKeyboardLayoutChanged(const Rectangle& frame, const Rectangle& content, float arrowShift) {
    if (keyboardAnimation == nullptr || getAnimation() != keyboardAnimation) {
        return true;
    }
    return !(keyboardAnimation->endFrame == frame && keyboardAnimation->endContentArea == content &&
             keyboardAnimation->endCentering == arrowShift);
}

Vector TablePanel::getContentOffsetForEditingControl(const Rectangle& content) {
    if (editingControl == nullptr) {
        return table->getScrollOffset();
    }
    const Vector viewport(std::floor(content.width), std::floor(std::max(0.0f, content.height - getHeaderHeight())));
    return table->getScrollOffsetToShowComponent(viewport, *editingControl);
}

void TablePanel::setEditingControl(Component* control) {
    if (control == editingControl) {
        return;
    }
    editingControl = control;
    if (control == nullptr) {
        return;
    }
    const bool animating = keyboardAnimation != nullptr && getAnimation() == keyboardAnimation;
    table->setScrollOffset(getContentOffsetForEditingControl(contentRect), !animating, true);
}

void TablePanel::applyFrame(const Rectangle& keyboard, const Rectangle& frame, const Rectangle& content,
                            float arrowShift, int direction, bool scroll, const Vector& contentOffset) {
    stopAnimation();
    if (window != nullptr) {
        window->setCurrentArrowDirection(direction);
    }
    keyboardRect = keyboard;
    if (window != nullptr) {
        window->setSize(Vector(frame.width, frame.height), true);
        window->setPosition(Vector(frame.x, frame.y), true);
    }
    contentRect = content;
    if (window != nullptr) {
        window->setArrowShift(arrowShift);
    }
    if (scroll) {
        layoutSubComponents();
        setNeedsLayout(false);
        table->layoutIfNeeded();
        if (table->getScrollOffset() != contentOffset) {
            table->stopScrolling();
            table->setScrollOffset(contentOffset, false, true);
        }
    }
    if (GlState* gl = GlState::getInstance()) {
        gl->requestRender(1);
    }
}

void TablePanel::onEditableTextStartEditing(EditableText* text) { setEditingControl(dynamic_cast<Component*>(text)); }

void TablePanel::onEditableTextEndEditing(EditableText* text) { setEditingControl(nullptr); }

void TablePanel::onEditableTextTouchKeyboardShow(EditableText* text) {
    isKeyboardShown = true;
    if (window != nullptr) {
        window->updateLayout();
    }
}

void TablePanel::onEditableTextTouchKeyboardHide(EditableText* text) {
    isKeyboardShown = false;
    keyboardRect = Rectangle();
    if (window != nullptr) {
        window->updateLayout();
    }
}

void TablePanel::onEditableTextTouchKeyboardFrameChanged(EditableText* text, const Rectangle& keyboard) {
    if (window == nullptr || (!isKeyboardAnimating && keyboard == keyboardRect)) {
        return;
    }
    isKeyboardAnimating = false;
    keyboardRect = keyboard;
    Rectangle frame;
    Rectangle content;
    float shift = 0.0f;
    int direction = 0;
    calculateForWindow(keyboard, &frame, &content, &shift, &direction);
    const Vector offset = getContentOffsetForEditingControl(content);
    if (isKeyboardLayoutChanged(frame, content, shift)) {
        applyFrame(keyboard, frame, content, shift, direction, editingControl != nullptr, offset);
    }
}

void TablePanel::onEditableTextTouchKeyboardFrameChanging(EditableText* text, const Rectangle& from,
                                                          const Rectangle& to, double duration) {
    if (window == nullptr || to == keyboardRect) {
        return;
    }
    keyboardRect = to;
    Rectangle endFrame;
    Rectangle endContent;
    float endShift = 0.0f;
    int endDirection = 0;
    calculateForWindow(to, &endFrame, &endContent, &endShift, &endDirection);
    const Vector offset = getContentOffsetForEditingControl(endContent);
    const bool scroll = editingControl != nullptr;
    if (!(duration > 0.0)) {
        if (isKeyboardLayoutChanged(endFrame, endContent, endShift)) {
            applyFrame(to, endFrame, endContent, endShift, endDirection, scroll, offset);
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
    int startDirection = 0;
    calculateForWindow(from, &startFrame, &startContent, &startShift, &startDirection);
    AnimationManager* manager = getAnimationManager();
    if ((startFrame == endFrame && startContent == endContent && startShift == endShift) || manager == nullptr) {
        applyFrame(to, endFrame, endContent, endShift, endDirection, scroll, offset);
        return;
    }
    // The window keeps the start's arrow until the animation reaches the end's frame.
    window->setCurrentArrowDirection(startDirection);
    animationEndDirection = endDirection;
    window->setSize(Vector(startFrame.width, startFrame.height), true);
    window->setPosition(Vector(startFrame.x, startFrame.y), true);
    contentRect = startContent;
    window->setArrowShift(startShift);
    auto animation = std::make_unique<TablePanelAnimation>(this, duration);
    animation->startFrame = startFrame;
    animation->endFrame = endFrame;
    animation->startContentArea = startContent;
    animation->endContentArea = endContent;
    animation->startCentering = startShift;
    animation->endCentering = endShift;
    if (scroll) {
        animation->startScroll = table->getScrollOffset();
        animation->endScroll = offset;
    }
    animation->setListener(this);
    isKeyboardAnimating = true;
    keyboardAnimation = animation.get();
    manager->startAnimation(std::move(animation));
}

void TablePanel::onAnimationEnded(Animation* animation) {
    if (animation != nullptr && animation == keyboardAnimation) {
        // A plain popup host has no centring setter for the animation: the end shift is
        // given at the end.
        if (window != nullptr) {
            window->setCurrentArrowDirection(animationEndDirection);
            window->setArrowShift(keyboardAnimation->endCentering);
        }
        keyboardAnimation = nullptr;
        isKeyboardAnimating = false;
    }
}

// Item taps.

void TablePanel::closeWindowFromItem() {
    if (window == nullptr) {
        return;
    }
    // The tapped item, its row and table are in use until the handler returns.
    WindowDisposal::deleteLater(window->close(true));
}

void TablePanel::onTableItemTapBeforeSelect(TableItem* item, const Vector& position) {
    if (closeMode == kCloseOnSelectedTap && item != nullptr && item->getIsSelected()) {
        closeWindowFromItem();
    }
}

void TablePanel::onTableItemTap(TableItem* item, const Vector& position) {
    if (closeMode == kCloseOnTap) {
        closeWindowFromItem();
    }
}

void TablePanel::onTableItemDoubleTap(TableItem* item, const Vector& position) {
    if (closeMode == kCloseOnSelectedTap) {
        closeWindowFromItem();
    }
}

}  // namespace brelo

#include "brelo/ui/window/MessagePopupWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/component/Component.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/view/View.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

const Color kWhite(255, 255, 255, 255);

}  // namespace

MessagePopupWindow::MessagePopupWindow(View* view, Component* anchor, float maximumWidth, String text, int buttonId,
                                       ButtonBaseEventListener* listener, int arrowDirection, bool allowFlip)
    : PopupWindow(view, 0, anchor, arrowDirection, true) {
    initializeMessage(maximumWidth, std::move(text), buttonId, listener, allowFlip);
}

MessagePopupWindow::MessagePopupWindow(View* view, const Vector& point, float maximumWidth, String text,
                                       int buttonId, ButtonBaseEventListener* listener, int arrowDirection,
                                       bool allowFlip)
    : PopupWindow(view, 0, point, arrowDirection, true) {
    initializeMessage(maximumWidth, std::move(text), buttonId, listener, allowFlip);
}

MessagePopupWindow::~MessagePopupWindow() = default;

void MessagePopupWindow::initializeMessage(float maximumWidth, String text, int buttonId,
                                           ButtonBaseEventListener* listener, bool allowFlip) {
    isFlipAllowed = allowFlip;
    maximumTextWidth = maximumWidth;
    textWidth = 0.0f;
    messageLabel = std::make_unique<Label>();
    messageLabel->setLabelType(Label::kLabelTypeLineBreak);
    messageLabel->setLineSpacing(kLineSpacing);
    messageLabel->setText(std::move(text));
    messageLabel->setFontSize(kFontSize);
    messageLabel->setTextColor(kWhite);
    messageLabel->setVerticalAlignment(Label::kVerticalAlignmentMiddle);
    messageLabel->setHorizontalAlignment(Label::kHorizontalAlignmentLeft);
    messageLabel->setView(getView());
    spacing = kDefaultSpacing;
    if (buttonId > 0) {
        auto made = std::make_unique<Button>(buttonId);
        made->setColorScheme(Button::kSchemeCustom);
        made->setBackgroundSpriteId(kButtonSprite);
        made->setPressedBackgroundSpriteId(kButtonSprite);
        made->setBackgroundCornerSize(kButtonCornerSize);
        made->setTextColor(kWhite);
        made->setPressedTextColor(kWhite);
        made->setButtonType(Button::kTypeText);
        made->setText(StringUtil::localize(String(U"OK")));
        made->setFontSize(kButtonTextSize);
        made->setSize(kButtonWidth, kButtonHeight, false);
        made->setEventListener(listener);
        button = made.get();
        addChild(std::move(made));
        // Its owner closes it from the button: outside taps no longer come to it.
        setFlag(kFlagOutsideTouch, false);
        hasButton = true;
    }
    setWindowMargin(spacing - getArrowMargin());
}

void MessagePopupWindow::setAnchor(Component* anchor, int arrowDirection, bool allowFlip) {
    setAnchorComponent(anchor);
    PopupWindow::setArrowDirection(arrowDirection);
    isFlipAllowed = allowFlip;
    updateLayout();
}

void MessagePopupWindow::setAnchorPoint(Vector point, int arrowDirection, bool allowFlip) {
    PopupWindow::setAnchorPoint(point);
    PopupWindow::setArrowDirection(arrowDirection);
    isFlipAllowed = allowFlip;
    updateLayout();
}

void MessagePopupWindow::setCornerControl(std::unique_ptr<Control> control) {
    if (!control) {
        return;
    }
    cornerControl = control.get();
    addChild(std::move(control));
}

void MessagePopupWindow::setTextColor(const Color& color) {
    messageLabel->setTextColor(color);
}

void MessagePopupWindow::drawBackground() {
    PopupWindow::drawBackground();
    messageLabel->drawCore();
}

void MessagePopupWindow::onTap(const PointerPosition& position, double time) {
    if (!isAcceptingEvents()) {
        return;
    }
    // Message popups stay open: their owner closes them.
    Component::onTap(position, time);
}

void MessagePopupWindow::setAlpha(float value) {
    PopupWindow::setAlpha(value);
    messageLabel->setAlpha(getAlpha());
}

void MessagePopupWindow::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    PopupWindow::setView(view);
    messageLabel->setView(view);
}

void MessagePopupWindow::layoutText() {
    View* view = getScreen();
    if (view == nullptr) {
        return;
    }
    const float area = view->getSafeAreaRectangle().width;
    const float left = getInset(kSideLeft);
    const float right = getInset(kSideRight);
    const float width = std::min(maximumTextWidth, std::max(area - 2.0f * spacing - left - right, 0.0f));
    if (width != textWidth) {
        textWidth = width;
        messageLabel->sizeToFit(width);
        // The label keeps the width it wraps at; only its height follows the text.
        messageLabel->setWidth(width, true);
    }
    const float arrow = getArrowLength();
    const float labelHeight = std::ceil(messageLabel->getHeight());
    const float height = hasButton ? 3.0f * spacing + labelHeight + std::ceil(button->getHeight())
                                   : labelHeight + 2.0f * spacing;
    setSize(Vector(std::ceil(messageLabel->getWidth()) + 2.0f * spacing + left + right,
                   height + arrow + getInset(kSideTop) + getInset(kSideBottom)),
            true);
}

void MessagePopupWindow::calculateFrame(Rectangle* frame, int* direction, Vector* anchorAt, Vector* anchorExtent,
                                        float* anchorRotation) {
    View* view = getScreen();
    Vector p = getAnchorPosition();
    Vector z = getAnchorSize();
    float rotation = 0.0f;
    Component* anchor = getAnchorComponent();
    if (anchor != nullptr) {
        p = anchorPositionInWindow();
        if (view != nullptr) {
            p = p - view->getPosition();
        }
        z = anchor->getSize();
        rotation = anchor->getRotation();
    }
    const Rectangle area = view != nullptr ? view->getSafeAreaRectangle() : Rectangle();
    const Vector content(messageLabel->getWidth(),
                         messageLabel->getHeight() + (hasButton ? spacing + button->getHeight() : 0.0f));
    if (anchor != nullptr && anchor == view) {
        p.y = area.height / 2.0f - getArrowMarginForDirection(getRequestedArrowDirection());
        z = Vector(area.width, area.height);
    } else {
        p = p - Vector(area.x, area.y);
    }
    Rectangle placed;
    Rectangle contentFrame;
    int chosen = getRequestedArrowDirection();
    placeWindow(Vector(area.width, area.height), p, z, content, content, &placed, &contentFrame, &chosen,
                isFlipAllowed);
    placed.x += area.x;
    placed.y += area.y;
    *frame = placed;
    *direction = chosen;
    *anchorAt = p + Vector(area.x, area.y);
    *anchorExtent = z;
    *anchorRotation = rotation;
}

void MessagePopupWindow::updateLayout() {
    View* view = getScreen();
    layoutText();
    if (view == nullptr) {
        return;
    }
    const Rectangle area = view->getSafeAreaRectangle();
    Rectangle frame;
    int direction = 0;
    Vector p;
    Vector z;
    float rotation = 0.0f;
    if (cornerControl != nullptr) {
        calculateFrame(&frame, &direction, &p, &z, &rotation);
        const float overflow = frame.width - area.width + 2.0f * spacing + cornerControl->getWidth() / 2.0f;
        if (overflow > 0.0f) {
            maximumTextWidth -= overflow;
            layoutText();
        }
    }
    if (getAnchorKind() == kAnchorNone) {
        return;
    }
    calculateFrame(&frame, &direction, &p, &z, &rotation);
    Rectangle clamped;
    float shift = 0.0f;
    clampFrameAndGetArrowShift(area, frame, p, z, rotation, direction, &clamped, &shift);
    setCurrentArrowDirection(direction);
    setPosition(Vector(clamped.x, clamped.y), true);
    setSize(Vector(clamped.width, clamped.height), true);
    setArrowShift(shift);
}

void MessagePopupWindow::layoutSubComponents() {
    View* view = getScreen();
    if (view == nullptr) {
        PopupWindow::layoutSubComponents();
        return;
    }
    Component* anchor = getAnchorComponent();
    if (anchor != nullptr) {
        if (auto* scroller = dynamic_cast<ScrollableControl*>(anchor->getParent())) {
            scroller->layoutIfNeeded();
            // An anchor scrolled out of the bottom of its list is brought back into view.
            if (anchor->getY() + anchor->getHeight() / 2.0f - scroller->getScrollOffset().y >= scroller->getHeight()) {
                scroller->setScrollOffsetY(anchor->getY() + anchor->getHeight() - scroller->getHeight(), false, true);
            }
        }
    }
    const float m = getArrowMargin();
    if (getAnchorKind() != kAnchorNone) {
        if (cornerControl != nullptr) {
            const Rectangle area = view->getSafeAreaRectangle();
            Rectangle frame;
            int direction = 0;
            Vector p;
            Vector z;
            float rotation = 0.0f;
            calculateFrame(&frame, &direction, &p, &z, &rotation);
            const float half = cornerControl->getWidth() / 2.0f;
            const float right = frame.x + frame.width - (area.x + area.width);
            float left = frame.x - area.x;
            if (right > 0.0f) {
                left -= right;
            }
            Vector position = getPosition();
            if (right + half > 0.0f) {
                if (left - half < 0.0f) {
                    position.x = 0.0f;
                    cornerOnLeft = false;
                } else {
                    cornerOnLeft = true;
                }
            } else {
                cornerOnLeft = false;
            }
            setPosition(position, true);
        }
    }
    layoutText();
    PopupWindow::layoutSubComponents();
    const float top = getIsBelowAnchor() ? getArrowLength() : 0.0f;
    messageLabel->setPosition(Vector(spacing, spacing + top), false);
    if (button != nullptr) {
        button->setPosition(Vector((messageLabel->getWidth() - button->getWidth()) / 2.0f + spacing,
                                   messageLabel->getHeight() + 2.0f * spacing + top),
                            false);
    }
    if (cornerControl != nullptr) {
        const float c = cornerControl->getWidth();
        const float x = cornerOnLeft ? m - c / 2.0f : messageLabel->getWidth() + 2.0f * spacing - c / 2.0f - m;
        cornerControl->setPosition(Vector(x, top - c / 2.0f + m), false);
    }
}

}  // namespace brelo

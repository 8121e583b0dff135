#include "brelo/ui/window/PopupWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/component/Animation.h"
#include "brelo/component/Component.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/GeometryMath.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/WindowDisposal.h"

namespace brelo {

namespace {

// The frame images of both sets, slot by slot: the plain set shares the bottom edge
// between the three bottom-middle slots.
constexpr int32_t kPlainFrame[PopupWindow::kFrameSpriteCount] = {71, 72, 73, 74, 75, 76, 77, 78, 78, 78, 79};
constexpr int32_t kArrowFrame[PopupWindow::kFrameSpriteCount] = {215, 216, 217, 218, 219, 220,
                                                                  221, 222, 223, 224, 225};
constexpr int32_t kMessagePlainOffset = 27;
constexpr int32_t kMessageArrowOffset = 33;

bool usesPlainFrame(int direction) {
    return direction == 0 || direction == 3 || direction == 4;
}

bool isSideDirection(int direction) {
    return direction == PopupWindow::kDirectionRight || direction == PopupWindow::kDirectionLeft;
}

}  // namespace

PopupWindow::PopupWindow(View* view, int32_t id, Component* anchor, int direction, bool messageStyle)
    : AbsWindow(view, id) {
    initializeFrame(messageStyle);
    applyRequestedDirection(direction);
    setCloseAnimationType(kAnimationFade);
    anchorComponent = anchor;
    anchorKind = kAnchorComponent;
    if (anchor != nullptr) {
        anchor->getAbsolutePosition(anchorPosition, nullptr);
        anchorSize = anchor->getSize();
        anchor->addComponentListener(this);
    }
}

PopupWindow::PopupWindow(View* view, int32_t id, Vector point, int direction, bool messageStyle)
    : AbsWindow(view, id) {
    initializeFrame(messageStyle);
    applyRequestedDirection(direction);
    setCloseAnimationType(kAnimationFade);
    anchorKind = kAnchorFixed;
    anchorPosition = point;
}

PopupWindow::~PopupWindow() {
    // The anchor is forgotten first, so that unregistering cannot close the popup.
    Component* anchor = anchorComponent;
    anchorComponent = nullptr;
    isClosedWithAnchor = false;
    if (anchor != nullptr) {
        anchor->removeComponentListener(this, true);
    }
}

void PopupWindow::initializeFrame(bool messageStyle) {
    setIsMessageStyle(messageStyle);
    arrowDirection = messageStyle ? 1 : 0;
    arrowShift = 0.0f;
    windowMargin.fill(kDefaultWindowMargin);
    rebuildFrameSprites();
    requestLayout();
    setFlag(kFlagModal, true);
}

void PopupWindow::applyRequestedDirection(int direction) {
    requestedArrowDirection = direction;
    if (direction != arrowDirection) {
        arrowDirection = direction;
        rebuildFrameSprites();
        requestLayout();
    }
}

// Metrics of the directions.

float PopupWindow::getArrowMarginForDirection(int direction) {
    return direction == 0 || direction == 3 ? 0.0f : 3.0f;
}

float PopupWindow::getArrowLengthForDirection(int direction) {
    return direction == 0 || direction == 3 || direction == 4 ? 0.0f : 12.0f;
}

float PopupWindow::getFrameOutsetForDirection(int direction) {
    return direction == 1 || direction == 2 || direction == 5 || isSideDirection(direction) ? 19.0f : 0.0f;
}

bool PopupWindow::isAboveAnchorDirection(int direction) {
    return direction == 1 || direction == 3 || direction == 5;
}

bool PopupWindow::isBelowAnchorDirection(int direction) {
    return direction == 2 || direction == 4 || direction == 6;
}

bool PopupWindow::isFlushDirection(int direction) {
    return direction == 0 || (direction >= 3 && direction <= 6);
}

float PopupWindow::getWindowMargin(int side) const {
    return side >= 0 && side < 4 ? windowMargin[static_cast<size_t>(side)] : 0.0f;
}

void PopupWindow::setWindowMargin(float margin) {
    windowMargin.fill(margin);
}

void PopupWindow::setWindowMarginOfSide(int side, float margin) {
    if (side >= 0 && side < 4) {
        windowMargin[static_cast<size_t>(side)] = margin;
    }
}

void PopupWindow::setCurrentArrowDirection(int direction) {
    if (direction != arrowDirection) {
        arrowDirection = direction;
        rebuildFrameSprites();
        requestLayout();
    }
}

void PopupWindow::setIsAlternativeFrame(bool value) {
    if (value != isAlternativeFrame) {
        isAlternativeFrame = value;
        rebuildFrameSprites();
        requestLayout();
    }
}

void PopupWindow::setAreaWidth(float width) {
    setAreaSize(Vector(width, areaSize.y));
}

void PopupWindow::setAreaHeight(float height) {
    setAreaSize(Vector(areaSize.x, height));
}

void PopupWindow::setAreaSize(Vector size) {
    if (size != areaSize) {
        areaSize = size;
        updateLayout();
    }
}

// Anchor.

Vector PopupWindow::anchorPositionInWindow() const {
    Vector position;
    if (anchorComponent != nullptr) {
        anchorComponent->getAbsolutePosition(position, nullptr);
    }
    return position;
}

void PopupWindow::releaseAnchorComponent() {
    if (anchorComponent == nullptr) {
        return;
    }
    anchorPosition = anchorPositionInWindow();
    if (View* view = getScreen()) {
        anchorPosition = anchorPosition - view->getPosition();
    }
    anchorSize = anchorComponent->getSize();
    Component* anchor = anchorComponent;
    anchorComponent = nullptr;
    anchorKind = kAnchorFixed;
    anchor->removeComponentListener(this, true);
}

void PopupWindow::setAnchorComponent(Component* anchor) {
    if (anchor == anchorComponent) {
        return;
    }
    if (Component* old = anchorComponent) {
        anchorComponent = nullptr;
        old->removeComponentListener(this, true);
    }
    anchorComponent = anchor;
    if (anchor != nullptr) {
        anchor->addComponentListener(this);
        anchorSize = anchor->getSize();
    }
    anchorKind = kAnchorComponent;
}

void PopupWindow::setAnchorPoint(Vector point) {
    anchorPosition = point;
}

void PopupWindow::updateAreaSizeFromView() {
    if (View* view = getScreen()) {
        const Rectangle usable = view->getSafeContentRectangle();
        const Vector size(usable.width, usable.height);
        if (size != areaSize) {
            areaSize = size;
            updateLayout();
        }
        return;
    }
    if (areaSize != Vector()) {
        areaSize = Vector();
        updateLayout();
    }
}

void PopupWindow::setArrowDirection(int direction) {
    applyRequestedDirection(direction);
}

bool PopupWindow::getArrowTipPoint(Vector& out) const {
    const int d = arrowDirection;
    if (anchorKind == kAnchorComponent && anchorComponent != nullptr) {
        const Vector p = anchorPositionInWindow();
        const float w = anchorComponent->getWidth();
        const float h = anchorComponent->getHeight();
        if (d == 0) {
            out = p + Vector(std::floor(w / 2.0f), std::floor(h / 2.0f));
        } else if (isAboveAnchorDirection(d)) {
            out = Vector(p.x + std::floor(w / 2.0f), p.y + 2.0f);
        } else if (d == 2 || d == 4) {
            out = Vector(p.x + std::floor(w / 2.0f), p.y + anchorSize.y - 2.0f);
        } else if (d == kDirectionRight) {
            // The middle of the edge the popup faces.
            out = Vector(p.x + w, p.y + std::floor(h / 2.0f));
        } else if (d == kDirectionLeft) {
            out = Vector(p.x, p.y + std::floor(h / 2.0f));
        } else {
            return false;
        }
        return true;
    }
    if (anchorKind == kAnchorFixed) {
        const Vector a = anchorPosition;
        const Vector z = anchorSize;
        if (isAboveAnchorDirection(d)) {
            out = Vector(a.x + std::floor(z.x / 2.0f), a.y);
        } else if (d == 2 || d == 4) {
            out = Vector(a.x + std::floor(z.x / 2.0f), a.y + z.y);
        } else if (d == 0) {
            out = a;
        } else if (d == kDirectionRight) {
            out = Vector(a.x + z.x, a.y + std::floor(z.y / 2.0f));
        } else if (d == kDirectionLeft) {
            out = Vector(a.x, a.y + std::floor(z.y / 2.0f));
        } else {
            return false;
        }
        return true;
    }
    return false;
}

bool PopupWindow::getIsOutsideFrame(Vector point) const {
    const int d = arrowDirection;
    const float m = d == kDirectionBelowFlush ? 3.0f : getArrowMarginForDirection(d);
    std::array<float, 4> inset{m, m, m, m};
    if ((DeviceInformation::getDeviceTypeGroup() & 0xFF) == 0) {
        for (size_t side = 0; side < 4; ++side) {
            inset[side] += windowMargin[side];
        }
    }
    const float length = getArrowLengthForDirection(d);
    if (d == kDirectionBelow) {
        inset[kSideTop] += length;
    } else if (d == kDirectionAbove || d == kDirectionAboveWithArrow) {
        inset[kSideBottom] += length;
    } else if (d == kDirectionRight) {
        inset[kSideLeft] += length;
    } else if (d == kDirectionLeft) {
        inset[kSideRight] += length;
    }
    return point.x < inset[kSideLeft] || point.y < inset[kSideTop] || point.x > getWidth() - inset[kSideRight] ||
           point.y > getHeight() - inset[kSideBottom];
}

// Placement.

void PopupWindow::placeWindow(Vector area, Vector anchorAt, Vector anchorExtent, Vector minimumContentSize,
                              Vector contentSize, Rectangle* frame, Rectangle* contentFrame, int* direction,
                              bool allowFlip) {
    const Vector content(std::max(minimumContentSize.x, contentSize.x), std::max(minimumContentSize.y, contentSize.y));
    const int r = requestedArrowDirection;
    const int up = isFlushDirection(r) ? kDirectionAboveFlush : kDirectionAbove;
    const int down = isFlushDirection(r) ? kDirectionBelowFlush : kDirectionBelow;
    int chosen = r;
    int fit = kFitNone;
    if (!allowFlip || isSideDirection(r)) {
        chosen = r;
        fit = kFitNone;
    } else if (r == kDirectionCentred || r == kDirectionAboveWithArrow) {
        chosen = r;
        fit = kFitInside;
    } else {
        Rectangle measured;
        Rectangle measuredContent;
        calculateFrameForDirection(area, anchorAt, anchorExtent, content, r, kFitNone, &measured, &measuredContent);
        const float w = measured.width;
        const float h = measured.height;
        const float above = anchorAt.y;
        const float below = area.y - (anchorAt.y + anchorExtent.y);
        bool side = false;
        const bool cannotShrink = contentSize.y <= minimumContentSize.y;
        if (isSidePlacementAllowed && 2.0f * h > area.y) {
            side = true;
        } else if (isBelowPreferred && h < below) {
            chosen = down;
        } else if (h < above) {
            chosen = up;
        } else if (h < below) {
            chosen = down;
        } else if (h <= area.y) {
            if (isSidePlacementAllowed) {
                side = true;
            } else if (cannotShrink) {
                chosen = below <= above ? kDirectionAboveFlush : kDirectionBelowFlush;
                fit = below <= above ? kFitPinTop : kFitPinBottom;
            } else {
                chosen = below < above ? up : down;
                fit = below < above ? kFitShrinkAbove : kFitShrinkBelow;
            }
        } else if (cannotShrink) {
            chosen = kDirectionBelowUnrotated;
            fit = kFitTaller;
        } else {
            chosen = below < above ? up : down;
            fit = below < above ? kFitShrinkAbove : kFitShrinkBelow;
        }
        if (side) {
            const float right = area.x - (anchorAt.x + anchorExtent.x);
            chosen = w <= right || anchorAt.x < right ? kDirectionRight : kDirectionLeft;
            fit = h <= area.y - anchorAt.y ? kFitInside : kFitPinBottom;
        }
    }
    Rectangle placed;
    Rectangle placedContent;
    calculateFrameForDirection(area, anchorAt, anchorExtent, content, chosen, fit, &placed, &placedContent);
    if (frame != nullptr) {
        *frame = placed;
    }
    if (contentFrame != nullptr) {
        *contentFrame = placedContent;
    }
    if (direction != nullptr) {
        *direction = chosen;
    }
}

void PopupWindow::calculateFrameForDirection(Vector area, Vector p, Vector z, Vector c, int d, int fit,
                                             Rectangle* frame, Rectangle* contentFrame) const {
    const float m = getArrowMarginForDirection(d);
    const float length = getArrowLengthForDirection(d);
    const float top = windowMargin[kSideTop];
    const float right = windowMargin[kSideRight];
    const float bottom = windowMargin[kSideBottom];
    const float left = windowMargin[kSideLeft];
    const bool vertical = isAboveAnchorDirection(d) || isBelowAnchorDirection(d);
    const bool flush = isFlushDirection(d);
    const float verticalParts = (vertical ? length : 0.0f) + 2.0f * m + top + bottom;
    const float w = (isSideDirection(d) ? length : 0.0f) + 2.0f * m + left + right + c.x;
    float h = verticalParts + c.y;
    float x = 0.0f;
    if (d == kDirectionLeft) {
        x = p.x - w + 2.0f * m;
    } else if (d == kDirectionRight) {
        x = p.x + z.x - 2.0f * m;
    } else {
        x = p.x + (z.x - w) / 2.0f;
    }
    x = std::floor(x);
    float y = 0.0f;
    if (isBelowAnchorDirection(d)) {
        y = p.y + z.y - 2.0f * m;
    } else if (isAboveAnchorDirection(d)) {
        y = p.y - h + 2.0f * m;
    } else {
        y = p.y + (z.y - h) / 2.0f;
    }
    y = std::floor(y);
    const float startHeight = h;
    switch (fit) {
        case kFitPinTop:
            y = flush ? 0.0f : std::floor(2.0f * m - top);
            break;
        case kFitPinBottom:
            y = area.y - h + (flush ? 0.0f : bottom);
            break;
        case kFitShrinkAbove:
            y = flush ? 0.0f : std::floor(2.0f * m - top);
            h = p.y + (flush ? 0.0f : bottom);
            break;
        case kFitShrinkBelow:
            h = area.y - (p.y + z.y) + (flush ? 0.0f : bottom);
            break;
        case kFitTaller:
            y = -m;
            break;
        case kFitInside:
            if (y < 0.0f) {
                y = -m;
            }
            if (area.y < h) {
                h = area.y - m;
            }
            break;
        default:
            break;
    }
    Vector content = c;
    if (h != startHeight) {
        content.y = h - verticalParts;
    }
    if (arrowDirection == kDirectionBelowFlush) {
        y -= 2.0f;
    } else if (arrowDirection == kDirectionAboveFlush) {
        y += 2.0f;
    }
    if (frame != nullptr) {
        *frame = Rectangle(x, y, w, h);
    }
    if (contentFrame != nullptr) {
        *contentFrame = Rectangle((d == kDirectionRight ? length : 0.0f) + m + left,
                                  (isBelowAnchorDirection(d) ? length : 0.0f) + m + top, content.x, content.y);
    }
}

void PopupWindow::clampFrameHorizontally(const Rectangle& area, Rectangle& frame) const {
    float overLeft = frame.x - area.x;
    float overRight = frame.x + frame.width - (area.x + area.width);
    const float half = (area.x + area.width - frame.width) / 2.0f;
    if (half < 0.0f) {
        if (half + windowMargin[kSideLeft] <= 0.0f) {
            frame.x = 0.0f;
            return;
        }
        overLeft -= half;
        overRight += half;
    }
    if (overLeft < 0.0f) {
        frame.x -= overLeft;
    } else if (overRight > 0.0f) {
        frame.x -= overRight;
    }
}

void PopupWindow::clampFrameAndGetArrowShift(const Rectangle& area, const Rectangle& frame, Vector p, Vector& z,
                                             float anchorRotation, int direction, Rectangle* result,
                                             float* shift) const {
    Rectangle clamped = frame;
    clampFrameHorizontally(area, clamped);
    float e = 0.0f;
    if (!isAnchorRotationIgnored && anchorRotation == 90.0f) {
        e = z.y;
        std::swap(z.x, z.y);
    }
    const float frameCentre = clamped.x + clamped.width / 2.0f;
    const float anchorCentre = p.x + z.x / 2.0f;
    float value = 0.0f;
    if (isBelowAnchorDirection(direction)) {
        value = anchorCentre - frameCentre - e;
    } else if (isSideDirection(direction)) {
        const float anchorMiddle = p.y + z.y / 2.0f;
        const float frameMiddle = clamped.y + clamped.height / 2.0f;
        value = direction == kDirectionLeft ? anchorMiddle - frameMiddle : frameMiddle - anchorMiddle;
    } else {
        value = frameCentre - anchorCentre + e;
    }
    if (result != nullptr) {
        *result = clamped;
    }
    if (shift != nullptr) {
        *shift = value;
    }
}

// Frame images.

int32_t PopupWindow::getFrameSpriteId(int slot, int direction) const {
    const bool plain = usesPlainFrame(direction);
    const int32_t base = plain ? kPlainFrame[slot] : kArrowFrame[slot];
    int32_t offset = 0;
    if (getIsMessageStyle()) {
        offset = plain ? kMessagePlainOffset : kMessageArrowOffset;
    } else {
        const ThemeValueTable* theme = ThemeValueTable::getInstance();
        if (plain) {
            offset = theme->getInt(isAlternativeFrame ? kThemeAlternativePlainFrame : kThemePlainFrame) - kPlainFrame[0];
        } else {
            offset = theme->getInt(isAlternativeFrame ? kThemeAlternativeArrowFrame : kThemeArrowFrame) - kArrowFrame[0];
        }
    }
    return base + offset;
}

void PopupWindow::rebuildFrameSprites() {
    for (int slot = 0; slot < kFrameSpriteCount; ++slot) {
        auto& image = frameSprites[static_cast<size_t>(slot)];
        image.reset();
        frameImageIds[static_cast<size_t>(slot)] = getFrameSpriteId(slot, arrowDirection);
        image = std::make_unique<Sprite>(frameImageIds[static_cast<size_t>(slot)]);
        image->setView(getView());
        image->setAlpha(getAlpha());
    }
}

void PopupWindow::layoutFrame() {
    const int d = arrowDirection;
    const float o = getFrameOutsetForDirection(d);
    float width = getWidth();
    float height = getHeight();
    if (isSideDirection(d)) {
        std::swap(width, height);
    }
    const auto size = [this](int slot) { return frameSprites[static_cast<size_t>(slot)]->getSpriteSize(); };
    const auto place = [this](int slot, float x, float y, float w, float h) {
        Sprite* image = frameSprites[static_cast<size_t>(slot)].get();
        image->setPosition(Vector(x, y), false);
        image->setSize(Vector(w, h), false);
    };
    const Vector tl = size(0);
    const Vector t = size(1);
    const Vector tr = size(2);
    const Vector l = size(3);
    const Vector r = size(5);
    const Vector bl = size(kSlotBottomLeft);
    const Vector arrow = size(kSlotArrow);
    const Vector br = size(kSlotBottomRight);
    place(0, -o, -o, tl.x, tl.y);
    place(1, tl.x - o, -o, std::max(0.0f, width - (tl.x - o) - (tr.x - o)), t.y);
    place(2, width - (tr.x - o), -o, tr.x, tr.y);
    place(3, -o, tl.y - o, l.x, std::max(0.0f, height - (tl.y - o) - (bl.y - o)));
    place(5, width - (r.x - o), tr.y - o, r.x, std::max(0.0f, height - (tr.y - o) - (br.y - o)));
    place(4, l.x - o, t.y - o, std::max(0.0f, width - (l.x - o) - (r.x - o)),
          std::max(0.0f, height - (t.y - o) - (arrow.y - o)));
    const auto bottomY = [height, o](const Vector& s) { return height - (s.y - o); };
    const float xBottomRight = width - (br.x - o);
    place(kSlotBottomLeft, -o, bottomY(bl), bl.x, bl.y);
    place(kSlotBottomRight, xBottomRight, bottomY(br), br.x, br.y);
    const float free = std::max(0.0f, width - (bl.x - o) - (br.x - o) - arrow.x);
    float xArrow = free / 2.0f + (bl.x - o) - arrowShift;
    if (xArrow < bl.x - o) {
        xArrow = bl.x - o;
    } else if (xArrow + arrow.x > xBottomRight) {
        xArrow = xBottomRight - arrow.x;
    }
    place(kSlotArrow, xArrow, bottomY(arrow), arrow.x, arrow.y);
    const Vector edgeLeft = size(kSlotBottomEdgeLeft);
    const Vector edgeRight = size(kSlotBottomEdgeRight);
    place(kSlotBottomEdgeLeft, bl.x - o, bottomY(edgeLeft), std::max(0.0f, xArrow - (bl.x - o)), edgeLeft.y);
    place(kSlotBottomEdgeRight, xArrow + arrow.x, bottomY(edgeRight), std::max(0.0f, xBottomRight - (xArrow + arrow.x)),
          edgeRight.y);
    for (auto& image : frameSprites) {
        const Vector at = image->getPosition();
        if (d == kDirectionBelow) {
            image->setPosition(Vector(width - at.x, height - at.y), false);
            image->setRotation(180.0f, false);
        } else if (d == kDirectionLeft) {
            image->setPosition(Vector(at.y, width - at.x), false);
            image->setRotation(270.0f, false);
        } else if (d == kDirectionRight) {
            image->setPosition(Vector(height - at.y, at.x), false);
            image->setRotation(90.0f, false);
        } else {
            image->setRotation(0.0f, false);
        }
    }
}

// Control operations.

void PopupWindow::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    AbsWindow::setView(view);
    for (auto& image : frameSprites) {
        image->setView(view);
    }
}

void PopupWindow::setAlpha(float value) {
    if (value == getAlpha()) {
        return;
    }
    AbsWindow::setAlpha(value);
    for (auto& image : frameSprites) {
        image->setAlpha(value);
    }
}

void PopupWindow::onThemeChanged(ThemeValueTable* table) {
    if (table == nullptr) {
        return;
    }
    AbsWindow::onThemeChanged(table);
    if (!getIsMessageStyle()) {
        rebuildFrameSprites();
    }
    requestLayout();
}

void PopupWindow::drawBackground() {
    AbsWindow::drawBackground();
    for (auto& image : frameSprites) {
        image->drawCore();
    }
}

void PopupWindow::drawCore() {
    if (anchorComponent != nullptr) {
        const Vector now = anchorPositionInWindow();
        if (now != anchorPosition) {
            updateLayout();
            anchorPosition = now;
        }
    }
    AbsWindow::drawCore();
}

void PopupWindow::layoutSubComponents() {
    if (anchorComponent != nullptr) {
        anchorSize = anchorComponent->getSize();
    }
    AbsWindow::layoutSubComponents();
    layoutFrame();
}

void PopupWindow::onTap(const PointerPosition& position, double time) {
    if (!isAcceptingEvents()) {
        return;
    }
    AbsWindow::onTap(position, time);
    if (!hasFlag(kFlagOutsideTouch)) {
        return;
    }
    const Vector local = turnedByDegrees(position.position - getPosition(), -getRotation()) - getPivot();
    if (getIsOutsideFrame(local)) {
        WindowDisposal::deleteLater(close(true));
    }
}

std::unique_ptr<ViewWindow> PopupWindow::close(bool animated) {
    if (getIsClosing()) {
        return AbsWindow::close(animated);
    }
    const Animation* current = getAnimation();
    if (current != nullptr && current->getId() == kIdDismissAnimation) {
        // The dismissal animation's end finishes the close.
        setIsClosing(true);
        notifyClose();
        return nullptr;
    }
    if (isDismissAnimationFinished) {
        setIsClosing(true);
        notifyClose();
        notifyFinishClosing();
        return asViewWindow(detachFromView());
    }
    return AbsWindow::close(animated);
}

bool PopupWindow::getIsCloseAnimationRunning() const {
    if (AbsWindow::getIsCloseAnimationRunning()) {
        return true;
    }
    const Animation* current = getAnimation();
    return current != nullptr && current->isRunning() && current->getId() == kIdDismissAnimation;
}

void PopupWindow::onAnimationEnded(Animation* animation) {
    if (animation->getId() != kIdDismissAnimation) {
        AbsWindow::onAnimationEnded(animation);
        return;
    }
    onCloseAnimationFinished(kAnimationFade);
    isDismissAnimationFinished = true;
    if (getIsClosing()) {
        notifyFinishClosing();
        WindowDisposal::deleteLater(asViewWindow(detachFromView()));
    }
}

void PopupWindow::removeObservedComponent(Component* component) {
    ComponentListener::removeObservedComponent(component);
    if (component == nullptr || component != anchorComponent) {
        return;
    }
    anchorComponent = nullptr;
    anchorKind = kAnchorNone;
    if (isClosedWithAnchor) {
        WindowDisposal::deleteLater(close(true));
    }
}

void PopupWindow::onComponentChanged(Component* component) {
    ComponentListener::onComponentChanged(component);
    if (component != nullptr && component == anchorComponent) {
        updateLayout();
    }
}

}  // namespace brelo

#include "brelo/ui/control/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/component/UiBlendScope.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/ScrollbarListener.h"

namespace brelo {

namespace {

uint8_t scrollbarScaledAlpha(uint8_t alpha, float factor) {
    const float value = std::clamp(static_cast<float>(alpha) * factor, 0.0f, 255.0f);
    return static_cast<uint8_t>(std::lround(value));
}

}  // namespace

Scrollbar::Scrollbar(float x, float y, float width, float height) : Control(x, y, width, height) {
    // Once the knob is held, the drag stays on the bar instead of going to an outer scroller.
    setDragHandOffMode(kDragHandOffKeep);
}

Scrollbar::~Scrollbar() = default;

void Scrollbar::setContentLength(float length) {
    if (length == contentLength) {
        return;
    }
    contentLength = length;
    setNeedsLayout(true);
}

void Scrollbar::setVisibleLength(float length) {
    if (length == visibleLength) {
        return;
    }
    visibleLength = length;
    setNeedsLayout(true);
}

void Scrollbar::setScrollOffset(float offset) {
    if (offset == scrollOffset) {
        return;
    }
    scrollOffset = offset;
    updateKnobPosition();
}

bool Scrollbar::isBesideKnob(float crossCoordinate) const {
    const float crossSize = isVertical ? getWidth() : getHeight();
    return crossCoordinate >= 0.0f && crossCoordinate <= crossSize - knobThickness;
}

void Scrollbar::layoutSubComponents() {
    Control::layoutSubComponents();
    isVertical = getHeight() > getWidth();
    if (isVertical) {
        trackLength = getHeight();
        knobThickness = getWidth() * 0.5f;
    } else {
        trackLength = getWidth();
        knobThickness = getHeight() * 0.5f;
    }
    if (isKnobExpanded) {
        isKnobExpanded = false;
        scaleKnob(kExpandFactor);
    }
    if (contentLength != 0.0f && trackLength > kMinimumKnobLength) {
        knobLength = std::max(trackLength * visibleLength / contentLength, kMinimumKnobLength);
    } else {
        knobLength = trackLength;
    }
    updateKnobPosition();
}

void Scrollbar::updateKnobPosition() {
    const float c = contentLength;
    const float o = scrollOffset;
    const float m = c - visibleLength;
    float length = knobLength;
    float position = 0.0f;
    if (c == 0.0f) {
        position = 0.0f;
    } else if (o < 0.0f) {
        length = std::max(knobLength + o, kMinimumKnobLength);
    } else if (o > m) {
        length = std::max(knobLength - (o - m), kMinimumKnobLength);
        position = trackLength - length;
    } else {
        position = (trackLength - knobLength) * o / m;
    }
    // m = 0 with o = 0 divides zero by zero.
    if (!(position >= 0.0f)) {
        position = 0.0f;
    }
    knobPosition = position;
    displayedKnobLength = length;
}

void Scrollbar::scaleKnob(float factor) {
    if ((factor < 1.0f && !isKnobExpanded) || (factor > 1.0f && isKnobExpanded)) {
        return;
    }
    knobThickness *= factor;
    isKnobExpanded = factor > 1.0f;
}

Component* Scrollbar::findComponentAt(const PointerPosition& position, bool multiTouch) {
    const Vector local = position.position - getPosition();
    const float along = isVertical ? local.y : local.x;
    if (along < knobPosition || along > knobPosition + knobLength) {
        return nullptr;
    }
    return Control::findComponentAt(position, multiTouch);
}

void Scrollbar::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    Control::handleTouchPressed(position, time, touchCount);
    if (touchCount != 1) {
        return;
    }
    scaleKnob(kExpandFactor);
    isDragging = true;
    if (ScrollbarListener* target = listener.get()) {
        target->onScrollbarTouchStart(getWeak<Scrollbar>(), position, time);
    }
}

void Scrollbar::handleTouchMoved(const PointerPosition& position, double time) {
    if (ScrollbarListener* target = listener.get()) {
        target->onScrollbarTouchMove(getWeak<Scrollbar>(), position, time);
    }
    Control::handleTouchMoved(position, time);
}

void Scrollbar::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    Control::handleTouchReleased(position, time, touchCount);
    endDrag(position, time, touchCount);
}

void Scrollbar::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    Control::handleTouchCancelled(position, time, touchCount);
    endDrag(position, time, touchCount);
}

void Scrollbar::endDrag(const PointerPosition& position, double time, uint64_t touchCount) {
    if (touchCount != 1) {
        return;
    }
    scaleKnob(kShrinkFactor);
    isDragging = false;
    if (ScrollbarListener* target = listener.get()) {
        target->onScrollbarTouchEnd(getWeak<Scrollbar>(), position, time);
    }
}

void Scrollbar::handlePointerEntered(int32_t pointerIndex, const PointerPosition& position, double time) {
    Control::handlePointerEntered(pointerIndex, position, time);
    scaleKnob(kExpandFactor);
}

void Scrollbar::handlePointerExited(int32_t pointerIndex, const PointerPosition& position, double time) {
    Control::handlePointerExited(pointerIndex, position, time);
    if (getPointersInside() == 0 && !isDragging) {
        scaleKnob(kShrinkFactor);
    }
}

void Scrollbar::drawContent() {
    layoutIfNeeded();
    Color color = isEnabled() ? knobColor : getDisabledColors()[0];
    color.a = scrollbarScaledAlpha(color.a, getAlpha());
    if (color.a == 0 || displayedKnobLength <= 0.0f) {
        return;
    }
    // The knob hugs the right edge of a vertical bar and the bottom edge of a horizontal one.
    Vector quad[4];
    if (isVertical) {
        const float left = getWidth() - knobThickness;
        const float top = knobPosition;
        const float bottom = knobPosition + displayedKnobLength;
        quad[0] = {left, bottom};
        quad[1] = {getWidth(), bottom};
        quad[2] = {left, top};
        quad[3] = {getWidth(), top};
    } else {
        const float top = getHeight() - knobThickness;
        const float left = knobPosition;
        const float right = knobPosition + displayedKnobLength;
        quad[0] = {left, getHeight()};
        quad[1] = {right, getHeight()};
        quad[2] = {left, top};
        quad[3] = {right, top};
    }
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    GlState::getInstance()->drawVerticesWithColor(GlState::kModeTriangleStrip, quad, 4, color);
}

}  // namespace brelo

#include "brelo/animation/ResizeAnimation.h"

#include "brelo/component/Component.h"

namespace brelo {

void ResizeAnimation::end(bool cancelled) {
    const bool wasRunning = isRunning();
    Animation::end(cancelled);
    Component* target = getComponent();
    if (wasRunning && target != nullptr && target->isCacheEnabled()) {
        target->setIsSuppressingCaches(false);
    }
}

void ResizeAnimation::start(double now) {
    Component* target = getComponent();
    if (target != nullptr && target->isCacheEnabled()) {
        target->setIsSuppressingCaches(true);
    }
    Animation::start(now);
}

bool ResizeAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    const bool atEnd = elapsed >= getDuration();
    Component* target = getComponent();
    if (target == nullptr) {
        return atEnd;
    }
    if (atEnd) {
        resizeTo(target, endSize);
    } else {
        const float p = calculateProgress(elapsed);
        resizeTo(target, startSize * (1.0f - p) + endSize * p);
    }
    return atEnd;
}

void ResizeAnimation::resizeTo(Component* target, const Vector& size) const {
    const Vector old = target->getSize();
    target->setSize(size, true);
    Vector position = target->getPosition();
    const float dw = old.x - target->getWidth();
    const float dh = old.y - target->getHeight();
    switch (anchor) {
        case kAnchorTopCenter:
            position.x += dw * 0.5f;
            break;
        case kAnchorBottomCenter:
            position.x += dw * 0.5f;
            position.y += dh;
            break;
        case kAnchorRightCenter:
            position.x += dw;
            position.y += dh * 0.5f;
            break;
        case kAnchorLeftCenter:
            position.y += dh * 0.5f;
            break;
        case kAnchorCenter:
            position.x += dw * 0.5f;
            position.y += dh * 0.5f;
            break;
        case kAnchorTopRight:
            position.x += dw;
            break;
        case kAnchorBottomLeft:
            position.y += dh;
            break;
        case kAnchorBottomRight:
            position.x += dw;
            position.y += dh;
            break;
        default:
            break;
    }
    target->setPosition(position, true);
}

}  // namespace brelo

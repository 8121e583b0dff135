#include "brelo/animation/MoveResizeAnimation.h"

#include <memory>

#include "brelo/animation/MoveAnimation.h"
#include "brelo/animation/ResizeAnimation.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

MoveResizeAnimation::MoveResizeAnimation(Weak<Component> target, double duration)
    : MultiAnimation(std::move(target), duration) {
    moveAnimation = static_cast<MoveAnimation*>(addAnimation(std::make_unique<MoveAnimation>()));
    resizeAnimation = static_cast<ResizeAnimation*>(addAnimation(std::make_unique<ResizeAnimation>()));
}

void MoveResizeAnimation::setStartPosition(const Vector& position) {
    moveAnimation->startPosition = position;
}

void MoveResizeAnimation::setEndPosition(const Vector& position) {
    moveAnimation->endPosition = position;
}

void MoveResizeAnimation::setHideOnEnd(bool value) {
    moveAnimation->hideOnEnd = value;
}

void MoveResizeAnimation::setMoveEaseType(int32_t type) {
    moveAnimation->setEaseType(static_cast<EaseType>(type));
    setEaseType(static_cast<EaseType>(type));
}

void MoveResizeAnimation::setMoveEaseParameter(double parameter) {
    moveAnimation->setEaseParameters({parameter});
    setEaseParameters({parameter});
}

void MoveResizeAnimation::setStartSize(const Vector& size) {
    resizeAnimation->startSize = size;
}

void MoveResizeAnimation::setEndSize(const Vector& size) {
    resizeAnimation->endSize = size;
}

void MoveResizeAnimation::setStartFrame(const Rectangle& frame) {
    moveAnimation->startPosition = Vector(frame.x, frame.y);
    resizeAnimation->startSize = Vector(frame.width, frame.height);
}

void MoveResizeAnimation::setEndFrame(const Rectangle& frame) {
    moveAnimation->endPosition = Vector(frame.x, frame.y);
    resizeAnimation->endSize = Vector(frame.width, frame.height);
}

Vector MoveResizeAnimation::getEndPosition() const {
    return moveAnimation->endPosition;
}

Vector MoveResizeAnimation::getEndSize() const {
    return resizeAnimation->endSize;
}

}  // namespace brelo

#include "brelo/animation/MoveFadeAnimation.h"

#include <memory>

#include "brelo/animation/FadeAnimation.h"
#include "brelo/animation/MoveAnimation.h"

namespace brelo {

MoveFadeAnimation::MoveFadeAnimation(Weak<Component> target, double duration)
    : MultiAnimation(std::move(target), duration) {
    moveAnimation = static_cast<MoveAnimation*>(addAnimation(std::make_unique<MoveAnimation>()));
    fadeAnimation = static_cast<FadeAnimation*>(addAnimation(std::make_unique<FadeAnimation>()));
}

void MoveFadeAnimation::setStartPosition(const Vector& position) {
    moveAnimation->startPosition = position;
}

void MoveFadeAnimation::setEndPosition(const Vector& position) {
    moveAnimation->endPosition = position;
}

void MoveFadeAnimation::setHideOnEnd(bool value) {
    moveAnimation->hideOnEnd = value;
}

void MoveFadeAnimation::setMoveEaseType(int32_t type) {
    moveAnimation->setEaseType(static_cast<EaseType>(type));
    setEaseType(static_cast<EaseType>(type));
}

void MoveFadeAnimation::setMoveEaseParameter(double parameter) {
    moveAnimation->setEaseParameters({parameter});
    setEaseParameters({parameter});
}

void MoveFadeAnimation::setStartAlpha(float alpha) {
    fadeAnimation->startAlpha = alpha;
}

void MoveFadeAnimation::setEndAlpha(float alpha) {
    fadeAnimation->endAlpha = alpha;
}

}  // namespace brelo

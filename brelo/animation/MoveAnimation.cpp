#include "brelo/animation/MoveAnimation.h"

#include "brelo/component/Component.h"

namespace brelo {

bool MoveAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    const bool atEnd = elapsed >= getDuration();
    Component* target = getComponent();
    if (target == nullptr) {
        return atEnd;
    }
    if (!atEnd) {
        const float p = calculateProgress(elapsed);
        target->setPosition(startPosition * (1.0f - p) + endPosition * p, true);
        return false;
    }
    target->setPosition(endPosition, true);
    if (hideOnEnd) {
        target->setVisible(false, true);
    }
    return true;
}

}  // namespace brelo

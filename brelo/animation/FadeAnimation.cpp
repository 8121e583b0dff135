#include "brelo/animation/FadeAnimation.h"

#include "brelo/component/Component.h"

namespace brelo {

bool FadeAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    const bool atEnd = elapsed >= getDuration();
    Component* target = getComponent();
    if (target != nullptr) {
        const float p = calculateProgress(elapsed);
        target->setAlpha(atEnd ? endAlpha : endAlpha - (endAlpha - startAlpha) * (1.0f - p));
        if (atEnd && hideOnEnd) {
            target->setVisible(false, true);
        }
    }
    return atEnd;
}

bool FadeAnimation::isBlockingHits() const {
    return Animation::isBlockingHits() && endAlpha != 1.0f;
}

}  // namespace brelo

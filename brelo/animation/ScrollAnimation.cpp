#include "brelo/animation/ScrollAnimation.h"

#include "brelo/component/Component.h"

namespace brelo {

bool ScrollAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    const bool atEnd = elapsed >= getDuration();
    Component* target = getComponent();
    if (target == nullptr || !target->isScrollableContainer()) {
        return atEnd;
    }
    if (atEnd) {
        target->setScrollOffset(endOffset, false, false);
    } else {
        const float p = calculateProgress(elapsed);
        target->setScrollOffset(startOffset * (1.0f - p) + endOffset * p, false, false);
    }
    return atEnd;
}

}  // namespace brelo

#include "brelo/ui/control/ScrollOffsetAnimation.h"

#include "brelo/ui/control/ScrollableControl.h"

namespace brelo {

ScrollOffsetAnimation::ScrollOffsetAnimation(ScrollableControl* control, const Vector& from, const Vector& to,
                                             double duration)
    : Animation(control->getWeak<Component>(), duration), from(from), to(to) {}

bool ScrollOffsetAnimation::update(double elapsed) {
    auto* control = dynamic_cast<ScrollableControl*>(getComponent());
    if (control == nullptr) {
        return true;
    }
    const float progress = calculateProgress(elapsed);
    const Vector value = elapsed >= getDuration() ? to : from + (to - from) * progress;
    control->setScrollOffset(value, false, false);
    return elapsed >= getDuration();
}

}  // namespace brelo

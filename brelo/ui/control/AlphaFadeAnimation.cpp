#include "brelo/ui/control/AlphaFadeAnimation.h"

#include "brelo/component/Component.h"

namespace brelo {

AlphaFadeAnimation::AlphaFadeAnimation(Component* component, float from, float to, double duration)
    : Animation(component->getWeak<Component>(), duration), from(from), to(to) {}

bool AlphaFadeAnimation::update(double elapsed) {
    Component* component = getComponent();
    if (component == nullptr) {
        return true;
    }
    const bool done = elapsed >= getDuration();
    component->setAlpha(done ? to : from + (to - from) * calculateProgress(elapsed));
    return done;
}

}  // namespace brelo

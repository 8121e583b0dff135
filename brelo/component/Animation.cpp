#include "brelo/component/Animation.h"

#include <algorithm>
#include <memory>

#include "brelo/component/AnimationListener.h"
#include "brelo/component/Component.h"
#include "brelo/geometry/ExponentialScale.h"

namespace brelo {

namespace {
constexpr int32_t kStepsAtTheEnd = 2;
}  // namespace

Animation::Animation() = default;

Animation::Animation(double duration) : duration(duration) {}

Animation::Animation(Weak<Component> target) : target(std::move(target)) {}

Animation::Animation(Weak<Component> target, double duration) : target(std::move(target)), duration(duration) {}

Animation::~Animation() {
    Component* component = target.get();
    if (component == nullptr) {
        return;
    }
    // Deleted while still registered (not through end): the target must not keep a
    // pointer to it.
    if (component->getAnimation() == this) {
        component->setAnimation(nullptr);
    }
    if ((flags & kFlagDestroyTarget) == 0) {
        return;
    }
    if (component->isWindow()) {
        std::unique_ptr<Component> window = component->detachFromView();
    }
    component = target.get();
    if (component != nullptr) {
        if (Component* parent = component->getParent()) {
            std::unique_ptr<Component> removed = parent->removeChild(component);
        }
    }
}

Component* Animation::getComponent() const {
    return target.get();
}

void Animation::end(bool cancelled) {
    if (!isRunning()) {
        return;
    }
    if (!cancelled) {
        update(duration);
    }
    if (listener != nullptr) {
        listener->onAnimationEnding(this);
    }
    flags &= ~kFlagRunning;
    if (Component* component = target.get()) {
        component->setAnimation(nullptr);
    }
    if (listener != nullptr) {
        listener->onAnimationEnded(this);
    }
}

void Animation::start(double now) {
    startTime = now;
    if (Component* component = target.get()) {
        if (component->getAnimation() != nullptr && component->getAnimation() != this) {
            component->cancelAnimation();
        }
        component->setAnimation(this);
    }
    flags |= kFlagRunning;
    update(startFraction * duration);
    if (listener != nullptr) {
        listener->onAnimationStarted(this);
    }
}

bool Animation::advance(double now) {
    if (!isRunning()) {
        return true;
    }
    const double elapsed = std::min(duration, std::max(0.0, now - startTime + startFraction * duration));
    if (elapsed >= duration) {
        update(duration);
    } else if (!update(elapsed)) {
        return false;
    }
    ++endCount;
    if (endCount < kStepsAtTheEnd) {
        return false;
    }
    stop();
    return true;
}

float Animation::calculateProgress(double elapsed) const {
    // A zero duration is over as soon as it starts, instead of dividing by zero.
    const double t = duration > 0.0 ? elapsed / duration : 1.0;
    return applyEase(easeType, easeParameters, t);
}

float Animation::applyEase(EaseType type, const std::vector<double>& parameters, double t) {
    const double strength = parameters.empty() ? 0.0 : parameters.front();
    switch (type) {
        case EaseType::In:
            return static_cast<float>(ExponentialScale::getValue(t, 0.0, 1.0, strength));
        case EaseType::Out:
            return static_cast<float>(1.0 - ExponentialScale::getValue(1.0 - t, 0.0, 1.0, strength));
        default:
            return static_cast<float>(t);
    }
}

}  // namespace brelo

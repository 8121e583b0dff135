#include "brelo/animation/MultiAnimation.h"

#include "brelo/component/Component.h"

namespace brelo {

MultiAnimation::~MultiAnimation() = default;

void MultiAnimation::setComponent(Weak<Component> value) {
    for (const std::unique_ptr<Animation>& child : children) {
        if (child) {
            child->setComponent(value);
        }
    }
    Animation::setComponent(std::move(value));
}

Animation* MultiAnimation::addAnimation(std::unique_ptr<Animation> child) {
    if (!child || isRunning()) {
        return nullptr;
    }
    for (const std::unique_ptr<Animation>& listed : children) {
        if (listed.get() == child.get()) {
            child.release();
            return nullptr;
        }
    }
    children.push_back(std::move(child));
    return children.back().get();
}

void MultiAnimation::addAnimation(Animation* child) {
    if (child == nullptr) {
        return;
    }
    for (const std::unique_ptr<Animation>& listed : children) {
        if (listed.get() == child) {
            return;
        }
    }
    addAnimation(std::unique_ptr<Animation>(child));
}

void MultiAnimation::start(double now) {
    for (const std::unique_ptr<Animation>& child : children) {
        if (!child) {
            continue;
        }
        child->setComponent(getTarget());
        child->setDuration(getDuration());
        child->setEaseType(getEaseType());
        child->setEaseParameters(getEaseParameters());
        child->start(now);
    }
    Animation::start(now);
}

bool MultiAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    for (std::unique_ptr<Animation>& child : children) {
        if (!child || !child->isRunning()) {
            continue;
        }
        if (child->advance(elapsed + getStartTime())) {
            // The finished child cleared the target's current animation.
            if (Component* target = getComponent()) {
                target->setAnimation(this);
            }
            child.reset();
        }
    }
    return elapsed >= getDuration();
}

void MultiAnimation::stop() {
    for (const std::unique_ptr<Animation>& child : children) {
        if (child && child->isRunning()) {
            child->stop();
        }
    }
    end(false);
}

void MultiAnimation::cancel() {
    for (const std::unique_ptr<Animation>& child : children) {
        if (child && child->isRunning()) {
            child->cancel();
        }
    }
    end(true);
}

bool MultiAnimation::isBlockingHits() const {
    for (const std::unique_ptr<Animation>& child : children) {
        if (child && child->isBlockingHits()) {
            return true;
        }
    }
    return Animation::isBlockingHits();
}

}  // namespace brelo

#include "brelo/component/AnimationManager.h"

#include "brelo/component/Animation.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/gl/GlState.h"

namespace brelo {

namespace {

void requestFrame() {
    // Without a GL state there is no view to draw another frame.
    if (GlState::hasInstance()) {
        GlState::getInstance()->requestRender(1);
    }
}

}  // namespace

AnimationManager::AnimationManager() = default;

AnimationManager::~AnimationManager() {
    endAll(false);
}

void AnimationManager::addAnimation(std::unique_ptr<Animation> animation) {
    if (animation) {
        animations.push_back(std::move(animation));
    }
}

bool AnimationManager::contains(const Animation* animation) const {
    for (const std::unique_ptr<Animation>& listed : animations) {
        if (listed.get() == animation) {
            return true;
        }
    }
    return false;
}

void AnimationManager::startAnimation(Animation* animation) {
    if (!contains(animation)) {
        animations.emplace_back(animation);
    }
    if (animation->isRunning()) {
        animation->stop();
    }
    animation->start(fixedTime ? frameTime : SystemClock::getCurrentTime());
    requestFrame();
}

Animation* AnimationManager::startAnimation(std::unique_ptr<Animation> animation) {
    Animation* started = animation.get();
    if (started != nullptr) {
        if (!contains(started)) {
            animations.push_back(std::move(animation));
        }
        startAnimation(started);
    }
    return started;
}

void AnimationManager::stopAnimation(Animation* animation) {
    if (animation == nullptr || !contains(animation)) {
        return;
    }
    animation->stop();
    requestFrame();
}

void AnimationManager::cancelAnimation(Animation* animation) {
    if (animation == nullptr || !contains(animation)) {
        return;
    }
    animation->cancel();
    requestFrame();
}

void AnimationManager::stopAnimationById(int32_t id) {
    if (Animation* animation = findAnimationById(id)) {
        animation->stop();
        requestFrame();
    }
}

Animation* AnimationManager::findAnimationById(int32_t id) const {
    for (const std::unique_ptr<Animation>& listed : animations) {
        if (listed && listed->getId() == id) {
            return listed.get();
        }
    }
    return nullptr;
}

bool AnimationManager::executeAnimations(double now) {
    frameTime = now;
    bool removed = false;
    // By index: listeners may append animations, which this pass steps too.
    for (size_t i = 0; i < animations.size();) {
        Animation* animation = animations[i].get();
        if (animation != nullptr && animation->isRunning() && !animation->advance(frameTime)) {
            ++i;
            continue;
        }
        if (i >= animations.size() || animations[i].get() != animation) {
            // A listener emptied the list during the step: the slot is no longer this animation's.
            removed = true;
            continue;
        }
        std::unique_ptr<Animation> finished = std::move(animations[i]);
        animations.erase(animations.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        // Deleted outside the list: a destroyed target may stop other animations here.
        finished.reset();
    }
    if (!animations.empty() || removed) {
        requestFrame();
    }
    return !removed;
}

void AnimationManager::endAll(bool cancelled) {
    for (size_t i = 0; i < animations.size(); ++i) {
        Animation* animation = animations[i].get();
        if (animation != nullptr && animation->isRunning()) {
            if (cancelled) {
                animation->cancel();
            } else {
                animation->stop();
            }
        }
    }
    std::vector<std::unique_ptr<Animation>> ended = std::move(animations);
    animations.clear();
    ended.clear();
}

void AnimationManager::stopAllAnimations() {
    endAll(false);
}

void AnimationManager::cancelAllAnimations() {
    endAll(true);
}

void AnimationManager::setFixedTime(bool value) {
    if (value && !fixedTime) {
        frameTime = 0.0;
    }
    fixedTime = value;
}

}  // namespace brelo

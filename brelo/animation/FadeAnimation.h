#pragma once

#include "brelo/component/Animation.h"

namespace brelo {

// Changes the target's alpha from startAlpha to endAlpha.
class FadeAnimation : public Animation {
public:
    FadeAnimation() = default;
    explicit FadeAnimation(double duration) : Animation(duration) {}
    explicit FadeAnimation(Weak<Component> target) : Animation(std::move(target)) {}
    FadeAnimation(Weak<Component> target, double duration) : Animation(std::move(target), duration) {}

    bool update(double elapsed) override;
    // A fade to full opacity never blocks hits.
    bool isBlockingHits() const override;

    float startAlpha = 0.0f;
    float endAlpha = 1.0f;
    // Hides the target when the end is reached.
    bool hideOnEnd = false;
};

}  // namespace brelo

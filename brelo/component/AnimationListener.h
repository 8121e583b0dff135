#pragma once

namespace brelo {

class Animation;

// Told when an animation starts and when it ends (also when it is cancelled).
class AnimationListener {
public:
    virtual ~AnimationListener() = default;

    virtual void onAnimationStarted(Animation* animation) {}
    // The animation is about to end; it is still its target's current animation.
    virtual void onAnimationEnding(Animation* animation) {}
    // The animation has ended and left its target.
    virtual void onAnimationEnded(Animation* animation) = 0;
};

}  // namespace brelo

#pragma once

#include "brelo/component/Animation.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

// Moves the target from startPosition to endPosition, telling its listeners.
class MoveAnimation : public Animation {
public:
    MoveAnimation() = default;
    MoveAnimation(Weak<Component> target, double duration) : Animation(std::move(target), duration) {}

    bool update(double elapsed) override;

    Vector startPosition;
    Vector endPosition;
    // Hides the target when the end is reached.
    bool hideOnEnd = false;
};

}  // namespace brelo

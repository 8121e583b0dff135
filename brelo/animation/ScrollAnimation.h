#pragma once

#include "brelo/component/Animation.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

// Scrolls the content of a scrollable container from startOffset to endOffset. A target
// that does not scroll is left alone; the animation still ends after its duration.
class ScrollAnimation : public Animation {
public:
    explicit ScrollAnimation(Weak<Component> target) : Animation(std::move(target)) {}
    ScrollAnimation(Weak<Component> target, double duration) : Animation(std::move(target), duration) {}

    bool update(double elapsed) override;

    Vector startOffset;
    Vector endOffset;
};

}  // namespace brelo

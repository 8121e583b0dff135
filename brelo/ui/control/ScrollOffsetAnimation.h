#pragma once

#include "brelo/component/Animation.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class ScrollableControl;

// Moves a scrollable control's offset linearly from one point to another; every step goes
// through setScrollOffset without animation, so listeners see each intermediate offset.
class ScrollOffsetAnimation : public Animation {
public:
    ScrollOffsetAnimation(ScrollableControl* control, const Vector& from, const Vector& to, double duration);

    bool update(double elapsed) override;

    const Vector& getFrom() const { return from; }
    const Vector& getTo() const { return to; }

private:
    Vector from;
    Vector to;
};

}  // namespace brelo

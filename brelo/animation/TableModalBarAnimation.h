#pragma once

#include "brelo/component/Animation.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

// Moves a table modal bar's frame, content height and table scroll together, relaying
// out the bar as it goes. The target must be a TableModalBarAnimationTarget; any other
// target is left alone.
class TableModalBarAnimation : public Animation {
public:
    TableModalBarAnimation(Weak<Component> target, double duration) : Animation(std::move(target), duration) {}

    bool update(double elapsed) override;

    Rectangle startFrame;
    Rectangle endFrame;
    float startContentHeight = 0.0f;
    float endContentHeight = 0.0f;
    Vector startScroll;
    Vector endScroll;
};

}  // namespace brelo

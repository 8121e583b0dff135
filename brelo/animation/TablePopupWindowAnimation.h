#pragma once

#include "brelo/component/Animation.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

// Moves a table popup window's frame, content area, table scroll and centring offset
// together, relaying out the window as it goes. The target must be a
// TableWindowAnimationTarget; any other target is left alone.
class TablePopupWindowAnimation : public Animation {
public:
    TablePopupWindowAnimation(Weak<Component> target, double duration) : Animation(std::move(target), duration) {}

    bool update(double elapsed) override;

    // For a panel: the frame of its host window.
    Rectangle startFrame;
    Rectangle endFrame;
    Rectangle startContentArea;
    Rectangle endContentArea;
    Vector startScroll;
    Vector endScroll;
    float startCentering = 0.0f;
    float endCentering = 0.0f;
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/component/Animation.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

// Resizes the target from startSize to endSize, keeping its anchor point in place. A
// cached target draws directly while it resizes: its cache would be made anew each step.
class ResizeAnimation : public Animation {
public:
    // The point of the target that stays in place; any other value behaves as TopLeft.
    static constexpr int32_t kAnchorTopCenter = 0;
    static constexpr int32_t kAnchorRightCenter = 1;
    static constexpr int32_t kAnchorBottomCenter = 2;
    static constexpr int32_t kAnchorLeftCenter = 3;
    static constexpr int32_t kAnchorCenter = 4;
    static constexpr int32_t kAnchorTopLeft = 5;
    static constexpr int32_t kAnchorTopRight = 6;
    static constexpr int32_t kAnchorBottomLeft = 7;
    static constexpr int32_t kAnchorBottomRight = 8;

    ResizeAnimation() = default;
    ResizeAnimation(Weak<Component> target, double duration) : Animation(std::move(target), duration) {}

    void end(bool cancelled) override;
    bool update(double elapsed) override;
    void start(double now) override;

    Vector startSize;
    Vector endSize;
    int32_t anchor = kAnchorTopLeft;

private:
    void resizeTo(Component* target, const Vector& size) const;
};

}  // namespace brelo

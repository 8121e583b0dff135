#pragma once

#include "brelo/component/Animation.h"
#include "brelo/engine/Weak.h"
#include "veskpaint/canvas/LinearTransform.h"

namespace brelo {
class Component;
}  // namespace brelo

namespace veskpaint {

// Blends the canvas's view, relative to its fit, from a start to an end transform; the
// rotation takes the shorter way round.
class CanvasPanZoomAnimation : public brelo::Animation {
public:
    CanvasPanZoomAnimation(brelo::Weak<brelo::Component> canvas, double duration);
    ~CanvasPanZoomAnimation() override;

    bool update(double elapsed) override;

    LinearTransform startTransform;
    LinearTransform endTransform;
};

}  // namespace veskpaint

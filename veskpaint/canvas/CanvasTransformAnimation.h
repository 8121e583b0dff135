#pragma once

#include "brelo/component/Animation.h"
#include "brelo/engine/Weak.h"
#include "veskpaint/canvas/CanvasTransformState.h"

namespace brelo {
class Component;
}  // namespace brelo

namespace veskpaint {

// Blends the canvas control's own geometry between two states of one orientation.
class CanvasTransformAnimation : public brelo::Animation {
public:
    CanvasTransformAnimation(brelo::Weak<brelo::Component> canvas, double duration);
    ~CanvasTransformAnimation() override;

    bool update(double elapsed) override;

    CanvasTransformState startState;
    CanvasTransformState endState;
};

}  // namespace veskpaint

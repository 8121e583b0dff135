#include "veskpaint/canvas/CanvasTransformAnimation.h"

#include <utility>

#include "veskpaint/canvas/Canvas.h"

namespace veskpaint {

CanvasTransformAnimation::CanvasTransformAnimation(brelo::Weak<brelo::Component> canvas, double duration)
    : Animation(std::move(canvas), duration) {}

CanvasTransformAnimation::~CanvasTransformAnimation() = default;

bool CanvasTransformAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    auto* canvas = dynamic_cast<Canvas*>(getComponent());
    if (elapsed >= getDuration()) {
        endState.applyToCanvas(canvas);
        return true;
    }
    if (canvas == nullptr) {
        return false;
    }
    CanvasTransformState now;
    CanvasTransformState::interpolate(calculateProgress(elapsed), startState, endState, &now);
    now.applyToCanvas(canvas);
    return false;
}

}  // namespace veskpaint

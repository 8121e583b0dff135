#include "veskpaint/canvas/CanvasPanZoomAnimation.h"

#include <utility>

#include "veskpaint/canvas/Canvas.h"

namespace veskpaint {

CanvasPanZoomAnimation::CanvasPanZoomAnimation(brelo::Weak<brelo::Component> canvas, double duration)
    : Animation(std::move(canvas), duration) {}

CanvasPanZoomAnimation::~CanvasPanZoomAnimation() = default;

bool CanvasPanZoomAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    auto* canvas = dynamic_cast<Canvas*>(getComponent());
    const bool finished = elapsed >= getDuration();
    if (canvas != nullptr) {
        const LinearTransform now =
            finished ? endTransform : startTransform.interpolate(endTransform, calculateProgress(elapsed));
        canvas->setRelativeTransform(now, false);
        canvas->setDisplaySize(canvas->getArtworkSize() / LinearTransform::getScreenScale(), false);
    }
    return finished;
}

}  // namespace veskpaint

#include "brelo/ui/control/EngineMessageTip.h"

#include <memory>

#include "brelo/runtime/BreloEngine.h"
#include "brelo/runtime/EngineMessageTipFactory.h"

namespace brelo {

namespace {

class EngineMessageTipCreator : public EngineMessageTipFactory {
public:
    std::unique_ptr<EngineMessageTipControl> createMessageTip() override {
        return std::make_unique<EngineMessageTip>();
    }
};

EngineMessageTipCreator& engineMessageTipCreator() {
    static EngineMessageTipCreator creator;
    return creator;
}

}  // namespace

EngineMessageTip::EngineMessageTip() : MessageTip(nullptr, 0) {}

EngineMessageTip::~EngineMessageTip() { hideImmediately(); }

void EngineMessageTip::installFactory() { BreloEngine::setMessageTipFactory(&engineMessageTipCreator()); }

void EngineMessageTip::uninstallFactory() { BreloEngine::setMessageTipFactory(nullptr); }

bool EngineMessageTip::getViewBounds(Vector* size, Rectangle* safeArea) {
    // Before the engine knows the screen (a size with a 0 side, or no area) there is
    // nowhere to place the tip.
    if (!hasContentArea || contentSize.x == 0.0f || contentSize.y == 0.0f ||
        contentArea.state == Rectangle::kStateEmpty) {
        return false;
    }
    if (size != nullptr) {
        *size = contentSize;
    }
    if (safeArea != nullptr) {
        *safeArea = contentArea;
    }
    return true;
}

AnimationManager* EngineMessageTip::getAnimationManager() const { return animationManager; }

void EngineMessageTip::setContentArea(const Vector& size, const Rectangle& area) {
    contentSize = size;
    // Assignment turns a normal area's negative extents positive.
    contentArea = area;
    hasContentArea = true;
}

}  // namespace brelo

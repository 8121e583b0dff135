#include "brelo/gl/FramebufferScope.h"

#include "brelo/engine/Exception.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/ClippingScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ViewPortScope.h"

namespace brelo {

FramebufferScope::FramebufferScope(Framebuffer* targetValue) : FramebufferScope(targetValue, FramebufferUseMode::Draw) {}

FramebufferScope::FramebufferScope(Framebuffer* targetValue, int32_t useMode) : target(targetValue) {
    matrixScope = std::make_unique<MatrixStackScope>();
    const Vector size = target->getSize();
    viewPortScope = std::make_unique<ViewPortScope>(Rectangle(0.0f, 0.0f, size.x, size.y));
    clippingScope = std::make_unique<ClippingScope>();
    GlState* state = GlState::getInstance();
    previous = state->getCurrentFramebuffer();
    state->resetModelViewMatrix();
    target->beginUse(useMode);
    try {
        if (previous != nullptr) {
            previousMode = previous->getTopUseMode(GlState::getContextIndex());
            previous->endUse();
        }
        state->bindFramebuffer(target);
        state->setIsUnitScale(target->getIsUnitScale());
    } catch (...) {
        target->endUse();
        state->bindFramebuffer(previous);
        throw;
    }
    if (useMode == FramebufferUseMode::Draw || useMode == FramebufferUseMode::Create) {
        target->setIsAllClear(false);
    }
}

FramebufferScope::~FramebufferScope() {
    GlState* state = GlState::getInstance();
    try {
        if (previous != nullptr) {
            previous->beginUse(previousMode);
            state->setIsUnitScale(previous->getIsUnitScale());
        } else {
            state->setIsUnitScale(false);
        }
        const int32_t mode = target->endUse();
        state->bindFramebuffer(previous);
        if (mode == FramebufferUseMode::Draw || mode == FramebufferUseMode::Create) {
            target->notifyDrawn();
        }
    } catch (const Exception&) {
        // An incomplete framebuffer at the end of a scope has nobody left to tell; the
        // previous target is bound again so later drawing does not land in this one.
        state->bindFramebuffer(previous);
    }
}

}  // namespace brelo

#pragma once

#include "brelo/gl/GlState.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {

// Points the framework's GL state at the one headless test context with the viewport over its
// whole surface; with clearToTransparent the surface starts transparent black.
inline GlState* bindTestGlState(bool clearToTransparent) {
    GlState* state = GlState::getInstance();
    state->setEglDisplay(GlTestContext::getDisplay());
    state->setEglContext(GlTestContext::getContext());
    state->setBaseViewport(0.0f, 0.0f, GlTestContext::kPbufferSize, GlTestContext::kPbufferSize);
    if (clearToTransparent) {
        state->setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        state->clear(GlState::kClearColor);
    }
    return state;
}

}  // namespace brelo::test

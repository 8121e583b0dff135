#pragma once

#include <gtest/gtest.h>

#include "brelo/gl/GlState.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {

// Each test starts on a fresh main-thread GL state over the shared context, so cached
// state from one test never hides a fault in the next.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        GlTestContext::makeCurrent();
        state = GlState::getInstance();
        state->setEglDisplay(GlTestContext::getDisplay());
        state->setEglContext(GlTestContext::getContext());
        state->setBaseViewport(0.0f, 0.0f, GlTestContext::kPbufferSize, GlTestContext::kPbufferSize);
    }

    void TearDown() override { GlState::destroyInstance(); }

public:
    GlState* state = nullptr;
};

}  // namespace brelo::test

#pragma once

#include <gtest/gtest.h>

#include "brelo/gl/GlState.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {

// Each test starts on a fresh main-thread GL state over the shared context, so cached
// state from one test never hides a fault in the next.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        GlTestContext::makeCurrent();
        state = bindTestGlState(false);
    }

    void TearDown() override { GlState::destroyInstance(); }

public:
    GlState* state = nullptr;
};

}  // namespace brelo::test

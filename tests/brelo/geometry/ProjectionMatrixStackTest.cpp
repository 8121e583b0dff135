#include "brelo/geometry/ProjectionMatrixStack.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "brelo/geometry/ProjectionMatrixStackScope.h"

using brelo::Matrix4;
using brelo::ProjectionMatrixStack;
using brelo::ProjectionMatrixStackScope;

namespace {

Matrix4 scaled(float factor) {
    Matrix4 m;
    m.scale(factor, factor, factor);
    return m;
}

// Stands in for the GL state: one stack per thread.
ProjectionMatrixStack* threadStack() {
    thread_local ProjectionMatrixStack stack;
    return &stack;
}

class ProjectionMatrixStackScopeTest : public testing::Test {
protected:
    void SetUp() override { ProjectionMatrixStackScope::setStackLocator(&threadStack); }
    void TearDown() override { ProjectionMatrixStackScope::setStackLocator(nullptr); }
};

}  // namespace

TEST(ProjectionMatrixStackTest, PushPopAndSet) {
    ProjectionMatrixStack stack;
    EXPECT_TRUE(stack.current.isIdentity());
    stack.setMatrix(scaled(2));
    stack.push();
    EXPECT_EQ(2.0f, stack.current.get(0, 0));
    stack.setMatrix(scaled(3));
    stack.push();
    stack.setMatrix(scaled(4));
    stack.pop();
    EXPECT_EQ(3.0f, stack.current.get(0, 0));
    stack.pop();
    EXPECT_EQ(2.0f, stack.current.get(0, 0));
    stack.pop();
    EXPECT_EQ(2.0f, stack.current.get(0, 0));
}

TEST_F(ProjectionMatrixStackScopeTest, RestoresInReverseOrderAndOnExceptions) {
    ProjectionMatrixStack& stack = *threadStack();
    stack.setMatrix(scaled(1.5f));
    {
        ProjectionMatrixStackScope outer;
        stack.setMatrix(scaled(2));
        {
            ProjectionMatrixStackScope inner;
            stack.setMatrix(scaled(3));
        }
        EXPECT_EQ(2.0f, stack.current.get(1, 1));
    }
    EXPECT_EQ(1.5f, stack.current.get(1, 1));

    EXPECT_THROW(
        {
            ProjectionMatrixStackScope scope;
            stack.setMatrix(scaled(9));
            throw std::runtime_error("drawing failed");
        },
        std::runtime_error);
    EXPECT_EQ(1.5f, stack.current.get(1, 1));
}

TEST_F(ProjectionMatrixStackScopeTest, ThreadsUseTheirOwnStacks) {
    threadStack()->setMatrix(scaled(5));
    ProjectionMatrixStackScope mainScope;
    threadStack()->setMatrix(scaled(6));
    float workerBefore = 0;
    float workerAfter = 0;
    std::thread worker([&] {
        workerBefore = threadStack()->current.get(0, 0);
        {
            ProjectionMatrixStackScope scope;
            threadStack()->setMatrix(scaled(7));
        }
        workerAfter = threadStack()->current.get(0, 0);
    });
    worker.join();
    EXPECT_EQ(1.0f, workerBefore);
    EXPECT_EQ(1.0f, workerAfter);
    EXPECT_EQ(6.0f, threadStack()->current.get(0, 0));
}

TEST(ProjectionMatrixStackScopeWithoutStateTest, DoesNothing) {
    ProjectionMatrixStackScope::setStackLocator(nullptr);
    EXPECT_EQ(nullptr, ProjectionMatrixStackScope::getCurrentStack());
    ProjectionMatrixStackScope scope;
}

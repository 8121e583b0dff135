#include "brelo/geometry/ProjectionMatrixStackScope.h"

#include <atomic>

#include "brelo/geometry/ProjectionMatrixStack.h"

namespace brelo {

namespace {
std::atomic<ProjectionMatrixStackScope::StackLocator> stackLocator{nullptr};
}  // namespace

void ProjectionMatrixStackScope::setStackLocator(StackLocator locator) { stackLocator.store(locator); }

ProjectionMatrixStack* ProjectionMatrixStackScope::getCurrentStack() {
    const StackLocator locator = stackLocator.load();
    return locator != nullptr ? locator() : nullptr;
}

ProjectionMatrixStackScope::ProjectionMatrixStackScope() {
    if (ProjectionMatrixStack* stack = getCurrentStack()) {
        stack->push();
    }
}

ProjectionMatrixStackScope::~ProjectionMatrixStackScope() {
    if (ProjectionMatrixStack* stack = getCurrentStack()) {
        stack->pop();
    }
}

}  // namespace brelo

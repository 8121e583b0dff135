#include "brelo/geometry/MatrixStackScope.h"

#include <atomic>

#include "brelo/geometry/MatrixStack.h"

namespace brelo {

namespace {
std::atomic<MatrixStackScope::StackLocator> stackLocator{nullptr};
}  // namespace

void MatrixStackScope::setStackLocator(StackLocator locator) { stackLocator.store(locator); }

MatrixStack* MatrixStackScope::getCurrentStack() {
    const StackLocator locator = stackLocator.load();
    return locator != nullptr ? locator() : nullptr;
}

MatrixStackScope::MatrixStackScope() {
    if (MatrixStack* stack = getCurrentStack()) {
        stack->push();
    }
}

MatrixStackScope::~MatrixStackScope() {
    if (MatrixStack* stack = getCurrentStack()) {
        stack->pop();
    }
}

}  // namespace brelo

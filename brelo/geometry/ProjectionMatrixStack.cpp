#include "brelo/geometry/ProjectionMatrixStack.h"

namespace brelo {

void ProjectionMatrixStack::push() { saved.push_back(current); }

void ProjectionMatrixStack::pop() {
    if (saved.empty()) {
        return;
    }
    current = saved.back();
    saved.pop_back();
}

void ProjectionMatrixStack::setMatrix(const Matrix4& matrix) { current = matrix; }

}  // namespace brelo

#pragma once

#include <vector>

#include "brelo/geometry/Matrix4.h"

namespace brelo {

// The projection matrix of one GL state with its saved values. Drawing into an offscreen
// target saves the projection, installs its own and restores the old one (see
// ProjectionMatrixStackScope). Each thread kind has its own stack, so no lock is taken.
class ProjectionMatrixStack {
public:
    // Read directly by drawing code.
    Matrix4 current;

    ProjectionMatrixStack() = default;
    virtual ~ProjectionMatrixStack() = default;

    void push();
    // Without a saved matrix the current one stays.
    void pop();
    void setMatrix(const Matrix4& matrix);

private:
    std::vector<Matrix4> saved;
};

}  // namespace brelo

#pragma once

#include <deque>

#include "brelo/geometry/Matrix.h"

namespace brelo {

// The model-view matrix of one GL state with its saved values. Its operations multiply on
// the right, so each acts in the current local frame. Each GL state is used by one thread
// kind, so no lock is taken.
class MatrixStack {
public:
    // Read directly by drawing code.
    Matrix current;

    MatrixStack() = default;
    virtual ~MatrixStack() = default;

    void push();
    // Without a saved matrix the current one stays.
    void pop();
    void multiply(const Matrix& m);
    // Identity operations (a zero move, a zero turn, a unit scale) multiply nothing.
    void translate(float tx, float ty);
    void rotate(float degrees);
    void scale(float sx, float sy);

private:
    std::deque<Matrix> saved;
};

}  // namespace brelo

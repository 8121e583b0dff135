#include "brelo/geometry/MatrixStack.h"

namespace brelo {

void MatrixStack::push() { saved.push_back(current); }

void MatrixStack::pop() {
    if (saved.empty()) {
        return;
    }
    current = saved.back();
    saved.pop_back();
}

void MatrixStack::multiply(const Matrix& m) { current = current.multiply(m); }

void MatrixStack::translate(float tx, float ty) {
    if (tx == 0.0f && ty == 0.0f) {
        return;
    }
    Matrix t;
    t.setTranslation(tx, ty);
    multiply(t);
}

void MatrixStack::rotate(float degrees) {
    if (degrees == 0.0f) {
        return;
    }
    Matrix r;
    r.setRotation(degrees);
    multiply(r);
}

void MatrixStack::scale(float sx, float sy) {
    if (sx == 1.0f && sy == 1.0f) {
        return;
    }
    Matrix s;
    s.setScale(sx, sy);
    multiply(s);
}

}  // namespace brelo

#pragma once

namespace brelo {

class MatrixStack;

// Saves the model-view matrix of the calling thread's GL state on construction and
// restores it on destruction, on every path out of the drawing code. Scopes nest. The GL
// state lives above the geometry, so it installs the locator that finds its stack for the
// calling thread.
class MatrixStackScope {
public:
    using StackLocator = MatrixStack* (*)();

    // A null locator (the state before the GL state installs one) makes scopes do nothing.
    static void setStackLocator(StackLocator locator);
    static MatrixStack* getCurrentStack();

    MatrixStackScope();
    MatrixStackScope(const MatrixStackScope&) = delete;
    MatrixStackScope& operator=(const MatrixStackScope&) = delete;
    virtual ~MatrixStackScope();
};

}  // namespace brelo

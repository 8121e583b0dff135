#pragma once

namespace brelo {

class ProjectionMatrixStack;

// Saves the projection of the calling thread kind's GL state on construction and restores
// it on destruction, on every path out of the drawing code. The GL state lives above the
// geometry, so it installs the locator that finds its stack for the calling thread.
class ProjectionMatrixStackScope {
public:
    using StackLocator = ProjectionMatrixStack* (*)();

    // A null locator (the state before the GL state installs one) makes scopes do nothing.
    static void setStackLocator(StackLocator locator);
    static ProjectionMatrixStack* getCurrentStack();

    ProjectionMatrixStackScope();
    ProjectionMatrixStackScope(const ProjectionMatrixStackScope&) = delete;
    ProjectionMatrixStackScope& operator=(const ProjectionMatrixStackScope&) = delete;
    virtual ~ProjectionMatrixStackScope();
};

}  // namespace brelo

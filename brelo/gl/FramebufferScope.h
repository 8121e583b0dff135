#pragma once

#include <cstdint>
#include <memory>

namespace brelo {

class ClippingScope;
class Framebuffer;
class MatrixStackScope;
class ViewPortScope;

// Binds a framebuffer as the render target for a block, with a viewport of its size,
// clipping suspended and an identity model-view matrix, and rebinds the previous target
// at the end. Swapped-out content comes back here.
class FramebufferScope {
public:
    explicit FramebufferScope(Framebuffer* target);
    FramebufferScope(Framebuffer* target, int32_t useMode);
    FramebufferScope(const FramebufferScope&) = delete;
    FramebufferScope& operator=(const FramebufferScope&) = delete;
    virtual ~FramebufferScope();

private:
    Framebuffer* target = nullptr;
    Framebuffer* previous = nullptr;
    int32_t previousMode = 0;
    std::unique_ptr<MatrixStackScope> matrixScope;
    std::unique_ptr<ViewPortScope> viewPortScope;
    std::unique_ptr<ClippingScope> clippingScope;
};

}  // namespace brelo

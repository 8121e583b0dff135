#pragma once

namespace brelo {

class GlState;

// Told when GL runs out of memory or reports a framebuffer unsupported, so that the
// application can log what the textures hold at that moment.
class GlStateEventListener {
public:
    virtual ~GlStateEventListener() = default;
    virtual void onGlStateEvent(GlState* state) = 0;
};

}  // namespace brelo

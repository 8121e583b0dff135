#pragma once

#include <cstdint>

namespace brelo {

// Asks whoever draws the screen for more frames. The GL layer implements it, so that
// code below it (timers) can ask for a frame after changing what is shown.
class RenderRequester {
public:
    virtual ~RenderRequester() = default;
    virtual void requestRender(int32_t count) = 0;
};

}  // namespace brelo

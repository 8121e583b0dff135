#pragma once

namespace brelo {

// Keeps the engine's wait indicator up for as long as it lives: the frame window holds one
// while it prepares a share. The engine makes it; the frame only owns and drops it.
class FrameWaitScope {
public:
    virtual ~FrameWaitScope() = default;
};

}  // namespace brelo

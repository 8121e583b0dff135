#pragma once

namespace brelo {

class Rectangle;

// Scissor clipping for one block. A clip refused under a rotating model-view matrix is
// not popped at the end, so an outer clip stays in force.
class ClippingScope {
public:
    // Clipping suspended inside the block.
    ClippingScope();
    // An unbounded rectangle changes nothing.
    explicit ClippingScope(const Rectangle& rectangle);
    ClippingScope(const ClippingScope&) = delete;
    ClippingScope& operator=(const ClippingScope&) = delete;
    virtual ~ClippingScope();

private:
    bool didPush = false;
};

}  // namespace brelo

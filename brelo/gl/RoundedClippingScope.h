#pragma once

namespace brelo {

class RoundedRectangle;

// Rounded clipping for one block. A clip refused under a rotating model-view matrix is not
// popped at the end, so an outer clip stays in force.
class RoundedClippingScope {
public:
    explicit RoundedClippingScope(const RoundedRectangle& rectangle);
    RoundedClippingScope(const RoundedClippingScope&) = delete;
    RoundedClippingScope& operator=(const RoundedClippingScope&) = delete;
    virtual ~RoundedClippingScope();

private:
    bool didPush = false;
};

}  // namespace brelo

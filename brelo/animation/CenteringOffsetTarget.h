#pragma once

namespace brelo {

// A popup window that centres itself next to its anchor, less this offset, in its next
// layout.
class CenteringOffsetTarget {
public:
    virtual ~CenteringOffsetTarget() = default;

    virtual void setCenteringOffset(float offset) = 0;
};

}  // namespace brelo

#pragma once

#include "brelo/input/PointerPosition.h"

namespace brelo {

class SegmentControl;

// Hears a segment control; a missing previous or new selection is reported as id −1.
class SegmentControlEventListener {
public:
    virtual ~SegmentControlEventListener() = default;
    virtual void onSegmentControlSegmentChanged(SegmentControl* control, int previousId, int newId,
                                                bool isUserAction) = 0;
    virtual void onSegmentControlSegmentTap(SegmentControl* control, int segmentId, PointerPosition position) {}
    virtual void onSegmentControlSegmentTouchEnter(SegmentControl* control, int segmentId, PointerPosition position) {}
    virtual void onSegmentControlSegmentTouchLeave(SegmentControl* control, int segmentId, PointerPosition position) {}
};

}  // namespace brelo

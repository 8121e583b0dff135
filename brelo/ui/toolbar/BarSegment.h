#pragma once

#include <cstdint>

#include "brelo/ui/toolbar/BarItem.h"

namespace brelo {

class SegmentControl;

// A segment control that stands in a bar: the bar item holds it as its only child, in the
// alternative button look, across its content width and centred vertically.
class BarSegment : public BarItem {
public:
    explicit BarSegment(int32_t id);
    ~BarSegment() override;

    SegmentControl* getSegmentControl() const { return segmentControl; }

    void layoutSubComponents() override;
    void setAlpha(float value) override;
    void setIsEnabled(bool value) override;
    void clearEventListeners() override;
    void setTag(int32_t value) override;

private:
    // Owned as the bar segment's only child.
    SegmentControl* segmentControl = nullptr;
};

}  // namespace brelo

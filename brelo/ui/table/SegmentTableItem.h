#pragma once

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;
class ScrollableControl;
class SegmentControl;
class SegmentControlEventListener;

// A row of exclusive choice buttons with or without a title: title left of segments of
// their own width, title and segments sharing the row in proportion, title above, or
// segments alone. The two stacked forms can put the segments into a horizontally
// scrolling strip. Never selected; the segments report to their listener directly.
class SegmentTableItem : public TableItem {
public:
    static constexpr int32_t kTitleLeftFixed = 0;
    static constexpr int32_t kTitleLeftShared = 1;
    static constexpr int32_t kTitleAbove = 2;
    static constexpr int32_t kSegmentsOnly = 3;
    static constexpr int kThemeSmallGap = 100010;

    // Title above.
    SegmentTableItem(int32_t id, const String& title, float segmentHeight, float width, float height, float fontSize,
                     bool isScrollable, SegmentControlEventListener* listener);
    // Segments alone.
    SegmentTableItem(int32_t id, float segmentHeight, float width, float height, float fontSize, bool isScrollable,
                     SegmentControlEventListener* listener);
    // Title on the left.
    SegmentTableItem(int32_t id, bool isFixedSegmentWidth, const String& title, float segmentWidth,
                     float segmentHeight, float width, float height, float fontSize,
                     SegmentControlEventListener* listener);

    virtual void addSegment(int32_t id, const String& text);

    int32_t getArrangement() const { return arrangement; }
    Label* getLabel() const;
    SegmentControl* getSegmentControl() const;
    ScrollableControl* getScroller() const { return scroller; }

    void layoutSubComponents() override;
    void setIsEnabled(bool value) override;

private:
    void buildStacked(int32_t id, const String* title, float segmentHeight, float width, float height, float fontSize,
                      bool isScrollable, SegmentControlEventListener* listener);

    int32_t arrangement = kTitleAbove;
    Weak<Label> label;
    Weak<SegmentControl> segments;
    ScrollableControl* scroller = nullptr;
    int32_t maxVisibleSegments = 0;
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/engine/Weak.h"
#include "brelo/image/Color.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class ScrollbarListener;

// The thin indicator along a scroll container's edge: a knob with curved ends whose length
// and position follow from the content length, the visible length and the offset the
// container reports. It knows nothing of scrolling; the touch on its knob goes to its
// listener, which turns it into scrolling.
class Scrollbar : public Control {
public:
    // Below this a knob would be too short to grab.
    static constexpr float kMinimumKnobLength = 30.0f;
    static constexpr float kExpandFactor = 2.0f;
    static constexpr float kShrinkFactor = 0.5f;

    Scrollbar(float x, float y, float width, float height);
    ~Scrollbar() override;

    void setContentLength(float length);
    void setVisibleLength(float length);
    using Component::setScrollOffset;
    void setScrollOffset(float offset);
    void setScrollbarListener(Weak<ScrollbarListener> value) { listener = std::move(value); }
    void setKnobColor(const Color& color) { knobColor = color; }
    const Color& getKnobColor() const { return knobColor; }
    // A cross coordinate (relative to the bar) in the strip beside the knob, where touches
    // belong to the content underneath.
    bool isBesideKnob(float crossCoordinate) const;

    float getContentLength() const { return contentLength; }
    float getVisibleLength() const { return visibleLength; }
    float getScrollOffset() const { return scrollOffset; }
    float getTrackLength() const { return trackLength; }
    float getKnobThickness() const { return knobThickness; }
    float getKnobLength() const { return knobLength; }
    float getKnobPosition() const { return knobPosition; }
    // The knob's length as drawn: shorter than the nominal one while the container overscrolls.
    float getDisplayedKnobLength() const { return displayedKnobLength; }
    bool getIsVertical() const { return isVertical; }
    bool getIsKnobExpanded() const { return isKnobExpanded; }
    bool getIsDragging() const { return isDragging; }

    Component* findComponentAt(const PointerPosition& position, bool multiTouch) override;
    Component* getHoldTargetAncestor() const override { return nullptr; }
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void handlePointerEntered(int32_t pointerIndex, const PointerPosition& position, double time) override;
    void handlePointerExited(int32_t pointerIndex, const PointerPosition& position, double time) override;
    void drawContent() override;
    void layoutSubComponents() override;

private:
    void updateKnobPosition();
    void scaleKnob(float factor);
    void endDrag(const PointerPosition& position, double time, uint64_t touchCount);

    float contentLength = 0.0f;
    float scrollOffset = 0.0f;
    float visibleLength = 0.0f;
    float trackLength = 0.0f;
    float knobThickness = 0.0f;
    float knobLength = 0.0f;
    float knobPosition = 0.0f;
    float displayedKnobLength = 0.0f;
    bool isVertical = true;
    Color knobColor{0, 0, 0, 255};
    Weak<ScrollbarListener> listener;
    bool isKnobExpanded = false;
    bool isDragging = false;
};

}  // namespace brelo

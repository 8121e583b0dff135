#pragma once

#include <cstdint>
#include <memory>

#include "brelo/component/AnimationListener.h"
#include "brelo/engine/Color.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class Animation;
class Sprite;
class SwitchControlEventListener;

// The on/off switch: a pill track whose colour follows a knob that is tapped or dragged.
class SwitchControl : public AnimationListener, public Control {
public:
    static constexpr int32_t kSizeSpriteId = 270;
    static constexpr int32_t kTrackSpriteId = 271;
    static constexpr int32_t kKnobSpriteId = 272;
    static constexpr int kThemeOnColor = 200032;
    static constexpr int kThemeOffColor = 200033;
    static constexpr float kKnobWidthFactor = 27.0f / 50.0f;
    static constexpr float kKnobInset = 1.5f;
    static constexpr double kKnobAnimationDuration = 0.2;
    static constexpr int32_t kKnobAnimationTag = 512;
    static constexpr int32_t kHorizontalDragDirections = 2;

    SwitchControl();
    explicit SwitchControl(int32_t id);
    ~SwitchControl() override;

    virtual bool isOn() const { return on; }
    virtual void setIsOn(bool value, bool notify, bool animated);
    void setSwitchControlEventListener(SwitchControlEventListener* value) { listener = value; }

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    int32_t getDragDirections() const override { return kHorizontalDragDirections; }
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void onTap(const PointerPosition& position, double time) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void setIsEnabled(bool value) override;
    void drawContent() override;
    void layoutSubComponents() override;
    void clearEventListeners() override { listener = nullptr; }

    void onAnimationEnded(Animation* animation) override;

    Sprite* getTrack() const { return track.get(); }
    Sprite* getKnob() const { return knob.get(); }
    bool isDraggingKnob() const { return dragging; }
    // The track colour for the knob's place, as the next drawing gives it.
    Color computeTrackColor() const;

private:
    void initializeSwitch();
    void moveKnob(bool toOn, bool animated);
    void stopKnobAnimation();
    float restingKnobX(bool toOn) const;
    Color stateColor() const;

    std::unique_ptr<Sprite> track;
    std::unique_ptr<Sprite> knob;
    bool on = false;
    int64_t pressCount = 0;
    bool dragging = false;
    Vector dragOffset;
    SwitchControlEventListener* listener = nullptr;
    Animation* knobAnimation = nullptr;
};

}  // namespace brelo

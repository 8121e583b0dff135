#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class ButtonBase;
class ToolTip;
class MultiknobSliderEventListener;
class Sprite;

// A horizontal track with any number of knobs, each holding its own value in one range. One
// knob at a time is selected: it follows drags and the step buttons. Every change a user
// makes passes through the value setter, where owners keep their rules between knobs.
// Main thread only.
class MultiknobSlider : public Control, public ButtonBaseEventListener {
public:
    static constexpr int32_t kIncrementButtonId = 256;
    static constexpr int32_t kDecrementButtonId = 257;
    static constexpr int32_t kKnobSpriteId = 116;
    static constexpr int32_t kStartCapSpriteId = 128;
    static constexpr int32_t kMiddleSpriteId = 129;
    static constexpr int32_t kEndCapSpriteId = 130;
    static constexpr int32_t kIncrementImageSpriteId = 115;
    static constexpr int32_t kDecrementImageSpriteId = 113;
    static constexpr int32_t kButtonPressedSpriteId = 13;
    static constexpr int kThemeButtonBackground = 8;
    static constexpr float kKnobSize = 28.0f;
    static constexpr float kButtonSize = 28.0f;
    // Room above the track for the value tip.
    static constexpr float kTipRoom = 19.0f;
    static constexpr Color kSelectedTint = Color(76, 181, 255, 255);
    static constexpr Color kDisabledTint = Color(128, 128, 128, 255);

    struct KnobData {
        float value = 0.0f;
        float startValue = 0.0f;
        std::unique_ptr<Sprite> sprite;
        // Reads give the nearest whole number.
        bool integer = true;
        float step = 1.0f;
    };
    using KnobMap = std::unordered_map<int, KnobData>;
    using ValueSetter = std::function<void(KnobMap& knobs, int id, float value)>;
    using LabelFormatter = std::function<String(const KnobMap& knobs, int id)>;
    struct ColorStop {
        float position = 0.0f;
        Color color;
    };

    MultiknobSlider(int32_t id, float x, float y, float width, float height);
    ~MultiknobSlider() override;

    // Adds a knob at value 0; an id in use starts over with a new knob.
    void addKnob(int id);
    bool hasKnob(int id) const { return knobs.count(id) != 0; }
    void setButtonsShown(bool value);
    void setKnobInteger(int id, bool value);
    void setKnobStep(int id, float step);
    void setRange(int minimum, int maximum);
    int getMinimum() const { return minimum; }
    int getMaximum() const { return maximum; }

    // Values as read: whole numbers for integer knobs; 0 for an id that names no knob.
    float getKnobValue(int id) const;
    float getKnobStartValue(int id) const;
    float getSelectedKnobValue() const { return getKnobValue(selectedId); }
    std::map<int, float> getKnobValues() const;
    static float readKnobValue(const KnobMap& knobs, int id);
    // The stored value, unrounded.
    float getRawKnobValue(int id) const;
    void setKnobValue(float value, int id, bool notify, bool useSetter);
    void setKnobValues(const std::vector<std::pair<int, float>>& values, bool notify, bool useSetter);

    // -1 selects none; an id that names no knob changes nothing.
    void selectKnob(int id);
    int getSelectedKnobId() const { return selectedId; }
    Sprite* getKnobSprite(int id) const;

    // Positions 0..1 along the track: solid before the first stop and after the last, blended
    // between stops.
    void setColorStops(std::vector<ColorStop> stops);
    const std::vector<std::unique_ptr<Sprite>>& getTrackSprites() const { return trackSprites; }

    void setValueSetter(ValueSetter value);
    void setLabelFormatter(LabelFormatter value);
    // The value tip's text for a knob.
    String formatKnobLabel(int id) const;
    // Makes the tip that shows the selected knob's value while it is dragged or stepped, once,
    // as a child of parent (usually a control above the slider, so that the balloon is not
    // clipped by it).
    void createValueTip(Control* parent);
    ToolTip* getValueTip() const;
    // The hidden child the tip points at: it covers the selected knob while the tip shows.
    Component* getValueTipAnchor() const { return tipAnchor.get(); }

    float getTrackStartX() const { return trackStartX; }
    float getTrackEndX() const { return trackEndX; }
    float getTrackLength() const { return trackLength; }
    float getRowTop() const { return rowTop; }
    bool getIsDragging() const { return dragging; }
    ButtonBase* getIncrementButton() const;
    ButtonBase* getDecrementButton() const;

    // Not owned; the owner clears it before it goes.
    MultiknobSliderEventListener* listener = nullptr;

    virtual void placeKnobs();
    virtual void layoutTrack();
    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    bool containsPoint(const Vector& point) const override;
    int32_t getDragDirections() const override { return 2; }
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void setIsEnabled(bool value) override;
    void drawContent() override;
    void layoutSubComponents() override;
    void clearEventListeners() override { listener = nullptr; }

    void onButtonPress(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) override;
    void onButtonRelease(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;

private:
    bool isOnKnob(const KnobData& knob, const Vector& point) const;
    bool isOnTrack(const Vector& point) const;
    void notifyValuesChanged(const std::map<int, float>& oldValues, const std::map<int, float>& newValues,
                             bool byUser, bool reverted);
    void applyTints();
    void endDrag(bool reverted);
    void showValueTip();
    float knobCenterX(const KnobData& knob) const;
    std::vector<const KnobData*> drawingOrder() const;

    int minimum = 0;
    int maximum = 100;
    bool buttonsOption = false;
    Weak<Component> incrementButton;
    Weak<Component> decrementButton;
    float trackOrigin = 10.0f;
    float trackStartX = 0.0f;
    float trackEndX = 0.0f;
    float trackLength = 0.0f;
    float rowTop = 0.0f;
    int pressCount = 0;
    bool dragging = false;
    Vector grabOffset;
    KnobMap knobs;
    int selectedId = -1;
    std::vector<std::unique_ptr<Sprite>> trackSprites;
    std::vector<ColorStop> colorStops;
    ValueSetter valueSetter;
    LabelFormatter labelFormatter;
    // Owned by the parent given to createValueTip; gone with it.
    Weak<Component> tooltip;
    Weak<Component> tipAnchor;
    bool tooltipDirty = false;
};

}  // namespace brelo

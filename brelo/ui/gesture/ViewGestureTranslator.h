#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/view/ViewKeyEventListener.h"

namespace brelo {

class Component;
class ViewGestureTranslatorListener;

// Gives mouse and keyboard users the gestures touch users make with two fingers: a drag
// with Space pans, with Space+Alt or Z zooms, with Space+Shift or R rotates; the wheel zooms,
// or rotates with Shift. It listens to a screen's keys itself. Main thread only.
class ViewGestureTranslator : public Object, public ViewKeyEventListener {
public:
    using KeySet = std::unordered_set<int32_t>;

    static constexpr int32_t kStateNone = 0;
    static constexpr int32_t kStateIdle = 1;
    static constexpr int32_t kStateDragging = 2;
    static constexpr int32_t kStateCancelled = 3;
    static constexpr int32_t kStatePlainDrag = 4;
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModePan = 1;
    static constexpr int32_t kModeZoom = 2;
    static constexpr int32_t kModeRotate = 3;
    static constexpr int32_t kModeCustom = 4;

    // Per point dragged towards the zoom-in direction, and per wheel notch.
    static constexpr float kDragZoomInStep = 1.015f;
    static constexpr float kDragZoomOutStep = 0.985f;
    static constexpr float kWheelZoomInStep = 1.1f;
    static constexpr float kWheelZoomOutStep = 0.9f;
    static constexpr float kWheelRotationDegrees = 5.0f;
    static constexpr float kRotationScrollDegrees = 1.0f;
    // A wheel gesture lasts until a notch or an event this long after its first notch.
    static constexpr double kWheelGestureDuration = 1.0;
    // Marks a rotation scroll whose vertical delta is in degrees.
    static constexpr int32_t kRotationScrollBit = 0x1000;
    static constexpr int32_t kButtonBits = 0x1F;

    ViewGestureTranslator();
    ~ViewGestureTranslator() override;

    static void setInvertMouseWheel(bool value);
    static bool getInvertMouseWheel();

    void setListener(ViewGestureTranslatorListener* value) { listener = value; }
    void setTarget(Component* value);
    Component* getTarget() const;
    void setView(View* value);
    View* getView() const { return view; }
    void setBounds(const Rectangle& rectangle);
    void setScale(float value);
    void setMinScale(float value);
    void setMaxScale(float value);
    void setWheelZoomStopFactor(float value) { wheelZoomStopFactor = value; }
    float getScale() const { return scale; }
    float getRotation() const { return rotation; }
    void reset();
    void addDragKeyBinding(int mode, const KeySet& keys);

    void handleTouchPressed(const PointerPosition& position, double time);
    void handleTouchMoved(const PointerPosition& position, double time);
    void handleTouchReleased(const PointerPosition& position, double time);
    void handleTouchCancelled(const PointerPosition& position, double time);
    void endWheelGestureIfDone(const PointerPosition& position, double time);
    void handlePointerEntered(int slot, const PointerPosition& position, double time);
    void handlePointerExited(int slot, const PointerPosition& position, double time);
    // True when the scroll is to be passed on.
    bool handlePointerScroll(int slot, const PointerPosition& position, const Vector& delta, double time);

    void onKeyDown(View* view, KeyCodeType key) override;
    void onKeyUp(View* view, KeyCodeType key) override;
    void onKeyCancel(View* view, KeyCodeType key) override;
    void onViewDestroyed(View* view) override;

    int32_t getState() const { return state; }
    int32_t getMode() const { return mode; }
    int32_t getTouchCount() const { return touchCount; }
    const KeySet& getPressedKeys() const { return pressedKeys; }
    bool isWheelGestureActive() const { return wheelGestureActive; }

    bool zoomEnabled = true;
    bool rotateEnabled = true;
    bool absoluteCentres = false;
    float dragZoomAngle = 0.0f;

private:
    int chooseMode(int row) const;
    Vector positionSource();
    float rotationSource();
    void normalizeModifiers();
    void dragZoom(const PointerPosition& position, double time);
    void dragRotate(const PointerPosition& position, double time);
    bool wheelStep(int slot, const PointerPosition& position, const Vector& delta, double time);
    void endWheelGesture(const PointerPosition& position);
    Vector boundsCentre() const;

    ViewGestureTranslatorListener* listener = nullptr;
    // Held weakly: the target is a component that may go before its gesture.
    Weak<Component> target;
    View* view = nullptr;
    int32_t pointerInsideCount = 0;
    int32_t touchCount = 0;
    int32_t state = kStateNone;
    int32_t mode = kModeNone;
    bool wheelGestureActive = false;
    KeySet pressedKeys;
    // Rows: 0 drags, 1 the wheel; ordered by mode.
    std::map<int, std::vector<KeySet>> dragBindings;
    std::map<int, std::vector<KeySet>> wheelBindings;
    Vector zoomAnchor;
    float startScale = 1.0f;
    float minScale = 0.0f;
    float maxScale;
    float scale = 1.0f;
    float wheelZoomStopFactor = 1.0f;
    Vector rotateAnchor;
    float rotationStart = 0.0f;
    float rotation = 0.0f;
    Rectangle bounds;
    int32_t wheelPointer = -1;
    double wheelStartTime = 0.0;
};

}  // namespace brelo

#include "brelo/ui/gesture/ViewGestureTranslator.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>

#include "brelo/component/Component.h"
#include "brelo/geometry/CompatibilityFlags.h"
#include "brelo/ui/gesture/ViewGestureTranslatorListener.h"
#include "brelo/ui/view/KeyCodeType.h"
#include "brelo/ui/view/View.h"

namespace brelo {

namespace {

constexpr float kTranslatorDegreesPerRadian = 180.0f / static_cast<float>(M_PI);

// Set by the application from its setting; main thread only like every translator.
bool invertWheel = false;

float intoCircle(float degrees) {
    float result = std::fmod(degrees, 360.0f);
    if (result < 0.0f) {
        result += 360.0f;
    }
    return result >= 360.0f ? 0.0f : result;
}

bool sameRectangle(const Rectangle& a, const Rectangle& b) {
    if (a.state != b.state) {
        return false;
    }
    return a.state != Rectangle::kStateNormal ||
           (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height);
}

}  // namespace

ViewGestureTranslator::ViewGestureTranslator() : maxScale(FLT_MAX) {
    dragBindings[kModePan] = {{kKeySpace}};
    dragBindings[kModeZoom] = {{kKeySpace, kKeyAlt}, {kKeyZ}};
    dragBindings[kModeRotate] = {{kKeySpace, kKeyShift}, {kKeyR}};
    dragBindings[kModeCustom] = {};
    wheelBindings[kModeZoom] = {{}};
    wheelBindings[kModeRotate] = {{kKeyShift}};
}

ViewGestureTranslator::~ViewGestureTranslator() {
    if (view != nullptr) {
        view->removeViewListener(this);
    }
}

void ViewGestureTranslator::setInvertMouseWheel(bool value) {
    invertWheel = value;
}

bool ViewGestureTranslator::getInvertMouseWheel() {
    return invertWheel;
}

void ViewGestureTranslator::setTarget(Component* value) {
    target = value != nullptr ? value->getWeak<Component>() : Weak<Component>();
}

Component* ViewGestureTranslator::getTarget() const {
    return target.get();
}

void ViewGestureTranslator::setView(View* value) {
    if (view != nullptr) {
        view->removeViewListener(this);
    }
    view = value;
    if (view != nullptr) {
        view->addViewListener(this);
    }
}

void ViewGestureTranslator::onViewDestroyed(View* destroyed) {
    if (view == destroyed) {
        view = nullptr;
    }
}

void ViewGestureTranslator::setBounds(const Rectangle& rectangle) {
    if (sameRectangle(bounds, rectangle)) {
        return;
    }
    bounds = rectangle;
    if (bounds.state == Rectangle::kStateNormal) {
        if (bounds.width < 0.0f) {
            bounds.x += bounds.width;
            bounds.width = -bounds.width;
        }
        if (bounds.height < 0.0f) {
            bounds.y += bounds.height;
            bounds.height = -bounds.height;
        }
    }
}

void ViewGestureTranslator::setScale(float value) {
    if (value == scale) {
        return;
    }
    scale = std::max(std::min(value, maxScale), minScale);
}

void ViewGestureTranslator::setMinScale(float value) {
    if (value == minScale) {
        return;
    }
    minScale = value;
    scale = std::max(std::min(scale, maxScale), minScale);
}

void ViewGestureTranslator::setMaxScale(float value) {
    if (value == maxScale) {
        return;
    }
    maxScale = value;
    scale = std::max(std::min(scale, maxScale), minScale);
}

void ViewGestureTranslator::reset() {
    startScale = 1.0f;
    mode = kModeNone;
    zoomAnchor = Vector();
    state = pointerInsideCount > 0 ? kStateIdle : kStateNone;
    rotateAnchor = Vector();
    rotationStart = 0.0f;
    rotation = 0.0f;
    wheelPointer = -1;
    wheelStartTime = 0.0;
}

void ViewGestureTranslator::addDragKeyBinding(int bindingMode, const KeySet& keys) {
    auto found = dragBindings.find(bindingMode);
    if (found == dragBindings.end()) {
        return;
    }
    if (std::find(found->second.begin(), found->second.end(), keys) == found->second.end()) {
        found->second.push_back(keys);
    }
}

Vector ViewGestureTranslator::positionSource() {
    if (Component* component = target.get()) {
        return component->getPosition();
    }
    return listener != nullptr ? listener->getViewGesturePosition(this) : Vector();
}

float ViewGestureTranslator::rotationSource() {
    if (Component* component = target.get()) {
        return component->getRotation();
    }
    return listener != nullptr ? listener->getViewGestureRotation(this) : 0.0f;
}

Vector ViewGestureTranslator::boundsCentre() const {
    return Vector(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
}

int ViewGestureTranslator::chooseMode(int row) const {
    const std::map<int, std::vector<KeySet>>& bindings = row == 0 ? dragBindings : wheelBindings;
    int chosen = kModeNone;
    size_t chosenSize = 0;
    for (int candidate : {kModeZoom, kModeRotate, kModePan, kModeCustom}) {
        if ((candidate == kModeZoom && !zoomEnabled) || (candidate == kModeRotate && !rotateEnabled)) {
            continue;
        }
        auto found = bindings.find(candidate);
        if (found == bindings.end()) {
            continue;
        }
        for (const KeySet& keys : found->second) {
            const bool held = std::all_of(keys.begin(), keys.end(),
                                          [this](int32_t key) { return pressedKeys.count(key) != 0; });
            if (held && (chosen == kModeNone || keys.size() > chosenSize)) {
                chosen = candidate;
                chosenSize = keys.size();
            }
        }
    }
    return chosen;
}

void ViewGestureTranslator::normalizeModifiers() {
    const auto sync = [this](int generic, int left, int right) {
        if (pressedKeys.count(left) != 0 || pressedKeys.count(right) != 0) {
            pressedKeys.insert(generic);
        } else {
            pressedKeys.erase(generic);
        }
    };
    sync(kKeyCtrl, kKeyLeftCtrl, kKeyRightCtrl);
    sync(kKeyAlt, kKeyLeftAlt, kKeyRightAlt);
    sync(kKeyShift, kKeyLeftShift, kKeyRightShift);
}

void ViewGestureTranslator::onKeyDown(View* source, KeyCodeType key) {
    pressedKeys.insert(key);
    normalizeModifiers();
}

void ViewGestureTranslator::onKeyUp(View* source, KeyCodeType key) {
    pressedKeys.erase(key);
    normalizeModifiers();
}

void ViewGestureTranslator::onKeyCancel(View* source, KeyCodeType key) {
    pressedKeys.erase(key);
    normalizeModifiers();
}

// Touches.

void ViewGestureTranslator::handleTouchPressed(const PointerPosition& position, double time) {
    if (state == kStateNone) {
        state = kStateIdle;
    }
    if (++touchCount != 1) {
        return;
    }
    const int chosen = chooseMode(0);
    if (chosen == kModeNone) {
        state = kStatePlainDrag;
        return;
    }
    state = kStateDragging;
    mode = chosen;
    if (mode == kModeZoom) {
        startScale = scale;
        zoomAnchor = positionSource() + position.position;
    } else if (mode == kModeRotate) {
        rotateAnchor = positionSource() + position.position;
        rotationStart = rotation = rotationSource();
    } else if (mode == kModeCustom && listener != nullptr) {
        listener->onViewGestureCustomBegan(this, position, time, pressedKeys);
    }
    if (wheelPointer == -1) {
        if (listener != nullptr) {
            listener->onViewGestureBegan(this, position);
        }
    } else {
        wheelPointer = -1;
        wheelStartTime = 0.0;
    }
}

void ViewGestureTranslator::handleTouchMoved(const PointerPosition& position, double time) {
    if (state != kStateDragging) {
        return;
    }
    int chosen = chooseMode(0);
    if (mode == kModeCustom) {
        chosen = kModeCustom;
    } else if (chosen == kModeCustom) {
        chosen = kModeNone;
    }
    if (chosen == kModeZoom && mode != kModeZoom) {
        startScale = scale;
        zoomAnchor = positionSource() + position.previousPosition;
    } else if (chosen == kModeRotate && mode != kModeRotate) {
        rotateAnchor = positionSource() + position.previousPosition;
        rotationStart = rotation = rotationSource();
    }
    mode = chosen;
    switch (mode) {
        case kModePan:
            if (listener != nullptr) {
                listener->onViewGesturePanned(this, position.position - position.previousPosition, time);
            }
            break;
        case kModeZoom:
            dragZoom(position, time);
            break;
        case kModeRotate:
            dragRotate(position, time);
            break;
        case kModeCustom:
            if (listener != nullptr) {
                listener->onViewGestureCustomMoved(this, position, time, pressedKeys);
            }
            break;
        default:
            break;
    }
}

void ViewGestureTranslator::dragZoom(const PointerPosition& position, double time) {
    const Vector origin = positionSource();
    const float angle = dragZoomAngle / kTranslatorDegreesPerRadian;
    const float d = std::cos(angle) * (zoomAnchor.y - (origin.y + position.position.y)) +
                    std::sin(angle) * (zoomAnchor.x - (origin.x + position.position.x));
    float s = scale;
    if (d > 0.0f) {
        s = startScale * std::pow(kDragZoomInStep, d);
    } else if (d < 0.0f) {
        s = startScale * std::pow(kDragZoomOutStep, -d);
    }
    s = std::max(std::min(s, maxScale), minScale);
    if (s != scale) {
        const float old = scale;
        scale = s;
        if (listener != nullptr) {
            listener->onViewGestureZoomed(this, s, old, absoluteCentres ? zoomAnchor : zoomAnchor - origin, false, time);
        }
    }
}

void ViewGestureTranslator::dragRotate(const PointerPosition& position, double time) {
    const Vector origin = positionSource();
    const Vector centre = boundsCentre();
    const Vector from = rotateAnchor - centre;
    const Vector to = origin + position.position - centre;
    const float a0 = intoCircle(std::atan2(from.y, from.x) * kTranslatorDegreesPerRadian);
    const float a1 = intoCircle(std::atan2(to.y, to.x) * kTranslatorDegreesPerRadian);
    float delta = std::fmod(a1 - a0, 360.0f);
    if (delta < 0.0f) {
        delta += 360.0f;
    }
    if (delta >= 360.0f && (CompatibilityFlags::getInstance().load() & CompatibilityFlags::kLegacy) != 0) {
        delta = 0.0f;
    }
    const float next = intoCircle(delta + rotationStart);
    if (next != rotation) {
        const float old = rotation;
        rotation = next;
        if (listener != nullptr) {
            listener->onViewGestureRotated(this, next, old, absoluteCentres ? centre : centre - origin, false, time);
        }
    }
}

void ViewGestureTranslator::handleTouchReleased(const PointerPosition& position, double time) {
    touchCount = std::max(touchCount - 1, 0);
    if (touchCount != 0) {
        return;
    }
    if (state == kStateDragging || state == kStateCancelled) {
        if (mode == kModeCustom && listener != nullptr) {
            listener->onViewGestureCustomEnded(this, position, time, pressedKeys);
        }
        state = kStateIdle;
        if (listener != nullptr) {
            listener->onViewGestureEnded(this, position);
        }
    } else if (state == kStatePlainDrag) {
        state = kStateIdle;
    }
    if (pointerInsideCount == 0) {
        state = kStateNone;
    }
}

void ViewGestureTranslator::handleTouchCancelled(const PointerPosition& position, double time) {
    touchCount = std::max(touchCount - 1, 0);
    const int chosen = chooseMode(0);
    if (state == kStateDragging) {
        state = kStateCancelled;
    }
    if (touchCount != 0) {
        return;
    }
    if (state == kStateCancelled) {
        state = kStateIdle;
        if (listener != nullptr) {
            if (chosen == kModeCustom) {
                listener->onViewGestureCustomCancelled(this, position, time, pressedKeys);
            }
            listener->onViewGestureEnded(this, position);
        }
    } else if (state == kStatePlainDrag) {
        state = kStateIdle;
    }
    if (pointerInsideCount == 0) {
        state = kStateNone;
    }
}

// The wheel.

void ViewGestureTranslator::endWheelGesture(const PointerPosition& position) {
    wheelPointer = -1;
    wheelStartTime = 0.0;
    if (wheelGestureActive) {
        wheelGestureActive = false;
        if (listener != nullptr) {
            listener->onViewGestureEnded(this, position);
        }
    }
}

void ViewGestureTranslator::endWheelGestureIfDone(const PointerPosition& position, double time) {
    if (wheelPointer == -1) {
        return;
    }
    if (time - wheelStartTime < kWheelGestureDuration) {
        const bool clicked = (position.flags & kButtonBits) != 0;
        const bool modifierHeld =
            pressedKeys.count(kKeyShift) != 0 || pressedKeys.count(kKeyAlt) != 0 || pressedKeys.count(kKeySpace) != 0;
        if (!(clicked && !modifierHeld)) {
            return;
        }
    }
    endWheelGesture(position);
}

void ViewGestureTranslator::handlePointerEntered(int slot, const PointerPosition& position, double time) {
    if (wheelPointer != -1) {
        endWheelGesture(position);
    }
    if (++pointerInsideCount == 1 && touchCount == 0) {
        state = kStateIdle;
    }
}

void ViewGestureTranslator::handlePointerExited(int slot, const PointerPosition& position, double time) {
    if (wheelPointer != -1) {
        if (slot == wheelPointer) {
            endWheelGesture(position);
        } else {
            endWheelGestureIfDone(position, time);
        }
    }
    const int before = pointerInsideCount;
    pointerInsideCount = pointerInsideCount <= 1 ? 0 : pointerInsideCount - 1;
    if (before == 1 && pointerInsideCount == 0 && touchCount == 0) {
        state = kStateNone;
    }
}

bool ViewGestureTranslator::handlePointerScroll(int slot, const PointerPosition& position, const Vector& delta,
                                                double time) {
    endWheelGestureIfDone(position, time);
    bool handled = false;
    struct EndUnhandled {
        ViewGestureTranslator* self;
        const PointerPosition& position;
        const bool& handled;
        ~EndUnhandled() {
            if (!handled && self->wheelGestureActive && self->wheelPointer != -1) {
                self->endWheelGesture(position);
            }
        }
    } guard{this, position, handled};
    if (delta.y != 0.0f) {
        handled = wheelStep(slot, position, delta, time);
    }
    return !handled;
}

bool ViewGestureTranslator::wheelStep(int slot, const PointerPosition& position, const Vector& delta, double time) {
    if (touchCount > 0) {
        if (state != kStateDragging) {
            return false;
        }
    } else if (wheelPointer == -1) {
        wheelStartTime = time;
        wheelPointer = slot;
    }
    const bool rotationScroll = (position.flags & kRotationScrollBit) != 0 && rotateEnabled;
    const int chosen = rotationScroll ? kModeRotate : chooseMode(1);
    if (chosen == kModeNone) {
        return false;
    }
    if (!wheelGestureActive) {
        wheelGestureActive = true;
        if (chosen == kModeRotate) {
            rotation = rotationSource();
        }
        if (listener != nullptr) {
            listener->onViewGestureBegan(this, position);
        }
    }
    const Vector step = invertWheel ? -delta : delta;
    if (chosen == kModeRotate) {
        const float old = rotation;
        const float next = rotation + step.y * (rotationScroll ? kRotationScrollDegrees : kWheelRotationDegrees);
        if (next != old) {
            rotation = next;
            if (listener != nullptr) {
                const Vector centre = absoluteCentres ? boundsCentre() : boundsCentre() - positionSource();
                listener->onViewGestureRotated(this, next, old, centre, true, time);
            }
        }
    } else if (chosen == kModeZoom) {
        const float old = scale;
        const float notches = step.y;
        float s = old;
        if (notches > 0.0f) {
            s = old * std::pow(kWheelZoomInStep, notches);
        } else if (notches < 0.0f) {
            s = old * std::pow(kWheelZoomOutStep, -notches);
        }
        // The zoom stops once at the stop scale on its way past it.
        const float stop = 1.0f / wheelZoomStopFactor;
        if ((old < stop && stop < s) || (s < stop && stop < old)) {
            s = stop;
        }
        s = std::max(std::min(s, maxScale), minScale);
        scale = s;
        if (s != old && listener != nullptr) {
            const Vector centre = absoluteCentres ? position.position + positionSource() : position.position;
            listener->onViewGestureZoomed(this, s, old, centre, true, time);
        }
    }
    return true;
}

}  // namespace brelo

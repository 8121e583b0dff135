#pragma once

#include <cstdint>
#include <unordered_set>

#include "brelo/geometry/Vector.h"
#include "brelo/input/PointerPosition.h"

namespace brelo {

class ViewGestureTranslator;

// Hears the pan, zoom and rotate gestures a translator makes of key-modified drags and the
// wheel, and the raw moves of a custom drag mode.
class ViewGestureTranslatorListener {
public:
    using KeySet = std::unordered_set<int32_t>;

    virtual ~ViewGestureTranslatorListener() = default;
    virtual void onViewGestureBegan(ViewGestureTranslator* translator, const PointerPosition& position) {}
    virtual void onViewGesturePanned(ViewGestureTranslator* translator, const Vector& delta, double time) {}
    virtual void onViewGestureZoomed(ViewGestureTranslator* translator, float newScale, float oldScale,
                                     const Vector& centre, bool byWheel, double time) {}
    virtual void onViewGestureRotated(ViewGestureTranslator* translator, float newDegrees, float oldDegrees,
                                      const Vector& centre, bool byWheel, double time) {}
    virtual Vector getViewGesturePosition(ViewGestureTranslator* translator) { return Vector(); }
    virtual float getViewGestureRotation(ViewGestureTranslator* translator) { return 0.0f; }
    virtual void onViewGestureEnded(ViewGestureTranslator* translator, const PointerPosition& position) {}
    virtual void onViewGestureCustomBegan(ViewGestureTranslator* translator, const PointerPosition& position,
                                          double time, const KeySet& pressedKeys) {}
    virtual void onViewGestureCustomMoved(ViewGestureTranslator* translator, const PointerPosition& position,
                                          double time, const KeySet& pressedKeys) {}
    virtual void onViewGestureCustomEnded(ViewGestureTranslator* translator, const PointerPosition& position,
                                          double time, const KeySet& pressedKeys) {}
    virtual void onViewGestureCustomCancelled(ViewGestureTranslator* translator, const PointerPosition& position,
                                              double time, const KeySet& pressedKeys) {}
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/geometry/Vector.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/gesture/TwoFingersGesture.h"

namespace veskpaint {

class Canvas;

// The canvas's pan, pinch and rotate, plus two desktop drags with held keys: Control + Alt
// sets the brush size by the drag distance, Alt + Shift picks the layer under the pointer.
class CanvasGesture : public brelo::TwoFingersGesture {
public:
    static constexpr int32_t kCombinationNone = 0;
    static constexpr int32_t kCombinationSize = 1;
    static constexpr int32_t kCombinationPick = 2;
    // Alt + Shift clicks this soon after a pick ended are taken for its end.
    static constexpr double kPickRepeatGuard = 0.5;

    explicit CanvasGesture(Canvas* canvas);
    ~CanvasGesture() override;

    static int32_t combinationOf(const KeySet& keys);
    // fitScale / σ × the GL zoom-percentage factor: the unit the size drag divides by.
    void setReferenceFactor(float value) { referenceFactor = value; }
    float getReferenceFactor() const { return referenceFactor; }
    const brelo::Vector& getDragOrigin() const { return dragOrigin; }
    bool isKeyDragActive() const { return keyDragActive; }
    bool isSizeDragActive() const { return sizeDragActive; }
    bool isLayerPickActive() const { return layerPickActive; }
    int32_t getKeyCombination() const { return keyCombination; }

    void handlePointerPressed(int32_t slot, const brelo::PointerPosition& p, brelo::PointerButtonType button,
                              double time) override;
    void handlePointerMoved(int32_t slot, const brelo::PointerPosition& p, double time) override;
    void handlePointerExited(int32_t slot, const brelo::PointerPosition& p, double time) override;
    bool handlePointerScrolled(int32_t slot, const brelo::PointerPosition& p, const brelo::Vector& delta,
                               double time) override;

    // The key drags of the translator.
    void onViewGestureCustomBegan(brelo::ViewGestureTranslator* source, const brelo::PointerPosition& p, double time,
                                  const KeySet& keys) override;
    void onViewGestureCustomMoved(brelo::ViewGestureTranslator* source, const brelo::PointerPosition& p, double time,
                                  const KeySet& keys) override;
    void onViewGestureCustomEnded(brelo::ViewGestureTranslator* source, const brelo::PointerPosition& p, double time,
                                  const KeySet& keys) override;
    void onViewGestureCustomCancelled(brelo::ViewGestureTranslator* source, const brelo::PointerPosition& p,
                                      double time, const KeySet& keys) override;

private:
    void endKeyDrag(const brelo::PointerPosition& p, double time, bool cancelled);
    void startLayerPick(const brelo::PointerPosition& p);
    void pickLayerAt(const brelo::PointerPosition& p);
    bool endLayerPick(const brelo::PointerPosition& p);
    void followPointer(const brelo::PointerPosition& p, int32_t buttons, double time);

    Canvas* canvas;
    float referenceFactor = 1.0f;
    int32_t keyCombination = kCombinationNone;
    bool keyDragActive = false;
    bool hasDragOrigin = true;
    bool sizeDragActive = false;
    brelo::Vector dragOrigin;
    bool layerPickActive = false;
    double lastLayerPickTime = 0.0;
    int32_t sizeDragStartValue = 0;
    int32_t layerPickPointerId = 0;
};

}  // namespace veskpaint

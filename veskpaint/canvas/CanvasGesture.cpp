#include "veskpaint/canvas/CanvasGesture.h"

#include <cmath>

#include "brelo/engine/SystemClock.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/control/SliderListener.h"
#include "brelo/ui/gesture/ViewGestureTranslator.h"
#include "brelo/ui/view/KeyCodeType.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasLayerPicker.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/canvas/LinearTransform.h"

namespace veskpaint {

using brelo::PointerPosition;
using brelo::Vector;

namespace {

bool holds(const brelo::ViewGestureTranslatorListener::KeySet& keys, brelo::KeyCodeType key) {
    return keys.count(static_cast<int32_t>(key)) != 0;
}

}  // namespace

CanvasGesture::CanvasGesture(Canvas* owner) : TwoFingersGesture(owner), canvas(owner) {
    getTranslator()->addDragKeyBinding(
        brelo::ViewGestureTranslator::kModeCustom,
        {static_cast<int32_t>(brelo::KeyCodeType::kKeyCtrl), static_cast<int32_t>(brelo::KeyCodeType::kKeyAlt)});
    getTranslator()->addDragKeyBinding(
        brelo::ViewGestureTranslator::kModeCustom,
        {static_cast<int32_t>(brelo::KeyCodeType::kKeyAlt), static_cast<int32_t>(brelo::KeyCodeType::kKeyShift)});
}

CanvasGesture::~CanvasGesture() = default;

int32_t CanvasGesture::combinationOf(const KeySet& keys) {
    if (holds(keys, brelo::KeyCodeType::kKeyCtrl) && holds(keys, brelo::KeyCodeType::kKeyAlt)) {
        return kCombinationSize;
    }
    if (holds(keys, brelo::KeyCodeType::kKeyAlt) && holds(keys, brelo::KeyCodeType::kKeyShift)) {
        return kCombinationPick;
    }
    return kCombinationNone;
}

void CanvasGesture::onViewGestureCustomBegan(brelo::ViewGestureTranslator* source, const PointerPosition& p,
                                             double time, const KeySet& keys) {
    keyCombination = combinationOf(keys);
    CanvasView* view = canvas->getCanvasView();
    bool accepted = false;
    if (keyCombination == kCombinationSize) {
        brelo::Slider* slider = view != nullptr ? view->getBrushSizeSlider() : nullptr;
        brelo::SliderListener* listener = view != nullptr ? view->getBrushSliderListener() : nullptr;
        if (slider != nullptr && listener != nullptr) {
            listener->onSliderBeginChange(slider);
            sizeDragStartValue = slider->getValue();
            sizeDragActive = true;
            accepted = true;
        }
    } else if (keyCombination == kCombinationPick) {
        if (!canvas->isBusy() || canvas->isGestureActive()) {
            startLayerPick(p);
        }
        accepted = true;
    }
    if (!accepted) {
        keyDragActive = false;
        keyCombination = kCombinationNone;
        return;
    }
    keyDragActive = true;
    dragOrigin = p.position;
}

void CanvasGesture::onViewGestureCustomMoved(brelo::ViewGestureTranslator* source, const PointerPosition& p,
                                             double time, const KeySet& keys) {
    keyCombination = combinationOf(keys);
    if (keyCombination == kCombinationSize && sizeDragActive) {
        if (!hasDragOrigin) {
            hasDragOrigin = true;
            dragOrigin = p.position;
            return;
        }
        CanvasView* view = canvas->getCanvasView();
        brelo::Slider* slider = view != nullptr ? view->getBrushSizeSlider() : nullptr;
        if (slider == nullptr) {
            return;
        }
        const float d = dragOrigin.getDistance(p.position);
        const float value = d / (referenceFactor * getScale()) * LinearTransform::getScreenScale() * 1.0666667f *
                            std::pow(10.0f, static_cast<float>(slider->getDecimalPlaces())) * 0.25f;
        slider->setValueSnapped(static_cast<int32_t>(value), true);
    } else if (keyCombination == kCombinationPick && layerPickActive) {
        pickLayerAt(p);
    }
}

void CanvasGesture::endKeyDrag(const PointerPosition& p, double time, bool cancelled) {
    if (sizeDragActive) {
        CanvasView* view = canvas->getCanvasView();
        brelo::Slider* slider = view != nullptr ? view->getBrushSizeSlider() : nullptr;
        brelo::SliderListener* listener = view != nullptr ? view->getBrushSliderListener() : nullptr;
        if (slider != nullptr && listener != nullptr) {
            if (cancelled) {
                listener->onSliderKnobReleased(slider, true);
                const int32_t dragged = slider->getValue();
                slider->setValue(sizeDragStartValue, true);
                listener->onSliderValueChanged(slider, dragged, sizeDragStartValue, false, true);
            }
            listener->onSliderEndChange(slider);
        }
    }
    if (layerPickActive && p.pointerId == layerPickPointerId) {
        if (endLayerPick(p)) {
            lastLayerPickTime = time;
        }
    }
    keyCombination = kCombinationNone;
    keyDragActive = false;
    sizeDragActive = false;
}

void CanvasGesture::onViewGestureCustomEnded(brelo::ViewGestureTranslator* source, const PointerPosition& p,
                                             double time, const KeySet& keys) {
    endKeyDrag(p, time, false);
}

void CanvasGesture::onViewGestureCustomCancelled(brelo::ViewGestureTranslator* source, const PointerPosition& p,
                                                 double time, const KeySet& keys) {
    endKeyDrag(p, time, true);
}

void CanvasGesture::startLayerPick(const PointerPosition& p) {
    CanvasView* view = canvas->getCanvasView();
    CanvasLayerPicker* picker = view != nullptr ? view->getLayerPicker() : nullptr;
    if (picker == nullptr) {
        return;
    }
    picker->beginPick();
    layerPickActive = true;
    layerPickPointerId = p.pointerId;
    pickLayerAt(p);
}

void CanvasGesture::pickLayerAt(const PointerPosition& p) {
    if (p.pointerId != layerPickPointerId) {
        return;
    }
    CanvasView* view = canvas->getCanvasView();
    CanvasLayerPicker* picker = view != nullptr ? view->getLayerPicker() : nullptr;
    if (picker == nullptr) {
        return;
    }
    const PointerPosition local = canvas->makeLocalPointerPosition(p);
    picker->pickAt(local.position * (LinearTransform::getScreenScale() / canvas->getZoom()));
}

bool CanvasGesture::endLayerPick(const PointerPosition& p) {
    if (p.pointerId != layerPickPointerId) {
        return false;
    }
    layerPickActive = false;
    CanvasView* view = canvas->getCanvasView();
    CanvasLayerPicker* picker = view != nullptr ? view->getLayerPicker() : nullptr;
    return picker != nullptr && picker->endPick();
}

void CanvasGesture::followPointer(const PointerPosition& p, int32_t buttons, double time) {
    if (canvas->isGestureActive() || canvas->isInputBlocked(0) || keyDragActive) {
        return;
    }
    const int32_t combination = combinationOf(getTranslator()->getPressedKeys());
    const bool primaryOrNone = (buttons & 0x1F) == 0 || (buttons & 0x1) != 0;
    if (combination == kCombinationPick && !canvas->isTemporarySpuitActive() && primaryOrNone) {
        if (time <= lastLayerPickTime + kPickRepeatGuard) {
            return;
        }
        if (layerPickActive) {
            pickLayerAt(p);
        } else if (!canvas->isBusy()) {
            startLayerPick(p);
        }
        return;
    }
    if (layerPickActive && p.pointerId == layerPickPointerId && endLayerPick(p)) {
        lastLayerPickTime = time;
    }
}

void CanvasGesture::handlePointerPressed(int32_t slot, const PointerPosition& p, brelo::PointerButtonType button,
                                         double time) {
    TwoFingersGesture::handlePointerPressed(slot, p, button, time);
    if (static_cast<int32_t>(button) != 0) {
        followPointer(p, p.flags, time);
    }
}

void CanvasGesture::handlePointerMoved(int32_t slot, const PointerPosition& p, double time) {
    TwoFingersGesture::handlePointerMoved(slot, p, time);
    followPointer(p, p.flags, time);
}

void CanvasGesture::handlePointerExited(int32_t slot, const PointerPosition& p, double time) {
    TwoFingersGesture::handlePointerExited(slot, p, time);
    if (!keyDragActive && !canvas->isGestureActive() && layerPickActive && p.pointerId == layerPickPointerId &&
        endLayerPick(p)) {
        lastLayerPickTime = time;
    }
}

bool CanvasGesture::handlePointerScrolled(int32_t slot, const PointerPosition& p, const Vector& delta, double time) {
    hasDragOrigin = false;
    if (keyDragActive) {
        return true;
    }
    return TwoFingersGesture::handlePointerScrolled(slot, p, delta, time);
}

}  // namespace veskpaint

#pragma once

#include "brelo/engine/String.h"

namespace brelo {

class Slider;

// What a slider tells while its value changes. Held weakly by the slider, so implementers
// are WeakProviders.
class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void onSliderBeginChange(Slider* slider) {}
    virtual void onSliderEndChange(Slider* slider) {}
    virtual void onSliderKnobPressed(Slider* slider) {}
    virtual void onSliderKnobReleased(Slider* slider, bool isCancelledChange) {}
    virtual void onSliderValueChanged(Slider* slider, int previousValue, int value, bool isDragging,
                                      bool isCancelRestore) = 0;
    // An empty text lets the slider format the value itself.
    virtual String getSliderValueText(Slider* slider, int value) { return String(); }
};

}  // namespace brelo

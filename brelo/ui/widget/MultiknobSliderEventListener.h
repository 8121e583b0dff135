#pragma once

#include <map>

namespace brelo {

class MultiknobSlider;

// What a multi-knob slider tells its owner. The value maps hold every knob's value as read
// (whole numbers for integer knobs), by knob id.
class MultiknobSliderEventListener {
public:
    virtual ~MultiknobSliderEventListener() = default;
    // A press selected or kept a knob, or a step button went down.
    virtual void onMultiknobSliderPressed(MultiknobSlider* slider) {}
    // A drag ended, or a step button came up.
    virtual void onMultiknobSliderReleased(MultiknobSlider* slider) {}
    virtual void onMultiknobSliderDragBegan(MultiknobSlider* slider) {}
    // reverted: a cancelled drag that had changed values; the restoring notification follows.
    virtual void onMultiknobSliderDragEnded(MultiknobSlider* slider, bool reverted) {}
    virtual void onMultiknobSliderValueChanged(MultiknobSlider* slider, const std::map<int, float>& oldValues,
                                               const std::map<int, float>& newValues, bool dragging, bool byUser,
                                               bool reverted) = 0;
};

}  // namespace brelo

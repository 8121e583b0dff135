#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

class Layer;

// What the layer selection tool needs of the editing screen above the layers: its floating
// button, its two timers, its input state and the layer command that selects a layer.
class LayerSelectionToolView {
public:
    static constexpr int kHideTimerId = 153;
    static constexpr int kSearchTimerId = 154;

    virtual ~LayerSelectionToolView() = default;
    virtual bool isInputBlocked() = 0;
    virtual void showSelectionButton(bool animated) = 0;
    virtual void hideSelectionButton(bool animated) = 0;
    // Text as it is to be shown, or a localisation key when isKey.
    virtual void setButtonText(const brelo::String& text, bool isKey, int32_t layerNumber) = 0;
    virtual void setButtonEnabled(bool enabled) = 0;
    // The timers call LayerSelectionTool::onTimerElapsed with their id until stopped.
    virtual void startTimer(int id) = 0;
    virtual void stopTimer(int id) = 0;
    // Makes the layer current with its undo record and shows the localised message key.
    virtual void selectLayer(Layer* layer) = 0;
    virtual void showMessage(const brelo::String& key) = 0;
    // Seconds of a steady clock.
    virtual double getCurrentTime() = 0;
};

}  // namespace veskpaint

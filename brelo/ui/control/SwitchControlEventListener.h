#pragma once

namespace brelo {

class SwitchControl;

// Hears an on/off switch; only the value change must be handled.
class SwitchControlEventListener {
public:
    virtual ~SwitchControlEventListener() = default;
    virtual void onSwitchControlPress(SwitchControl* control) {}
    // Also sent when the touch is cancelled.
    virtual void onSwitchControlRelease(SwitchControl* control) {}
    virtual void onSwitchControlTap(SwitchControl* control) {}
    virtual void onSwitchControlValueChanged(SwitchControl* control, bool isOn) = 0;
    virtual void onSwitchControlAnimationStart(SwitchControl* control) {}
    virtual void onSwitchControlAnimationEnd(SwitchControl* control) {}
};

}  // namespace brelo

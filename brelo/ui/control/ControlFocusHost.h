#pragma once

namespace brelo {

class Control;

// What a control needs of its screen for keyboard focus. The screen view implements it;
// a control reaches it through its view link.
class ControlFocusHost {
public:
    virtual ~ControlFocusHost() = default;

    virtual void addFocusCandidate(Control* control) = 0;
    virtual void removeFocusCandidate(Control* control) = 0;
    virtual void setFocusedControl(Control* control) = 0;
    virtual void clearFocusedControl(Control* control) = 0;
    virtual Control* getFocusedControl() const = 0;
};

}  // namespace brelo

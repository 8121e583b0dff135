#pragma once

#include "brelo/engine/String.h"

namespace brelo {

class AlertBoxEditFieldControl;
class Rectangle;

// What an alert box's edit field reports of its editing, to the alert that owns it.
class AlertBoxEditFieldEventListener {
public:
    virtual ~AlertBoxEditFieldEventListener() = default;
    virtual void onAlertBoxEditFieldStartEditing(AlertBoxEditFieldControl* field) {}
    // False refuses the change.
    virtual bool onAlertBoxEditFieldChanging(AlertBoxEditFieldControl* field, int start, int length,
                                             const String& inserted) {
        return true;
    }
    virtual void onAlertBoxEditFieldChanged(AlertBoxEditFieldControl* field, const String& text) {}
    virtual void onAlertBoxEditFieldEndEditing(AlertBoxEditFieldControl* field) {}
    // True when the return key was handled.
    virtual bool onAlertBoxEditFieldReturn(AlertBoxEditFieldControl* field) { return false; }
    virtual void onAlertBoxEditFieldTouchKeyboardShow(AlertBoxEditFieldControl* field) {}
    virtual void onAlertBoxEditFieldTouchKeyboardHide(AlertBoxEditFieldControl* field) {}
    virtual void onAlertBoxEditFieldTouchKeyboardFrameChanging(AlertBoxEditFieldControl* field, const Rectangle& begin,
                                                               const Rectangle& end, double duration) {}
    virtual void onAlertBoxEditFieldTouchKeyboardFrameChanged(AlertBoxEditFieldControl* field, const Rectangle& end) {}
};

}  // namespace brelo

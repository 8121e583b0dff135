#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

class DigitalStylus;
class DigitalStylusControllerAdapter;

// Told about the pen: which adapter, which stylus type, arrival and departure, its buttons.
// Main thread; every notification does nothing unless overridden.
class DigitalStylusEventListener {
public:
    virtual ~DigitalStylusEventListener() = default;
    virtual void onDigitalStylusControllerChanged(DigitalStylusControllerAdapter* adapter) {}
    virtual void onDigitalStylusTypeChanged(int32_t oldType, int32_t newType) {}
    virtual void onDigitalStylusConnected(int32_t type, const brelo::String& name) {}
    virtual void onDigitalStylusDisconnected(int32_t type, const brelo::String& name) {}
    virtual void onDigitalStylusActivated(int32_t type, const brelo::String& name) {}
    virtual void onDigitalStylusDeactivated(int32_t type, const brelo::String& name) {}
    virtual void onDigitalStylusAttached(DigitalStylus* stylus) {}
    virtual void onDigitalStylusChanged(DigitalStylus* stylus) {}
    virtual void onDigitalStylusDetached(DigitalStylus* stylus) {}
    virtual void onDigitalStylusButtonDown(int32_t button) {}
    virtual void onDigitalStylusButtonUp(int32_t button) {}
    virtual void onDigitalStylusButtonCancel(int32_t button) {}
    virtual void onDigitalStylusNotification(int32_t first, int32_t second) {}
    virtual void onDigitalStylusWaitBegin() {}
    virtual void onDigitalStylusWaitEnd() {}
};

}  // namespace veskpaint

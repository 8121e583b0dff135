#pragma once

namespace brelo {

class Win32PointerDevice;
struct PointerState;

// Told about pen, touch and touchpad devices and the pen contacts on them, on the main
// thread. Every notification does nothing unless overridden.
class Win32PointerDeviceListener {
public:
    virtual ~Win32PointerDeviceListener() = default;
    virtual void onPointerDeviceAdded(Win32PointerDevice* device) {}
    virtual void onPointerDeviceRemoved(Win32PointerDevice* device) {}
    virtual void onPointerDeviceChanged(Win32PointerDevice* device) {}
    virtual void onPointerDeviceEnterPointer(Win32PointerDevice* device, unsigned pointerId,
                                             const PointerState& state) {}
    virtual void onPointerDeviceLeavePointer(Win32PointerDevice* device, unsigned pointerId,
                                             const PointerState& state) {}
    virtual void onPointerDeviceUpdatePointer(Win32PointerDevice* device, unsigned pointerId,
                                              const PointerState& state) {}
};

}  // namespace brelo

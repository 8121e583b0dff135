#pragma once

#include "veskpaint/app/DesktopStylus.h"

namespace veskpaint {

// The platform's pen (stylus type 16), read from the system's pointer devices.
class WindowsInk : public DesktopStylus {
public:
    explicit WindowsInk(DigitalStylusControllerAdapter* adapter);

    int32_t getType() const override { return kTypeWindowsInk; }
    int32_t getButtonCount() const override { return hasBarrel ? 1 : 0; }
    bool readDevice(brelo::Win32PointerDevice* device, DeviceRecord* record) override;
    bool refreshSummary() override;
    bool isIgnoredDeviceName(const brelo::String& name) const override;
};

}  // namespace veskpaint

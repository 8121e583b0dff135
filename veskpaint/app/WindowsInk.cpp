#include "veskpaint/app/WindowsInk.h"

#include <set>

#include "brelo/platform/win32/Win32PointerDevice.h"
#include "veskpaint/app/DigitalStylusControllerAdapter.h"

namespace veskpaint {

namespace {
constexpr uint16_t kDigitizerPage = 0x0D;

template <typename T>
void store(T& field, const T& value, bool* changed) {
    if (!(field == value)) {
        field = value;
        *changed = true;
    }
}
}  // namespace

WindowsInk::WindowsInk(DigitalStylusControllerAdapter* adapter) : DesktopStylus(adapter) {
    palmRejectionModes.insert(kPalmRejectionHover);
    palmRejectionModes.insert(kPalmRejectionCanvas);
}

bool WindowsInk::readDevice(brelo::Win32PointerDevice* device, DeviceRecord* record) {
    if (device == nullptr || record == nullptr) {
        return false;
    }
    bool changed = false;
    store(record->name, DigitalStylusControllerAdapter::getDeviceDisplayName(device), &changed);
    const brelo::HidUsageProperty* pressure = device->findUsage(kDigitizerPage, 0x30);
    store(record->hasPressure, pressure != nullptr, &changed);
    store(record->pressureMinimum, pressure != nullptr ? pressure->logicalMin : 0, &changed);
    store(record->pressureMaximum, pressure != nullptr ? pressure->logicalMax : 0, &changed);
    store(record->hasAzimuth, device->findUsage(kDigitizerPage, 0x3F) != nullptr, &changed);
    const bool tilt = device->findUsage(kDigitizerPage, 0x3D) != nullptr ||
                      device->findUsage(kDigitizerPage, 0x3E) != nullptr ||
                      device->findUsage(kDigitizerPage, 0x40) != nullptr;
    store(record->hasTilt, tilt, &changed);
    store(record->hasBarrel, device->findUsage(kDigitizerPage, 0x44) != nullptr, &changed);
    return changed;
}

bool WindowsInk::refreshSummary() {
    std::set<brelo::String> names;
    int counted = 0;
    bool pressure = false;
    bool tilt = false;
    bool azimuth = false;
    bool barrel = false;
    for (const auto& [device, record] : devices) {
        if (!record.name.empty()) {
            if (isIgnoredDeviceName(record.name)) {
                continue;
            }
            names.insert(record.name);
        }
        ++counted;
        pressure = pressure || record.hasPressure;
        tilt = tilt || record.hasTilt;
        azimuth = azimuth || record.hasAzimuth;
        barrel = barrel || record.hasBarrel;
    }
    bool changed = false;
    store(hasDevices, counted > 0, &changed);
    brelo::String newName = names.size() == 1 ? *names.begin() : brelo::String();
    if (newName != name) {
        lastName = !name.empty() && !hasDevices ? name : brelo::String();
        name = newName;
        changed = true;
    }
    store(hasPressure, pressure, &changed);
    store(hasTilt, tilt, &changed);
    store(hasAzimuth, azimuth, &changed);
    store(hasBarrel, barrel, &changed);
    return changed;
}

bool WindowsInk::isIgnoredDeviceName(const brelo::String& deviceName) const {
    return deviceName == brelo::String(U"Virtual Multitouch Device");
}

}  // namespace veskpaint

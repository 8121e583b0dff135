#include "veskpaint/app/DesktopStylus.h"

#include <algorithm>

#include "brelo/engine/Exception.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/platform/win32/PointerState.h"
#include "brelo/platform/win32/Win32PointerDevice.h"
#include "compat/win32/Pointer.h"

namespace veskpaint {

namespace {
constexpr uint16_t kDigitizerPage = 0x0D;
constexpr uint16_t kTipPressureUsage = 0x30;
}  // namespace

brelo::String DesktopStylus::getName() const {
    if (!name.empty()) {
        return name;
    }
    if (!lastName.empty()) {
        return lastName;
    }
    return getStylusDisplayName(getType());
}

const DesktopStylus::DeviceRecord* DesktopStylus::findRecord(const brelo::Win32PointerDevice* device) const {
    for (const auto& entry : devices) {
        if (entry.first == device) {
            return &entry.second;
        }
    }
    return nullptr;
}

DesktopStylus::DeviceRecord* DesktopStylus::findRecord(const brelo::Win32PointerDevice* device) {
    for (auto& entry : devices) {
        if (entry.first == device) {
            return &entry.second;
        }
    }
    return nullptr;
}

bool DesktopStylus::hasDevice(const brelo::Win32PointerDevice* device) const { return findRecord(device) != nullptr; }

bool DesktopStylus::addDevice(brelo::Win32PointerDevice* device) {
    if (hasDevice(device)) {
        return updateDevice(device);
    }
    DeviceRecord record;
    readDevice(device, &record);
    devices.emplace_back(device, record);
    refreshSummary();
    return true;
}

bool DesktopStylus::updateDevice(brelo::Win32PointerDevice* device) {
    DeviceRecord* record = findRecord(device);
    if (record == nullptr) {
        return addDevice(device);
    }
    readDevice(device, record);
    return refreshSummary();
}

bool DesktopStylus::removeDevice(brelo::Win32PointerDevice* device) {
    auto found = std::find_if(devices.begin(), devices.end(), [device](const auto& e) { return e.first == device; });
    if (found == devices.end()) {
        return false;
    }
    devices.erase(found);
    hasDevices = !devices.empty();
    return refreshSummary();
}

void DesktopStylus::fillRawValues(brelo::Win32PointerDevice* device, uint32_t pointerId,
                                  const POINTER_PEN_INFO& penInfo, brelo::ActivePointer& record) {
    const DeviceRecord* held = findRecord(device);
    if (held == nullptr || penInfo.pointerInfo.historyCount == 0) {
        return;
    }
    if (held->hasPressure) {
        try {
            const int64_t raw = device->getRawUsageValue(pointerId, kDigitizerPage, kTipPressureUsage);
            record.state.usageValues[kTipPressureKey] = raw;
        } catch (const brelo::Exception&) {
            // The frame keeps the platform's own pressure.
            return;
        }
    }
    if (held->hasBarrel) {
        record.state.usageValues[kBarrelKey] = penInfo.penFlags & PEN_FLAG_BARREL;
    }
}

void DesktopStylus::applyPressure(brelo::Win32PointerDevice* device, uint32_t, const brelo::PointerState& record,
                                  const brelo::PointerState&, brelo::PointerPosition& converted) {
    const DeviceRecord* held = findRecord(device);
    if (held == nullptr || !held->hasPressure || held->pressureMaximum == held->pressureMinimum) {
        return;
    }
    auto found = record.usageValues.find(kTipPressureKey);
    if (found == record.usageValues.end()) {
        return;
    }
    // The logical minimum is subtracted: a device whose range starts above 0 reaches 0 at
    // its minimum and 1 only at its maximum.
    const double span = static_cast<double>(held->pressureMaximum) - static_cast<double>(held->pressureMinimum);
    const double value = (static_cast<double>(found->second) - static_cast<double>(held->pressureMinimum)) / span;
    converted.pressure = static_cast<float>(std::clamp(value, 0.0, 1.0));
}

std::vector<bool> DesktopStylus::readButtonBits(brelo::Win32PointerDevice* device, uint32_t,
                                                const brelo::PointerState& record) const {
    const DeviceRecord* held = device != nullptr ? findRecord(device) : nullptr;
    if (held == nullptr) {
        return {};
    }
    std::vector<bool> bits(static_cast<size_t>(std::max(0, getButtonCount())), false);
    if (!bits.empty() && held->hasBarrel) {
        auto found = record.usageValues.find(kBarrelKey);
        if (found != record.usageValues.end()) {
            bits[0] = found->second != 0;
        }
    }
    return bits;
}

}  // namespace veskpaint

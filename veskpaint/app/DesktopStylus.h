#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "brelo/engine/String.h"
#include "veskpaint/app/DigitalStylus.h"

struct POINTER_PEN_INFO;

namespace brelo {
class Win32PointerDevice;
struct ActivePointer;
struct PointerState;
struct PointerPosition;
}  // namespace brelo

namespace veskpaint {

class DigitalStylusControllerAdapter;

// A stylus made of the pen devices the desktop system reports: one record per device, the
// capabilities and the common name of them all, and the pressure and barrel state of
// their frames. Main thread only, fed by the adapter.
class DesktopStylus : public DigitalStylus {
public:
    static constexpr uint32_t kTipPressureKey = 0xD0030;
    static constexpr uint32_t kBarrelKey = 0xD0044;

    struct DeviceRecord {
        brelo::String name;
        bool hasPressure = false;
        int32_t pressureMinimum = 0;
        int32_t pressureMaximum = 0;
        bool hasTilt = false;
        bool hasAzimuth = false;
        bool hasBarrel = false;
    };

    explicit DesktopStylus(DigitalStylusControllerAdapter* adapter) : adapter(adapter) {}

    brelo::String getName() const override;
    bool isAvailable() const override { return true; }
    void deactivate() override {}
    bool activate() override { return true; }
    bool isHoverSupported() const override { return true; }
    bool isPressureSupported(int32_t) const override { return hasPressure; }
    float getMinimumPressure() const override { return 0.0f; }
    float getMaximumPressure() const override { return 1.0f; }
    bool isTiltSupported() const override { return hasTilt; }
    bool isAzimuthSupported() const override { return hasAzimuth; }

    virtual bool readDevice(brelo::Win32PointerDevice* device, DeviceRecord* record) = 0;
    virtual bool refreshSummary() = 0;
    virtual bool isIgnoredDeviceName(const brelo::String& name) const = 0;

    bool hasDevice(const brelo::Win32PointerDevice* device) const;
    bool addDevice(brelo::Win32PointerDevice* device);
    bool updateDevice(brelo::Win32PointerDevice* device);
    bool removeDevice(brelo::Win32PointerDevice* device);
    // Raw HID values of one pen frame into the pointer record's usage map.
    void fillRawValues(brelo::Win32PointerDevice* device, uint32_t pointerId, const POINTER_PEN_INFO& penInfo,
                       brelo::ActivePointer& record);
    // The converted entry's pressure from the frame's raw tip pressure.
    void applyPressure(brelo::Win32PointerDevice* device, uint32_t pointerId, const brelo::PointerState& record,
                       const brelo::PointerState& previous, brelo::PointerPosition& converted);
    std::vector<bool> readButtonBits(brelo::Win32PointerDevice* device, uint32_t pointerId,
                                     const brelo::PointerState& record) const;

    bool hasAnyDevice() const { return !devices.empty(); }
    bool hasUsableDevices() const { return hasDevices; }
    const DeviceRecord* findRecord(const brelo::Win32PointerDevice* device) const;

protected:
    DeviceRecord* findRecord(const brelo::Win32PointerDevice* device);

    DigitalStylusControllerAdapter* adapter;
    std::vector<std::pair<brelo::Win32PointerDevice*, DeviceRecord>> devices;
    bool hasDevices = false;
    brelo::String name;
    bool hasPressure = false;
    bool hasTilt = false;
    bool hasAzimuth = false;
    bool hasBarrel = false;
    brelo::String lastName;
};

}  // namespace veskpaint

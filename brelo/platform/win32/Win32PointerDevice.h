#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Rectangle.h"

struct POINTER_DEVICE_INFO;

namespace brelo {

// One HID usage a pointer device reports.
struct HidUsageProperty {
    uint16_t usagePage = 0;
    uint16_t usageId = 0;
    int32_t logicalMin = 0;
    int32_t logicalMax = 0;
    int32_t physicalMin = 0;
    int32_t physicalMax = 0;
    uint32_t unit = 0;
    uint32_t unitExponent = 0;
};

// A pen, touch screen or touchpad as the system reports it: its kind, the screen area its
// own extent maps to (pen and touch positions are mapped through the two rectangles), its
// orientation, contact count and name, and the HID usages the application's stylus
// support reads raw values of. Main thread only.
class Win32PointerDevice : public Object {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    // Orientation and mode bits of a device change that move the device's mapping.
    static constexpr uint64_t kMappingChangeFlags = 0xFC0;

    enum Type : int32_t { Unknown = 0, IntegratedPen = 1, ExternalPen = 2, Touch = 3, Touchpad = 4 };
    enum Orientation : int32_t {
        OrientationUnknown = -1,
        Orientation0 = 0,
        Orientation90 = 1,
        Orientation180 = 2,
        Orientation270 = 3,
    };

    // Throws when the device's rectangles cannot be read.
    explicit Win32PointerDevice(const POINTER_DEVICE_INFO& info);
    ~Win32PointerDevice() override;

    // Null when the system does not know the device.
    static std::unique_ptr<Win32PointerDevice> createFromHandle(void* device);
    static String getTypeName(int32_t type);
    static String getOrientationName(int32_t orientation);

    // Each answers whether anything changed.
    bool updateFromInformation(const POINTER_DEVICE_INFO& info);
    virtual bool updateInformation();
    virtual bool updateForDeviceChange(uint64_t flags);
    virtual bool updateRectangles();
    void loadProperties();
    const HidUsageProperty* findUsage(uint16_t usagePage, uint16_t usageId) const;
    // The pointer's raw value of a usage this device reports, sign-extended.
    int64_t getRawUsageValue(uint32_t pointerId, uint16_t usagePage, uint16_t usageId) const;
    String toString() const override;

    Type getType() const { return type; }
    void* getDevice() const { return device; }
    void* getMonitor() const { return monitor; }
    const Rectangle& getPhysicalRectangle() const { return physicalRectangle; }
    const Rectangle& getDisplayRectangle() const { return displayRectangle; }
    Orientation getOrientation() const { return orientation; }
    int32_t getMaxActiveCount() const { return maxActiveCount; }
    const String& getName() const { return name; }
    const std::map<uint16_t, std::map<uint16_t, HidUsageProperty>>& getUsages() const { return usages; }

private:
    Type type = Unknown;
    void* device = nullptr;
    void* monitor = nullptr;
    Rectangle physicalRectangle;
    Rectangle displayRectangle;
    Orientation orientation = OrientationUnknown;
    int32_t maxActiveCount = 0;
    String name;
    std::map<uint16_t, std::map<uint16_t, HidUsageProperty>> usages;
};

}  // namespace brelo

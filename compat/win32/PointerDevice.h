#pragma once

#include <string>
#include <vector>

#include "compat/win32/Window.h"

// Pen, touch screen and touchpad devices as the system lists them. The machine has none
// of its own (Xvfb has no pen device and none can be added): tests and the display back
// end declare them with compat::win32::addPointerDevice, and every window registered for
// notifications hears WM_POINTERDEVICECHANGE (device flags in wParam, handle in lParam)
// on arrival, change and removal, as Windows sends it.

using POINTER_DEVICE_TYPE = DWORD;
constexpr POINTER_DEVICE_TYPE POINTER_DEVICE_TYPE_INTEGRATED_PEN = 1;
constexpr POINTER_DEVICE_TYPE POINTER_DEVICE_TYPE_EXTERNAL_PEN = 2;
constexpr POINTER_DEVICE_TYPE POINTER_DEVICE_TYPE_TOUCH = 3;
constexpr POINTER_DEVICE_TYPE POINTER_DEVICE_TYPE_TOUCH_PAD = 5;
constexpr int POINTER_DEVICE_PRODUCT_STRING_MAX = 520;

constexpr WPARAM PDC_ARRIVAL = 0x001;
constexpr WPARAM PDC_REMOVAL = 0x002;
constexpr WPARAM PDC_ORIENTATION_0 = 0x004;
constexpr WPARAM PDC_ORIENTATION_90 = 0x008;
constexpr WPARAM PDC_ORIENTATION_180 = 0x010;
constexpr WPARAM PDC_ORIENTATION_270 = 0x020;
constexpr WPARAM PDC_MODE_DEFAULT = 0x040;
constexpr WPARAM PDC_MODE_CENTERED = 0x080;
constexpr WPARAM PDC_MAPPING_CHANGE = 0x100;
constexpr WPARAM PDC_RESOLUTION = 0x200;
constexpr WPARAM PDC_ORIGIN = 0x400;
constexpr WPARAM PDC_MODE_ASPECTRATIOPRESERVED = 0x800;

struct POINTER_DEVICE_INFO {
    DWORD displayOrientation;
    HANDLE device;
    POINTER_DEVICE_TYPE pointerDeviceType;
    HMONITOR monitor;
    uint32_t startingCursorId;
    uint16_t maxActiveContacts;
    WCHAR productString[POINTER_DEVICE_PRODUCT_STRING_MAX];
};

struct POINTER_DEVICE_PROPERTY {
    int32_t logicalMin;
    int32_t logicalMax;
    int32_t physicalMin;
    int32_t physicalMax;
    uint32_t unit;
    uint32_t unitExponent;
    uint16_t usagePageId;
    uint16_t usageId;
};

// With devices null: the count. Otherwise up to *count records; FALSE with
// ERROR_INSUFFICIENT_BUFFER when there are more.
BOOL GetPointerDevices(uint32_t* count, POINTER_DEVICE_INFO* devices);
// FALSE with ERROR_INVALID_PARAMETER for an unknown device.
BOOL GetPointerDevice(HANDLE device, POINTER_DEVICE_INFO* info);
BOOL GetPointerDeviceRects(HANDLE device, RECT* pointerDeviceRect, RECT* displayRect);
BOOL GetPointerDeviceProperties(HANDLE device, uint32_t* count, POINTER_DEVICE_PROPERTY* properties);
// The values of a pointer's latest frame for the properties' usages (0 for a usage the
// frame does not carry); FALSE with ERROR_INVALID_PARAMETER for an unknown pointer.
BOOL GetRawPointerDeviceData(uint32_t pointerId, uint32_t historyCount, uint32_t propertiesCount,
                             POINTER_DEVICE_PROPERTY* properties, LONG* values);
BOOL RegisterPointerDeviceNotifications(HWND window, BOOL notifyRange);

namespace compat::win32 {

struct PointerDeviceDescription {
    POINTER_DEVICE_TYPE type = POINTER_DEVICE_TYPE_INTEGRATED_PEN;
    // 1 to 4: the display rotation.
    DWORD displayOrientation = 1;
    uint16_t maxActiveContacts = 1;
    std::u16string name;
    // HIMETRIC units, and the screen pixels it maps to.
    RECT pointerDeviceRect{};
    RECT displayRect{};
    std::vector<POINTER_DEVICE_PROPERTY> properties;
};

// A new device, announced with PDC_ARRIVAL; returns its handle.
HANDLE addPointerDevice(const PointerDeviceDescription& description);
// New values for a device, announced with the given flags.
void changePointerDevice(HANDLE device, const PointerDeviceDescription& description, WPARAM flags);
// The device goes, announced with PDC_REMOVAL.
void removePointerDevice(HANDLE device);
// A raw HID value the pointer's frames carry from now on.
void setRawPointerValue(uint32_t pointerId, uint16_t usagePage, uint16_t usageId, LONG value);
// Forgets every device (tests).
void clearPointerDevices();

}  // namespace compat::win32

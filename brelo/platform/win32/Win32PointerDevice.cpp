#include "brelo/platform/win32/Win32PointerDevice.h"

#include <cstdio>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "compat/win32/Error.h"
#include "compat/win32/PointerDevice.h"

namespace brelo {

namespace {

Exception pointerDeviceFailure(uint64_t code, const String& text, void* device) {
    const DWORD error = GetLastError();
    return Exception::fromWin32Error(error, code,
                                     text + String::fromUInt64(reinterpret_cast<uintptr_t>(device)) +
                                         String(U", Detail: ") + ErrorUtil::getStringFromWin32Error(error));
}

Rectangle pointerDeviceRectangleOf(const RECT& rect) {
    float x = static_cast<float>(rect.left);
    float y = static_cast<float>(rect.top);
    float width = static_cast<float>(rect.right - rect.left);
    float height = static_cast<float>(rect.bottom - rect.top);
    if (width < 0.0f) {
        x += width;
        width = -width;
    }
    if (height < 0.0f) {
        y += height;
        height = -height;
    }
    return Rectangle(x, y, width, height);
}

bool pointerDeviceSameRectangle(const Rectangle& a, const Rectangle& b) {
    return a.state == b.state && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

Win32PointerDevice::Type pointerDeviceTypeOf(DWORD type) {
    switch (type) {
        case POINTER_DEVICE_TYPE_INTEGRATED_PEN: return Win32PointerDevice::IntegratedPen;
        case POINTER_DEVICE_TYPE_EXTERNAL_PEN: return Win32PointerDevice::ExternalPen;
        case POINTER_DEVICE_TYPE_TOUCH: return Win32PointerDevice::Touch;
        case POINTER_DEVICE_TYPE_TOUCH_PAD: return Win32PointerDevice::Touchpad;
        default: return Win32PointerDevice::Unknown;
    }
}

Win32PointerDevice::Orientation pointerDeviceOrientationOf(DWORD rotation) {
    switch (rotation) {
        case 1: return Win32PointerDevice::Orientation0;
        case 2: return Win32PointerDevice::Orientation90;
        case 3: return Win32PointerDevice::Orientation180;
        case 4: return Win32PointerDevice::Orientation270;
        default: return Win32PointerDevice::OrientationUnknown;
    }
}

String pointerDeviceHex(const char* format, uint16_t page, uint16_t usage) {
    char text[64];
    std::snprintf(text, sizeof text, format, page, usage);
    return String(text);
}

String pointerDeviceAddress(void* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return String(text);
}

}  // namespace

Win32PointerDevice::Win32PointerDevice(const POINTER_DEVICE_INFO& info) : device(info.device) {
    updateFromInformation(info);
    loadProperties();
}

Win32PointerDevice::~Win32PointerDevice() = default;

std::unique_ptr<Win32PointerDevice> Win32PointerDevice::createFromHandle(void* handle) {
    POINTER_DEVICE_INFO info{};
    if (!GetPointerDevice(handle, &info)) {
        return nullptr;
    }
    return std::make_unique<Win32PointerDevice>(info);
}

String Win32PointerDevice::getTypeName(int32_t value) {
    switch (value) {
        case Unknown: return String(U"Unknown");
        case IntegratedPen: return String(U"IntegratedPen");
        case ExternalPen: return String(U"ExternalPen");
        case Touch: return String(U"Touch");
        case Touchpad: return String(U"Touchpad");
        default: return String(U"???");
    }
}

String Win32PointerDevice::getOrientationName(int32_t value) {
    switch (value) {
        case OrientationUnknown: return String(U"Unknown");
        case Orientation0: return String(U"Orientation0");
        case Orientation90: return String(U"Orientation90");
        case Orientation180: return String(U"Orientation180");
        case Orientation270: return String(U"Orientation270");
        default: return String(U"???");
    }
}

bool Win32PointerDevice::updateFromInformation(const POINTER_DEVICE_INFO& info) {
    if (info.device != device) {
        return false;
    }
    bool changed = false;
    Type mapped = pointerDeviceTypeOf(info.pointerDeviceType);
    // A device's kind, once known, never changes.
    if (type == Unknown && mapped != Unknown) {
        type = mapped;
        changed = true;
    }
    if (info.monitor != monitor) {
        monitor = info.monitor;
        changed = true;
    }
    Orientation newOrientation = pointerDeviceOrientationOf(info.displayOrientation);
    if (newOrientation != orientation) {
        orientation = newOrientation;
        changed = true;
    }
    if (info.maxActiveContacts != maxActiveCount) {
        maxActiveCount = info.maxActiveContacts;
        changed = true;
    }
    size_t length = 0;
    while (length < POINTER_DEVICE_PRODUCT_STRING_MAX && info.productString[length] != 0) {
        ++length;
    }
    String newName(std::u16string(info.productString, length));
    if (newName != name) {
        name = newName;
        changed = true;
    }
    return updateRectangles() || changed;
}

bool Win32PointerDevice::updateInformation() {
    POINTER_DEVICE_INFO info{};
    if (!GetPointerDevice(device, &info)) {
        throw pointerDeviceFailure(kErrorInvalidState, String(U"Failed to get the information of the pointer device: "),
                                   device);
    }
    return updateFromInformation(info);
}

bool Win32PointerDevice::updateForDeviceChange(uint64_t flags) {
    Orientation newOrientation = (flags & PDC_ORIENTATION_0) != 0     ? Orientation0
                                 : (flags & PDC_ORIENTATION_90) != 0  ? Orientation90
                                 : (flags & PDC_ORIENTATION_180) != 0 ? Orientation180
                                 : (flags & PDC_ORIENTATION_270) != 0 ? Orientation270
                                                                      : OrientationUnknown;
    bool changed = false;
    if (newOrientation != orientation) {
        orientation = newOrientation;
        changed = true;
    }
    if ((flags & kMappingChangeFlags) != 0 || changed) {
        changed = updateRectangles() || changed;
    }
    return changed;
}

bool Win32PointerDevice::updateRectangles() {
    RECT pointerRect{};
    RECT displayRect{};
    if (!GetPointerDeviceRects(device, &pointerRect, &displayRect)) {
        throw pointerDeviceFailure(kErrorInvalidState, String(U"Failed to get the rectangle of the pointer device: "),
                                   device);
    }
    Rectangle physical = pointerDeviceRectangleOf(pointerRect);
    Rectangle display = pointerDeviceRectangleOf(displayRect);
    bool stored =
        physicalRectangle.state == Rectangle::kStateNormal && displayRectangle.state == Rectangle::kStateNormal;
    if (stored && pointerDeviceSameRectangle(physical, physicalRectangle) &&
        pointerDeviceSameRectangle(display, displayRectangle)) {
        return false;
    }
    physicalRectangle = physical;
    displayRectangle = display;
    return true;
}

void Win32PointerDevice::loadProperties() {
    uint32_t count = 0;
    if (!GetPointerDeviceProperties(device, &count, nullptr)) {
        return;
    }
    std::vector<POINTER_DEVICE_PROPERTY> properties(count);
    if (count > 0 && !GetPointerDeviceProperties(device, &count, properties.data())) {
        return;
    }
    properties.resize(count);
    for (const POINTER_DEVICE_PROPERTY& property : properties) {
        HidUsageProperty& usage = usages[property.usagePageId][property.usageId];
        usage = HidUsageProperty{property.usagePageId, property.usageId, property.logicalMin, property.logicalMax,
                                 property.physicalMin, property.physicalMax, property.unit,    property.unitExponent};
    }
}

const HidUsageProperty* Win32PointerDevice::findUsage(uint16_t usagePage, uint16_t usageId) const {
    auto page = usages.find(usagePage);
    if (page == usages.end()) {
        return nullptr;
    }
    auto usage = page->second.find(usageId);
    return usage != page->second.end() ? &usage->second : nullptr;
}

int64_t Win32PointerDevice::getRawUsageValue(uint32_t pointerId, uint16_t usagePage, uint16_t usageId) const {
    if (findUsage(usagePage, usageId) == nullptr) {
        throw Exception(kErrorInvalidParameter,
                        pointerDeviceHex("This HID Usage item does not exist: 0x%02X - 0x%02X", usagePage, usageId));
    }
    POINTER_DEVICE_PROPERTY property{};
    property.usagePageId = usagePage;
    property.usageId = usageId;
    LONG value = 0;
    if (!GetRawPointerDeviceData(pointerId, 1, 1, &property, &value)) {
        // The text runs into the handle without a blank: the exact text callers and logs know.
        String text =
            pointerDeviceHex("Faild to get the raw data from the pointer: 0x%02X - 0x%02X", usagePage, usageId);
        throw pointerDeviceFailure(kErrorInvalidState, text, device);
    }
    return static_cast<int64_t>(value);
}

String Win32PointerDevice::toString() const {
    String text(U"PointerDevice[type=");
    text += String::fromInt(type) + String(U"(") + getTypeName(type) + String(U")");
    text += String(U", device=") + pointerDeviceAddress(device);
    text += String(U", monitor=") + pointerDeviceAddress(monitor);
    text += String(U", physicalRectangle=") + physicalRectangle.toString();
    text += String(U", displayRectangle=") + displayRectangle.toString();
    text += String(U", orientation=") + String::fromInt(orientation) + String(U"(") + getOrientationName(orientation) +
            String(U")");
    text += String(U", maxActiveCount=") + String::fromInt(maxActiveCount);
    text += String(U", name=\"") + name + String(U"\"]");
    return text;
}

}  // namespace brelo

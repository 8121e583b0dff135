#include "compat/win32/PointerDevice.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "compat/win32/Error.h"
#include "compat/win32/Pointer.h"

namespace {

std::mutex deviceMutex;
std::map<HANDLE, compat::win32::PointerDeviceDescription> devices;
std::set<HWND> notified;
std::map<std::pair<uint32_t, uint32_t>, LONG> rawValues;
uintptr_t nextDevice = 0x5000;

POINTER_DEVICE_INFO infoOf(HANDLE handle, const compat::win32::PointerDeviceDescription& description) {
    POINTER_DEVICE_INFO info{};
    info.displayOrientation = description.displayOrientation;
    info.device = handle;
    info.pointerDeviceType = description.type;
    info.monitor = nullptr;
    info.maxActiveContacts = description.maxActiveContacts;
    size_t length = std::min<size_t>(description.name.size(), POINTER_DEVICE_PRODUCT_STRING_MAX - 1);
    std::copy_n(description.name.begin(), length, info.productString);
    return info;
}

void announce(HANDLE device, WPARAM flags) {
    std::vector<HWND> windows;
    {
        std::lock_guard<std::mutex> guard(deviceMutex);
        windows.assign(notified.begin(), notified.end());
    }
    for (HWND window : windows) {
        if (IsWindow(window)) {
            PostMessageW(window, WM_POINTERDEVICECHANGE, flags, reinterpret_cast<LPARAM>(device));
        }
    }
}

}  // namespace

BOOL GetPointerDevices(uint32_t* count, POINTER_DEVICE_INFO* list) {
    if (count == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(deviceMutex);
    if (list == nullptr) {
        *count = static_cast<uint32_t>(devices.size());
        return TRUE;
    }
    if (*count < devices.size()) {
        *count = static_cast<uint32_t>(devices.size());
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    uint32_t index = 0;
    for (const auto& [handle, description] : devices) {
        list[index++] = infoOf(handle, description);
    }
    *count = index;
    return TRUE;
}

BOOL GetPointerDevice(HANDLE device, POINTER_DEVICE_INFO* info) {
    std::lock_guard<std::mutex> guard(deviceMutex);
    auto found = devices.find(device);
    if (found == devices.end() || info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *info = infoOf(device, found->second);
    return TRUE;
}

BOOL GetPointerDeviceRects(HANDLE device, RECT* pointerDeviceRect, RECT* displayRect) {
    std::lock_guard<std::mutex> guard(deviceMutex);
    auto found = devices.find(device);
    if (found == devices.end() || pointerDeviceRect == nullptr || displayRect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pointerDeviceRect = found->second.pointerDeviceRect;
    *displayRect = found->second.displayRect;
    return TRUE;
}

BOOL GetPointerDeviceProperties(HANDLE device, uint32_t* count, POINTER_DEVICE_PROPERTY* properties) {
    std::lock_guard<std::mutex> guard(deviceMutex);
    auto found = devices.find(device);
    if (found == devices.end() || count == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::vector<POINTER_DEVICE_PROPERTY>& list = found->second.properties;
    if (properties == nullptr) {
        *count = static_cast<uint32_t>(list.size());
        return TRUE;
    }
    if (*count < list.size()) {
        *count = static_cast<uint32_t>(list.size());
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::copy(list.begin(), list.end(), properties);
    *count = static_cast<uint32_t>(list.size());
    return TRUE;
}

BOOL GetRawPointerDeviceData(uint32_t pointerId, uint32_t historyCount, uint32_t propertiesCount,
                             POINTER_DEVICE_PROPERTY* properties, LONG* values) {
    POINTER_INPUT_TYPE type = 0;
    if (historyCount == 0 || properties == nullptr || values == nullptr || !GetPointerType(pointerId, &type)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (uint32_t index = 0; index < propertiesCount; ++index) {
        uint32_t usage = (static_cast<uint32_t>(properties[index].usagePageId) << 16) | properties[index].usageId;
        LONG value = 0;
        if (compat::win32::readFrameRawValue(pointerId, usage, &value)) {
            values[index] = value;
            continue;
        }
        std::lock_guard<std::mutex> guard(deviceMutex);
        auto found = rawValues.find(std::make_pair(pointerId, usage));
        values[index] = found != rawValues.end() ? found->second : 0;
    }
    return TRUE;
}

BOOL RegisterPointerDeviceNotifications(HWND window, BOOL) {
    if (IsWindow(window) == FALSE) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(deviceMutex);
    notified.insert(window);
    return TRUE;
}

namespace compat::win32 {

HANDLE addPointerDevice(const PointerDeviceDescription& description) {
    HANDLE handle;
    {
        std::lock_guard<std::mutex> guard(deviceMutex);
        handle = reinterpret_cast<HANDLE>(nextDevice);
        nextDevice += 0x10;
        devices[handle] = description;
    }
    announce(handle, PDC_ARRIVAL);
    return handle;
}

void changePointerDevice(HANDLE device, const PointerDeviceDescription& description, WPARAM flags) {
    {
        std::lock_guard<std::mutex> guard(deviceMutex);
        auto found = devices.find(device);
        if (found == devices.end()) {
            return;
        }
        found->second = description;
    }
    announce(device, flags);
}

void removePointerDevice(HANDLE device) {
    {
        std::lock_guard<std::mutex> guard(deviceMutex);
        if (devices.erase(device) == 0) {
            return;
        }
    }
    announce(device, PDC_REMOVAL);
}

void setRawPointerValue(uint32_t pointerId, uint16_t usagePage, uint16_t usageId, LONG value) {
    std::lock_guard<std::mutex> guard(deviceMutex);
    rawValues[std::make_pair(pointerId, (static_cast<uint32_t>(usagePage) << 16) | usageId)] = value;
}

void clearPointerDevices() {
    std::lock_guard<std::mutex> guard(deviceMutex);
    devices.clear();
    rawValues.clear();
}

}  // namespace compat::win32

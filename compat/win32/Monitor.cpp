#include "compat/win32/Monitor.h"

#include <cstdint>
#include <mutex>
#include <string>

#include "compat/win32/WindowManager.h"

namespace {

constexpr LONG kHeadlessMonitorWidth = 1920;
constexpr LONG kHeadlessMonitorHeight = 1080;
// The work area leaves room for the task bar, as on the desktop the system runs on.
constexpr LONG kHeadlessTaskbarHeight = 40;
constexpr int kHeadlessScalePercent = 100;
constexpr char16_t kMonitorDevicePrefix[] = u"\\\\.\\DISPLAY";

compat::win32::VirtualMonitor headlessMonitor() {
    return compat::win32::VirtualMonitor{RECT{0, 0, kHeadlessMonitorWidth, kHeadlessMonitorHeight},
                                         RECT{0, 0, kHeadlessMonitorWidth, kHeadlessMonitorHeight - kHeadlessTaskbarHeight},
                                         kHeadlessScalePercent, true, DMDO_DEFAULT};
}

struct MonitorTable {
    std::mutex mutex;
    std::vector<compat::win32::VirtualMonitor> monitors{headlessMonitor()};
    int infoFailureIndex = -1;
    DWORD infoFailureError = ERROR_SUCCESS;
    int settingsFailureIndex = -1;
    DWORD settingsFailureError = ERROR_SUCCESS;
};

MonitorTable& monitorTable() {
    static MonitorTable table;
    return table;
}

// Handles are the monitor's position plus one, so that no handle is null.
HMONITOR monitorHandle(size_t index) {
    return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(index + 1));
}

bool monitorIndex(HMONITOR monitor, size_t count, size_t* index) {
    const auto value = reinterpret_cast<uintptr_t>(monitor);
    if (value == 0 || value > count) {
        return false;
    }
    *index = static_cast<size_t>(value - 1);
    return true;
}

std::u16string monitorDeviceName(size_t index) {
    std::u16string name = kMonitorDevicePrefix;
    for (char c : std::to_string(index + 1)) {
        name.push_back(static_cast<char16_t>(c));
    }
    return name;
}

}  // namespace

BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC procedure, LPARAM data) {
    if (procedure == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<compat::win32::VirtualMonitor> monitors = compat::win32::getMonitors();
    for (size_t i = 0; i < monitors.size(); ++i) {
        RECT area = monitors[i].area;
        if (!procedure(monitorHandle(i), dc, &area, data)) {
            break;
        }
    }
    return TRUE;
}

BOOL EnumDisplaySettingsExW(const WCHAR* deviceName, DWORD modeNumber, DEVMODEW* mode, DWORD flags) {
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    if (deviceName == nullptr || mode == nullptr || modeNumber != ENUM_CURRENT_SETTINGS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (size_t i = 0; i < table.monitors.size(); ++i) {
        if (monitorDeviceName(i) != deviceName) {
            continue;
        }
        if (static_cast<int>(i) == table.settingsFailureIndex) {
            SetLastError(table.settingsFailureError);
            return FALSE;
        }
        const compat::win32::VirtualMonitor& monitor = table.monitors[i];
        const auto width = static_cast<DWORD>(monitor.area.right - monitor.area.left);
        const auto height = static_cast<DWORD>(monitor.area.bottom - monitor.area.top);
        mode->dmFields = DM_DISPLAYORIENTATION | DM_PELSWIDTH | DM_PELSHEIGHT;
        mode->dmDisplayOrientation = monitor.orientation;
        mode->dmPelsWidth = width;
        mode->dmPelsHeight = height;
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Windows are placed on the primary monitor.
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    for (size_t i = 0; i < table.monitors.size(); ++i) {
        if (table.monitors[i].primary) {
            return monitorHandle(i);
        }
    }
    return monitorHandle(0);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    size_t index = 0;
    if (info == nullptr || info->cbSize < sizeof(MONITORINFO) || !monitorIndex(monitor, table.monitors.size(), &index)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (static_cast<int>(index) == table.infoFailureIndex) {
        SetLastError(table.infoFailureError);
        return FALSE;
    }
    const compat::win32::VirtualMonitor& entry = table.monitors[index];
    info->rcMonitor = entry.area;
    info->rcWork = entry.workArea;
    info->dwFlags = entry.primary ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize >= sizeof(MONITORINFOEXW)) {
        auto* extended = static_cast<MONITORINFOEXW*>(info);
        const std::u16string name = monitorDeviceName(index);
        name.copy(extended->szDevice, CCHDEVICENAME - 1);
        extended->szDevice[name.size()] = u'\0';
    }
    return TRUE;
}

HRESULT GetScaleFactorForMonitor(HMONITOR monitor, int* scale) {
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    size_t index = 0;
    if (scale == nullptr || !monitorIndex(monitor, table.monitors.size(), &index)) {
        return E_INVALIDARG;
    }
    *scale = table.monitors[index].scalePercent;
    return S_OK;
}

namespace compat::win32 {

void setMonitors(std::vector<VirtualMonitor> monitors) {
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    table.monitors = std::move(monitors);
}

void resetMonitors() {
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    table.monitors = {headlessMonitor()};
    table.infoFailureIndex = -1;
    table.settingsFailureIndex = -1;
}

std::vector<VirtualMonitor> getMonitors() {
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    return table.monitors;
}

void setMonitorScale(int percent) {
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    for (VirtualMonitor& monitor : table.monitors) {
        monitor.scalePercent = percent;
    }
}

void setMonitorInfoFailure(int index, DWORD error) {
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    table.infoFailureIndex = index;
    table.infoFailureError = error;
}

void setDisplaySettingsFailure(int index, DWORD error) {
    MonitorTable& table = monitorTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    table.settingsFailureIndex = index;
    table.settingsFailureError = error;
}

}  // namespace compat::win32

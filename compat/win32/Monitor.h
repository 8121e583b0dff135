#pragma once

#include <string>
#include <vector>

#include "compat/win32/Window.h"

// The monitors of the desktop. Headless there is one 1920 x 1080 monitor at 100 %; a
// display back end (or a test) replaces the list with what its screen reports.
// MonitorFromWindow, GetMonitorInfoW and GetScaleFactorForMonitor (Window.h) answer from
// the same list.

using MONITORENUMPROC = BOOL (*)(HMONITOR monitor, HDC dc, RECT* area, LPARAM data);

constexpr DWORD MONITORINFOF_PRIMARY = 0x00000001;
constexpr int CCHDEVICENAME = 32;

struct MONITORINFOEXW : MONITORINFO {
    WCHAR szDevice[CCHDEVICENAME];
};

constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
constexpr DWORD DM_DISPLAYORIENTATION = 0x00000080;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DMDO_DEFAULT = 0;
constexpr DWORD DMDO_90 = 1;
constexpr DWORD DMDO_180 = 2;
constexpr DWORD DMDO_270 = 3;

// The fields of the display mode that the system reads.
struct DEVMODEW {
    WORD dmSize;
    DWORD dmFields;
    DWORD dmDisplayOrientation;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
};

// Calls the procedure for every monitor in order until it returns FALSE; the clip
// rectangle and device context are not used here (the whole desktop).
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC procedure, LPARAM data);
// The current mode of the monitor whose device name is given; FALSE for an unknown name
// or another mode number.
BOOL EnumDisplaySettingsExW(const WCHAR* deviceName, DWORD modeNumber, DEVMODEW* mode, DWORD flags);

namespace compat::win32 {

struct VirtualMonitor {
    RECT area;
    RECT workArea;
    int scalePercent;
    bool primary;
    // DMDO_*: the mode's width and height are those of the rotated screen.
    DWORD orientation;
};

void setMonitors(std::vector<VirtualMonitor> monitors);
// Back to the one headless monitor.
void resetMonitors();
std::vector<VirtualMonitor> getMonitors();
// Tests: GetMonitorInfoW (or EnumDisplaySettingsExW) fails for the monitor at this index
// with this error; -1 for none.
void setMonitorInfoFailure(int index, DWORD error);
void setDisplaySettingsFailure(int index, DWORD error);

}  // namespace compat::win32

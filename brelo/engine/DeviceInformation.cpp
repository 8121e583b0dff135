#include "brelo/engine/DeviceInformation.h"

#include <atomic>
#include <charconv>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "compat/win32/Monitor.h"
#include "compat/win32/SystemInformation.h"
#include "compat/winrt/AnalyticsInfo.h"
#include "compat/winrt/GlobalizationPreferences.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

namespace {

constexpr uint32_t kDeviceGroupMask = 0xFFFFFF00;
constexpr uint32_t kLargeScreenDevices[] = {0x10000010, 0x20000012, 0x20000014, 0x30000011};
constexpr char32_t kDeviceName[] = U"Windows PC";
constexpr float kLargePortraitWidth = 600.0f;
constexpr float kLargeLandscapeHeight = 490.0f;
constexpr int kClassicOsMajor = 10;
constexpr float kPercent = 100.0f;
constexpr DWORD kRotatedQuarter = DMDO_90;
constexpr DWORD kRotatedThreeQuarters = DMDO_270;

std::atomic<uint32_t> deviceTypeCode{0};
std::atomic<bool> largeScreen{false};

struct ScreenSize {
    std::mutex mutex;
    float width = 0.0f;
    float height = 0.0f;
};

ScreenSize& lastScreenSize() {
    static ScreenSize size;
    return size;
}

String hresultText(const winrt::hresult_error& error) {
    return ErrorUtil::getStringFromHresultError(error);
}

Exception lastWin32Failure(const char32_t* prefix) {
    const DWORD error = GetLastError();
    return Exception::fromWin32Error(error, DeviceInformation::kErrorPlatform,
                                     String(prefix) + ErrorUtil::getStringFromWin32Error(error));
}

// The operating system's family word as it names itself, and its version numbers.
struct OsVersion {
    String family;
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
};

OsVersion readOsVersion() {
    using winrt::Windows::System::Profile::AnalyticsInfo;
    std::u16string text;
    OsVersion version;
    try {
        const auto info = AnalyticsInfo::VersionInfo();
        text = info.DeviceFamilyVersion();
        version.family = String(info.DeviceFamily());
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, DeviceInformation::kErrorPlatform,
                                          String(U"Failed to get the version number: ") + hresultText(error));
    }
    const std::string digits = String(text).toStdString();
    uint64_t value = 0;
    const auto [end, result] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    std::errc failure = result;
    // Trailing text makes the whole text no number.
    if (failure == std::errc() && end != digits.data() + digits.size()) {
        failure = std::errc::invalid_argument;
    }
    if (failure != std::errc()) {
        throw Exception(DeviceInformation::kErrorParse, String(U"Failed to parse the version number: ") + String(text) +
                                                            U", Detail: " +
                                                            String(std::make_error_code(failure).message().c_str()));
    }
    version.major = static_cast<int>((value >> 48) & 0xFFFF);
    version.minor = static_cast<int>((value >> 32) & 0xFFFF);
    version.build = static_cast<int>((value >> 16) & 0xFFFF);
    version.revision = static_cast<int>(value & 0xFFFF);
    return version;
}

struct PrimarySearch {
    int seen = 0;
    int primary = -1;
    DWORD error = ERROR_SUCCESS;
    String errorText;
};

BOOL findPrimaryMonitor(HMONITOR monitor, HDC, RECT*, LPARAM data) {
    auto* search = reinterpret_cast<PrimarySearch*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) {
        search->error = GetLastError();
        search->errorText = ErrorUtil::getStringFromWin32Error(search->error);
        return FALSE;
    }
    if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
        search->primary = search->seen;
        return FALSE;
    }
    ++search->seen;
    return TRUE;
}

BOOL countMonitor(HMONITOR, HDC, RECT*, LPARAM data) {
    ++*reinterpret_cast<int*>(data);
    return TRUE;
}

struct MonitorSearch {
    int index = 0;
    int seen = 0;
    bool found = false;
    HMONITOR monitor = nullptr;
    MONITORINFOEXW* information = nullptr;
    DEVMODEW* settings = nullptr;
    DWORD error = ERROR_SUCCESS;
    String errorText;
};

BOOL readMonitorAtIndex(HMONITOR monitor, HDC, RECT*, LPARAM data) {
    auto* search = reinterpret_cast<MonitorSearch*>(data);
    if (search->seen++ != search->index) {
        return TRUE;
    }
    search->found = true;
    search->monitor = monitor;
    if (search->information == nullptr && search->settings == nullptr) {
        return FALSE;
    }
    MONITORINFOEXW information{};
    information.cbSize = sizeof information;
    if (!GetMonitorInfoW(monitor, &information)) {
        search->error = GetLastError();
        search->errorText = String(U"GetMonitorInfo: ") + String::fromInt(search->index) + U", Detail: " +
                            ErrorUtil::getStringFromWin32Error(search->error);
        return FALSE;
    }
    if (search->information != nullptr) {
        *search->information = information;
    }
    if (search->settings != nullptr) {
        search->settings->dmSize = sizeof(DEVMODEW);
        if (!EnumDisplaySettingsExW(information.szDevice, ENUM_CURRENT_SETTINGS, search->settings, 0)) {
            search->error = GetLastError();
            search->errorText = String(U"EnumDisplaySettingsEx: ") + String::fromInt(search->index) + U", Detail: " +
                                ErrorUtil::getStringFromWin32Error(search->error);
        }
    }
    return FALSE;
}

DEVMODEW readMonitorMode(int index) {
    DEVMODEW mode{};
    DeviceInformation::getMonitorInformation(index, nullptr, nullptr, &mode);
    return mode;
}

bool isRotatedSideways(const DEVMODEW& mode) {
    return (mode.dmFields & DM_DISPLAYORIENTATION) != 0 &&
           (mode.dmDisplayOrientation == kRotatedQuarter || mode.dmDisplayOrientation == kRotatedThreeQuarters);
}

}  // namespace

void DeviceInformation::initialize() {
    // The clock guards its own state from the first call, so nothing is made for it here.
    deviceTypeCode.store(kDeviceWindowsPc);
    largeScreen.store((getDeviceTypeGroup() & 1) != 0);
}

uint32_t DeviceInformation::getDeviceTypeCode() {
    return deviceTypeCode.load();
}

uint32_t DeviceInformation::getDeviceTypeCategory() {
    return deviceTypeCode.load() & kCategoryMask;
}

bool DeviceInformation::isMacDevice() {
    return deviceTypeCode.load() == kDeviceMac;
}

uint32_t DeviceInformation::getDeviceTypeGroup() {
    const uint32_t code = deviceTypeCode.load();
    uint32_t group = code & kDeviceGroupMask;
    for (uint32_t large : kLargeScreenDevices) {
        if (code == large) {
            group += 1;
        }
    }
    return group;
}

String DeviceInformation::getDeviceName() {
    return kDeviceName;
}

bool DeviceInformation::isLargeScreenSize(float width, float height) {
    if (height >= width) {
        return width >= kLargePortraitWidth;
    }
    return height >= kLargeLandscapeHeight;
}

void DeviceInformation::setScreenSize(float width, float height) {
    ScreenSize& size = lastScreenSize();
    std::lock_guard<std::mutex> guard(size.mutex);
    if (size.width == width && size.height == height) {
        return;
    }
    size.width = width;
    size.height = height;
    if (width > 0.0f && height > 0.0f) {
        largeScreen.store(isLargeScreenSize(width, height));
    }
}

bool DeviceInformation::getIsLargeScreen() {
    return largeScreen.load();
}

int DeviceInformation::getOsVersionNumbers(int* major, int* minor, int* build, int* revision) {
    const OsVersion version = readOsVersion();
    if (major != nullptr) {
        *major = version.major;
    }
    if (minor != nullptr) {
        *minor = version.minor;
    }
    if (build != nullptr) {
        *build = version.build;
    }
    if (revision != nullptr) {
        *revision = version.revision;
    }
    return version.revision;
}

String DeviceInformation::getOsName() {
    const OsVersion version = readOsVersion();
    if (version.major == kClassicOsMajor && version.minor == 0) {
        return version.family + U" " + String::fromInt(version.major);
    }
    return version.family + U" " + String::fromInt(version.major) + U"." + String::fromInt(version.minor);
}

String DeviceInformation::getOsNameWithBuild() {
    const OsVersion version = readOsVersion();
    return version.family + U" " + String::fromInt(version.major) + U"." + String::fromInt(version.minor) + U"." +
           String::fromInt(version.build);
}

String DeviceInformation::getOsVersion() {
    const OsVersion version = readOsVersion();
    return String::fromInt(version.major) + U"." + String::fromInt(version.minor) + U"." +
           String::fromInt(version.build) + U"." + String::fromInt(version.revision);
}

std::string DeviceInformation::getOsVersionUtf8() {
    return getOsVersion().toStdString();
}

String DeviceInformation::getComputerName() {
    DWORD size = 0;
    if (!GetComputerNameExW(ComputerNameDnsHostname, nullptr, &size) && GetLastError() != ERROR_MORE_DATA) {
        return String();
    }
    std::vector<WCHAR> buffer(size + 1);
    if (!GetComputerNameExW(ComputerNameDnsHostname, buffer.data(), &size)) {
        return String();
    }
    return String(std::u16string(buffer.data(), size));
}

String DeviceInformation::getLocaleName() {
    using winrt::Windows::System::UserProfile::GlobalizationPreferences;
    try {
        const String tag(GlobalizationPreferences::Languages().at(0));
        const size_t hyphen = tag.find(U'-');
        if (hyphen != String::npos) {
            return String(tag.substr(0, hyphen)) + U"-r" + String(tag.substr(hyphen + 1));
        }
        return tag + U"-r" + String(GlobalizationPreferences::HomeGeographicRegion());
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, kErrorPlatform,
                                          String(U"Failed to get the locale information: ") + hresultText(error));
    }
}

String DeviceInformation::getHomeRegion() {
    return String(winrt::Windows::System::UserProfile::GlobalizationPreferences::HomeGeographicRegion());
}

uint64_t DeviceInformation::getTotalMemorySize() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        throw lastWin32Failure(U"Failed to get the total memory size: ");
    }
    return status.ullTotalPhys;
}

int DeviceInformation::getWheelScrollLines() {
    UINT lines = 0;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) {
        return kDefaultWheelScroll;
    }
    return static_cast<int>(lines);
}

int DeviceInformation::getWheelScrollChars() {
    UINT chars = 0;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &chars, 0)) {
        return kDefaultWheelScroll;
    }
    return static_cast<int>(chars);
}

int DeviceInformation::getMonitorCount() {
    int count = 0;
    SetLastError(ERROR_SUCCESS);
    if (!EnumDisplayMonitors(nullptr, nullptr, countMonitor, reinterpret_cast<LPARAM>(&count)) &&
        GetLastError() != ERROR_SUCCESS) {
        throw lastWin32Failure(U"Failed to get the count of monitors: ");
    }
    return count;
}

int DeviceInformation::getPrimaryMonitorIndex() {
    PrimarySearch search;
    SetLastError(ERROR_SUCCESS);
    if (!EnumDisplayMonitors(nullptr, nullptr, findPrimaryMonitor, reinterpret_cast<LPARAM>(&search)) &&
        GetLastError() != ERROR_SUCCESS) {
        throw lastWin32Failure(U"Failed to get the index of the primary monitor: ");
    }
    if (search.error != ERROR_SUCCESS) {
        throw Exception::fromWin32Error(search.error, kErrorPlatform, search.errorText);
    }
    if (search.primary < 0) {
        throw Exception(kErrorPlatform, U"There is no primary monitor.");
    }
    return search.primary;
}

void DeviceInformation::getMonitorInformation(int index, void** monitor, MONITORINFOEXW* information,
                                              DEVMODEW* settings) {
    MonitorSearch search;
    search.index = index;
    search.information = information;
    search.settings = settings;
    SetLastError(ERROR_SUCCESS);
    if (!EnumDisplayMonitors(nullptr, nullptr, readMonitorAtIndex, reinterpret_cast<LPARAM>(&search)) &&
        GetLastError() != ERROR_SUCCESS) {
        throw lastWin32Failure(U"Failed to get the settings of the monitor: ");
    }
    if (search.error != ERROR_SUCCESS) {
        throw Exception::fromWin32Error(search.error, kErrorPlatform, search.errorText);
    }
    if (!search.found) {
        throw Exception(kErrorPlatform, String(U"There is no suchthe monitor: ") + String::fromInt(index));
    }
    if (monitor != nullptr) {
        *monitor = search.monitor;
    }
}

float DeviceInformation::getMonitorScale(int index) {
    void* monitor = nullptr;
    getMonitorInformation(index, &monitor, nullptr, nullptr);
    return getMonitorScaleOfHandle(monitor);
}

float DeviceInformation::getMonitorScaleOfHandle(void* monitor) {
    int percent = 0;
    const HRESULT result = GetScaleFactorForMonitor(monitor, &percent);
    if (result < 0) {
        throw Exception(kErrorMonitorScale, String(U"Failed to get the scale of the monitor: ") +
                                                ErrorUtil::getStringFromWin32Error(static_cast<uint32_t>(result)));
    }
    return static_cast<float>(percent) / kPercent;
}

float DeviceInformation::getMonitorWidth(int index) {
    return static_cast<float>(readMonitorMode(index).dmPelsWidth) / getMonitorScale(index);
}

float DeviceInformation::getMonitorHeight(int index) {
    return static_cast<float>(readMonitorMode(index).dmPelsHeight) / getMonitorScale(index);
}

float DeviceInformation::getMonitorNaturalWidth(int index) {
    const DEVMODEW mode = readMonitorMode(index);
    return static_cast<float>(isRotatedSideways(mode) ? mode.dmPelsHeight : mode.dmPelsWidth);
}

float DeviceInformation::getMonitorNaturalHeight(int index) {
    const DEVMODEW mode = readMonitorMode(index);
    return static_cast<float>(isRotatedSideways(mode) ? mode.dmPelsWidth : mode.dmPelsHeight);
}

}  // namespace brelo

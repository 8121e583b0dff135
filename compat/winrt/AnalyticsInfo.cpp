#include "compat/winrt/AnalyticsInfo.h"

#include <sys/utsname.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "compat/win32/Utf.h"
#include "compat/winrt/HresultError.h"

namespace {

constexpr char kOsReleasePath[] = "/etc/os-release";
constexpr char kOsReleaseNameKey[] = "NAME=";
constexpr char16_t kUnknownFamily[] = u"Linux";
constexpr int kVersionFieldCount = 4;
constexpr unsigned long kVersionFieldLimit = 0xFFFF;

struct AnalyticsOverride {
    std::mutex mutex;
    std::u16string family;
    std::u16string version;
};

AnalyticsOverride& analyticsOverride() {
    static AnalyticsOverride value;
    return value;
}

std::atomic<int32_t> analyticsFailure{0};

std::u16string osReleaseName() {
    std::ifstream file(kOsReleasePath);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(kOsReleaseNameKey, 0) != 0) {
            continue;
        }
        std::string value = line.substr(sizeof kOsReleaseNameKey - 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        if (!value.empty()) {
            return compat::win32::fromUtf8(value);
        }
    }
    return kUnknownFamily;
}

}  // namespace

namespace winrt::Windows::System::Profile {

AnalyticsVersionInfo AnalyticsInfo::VersionInfo() {
    const int32_t failure = analyticsFailure.exchange(0);
    if (failure != 0) {
        throw hresult_error(failure);
    }
    return AnalyticsVersionInfo();
}

std::u16string AnalyticsVersionInfo::DeviceFamily() const {
    AnalyticsOverride& values = analyticsOverride();
    {
        std::lock_guard<std::mutex> guard(values.mutex);
        if (!values.family.empty()) {
            return values.family;
        }
    }
    return osReleaseName();
}

std::u16string AnalyticsVersionInfo::DeviceFamilyVersion() const {
    AnalyticsOverride& values = analyticsOverride();
    {
        std::lock_guard<std::mutex> guard(values.mutex);
        if (!values.version.empty()) {
            return values.version;
        }
    }
    struct utsname names {};
    if (uname(&names) != 0) {
        return compat::winrt::packKernelRelease("");
    }
    return compat::winrt::packKernelRelease(names.release);
}

}  // namespace winrt::Windows::System::Profile

namespace compat::winrt {

std::u16string packKernelRelease(const std::string& release) {
    uint64_t packed = 0;
    size_t position = 0;
    for (int field = 0; field < kVersionFieldCount; ++field) {
        while (position < release.size() && (release[position] < '0' || release[position] > '9')) {
            ++position;
        }
        unsigned long value = 0;
        bool any = false;
        while (position < release.size() && release[position] >= '0' && release[position] <= '9') {
            if (value <= kVersionFieldLimit) {
                value = value * 10 + static_cast<unsigned long>(release[position] - '0');
            }
            any = true;
            ++position;
        }
        if (!any || value > kVersionFieldLimit) {
            value = 0;
        }
        packed |= static_cast<uint64_t>(value) << (16 * (kVersionFieldCount - 1 - field));
    }
    return compat::win32::fromUtf8(std::to_string(packed));
}

void setDeviceFamilyOverride(std::u16string family, std::u16string version) {
    AnalyticsOverride& values = analyticsOverride();
    std::lock_guard<std::mutex> guard(values.mutex);
    values.family = std::move(family);
    values.version = std::move(version);
}

void setAnalyticsInfoFailure(int32_t result) {
    analyticsFailure.store(result);
}

}  // namespace compat::winrt

#pragma once

#include <cstdint>
#include <string>

// The operating system the process runs on. The version is the kernel release of uname
// packed as Windows packs its own: four 16-bit fields (major, minor, build, revision) of a
// 64-bit number written in decimal. The family is the system's name from /etc/os-release.
// A failing call throws winrt::hresult_error, as the runtime projection does.

namespace winrt::Windows::System::Profile {

class AnalyticsVersionInfo {
public:
    std::u16string DeviceFamily() const;
    std::u16string DeviceFamilyVersion() const;
};

struct AnalyticsInfo {
    static AnalyticsVersionInfo VersionInfo();
};

}  // namespace winrt::Windows::System::Profile

namespace compat::winrt {

// Packs "6.1.0-18-amd64" as 6, 1, 0, 18; missing or oversized numbers become 0.
std::u16string packKernelRelease(const std::string& release);
// Tests: a version text and family reported instead of the system's; empty texts go back
// to the system's. A failure code (S_OK for none) makes the next VersionInfo call throw.
void setDeviceFamilyOverride(std::u16string family, std::u16string version);
void setAnalyticsInfoFailure(int32_t result);

}  // namespace compat::winrt

#include <gtest/gtest.h>

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Exception.h"
#include "compat/win32/Monitor.h"
#include "compat/win32/SystemInformation.h"
#include "compat/winrt/AnalyticsInfo.h"
#include "compat/winrt/GlobalizationPreferences.h"
#include "compat/winrt/HresultError.h"

namespace brelo {
namespace {

constexpr uint64_t packVersion(uint64_t major, uint64_t minor, uint64_t build, uint64_t revision) {
    return major << 48 | minor << 32 | build << 16 | revision;
}

template <typename Call>
Exception deviceFailure(Call call) {
    try {
        call();
    } catch (const Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no exception";
    return Exception(0, U"");
}

// Sets locale variables for one test and puts the previous values back.
class LocaleEnvironment {
public:
    void set(const char* name, const char* value) {
        if (saved.count(name) == 0) {
            const char* previous = std::getenv(name);
            saved[name] = previous ? std::optional<std::string>(previous) : std::nullopt;
        }
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

class DeviceInformationTest : public testing::Test {
protected:
    void TearDown() override {
        compat::win32::resetMonitors();
        compat::winrt::setDeviceFamilyOverride(u"", u"");
        DeviceInformation::setScreenSize(0.0f, 0.0f);
    }
};

TEST_F(DeviceInformationTest, InitializeMakesThisALargeScreenWindowsPc) {
    DeviceInformation::initialize();
    EXPECT_EQ(DeviceInformation::getDeviceTypeCode(), 0x10000010u);
    EXPECT_EQ(DeviceInformation::getDeviceTypeCategory(), DeviceInformation::kCategoryWindows);
    EXPECT_EQ(DeviceInformation::getDeviceTypeGroup(), 0x10000001u);
    EXPECT_FALSE(DeviceInformation::isMacDevice());
    EXPECT_EQ(DeviceInformation::getDeviceName(), String(U"Windows PC"));
    EXPECT_TRUE(DeviceInformation::getIsLargeScreen());
}

TEST_F(DeviceInformationTest, LargeScreenSizeDependsOnTheShorterSide) {
    struct Case {
        float width;
        float height;
        bool large;
    };
    const Case cases[] = {{600, 800, true}, {599, 800, false}, {800, 490, true},
                          {800, 489, false}, {500, 500, false}, {600, 600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(DeviceInformation::isLargeScreenSize(c.width, c.height), c.large);
    }
}

TEST_F(DeviceInformationTest, ScreenSizeChangesTheFlagOnlyForNewFullSizes) {
    DeviceInformation::initialize();
    DeviceInformation::setScreenSize(0.0f, 768.0f);
    EXPECT_TRUE(DeviceInformation::getIsLargeScreen());
    DeviceInformation::setScreenSize(500.0f, 500.0f);
    EXPECT_FALSE(DeviceInformation::getIsLargeScreen());
    // The same size again is no change, so the flag set in between stays.
    DeviceInformation::initialize();
    DeviceInformation::setScreenSize(500.0f, 500.0f);
    EXPECT_TRUE(DeviceInformation::getIsLargeScreen());
    DeviceInformation::setScreenSize(800.0f, 489.0f);
    EXPECT_FALSE(DeviceInformation::getIsLargeScreen());
}

TEST_F(DeviceInformationTest, OsTextsFromTheVersionNumber) {
    struct Case {
        const char16_t* family;
        uint64_t version;
        const char32_t* name;
        const char32_t* nameWithBuild;
        const char32_t* versionText;
    };
    const Case cases[] = {
        {u"Windows", packVersion(10, 0, 22621, 0), U"Windows 10", U"Windows 10.0.22621", U"10.0.22621.0"},
        {u"Windows", packVersion(6, 3, 9600, 17), U"Windows 6.3", U"Windows 6.3.9600", U"6.3.9600.17"},
        {u"Debian GNU/Linux", packVersion(10, 1, 0, 65535), U"Debian GNU/Linux 10.1", U"Debian GNU/Linux 10.1.0",
         U"10.1.0.65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.versionText).toStdString());
        compat::winrt::setDeviceFamilyOverride(c.family, String(std::to_string(c.version).c_str()).toWString());
        EXPECT_EQ(DeviceInformation::getOsName(), String(c.name));
        EXPECT_EQ(DeviceInformation::getOsNameWithBuild(), String(c.nameWithBuild));
        EXPECT_EQ(DeviceInformation::getOsVersion(), String(c.versionText));
        EXPECT_EQ(DeviceInformation::getOsVersionUtf8(), String(c.versionText).toStdString());
    }
    int major = 0;
    int build = 0;
    compat::winrt::setDeviceFamilyOverride(u"Windows", u"2814751249596416");
    EXPECT_EQ(DeviceInformation::getOsVersionNumbers(&major, nullptr, &build, nullptr), 0);
    EXPECT_EQ(major, 10);
    EXPECT_EQ(build, 22621);
}

TEST_F(DeviceInformationTest, VersionTextsThatAreNoNumberAreParseFailures) {
    const char16_t* texts[] = {u"12abc", u"-1", u"18446744073709551616", u" 1"};
    for (const char16_t* text : texts) {
        SCOPED_TRACE(String(text).toStdString());
        compat::winrt::setDeviceFamilyOverride(u"Windows", text);
        const Exception e = deviceFailure([] { DeviceInformation::getOsVersion(); });
        EXPECT_EQ(e.getCode(), DeviceInformation::kErrorParse);
        EXPECT_EQ(e.getMessage().toStdString().rfind("Failed to parse the version number: " + String(text).toStdString() +
                                                         ", Detail: ",
                                                     0),
                  0u)
            << e.getMessage().toStdString();
    }
}

TEST_F(DeviceInformationTest, PlatformFailuresOfTheRuntimeQueries) {
    compat::winrt::setAnalyticsInfoFailure(E_ACCESSDENIED);
    Exception e = deviceFailure([] { DeviceInformation::getOsName(); });
    EXPECT_EQ(e.getCode(), DeviceInformation::kErrorPlatform);
    EXPECT_EQ(e.getMessage().toStdString().rfind("Failed to get the version number: ", 0), 0u);
    compat::winrt::setGlobalizationFailure(E_FAIL);
    e = deviceFailure([] { DeviceInformation::getLocaleName(); });
    EXPECT_EQ(e.getCode(), DeviceInformation::kErrorPlatform);
    EXPECT_EQ(e.getMessage().toStdString().rfind("Failed to get the locale information: ", 0), 0u);
    // The home region lets the platform's own error through.
    compat::winrt::setGlobalizationFailure(E_FAIL);
    EXPECT_THROW(DeviceInformation::getHomeRegion(), winrt::hresult_error);
}

TEST_F(DeviceInformationTest, TheRealSystemVersionComesFromTheKernelRelease) {
    struct utsname names {};
    ASSERT_EQ(uname(&names), 0);
    const std::string release = names.release;
    const std::string majorMinor = release.substr(0, release.find('.', release.find('.') + 1));
    EXPECT_EQ(DeviceInformation::getOsVersionUtf8().rfind(majorMinor + ".", 0), 0u)
        << DeviceInformation::getOsVersionUtf8() << " from " << release;
    EXPECT_EQ(compat::winrt::packKernelRelease("6.1.0-18-amd64"), u"1688854155231250");
    EXPECT_EQ(compat::winrt::packKernelRelease("5.15"), std::u16string(u"1407439308062720"));
}

TEST_F(DeviceInformationTest, LocaleNameJoinsLanguageAndRegion) {
    struct Case {
        const char* language;
        const char* all;
        const char32_t* expected;
    };
    const Case cases[] = {
        {nullptr, "ja_JP.UTF-8", U"ja-rJP"},
        {nullptr, "zh_TW.UTF-8", U"zh-rHant-TW"},
        {"de", "fr_CH.UTF-8", U"de-rCH"},
        {nullptr, "en", U"en-rUS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.expected).toStdString());
        LocaleEnvironment environment;
        environment.set("LANGUAGE", c.language);
        environment.set("LC_ALL", c.all);
        EXPECT_EQ(DeviceInformation::getLocaleName(), String(c.expected));
    }
}

TEST_F(DeviceInformationTest, MachineFactsFromTheSystem) {
    struct sysinfo info {};
    ASSERT_EQ(sysinfo(&info), 0);
    EXPECT_EQ(DeviceInformation::getTotalMemorySize(), static_cast<uint64_t>(info.totalram) * info.mem_unit);
    compat::win32::setMemoryStatusFailure(ERROR_NOT_ENOUGH_MEMORY);
    const Exception e = deviceFailure([] { DeviceInformation::getTotalMemorySize(); });
    EXPECT_EQ(e.getCode(), Exception::kOutOfMemory);
    EXPECT_EQ(e.getMessage().toStdString().rfind("Failed to get the total memory size: ", 0), 0u);

    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const std::string name = std::string(host).substr(0, std::string(host).find('.'));
    EXPECT_EQ(DeviceInformation::getComputerName(), String(name.c_str()));
    compat::win32::setComputerNameFailure(ERROR_ACCESS_DENIED);
    EXPECT_EQ(DeviceInformation::getComputerName(), String());

    EXPECT_EQ(DeviceInformation::getWheelScrollLines(), 3);
    EXPECT_EQ(DeviceInformation::getWheelScrollChars(), 3);
}

TEST_F(DeviceInformationTest, HeadlessThereIsOneFullHdMonitor) {
    EXPECT_EQ(DeviceInformation::getMonitorCount(), 1);
    EXPECT_EQ(DeviceInformation::getPrimaryMonitorIndex(), 0);
    EXPECT_EQ(DeviceInformation::getMonitorWidth(0), 1920.0f);
    EXPECT_EQ(DeviceInformation::getMonitorHeight(0), 1080.0f);
    EXPECT_EQ(DeviceInformation::getMonitorScale(0), 1.0f);
    MONITORINFOEXW information{};
    void* handle = nullptr;
    DeviceInformation::getMonitorInformation(0, &handle, &information, nullptr);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(information.dwFlags & MONITORINFOF_PRIMARY, MONITORINFOF_PRIMARY);
    EXPECT_EQ(information.rcMonitor.right, 1920);
}

TEST_F(DeviceInformationTest, MonitorsInEnumerationOrderWithScaleAndRotation) {
    compat::win32::setMonitors({
        {RECT{0, 0, 2560, 1440}, RECT{0, 0, 2560, 1400}, 100, false, DMDO_DEFAULT},
        {RECT{2560, 0, 3640, 1920}, RECT{2560, 0, 3640, 1920}, 150, true, DMDO_90},
    });
    EXPECT_EQ(DeviceInformation::getMonitorCount(), 2);
    EXPECT_EQ(DeviceInformation::getPrimaryMonitorIndex(), 1);
    EXPECT_EQ(DeviceInformation::getMonitorScale(1), 1.5f);
    EXPECT_EQ(DeviceInformation::getMonitorWidth(1), 720.0f);
    EXPECT_EQ(DeviceInformation::getMonitorHeight(1), 1280.0f);
    EXPECT_EQ(DeviceInformation::getMonitorNaturalWidth(1), 1920.0f);
    EXPECT_EQ(DeviceInformation::getMonitorNaturalHeight(1), 1080.0f);
    EXPECT_EQ(DeviceInformation::getMonitorNaturalWidth(0), 2560.0f);
    for (int index : {-1, 2}) {
        const Exception e = deviceFailure([index] { DeviceInformation::getMonitorInformation(index, nullptr, nullptr, nullptr); });
        EXPECT_EQ(e.getCode(), DeviceInformation::kErrorPlatform);
        EXPECT_EQ(e.getMessage(), String(U"There is no suchthe monitor: ") + String::fromInt(index));
    }
}

TEST_F(DeviceInformationTest, MonitorQueryFailuresNameTheMonitor) {
    compat::win32::setMonitors({
        {RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 1024}, 100, false, DMDO_DEFAULT},
        {RECT{1280, 0, 3200, 1080}, RECT{1280, 0, 3200, 1080}, 100, false, DMDO_DEFAULT},
    });
    Exception e = deviceFailure([] { DeviceInformation::getPrimaryMonitorIndex(); });
    EXPECT_EQ(e.getMessage(), String(U"There is no primary monitor."));

    compat::win32::setMonitorInfoFailure(0, ERROR_ACCESS_DENIED);
    e = deviceFailure([] { DeviceInformation::getPrimaryMonitorIndex(); });
    EXPECT_EQ(e.getCode(), DeviceInformation::kErrorPlatform);
    e = deviceFailure([] { DeviceInformation::getMonitorWidth(0); });
    EXPECT_EQ(e.getMessage().toStdString().rfind("GetMonitorInfo: 0, Detail: ", 0), 0u) << e.getMessage().toStdString();
    // Only the handle wanted: the monitor's information is not read.
    void* handle = nullptr;
    DeviceInformation::getMonitorInformation(0, &handle, nullptr, nullptr);
    EXPECT_NE(handle, nullptr);

    compat::win32::setMonitorInfoFailure(-1, ERROR_SUCCESS);
    compat::win32::setDisplaySettingsFailure(1, ERROR_INVALID_PARAMETER);
    e = deviceFailure([] { DeviceInformation::getMonitorNaturalHeight(1); });
    EXPECT_EQ(e.getMessage().toStdString().rfind("EnumDisplaySettingsEx: 1, Detail: ", 0), 0u)
        << e.getMessage().toStdString();
    EXPECT_EQ(DeviceInformation::getMonitorNaturalHeight(0), 1024.0f);
}

}  // namespace
}  // namespace brelo

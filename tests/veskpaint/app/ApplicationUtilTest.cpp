#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/util/StringUtil.h"
#include "compat/uet/UetClient.h"
#include "veskpaint/app/ApplicationSettingsReader.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/RemoteCountrySource.h"
#include "veskpaint/app/PlatformUuidGenerator.h"
#include "veskpaint/chunk/UuidGenerator.h"

namespace veskpaint {
namespace {

bool isUuidText(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Random identifiers of the standard variant.
    return text[14] == '4' && std::string("89ab").find(text[19]) != std::string::npos;
}

TEST(ApplicationUtilTest, UuidsAreRandomStandardTextsAndNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string text = ApplicationUtil::generateUuid().toUtf8();
        ASSERT_TRUE(isUuidText(text)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

TEST(ApplicationUtilTest, TheInstalledPlatformGeneratorNamesRecords) {
    const auto previous = UuidGenerator::getInstalled();
    UuidGenerator::install(std::make_shared<PlatformUuidGenerator>());
    const std::string first = UuidGenerator::generate().toUtf8();
    const std::string second = UuidGenerator::generate().toUtf8();
    UuidGenerator::install(previous);
    EXPECT_TRUE(isUuidText(first)) << first;
    EXPECT_NE(first, second);
}

using brelo::String;

class FixedCountry : public RemoteCountrySource {
public:
    explicit FixedCountry(std::string countryValue) : country(std::move(countryValue)) {}
    String getCountry() const override { return String::fromUtf8Text(country); }

private:
    std::string country;
};

class FixedSettings : public ApplicationSettingsReader {
public:
    FixedSettings(std::string uuid, bool analytics) : deviceUuid(std::move(uuid)), provideAnalytics(analytics) {}
    String getDeviceUuid() const override { return String::fromUtf8Text(deviceUuid); }
    bool isProvideAnalyticsData() const override { return provideAnalytics; }

private:
    std::string deviceUuid;
    bool provideAnalytics;
};

// Sets one environment variable for the scope of a test.
class EnvironmentScope {
public:
    EnvironmentScope(const char* nameValue, const char* value) : name(nameValue) {
        if (const char* old = std::getenv(name)) {
            saved = old;
        }
        setenv(name, value, 1);
    }
    ~EnvironmentScope() {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

// Installs the seams for one test and takes them away again.
class ApplicationSeamsTest : public ::testing::Test {
protected:
    void TearDown() override {
        ApplicationUtil::setRemoteCountrySource(nullptr);
        ApplicationUtil::setSettingsReader(nullptr);
        ApplicationUtil::initializeConversionTracking();
        uet::UetClient::clearRecordedEvents();
    }
};

TEST(ApplicationUtilTest, VersionComesFromTheProjectAndIsReadOnceAtInitialize) {
    ApplicationUtil::initialize();
    ApplicationUtil::initialize();
    EXPECT_EQ(ApplicationUtil::getApplicationName().toUtf8(), "veskPaint");
    EXPECT_EQ(ApplicationUtil::getApplicationNameText().toUtf8(), "veskPaint");
    EXPECT_EQ(ApplicationUtil::getApplicationNameText().size(), 9u);
    EXPECT_EQ(ApplicationUtil::getDisplayName().toUtf8(), "veskPaint");
    EXPECT_FALSE(ApplicationUtil::getApplicationIdentifier().empty());
    EXPECT_EQ(ApplicationUtil::getVersionString().toUtf8(), "14.0.1");
    EXPECT_EQ(ApplicationUtil::getFullVersionString().toUtf8(), "14.0.1.10");
    EXPECT_EQ(ApplicationUtil::getVersionNumber(), 140001);
    EXPECT_EQ(ApplicationUtil::getVersionText().toUtf8(), "Version 14.0.1");
    EXPECT_EQ(ApplicationUtil::getVersionNumberText(140001).toUtf8(), "Version 14.0.1");
    EXPECT_EQ(ApplicationUtil::getVersionNumberText(130110).toUtf8(), "Version 13.1.10");
}

TEST(ApplicationUtilTest, VersionNumbersTakeTwoDecimalPlacesPerPiece) {
    EXPECT_EQ(ApplicationUtil::parseVersionNumber("14.0.1"), 140001);
    EXPECT_EQ(ApplicationUtil::parseVersionNumber("13.1.10"), 130110);
    EXPECT_EQ(ApplicationUtil::parseVersionNumber("7"), 7);
    EXPECT_THROW(ApplicationUtil::parseVersionNumber("14.x.1"), std::invalid_argument);
    EXPECT_THROW(ApplicationUtil::parseVersionNumber("14..1"), std::invalid_argument);
    EXPECT_THROW(ApplicationUtil::parseVersionNumber("99999999999.0"), std::out_of_range);
}

TEST_F(ApplicationSeamsTest, RegionsFollowTheRemoteCountryElseTheSystemRegionInUpperCase) {
    struct Case {
        const char* country;
        int region;
    };
    const Case cases[] = {{"GB", 1}, {"NO", 1}, {"SJ", 1}, {"AT", 1}, {"de", 1}, {"US", 2}, {"us", 2},
                          {"JP", 3}, {"CA", 0}, {"CH", 0}, {"GBR", 0}, {"G", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        ApplicationUtil::setRemoteCountrySource(std::make_shared<FixedCountry>(c.country));
        EXPECT_EQ(ApplicationUtil::getRegionType(), c.region);
        EXPECT_EQ(ApplicationUtil::isGdprRegion(), c.region == 1);
        EXPECT_EQ(ApplicationUtil::isUsRegion(), c.region == 2);
    }
    // An empty remote country falls back to the system's region.
    const EnvironmentScope locale("LC_ALL", "de_DE.UTF-8");
    ApplicationUtil::setRemoteCountrySource(std::make_shared<FixedCountry>(""));
    EXPECT_EQ(ApplicationUtil::getCountryCode().toUtf8(), "DE");
    ApplicationUtil::setRemoteCountrySource(nullptr);
    EXPECT_EQ(ApplicationUtil::getCountryCode().toUtf8(), "DE");
    EXPECT_EQ(ApplicationUtil::getRegionType(), 1);
}

TEST(ApplicationUtilTest, DatesAreCalendarDatesOfTheTime) {
    struct Case {
        double seconds;
        const char* date;
    };
    const Case cases[] = {{0.0, "1970-01-01"},           {86399.9, "1970-01-01"},   {86400.0, "1970-01-02"},
                          {-1.0, "1969-12-31"},          {951782400.0, "2000-02-29"}, {1798761599.0, "2026-12-31"},
                          {-11644473600.0, "1601-01-01"}, {4102444800.0, "2100-01-01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(ApplicationUtil::formatDate(c.seconds).toUtf8(), c.date);
    }
}

TEST(ApplicationUtilTest, DatesBefore1601AndBeyondTheFileTimeFailWithTheSystemText) {
    for (double seconds : {-11644473601.0, 1.0e13, -1.0e300}) {
        SCOPED_TRACE(seconds);
        try {
            ApplicationUtil::formatDate(seconds);
            FAIL() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), 0x0001000200000000ULL);
            EXPECT_EQ(e.getMessage().toUtf8().rfind("Failed to convert the file time to system time: ", 0), 0u)
                << e.getMessage().toUtf8();
        }
    }
}

TEST(ApplicationUtilTest, ErrorMessagesLocalizeTheApplicationsCodesOnly) {
    EXPECT_EQ(ApplicationUtil::getErrorMessage(0xB001000100000000ULL).toUtf8(), "The artwork file is damaged.");
    EXPECT_EQ(ApplicationUtil::getErrorMessage(0xCE00000200000000ULL).toUtf8(), "The data could not be written.");
    EXPECT_EQ(ApplicationUtil::getErrorMessage(0xD001000100000000ULL).toUtf8(),
              "The animation could not be encoded.");
    for (uint64_t other : {0ULL, 0xB001000100000001ULL, 0x0001000200000000ULL, 0xCE00000300000000ULL}) {
        EXPECT_TRUE(ApplicationUtil::getErrorMessage(other).empty()) << std::hex << other;
    }
}

TEST(ApplicationUtilTest, PlatformIsTheDesktopOne) {
    EXPECT_EQ(ApplicationUtil::getPlatformType(), 4);
    EXPECT_TRUE(ApplicationUtil::isWindowsPlatformType());
    // Without a framework application there is no downloader slot.
    EXPECT_EQ(ApplicationUtil::getFrameworkDownloader(), nullptr);
}

TEST(ApplicationUtilTest, AprilFoolIndexIsStableForADeviceWithinAYear) {
    const String device(U"0f8fad5b-d9cb-469f-a165-70867728950e");
    const int index = ApplicationUtil::getAprilFoolNameIndex(device, 126);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 5);
    EXPECT_EQ(ApplicationUtil::getAprilFoolNameIndex(device, 126), index);
    // Over the years and devices every variant turns up.
    std::set<int> seen;
    for (int year = 100; year < 200; ++year) {
        seen.insert(ApplicationUtil::getAprilFoolNameIndex(device, year));
        seen.insert(ApplicationUtil::getAprilFoolNameIndex(String(U"device-") + String::fromInt(year), 126));
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST(ApplicationUtilTest, AprilFoolIndexHashesTheUuidWithFnvAndDrawsOnce) {
    // The reference: 64-bit FNV-1a over four little-endian bytes a unit, plus the year, as
    // the seed of one 32-bit draw of the 48-bit generator.
    const std::u32string uuid = U"ab";
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (char32_t unit : uuid) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (static_cast<uint32_t>(unit) >> shift) & 0xFF;
            hash *= 0x100000001B3ULL;
        }
    }
    const uint64_t seed = ((hash + 126) & 0xFFFFFFFFFFFFULL) ^ 0x5DEECE66DULL;
    const uint64_t state = (seed * 0x5DEECE66DULL + 0xB) & 0xFFFFFFFFFFFFULL;
    const uint32_t drawn = static_cast<uint32_t>(state >> 16);
    EXPECT_EQ(ApplicationUtil::getAprilFoolNameIndex(String(uuid), 126), static_cast<int>(drawn % 5));
}

TEST(ApplicationUtilTest, CloudTipsRotateFromTheFirstAfterStartUp) {
    const std::vector<std::string> order = {
        "Your artworks are backed up automatically.",         "Moving your artworks to a new device is easy.",
        "Your artworks stay in step on all your devices.",    "Artworks in the cloud take less space on this device.",
        "Your artworks are safe even if this device breaks."};
    // The process starts at the last tip, so the first advance shows the first; a repeated run
    // goes on from where the one before stopped.
    static bool firstRun = true;
    const std::string current = ApplicationUtil::getCloudTipText().toUtf8();
    const auto at = std::find(order.begin(), order.end(), current);
    ASSERT_NE(at, order.end()) << current;
    if (firstRun) {
        EXPECT_EQ(current, order.back());
    }
    firstRun = false;
    const size_t start = static_cast<size_t>(at - order.begin());
    for (size_t i = 0; i < 6; ++i) {
        ApplicationUtil::advanceCloudTip();
        EXPECT_EQ(ApplicationUtil::getCloudTipText().toUtf8(), order[(start + 1 + i) % order.size()]) << i;
    }
}

TEST_F(ApplicationSeamsTest, ConversionTrackingExistsExactlyWhileAnalyticsAreAllowed) {
    ApplicationUtil::initialize();
    const int before = uet::UetClient::getLiveClientCount();
    const std::map<String, String> parameters = {{String(U"uet_label"), String(U"label")},
                                                 {String(U"uet_category"), String(U"category")},
                                                 {String(U"uet_revenue"), String(U"2.5")},
                                                 {String(U"uet_currency"), String(U"EUR")},
                                                 {String(U"other"), String(U"ignored")}};
    ApplicationUtil::trackConversionEvent(String(U"without_settings"), &parameters);
    ApplicationUtil::setSettingsReader(std::make_shared<FixedSettings>("uuid", false));
    ApplicationUtil::initializeConversionTracking();
    ApplicationUtil::trackConversionEvent(String(U"refused"), &parameters);
    EXPECT_EQ(uet::UetClient::getLiveClientCount(), before);
    EXPECT_TRUE(uet::UetClient::getRecordedEvents().empty());

    ApplicationUtil::setSettingsReader(std::make_shared<FixedSettings>("uuid", true));
    ApplicationUtil::trackConversionEvent(String(U"save_art"), &parameters);
    ApplicationUtil::trackConversionEvent(String(U"bare"), nullptr);
    const std::map<String, String> badRevenue = {{String(U"uet_revenue"), String(U"lots")}};
    ApplicationUtil::trackConversionEvent(String(U"bad_revenue"), &badRevenue);
    const std::map<String, String> hugeRevenue = {{String(U"uet_revenue"), String(U"1e999")}};
    ApplicationUtil::trackConversionEvent(String(U"huge_revenue"), &hugeRevenue);
    EXPECT_EQ(uet::UetClient::getLiveClientCount(), before + 1);
    const auto events = uet::UetClient::getRecordedEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, u"save_art");
    EXPECT_EQ(events[0].label, u"label");
    EXPECT_EQ(events[0].category, u"category");
    EXPECT_DOUBLE_EQ(events[0].revenue, 2.5);
    EXPECT_EQ(events[0].currency, u"EUR");
    EXPECT_EQ(events[1].name, u"bare");
    EXPECT_TRUE(events[1].label.empty());
    EXPECT_DOUBLE_EQ(events[1].revenue, 0.0);
    EXPECT_DOUBLE_EQ(events[2].revenue, 0.0);
    EXPECT_DOUBLE_EQ(events[3].revenue, 0.0);

    // Withdrawing the permission shuts the client down.
    ApplicationUtil::setSettingsReader(std::make_shared<FixedSettings>("uuid", false));
    ApplicationUtil::initializeConversionTracking();
    EXPECT_EQ(uet::UetClient::getLiveClientCount(), before);
}

}  // namespace
}  // namespace veskpaint

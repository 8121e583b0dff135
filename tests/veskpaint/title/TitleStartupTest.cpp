#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "brelo/engine/AlertBoxContent.h"
#include "brelo/engine/AlertBoxService.h"
#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/FileSystem.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/util/StringUtil.h"
#include "tests/veskpaint/title/RankingTestSupport.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/RemoteCountrySource.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/TitleTextMetrics.h"
#include "veskpaint/title/TitleView.h"

namespace veskpaint {
namespace {

using brelo::String;

// The settings of this program live in a folder of their own, set before they are first read.
class SettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/title-startup-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        setenv("XDG_CONFIG_HOME", pattern, 1);
        setenv("XDG_DATA_HOME", pattern, 1);
        brelo::FileSystem::clearCache();
    }
};

const ::testing::Environment* const settingsEnvironment =
    ::testing::AddGlobalTestEnvironment(new SettingsEnvironment());

class FixedCountry : public RemoteCountrySource {
public:
    explicit FixedCountry(String country) : country(std::move(country)) {}
    String getCountry() const override { return country; }
    String country;
};

class RecordingDialogs : public brelo::AlertBoxService {
public:
    int showAlertBox(brelo::AlertBoxContent* alert) override {
        open[++lastId] = alert;
        return lastId;
    }
    std::vector<std::shared_ptr<brelo::AlertBoxTextBox>> getEditFields(int) override { return {}; }
    void closeAlertBox(int id, int buttonIndex) override {
        auto found = open.find(id);
        if (found == open.end()) {
            return;
        }
        brelo::AlertBoxContent* alert = found->second;
        open.erase(found);
        alert->handleButtonTapped(buttonIndex, {});
    }
    bool pressDefaultButton(int) override { return false; }

    std::map<int, brelo::AlertBoxContent*> open;
    int lastId = 0;
};

class FixedTextMetrics : public TitleTextMetrics {
public:
    brelo::Vector measureText(const String& text, const String&, float fontSize) override {
        return brelo::Vector(8.0f * static_cast<float>(text.length()), fontSize);
    }
    float getLineHeight(const String&, float fontSize) override { return fontSize; }
};

class TitleStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationUtil::initialize();
        brelo::AlertBox::setAlertBoxAdapter(&dialogs);
        configuration = ConfigurationChunk::getConfigurationChunk();
        resetSettings();
        ConfigurationChunk::takeLastConfigurationError();
    }
    void TearDown() override {
        resetSettings();
        ConfigurationChunk::takeLastConfigurationError();
        ApplicationUtil::setRemoteCountrySource(nullptr);
        brelo::AlertBox::setAlertBoxAdapter(nullptr);
    }
    void resetSettings() {
        configuration->setInformationDisplayedVersion(TitleView::kNewFeatureVersion);
        configuration->setPrivacyConfirmedAge(TitleView::kAgeUnanswered);
        configuration->setPrivacyConfirmedCountry(String());
        configuration->setProvideAnalyticsData(false);
        configuration->save(true);
    }
    void setCountry(const char32_t* country) {
        ApplicationUtil::setRemoteCountrySource(std::make_shared<FixedCountry>(String(country)));
    }
    // The settings as the next start reads them.
    std::unique_ptr<ConfigurationChunk> storedSettings() {
        return ConfigurationChunk::loadConfigurationChunk();
    }
    void answer(TitleView& view, int buttonIndex) {
        brelo::AlertBox* alert = view.getCurrentAlert();
        ASSERT_NE(alert, nullptr);
        dialogs.closeAlertBox(alert->getAdapterId(), buttonIndex);
    }
    int currentTag(const TitleView& view) const {
        return view.getCurrentAlert() != nullptr ? view.getCurrentAlert()->getTag() : 0;
    }

    RecordingDialogs dialogs;
    // The ranking band starts its timer when the start-up ends.
    test::ManualTimers timers;
    FixedTextMetrics metrics;
    ConfigurationChunk* configuration = nullptr;
};

TEST_F(TitleStartupTest, FirstScreenByStoredVersionAndTheConfigurationErrorShownOnce) {
    struct Case {
        const char* name;
        int32_t storedVersion;
        bool loadError;
        int32_t expectedVersion;  // -1: the running version
        int expectedAlert;
    };
    const Case cases[] = {
        {"first launch stores the running version", 0, false, -1, 0},
        {"update from an older version stores it too", 139999, false, -1, 0},
        {"a current version with a load error shows it and keeps the version", 140000, true, 140000,
         TitleView::kConfigurationErrorAlert},
        {"a current version without error opens nothing", 140000, false, 140000, 0},
        {"a load error is not shown on the first launch", 0, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configuration->setInformationDisplayedVersion(c.storedVersion);
        configuration->save(true);
        ConfigurationChunk::takeLastConfigurationError();
        if (c.loadError) {
            ConfigurationChunk::reportConfigurationError(
                1, brelo::Exception(0x0001000100000000ULL, String(U"settings.dat is damaged")));
        }
        TitleView view(&metrics);
        view.openFirstScreen();
        const int32_t expected = c.expectedVersion < 0 ? ApplicationUtil::getVersionNumber() : c.expectedVersion;
        EXPECT_EQ(configuration->getInformationDisplayedVersion(), expected);
        EXPECT_EQ(storedSettings()->getInformationDisplayedVersion(), expected);
        EXPECT_EQ(currentTag(view), c.expectedAlert);
        if (c.expectedAlert == TitleView::kConfigurationErrorAlert) {
            EXPECT_EQ(view.getCurrentAlert()->getButtonCount(), 1);
            // Handed out once: the next start screen shows nothing.
            view.closeCurrentAlert();
            view.openFirstScreen();
            EXPECT_EQ(view.getCurrentAlert(), nullptr);
        }
        ConfigurationChunk::takeLastConfigurationError();
    }
}

TEST_F(TitleStartupTest, EuropeanUserWithoutAgeIsAskedAgeThenConsentAndTheAnswersAreStoredWithTheCountry) {
    setCountry(U"DE");
    TitleView view(&metrics);
    view.continueStartup();
    ASSERT_EQ(currentTag(view), TitleView::kAgeVerificationAlert);
    EXPECT_EQ(view.getCurrentAlert()->getButtonCount(), 3);
    EXPECT_EQ(view.getCurrentAlert()->getCancelButtonIndex(), -1);
    EXPECT_TRUE(view.getCurrentAlert()->getIsVerticalButtons());
    // While an answer is awaited a second run of the chain asks nothing new.
    brelo::AlertBox* asked = view.getCurrentAlert();
    view.continueStartup();
    EXPECT_EQ(view.getCurrentAlert(), asked);

    answer(view, 1);  // 13 to 15
    EXPECT_EQ(storedSettings()->getPrivacyConfirmedAge(), TitleView::kAgeUnderSixteen);
    ASSERT_EQ(currentTag(view), TitleView::kPrivacyConsentAlert);
    EXPECT_NE(view.getCurrentAlert()->getMessage().find(
                  brelo::StringUtil::localize(String(U"Privacy_Confirm_Parental_Consent_2"))),
              String::npos);
    EXPECT_FALSE(view.isLaunchCompleted());

    answer(view, 1);  // agree
    EXPECT_TRUE(view.isLaunchCompleted());
    const std::unique_ptr<ConfigurationChunk> stored = storedSettings();
    EXPECT_EQ(stored->getPrivacyConfirmedCountry(), String(U"DE"));
    EXPECT_TRUE(stored->getProvideAnalyticsData());
    EXPECT_EQ(view.getCurrentAlert(), nullptr);
}

TEST_F(TitleStartupTest, PromptsFollowTheRegionOfTheRecordedAndTheCurrentCountry) {
    struct Case {
        const char* name;
        const char32_t* recorded;
        int32_t age;
        const char32_t* current;
        int expectedAlert;  // 0: the start-up finishes without asking
    };
    const Case cases[] = {
        {"same region, other country: nothing asked", U"FR", 16, U"DE", 0},
        {"never answered, region 0: consent", U"", -1, U"BR", TitleView::kPrivacyConsentAlert},
        {"moved from region 0 to region 1 with the age known: consent", U"BR", 16, U"DE",
         TitleView::kPrivacyConsentAlert},
        {"the United States: the policy notice", U"", -1, U"US", TitleView::kPrivacyPolicyAlert},
        {"Japan after Europe: the policy notice", U"FR", 16, U"JP", TitleView::kPrivacyPolicyAlert},
        {"Japan recorded, still Japan: nothing asked", U"JP", -1, U"JP", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configuration->setPrivacyConfirmedCountry(String(c.recorded));
        configuration->setPrivacyConfirmedAge(c.age);
        setCountry(c.current);
        TitleView view(&metrics);
        view.continueStartup();
        EXPECT_EQ(currentTag(view), c.expectedAlert);
        EXPECT_EQ(view.isLaunchCompleted(), c.expectedAlert == 0);
    }
}

TEST_F(TitleStartupTest, DecliningStoresTheCountryAndAnalyticsOnlyWhereTheyAreTheRule) {
    struct Case {
        const char32_t* country;
        int alert;
        int declineIndex;
        bool analytics;
    };
    const Case cases[] = {
        {U"BR", TitleView::kPrivacyConsentAlert, 2, false},
        {U"US", TitleView::kPrivacyPolicyAlert, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.country).toUtf8());
        resetSettings();
        setCountry(c.country);
        TitleView view(&metrics);
        view.continueStartup();
        ASSERT_EQ(currentTag(view), c.alert);
        answer(view, c.declineIndex);
        EXPECT_TRUE(view.isLaunchCompleted());
        const std::unique_ptr<ConfigurationChunk> stored = storedSettings();
        EXPECT_EQ(stored->getPrivacyConfirmedCountry(), String(c.country));
        EXPECT_EQ(stored->getProvideAnalyticsData(), c.analytics);
    }
}

TEST_F(TitleStartupTest, EscapeOnTheConsentLeavesTheStartupWaitingForTheNextRun) {
    setCountry(U"BR");
    TitleView view(&metrics);
    view.continueStartup();
    ASSERT_EQ(currentTag(view), TitleView::kPrivacyConsentAlert);
    answer(view, -1);
    EXPECT_FALSE(view.isLaunchCompleted());
    EXPECT_EQ(view.getCurrentAlert(), nullptr);
    EXPECT_TRUE(storedSettings()->getPrivacyConfirmedCountry().empty());
    // The next run of the chain asks again.
    view.continueStartup();
    EXPECT_EQ(currentTag(view), TitleView::kPrivacyConsentAlert);
}

TEST(TitleConsentTextTest, ParentalLinesByRegionAndAge) {
    const String parent1 = brelo::StringUtil::localize(String(U"Privacy_Confirm_Parental_Consent_1"));
    const String parent2 = brelo::StringUtil::localize(String(U"Privacy_Confirm_Parental_Consent_2"));
    struct Case {
        int region;
        int32_t age;
        bool first;
        bool second;
    };
    const Case cases[] = {{0, -1, true, false}, {1, 16, false, false}, {1, 13, false, true}, {1, 0, false, true},
                          {1, -1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region * 100 + c.age);
        const String text = TitleView::getPrivacyConsentText(c.region, c.age);
        EXPECT_EQ(text.find(parent1) != String::npos, c.first);
        EXPECT_EQ(text.find(parent2) != String::npos, c.second);
        EXPECT_NE(text.find(U"\n\n\u30FB"), String::npos);
    }
}

}  // namespace
}  // namespace veskpaint

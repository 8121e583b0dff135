#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compat/uet/UetClient.h"
#include "veskpaint/app/ApplicationSettingsReader.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/FirebaseEventNotifier.h"

namespace veskpaint {
namespace {

using brelo::String;

class AnalyticsChoice : public ApplicationSettingsReader {
public:
    explicit AnalyticsChoice(bool allowedValue) : allowed(allowedValue) {}
    String getDeviceUuid() const override { return String(); }
    bool isProvideAnalyticsData() const override { return allowed; }

private:
    bool allowed;
};

class FirebaseEventNotifierTest : public ::testing::Test {
protected:
    void SetUp() override { uet::UetClient::clearRecordedEvents(); }
    void TearDown() override {
        ApplicationUtil::setSettingsReader(nullptr);
        ApplicationUtil::initializeConversionTracking();
        uet::UetClient::clearRecordedEvents();
    }
};

TEST_F(FirebaseEventNotifierTest, OnlyTheLabelCategoryAndCurrencyAreKept) {
    const auto notifier = ApplicationUtil::createEventNotifier();
    ASSERT_NE(notifier, nullptr);
    EXPECT_TRUE(notifier->getParameters().empty());
    FirebaseEventNotifier& chained = notifier->setParameter(String(U"uet_label"), String(U"first"))
                                         .setParameter(String(U"uet_label"), String(U"second"))
                                         .setParameter(String(U"UET_LABEL"), String(U"capitals"))
                                         .setParameter(String(U"uet_revenue"), String(U"9.5"))
                                         .setParameter(String(), String(U"empty key"))
                                         .setParameter(String(U"save_type"), String(U"png"))
                                         .setParameter(String(U"uet_currency"), String(U"EUR"));
    EXPECT_EQ(&chained, notifier.get());
    ASSERT_EQ(notifier->getParameters().size(), 2u);
    EXPECT_EQ(notifier->getParameters().at(String(U"uet_label")).toUtf8(), "second");
    EXPECT_EQ(notifier->getParameters().at(String(U"uet_currency")).toUtf8(), "EUR");
}

TEST_F(FirebaseEventNotifierTest, EventsReachTheTrackingOnlyWhenAnalyticsAreAllowed) {
    auto notifier = ApplicationUtil::createEventNotifier();
    notifier->setParameter(String(U"save_type"), String(U"png")).setParameter(String(U"data_size"), String(U"12"));
    notifier->notify(String(U"save_art"));
    EXPECT_TRUE(uet::UetClient::getRecordedEvents().empty());

    ApplicationUtil::setSettingsReader(std::make_shared<AnalyticsChoice>(true));
    notifier->notify(String(U"save_art"));
    notifier->setParameter(String(U"uet_category"), String(U"art")).setParameter(String(U"uet_revenue"), String(U"3"));
    notifier->notify(String(U"save_art"));
    const auto events = uet::UetClient::getRecordedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, u"save_art");
    EXPECT_TRUE(events[0].label.empty());
    EXPECT_TRUE(events[0].category.empty());
    EXPECT_TRUE(events[0].currency.empty());
    EXPECT_DOUBLE_EQ(events[0].revenue, 0.0);
    EXPECT_EQ(events[1].category, u"art");
    // A notifier never carries a revenue.
    EXPECT_DOUBLE_EQ(events[1].revenue, 0.0);
    // The parameters stay after an event.
    EXPECT_EQ(notifier->getParameters().size(), 1u);
}

}  // namespace
}  // namespace veskpaint

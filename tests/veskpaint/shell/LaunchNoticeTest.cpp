#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/AlertBoxContent.h"
#include "brelo/engine/AlertBoxService.h"
#include "brelo/net/NetworkManager.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/shell/LaunchNotificationAlertManager.h"

namespace veskpaint {
namespace {

using brelo::String;

// A document the application accepts; each case changes one part of it.
std::string notice(const std::string& version, const std::string& buttons, const std::string& offline,
                   const std::string& resources) {
    std::string text = "{";
    if (!version.empty()) {
        text += "\"notificationVersion\":" + version + ",";
    }
    text += "\"buttons\":" + buttons + ",\"disableInOffline\":" + offline + ",\"resources\":" + resources + "}";
    return text;
}

const std::string kButtons = R"([{"action":0},{"action":2.9,"url":"https://example.com/news"}])";
const std::string kResources =
    R"({"en":{"title":"News","description":"Read me","labels":["Close","Open"]},"xx":5})";

class RecordingAlerts : public brelo::AlertBoxService {
public:
    int showAlertBox(brelo::AlertBoxContent* content) override {
        auto* alert = dynamic_cast<brelo::AlertBox*>(content);
        shown.push_back(alert);
        return static_cast<int>(shown.size());
    }
    std::vector<std::shared_ptr<brelo::AlertBoxTextBox>> getEditFields(int) override { return {}; }
    void closeAlertBox(int, int) override {}
    bool pressDefaultButton(int) override { return false; }
    std::vector<brelo::AlertBox*> shown;
};

TEST(LaunchNoticeTest, DocumentsAreTakenOrSilentlyRefused) {
    ApplicationUtil::initialize();
    ASSERT_GT(ApplicationUtil::getVersionNumber(), 1);
    const std::string above = std::to_string(ApplicationUtil::getVersionNumber() + 1);
    const std::string same = std::to_string(ApplicationUtil::getVersionNumber());
    struct Case {
        const char* name;
        std::string json;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"complete", notice(above, kButtons, "true", kResources), true},
        {"no version bound", notice("", kButtons, "false", kResources), true},
        {"version bound as text counts as none", notice("\"1\"", kButtons, "false", kResources), true},
        {"fractional bound above", notice(above + ".5", kButtons, "false", kResources), true},
        {"bound equal to the version", notice(same, kButtons, "false", kResources), false},
        {"bound below the version", notice("1", kButtons, "false", kResources), false},
        {"fraction truncated to the version", notice(same + ".9", kButtons, "false", kResources), false},
        {"not JSON", "{\"buttons\":", false},
        {"root not an object", "[1,2]", false},
        {"buttons missing", R"({"disableInOffline":true,"resources":{}})", false},
        {"action out of range", notice("", R"([{"action":3}])", "false",
                                       R"({"en":{"title":"t","description":"d","labels":["a"]}})"), false},
        {"negative action", notice("", R"([{"action":-1}])", "false",
                                   R"({"en":{"title":"t","description":"d","labels":["a"]}})"), false},
        {"action as text", notice("", R"([{"action":"0"}])", "false",
                                  R"({"en":{"title":"t","description":"d","labels":["a"]}})"), false},
        {"address missing for open", notice("", R"([{"action":2}])", "false",
                                            R"({"en":{"title":"t","description":"d","labels":["a"]}})"), false},
        {"offline flag not a boolean", notice("", kButtons, "1", kResources), false},
        {"no English fallback", notice("", kButtons, "false", R"({"fr":{"title":"t","description":"d","labels":["a","b"]}})"), false},
        {"labels fewer than buttons", notice("", kButtons, "false", R"({"en":{"title":"t","description":"d","labels":["a"]}})"), false},
        {"label not a string", notice("", kButtons, "false", R"({"en":{"title":"t","description":"d","labels":["a",2]}})"), false},
        {"title missing", notice("", kButtons, "false", R"({"en":{"description":"d","labels":["a","b"]}})"), false},
        {"no buttons at all", notice("", "[]", "false", R"({"en":{"title":"t","description":"d","labels":[]}})"), false},
    };
    for (const Case& c : cases) {
        LaunchNotificationAlertManager manager(nullptr);
        EXPECT_EQ(c.taken, manager.parseNotification(c.json)) << c.name;
        if (!c.taken) {
            EXPECT_TRUE(manager.getButtons().empty()) << c.name;
            EXPECT_TRUE(manager.getTitle().empty()) << c.name;
        }
    }

    LaunchNotificationAlertManager manager(nullptr);
    ASSERT_TRUE(manager.parseNotification(notice(above, kButtons, "true", kResources)));
    EXPECT_EQ(String(U"News"), manager.getTitle());
    EXPECT_EQ(String(U"Read me"), manager.getDescription());
    ASSERT_EQ(2u, manager.getButtons().size());
    EXPECT_EQ(LaunchNotificationAlertManager::OpenUrl, manager.getButtons()[1].action);
    EXPECT_EQ(String(U"https://example.com/news"), manager.getButtons()[1].url);
    EXPECT_TRUE(manager.getDisableInOffline());
    // A refused document leaves the notice taken before as it was.
    EXPECT_FALSE(manager.parseNotification("{}"));
    EXPECT_EQ(String(U"News"), manager.getTitle());
}

TEST(LaunchNoticeTest, DismissKeepsItAwayAndOfflineRuleHoldsItBack) {
    RecordingAlerts alerts;
    brelo::AlertBox::setAlertBoxAdapter(&alerts);
    {
        LaunchNotificationAlertManager manager(nullptr);
        EXPECT_FALSE(manager.shouldShowAlert());
        manager.showAlert();
        EXPECT_TRUE(alerts.shown.empty());

        ASSERT_TRUE(manager.parseNotification(notice("", kButtons, "false", kResources)));
        manager.setHasNotification(true);
        ASSERT_TRUE(manager.shouldShowAlert());
        manager.showAlert();
        manager.showAlert();
        ASSERT_EQ(1u, alerts.shown.size());
        EXPECT_EQ(String(U"News"), alerts.shown[0]->getTitle());
        ASSERT_EQ(2, alerts.shown[0]->getButtonCount());
        EXPECT_EQ(String(U"Open"), alerts.shown[0]->getButtonTitle(1));

        alerts.shown[0]->handleButtonTapped(0, {});
        EXPECT_EQ(nullptr, manager.getAlertBox());
        EXPECT_FALSE(manager.shouldShowAlert());

        // The flags travel with the engine's saved state.
        brelo::ByteArrayOutputStream bytes;
        brelo::DataOutputStream out(&bytes, false);
        manager.saveState(out);
        out.flush();
        ASSERT_EQ(2, bytes.getLength());
        LaunchNotificationAlertManager restored(nullptr);
        brelo::ByteArrayInputStream source(bytes.getBuffer(), bytes.getLength());
        brelo::DataInputStream in(&source, false);
        restored.restoreState(in);
        EXPECT_TRUE(restored.getHasNotification());
        EXPECT_TRUE(restored.getIsDismissed());
    }
    brelo::AlertBox::setAlertBoxAdapter(nullptr);
}

TEST(LaunchNoticeTest, ANoticeForOnlineUseWaitsForAConnection) {
    RecordingAlerts alerts;
    brelo::AlertBox::setAlertBoxAdapter(&alerts);
    char pattern[] = "/tmp/launch-notice-net-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    {
        LaunchNotificationAlertManager manager(nullptr);
        ASSERT_TRUE(manager.parseNotification(notice("", kButtons, "true", kResources)));
        manager.setHasNotification(true);
        // No interface is up: offline.
        brelo::NetworkManager::setInterfaceFolderForTesting(pattern);
        manager.showAlert();
        EXPECT_TRUE(alerts.shown.empty());
        EXPECT_TRUE(manager.shouldShowAlert());
        // Interfaces that cannot be read count as a connection of unknown kind.
        brelo::NetworkManager::setInterfaceFolderForTesting("/nonexistent/launch-notice");
        manager.showAlert();
        EXPECT_EQ(1u, alerts.shown.size());
        brelo::NetworkManager::setInterfaceFolderForTesting("");
    }
    rmdir(pattern);
    brelo::AlertBox::setAlertBoxAdapter(nullptr);
}

}  // namespace
}  // namespace veskpaint

#include <gtest/gtest.h>
#include <stdlib.h>
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/AlertBoxContent.h"
#include "brelo/engine/AlertBoxService.h"
#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/FileSystem.h"
#include "brelo/net/NetworkManager.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/brelo/net/NetTestSupport.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/support/WaitSupport.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/RemoteCountrySource.h"
#include "veskpaint/app/ServiceSettings.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/service/InitialConfiguration.h"
#include "veskpaint/shell/VeskPaintBreloApplication.h"
#include "veskpaint/title/TitleTextMetrics.h"
#include "veskpaint/title/TitleView.h"

namespace veskpaint {
namespace {

using brelo::String;

constexpr char kPage[] = "/getInitialConfiguration.jsp";

// The settings of this program live in a folder of their own, set before they are first read.
class SettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/title-online-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        setenv("XDG_CONFIG_HOME", pattern, 1);
        setenv("XDG_DATA_HOME", pattern, 1);
        brelo::FileSystem::clearCache();
    }
};

const ::testing::Environment* const settingsEnvironment =
    ::testing::AddGlobalTestEnvironment(new SettingsEnvironment());

// The service on 127.0.0.1: answers the initial configuration with a status, holding the
// answer while asked to.
class ConfigurationServer {
public:
    ConfigurationServer() {
        server.Get(kPage, [this](const httplib::Request&, httplib::Response& response) {
            int status = 200;
            bool hold = false;
            {
                std::lock_guard<std::mutex> guard(mutex);
                ++requests;
                status = answerStatus;
                hold = holdAnswer;
            }
            if (hold) {
                arrived.open();
                release.wait();
            }
            response.status = status;
            if (status == 200) {
                response.set_content(R"({"last_update_date":12.9,"parameters":{"k":"v"}})", "application/json");
            }
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        brelo::testing::waitUntil([this] { return server.is_running(); });
    }
    ~ConfigurationServer() {
        release.open();
        server.stop();
        thread.join();
    }
    void answer(int status, bool hold) {
        std::lock_guard<std::mutex> guard(mutex);
        answerStatus = status;
        holdAnswer = hold;
    }
    int count() {
        std::lock_guard<std::mutex> guard(mutex);
        return requests;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    brelo::testing::Gate arrived;
    brelo::testing::Gate release;

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    int answerStatus = 200;
    bool holdAnswer = false;
    int requests = 0;
};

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
    void closeAlertBox(int id, int) override { open.erase(id); }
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

// The start screen with the application object and its initial configuration, the service
// on a local server and the network interfaces of a folder of the test's own. The test's
// thread plays the main thread.
class TitleConfigurationWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationUtil::initialize();
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        brelo::AlertBox::setAlertBoxAdapter(&dialogs);
        setOnline(true);
        savedSettings = ApplicationUtil::getServiceSettings();
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        configuration->setInitialConfigurationLastFetchDate(0.0);
        configuration->setInformationDisplayedVersion(TitleView::kNewFeatureVersion);
        configuration->setPrivacyConfirmedAge(16);
        configuration->setPrivacyConfirmedCountry(String());
        start();
    }
    // A new start: the service's server and the application object with its initial
    // configuration, nothing fetched yet.
    void start() {
        application.reset();
        server = std::make_unique<ConfigurationServer>();
        ServiceSettings settings = savedSettings;
        settings.baseUrl = String::fromUtf8Text(server->base());
        ApplicationUtil::setServiceSettings(settings);
        ConfigurationChunk::getConfigurationChunk()->setInitialConfigurationLastFetchDate(0.0);
        application = VeskPaintBreloApplication::makeInstance();
        // The privacy prompt of region 0 shows that the chain went on.
        ApplicationUtil::setRemoteCountrySource(std::make_shared<FixedCountry>(String(U"BR")));
    }
    void TearDown() override {
        application.reset();
        brelo::BreloApplication::setInstance(nullptr);
        server.reset();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
        ApplicationUtil::setServiceSettings(savedSettings);
        ApplicationUtil::setRemoteCountrySource(nullptr);
        brelo::NetworkManager::setInterfaceFolderForTesting("");
        brelo::AlertBox::setAlertBoxAdapter(nullptr);
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        configuration->setInitialConfigurationLastFetchDate(0.0);
        configuration->setPrivacyConfirmedAge(TitleView::kAgeUnanswered);
        configuration->setPrivacyConfirmedCountry(String());
        configuration->save(true);
    }

    // One interface that is up, or none.
    void setOnline(bool online) {
        interfaces = std::make_unique<brelo::testing::TemporaryFolder>();
        if (online) {
            std::filesystem::create_directories(interfaces->getPath() + "/eth0");
            FILE* state = std::fopen((interfaces->getPath() + "/eth0/operstate").c_str(), "w");
            ASSERT_NE(state, nullptr);
            std::fputs("up\n", state);
            std::fclose(state);
        }
        brelo::NetworkManager::setInterfaceFolderForTesting(interfaces->getPath());
    }
    int currentTag(const TitleView& view) const {
        return view.getCurrentAlert() != nullptr ? view.getCurrentAlert()->getTag() : 0;
    }
    InitialConfiguration* initialConfiguration() const { return application->getInitialConfiguration(); }
    bool pumpUntil(const std::function<bool()>& done) { return callback.pumpUntil(done); }

    brelo::testing::RecordingCallback callback;
    RecordingDialogs dialogs;
    FixedTextMetrics metrics;
    std::unique_ptr<brelo::testing::TemporaryFolder> interfaces;
    std::unique_ptr<ConfigurationServer> server;
    std::unique_ptr<VeskPaintBreloApplication> application;
    ServiceSettings savedSettings;
};

TEST_F(TitleConfigurationWaitTest, ThePromptWaitsForTheFetchToEndWithOrWithoutSuccess) {
    struct Case {
        const char* name;
        int status;
        int endState;
    };
    const Case cases[] = {
        {"answered", 200, InitialConfiguration::kStateUpdated},
        {"failed", 500, InitialConfiguration::kStateFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        server->answer(c.status, true);
        {
            TitleView view(&metrics);
            view.continueStartup();
            ASSERT_TRUE(server->arrived.wait());
            EXPECT_EQ(initialConfiguration()->getState(), InitialConfiguration::kStateFetching);
            EXPECT_TRUE(view.getIsWaitingForInitialConfiguration());
            EXPECT_EQ(view.getCurrentAlert(), nullptr);
            // A second run while the fetch runs asks nothing and fetches nothing more.
            view.continueStartup();
            EXPECT_EQ(view.getCurrentAlert(), nullptr);

            server->release.open();
            ASSERT_TRUE(pumpUntil([&] { return view.getCurrentAlert() != nullptr; }));
            EXPECT_EQ(currentTag(view), TitleView::kPrivacyConsentAlert);
            EXPECT_EQ(initialConfiguration()->getState(), c.endState);
            EXPECT_FALSE(view.getIsWaitingForInitialConfiguration());
            EXPECT_EQ(server->count(), 1);
        }
    }
}

TEST_F(TitleConfigurationWaitTest, NothingIsAwaitedOfflineOrWithoutADeployedService) {
    struct Case {
        const char* name;
        bool online;
        const char* baseUrl;  // null: the local server
    };
    const Case cases[] = {
        {"offline", false, nullptr},
        {"the shipped example host", true, "https://service.veskpaint.example/"},
        {"no service at all", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOnline(c.online);
        ServiceSettings settings = ApplicationUtil::getServiceSettings();
        settings.baseUrl = c.baseUrl != nullptr ? String::fromUtf8Text(c.baseUrl) : String::fromUtf8Text(server->base());
        ApplicationUtil::setServiceSettings(settings);
        TitleView view(&metrics);
        view.continueStartup();
        EXPECT_EQ(currentTag(view), TitleView::kPrivacyConsentAlert);
        EXPECT_FALSE(view.getIsWaitingForInitialConfiguration());
        EXPECT_EQ(initialConfiguration()->getState(), InitialConfiguration::kStateNone);
    }
    EXPECT_EQ(server->count(), 0);
}

TEST_F(TitleConfigurationWaitTest, AFetchEndingAfterTheScreenIsGoneResumesNothing) {
    server->answer(200, true);
    auto view = std::make_unique<TitleView>(&metrics);
    view->continueStartup();
    ASSERT_TRUE(server->arrived.wait());
    view.reset();
    server->release.open();
    ASSERT_TRUE(pumpUntil([&] { return initialConfiguration()->getState() == InitialConfiguration::kStateUpdated; }));
    // The answer's task, if any, finds no screen.
    ASSERT_TRUE(pumpUntil([] { return true; }));
    EXPECT_TRUE(dialogs.open.empty());

    // A later screen finds the fetch ended and goes straight on.
    TitleView later(&metrics);
    later.continueStartup();
    EXPECT_EQ(currentTag(later), TitleView::kPrivacyConsentAlert);
    EXPECT_EQ(server->count(), 1);
}

TEST_F(TitleConfigurationWaitTest, AFetchNotDueEndsAtOnceAndTheChainGoesOnThroughTheMainThread) {
    // Fetched a moment ago: the fetch ends inside the request without asking the service.
    ConfigurationChunk::getConfigurationChunk()->setInitialConfigurationLastFetchDate(
        static_cast<double>(brelo::SystemClock::getCurrentTimeMillis()));
    TitleView view(&metrics);
    view.continueStartup();
    EXPECT_EQ(initialConfiguration()->getState(), InitialConfiguration::kStateNotUpdated);
    // The chain resumes from the main thread's queue, not inside the notification.
    EXPECT_EQ(view.getCurrentAlert(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view.getCurrentAlert() != nullptr; }));
    EXPECT_EQ(currentTag(view), TitleView::kPrivacyConsentAlert);
    EXPECT_EQ(server->count(), 0);
}

}  // namespace
}  // namespace veskpaint

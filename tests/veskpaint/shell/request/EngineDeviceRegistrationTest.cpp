#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/io/FileSystem.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"
#include "tests/veskpaint/shell/request/RegistrationServer.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/ServiceSettings.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/shell/RegisterDeviceTokenRequest.h"
#include "veskpaint/shell/VeskPaintEngine.h"

namespace veskpaint {
namespace {

using brelo::String;
using testing::RegistrationServer;

// The settings of this program live in a folder of its own, set before the configuration
// is first read.
class SettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/engine-registration-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        setenv("XDG_CONFIG_HOME", pattern, 1);
        setenv("XDG_DATA_HOME", pattern, 1);
        brelo::FileSystem::clearCache();
    }
};

const ::testing::Environment* const settingsEnvironment =
    ::testing::AddGlobalTestEnvironment(new SettingsEnvironment());

// An engine without a window: the test's own loop runs the main-thread calls that the
// request's answers and the delayed deletions post.
class PumpedEngine : public VeskPaintEngine {
public:
    void requestMainThreadWork() override {
        std::lock_guard<std::mutex> guard(mutex);
        workRequested = true;
        wake.notify_all();
    }
    // Runs posted calls until the condition holds; false when it did not within the bound.
    template <typename Condition>
    bool pumpUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (true) {
            brelo::ThreadManager::getInstance()->executeMainThreadTasks();
            if (condition()) {
                return true;
            }
            std::unique_lock<std::mutex> guard(mutex);
            if (!wake.wait_until(guard, deadline, [this] { return workRequested; })) {
                return false;
            }
            workRequested = false;
        }
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool workRequested = false;
};

class EngineDeviceRegistrationTest : public ::testing::Test {
protected:
    // A framework exception would otherwise reach the test runner without its text.
    void SetUp() override {
        try {
            setUpBody();
        } catch (const brelo::Exception& exception) {
            FAIL() << exception.toString().toUtf8();
        }
    }
    void setUpBody() {
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::test::GlTestContext::makeCurrent();
        brelo::test::bindTestGlState(false);
        ApplicationUtil::initialize();
        ServiceSettings settings = ServiceSettings::load();
        settings.baseUrl = String::fromUtf8Text(server.base());
        ApplicationUtil::setServiceSettings(settings);

        configuration = ConfigurationChunk::getConfigurationChunk();
        ASSERT_NE(nullptr, configuration);
        configuration->setPushDeviceToken(nullptr, 0);
        configuration->setFCMToken(String(U"stored-token"));
        configuration->setNoticePublish(true);
        configuration->setNoticeArtLike(false);
        configuration->setNoticeComment(true);
        configuration->setNoticeArtArtistComment(false);
        configuration->setNoticeSystemNews(false);
        configuration->save(true);
        engine = std::make_unique<PumpedEngine>();
        engine->setViewSize(brelo::Vector(64.0f, 64.0f));
    }
    void TearDown() override {
        server.openGate();
        if (engine && engine->isInitialized()) {
            engine->finalize();
        }
        engine.reset();
        brelo::ThreadManager::terminate();
        brelo::GlState::destroyInstance();
        ApplicationUtil::setServiceSettings(ServiceSettings::load());
    }
    void start() {
        engine->initialize(nullptr);
        engine->startExecution();
        engine->resumeExecution();
    }
    // Waits until the request in flight has answered and been let go.
    bool settle() {
        return engine->pumpUntil([this] { return engine->getRegisterDeviceTokenRequest() == nullptr; });
    }
    std::vector<std::string> sentTokens() {
        std::vector<std::string> tokens;
        for (const RegistrationServer::Fields& fields : server.sent()) {
            tokens.push_back(fields.at("fcmToken"));
        }
        return tokens;
    }
    // What the settings file holds, read anew.
    String storedToken() {
        std::unique_ptr<ConfigurationChunk> stored = ConfigurationChunk::loadConfigurationChunk();
        return stored ? stored->getFCMToken() : String(U"(none)");
    }

    RegistrationServer server;
    ConfigurationChunk* configuration = nullptr;
    std::unique_ptr<PumpedEngine> engine;
};

TEST_F(EngineDeviceRegistrationTest, AForcedRegistrationWaitsForTheResumeAndSendsTheStoredValues) {
    engine->registerDeviceToken(true);
    EXPECT_TRUE(engine->isDeviceTokenRegistrationForced());
    EXPECT_EQ(nullptr, engine->getRegisterDeviceTokenRequest());

    start();
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(engine->isDeviceTokenRegistrationForced());
    ASSERT_EQ(1, server.requestCount());
    const RegistrationServer::Fields fields = server.sent()[0];
    EXPECT_EQ(configuration->getDeviceUuid().toUtf8(), fields.at("terminalID"));
    EXPECT_EQ("stored-token", fields.at("fcmToken"));
    EXPECT_EQ("", fields.at("deviceToken"));
    EXPECT_EQ("yes", fields.at("pushOnPublish"));
    EXPECT_EQ("no", fields.at("pushOnArtLike"));
    EXPECT_EQ("yes", fields.at("pushOnComment"));
    EXPECT_EQ("no", fields.at("pushOnSystemNews"));

    // Nothing is pending any more: the next resume sends nothing.
    engine->pauseExecution();
    engine->resumeExecution();
    EXPECT_EQ(nullptr, engine->getRegisterDeviceTokenRequest());
    EXPECT_EQ(1, server.requestCount());
}

TEST_F(EngineDeviceRegistrationTest, ASuccessStoresTheTokenAndSendsWhatArrivedMeanwhile) {
    start();
    const String first(U"token-one");
    engine->startRegisterDeviceTokenRequest(nullptr, &first, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(nullptr, engine->getPendingFcmToken());
    EXPECT_EQ(String(U"token-one"), storedToken());
    EXPECT_EQ(1, server.requestCount());

    // A newer token while the registration runs is sent at once after it succeeded.
    server.closeGate();
    const String second(U"token-two");
    const String third(U"token-three");
    engine->startRegisterDeviceTokenRequest(nullptr, &second, false);
    ASSERT_TRUE(server.waitForRequests(2));
    engine->startRegisterDeviceTokenRequest(nullptr, &third, false);
    EXPECT_EQ(2, server.requestCount());
    server.openGate();
    ASSERT_TRUE(settle());
    EXPECT_EQ((std::vector<std::string>{"token-one", "token-two", "token-three"}), sentTokens());
    EXPECT_EQ(nullptr, engine->getPendingFcmToken());
    EXPECT_EQ(String(U"token-three"), storedToken());
    EXPECT_EQ(String(U"token-three"), configuration->getFCMToken());
}

TEST_F(EngineDeviceRegistrationTest, FailuresRetryOnlyWhatIsForcedOrNewer) {
    server.setAnswer("Error=Unknown terminal\r\n", 200);
    start();

    // Unchanged data that failed stays pending and is not repeated until the next resume.
    const String token(U"token-failing");
    engine->startRegisterDeviceTokenRequest(nullptr, &token, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(1, server.requestCount());
    ASSERT_NE(nullptr, engine->getPendingFcmToken());
    EXPECT_EQ(String(U"stored-token"), storedToken());
    engine->pauseExecution();
    engine->resumeExecution();
    ASSERT_TRUE(settle());
    EXPECT_EQ(2, server.requestCount());

    // A forced registration that fails is repeated once.
    engine->registerDeviceToken(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(4, server.requestCount());
    EXPECT_FALSE(engine->isDeviceTokenRegistrationForced());

    // A server error is a failure like any other.
    server.setAnswer("", 500);
    engine->registerDeviceToken(false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(5, server.requestCount());
}

TEST_F(EngineDeviceRegistrationTest, OnlyTheCurrentRequestIsHeardAndShutDownCancelsIt) {
    // Nothing starts before the engine runs in the foreground.
    const String early(U"token-early");
    engine->startRegisterDeviceTokenRequest(nullptr, &early, false);
    engine->initialize(nullptr);
    engine->startExecution();
    engine->startRegisterDeviceTokenRequest(nullptr, nullptr, false);
    EXPECT_EQ(nullptr, engine->getRegisterDeviceTokenRequest());
    EXPECT_EQ(0, server.requestCount());

    server.closeGate();
    engine->resumeExecution();
    ASSERT_TRUE(server.waitForRequests(1));
    RegisterDeviceTokenRequest* running = engine->getRegisterDeviceTokenRequest();
    ASSERT_NE(nullptr, running);

    // The notifications of another request object change nothing.
    RegisterDeviceTokenRequest stranger(engine.get());
    stranger.fcmToken = String(U"token-stranger");
    engine->onRegisterDeviceTokenRequestSuccess(&stranger);
    engine->onRegisterDeviceTokenRequestFail(&stranger, String(U"gone"));
    EXPECT_EQ(running, engine->getRegisterDeviceTokenRequest());
    ASSERT_NE(nullptr, engine->getPendingFcmToken());
    EXPECT_EQ(String(U"token-early"), *engine->getPendingFcmToken());
    EXPECT_EQ(String(U"stored-token"), configuration->getFCMToken());

    // Shut-down cancels the running registration; its late answer reaches nobody.
    engine->finalize();
    EXPECT_EQ(nullptr, engine->getRegisterDeviceTokenRequest());
    server.openGate();
    EXPECT_EQ(String(U"stored-token"), configuration->getFCMToken());
}

TEST_F(EngineDeviceRegistrationTest, AStoredTokenInByteFormKeepsTheRequestFromBeingSent) {
    const uint8_t bytes[] = {0x12, 0x34};
    configuration->setPushDeviceToken(bytes, 2);
    RegisterDeviceTokenRequest fromStored(nullptr);
    fromStored.setParametersFromConfiguration(configuration);
    EXPECT_EQ((std::vector<uint8_t>{0x12, 0x34}), fromStored.deviceToken);
    EXPECT_EQ(String(U"stored-token"), fromStored.fcmToken);
    EXPECT_TRUE(fromStored.pushOnPublish);
    EXPECT_FALSE(fromStored.pushOnArtLike);
    EXPECT_FALSE(fromStored.startImmediate());

    configuration->setPushDeviceToken(bytes, 0);
    RegisterDeviceTokenRequest fromEmpty(nullptr);
    fromEmpty.setParametersFromConfiguration(configuration);
    EXPECT_TRUE(fromEmpty.deviceToken.empty());
    EXPECT_TRUE(fromEmpty.startImmediate());
    EXPECT_EQ(1, server.requestCount());
}

}  // namespace
}  // namespace veskpaint

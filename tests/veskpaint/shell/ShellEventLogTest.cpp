#include <gtest/gtest.h>
#include <picojson.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/SystemClock.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ThreadTestSupport.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/ServiceSettings.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/service/EventManager.h"
#include "veskpaint/shell/VeskPaintEngine.h"

namespace veskpaint {
namespace {

std::vector<picojson::object> eventLines(const std::string& path) {
    std::vector<picojson::object> lines;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return lines;
    }
    std::string text;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    std::fclose(file);
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t end = text.find('\n', begin);
        picojson::value value;
        picojson::parse(value, text.substr(begin, end - begin));
        lines.push_back(value.is<picojson::object>() ? value.get<picojson::object>() : picojson::object());
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    return lines;
}

// The engine with an event log of its own: the thread manager runs, the test's thread is
// the main thread.
class ShellEventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::test::GlTestContext::makeCurrent();
        brelo::test::bindTestGlState(false);
        ApplicationUtil::initialize();
        // The uploader that the resume starts reaches no host but this one.
        savedSettings = ApplicationUtil::getServiceSettings();
        ServiceSettings local = savedSettings;
        local.baseUrl = brelo::String(U"http://127.0.0.1:1/");
        ApplicationUtil::setServiceSettings(local);
        events = std::make_unique<EventManager>();
        logPath = events->getLogFile().toString().toUtf8();
        ::unlink(logPath.c_str());
    }
    void TearDown() override {
        engine.reset();
        events.reset();
        ::unlink(logPath.c_str());
        ApplicationUtil::setServiceSettings(savedSettings);
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
        brelo::GlState::destroyInstance();
    }

    brelo::testing::RecordingCallback callback;
    std::unique_ptr<EventManager> events;
    std::unique_ptr<VeskPaintEngine> engine;
    std::string logPath;
    ServiceSettings savedSettings;
};

TEST_F(ShellEventLogTest, ResumeAndPauseLogTheirEventsAndRunTheEventLogInTheForeground) {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    const double days =
        std::trunc((brelo::SystemClock::getCurrentTime() - configuration->getFirstBootDate()) / 86400.0);
    engine = std::make_unique<VeskPaintEngine>();
    // A pause before any resume logs nothing.
    engine->pauseExecution();
    engine->resumeExecution();
    EXPECT_TRUE(events->areThreadsStarted());
    EXPECT_NE(engine->getResumeTimeMillis(), 0);
    engine->pauseExecution();
    EXPECT_FALSE(events->areThreadsStarted());
    EXPECT_EQ(engine->getResumeTimeMillis(), 0);
    engine->resumeExecution();
    engine->pauseExecution();

    std::vector<std::string> names;
    for (picojson::object& line : eventLines(logPath)) {
        if (line.count("event_name") != 0) {
            names.push_back(line["event_name"].to_str());
        }
        if (line["event_name"].to_str() == "app_resume") {
            EXPECT_EQ(line["is_agree"].to_str(), configuration->getProvideAnalyticsData() ? "true" : "false");
            EXPECT_EQ(line.count("log_time"), 1u);
        }
        if (line["event_name"].to_str() == "greeting_engagement") {
            EXPECT_EQ(line["days"].to_str(), std::to_string(static_cast<int64_t>(days)));
            EXPECT_EQ(line["variant"].to_str(), "v" + std::to_string(configuration->getGreetingVariant()));
        }
        if (line["event_name"].to_str() == "app_pause") {
            EXPECT_GE(std::stoll(line["time"].to_str()), 0);
        }
    }
    std::vector<std::string> expected = {"app_resume", "greeting_engagement", "app_pause", "app_resume", "app_pause"};
    if (days < 0 || days > 30) {
        expected.erase(expected.begin() + 1);
    }
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace veskpaint

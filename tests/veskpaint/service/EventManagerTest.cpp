#include <gtest/gtest.h>
#include <picojson.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "tests/veskpaint/service/ServiceTestSupport.h"
#include "veskpaint/service/EventManager.h"
#include "veskpaint/service/InitialConfiguration.h"

namespace veskpaint {
namespace {

using brelo::String;
using servicetest::fileExists;
using servicetest::readFileText;
using servicetest::writeFileText;

constexpr char kPage[] = "/logEvent.jsp";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

picojson::object objectOf(const std::string& line) {
    picojson::value value;
    EXPECT_TRUE(picojson::parse(value, line).empty()) << line;
    return value.is<picojson::object>() ? value.get<picojson::object>() : picojson::object();
}

class EventManagerTest : public servicetest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        mkdir(data->settings().c_str(), 0700);
        manager = std::make_unique<EventManager>();
    }
    void TearDown() override {
        manager.reset();
        ServiceTest::TearDown();
    }
    std::string logPath() const { return data->settings() + "/eventLog.txt"; }
    void log(const char32_t* name, std::unordered_map<String, String> parameters = {}) {
        manager->logEvent(String(name), std::move(parameters));
    }

    std::unique_ptr<EventManager> manager;
};

TEST_F(EventManagerTest, AHeaderStartsTheFileAndEveryEventIsOneSortedLine) {
    log(U"app_start", {{String(U"log_time"), String(U"1700000000.000000")}});
    log(U"app_pause", {{String(U"event_name"), String(U"own")}, {String(U"time"), String(U"5")}});
    manager->startThreads();
    manager->stopThreads();

    const std::vector<std::string> lines = linesOf(readFileText(logPath()));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(readFileText(logPath()).back(), '\n');
    picojson::object header = objectOf(lines[0]);
    EXPECT_EQ(header.size(), 6u);
    EXPECT_EQ(header["application_type"].to_str(), "1");
    EXPECT_EQ(header["platform_type"].to_str(), "4");
    EXPECT_EQ(header["application_version_number"].to_str(), std::to_string(ApplicationUtil::getVersionNumber()));
    EXPECT_EQ(header["terminal_id"].to_str(), servicetest::deviceUuid().toUtf8());
    EXPECT_TRUE(header.count("region") == 1 && header.count("system_version") == 1);

    EXPECT_EQ(lines[1].rfind(R"({"event_name":"app_start","log_id":")", 0), 0u) << lines[1];
    picojson::object first = objectOf(lines[1]);
    EXPECT_EQ(first["log_time"].to_str(), "1700000000.000000");
    EXPECT_EQ(first["log_id"].to_str().size(), 36u);
    picojson::object second = objectOf(lines[2]);
    EXPECT_EQ(second["event_name"].to_str(), "own");
    EXPECT_EQ(second["time"].to_str(), "5");
    EXPECT_NE(first["log_id"].to_str(), second["log_id"].to_str());
    EXPECT_LT(lines[2].find("\"log_id\""), lines[2].find("\"time\""));
}

TEST_F(EventManagerTest, AFileOverHalfAMebibyteIsThrownAwayBeforeTheNextEvent) {
    for (int64_t size : {EventManager::kMaxLogFileLength, EventManager::kMaxLogFileLength + 1}) {
        SCOPED_TRACE(size);
        std::string old = "OLD\n";
        while (static_cast<int64_t>(old.size()) < size) {
            old += std::string(std::min<int64_t>(99, size - static_cast<int64_t>(old.size()) - 1), 'x') + "\n";
        }
        ASSERT_EQ(static_cast<int64_t>(old.size()), size);
        writeFileText(logPath(), old);
        log(U"app_resume");
        manager->startThreads();
        manager->stopThreads();
        const std::string text = readFileText(logPath());
        if (size == EventManager::kMaxLogFileLength) {
            EXPECT_EQ(text.substr(0, old.size()), old);
            EXPECT_EQ(linesOf(text.substr(old.size())).size(), 1u);
        } else {
            const std::vector<std::string> lines = linesOf(text);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(objectOf(lines[0]).count("terminal_id"), 1u);
        }
    }
}

TEST_F(EventManagerTest, ALineCutByAKillIsRemovedBeforeTheNextEventJoinsIt) {
    struct Case {
        const char* name;
        std::string before;
        std::string kept;
    };
    for (const Case& c : std::vector<Case>{{"cut event", "HEADER\n{\"event_name\":\"app_st", "HEADER\n"},
                                           {"cut header", "{\"application_ty", ""},
                                           {"whole lines", "HEADER\nEVENT\n", "HEADER\nEVENT\n"}}) {
        SCOPED_TRACE(c.name);
        writeFileText(logPath(), c.before);
        log(U"app_resume");
        manager->startThreads();
        manager->stopThreads();
        const std::string text = readFileText(logPath());
        const std::vector<std::string> lines = linesOf(text);
        if (c.kept.empty()) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(objectOf(lines[0]).count("terminal_id"), 1u);
        } else {
            EXPECT_EQ(text.substr(0, c.kept.size()), c.kept);
            EXPECT_EQ(objectOf(lines.back())["event_name"].to_str(), "app_resume");
            EXPECT_EQ(lines.size(), linesOf(c.kept).size() + 1);
        }
    }
}

TEST_F(EventManagerTest, AnAcceptedUploadRemovesTheFileAndARefusedOneKeepsIt) {
    const std::string content = "HEADER\nEVENT\n";
    for (int status : {200, 204, 500}) {
        SCOPED_TRACE(status);
        writeFileText(logPath(), content);
        server->answer(kPage, {status, ""});
        const size_t before = server->count();
        manager->startThreads();
        manager->requestUpload();
        ASSERT_TRUE(brelo::testing::waitUntil([&] { return server->count() == before + 1; }));
        if (status != 500) {
            EXPECT_TRUE(brelo::testing::waitUntil([&] { return !fileExists(logPath()); }));
        }
        manager->stopThreads();
        const servicetest::ReceivedRequest request = server->received().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, content);
        if (status == 500) {
            EXPECT_EQ(readFileText(logPath()), content);
        }
    }
}

TEST_F(EventManagerTest, UploadRequestsBeforeTheUploaderWakesGiveOneUpload) {
    writeFileText(logPath(), "HEADER\n");
    server->answer(kPage, {500, ""});
    manager->requestUpload();
    manager->requestUpload();
    manager->startThreads();
    ASSERT_TRUE(brelo::testing::waitUntil([&] { return server->count() == 1; }));
    manager->requestUpload();
    ASSERT_TRUE(brelo::testing::waitUntil([&] { return server->count() == 2; }));
    manager->stopThreads();
    EXPECT_EQ(server->count(), 2u);
    EXPECT_EQ(readFileText(logPath()), "HEADER\n");
}

TEST_F(EventManagerTest, StopWritesEveryQueuedEventAndCancelsAStalledUpload) {
    writeFileText(logPath(), "HEADER\n");
    server->answer(kPage, {200, "", true});
    manager->startThreads();
    manager->requestUpload();
    ASSERT_TRUE(server->arrived.wait());
    for (int i = 0; i < 10; ++i) {
        log(U"tap", {{String(U"n"), String::fromInt(i)}});
    }
    manager->stopThreads();
    EXPECT_FALSE(manager->areThreadsStarted());
    server->release.open();
    const std::vector<std::string> lines = linesOf(readFileText(logPath()));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "HEADER");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(objectOf(lines[static_cast<size_t>(i) + 1])["n"].to_str(), std::to_string(i));
    }
    EXPECT_EQ(manager->getQueuedEventCount(), 0u);
}

TEST_F(EventManagerTest, ThreadsAreStartedAndStoppedOnlyFromTheMainThreadAndOnlyOnce) {
    manager->stopThreads();
    EXPECT_FALSE(manager->areThreadsStarted());
    manager->startThreads();
    manager->startThreads();
    EXPECT_TRUE(manager->areThreadsStarted());
    for (int which = 0; which < 2; ++which) {
        uint64_t code = 0;
        std::string message;
        std::thread worker([&] {
            try {
                if (which == 0) {
                    manager->startThreads();
                } else {
                    manager->stopThreads();
                }
            } catch (const brelo::Exception& e) {
                code = e.getCode();
                message = e.getMessage().toUtf8();
            }
        });
        worker.join();
        EXPECT_EQ(code, 0x0001000200000000ULL);
        EXPECT_EQ(message, "Cannot be called on background thread.");
        EXPECT_TRUE(manager->areThreadsStarted());
    }
    manager->stopThreads();
    EXPECT_FALSE(manager->areThreadsStarted());
}

TEST_F(EventManagerTest, TheQueueKeepsTheNewestEventsWhileTheWriterIsStopped) {
    const int extra = 5;
    for (int i = 0; i < static_cast<int>(EventManager::kMaxQueuedEvents) + extra; ++i) {
        log(U"tap", {{String(U"n"), String::fromInt(i)}});
    }
    EXPECT_EQ(manager->getQueuedEventCount(), EventManager::kMaxQueuedEvents);
    manager->startThreads();
    manager->stopThreads();
    const std::vector<std::string> lines = linesOf(readFileText(logPath()));
    ASSERT_EQ(lines.size(), EventManager::kMaxQueuedEvents + 1);
    EXPECT_EQ(objectOf(lines[1])["n"].to_str(), std::to_string(extra));
}

TEST_F(EventManagerTest, EventsLoggedFromManyThreadsAreAllWritten) {
    manager->startThreads();
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) {
                manager->logEvent(String(U"tap"), {{String(U"id"), String::fromInt(t * 100 + i)}});
            }
        });
    }
    for (std::thread& producer : producers) {
        producer.join();
    }
    manager->requestUpload();
    manager->stopThreads();
    std::set<std::string> ids;
    const std::vector<std::string> lines = linesOf(readFileText(logPath()));
    for (size_t i = 1; i < lines.size(); ++i) {
        ids.insert(objectOf(lines[i])["id"].to_str());
    }
    EXPECT_EQ(ids.size(), 100u);
}

TEST_F(EventManagerTest, NoSecretOfTheConfigurationLeavesWithTheCacheTheLogOrTheRequests) {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    const String savedToken = configuration->getFCMToken();
    const std::string secret = "fcm-secret-7731-token";
    configuration->setFCMToken(String::fromUtf8Text(secret));
    auto restore = brelo::makeFinallyScope([&] { configuration->setFCMToken(savedToken); });

    InitialConfiguration initial;
    initial.setProperties({{String(U"platform_type"), String(U"4")}});
    server->answer("/getInitialConfiguration.jsp", {200, R"({"last_update_date":1,"parameters":{"k":"v"}})"});
    initial.setFetchEnabled();
    initial.fetch();
    ASSERT_TRUE(pumpUntil([&] { return initial.getState() != InitialConfiguration::kStateFetching; }));
    ASSERT_EQ(initial.getState(), InitialConfiguration::kStateUpdated);

    server->answer(kPage, {500, ""});
    log(U"app_resume", {{String(U"is_agree"), String(U"true")}});
    manager->startThreads();
    // An upload asked before the writer made the file has nothing to send.
    ASSERT_TRUE(brelo::testing::waitUntil([&] { return fileExists(logPath()); }));
    manager->requestUpload();
    ASSERT_TRUE(brelo::testing::waitUntil([&] { return server->count() == 2; }));
    manager->stopThreads();

    const std::string plain = servicetest::open(readFileText(data->settings() + "/ic.dat"), servicetest::deviceUuid());
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.find(secret), std::string::npos);
    EXPECT_EQ(readFileText(logPath()).find(secret), std::string::npos);
    for (const servicetest::ReceivedRequest& request : server->received()) {
        EXPECT_EQ(request.body.find(secret), std::string::npos);
        EXPECT_EQ(request.query.find(secret), std::string::npos);
        for (const auto& [name, value] : request.headers) {
            EXPECT_EQ(value.find(secret), std::string::npos) << name;
        }
    }
}

}  // namespace
}  // namespace veskpaint

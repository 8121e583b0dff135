#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/Backtrace.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "tests/support/WaitSupport.h"
#include "tests/veskpaint/online/OnlineTestSupport.h"
#include "tests/veskpaint/online/SecureTestServer.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/ServiceSettings.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/online/LogReporter.h"
#include "veskpaint/online/UploadLogRequest.h"

namespace veskpaint {
namespace {

namespace fs = std::filesystem;
using brelo::String;
using testing::readBytes;
using testing::writeBytes;

class TestApplication : public brelo::BreloApplication {
public:
    std::unique_ptr<brelo::BreloWindow> createWindow(void*) override { return nullptr; }
};

// The repair-log endpoint: records each upload's form and answers what the test set; a
// held upload waits until the test lets it go.
class RepairLogService {
public:
    RepairLogService() {
        server.routes().Post("/sendVectorFixLog.jsp", [this](const httplib::Request& request, httplib::Response& r) {
            std::unique_lock<std::mutex> guard(mutex);
            std::map<std::string, std::string> form;
            for (const auto& [name, value] : request.params) {
                form[name] = value;
            }
            uploads.push_back(form);
            changed.notify_all();
            changed.wait_for(guard, brelo::testing::kWaitBound, [this] { return !holding; });
            r.status = status;
            r.set_content(answer, "text/plain");
        });
        server.start();
    }

    void setAnswer(int newStatus, const std::string& text) {
        std::lock_guard<std::mutex> guard(mutex);
        status = newStatus;
        answer = text;
    }
    void hold(bool held) {
        std::lock_guard<std::mutex> guard(mutex);
        holding = held;
        changed.notify_all();
    }
    bool waitForUploads(size_t count) {
        std::unique_lock<std::mutex> guard(mutex);
        return changed.wait_for(guard, brelo::testing::kWaitBound, [&] { return uploads.size() >= count; });
    }
    std::vector<std::map<std::string, std::string>> getUploads() {
        std::lock_guard<std::mutex> guard(mutex);
        return uploads;
    }
    std::string baseUrl() const { return server.url("/"); }

private:
    testing::SecureTestServer server;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::map<std::string, std::string>> uploads;
    int status = 200;
    std::string answer = "OK";
    bool holding = false;
};

// The data folder, the service's address, the configuration and an application object;
// the start-up is not finished until the test says so.
class LogReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings = ApplicationUtil::getServiceSettings();
        ServiceSettings settings = savedSettings;
        settings.baseUrl = String::fromUtf8Text(service.baseUrl());
        ApplicationUtil::setServiceSettings(settings);
        ConfigurationChunk::getConfigurationChunk();
        application = std::make_unique<TestApplication>();
        brelo::BreloApplication::setInstance(application.get());
        brelo::Backtrace::initialize();
        LogReporter::initializeInstance();
        reporter = LogReporter::getInstance();
        directory = fs::path(LogReporter::getFixLogDirectoryPath().toUtf8());
    }
    void TearDown() override {
        LogReporter::terminateInstance();
        LogReporter::setStartupFinished(false);
        brelo::Backtrace::terminate();
        brelo::BreloApplication::setInstance(nullptr);
        application.reset();
        ApplicationUtil::setServiceSettings(savedSettings);
    }

    std::vector<std::string> reportNames() {
        std::vector<std::string> names;
        if (fs::is_directory(directory)) {
            for (const auto& entry : fs::directory_iterator(directory)) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    LogReporter::Report readOnly() {
        const std::vector<std::string> names = reportNames();
        LogReporter::Report report;
        EXPECT_EQ(names.size(), 1u);
        if (!names.empty()) {
            EXPECT_TRUE(LogReporter::readReportFile(brelo::File(String::fromUtf8Text((directory / names[0]).string())),
                                                    &report));
        }
        return report;
    }

    testing::DataFolder folder;
    RepairLogService service;
    ServiceSettings savedSettings;
    std::unique_ptr<TestApplication> application;
    LogReporter* reporter = nullptr;
    fs::path directory;
};

TEST_F(LogReporterTest, ReportsWaitForTheStartupAndAreThenSentAndRemoved) {
    const double before = brelo::SystemClock::getCurrentTime();
    reporter->report(201, String(U"settings could not be read"));
    reporter->report(10, String(U"second"));
    reporter->report(10, String(U"third \u00e9"));
    const std::vector<std::string> names = reportNames();
    ASSERT_EQ(names.size(), 3u);
    std::vector<std::string> sequence;
    for (const std::string& name : names) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(name, match, std::regex("[0-9]{14}_([0-9]+)\\.dat"))) << name;
        sequence.push_back(match[1]);
    }
    std::sort(sequence.begin(), sequence.end());
    EXPECT_EQ(sequence, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_TRUE(service.getUploads().empty());

    LogReporter::setStartupFinished(true);
    reporter->sendPendingReports();
    ASSERT_TRUE(service.waitForUploads(3));
    ASSERT_TRUE(brelo::testing::waitUntil([&] { return reportNames().empty(); }));

    std::map<std::string, std::string> first;
    for (const auto& upload : service.getUploads()) {
        if (upload.at("fixClass") == "201") {
            first = upload;
        }
    }
    ASSERT_FALSE(first.empty());
    const std::string uuid = ConfigurationChunk::getConfigurationChunk()->getDeviceUuid().toUtf8();
    EXPECT_EQ(first.at("platformType"), "4");
    EXPECT_EQ(first.at("appliType"), "1");
    EXPECT_EQ(first.at("appliVersion"), ApplicationUtil::getVersionString().toUtf8());
    EXPECT_EQ(first.at("deviceName"), brelo::DeviceInformation::getOsName().toUtf8());
    EXPECT_EQ(first.at("systemVersion"), brelo::DeviceInformation::getOsVersion().toUtf8());
    EXPECT_EQ(first.at("terminalId"), uuid.empty() ? std::string(UploadLogRequest::kEmptyTerminalId) : uuid);
    EXPECT_EQ(first.at("fixLog"), "settings could not be read");
    const long long logDate = std::stoll(first.at("logDate"));
    EXPECT_EQ(logDate % 1000, 0);
    EXPECT_GE(logDate / 1000, static_cast<long long>(before));
}

TEST_F(LogReporterTest, TypeZeroEmptyMessagesAndRepeatedOnceReportsWriteNothing) {
    reporter->report(0, String(U"text"));
    reporter->report(5, String());
    EXPECT_TRUE(reportNames().empty());
    EXPECT_FALSE(reporter->isReported(0));
    EXPECT_FALSE(reporter->isReported(5));

    reporter->reportWithBacktrace(600, String(U"abc"), true);
    reporter->reportWithBacktrace(600, String(U"abc"), true);
    EXPECT_EQ(reportNames().size(), 1u);
    EXPECT_TRUE(reporter->isReported(600));
    const std::string message = readOnly().message.toUtf8();
    EXPECT_EQ(message.rfind("abcBacktrace:\n", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("abcBacktrace:\n").size());

    reporter->report(700, String(U"x"), false);
    reporter->report(700, String(U"x"), false);
    reporter->report(700, String(U"x"), true);
    EXPECT_EQ(reportNames().size(), 3u);
}

TEST_F(LogReporterTest, TheServicesAnswerDecidesWhetherTheFileGoes) {
    LogReporter::setStartupFinished(true);
    struct Case {
        const char* label;
        int status;
        const char* answer;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"OK", 200, "OK", true},
        {"an error line", 200, "Error=refused", false},
        {"OK on the second line", 200, "welcome\r\nOK", true},
        {"an error after OK", 200, "OK\r\nError=late", false},
        {"no OK line", 200, "fine", false},
        {"server error", 503, "OK", false},
    };
    size_t uploads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(directory);
        service.setAnswer(c.status, c.answer);
        LogReporter::initializeInstance();
        LogReporter::getInstance()->report(111, String(U"restore failed"));
        ASSERT_TRUE(service.waitForUploads(++uploads));
        // The destructor lets the running upload finish.
        LogReporter::terminateInstance();
        EXPECT_EQ(reportNames().empty(), c.removed);
    }
}

TEST_F(LogReporterTest, DamagedAndForeignFilesInTheFolder) {
    fs::create_directories(directory);
    writeBytes(directory / "notes.txt", "the user's");
    fs::create_directories(directory / "folder.dat");
    writeBytes(directory / "empty.dat", "");
    // A report cut inside its message bytes.
    std::vector<uint8_t> whole = LogReporter::makeReportData({String(U"1"), String(U"2"), 5, String(U"message"), 9});
    writeBytes(directory / "cut.dat", std::string(whole.begin(), whole.end() - 12));
    LogReporter::setStartupFinished(true);
    reporter->sendPendingReports();
    ASSERT_TRUE(brelo::testing::waitUntil([&] { return !fs::exists(directory / "cut.dat"); }));
    LogReporter::terminateInstance();
    EXPECT_TRUE(service.getUploads().empty());
    EXPECT_EQ(reportNames(), (std::vector<std::string>{"empty.dat", "folder.dat", "notes.txt"}));
}

TEST_F(LogReporterTest, AnUnsentReportOfTheSameSecondAndNumberIsNotReplaced) {
    fs::create_directories(directory);
    // The reporter's next report is named by this second or the next one, with number 0.
    std::vector<fs::path> earlier;
    const std::time_t now = static_cast<std::time_t>(brelo::SystemClock::getCurrentTime());
    for (std::time_t second = now; second <= now + 1; ++second) {
        std::tm local{};
        localtime_r(&second, &local);
        char name[32];
        std::strftime(name, sizeof name, "%Y%m%d%H%M%S_0.dat", &local);
        earlier.push_back(directory / name);
        writeBytes(earlier.back(), "earlier process");
    }
    reporter->report(200, String(U"new"));
    for (const fs::path& path : earlier) {
        EXPECT_EQ(readBytes(path), "earlier process");
    }
    EXPECT_EQ(reportNames().size(), 3u);
}

TEST_F(LogReporterTest, TheFolderIsBoundedInCountSizeAndAge) {
    // A long message is cut at a character boundary.
    const String longMessage(LogReporter::kMaxMessageBytes, U'\u00e9');
    reporter->report(10, longMessage);
    const std::string stored = readOnly().message.toUtf8();
    EXPECT_LE(stored.size(), LogReporter::kMaxMessageBytes);
    EXPECT_EQ(stored.size() % 2, 0u);
    fs::remove_all(directory);

    // Old and oversized reports are dropped instead of being sent again for ever.
    fs::create_directories(directory);
    const std::vector<uint8_t> data = LogReporter::makeReportData({String(U"1"), String(U"2"), 5, String(U"m"), 9});
    writeBytes(directory / "old.dat", std::string(data.begin(), data.end()));
    const double monthAgo = brelo::SystemClock::getCurrentTime() - LogReporter::kMaxReportAgeSeconds - 3600;
    struct utimbuf times {
        static_cast<time_t>(monthAgo), static_cast<time_t>(monthAgo)
    };
    ASSERT_EQ(utime((directory / "old.dat").c_str(), &times), 0);
    writeBytes(directory / "big.dat", std::string(LogReporter::kMaxReportFileBytes + 1, 'b'));
    LogReporter::setStartupFinished(true);
    reporter->sendPendingReports();
    EXPECT_TRUE(reportNames().empty());
    LogReporter::setStartupFinished(false);

    // A full folder takes no further report.
    for (size_t i = 0; i < LogReporter::kMaxReportFiles; ++i) {
        writeBytes(directory / ("r" + std::to_string(i) + ".dat"), "x");
    }
    reporter->report(10, String(U"one too many"));
    EXPECT_EQ(reportNames().size(), LogReporter::kMaxReportFiles);
}

TEST_F(LogReporterTest, DestroyingTheReporterWaitsForTheUploadAndSendsNoMore) {
    fs::create_directories(directory);
    const std::vector<uint8_t> data = LogReporter::makeReportData({String(U"1"), String(U"2"), 5, String(U"m"), 9});
    for (const char* name : {"a.dat", "b.dat"}) {
        writeBytes(directory / name, std::string(data.begin(), data.end()));
    }
    service.hold(true);
    LogReporter::setStartupFinished(true);
    reporter->sendPendingReports();
    ASSERT_TRUE(service.waitForUploads(1));
    std::atomic<bool> ended{false};
    std::thread ending([&] {
        LogReporter::terminateInstance();
        ended = true;
    });
    EXPECT_FALSE(ended.load());
    service.hold(false);
    ending.join();
    EXPECT_EQ(service.getUploads().size(), 1u);
    EXPECT_EQ(reportNames().size(), 1u);
}

TEST(LogReportDataTest, DamagedReportsAreRefused) {
    const std::vector<uint8_t> whole =
        LogReporter::makeReportData({String(U"1.0"), String(U"10.0.0.0"), 14, String(U"abc"), 1700000000.9});
    LogReporter::Report report;
    ASSERT_TRUE(LogReporter::parseReportData(whole.data(), whole.size(), &report));
    EXPECT_EQ(report.appliVersion, String(U"1.0"));
    EXPECT_EQ(report.systemVersion, String(U"10.0.0.0"));
    EXPECT_EQ(report.type, 14);
    EXPECT_EQ(report.message, String(U"abc"));
    EXPECT_EQ(report.time, 1700000000.0);

    std::vector<uint8_t> huge = whole;
    // The message length field sits after the two texts and the type.
    const size_t lengthAt = 2 + 3 + 2 + 8 + 4;
    huge[lengthAt] = 0x7f;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"cut in the first text", std::vector<uint8_t>(whole.begin(), whole.begin() + 3)},
        {"cut before the time", std::vector<uint8_t>(whole.begin(), whole.end() - 8)},
        {"length beyond the bytes left", huge},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(LogReporter::parseReportData(bytes.data(), bytes.size(), &report));
    }
}

class UploadLogRequestTest : public LogReporterTest {};

TEST_F(UploadLogRequestTest, MissingFieldsSendNothingAndTheDateIsWholeMilliseconds) {
    struct Case {
        const char* label;
        int fixClass;
        const char* fixLog;
        double logDate;
    };
    for (const Case& c : std::vector<Case>{{"no type", 0, "x", 1.0}, {"no text", 5, "", 1.0}, {"no date", 5, "x", 0}}) {
        SCOPED_TRACE(c.label);
        UploadLogRequest request;
        request.appliVersion = String(U"1");
        request.systemVersion = String(U"2");
        request.fixClass = c.fixClass;
        request.fixLog = String::fromUtf8Text(c.fixLog);
        request.logDate = c.logDate;
        EXPECT_FALSE(request.startImmediate());
        EXPECT_FALSE(request.getErrorMessage().empty());
    }
    EXPECT_TRUE(service.getUploads().empty());

    UploadLogRequest request;
    request.appliVersion = String(U"1");
    request.systemVersion = String(U"2");
    request.fixClass = 5;
    request.fixLog = String(U"a&b=c");
    request.logDate = 1700000000.1239;
    service.setAnswer(200, "Error=busy");
    EXPECT_FALSE(request.startImmediate());
    EXPECT_EQ(request.getErrorMessage(), String(U"busy"));
    ASSERT_EQ(service.getUploads().size(), 1u);
    EXPECT_EQ(service.getUploads()[0].at("logDate"), "1700000000123");
    EXPECT_EQ(service.getUploads()[0].at("fixLog"), "a&b=c");
}

}  // namespace
}  // namespace veskpaint

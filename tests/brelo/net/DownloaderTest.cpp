#include <gtest/gtest.h>

#include <curl/curl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "brelo/io/File.h"
#include "brelo/io/FileUtil.h"
#include "brelo/net/DownloadTask.h"
#include "brelo/net/Downloader.h"
#include "brelo/net/DownloaderListener.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/net/Url.h"
#include "tests/brelo/net/NetTestSupport.h"
#include "tests/brelo/net/TestWindow.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

// Records every notification as "event:task" with its details.
class EventLog : public DownloaderListener {
public:
    bool onDownloadStarted(Downloader*, int taskId, int) override { return add("started", taskId); }
    bool onDownloadProgressChanged(Downloader*, int taskId, int, int64_t received, int64_t total) override {
        lastReceived = received;
        lastTotal = total;
        ++progressCount;
        return removeAfterFirst;
    }
    bool onDownloadPaused(Downloader*, int taskId, int) override { return add("paused", taskId); }
    bool onDownloadResumed(Downloader*, int taskId, int) override { return add("resumed", taskId); }
    bool onDownloadDataReceived(Downloader*, int taskId, int, const uint8_t* data, int length) override {
        bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        return add("data", taskId);
    }
    bool onDownloadFileReceived(Downloader*, int taskId, int, const File& file) override {
        files.push_back(file);
        return add("file", taskId);
    }
    bool onDownloadFailed(Downloader*, int taskId, int, const String& message) override {
        messages.push_back(message.toStdString());
        return add("failed", taskId);
    }
    bool onDownloadCancelled(Downloader*, int taskId, int) override { return add("cancelled", taskId); }

    bool has(const std::string& entry) const { return std::find(events.begin(), events.end(), entry) != events.end(); }

    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<File> files;
    std::string bytes;
    int64_t lastReceived = -1;
    int64_t lastTotal = -2;
    int progressCount = 0;
    bool removeAfterFirst = false;

private:
    bool add(const char* name, int taskId) {
        events.push_back(std::string(name) + ":" + std::to_string(taskId));
        return removeAfterFirst;
    }
};

// Reports finished files to listeners and keeps the temporary files it saw.
class ReportingDownloader : public Downloader {
public:
    ~ReportingDownloader() override { setDestroyed<ReportingDownloader>(); }

    void onTaskStarted(DownloadTask* task) override {
        temporaryFiles.push_back(task->temporaryFile);
        struct stat status {};
        const std::string path = task->temporaryFile.toString().toStdString();
        temporaryModes.push_back(::lstat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode) : -1);
    }
    bool onTaskFileDownloaded(DownloadTask* task, const File& file, File* resultFile, String* errorMessage) override {
        temporaryStillThere = temporaryStillThere || task->temporaryFile.exists();
        if (reportFiles) {
            *resultFile = file;
        }
        return true;
    }
    void onListenerRemoved(DownloaderListener* listener) override { ++removedListeners; }

    std::vector<File> temporaryFiles;
    // The temporary file's type and mode when its download started; -1 when there was none.
    std::vector<int> temporaryModes;
    bool temporaryStillThere = false;
    bool reportFiles = true;
    int removedListeners = 0;
};

Url urlOf(const std::string& text) {
    return Url(text);
}

std::string readAll(const File& file) {
    FILE* handle = std::fopen(file.toString().toStdString().c_str(), "rb");
    std::string content;
    if (handle == nullptr) {
        return content;
    }
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, handle)) > 0) {
        content.append(buffer, count);
    }
    std::fclose(handle);
    return content;
}

bool hasPattern(const std::string& content, size_t size) {
    if (content.size() != size) {
        return false;
    }
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<uint8_t>(content[i]) != LocalServer::patternByte(i)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(DownloaderTest, QueueOfFilesArrivesCompleteThroughTemporaryFiles) {
    LocalServer server;
    TemporaryFolder folder;
    TestWindow window;
    ReportingDownloader downloader;
    EventLog log;
    downloader.addListener(&log);
    const File single = folder.getFile("single.bin");
    const File directory(String::fromUtf8Text(folder.getPath() + "/"));
    EXPECT_EQ(downloader.addDownload(urlOf(server.url("/file?size=70000")), single, Url(), String(), {}, {}, 5), 1);
    EXPECT_EQ(downloader.addDownload(urlOf(server.url("/file?size=1234&name=f.png")), directory, Url(), String(), {},
                                     {}, 5),
              2);
    EXPECT_EQ(downloader.addDownload(urlOf(server.url("/file?size=10")), directory, Url(), String(), {}, {}, 6), 3);
    // Without a window nothing starts.
    EXPECT_FALSE(downloader.isDownloading());
    EXPECT_EQ(downloader.getTaskCount(), 3);
    EXPECT_EQ(downloader.getTaskCount(5), 2);

    downloader.setWindow(window.getWeak<HttpWindow>());
    downloader.startDownload();
    ASSERT_TRUE(window.pumpUntil([&] { return log.files.size() == 3 || !log.messages.empty(); }));
    ASSERT_TRUE(log.messages.empty()) << log.messages[0];
    EXPECT_TRUE(hasPattern(readAll(single), 70000));
    EXPECT_TRUE(hasPattern(readAll(folder.getFile("f.png")), 1234));
    EXPECT_TRUE(hasPattern(readAll(folder.getFile("download3")), 10));
    EXPECT_EQ(log.events, (std::vector<std::string>{"started:1", "file:1", "started:2", "file:2", "started:3", "file:3"}));
    ASSERT_EQ(downloader.temporaryFiles.size(), 3u);
    for (const File& temporary : downloader.temporaryFiles) {
        EXPECT_FALSE(temporary.exists());
    }
    EXPECT_FALSE(downloader.temporaryStillThere);
    EXPECT_EQ(log.lastTotal, 10);
    EXPECT_EQ(log.lastReceived, 10);
    EXPECT_EQ(downloader.getTaskCount(), 0);
    downloader.removeListener(&log);
}

// Task ids start at 1 in every downloader, as in every process: temporary files named
// after them were shared by two downloads at once, and created readable by anyone.
TEST(DownloaderTest, TwoDownloadersAtOnceKeepTheirTemporaryFilesApartAndPrivate) {
    LocalServer server;
    TemporaryFolder folder;
    TestWindow window;
    ReportingDownloader first;
    ReportingDownloader second;
    EventLog firstLog;
    EventLog secondLog;
    first.addListener(&firstLog);
    second.addListener(&secondLog);
    first.setWindow(window.getWeak<HttpWindow>());
    second.setWindow(window.getWeak<HttpWindow>());
    EXPECT_EQ(first.addDownload(urlOf(server.url("/file?size=300000")), folder.getFile("first.bin"), Url(), String(),
                                {}, {}, 0),
              1);
    EXPECT_EQ(second.addDownload(urlOf(server.url("/file?size=200000")), folder.getFile("second.bin"), Url(),
                                 String(), {}, {}, 0),
              1);
    ASSERT_TRUE(window.pumpUntil([&] {
        return (firstLog.files.size() == 1 || !firstLog.messages.empty()) &&
               (secondLog.files.size() == 1 || !secondLog.messages.empty());
    }));
    ASSERT_TRUE(firstLog.messages.empty()) << firstLog.messages[0];
    ASSERT_TRUE(secondLog.messages.empty()) << secondLog.messages[0];
    EXPECT_TRUE(hasPattern(readAll(folder.getFile("first.bin")), 300000));
    EXPECT_TRUE(hasPattern(readAll(folder.getFile("second.bin")), 200000));
    ASSERT_EQ(first.temporaryFiles.size(), 1u);
    ASSERT_EQ(second.temporaryFiles.size(), 1u);
    EXPECT_NE(first.temporaryFiles[0], second.temporaryFiles[0]);
    for (const ReportingDownloader* downloader : {&first, &second}) {
        const int mode = downloader->temporaryModes[0];
        ASSERT_NE(mode, -1) << "no temporary file when the download started";
        EXPECT_TRUE(S_ISREG(static_cast<mode_t>(mode)));
        EXPECT_EQ(mode & 0777, 0600);
        EXPECT_FALSE(downloader->temporaryFiles[0].exists());
    }
    first.removeListener(&firstLog);
    second.removeListener(&secondLog);
}

TEST(DownloaderTest, CutOffDownloadLeavesNoPartialFile) {
    RawServer server(RawServer::Behaviour::CutOff);
    LocalServer good;
    TemporaryFolder folder;
    TestWindow window;
    ReportingDownloader downloader;
    EventLog log;
    downloader.addListener(&log);
    downloader.setWindow(window.getWeak<HttpWindow>());
    const File target = folder.getFile("cut.bin");
    downloader.addDownload(urlOf(server.url("/")), target, Url(), String(), {}, {}, 0);
    downloader.addDownload(urlOf(good.url("/status/404")), folder.getFile("missing.bin"), Url(), String(), {}, {}, 0);
    ASSERT_TRUE(window.pumpUntil([&] { return log.messages.size() == 2; }));
    EXPECT_EQ(log.messages[0], std::string(curl_easy_strerror(CURLE_PARTIAL_FILE)) + " (18)");
    EXPECT_EQ(log.messages[1], "404 Not Found");
    EXPECT_FALSE(target.exists());
    EXPECT_FALSE(folder.getFile("missing.bin").exists());
    for (const File& temporary : downloader.temporaryFiles) {
        EXPECT_FALSE(temporary.exists());
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"started:1", "failed:1", "started:2", "failed:2"}));
}

TEST(DownloaderTest, MemoryDownloadsAndTheDefaultFileHook) {
    LocalServer server;
    TemporaryFolder folder;
    TestWindow window;
    Downloader downloader;
    EventLog log;
    downloader.addListener(&log);
    downloader.setWindow(window.getWeak<HttpWindow>());
    downloader.addDownload(urlOf(server.url("/hello")), Url(), String(), {}, {}, 1);
    ASSERT_TRUE(window.pumpUntil([&] { return log.has("data:1"); }));
    EXPECT_EQ(log.bytes, "hello");
    downloader.addDownload(urlOf(server.url("/file?size=0")), Url(), String(), {}, {}, 1);
    ASSERT_TRUE(window.pumpUntil([&] { return log.has("data:2"); }));
    EXPECT_EQ(log.bytes, "");
    // The default hook moves the file but reports no completion.
    const File target = folder.getFile("quiet.bin");
    downloader.addDownload(urlOf(server.url("/file?size=99")), target, Url(), String(), {}, {}, 1);
    ASSERT_TRUE(window.pumpUntil([&] { return !downloader.isDownloading() && target.exists(); }));
    EXPECT_TRUE(hasPattern(readAll(target), 99));
    EXPECT_FALSE(log.has("file:3"));
    EXPECT_TRUE(log.has("started:3"));
}

TEST(DownloaderTest, PauseResumeAndCancel) {
    RawServer stalling(RawServer::Behaviour::Stall);
    LocalServer server;
    TemporaryFolder folder;
    TestWindow window;
    ReportingDownloader downloader;
    EventLog log;
    downloader.addListener(&log);
    downloader.setWindow(window.getWeak<HttpWindow>());
    const int stalled = downloader.addDownload(urlOf(stalling.url("/")), folder.getFile("a"), Url(), String(), {}, {}, 0);
    const int waiting = downloader.addDownload(urlOf(server.url("/hello")), folder.getFile("b"), Url(), String(), {}, {}, 0);
    const int last = downloader.addDownload(urlOf(server.url("/file?size=5")), folder.getFile("c"), Url(), String(), {}, {}, 0);
    ASSERT_TRUE(stalling.waitForRequest());
    ASSERT_TRUE(downloader.isDownloading());

    downloader.pause();
    EXPECT_TRUE(downloader.isPaused());
    EXPECT_FALSE(downloader.isDownloading());
    EXPECT_FALSE(downloader.temporaryFiles[0].exists());
    EXPECT_EQ(downloader.getTaskCount(), 3);
    downloader.resume();
    EXPECT_TRUE(downloader.isDownloading());

    downloader.cancelDownload(waiting);
    EXPECT_EQ(downloader.getTaskCount(), 2);
    downloader.cancelDownload(stalled);
    ASSERT_TRUE(window.pumpUntil([&] { return log.has("file:" + std::to_string(last)); }));
    EXPECT_EQ(log.events, (std::vector<std::string>{"started:1", "paused:1", "resumed:1", "cancelled:1", "started:3",
                                                    "file:3"}));
    EXPECT_FALSE(folder.getFile("a").exists());
    EXPECT_FALSE(folder.getFile("b").exists());
}

TEST(DownloaderTest, ListenersAskingToGoAreRemoved) {
    LocalServer server;
    TestWindow window;
    ReportingDownloader downloader;
    EventLog leaving;
    leaving.removeAfterFirst = true;
    EventLog staying;
    downloader.addListener(&leaving);
    downloader.addListener(&leaving);
    downloader.addListener(&staying);
    downloader.addListener(nullptr);
    downloader.setWindow(window.getWeak<HttpWindow>());
    downloader.addDownload(urlOf(server.url("/hello")), Url(), String(), {}, {}, 0);
    ASSERT_TRUE(window.pumpUntil([&] { return staying.has("data:1"); }));
    EXPECT_EQ(leaving.events, (std::vector<std::string>{"started:1"}));
    EXPECT_EQ(downloader.removedListeners, 1);
}

TEST(DownloaderTest, RefererFollowsTheSecureToPlainRule) {
    LocalServer server;
    TestWindow window;
    Downloader downloader;
    EventLog log;
    downloader.addListener(&log);
    downloader.setWindow(window.getWeak<HttpWindow>());
    const struct {
        const char* referrer;
        const char* expected;
    } rows[] = {
        {"http://ref.example/page", "Referer: http://ref.example/page"},
        {"https://ann:secret@ref.example/page?q=1#part", "Referer: https://ref.example/page?q=1"},
        {"", nullptr},
    };
    int id = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.referrer);
        Url referrer = row.referrer[0] != '\0' ? urlOf(row.referrer) : Url();
        const bool secureReferrer = std::string(row.referrer).rfind("https", 0) == 0;
        id = downloader.addDownload(urlOf(server.url("/headers")), std::move(referrer), String("Agent/1"),
                                    {{"X-Extra", "1"}}, {}, 0);
        ASSERT_TRUE(window.pumpUntil([&] { return log.has("data:" + std::to_string(id)); }));
        // The local server speaks plain HTTP: a secure referrer is never sent to it.
        if (row.expected != nullptr && !secureReferrer) {
            EXPECT_NE(log.bytes.find(row.expected), std::string::npos) << log.bytes;
        } else {
            EXPECT_EQ(log.bytes.find("Referer"), std::string::npos) << log.bytes;
        }
        EXPECT_NE(log.bytes.find("User-Agent: Agent/1"), std::string::npos) << log.bytes;
        EXPECT_NE(log.bytes.find("X-Extra: 1"), std::string::npos) << log.bytes;
    }
    // The secure referrer's text, as sent to a secure download.
    auto task = std::make_unique<DownloadTask>();
    task->url = urlOf("https://dl.example/file");
    task->referrerUrl = urlOf("https://ann:secret@ref.example/page?q=1#part");
    std::unique_ptr<HttpRequest> request = downloader.createRequest(task.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(downloader.createRequest(nullptr), nullptr);
}

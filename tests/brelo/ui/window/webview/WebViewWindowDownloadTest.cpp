#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "brelo/input/PointerPosition.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/widget/DownloadProgressControl.h"
#include "brelo/util/StringUtil.h"
#include "tests/brelo/net/NetTestSupport.h"
#include "tests/brelo/ui/window/webview/WebViewWindowTestSupport.h"

namespace brelo::test {
namespace {

using brelo::testing::LocalServer;
using brelo::testing::RawServer;
using brelo::testing::TemporaryFolder;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WebViewWindowDownloadTest : public WebViewWindowTest {
protected:
    void SetUp() override {
        WebViewWindowTest::SetUp();
        window = openWindow();
    }

    void enqueue(const std::string& url, const std::string& name = std::string(), int redirects = 10,
                 float factor = 0.0f) {
        window->enqueueDownload(String::fromUtf8Text(url), String(), File(String::fromUtf8Text(folder.getPath())),
                                redirects, false, String::fromUtf8Text(name), factor);
    }

    // Runs the main thread until the owner has heard of count endings and the queue is idle.
    bool waitForEndings(size_t count) {
        return threads.pumpUntil([&] { return endings() >= count && window->getDownloadRequest() == nullptr; });
    }

    size_t endings() const {
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("finished", 0) == 0 || line.rfind("failed", 0) == 0 || line == "error";
        }));
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(folder.getPath() + "/" + name); }

    LocalServer server;
    TemporaryFolder folder;
    RecordingWebViewWindow* window = nullptr;
};

TEST_F(WebViewWindowDownloadTest, FinishedFilesAreNamedByTheEntryTheResponseOrTheDefault) {
    struct Case {
        const char* path;
        const char* entryName;
        const char* expected;
    };
    const Case cases[] = {
        {"/file?size=3000&name=brush.zip", "", "brush.zip"},
        {"/file?size=10&name=brush.zip", "mine.bin", "mine.bin"},
        {"/file?size=10&name=con", "", "download"},
        {"/file?size=10&name=../x", "", "download"},
        {"/file?size=10&name=a%2F..%2Fb", "", "download"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        enqueue(server.url(c.path), c.entryName);
        ASSERT_TRUE(waitForEndings(1));
        EXPECT_EQ(log, WindowLog({std::string("finished ") + c.expected}));
        ASSERT_FALSE(owner.files.empty());
        EXPECT_EQ(owner.files.back().toString().toUtf8(), folder.getPath() + "/" + c.expected);
        const std::string body = readFile(folder.getPath() + "/" + c.expected);
        ASSERT_FALSE(body.empty());
        EXPECT_EQ(static_cast<uint8_t>(body[5]), LocalServer::patternByte(5));
        if (std::string(c.expected) != "download") {
            EXPECT_FALSE(exists("download"));
        }
        // Nothing escaped the folder.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.getPath()).parent_path() / "x"));
    }
    EXPECT_EQ(readFile(folder.getPath() + "/brush.zip").size(), 3000u);
}

TEST_F(WebViewWindowDownloadTest, RedirectsAreFollowedWhileAllowedAndOtherStatusesFail) {
    const std::string target = "/file?size=64&name=after.bin";
    struct Case {
        std::string path;
        int redirects;
        const char* expected;
    };
    const Case cases[] = {
        {"/redirect?code=301&to=" + StringUtil::encodeUrl(target, false), 1, "finished after.bin"},
        {"/redirect?code=307&to=" + StringUtil::encodeUrl(target, false), 1, "finished after.bin"},
        {"/redirect?code=301&to=" + StringUtil::encodeUrl(target, false), 0, "failed 301 Moved Permanently"},
        {"/redirect?code=304&to=" + StringUtil::encodeUrl(target, false), 5, "failed 304 Not Modified"},
        {"/redirect?code=308&to=" + StringUtil::encodeUrl(target, false), 5, "failed 308 Permanent Redirect"},
        {"/status/404", 5, "failed 404 Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.redirects));
        log.clear();
        enqueue(server.url(c.path), "", c.redirects);
        ASSERT_TRUE(waitForEndings(1));
        EXPECT_EQ(log, WindowLog({c.expected}));
        // A failed entry leaves no partial file behind.
        EXPECT_FALSE(exists("download"));
        EXPECT_TRUE(window->getDownloads().empty());
    }
}

TEST_F(WebViewWindowDownloadTest, ARedirectResetsTheLengthAndFetchesTheTargetAgain) {
    enqueue(server.url("/redirect?code=302&to=" + StringUtil::encodeUrl(std::string("/file?size=5000&name=r.bin"), false)), "", 1);
    DownloadEntry* entry = window->getDownloads().front().get();
    ASSERT_TRUE(threads.pumpUntil([&] { return entry->url.toUtf8().find("/file?") != std::string::npos; }));
    EXPECT_EQ(entry->redirectsLeft, 0);
    EXPECT_EQ(entry->state, DownloadEntry::kStateWaiting);
    ASSERT_TRUE(waitForEndings(1));
    EXPECT_EQ(log, WindowLog({"finished r.bin"}));
}

TEST_F(WebViewWindowDownloadTest, TooLittleStorageAbortsWithAWarningAndNoReport) {
    struct Case {
        int64_t freeSpace;
        float factor;
        bool aborts;
    };
    // 1,000,000 bytes announced.
    const Case cases[] = {
        {2999999, 3.0f, true}, {3000000, 3.0f, false}, {10, 0.5f, false}, {-1, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.freeSpace) + " " + std::to_string(c.factor));
        log.clear();
        window->closeAlert(false);
        enqueue(server.url("/file?size=1000000&name=big.bin"), "", 10, c.factor);
        // The first progress report comes through the main thread, after this.
        window->getDownloads().front()->freeSpace = c.freeSpace;
        if (c.aborts) {
            ASSERT_TRUE(threads.pumpUntil([&] { return window->getAlertBox() != nullptr; }));
            AlertBox* alert = window->getAlertBox();
            EXPECT_EQ(alert->getTag(), WebViewWindow::kAlertTagStorage);
            const std::string message = alert->getMessage().toUtf8();
            EXPECT_NE(message.find(StringUtil::formatFileSize(3000000).toUtf8()), std::string::npos) << message;
            EXPECT_EQ(alert->getButtonCount(), 1);
            EXPECT_EQ(window->getDownloadRequest(), nullptr);
            EXPECT_TRUE(window->getDownloads().empty());
            EXPECT_FALSE(exists("download"));
            EXPECT_FALSE(exists("big.bin"));
            // The owner is not told.
            threads.pumpUntil([] { return true; });
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_TRUE(waitForEndings(1));
            EXPECT_EQ(log, WindowLog({"finished big.bin"}));
            EXPECT_EQ(window->getAlertBox(), nullptr);
        }
    }
}

TEST_F(WebViewWindowDownloadTest, TheBarCountsWaitingEntriesAndSlidesOutAfterTheLast) {
    const auto restText = [](long long count) {
        return StringUtil::format(StringUtil::localize(String("Browser_Rest")), count);
    };
    enqueue(server.url("/file?size=2000&name=one.bin"));
    enqueue(server.url("/file?size=2000&name=two.bin"));
    EXPECT_EQ(window->getDownloadBar()->getRestLabel()->getText(), restText(1));
    EXPECT_TRUE(window->getDownloadBar()->isVisible());
    ASSERT_TRUE(threads.pumpUntil([&] { return endings() >= 1; }));
    threads.pumpUntil([] { return true; });
    if (window->getDownloads().size() == 1) {
        EXPECT_EQ(window->getDownloadBar()->getRestLabel()->getText(), restText(0));
    }
    ASSERT_TRUE(waitForEndings(2));
    EXPECT_EQ(log, WindowLog({"finished one.bin", "finished two.bin"}));
    EXPECT_EQ(window->getDownloadBar()->getRestLabel()->getText(), restText(0));
    frames(30.0);
    EXPECT_FALSE(window->getDownloadBar()->isVisible());
    EXPECT_FALSE(window->hasDownloads());
}

TEST_F(WebViewWindowDownloadTest, TheRequestCarriesTheRefererAndUserAgent) {
    window->onWebViewControlEvaluateJavaScriptComplete(0, WebViewWindow::kUserAgentRequestId, String(U"TestAgent/2"),
                                                       String());
    window->enqueueDownload(String::fromUtf8Text(server.url("/headers")), String(U"http://page.test/list"),
                            File(String::fromUtf8Text(folder.getPath())), 3, false, String(U"h.txt"), 0.0f);
    window->enqueueDownload(String::fromUtf8Text(server.url("/headers")), String(U"ignored"),
                            File(String::fromUtf8Text(folder.getPath())), 3, true, String(U"page.txt"), 0.0f);
    ASSERT_TRUE(waitForEndings(2));
    const std::string headers = readFile(folder.getPath() + "/h.txt");
    EXPECT_NE(headers.find("Referer: http://page.test/list"), std::string::npos) << headers;
    EXPECT_NE(headers.find("User-Agent: TestAgent/2"), std::string::npos) << headers;
    // Without a page shown there is no page to name.
    EXPECT_EQ(readFile(folder.getPath() + "/page.txt").find("Referer:"), std::string::npos);
}

TEST_F(WebViewWindowDownloadTest, TransportErrorsFailTheEntryAndRemoveThePartialFile) {
    RawServer cutting(RawServer::Behaviour::CutOff);
    enqueue(cutting.url("/cut"), "cut.bin");
    ASSERT_TRUE(waitForEndings(1));
    EXPECT_EQ(log, WindowLog({"error"}));
    EXPECT_FALSE(exists("download"));
    EXPECT_FALSE(exists("cut.bin"));
}

TEST_F(WebViewWindowDownloadTest, FilesThatCannotBeKeptFailTheEntryAndTheQueueGoesOn) {
    // The folder cannot be made (a file stands in its way); the finished file cannot be
    // moved onto a folder of its name.
    std::ofstream(folder.getPath() + "/blocker") << "x";
    std::filesystem::create_directory(folder.getPath() + "/taken");
    window->enqueueDownload(String::fromUtf8Text(server.url("/file?size=10")), String(),
                            File(String::fromUtf8Text(folder.getPath() + "/blocker/sub")), 3, false, String(), 0.0f);
    enqueue(server.url("/file?size=10"), "taken");
    enqueue(server.url("/file?size=10"), "kept.bin");
    ASSERT_TRUE(waitForEndings(3));
    EXPECT_EQ(log, WindowLog({"error", "failed 200 OK", "finished kept.bin"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder.getPath() + "/taken"));
    EXPECT_FALSE(exists("download"));
    EXPECT_TRUE(window->getDownloads().empty());
}

TEST_F(WebViewWindowDownloadTest, AnEmptyFileNeedsNoRoom) {
    enqueue(server.url("/file?size=0&name=empty.bin"), "", 3, 3.0f);
    window->getDownloads().front()->freeSpace = 0;
    ASSERT_TRUE(waitForEndings(1));
    EXPECT_EQ(log, WindowLog({"finished empty.bin"}));
    EXPECT_EQ(window->getAlertBox(), nullptr);
}

TEST_F(WebViewWindowDownloadTest, CancellingEndsEveryEntryWithoutReports) {
    RawServer stalling(RawServer::Behaviour::Stall);
    enqueue(stalling.url("/slow"), "a.bin");
    enqueue(server.url("/file?size=10&name=b.bin"));
    ASSERT_TRUE(stalling.waitForRequest());
    window->onButtonTap(window->getDownloadBar()->cancelButton, PointerPosition());
    EXPECT_EQ(window->getDownloadRequest(), nullptr);
    EXPECT_TRUE(window->getDownloads().empty());
    EXPECT_FALSE(exists("download"));
    ASSERT_TRUE(stalling.waitForClosedConnection());
    threads.pumpUntil([] { return true; });
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(exists("b.bin"));
}

TEST_F(WebViewWindowDownloadTest, ClosingDuringADownloadAsksFirst) {
    RawServer stalling(RawServer::Behaviour::Stall);
    enqueue(stalling.url("/slow"), "a.bin");
    ASSERT_TRUE(stalling.waitForRequest());
    window->onButtonTap(window->getCloseButton(), PointerPosition());
    AlertBox* alert = window->getAlertBox();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTag(), WebViewWindow::kAlertTagStopDownload);
    ASSERT_EQ(alert->getButtonCount(), 2);
    EXPECT_EQ(alert->getButtonTitle(0), StringUtil::localize(String(U"No")));
    EXPECT_EQ(alert->getButtonTitle(1), StringUtil::localize(String(U"Yes")));
    EXPECT_EQ(alert->cancelButtonIndex, 0);
    // No keeps the page and its download.
    window->onAlertBoxButtonTapped(alert, 0);
    EXPECT_NE(window->getDownloadRequest(), nullptr);
    EXPECT_EQ(screen->getTopWindow(), static_cast<ViewWindow*>(window));
    // Yes stops the download and closes the page.
    window->onAlertBoxButtonTapped(alert, 1);
    EXPECT_EQ(window->getDownloadRequest(), nullptr);
    EXPECT_TRUE(window->getIsClosing());
    frames(5.0);
    EXPECT_EQ(screen->getTopWindow(), nullptr);
    ASSERT_TRUE(stalling.waitForClosedConnection());
    ASSERT_TRUE(threads.pumpUntil([&] { return std::find(log.begin(), log.end(), "destroyed") != log.end(); }));
}

}  // namespace
}  // namespace brelo::test

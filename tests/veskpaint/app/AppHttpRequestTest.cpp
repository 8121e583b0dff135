#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brelo/net/HttpRequest.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/support/WaitSupport.h"
#include "tests/veskpaint/app/RequestTestSupport.h"
#include "tests/veskpaint/app/ServiceTestServer.h"
#include "veskpaint/app/AppHttpRequest.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/ServiceSettings.h"

namespace veskpaint {
namespace {

using brelo::String;
using testing::NotificationLog;

// A line-protocol request: "OK" lines report success, "Error=" lines carry the error text.
class LineRequest : public AppHttpRequest {
public:
    explicit LineRequest(std::string urlValue) : url(std::move(urlValue)) {}
    ~LineRequest() override { setDestroyed<brelo::HttpRequestEventListener>(); }

    std::string getRequestUrl() override { return url; }
    bool prepareRequest() override {
        AppHttpRequest::prepareRequest();
        if (!preparedMessage.empty()) {
            errorMessage = String::fromUtf8Text(preparedMessage);
        }
        return prepareResult;
    }
    bool createRequestBody(brelo::HttpRequest* request) override {
        request->setRequestHeader("X-Test", "1");
        request->progressTotalEnabled = reportProgress;
        return bodyResult;
    }
    void onDownloadProgress(long long downloaded, long long total) override {
        if (downloaded > total || downloaded < lastDownloaded) {
            log.add("bad progress");
        }
        lastDownloaded = downloaded;
        lastTotal = total;
    }
    std::string getSuccessPrefix() override { return "OK"; }
    bool onSuccessLine(std::string line) override {
        log.add("success " + line);
        succeeded = true;
        return continueAfterSuccess;
    }
    bool onErrorLine(std::string line) override {
        log.add("error " + line);
        errorMessage = String::fromUtf8Text(line.substr(6));
        return false;
    }
    bool onOtherLine(std::string line) override {
        log.add("other " + line);
        return true;
    }
    void onErrorResponse(brelo::HttpRequest*, int32_t status, const std::string& body) override {
        log.add("error response " + std::to_string(status) + " " + body);
        if (takeBodyAsError) {
            errorMessage = String::fromUtf8Text(body);
        }
    }
    void willCancelRequest() override { log.add("will cancel"); }
    void onRequestStart() override { log.add("start"); }
    void onRequestComplete() override { log.add(succeeded ? "complete" : "complete without success"); }
    void onRequestFail(String message, int code) override { log.add(NotificationLog::fail(message, code)); }
    void onRequestCancel() override { log.add("cancel"); }

    std::string url;
    NotificationLog log;
    bool prepareResult = true;
    std::string preparedMessage;
    bool bodyResult = true;
    bool continueAfterSuccess = false;
    bool takeBodyAsError = false;
    bool reportProgress = false;
    long long lastDownloaded = 0;
    long long lastTotal = 0;
};

// A server whose routes answer as the tests need; "/stall" holds its answer until released.
class RequestServer {
public:
    RequestServer() {
        server.routes().Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("OK\r\nmore", "text/plain");
        });
        server.routes().Get("/error-line", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("Status=1\nError=  Quota exceeded  \nOK", "text/plain");
        });
        server.routes().Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("body of " + std::string(request.matches[1]), "text/plain");
        });
        server.routes().Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("X-VeskPaint") + "|" +
                                     request.get_header_value("X-Test"),
                                 "text/plain");
        });
        server.routes().Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("OK\n" + std::string(4 << 20, 'x'), "text/plain");
        });
        server.routes().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            arrived.open();
            release.wait();
            response.set_content("OK", "text/plain");
        });
        server.start();
    }
    ~RequestServer() { release.open(); }

    std::string url(const std::string& path) const { return server.url(path); }

    // The gates outlive the server, whose handler threads end when it stops.
    brelo::testing::Gate arrived;
    brelo::testing::Gate release;
    testing::ServiceTestServer server;
};

// A port that refuses connections: one that was bound and given back.
std::string closedUrl() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

TEST(AppHttpRequestLinesTest, BodiesSplitAtEveryCrAndLf) {
    struct Case {
        const char* body;
        bool continueAfterSuccess;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"OK\r\n", false, {"success OK"}},
        {"OK\r\n", true, {"success OK", "other ", "other "}},
        {"a\rb\nc", false, {"other a", "other b", "other c"}},
        {"  OK fine  \n", true, {"success OK fine", "other "}},
        {"\tOK", false, {"other \tOK"}},
        {"x\nError=bad\nOK", false, {"other x", "error Error=bad"}},
        {"", false, {"other "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        LineRequest request("http://127.0.0.1/");
        request.continueAfterSuccess = c.continueAfterSuccess;
        request.parseResponse(nullptr, 200, c.body);
        EXPECT_EQ(request.log.get(), c.lines);
    }
}

TEST(AppHttpRequestLinesTest, ServiceIdentifiers) {
    EXPECT_EQ(AppHttpRequest::getServiceIdString(0), "twitter");
    EXPECT_EQ(AppHttpRequest::getServiceIdString(1), "facebook");
    EXPECT_EQ(AppHttpRequest::getServiceIdString(2), "apple");
    EXPECT_EQ(AppHttpRequest::getServiceIdString(3), "vesk");
    EXPECT_EQ(AppHttpRequest::getServiceIdString(4), "");
    EXPECT_EQ(AppHttpRequest::getServiceIdString(-1), "");
    int type = -1;
    EXPECT_TRUE(AppHttpRequest::parseServiceIdString("apple", &type));
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(AppHttpRequest::parseServiceIdString("Apple", &type));
    EXPECT_FALSE(AppHttpRequest::parseServiceIdString("", &type));
    EXPECT_FALSE(AppHttpRequest::parseServiceIdString("vesk", nullptr));
    EXPECT_EQ(type, 2);
}

TEST(AppHttpRequestImmediateTest, AnswersAreReadInTheCallingWorkerThread) {
    RequestServer server;
    LineRequest request(server.url("/ok"));
    request.continueAfterSuccess = true;
    bool result = false;
    std::thread::id worker;
    std::thread thread([&] {
        worker = std::this_thread::get_id();
        result = request.startImmediate();
    });
    thread.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(request.log.get(), (std::vector<std::string>{"start", "success OK", "other ", "other more", "complete"}));
    for (const std::thread::id& id : request.log.getThreads()) {
        EXPECT_EQ(id, worker);
    }
    EXPECT_FALSE(request.isRequesting());
    // The same object runs again once idle.
    EXPECT_TRUE(request.startImmediate());
    EXPECT_EQ(request.log.size(), 10u);
}

TEST(AppHttpRequestImmediateTest, DownloadProgressGrowsToTheTotal) {
    RequestServer server;
    LineRequest request(server.url("/large"));
    request.reportProgress = true;
    EXPECT_TRUE(request.startImmediate());
    // The count is of the bytes on the wire, which the server may have compressed.
    EXPECT_GT(request.lastDownloaded, 0);
    EXPECT_EQ(request.lastDownloaded, request.lastTotal);
    EXPECT_FALSE(request.log.contains("bad progress"));
}

TEST(AppHttpRequestImmediateTest, ErrorLinesAndStatusesOutside2xxFailWithCode97) {
    RequestServer server;
    {
        LineRequest request(server.url("/error-line"));
        EXPECT_FALSE(request.startImmediate());
        EXPECT_EQ(request.log.get(), (std::vector<std::string>{"start", "other Status=1", "error Error=  Quota exceeded",
                                                               "complete without success"}));
    }
    struct Case {
        int status;
        bool takeBodyAsError;
        std::string outcome;
    };
    const Case cases[] = {
        {200, false, "complete"},
        {201, false, "complete"},
        {299, false, "complete"},
        {304, false, "fail 97 304 Not Modified"},
        {404, false, "fail 97 404 Not Found"},
        {500, false, "fail 97 500 Internal Server Error"},
        {500, true, "fail 97 body of 500"},
        {418, false, "fail 97 418 I'm a teapot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        LineRequest request(server.url("/status/" + std::to_string(c.status)));
        request.takeBodyAsError = c.takeBodyAsError;
        request.continueAfterSuccess = true;
        request.startImmediate();
        const std::vector<std::string> log = request.log.get();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().substr(0, c.outcome.size()), c.outcome);
        // A 304 answer has no body.
        const std::string body = c.status == 304 ? "" : "body of " + std::to_string(c.status);
        EXPECT_EQ(request.log.contains("error response " + std::to_string(c.status) + " " + body),
                  c.status < 200 || c.status > 299);
    }
}

TEST(AppHttpRequestImmediateTest, RefusedStartsFailOnceWithTheirText) {
    struct Case {
        std::string url;
        bool prepare;
        std::string preparedMessage;
        bool body;
        std::string failure;
    };
    const Case cases[] = {
        {"http://127.0.0.1/", false, "", true, "fail 97 Failed to start the request."},
        {"http://127.0.0.1/", false, "Name missing", true, "fail 97 Name missing"},
        {"", true, "", true, "fail 97 There is no request URI."},
        {"http://127.0.0.1/", true, "", false, "fail 97 Failed to create the request body."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        LineRequest request(c.url);
        request.prepareResult = c.prepare;
        request.preparedMessage = c.preparedMessage;
        request.bodyResult = c.body;
        EXPECT_FALSE(request.startImmediate());
        EXPECT_EQ(request.log.get(), (std::vector<std::string>{"start", c.failure}));
        request.start();
        EXPECT_EQ(request.log.get(), (std::vector<std::string>{"start", c.failure, "start", c.failure}));
        EXPECT_FALSE(request.isRequesting());
    }
}

TEST(AppHttpRequestImmediateTest, TransportFailuresNameTheTextAndCode) {
    LineRequest request(closedUrl());
    request.preparedMessage = "set before the transfer";
    EXPECT_FALSE(request.startImmediate());
    const std::vector<std::string> log = request.log.get();
    ASSERT_EQ(log.size(), 2u);
    // libcurl's CURLE_COULDNT_CONNECT is 7; its text replaces the earlier one.
    const std::string failure = log[1];
    EXPECT_EQ(failure.rfind("fail 7 ", 0), 0u) << failure;
    EXPECT_EQ(failure.substr(failure.size() - 4), " (7)") << failure;
    EXPECT_EQ(failure.find("set before"), std::string::npos);
    EXPECT_EQ(request.getErrorMessage().toUtf8(), failure.substr(7));
}

TEST(AppHttpRequestImmediateTest, CancelFromAnotherThreadEndsTheTransfer) {
    RequestServer server;
    LineRequest request(server.url("/stall"));
    bool result = true;
    std::thread worker([&] { result = request.startImmediate(); });
    ASSERT_TRUE(server.arrived.wait());
    EXPECT_TRUE(request.isRequesting());
    // Meanwhile a second start is refused.
    EXPECT_FALSE(request.startImmediate());
    request.start();
    request.cancel();
    request.cancel();
    worker.join();
    server.release.open();
    EXPECT_FALSE(result);
    EXPECT_TRUE(request.isCancelled());
    EXPECT_FALSE(request.isRequesting());
    EXPECT_EQ(request.log.get(), (std::vector<std::string>{"start", "will cancel", "cancel"}));
}

TEST(AppHttpRequestImmediateTest, CancelBeforeStartNeverRuns) {
    LineRequest request("http://127.0.0.1:1/");
    request.cancel();
    EXPECT_FALSE(request.startImmediate());
    request.start();
    EXPECT_EQ(request.log.get(), (std::vector<std::string>{"start", "cancel", "start", "cancel"}));
}

TEST(AppHttpRequestImmediateTest, TheServiceHeaderReachesOnlyTheServiceDomain) {
    RequestServer server;
    ServiceSettings settings = ServiceSettings::load();
    settings.domain = String(U"127.0.0.1");
    ApplicationUtil::setServiceSettings(settings);
    ApplicationUtil::initialize();
    LineRequest toService(server.url("/headers"));
    toService.startImmediate();
    EXPECT_TRUE(toService.log.contains("other 4/1/140001/0|1"));
    settings.domain = String(U"service.veskpaint.example");
    ApplicationUtil::setServiceSettings(settings);
    LineRequest elsewhere(server.url("/headers"));
    elsewhere.startImmediate();
    EXPECT_TRUE(elsewhere.log.contains("other |1"));
    ApplicationUtil::setServiceSettings(ServiceSettings::load());
}

class AppHttpRequestAsyncTest : public brelo::testing::ThreadManagerTest {};

TEST_F(AppHttpRequestAsyncTest, ResultsArriveOnTheMainThread) {
    RequestServer server;
    LineRequest request(server.url("/ok"));
    request.start();
    // A second start while the first runs does nothing.
    request.start();
    EXPECT_FALSE(request.startImmediate());
    ASSERT_TRUE(callback.pumpUntil([&] { return request.log.size() == 3; }));
    EXPECT_EQ(request.log.get(), (std::vector<std::string>{"start", "success OK", "complete"}));
    for (const std::thread::id& id : request.log.getThreads()) {
        EXPECT_EQ(id, mainThread);
    }
    EXPECT_FALSE(request.isRequesting());

    LineRequest failing(server.url("/status/404"));
    failing.start();
    ASSERT_TRUE(callback.pumpUntil([&] { return failing.log.size() == 3; }));
    EXPECT_EQ(failing.log.get()[2], "fail 97 404 Not Found");

    LineRequest refused(closedUrl());
    refused.start();
    ASSERT_TRUE(callback.pumpUntil([&] { return refused.log.size() == 2; }));
    EXPECT_EQ(refused.log.get()[1].rfind("fail 7 ", 0), 0u);
}

TEST_F(AppHttpRequestAsyncTest, CancelMidTransferFromAnotherThreadReportsOnlyTheCancel) {
    RequestServer server;
    LineRequest request(server.url("/stall"));
    request.start();
    ASSERT_TRUE(server.arrived.wait());
    std::thread canceller([&] { request.cancel(); });
    canceller.join();
    server.release.open();
    EXPECT_EQ(request.log.get(), (std::vector<std::string>{"start", "will cancel", "cancel"}));
    EXPECT_FALSE(request.isRequesting());
    // Whatever the transfer still posts is dropped.
    callback.pumpUntil([] { return true; });
    EXPECT_EQ(request.log.size(), 3u);
}

TEST_F(AppHttpRequestAsyncTest, ARequestDestroyedWhileRunningHearsNothing) {
    RequestServer server;
    auto request = std::make_unique<LineRequest>(server.url("/stall"));
    request->start();
    ASSERT_TRUE(server.arrived.wait());
    request.reset();
    server.release.open();
    // The transfer ends without anyone to tell; the main thread has nothing to run for it.
    EXPECT_TRUE(callback.pumpUntil([] { return true; }));
}

}  // namespace
}  // namespace veskpaint

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/net/BreloCookieManager.h"
#include "brelo/net/Cookie.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/net/HttpRequestEventListener.h"
#include "brelo/net/PlatformHttpRequestHelper.h"
#include "tests/brelo/net/NetTestSupport.h"
#include "tests/brelo/net/TestWindow.h"
#include "tests/support/ThreadTestSupport.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

// Keeps what a request reports; safe to read from the test thread.
class RecordingListener : public WeakProvider, public HttpRequestEventListener {
public:
    ~RecordingListener() override { setDestroyed<HttpRequestEventListener>(); }

    void onHttpBodyReceived(HttpRequest* request, int32_t status, ByteArrayOutputStream& headers,
                            OutputStream& body) override {
        std::lock_guard<std::mutex> guard(mutex);
        this->status = status;
        if (auto* bytes = dynamic_cast<ByteArrayOutputStream*>(&body)) {
            text.assign(reinterpret_cast<const char*>(bytes->getBuffer()), static_cast<size_t>(bytes->getLength()));
        }
        request->getResponseStatusMessage(&statusMessage);
        request->getResponseContentType(&contentType);
        headerLines = request->getResponseHeaderLines();
        deliveredOn = std::this_thread::get_id();
        ++results;
        if (disposeOnResult) {
            request->dispose();
        }
    }
    void onHttpProgressUpdated(HttpRequest*, int receivedBytes, int contentLength) override {
        std::lock_guard<std::mutex> guard(mutex);
        lastReceived = receivedBytes;
        lastContentLength = contentLength;
        ++progressCount;
    }
    void onHttpErrorOccurred(HttpRequest* request, int errorCode, const std::string& message) override {
        std::lock_guard<std::mutex> guard(mutex);
        this->errorCode = errorCode;
        errorMessage = message;
        deliveredOn = std::this_thread::get_id();
        ++results;
        if (disposeOnResult) {
            request->dispose();
        }
    }

    int getResults() {
        std::lock_guard<std::mutex> guard(mutex);
        return results;
    }

    std::mutex mutex;
    int results = 0;
    int32_t status = -1;
    std::string text;
    std::string statusMessage;
    std::string contentType;
    std::vector<std::string> headerLines;
    int errorCode = 0;
    std::string errorMessage;
    int progressCount = 0;
    int lastReceived = -1;
    int lastContentLength = -2;
    bool disposeOnResult = false;
    std::thread::id deliveredOn;
};

std::unique_ptr<HttpRequest> immediateRequest(const std::string& url, RecordingListener& listener) {
    auto request = std::make_unique<HttpRequest>(url, listener.getWeak<HttpRequestEventListener>());
    request->immediateMode = true;
    return request;
}

}  // namespace

TEST(HttpRequestTest, GetDeliversBodyStatusAndHeaders) {
    LocalServer server;
    RecordingListener listener;
    auto request = immediateRequest(server.url("/hello"), listener);
    request->startImmediate();
    EXPECT_EQ(listener.status, 200);
    EXPECT_EQ(request->getResponseCode(), 200);
    EXPECT_EQ(listener.text, "hello");
    EXPECT_EQ(listener.statusMessage, "OK ");
    EXPECT_EQ(listener.contentType, "text/plain");
    ASSERT_FALSE(listener.headerLines.empty());
    EXPECT_EQ(listener.headerLines.front(), "HTTP/1.1 200 OK");
    EXPECT_EQ(listener.headerLines.back(), "");
    EXPECT_FALSE(request->wasCancelled());
}

TEST(HttpRequestTest, SendsEachKindOfBody) {
    LocalServer server;
    TemporaryFolder folder;
    const std::string uploadPath = folder.getPath() + "/upload.txt";
    {
        FILE* file = std::fopen(uploadPath.c_str(), "wb");
        std::fputs("file body", file);
        std::fclose(file);
    }
    static const char kBuffer[] = "BUFFER";
    const struct {
        const char* name;
        std::function<void(HttpRequest&)> configure;
        const char* expected;
    } rows[] = {
        {"multipart",
         [](HttpRequest& r) {
             r.addFormField(std::string("field"), std::string("value"));
             r.addFormBuffer("data", kBuffer, 6, "a.bin");
             r.setPostParameter("ignored", "because the form wins");
         },
         nullptr},
        {"parameters", [](HttpRequest& r) { r.setPostParameter("a b", "c,d"); r.setPostParameter("", "dropped"); },
         "POST\napplication/x-www-form-urlencoded\na%20b=c%2cd"},
        {"raw", [](HttpRequest& r) { r.postBody = "raw text"; }, "POST\napplication/x-www-form-urlencoded\nraw text"},
        {"json",
         [](HttpRequest& r) {
             r.setRequestHeader("Content-Type", "text/plain");
             r.jsonBody = "{\"a\":1}";
         },
         "POST\napplication/json; charset=utf-8\n{\"a\":1}"},
        {"file", [&](HttpRequest& r) { r.setUploadFile(String::fromUtf8Text(uploadPath)); }, "POST\n\nfile body"},
        {"none", [](HttpRequest&) {}, "GET\n\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingListener listener;
        auto request = immediateRequest(server.url("/echo"), listener);
        row.configure(*request);
        request->startImmediate();
        ASSERT_EQ(listener.status, 200) << listener.errorMessage;
        if (row.expected != nullptr) {
            EXPECT_EQ(listener.text, row.expected);
        } else {
            EXPECT_EQ(listener.text.rfind("POST\nmultipart/form-data; boundary=", 0), 0u) << listener.text;
            EXPECT_NE(listener.text.find("field||value\n"), std::string::npos) << listener.text;
            EXPECT_NE(listener.text.find("data|a.bin|BUFFER\n"), std::string::npos) << listener.text;
            EXPECT_EQ(listener.text.find("ignored"), std::string::npos);
        }
    }
}

TEST(HttpRequestTest, MissingUploadFileIsTheFrameworkException) {
    LocalServer server;
    RecordingListener listener;
    auto request = immediateRequest(server.url("/echo"), listener);
    request->setUploadFile(String("/nonexistent/brelo/upload"));
    EXPECT_THROW(request->startImmediate(), Exception);
    EXPECT_EQ(listener.results, 0);
}

TEST(HttpRequestTest, HeadersAreSentSortedWithTheLastValue) {
    RawServer server(RawServer::Behaviour::Answer);
    RecordingListener listener;
    auto request = immediateRequest(server.url("/"), listener);
    request->setRequestHeader("Zeta", "1");
    request->setRequestHeader("Alpha", "first");
    request->setRequestHeader("Mid", "2");
    request->setRequestHeader("Alpha", "second");
    request->setReferer("http://ref.example/");
    request->startImmediate();
    ASSERT_EQ(listener.status, 200);
    const std::string head = server.getRequestHead();
    const size_t alpha = head.find("Alpha: second\r\n");
    const size_t mid = head.find("Mid: 2\r\n");
    const size_t referer = head.find("Referer: http://ref.example/\r\n");
    const size_t zeta = head.find("Zeta: 1\r\n");
    ASSERT_NE(alpha, std::string::npos) << head;
    EXPECT_LT(alpha, mid);
    EXPECT_LT(mid, referer);
    EXPECT_LT(referer, zeta);
    EXPECT_EQ(head.find("first"), std::string::npos);
}

TEST(HttpRequestTest, RedirectsFollowedOnlyWhenAsked) {
    LocalServer server;
    const std::string target = server.url("/hello");
    {
        RecordingListener listener;
        auto request = immediateRequest(server.url("/redirect?to=" + target), listener);
        request->startImmediate();
        EXPECT_EQ(listener.status, 302);
        EXPECT_EQ(listener.text, "moved");
        std::string location;
        EXPECT_TRUE(request->getResponseLocation(&location));
        EXPECT_EQ(location, target);
    }
    {
        RecordingListener listener;
        auto request = immediateRequest(server.url("/redirect?to=/hello"), listener);
        request->followRedirects = true;
        request->startImmediate();
        EXPECT_EQ(listener.status, 200);
        EXPECT_EQ(listener.text, "hello");
        // Only the final response's headers are kept.
        EXPECT_EQ(listener.headerLines.front(), "HTTP/1.1 200 OK");
        EXPECT_FALSE(request->findResponseHeader("Location", nullptr, nullptr));
    }
    {
        RecordingListener listener;
        auto request = immediateRequest(server.url("/redirect?code=303&to=/echo"), listener);
        request->followRedirects = true;
        request->postBody = "payload";
        request->startImmediate();
        EXPECT_EQ(listener.text, "GET\n\n");
    }
    {
        RecordingListener listener;
        auto request = immediateRequest(server.url("/redirect?code=307&to=/echo"), listener);
        request->followRedirects = true;
        request->postBody = "payload";
        request->startImmediate();
        EXPECT_EQ(listener.text, "POST\napplication/x-www-form-urlencoded\npayload");
    }
    {
        RecordingListener listener;
        const std::string twice =
            server.url("/redirect?" + HttpRequest::createQueryString({{"to", server.url("/redirect?to=/hello")}}, false));
        auto request = immediateRequest(twice, listener);
        request->followRedirects = true;
        request->maxRedirects = 1;
        request->startImmediate();
        EXPECT_EQ(listener.errorCode, CURLE_TOO_MANY_REDIRECTS) << listener.status << " " << listener.text;
        EXPECT_EQ(listener.errorMessage, curl_easy_strerror(CURLE_TOO_MANY_REDIRECTS));
    }
}

TEST(HttpRequestTest, ErrorStatusArrivesAsABody) {
    LocalServer server;
    RecordingListener listener;
    auto request = immediateRequest(server.url("/status/404"), listener);
    request->startImmediate();
    EXPECT_EQ(listener.errorCode, 0);
    EXPECT_EQ(listener.status, 404);
    EXPECT_EQ(listener.text, "missing");
    EXPECT_EQ(listener.statusMessage, "Not Found ");
}

TEST(HttpRequestTest, ConnectionFailureAndStallReportLibcurlCodes) {
    int closedPort;
    {
        RawServer gone(RawServer::Behaviour::Answer);
        closedPort = gone.getPort();
    }
    {
        RecordingListener listener;
        auto request = immediateRequest("http://127.0.0.1:" + std::to_string(closedPort) + "/", listener);
        request->startImmediate();
        EXPECT_EQ(listener.errorCode, CURLE_COULDNT_CONNECT);
        EXPECT_EQ(listener.errorMessage, curl_easy_strerror(CURLE_COULDNT_CONNECT));
    }
    {
        RawServer stalling(RawServer::Behaviour::Stall);
        RecordingListener listener;
        auto request = immediateRequest(stalling.url("/"), listener);
        request->setTimeout(1000);
        request->startImmediate();
        EXPECT_EQ(listener.errorCode, CURLE_OPERATION_TIMEDOUT);
        EXPECT_EQ(listener.errorMessage, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
    }
}

TEST(HttpRequestTest, BodiesInMemoryHaveALimit) {
    LocalServer server;
    RecordingListener listener;
    auto request = immediateRequest(server.url("/file?size=100000"), listener);
    request->setMaxMemoryBodyLength(50000);
    request->startImmediate();
    EXPECT_EQ(listener.errorCode, CURLE_WRITE_ERROR);
    EXPECT_NE(listener.errorMessage.find("50000 bytes allowed in memory"), std::string::npos) << listener.errorMessage;

    // A file stream is not held to the memory limit.
    TemporaryFolder folder;
    RecordingListener fileListener;
    auto toFile = immediateRequest(server.url("/file?size=100000"), fileListener);
    toFile->setMaxMemoryBodyLength(50000);
    toFile->setOutputStream(std::make_unique<FileOutputStream>(folder.getFile("body")));
    toFile->startImmediate();
    EXPECT_EQ(fileListener.status, 200);
    toFile.reset();
    EXPECT_EQ(folder.getFile("body").getLength(), 100000);
}

TEST(HttpRequestTest, ProgressCountsTheBodyAgainstContentLength) {
    LocalServer server;
    RecordingListener listener;
    auto request = immediateRequest(server.url("/file?size=300000"), listener);
    request->progressUpdatedEnabled = true;
    request->startImmediate();
    EXPECT_EQ(listener.status, 200);
    EXPECT_GT(listener.progressCount, 0);
    EXPECT_EQ(listener.lastReceived, 300000);
    EXPECT_EQ(listener.lastContentLength, 300000);
    ASSERT_EQ(listener.text.size(), 300000u);
    for (size_t i = 0; i < listener.text.size(); i += 4099) {
        ASSERT_EQ(static_cast<uint8_t>(listener.text[i]), LocalServer::patternByte(i));
    }
}

TEST(HttpRequestTest, HttpsVerifiesCertificateAndHost) {
    const TestCertificates& certificates = TestCertificates::get();
    LocalServer server(certificates.certificateFile, certificates.keyFile);
    HttpRequest::setCertificateAuthorityFileForTesting(certificates.authorityFile);
    {
        RecordingListener listener;
        auto request = immediateRequest(server.url("/hello"), listener);
        request->startImmediate();
        EXPECT_EQ(listener.status, 200) << listener.errorMessage;
        EXPECT_EQ(listener.text, "hello");
    }
    {
        // The certificate names 127.0.0.1, not localhost.
        RecordingListener listener;
        auto request = immediateRequest(server.urlFor("localhost", "/hello"), listener);
        request->startImmediate();
        EXPECT_EQ(listener.results, 1);
        EXPECT_EQ(listener.status, -1);
        EXPECT_EQ(listener.errorCode, CURLE_PEER_FAILED_VERIFICATION);
    }
    HttpRequest::setCertificateAuthorityFileForTesting(certificates.otherAuthorityFile);
    {
        // An authority that did not sign the server's certificate does not trust it.
        RecordingListener listener;
        auto request = immediateRequest(server.url("/hello"), listener);
        request->startImmediate();
        EXPECT_EQ(listener.status, -1);
        EXPECT_EQ(listener.errorCode, CURLE_PEER_FAILED_VERIFICATION);
    }
    HttpRequest::setCertificateAuthorityFileForTesting("");
}

TEST(HttpRequestTest, CookiesTravelThroughTheJarAndStayWithTheirHost) {
    LocalServer server;
    BreloCookieManager jar;
    {
        RecordingListener listener;
        auto request = immediateRequest(server.url("/set-cookie?c=sid%3Dabc%3B%20Path%3D%2F"), listener);
        request->setCookieManager(jar.getWeak<CookieManager>());
        request->startImmediate();
        ASSERT_EQ(listener.status, 200);
    }
    ASSERT_EQ(jar.getAllCookies().size(), 1u);
    EXPECT_EQ(jar.getAllCookies()[0]->getDomain(), String("127.0.0.1"));
    {
        RecordingListener listener;
        auto request = immediateRequest(server.url("/cookie"), listener);
        request->setCookieManager(jar.getWeak<CookieManager>());
        request->startImmediate();
        EXPECT_EQ(listener.text.rfind("sid=abc", 0), 0u) << listener.text;
    }
    auto local = std::make_unique<Cookie>();
    local->setName(String("lh"));
    local->setValue(String("1"));
    local->setDomain(String("localhost"));
    local->setPath(String("/"));
    jar.addCookie(std::move(local));
    {
        // A redirect to another host gets that host's cookies, never the first host's,
        // and no credentials set for the first host.
        RecordingListener listener;
        auto request = immediateRequest(server.url("/redirect?to=" + server.urlFor("localhost", "/cookie")), listener);
        request->setCookieManager(jar.getWeak<CookieManager>());
        request->followRedirects = true;
        request->startImmediate();
        EXPECT_EQ(listener.status, 200);
        EXPECT_EQ(listener.text.rfind("lh=1", 0), 0u) << listener.text;
        EXPECT_EQ(listener.text.find("sid"), std::string::npos) << listener.text;
    }
    {
        RecordingListener listener;
        auto request = immediateRequest(server.url("/redirect?to=" + server.urlFor("localhost", "/headers")), listener);
        request->setRequestHeader("Authorization", "Bearer secret");
        request->setRequestHeader("X-Plain", "kept");
        request->followRedirects = true;
        request->startImmediate();
        EXPECT_EQ(listener.text.find("secret"), std::string::npos) << listener.text;
        EXPECT_NE(listener.text.find("X-Plain: kept"), std::string::npos) << listener.text;
    }
}

TEST(HttpRequestTest, MisuseOfTheTwoModes) {
    HttpRequest asynchronous(std::string("http://127.0.0.1:1/"));
    try {
        asynchronous.startImmediate();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), HttpRequest::kInvalidState);
        EXPECT_EQ(e.getMessage(), String("Must be in immediate mode."));
    }
    HttpRequest immediate(std::string("http://127.0.0.1:1/"));
    immediate.immediateMode = true;
    try {
        immediate.start();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getMessage(), String("Must not be in immediate mode."));
    }
}

class HttpRequestAsyncTest : public ThreadManagerTest {};

TEST_F(HttpRequestAsyncTest, ResultsArriveOnTheMainThread) {
    LocalServer server;
    RecordingListener listener;
    listener.disposeOnResult = true;
    auto* request = new HttpRequest(server.url("/hello"), listener.getWeak<HttpRequestEventListener>());
    request->start();
    ASSERT_TRUE(callback.pumpUntil([&] { return listener.getResults() == 1; }));
    EXPECT_EQ(listener.text, "hello");
    EXPECT_EQ(listener.deliveredOn, mainThread);
}

TEST_F(HttpRequestAsyncTest, ManyConcurrentRequestsAllComplete) {
    LocalServer server;
    constexpr int kCount = 20;
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    for (int i = 0; i < kCount; ++i) {
        listeners.push_back(std::make_unique<RecordingListener>());
        listeners.back()->disposeOnResult = true;
        auto* request = new HttpRequest(server.url("/file?size=" + std::to_string(1000 + i)),
                                        listeners.back()->getWeak<HttpRequestEventListener>());
        request->start();
    }
    ASSERT_TRUE(callback.pumpUntil([&] {
        for (auto& listener : listeners) {
            if (listener->getResults() != 1) {
                return false;
            }
        }
        return true;
    }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(listeners[i]->text.size(), static_cast<size_t>(1000 + i));
    }
}

TEST_F(HttpRequestAsyncTest, CancelDuringAStalledTransferEndsItPromptly) {
    RawServer stalling(RawServer::Behaviour::Stall);
    RecordingListener listener;
    auto* request = new HttpRequest(stalling.url("/"), listener.getWeak<HttpRequestEventListener>());
    request->setTimeout(60000);
    request->start();
    ASSERT_TRUE(stalling.waitForRequest());
    request->cancel();
    // The worker gives up the connection long before the one-minute stall limit.
    ASSERT_TRUE(stalling.waitForClosedConnection());
    request->dispose();
    callback.pumpUntil([] { return true; });
    EXPECT_EQ(listener.getResults(), 0);
}

TEST_F(HttpRequestAsyncTest, WindowHelperDeliversOnTheWindowThreadAndDropsDisposedWork) {
    LocalServer server;
    TestWindow window;
    {
        RecordingListener listener;
        listener.disposeOnResult = true;
        auto* request = new HttpRequest(server.url("/hello"), listener.getWeak<HttpRequestEventListener>());
        request->setRequestHelper(std::make_unique<PlatformHttpRequestHelper>(window.getWeak<HttpWindow>()));
        request->start();
        ASSERT_TRUE(window.pumpUntil([&] { return listener.getResults() == 1; }));
        EXPECT_EQ(listener.text, "hello");
        EXPECT_EQ(listener.deliveredOn, mainThread);
    }
    {
        // The body notification waits in the window's queue when the owner lets the
        // request go: it is withdrawn and never runs.
        RecordingListener listener;
        auto* request = new HttpRequest(server.url("/hello"), listener.getWeak<HttpRequestEventListener>());
        request->setRequestHelper(std::make_unique<PlatformHttpRequestHelper>(window.getWeak<HttpWindow>()));
        request->start();
        ASSERT_TRUE(window.waitForPosts(2));
        request->dispose();
        ASSERT_TRUE(window.pumpUntil([&] { return window.getPendingCount() == 0; }));
        EXPECT_EQ(listener.getResults(), 0);
    }
}

TEST(HttpRequestTest, ResponseInspectionReadsTheLatestHeaders) {
    LocalServer server;
    const struct {
        const char* to;
        std::string expected;
    } locations[] = {
        {"/hello", server.url("/hello")},
        {"sub/page", server.url("/sub/page")},
        {"http://elsewhere.example/x", "http://elsewhere.example/x"},
    };
    for (const auto& row : locations) {
        SCOPED_TRACE(row.to);
        RecordingListener listener;
        auto request = immediateRequest(
            server.url("/redirect?" + HttpRequest::createQueryString({{"to", row.to}}, false)), listener);
        request->startImmediate();
        std::string location;
        ASSERT_TRUE(request->getResponseLocation(&location));
        EXPECT_EQ(location, row.expected);
    }
    const struct {
        const char* query;
        bool found;
        const char* name;
    } names[] = {
        {"size=1&name=f.png", true, "f.png"},
        {"size=1&name=a%20b.png", true, "a b.png"},
        {"size=1&name=a%2520b.png", true, "a b.png"},
        {"size=1", true, "file"},
        {"size=1&name=..", false, ""},
    };
    for (const auto& row : names) {
        SCOPED_TRACE(row.query);
        RecordingListener listener;
        auto request = immediateRequest(server.url(std::string("/file?") + row.query), listener);
        request->startImmediate();
        String name;
        ASSERT_EQ(request->getResponseFileName(&name), row.found);
        if (row.found) {
            EXPECT_EQ(name, String(row.name));
        }
    }
    RecordingListener listener;
    auto request = immediateRequest(server.url("/file?size=1&name=x.bin"), listener);
    request->startImmediate();
    std::vector<std::string> values;
    std::map<std::string, std::string> parameters;
    EXPECT_TRUE(request->findResponseHeader("CONTENT-DISPOSITION", &values, &parameters));
    EXPECT_EQ(values, (std::vector<std::string>{"attachment", "filename=\"x.bin\""}));
    EXPECT_EQ(parameters["filename"], "\"x.bin\"");
    std::string value;
    EXPECT_TRUE(request->getResponseHeaderParameter("content-disposition", "FILENAME", &value, true));
    EXPECT_FALSE(request->getResponseHeaderParameter("content-disposition", "FILENAME", &value, false));
    EXPECT_FALSE(request->findResponseHeader("X-Missing", nullptr, nullptr));
}

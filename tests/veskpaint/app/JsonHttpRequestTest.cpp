#include <gtest/gtest.h>

#include <picojson.h>

#include <string>
#include <vector>

#include "brelo/net/HttpRequest.h"
#include "tests/veskpaint/app/RequestTestSupport.h"
#include "tests/veskpaint/app/ServiceTestServer.h"
#include "veskpaint/app/JsonHttpRequest.h"

namespace veskpaint {
namespace {

using brelo::String;
using testing::NotificationLog;

// Reads {"name": <string>, "count": <number>} the way a careless request would: with the
// typed getters, which throw on a member of another type.
class NameRequest : public JsonHttpRequest {
public:
    explicit NameRequest(std::string urlValue = "http://127.0.0.1/") : url(std::move(urlValue)) {}
    ~NameRequest() override { setDestroyed<brelo::HttpRequestEventListener>(); }

    std::string getRequestUrl() override { return url; }
    bool createRequestBody(brelo::HttpRequest*) override { return true; }
    void parseJsonResponse(const picojson::value& value, int32_t status) override {
        log.add("json " + std::to_string(status));
        if (!value.is<picojson::object>()) {
            errorMessage = String(U"not an object");
            return;
        }
        name = value.get("name").get<std::string>();
        count = value.get("count").get<double>();
        succeeded = true;
    }
    void onJsonParseFailHook(int32_t status) override { log.add("parse fail " + std::to_string(status)); }
    void onErrorResponse(brelo::HttpRequest*, int32_t status, const std::string& body) override {
        takeErrorMessageFromBody(status, body);
    }
    void onRequestStart() override { log.add("start"); }
    void onRequestComplete() override {
        log.add(succeeded ? "complete " + name : "complete failed: " + errorMessage.toUtf8());
    }
    void onRequestFail(String message, int code) override { log.add(NotificationLog::fail(message, code)); }
    void onRequestCancel() override { log.add("cancel"); }

    std::string url;
    NotificationLog log;
    std::string name;
    double count = 0;
};

TEST(JsonHttpRequestTest, AnswersAreParsedOnceAndUnreadableOnesFailWithAFixedText) {
    const std::string parseFailure = "The answer of the server could not be read.\nParse failed";
    EXPECT_EQ(JsonHttpRequest::getParseErrorText().toUtf8(), parseFailure);
    struct Case {
        std::string body;
        bool reachesParser;
        bool succeeds;
    };
    const Case cases[] = {
        {R"({"name": "sky", "count": 3})", true, true},
        {R"({"name": "sky", "count": 1e308})", true, true},
        {"", false, false},
        {"   ", false, false},
        {R"({"name": "sky", "count": 3)", false, false},
        {R"({"name": "sk)", false, false},
        {R"({"name": "sky"} trailing)", false, false},
        {"\xEF\xBB\xBF{}", false, false},
        {R"({"name": "sky", "count": 1e400})", false, false},
        {R"({"name": "sky", "count": -1e999})", false, false},
        {R"([1e400])", false, false},
        {std::string(100000, '['), false, false},
        {R"(5)", true, false},
        {R"("text")", true, false},
        {R"({"name": 7, "count": 3})", false, false},
        {R"({"name": "sky", "count": "3"})", false, false},
        {R"({"count": 3})", false, false},
        {R"({"name": "sky", "count": 123456789012345678901234567890})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        NameRequest request;
        request.prepareRequest();
        request.parseResponse(nullptr, 200, c.body);
        EXPECT_EQ(request.getSucceeded(), c.succeeds);
        if (c.reachesParser && !c.succeeds) {
            EXPECT_EQ(request.getErrorMessage().toUtf8(), "not an object");
        }
        if (!c.succeeds && !c.reachesParser) {
            EXPECT_EQ(request.getErrorMessage().toUtf8(), parseFailure);
            EXPECT_TRUE(request.log.contains("parse fail 200"));
        }
    }
}

TEST(JsonHttpRequestTest, FailedAnswersTakeTheServicesErrorText) {
    struct Case {
        int status;
        std::string body;
        std::string message;  // empty: the status text stays
    };
    const Case cases[] = {
        {503, "Error=  Under maintenance ", "Under maintenance"},
        {503, R"({"message": "Busy"})", "Busy"},
        {500, R"({"message": "Broken"})", "Broken"},
        {500, "Error=not for this status", ""},
        {400, R"({"message": 12})", ""},
        {400, R"(["message"])", ""},
        {400, R"({"message": "cut)", ""},
        {400, R"({"message": 1e400})", ""},
        {500, "{\"message\": \"bad \xC3\"}", "bad \xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        NameRequest request;
        request.prepareRequest();
        request.takeErrorMessageFromBody(c.status, c.body);
        EXPECT_EQ(request.getErrorMessage().toUtf8(), c.message);
    }
}

TEST(JsonHttpRequestTest, ThroughAServerAnswersCompleteOrFail) {
    testing::ServiceTestServer server;
    server.routes().Get("/good", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"name": "sky", "count": 2})", "application/json");
    });
    server.routes().Get("/empty", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("", "application/json");
    });
    server.routes().Get("/busy", [](const httplib::Request&, httplib::Response& response) {
        response.status = 503;
        response.set_content("Error=Come back later", "text/plain");
    });
    server.routes().Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("<html>", "text/html");
    });
    server.start();
    struct Case {
        std::string path;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"/good", {"start", "json 200", "complete sky"}},
        {"/empty",
         {"start", "parse fail 200", "complete failed: The answer of the server could not be read.\nParse failed"}},
        {"/busy", {"start", "fail 97 Come back later"}},
        {"/broken", {"start", "fail 97 500 Internal Server Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        NameRequest request(server.url(c.path));
        request.startImmediate();
        EXPECT_EQ(request.log.get(), c.log);
    }
}

}  // namespace
}  // namespace veskpaint

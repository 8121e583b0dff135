#include <gtest/gtest.h>

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/util/StringUtil.h"
#include "tests/veskpaint/shell/request/RegistrationServer.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/shell/RegisterDeviceTokenRequest.h"
#include "veskpaint/shell/RegisterDeviceTokenRequestListener.h"

namespace veskpaint {
namespace {

using brelo::String;

using testing::RegistrationServer;

class LocalRequest : public RegisterDeviceTokenRequest, public RegisterDeviceTokenRequestListener {
public:
    explicit LocalRequest(std::string base) : RegisterDeviceTokenRequest(this), base(std::move(base)) {}
    std::string getRequestUrl() override { return base + kPath; }
    void onRegisterDeviceTokenRequestSuccess(RegisterDeviceTokenRequest*) override { outcomes.push_back("success"); }
    void onRegisterDeviceTokenRequestFail(RegisterDeviceTokenRequest*, const String& message) override {
        outcomes.push_back("fail " + message.toUtf8());
    }
    void onRegisterDeviceTokenRequestCancel(RegisterDeviceTokenRequest*) override { outcomes.push_back("cancel"); }

    std::string base;
    std::vector<std::string> outcomes;
};

TEST(RegisterDeviceTokenRequestTest, SendsTheFieldsAndReadsTheAnswer) {
    ApplicationUtil::initialize();
    RegistrationServer server;
    LocalRequest request(server.base());
    request.terminalId = String(U"0f8fad5b-d9cb-469f-a165-70867728950e");
    request.fcmToken = String(U"fcm token/ü");
    request.pushOnPublish = true;
    request.pushOnComment = true;
    request.pushOnSystemNews = true;
    EXPECT_TRUE(request.startImmediate());
    EXPECT_EQ(std::vector<std::string>{"success"}, request.outcomes);
    String language = ApplicationUtil::getLanguage();
    const std::map<std::string, std::string> expected = {
        {"terminalID", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"platformType", "4"},
        {"appliType", "1"},
        {"deviceToken", ""},
        {"fcmToken", "fcm token/ü"},
        {"pushOnPublish", "yes"},
        {"pushOnArtLike", "no"},
        {"pushOnComment", "yes"},
        {"pushOnArtArtistComment", "no"},
        {"pushOnSystemNews", "yes"},
        {"lang", language.empty() ? "en" : language.toUtf8()},
        {"agree", "true"},
    };
    EXPECT_EQ(expected, server.fields) << server.contentType;
}

TEST(RegisterDeviceTokenRequestTest, AnswersAndRefusalsReachTheListener) {
    ApplicationUtil::initialize();
    RegistrationServer server;
    struct Case {
        const char* name;
        std::string answer;
        int status;
        bool succeeded;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"OK after other lines", "Status=1\r\nOK done\r\n", 200, true, "success"},
        {"error line", "Error=Unknown terminal\r\nOK\r\n", 200, false, "fail Unknown terminal"},
        {"UTF-8 error text", "Error=端末が不明です\r\n", 200, false, "fail 端末が不明です"},
        {"neither line", "Hello\r\n", 200, false, "fail "},
        {"empty body", "", 200, false, "fail "},
    };
    for (const Case& c : cases) {
        server.setAnswer(c.answer, c.status);
        LocalRequest request(server.base());
        request.terminalId = String(U"terminal");
        EXPECT_EQ(c.succeeded, request.startImmediate()) << c.name;
        EXPECT_EQ(std::vector<std::string>{c.outcome}, request.outcomes) << c.name;
    }

    // A server error is a failure with the base's message.
    server.setAnswer("busy", 503);
    LocalRequest unavailable(server.base());
    unavailable.terminalId = String(U"terminal");
    EXPECT_FALSE(unavailable.startImmediate());
    ASSERT_EQ(1u, unavailable.outcomes.size());
    EXPECT_EQ(0u, unavailable.outcomes[0].rfind("fail 503", 0)) << unavailable.outcomes[0];

    // Nothing reaches the service without a terminal id or with a token in byte form.
    const int before = server.requests;
    const std::string invalid =
        "fail " + brelo::StringUtil::localize(String(U"Brelo_Error_General_Invalid_Parameter")).toUtf8();
    LocalRequest anonymous(server.base());
    EXPECT_FALSE(anonymous.startImmediate());
    EXPECT_EQ(std::vector<std::string>{invalid}, anonymous.outcomes);
    LocalRequest bytes(server.base());
    bytes.terminalId = String(U"terminal");
    bytes.deviceToken = {1, 2};
    EXPECT_FALSE(bytes.startImmediate());
    EXPECT_EQ(std::vector<std::string>{invalid}, bytes.outcomes);
    EXPECT_EQ(before, server.requests);
}

}  // namespace
}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <string>

#include "veskpaint/app/AppHttpRequest.h"

namespace picojson {
class value;
}

namespace veskpaint {

// The base of the service requests whose successful answer is one JSON document: the whole
// body is parsed once and the value handed to the concrete request. An answer that does not
// parse completes the request unsuccessfully with a fixed text.
class JsonHttpRequest : public AppHttpRequest {
public:
    static constexpr char32_t kParseErrorKey[] = U"Account_AuthErrorParseResponse";
    static constexpr char32_t kParseFailedText[] = U"Parse failed";

    JsonHttpRequest() = default;
    ~JsonHttpRequest() override = default;

    std::string getSuccessPrefix() override;
    void parseResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) override;
    bool onSuccessLine(std::string line) override;
    bool onErrorLine(std::string line) override;
    virtual void onJsonResponse(const picojson::value& value, int32_t status);
    // Reads the answer: sets succeeded and, on a failure it detects, errorMessage.
    virtual void parseJsonResponse(const picojson::value& value, int32_t status) = 0;
    virtual void onJsonParseFail(int32_t status);
    virtual void onJsonParseFailHook(int32_t status) {}

    // The text of the parse failure: the localized key's text, a line feed, "Parse failed".
    static brelo::String getParseErrorText();
    // The service's usual reading of a failed answer: a 503 "Error=" line, else a JSON
    // object's string member "message"; anything else leaves errorMessage as it is.
    void takeErrorMessageFromBody(int32_t status, const std::string& body);
};

}  // namespace veskpaint

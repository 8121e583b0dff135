#include "veskpaint/app/JsonHttpRequest.h"

#include <picojson.h>

#include <exception>

#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/JsonText.h"

namespace veskpaint {

namespace {

constexpr int32_t kServiceUnavailable = 503;

}  // namespace

std::string JsonHttpRequest::getSuccessPrefix() { return std::string(); }

bool JsonHttpRequest::onSuccessLine(std::string line) {
    (void)line;
    return false;
}

bool JsonHttpRequest::onErrorLine(std::string line) {
    (void)line;
    return false;
}

brelo::String JsonHttpRequest::getParseErrorText() {
    return brelo::StringUtil::localize(brelo::String(kParseErrorKey)) + U"\n" + kParseFailedText;
}

void JsonHttpRequest::parseResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) {
    (void)request;
    picojson::value value;
    bool read = JsonText::parse(body, &value);
    if (read) {
        try {
            onJsonResponse(value, status);
        } catch (const std::exception&) {
            // picojson's typed getters throw on a member of the wrong type: an answer of
            // an unexpected shape is an unreadable answer, not a crash of the request thread.
            read = false;
        }
    }
    if (!read) {
        succeeded = false;
        errorMessage = getParseErrorText();
        onJsonParseFail(status);
    }
}

void JsonHttpRequest::onJsonResponse(const picojson::value& value, int32_t status) {
    parseJsonResponse(value, status);
}

void JsonHttpRequest::onJsonParseFail(int32_t status) { onJsonParseFailHook(status); }

void JsonHttpRequest::takeErrorMessageFromBody(int32_t status, const std::string& body) {
    if (status == kServiceUnavailable) {
        brelo::String message;
        if (ApplicationUtil::parseErrorText(body, &message)) {
            errorMessage = message;
            return;
        }
    }
    picojson::value value;
    if (!JsonText::parse(body, &value) || !value.is<picojson::object>()) {
        return;
    }
    const picojson::object& object = value.get<picojson::object>();
    const auto found = object.find("message");
    if (found != object.end() && found->second.is<std::string>()) {
        errorMessage = ApplicationUtil::decodeServiceText(found->second.get<std::string>());
    }
}

}  // namespace veskpaint

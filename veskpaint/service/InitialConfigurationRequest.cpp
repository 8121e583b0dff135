#include "veskpaint/service/InitialConfigurationRequest.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "brelo/net/HttpRequest.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/service/InitialConfigurationRequestListener.h"

namespace veskpaint {

using brelo::String;

namespace {

bool holdsHeaderBreak(const String& text) {
    for (char32_t c : text) {
        if (c == U'\r' || c == U'\n' || c == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

InitialConfigurationRequest::InitialConfigurationRequest(InitialConfigurationRequestListener* listener,
                                                         Properties properties, int32_t environment, double last)
    : properties(std::move(properties)), environment(environment), last(last), listener(listener) {}

InitialConfigurationRequest::~InitialConfigurationRequest() {
    setDestroyed<brelo::HttpRequestEventListener>();
}

std::string InitialConfigurationRequest::formatLast(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
        return "0";
    }
    return std::to_string(static_cast<int64_t>(std::trunc(value)));
}

std::string InitialConfigurationRequest::getRequestUrl() {
    return ApplicationUtil::getServiceUrl().toUtf8() + kPath + "?environment=" + std::to_string(environment) +
           "&last=" + formatLast(last);
}

String InitialConfigurationRequest::joinProperties(const Properties& properties) {
    String joined;
    bool first = true;
    for (const auto& [key, value] : properties) {
        // The country code comes from the service: a line break would start a header of its own.
        if (holdsHeaderBreak(key) || holdsHeaderBreak(value)) {
            continue;
        }
        if (!first) {
            joined += U'/';
        }
        first = false;
        joined += key;
        joined += U'=';
        joined += value;
    }
    return joined;
}

std::vector<std::string> InitialConfigurationRequest::splitHeaderPieces(const String& joined) {
    std::vector<std::string> pieces;
    for (size_t offset = 0; offset < joined.size(); offset += kHeaderPieceLength) {
        pieces.push_back(String(joined.substr(offset, kHeaderPieceLength)).toUtf8());
    }
    return pieces;
}

bool InitialConfigurationRequest::createRequestBody(brelo::HttpRequest* request) {
    request->setMaxMemoryBodyLength(kMaxAnswerLength);
    const std::vector<std::string> pieces = splitHeaderPieces(joinProperties(properties));
    for (size_t i = 0; i < pieces.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, kHeaderNameFormat, static_cast<int>(i));
        request->setRequestHeader(name, pieces[i]);
    }
    return true;
}

void InitialConfigurationRequest::parseResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) {
    if (listener == nullptr) {
        return;
    }
    if (status == kNoContentStatus) {
        listener->onInitialConfigurationRequestSuccess(this, false, std::string());
    } else {
        listener->onInitialConfigurationRequestSuccess(this, true, body);
    }
}

void InitialConfigurationRequest::onRequestFail(String message, int code) {
    if (listener != nullptr) {
        listener->onInitialConfigurationRequestFail(this, std::move(message), code);
    }
}

void InitialConfigurationRequest::onRequestCancel() {
    if (listener != nullptr) {
        listener->onInitialConfigurationRequestCancel(this);
    }
}

}  // namespace veskpaint

#include "veskpaint/service/LogEventRequest.h"

#include "brelo/net/HttpRequest.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

LogEventRequest::~LogEventRequest() {
    setDestroyed<brelo::HttpRequestEventListener>();
}

std::string LogEventRequest::getRequestUrl() {
    return ApplicationUtil::getServiceUrl().toUtf8() + kPath;
}

bool LogEventRequest::createRequestBody(brelo::HttpRequest* request) {
    if (request == nullptr) {
        errorMessage = brelo::StringUtil::localize(brelo::String(U"Brelo_Error_General_Invalid_Parameter"));
        return false;
    }
    request->setUploadFile(logFilePath);
    return true;
}

void LogEventRequest::parseResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) {
    succeeded = true;
}

void LogEventRequest::onErrorResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) {
    succeeded = false;
}

}  // namespace veskpaint

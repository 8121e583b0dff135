#include "veskpaint/online/UploadLogRequest.h"

#include <cmath>
#include <limits>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

using brelo::String;

UploadLogRequest::~UploadLogRequest() { setDestroyed<brelo::HttpRequestEventListener>(); }

std::string UploadLogRequest::getRequestUrl() { return ApplicationUtil::getServiceUrl().toUtf8() + kPath; }

void UploadLogRequest::setInvalidParameterError() {
    errorMessage = brelo::StringUtil::localize(String(U"Brelo_Error_General_Invalid_Parameter"));
}

bool UploadLogRequest::prepareRequest() {
    if (!AppHttpRequest::prepareRequest()) {
        return false;
    }
    if (appliVersion.empty() || systemVersion.empty() || fixLog.empty() || fixClass == 0 || !(logDate > 0)) {
        setInvalidParameterError();
        return false;
    }
    return true;
}

bool UploadLogRequest::createRequestBody(brelo::HttpRequest* request) {
    if (request == nullptr) {
        setInvalidParameterError();
        return false;
    }
    std::string terminalId;
    // Only a record that exists already: a sender thread must not load the settings file.
    if (ConfigurationChunk::isConfigurationChunkCreated()) {
        terminalId = ConfigurationChunk::getConfigurationChunk()->getDeviceUuid().toUtf8();
    }
    if (terminalId.empty()) {
        terminalId = kEmptyTerminalId;
    }
    const double milliseconds = std::trunc(logDate * 1000.0);
    const int64_t logMilliseconds =
        milliseconds >= static_cast<double>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                                : static_cast<int64_t>(milliseconds);
    request->setPostParameter("platformType", std::to_string(ApplicationUtil::getPlatformType()));
    request->setPostParameter("appliType", std::to_string(kApplicationType));
    request->setPostParameter("appliVersion", appliVersion.toUtf8());
    request->setPostParameter("deviceName", brelo::DeviceInformation::getOsName().toUtf8());
    request->setPostParameter("systemVersion", systemVersion.toUtf8());
    request->setPostParameter("terminalId", terminalId);
    request->setPostParameter("fixClass", std::to_string(fixClass));
    request->setPostParameter("fixLog", fixLog.toUtf8());
    request->setPostParameter("logDate", String::fromInt64(logMilliseconds).toUtf8());
    return true;
}

bool UploadLogRequest::onSuccessLine(std::string) {
    succeeded = true;
    return true;
}

bool UploadLogRequest::onErrorLine(std::string line) {
    succeeded = false;
    errorMessage = String::fromUtf8Text(line.substr(std::min(line.size(), sizeof kDefaultErrorPrefix - 1)));
    return false;
}

}  // namespace veskpaint

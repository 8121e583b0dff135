#pragma once

#include <cstdint>
#include <string>

#include "brelo/engine/String.h"
#include "veskpaint/app/AppHttpRequest.h"

namespace veskpaint {

// Sends one stored report of the log reporter to the service's repair-log endpoint as a
// URL-encoded form; the answer succeeds with an "OK" line and no "Error=" line.
class UploadLogRequest : public AppHttpRequest {
public:
    static constexpr char kPath[] = "sendVectorFixLog.jsp";
    static constexpr char kEmptyTerminalId[] = "000000000000000000000000000000000000";
    static constexpr int kApplicationType = 1;

    UploadLogRequest() = default;
    ~UploadLogRequest() override;

    std::string getRequestUrl() override;
    bool createRequestBody(brelo::HttpRequest* request) override;
    bool prepareRequest() override;
    std::string getSuccessPrefix() override { return "OK"; }
    bool onSuccessLine(std::string line) override;
    bool onErrorLine(std::string line) override;
    void onRequestStart() override {}
    void onRequestComplete() override {}
    void onRequestFail(brelo::String message, int code) override {}
    void onRequestCancel() override {}

    brelo::String appliVersion;
    brelo::String systemVersion;
    // 0: unset.
    int32_t fixClass = 0;
    brelo::String fixLog;
    // Seconds since 1970; 0: unset.
    double logDate = 0;

private:
    void setInvalidParameterError();
};

}  // namespace veskpaint

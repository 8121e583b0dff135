#pragma once

#include <string>

#include "brelo/engine/String.h"
#include "veskpaint/app/AppHttpRequest.h"

namespace veskpaint {

// POST "logEvent.jsp" with the event log file streamed as the body. It has no listener: the
// caller runs it with startImmediate, which answers whether the service accepted the file.
class LogEventRequest : public AppHttpRequest {
public:
    static constexpr char kPath[] = "logEvent.jsp";

    LogEventRequest() = default;
    ~LogEventRequest() override;

    void setLogFilePath(brelo::String path) { logFilePath = std::move(path); }
    const brelo::String& getLogFilePath() const { return logFilePath; }

    std::string getRequestUrl() override;
    bool createRequestBody(brelo::HttpRequest* request) override;
    std::string getSuccessPrefix() override { return std::string(); }
    // Any 2xx status is an acceptance; the body is not read.
    void parseResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) override;
    void onErrorResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) override;
    bool onSuccessLine(std::string line) override { return false; }
    bool onErrorLine(std::string line) override { return false; }
    void onRequestStart() override {}
    void onRequestComplete() override {}
    void onRequestFail(brelo::String message, int code) override {}
    void onRequestCancel() override {}

private:
    brelo::String logFilePath;
};

}  // namespace veskpaint

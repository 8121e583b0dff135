#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "veskpaint/app/AppHttpRequest.h"

namespace veskpaint {

class InitialConfigurationRequestListener;

// GET "getInitialConfiguration.jsp": the installation's properties travel in numbered
// headers, the last update date the application holds in the query; the service answers
// with the parameters as one JSON object, or 204 when nothing changed.
class InitialConfigurationRequest : public AppHttpRequest {
public:
    static constexpr char kPath[] = "getInitialConfiguration.jsp";
    static constexpr char kHeaderNameFormat[] = "X-InitialConfiguration-%02d";
    // Code points of the joined property text per header.
    static constexpr size_t kHeaderPieceLength = 8000;
    // An answer larger than this is no configuration: the transfer fails instead of
    // filling memory.
    static constexpr int64_t kMaxAnswerLength = 4 * 1024 * 1024;
    static constexpr int32_t kNoContentStatus = 204;

    using Properties = std::unordered_map<brelo::String, brelo::String>;

    InitialConfigurationRequest(InitialConfigurationRequestListener* listener, Properties properties,
                                int32_t environment, double last);
    ~InitialConfigurationRequest() override;

    std::string getRequestUrl() override;
    bool createRequestBody(brelo::HttpRequest* request) override;
    void parseResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) override;
    void onRequestFail(brelo::String message, int code) override;
    void onRequestCancel() override;

    std::string getSuccessPrefix() override { return std::string(); }
    bool onSuccessLine(std::string line) override { return false; }
    bool onErrorLine(std::string line) override { return false; }
    void onRequestStart() override {}
    void onRequestComplete() override {}

    // The joined property text: key "=" value, "/" between two properties, in map order.
    // Properties whose key or value holds CR, LF or NUL are left out.
    static brelo::String joinProperties(const Properties& properties);
    // The header pieces of the joined text, in order.
    static std::vector<std::string> splitHeaderPieces(const brelo::String& joined);
    // The decimal text of the last update date truncated toward zero; 0 for what no
    // 64-bit integer holds.
    static std::string formatLast(double last);

    Properties& getProperties() { return properties; }
    int32_t getEnvironment() const { return environment; }
    double getLast() const { return last; }

private:
    Properties properties;
    int32_t environment;
    double last;
    InitialConfigurationRequestListener* listener;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "veskpaint/app/AppHttpRequest.h"

namespace veskpaint {

class ConfigurationChunk;
class RegisterDeviceTokenRequestListener;

// Tells the online service which push token belongs to this installation and which
// notifications the user wants. The service answers "OK" or an "Error=" line.
class RegisterDeviceTokenRequest : public AppHttpRequest {
public:
    static constexpr char kPath[] = "registDeviceToken.jsp";
    static constexpr int32_t kApplicationType = 1;

    explicit RegisterDeviceTokenRequest(RegisterDeviceTokenRequestListener* listener);
    ~RegisterDeviceTokenRequest() override;

    // Every value from the configuration; nothing for a null one.
    void setParametersFromConfiguration(ConfigurationChunk* configuration);

    std::string getRequestUrl() override;
    bool prepareRequest() override;
    bool createRequestBody(brelo::HttpRequest* request) override;
    std::string getSuccessPrefix() override { return "OK"; }
    bool onSuccessLine(std::string line) override;
    bool onErrorLine(std::string line) override;
    void onRequestStart() override {}
    void onRequestComplete() override;
    void onRequestFail(brelo::String message, int code) override;
    void onRequestCancel() override;

    brelo::String terminalId;
    // In byte form, of another platform's notification service: never sent from here.
    std::vector<uint8_t> deviceToken;
    brelo::String fcmToken;
    bool pushOnPublish = false;
    bool pushOnArtLike = false;
    bool pushOnComment = false;
    bool pushOnArtArtistComment = false;
    bool pushOnSystemNews = false;

private:
    void failWithInvalidParameter();

    RegisterDeviceTokenRequestListener* listener;
};

}  // namespace veskpaint

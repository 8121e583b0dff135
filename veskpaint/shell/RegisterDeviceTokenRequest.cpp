#include "veskpaint/shell/RegisterDeviceTokenRequest.h"

#include "brelo/net/HttpRequest.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/shell/RegisterDeviceTokenRequestListener.h"

namespace veskpaint {

using brelo::String;

namespace {

String yesNo(bool value) {
    return String(value ? U"yes" : U"no");
}

}  // namespace

RegisterDeviceTokenRequest::RegisterDeviceTokenRequest(RegisterDeviceTokenRequestListener* listener)
    : listener(listener) {}

RegisterDeviceTokenRequest::~RegisterDeviceTokenRequest() {
    setDestroyed<brelo::HttpRequestEventListener>();
    cancel();
}

void RegisterDeviceTokenRequest::setParametersFromConfiguration(ConfigurationChunk* configuration) {
    if (configuration == nullptr) {
        return;
    }
    terminalId = configuration->getDeviceUuid();
    const HeldBytes stored = configuration->getPushDeviceToken();
    deviceToken.clear();
    if (stored.data && stored.length > 0) {
        deviceToken.assign(stored.data.get(), stored.data.get() + stored.length);
    }
    fcmToken = configuration->getFCMToken();
    pushOnPublish = configuration->getNoticePublish();
    pushOnArtLike = configuration->getNoticeArtLike();
    pushOnComment = configuration->getNoticeComment();
    pushOnArtArtistComment = configuration->getNoticeArtArtistComment();
    pushOnSystemNews = configuration->getNoticeSystemNews();
}

std::string RegisterDeviceTokenRequest::getRequestUrl() {
    return ApplicationUtil::getServiceUrl().toUtf8() + kPath;
}

void RegisterDeviceTokenRequest::failWithInvalidParameter() {
    errorMessage = brelo::StringUtil::localize(String(U"Brelo_Error_General_Invalid_Parameter"));
}

bool RegisterDeviceTokenRequest::prepareRequest() {
    AppHttpRequest::prepareRequest();
    if (terminalId.empty()) {
        failWithInvalidParameter();
        return false;
    }
    return true;
}

bool RegisterDeviceTokenRequest::createRequestBody(brelo::HttpRequest* request) {
    if (request == nullptr) {
        failWithInvalidParameter();
        return false;
    }
    request->addFormField(String(U"terminalID"), terminalId);
    request->addFormField(String(U"platformType"), String::fromInt(ApplicationUtil::getPlatformType()));
    request->addFormField(String(U"appliType"), String::fromInt(kApplicationType));
    if (!deviceToken.empty()) {
        failWithInvalidParameter();
        return false;
    }
    request->addFormField(String(U"deviceToken"), String());
    request->addFormField(String(U"fcmToken"), fcmToken);
    request->addFormField(String(U"pushOnPublish"), yesNo(pushOnPublish));
    request->addFormField(String(U"pushOnArtLike"), yesNo(pushOnArtLike));
    request->addFormField(String(U"pushOnComment"), yesNo(pushOnComment));
    request->addFormField(String(U"pushOnArtArtistComment"), yesNo(pushOnArtArtistComment));
    request->addFormField(String(U"pushOnSystemNews"), yesNo(pushOnSystemNews));
    String language = ApplicationUtil::getLanguage();
    if (language.empty()) {
        language = String(U"en");
    }
    request->addFormField(String(U"lang"), language);
    request->addFormField(String(U"agree"), String(U"true"));
    return true;
}

bool RegisterDeviceTokenRequest::onSuccessLine(std::string line) {
    succeeded = true;
    return false;
}

bool RegisterDeviceTokenRequest::onErrorLine(std::string line) {
    succeeded = false;
    const std::string prefix = getErrorPrefix();
    errorMessage = String::fromUtf8Text(line.size() >= prefix.size() ? line.substr(prefix.size()) : std::string());
    return false;
}

void RegisterDeviceTokenRequest::onRequestComplete() {
    if (listener == nullptr) {
        return;
    }
    if (succeeded) {
        listener->onRegisterDeviceTokenRequestSuccess(this);
    } else {
        listener->onRegisterDeviceTokenRequestFail(this, errorMessage);
    }
}

void RegisterDeviceTokenRequest::onRequestFail(String message, int code) {
    if (listener != nullptr) {
        listener->onRegisterDeviceTokenRequestFail(this, message);
    }
}

void RegisterDeviceTokenRequest::onRequestCancel() {
    if (listener != nullptr) {
        listener->onRegisterDeviceTokenRequestCancel(this);
    }
}

}  // namespace veskpaint

#include <mutex>
#include <optional>
#include <string>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/net/Url.h"
#include "brelo/util/StringUtil.h"
#include "compat/webview2/WebView2.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

namespace {

using brelo::String;

constexpr char32_t kArtPageFormat[] = U"%1$lsart/%2$ls/";
constexpr char32_t kWebViewHeaderFormat[] = U"%1$d/%2$d/%3$d";
constexpr char32_t kStoreReviewFormat[] = U"ms-windows-store://review/?ProductId=%ls";
constexpr char32_t kCcpaPage[] = U"ccpa.jsp";
constexpr char32_t kGdprPage[] = U"gdpr.jsp";
constexpr char32_t kPrivacyPage[] = U"privacy.jsp";
constexpr char32_t kTabletUiType[] = U"tablet";
constexpr char32_t kPhoneUiType[] = U"phone";
constexpr int kHeaderConstantField = 1;
constexpr int kHeaderTrailingField = 0;
constexpr uint32_t kDeviceGroupTabletMask = 0xFF;
constexpr char32_t kReplacementCharacter = 0xFFFD;

struct ServiceSettingsSlot {
    std::mutex mutex;
    std::optional<ServiceSettings> settings;
};

ServiceSettingsSlot& serviceSettingsSlot() {
    static ServiceSettingsSlot instance;
    return instance;
}

bool isHostCharacter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'-' || c == U'.' || c == U'_';
}

// Adds the header unless the request carries one of that name.
void addMissingHeader(ICoreWebView2HttpRequestHeaders* headers, const char16_t* name, const String& value) {
    char16_t* existing = nullptr;
    if (headers->GetHeader(name, &existing) >= 0) {
        CoTaskMemFree(existing);
        return;
    }
    headers->SetHeader(name, value.toUtf16().c_str());
}

}  // namespace

ServiceSettings ApplicationUtil::getServiceSettings() {
    ServiceSettingsSlot& slot = serviceSettingsSlot();
    std::lock_guard<std::mutex> hold(slot.mutex);
    if (!slot.settings) {
        slot.settings = ServiceSettings::load();
    }
    return *slot.settings;
}

void ApplicationUtil::setServiceSettings(const ServiceSettings& settings) {
    ServiceSettingsSlot& slot = serviceSettingsSlot();
    std::lock_guard<std::mutex> hold(slot.mutex);
    slot.settings = settings;
}

bool ApplicationUtil::isServiceHost(const String& host) {
    String domain = getServiceSettings().domain;
    if (domain.empty() || host.empty()) {
        return false;
    }
    String name = host;
    brelo::StringUtil::toLowerCase(name);
    // A fully qualified name with its root dot names the same host.
    if (name.back() == U'.') {
        name.pop_back();
    }
    if (name.empty() || name.front() == U'.') {
        return false;
    }
    // Only plain host names: "@", "/", "%", spaces and the like mean a text that is not
    // a host, which must not pass as one by its ending.
    for (char32_t c : name) {
        if (!isHostCharacter(c)) {
            return false;
        }
    }
    if (name == domain) {
        return true;
    }
    const String suffix = String(U".") + domain;
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool ApplicationUtil::isServiceUrl(const std::string& url) {
    String host;
    try {
        const brelo::Url parsed(url);
        host = parsed.getHost();
    } catch (const brelo::Exception&) {
        return false;
    }
    return isServiceHost(host);
}

void ApplicationUtil::addServiceHeader(brelo::HttpRequest* request) {
    if (request != nullptr && isServiceUrl(request->getUrl())) {
        request->setRequestHeader(kServiceHeaderName, getServiceHeaderValue());
    }
}

std::string ApplicationUtil::getServiceHeaderValue() {
    return std::to_string(getPlatformType()) + "/" + std::to_string(kHeaderConstantField) + "/" +
           std::to_string(getVersionNumber()) + "/" + std::to_string(kHeaderTrailingField);
}

void ApplicationUtil::addServiceHeaders(const String& host, ICoreWebView2WebResourceRequest* request, bool withUuid) {
    if (host.empty() || request == nullptr || !isServiceHost(host)) {
        return;
    }
    ICoreWebView2HttpRequestHeaders* headers = nullptr;
    const HRESULT result = request->get_Headers(&headers);
    if (result < 0 || headers == nullptr) {
        throw brelo::Exception(kSystemFailure, String(U"Failed to get the header object from the request: ") +
                                                   brelo::ErrorUtil::getStringFromWin32Error(
                                                       static_cast<uint32_t>(result)));
    }
    const String identification = brelo::StringUtil::format(String(kWebViewHeaderFormat), kPlatformType,
                                                            kHeaderConstantField, getVersionNumber());
    addMissingHeader(headers, u"X-VeskPaint", identification);
    const bool tablet = (brelo::DeviceInformation::getDeviceTypeGroup() & kDeviceGroupTabletMask) != 0;
    addMissingHeader(headers, kUiTypeHeaderName, String(tablet ? kTabletUiType : kPhoneUiType));
    if (withUuid) {
        addMissingHeader(headers, kUuidHeaderName, getDeviceUuid());
    }
    headers->Release();
}

String ApplicationUtil::getServiceUrl() { return getServiceSettings().baseUrl; }

String ApplicationUtil::getArtPageUrl(int artId) {
    return brelo::StringUtil::format(String(kArtPageFormat), getServiceUrl().c_str(), String::fromInt(artId).c_str());
}

String ApplicationUtil::getPrivacyPolicyUrl() {
    const char32_t* page = kPrivacyPage;
    if (isUsRegion()) {
        page = kCcpaPage;
    } else if (getRegionType() == kRegionGdpr) {
        page = kGdprPage;
    }
    return getServiceUrl() + page;
}

String ApplicationUtil::getSupportUrl() {
    const String format = getServiceSettings().supportUrlFormat;
    if (format.empty()) {
        return format;
    }
    return brelo::StringUtil::format(format, getLanguage().c_str());
}

String ApplicationUtil::getStoreReviewUrl() {
    const String productId = getServiceSettings().storeProductId;
    if (productId.empty()) {
        return productId;
    }
    return brelo::StringUtil::format(String(kStoreReviewFormat), productId.c_str());
}

String ApplicationUtil::getFacebookApplicationId() { return getServiceSettings().facebookApplicationId; }

bool ApplicationUtil::isNativeUrl(const String& url) {
    const String prefix(kNativeUrlPrefix);
    return url.size() >= prefix.size() && url.compare(0, prefix.size(), prefix) == 0;
}

bool ApplicationUtil::parseErrorText(const std::string& text, String* outMessage) {
    if (text.rfind(kErrorTextPrefix, 0) != 0) {
        return false;
    }
    if (outMessage != nullptr) {
        *outMessage = brelo::StringUtil::trim(decodeServiceText(text.substr(sizeof kErrorTextPrefix - 1)));
    }
    return true;
}

String ApplicationUtil::decodeServiceText(const std::string& bytes) {
    try {
        return String::fromUtf8Text(bytes);
    } catch (const brelo::Exception&) {
        // Decoded sequence by sequence below.
    }
    String text;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + length <= bytes.size()) {
            try {
                text += String::fromUtf8Text(bytes.substr(i, length));
                i += length;
                continue;
            } catch (const brelo::Exception&) {
                // Not a sequence: replaced below.
            }
        }
        text.push_back(kReplacementCharacter);
        ++i;
    }
    return text;
}

}  // namespace veskpaint

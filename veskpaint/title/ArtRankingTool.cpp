#include "veskpaint/title/ArtRankingTool.h"

#include <algorithm>
#include <new>
#include <sstream>
#include <utility>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/ArtRankingParser.h"
#include "veskpaint/title/ArtRankingToolListener.h"

namespace veskpaint {

using brelo::String;

namespace {

constexpr int32_t kTimeout = 30000;
constexpr int32_t kMaxRedirects = 10;

const char* modeText(int32_t mode) {
    switch (mode) {
        case 0:
            return "default";
        case 1:
            return "daily";
        case 2:
            return "weekly";
        case 3:
            return "monthly";
        default:
            return "";
    }
}

bool isTablet() {
    // The desktop counts as a large-screen device class.
    return (brelo::DeviceInformation::getDeviceTypeGroup() & 1U) != 0 ||
           brelo::DeviceInformation::getDeviceTypeCategory() == brelo::DeviceInformation::kCategoryWindows;
}

bool statisticsSent(ConfigurationChunk* configuration) {
    return configuration->getIsStatisticsSent() && configuration->getUserCountry() == ApplicationUtil::getCountryCode();
}

}  // namespace

ArtRankingTool::ArtRankingTool() = default;

ArtRankingTool::~ArtRankingTool() {
    dispose(thumbnailRequest);
    dispose(rankingRequest);
}

void ArtRankingTool::dispose(brelo::HttpRequest*& request) {
    if (request != nullptr) {
        request->dispose();
        request = nullptr;
    }
}

std::string ArtRankingTool::createRankingDataUrl(int32_t mode, int32_t size, int32_t newsCount, const String& language,
                                                 const String& device, int32_t categoryId) {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    std::unordered_map<std::string, std::string> pairs;
    pairs["mode"] = modeText(mode);
    if (size > 0) {
        pairs["size"] = std::to_string(size);
    }
    if (newsCount > 0) {
        pairs["news"] = std::to_string(newsCount);
    }
    if (!language.empty()) {
        pairs["lang"] = language.toUtf8();
    }
    if (!device.empty()) {
        pairs["device"] = device.toUtf8();
    }
    pairs["category"] = std::to_string(categoryId);
    pairs["appVersion"] = std::to_string(ApplicationUtil::getVersionNumber());
    pairs["platformType"] = "windows";
    pairs["deviceType"] = isTablet() ? "tablet" : "smartphone";
    pairs["terminalID"] = configuration->getDeviceUuid().toUtf8();
    pairs["country"] = ApplicationUtil::getCountryCode().toUtf8();
    pairs["isAgreeAnalytics"] = String::fromBool(configuration->getProvideAnalyticsData()).toUtf8();
    if (!statisticsSent(configuration)) {
        pairs["platformType2"] = std::to_string(ApplicationUtil::getPlatformType());
        pairs["appliType"] = "1";
        pairs["consentAge"] = std::to_string(configuration->getPrivacyConfirmedAge());
    }
    return ApplicationUtil::getServiceUrl().toUtf8() + kPath + "?" + brelo::HttpRequest::createQueryString(pairs, false);
}

brelo::HttpRequest* ArtRankingTool::createRequest(const std::string& url) {
    auto request = std::make_unique<brelo::HttpRequest>(url);
    request->setTimeout(kTimeout);
    request->followRedirects = true;
    request->maxRedirects = kMaxRedirects;
    ApplicationUtil::addServiceHeader(request.get());
    request->setEventListener(getWeak<brelo::HttpRequestEventListener>());
    return request.release();
}

void ArtRankingTool::requestRankingData(int32_t mode, int32_t size, int32_t newsCount, const String& language,
                                        const String& device, int32_t categoryId) {
    if (requestState == kStateRequesting) {
        return;
    }
    requestState = kStateRequesting;
    errorMessage.clear();
    rankingRequest = createRequest(createRankingDataUrl(mode, size, newsCount, language, device, categoryId));
    rankingRequest->start();
    notify([this](ArtRankingToolListener* listener) { listener->onArtRankingRequestStart(this); });
}

void ArtRankingTool::cancelRankingRequest() {
    if (requestState != kStateRequesting || rankingRequest == nullptr) {
        return;
    }
    rankingRequest->cancel();
    dispose(rankingRequest);
    requestState = kStateCancelled;
    notify([this](ArtRankingToolListener* listener) { listener->onArtRankingRequestCancel(this); });
}

void ArtRankingTool::clearRankingData() {
    if (!arts.empty() || !news.empty()) {
        releaseThumbnails();
    }
    arts.clear();
    news.clear();
    requestState = kStateNone;
    rankingMode = 0;
}

void ArtRankingTool::addArtRankingToolListener(const brelo::Weak<ArtRankingToolListener>& listener) {
    ArtRankingToolListener* target = listener.get();
    if (target == nullptr) {
        return;
    }
    for (const auto& entry : listeners) {
        if (entry.get() == target) {
            return;
        }
    }
    listeners.push_back(listener);
}

void ArtRankingTool::removeArtRankingToolListener(const brelo::Weak<ArtRankingToolListener>& listener) {
    ArtRankingToolListener* target = listener.get();
    if (target == nullptr) {
        return;
    }
    auto found = std::find_if(listeners.begin(), listeners.end(),
                              [target](const brelo::Weak<ArtRankingToolListener>& entry) { return entry.get() == target; });
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

void ArtRankingTool::notify(const std::function<void(ArtRankingToolListener*)>& call) {
    const std::vector<brelo::Weak<ArtRankingToolListener>> copy = listeners;
    for (const auto& entry : copy) {
        if (auto locked = entry.lock()) {
            call(locked.get());
        }
    }
}

RankingArt* ArtRankingTool::getArt(int32_t index) const {
    return index >= 0 && index < getArtCount() ? arts[static_cast<size_t>(index)].get() : nullptr;
}

RankingNews* ArtRankingTool::getNews(int32_t index) const {
    return index >= 0 && index < getNewsCount() ? news[static_cast<size_t>(index)].get() : nullptr;
}

void ArtRankingTool::onHttpBodyReceived(brelo::HttpRequest* request, int32_t status,
                                        brelo::ByteArrayOutputStream& headers, brelo::OutputStream& body) {
    const bool ranking = request != nullptr && request == rankingRequest;
    const bool thumbnail = request != nullptr && request == thumbnailRequest;
    if (!ranking && !thumbnail) {
        return;
    }
    const String url = String::fromUtf8Text(request->getUrl());
    if (status >= 200 && status <= 299) {
        auto* bytes = dynamic_cast<brelo::ByteArrayOutputStream*>(&body);
        if (ranking) {
            onRankingDataReceived(request, url, status, headers, bytes);
        } else {
            onThumbnailDataReceived(request, url, status, headers, bytes);
        }
        return;
    }
    std::string reason;
    request->getResponseStatusMessage(&reason);
    // The status line's own line end is no part of the phrase.
    while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\r' || reason.back() == '\n')) {
        reason.pop_back();
    }
    const String message = String::fromInt(status) + U" " + String::fromUtf8Text(reason);
    if (ranking) {
        onRankingRequestFailed(request, url, message);
    } else {
        onThumbnailRequestFailed(request, url, message);
    }
}

void ArtRankingTool::onHttpErrorOccurred(brelo::HttpRequest* request, int errorCode, const std::string& message) {
    const bool ranking = request != nullptr && request == rankingRequest;
    const bool thumbnail = request != nullptr && request == thumbnailRequest;
    if (!ranking && !thumbnail) {
        return;
    }
    const String url = String::fromUtf8Text(request->getUrl());
    const String text = message.empty() ? String::fromInt(errorCode) : String::fromUtf8Text(message);
    if (ranking) {
        onRankingRequestFailed(request, url, text);
    } else {
        onThumbnailRequestFailed(request, url, text);
    }
}

void ArtRankingTool::onRankingDataReceived(brelo::HttpRequest* request, const String& url, long status,
                                           brelo::ByteArrayOutputStream& headers, brelo::ByteArrayOutputStream* body) {
    std::string text;
    if (body != nullptr && body->getLength() > 0) {
        text.assign(reinterpret_cast<const char*>(body->getBuffer()), static_cast<size_t>(body->getLength()));
    }
    dispose(rankingRequest);
    ArtRankingParser parser;
    bool accepted = false;
    std::istringstream in(text);
    try {
        accepted = parser.parse(in);
    } catch (const brelo::Exception& error) {
        // Text that is not UTF-8 is no ranking either.
        accepted = false;
        errorMessage = brelo::ErrorUtil::getExceptionMessage(error);
    }
    if (!accepted) {
        requestState = kStateInvalidResponse;
        if (!parser.getErrorMessage().empty()) {
            errorMessage = parser.getErrorMessage();
        }
        const String message = errorMessage;
        notify([this, message](ArtRankingToolListener* listener) {
            listener->onArtRankingRequestFail(this, kStateInvalidResponse, message);
        });
        return;
    }
    requestState = kStateLoaded;
    errorMessage.clear();
    rankingMode = parser.getMode();
    arts = parser.takeArts();
    news = parser.takeNews();
    categoryIds = parser.getCategoryIds();
    categoryNames = parser.getCategoryNames();
    defaultCategoryId = parser.getDefaultCategoryId();

    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    bool changed = false;
    if (!configuration->getIsStatisticsSent()) {
        configuration->setIsStatisticsSent(true);
        changed = true;
    }
    const String country = ApplicationUtil::getCountryCode();
    if (configuration->getUserCountry() != country) {
        configuration->setUserCountry(country);
        changed = true;
    }
    if (changed) {
        configuration->saveWithoutThrowing(false);
    }
    notify([this](ArtRankingToolListener* listener) { listener->onArtRankingRequestSuccess(this); });
}

void ArtRankingTool::onRankingRequestFailed(brelo::HttpRequest* request, const String& url, const String& message) {
    requestState = kStateRequestFailed;
    dispose(rankingRequest);
    notify([this, message](ArtRankingToolListener* listener) {
        listener->onArtRankingRequestFail(this, kStateRequestFailed, message);
    });
}

// ---- Thumbnails ----

const ArtRankingTool::RankingThumbnail* ArtRankingTool::findThumbnail(const String& url) const {
    if (url.empty()) {
        return nullptr;
    }
    auto found = thumbnails.find(url);
    return found != thumbnails.end() ? found->second.get() : nullptr;
}

brelo::Texture* ArtRankingTool::getThumbnailTexture(const String& url) const {
    const RankingThumbnail* entry = findThumbnail(url);
    return entry != nullptr && entry->state == kThumbnailLoaded ? entry->texture.get() : nullptr;
}

bool ArtRankingTool::isThumbnailLoading(const String& url) const {
    const RankingThumbnail* entry = findThumbnail(url);
    return entry != nullptr && (entry->state == kThumbnailQueued || entry->state == kThumbnailDownloading);
}

bool ArtRankingTool::isThumbnailLoaded(const String& url) const {
    const RankingThumbnail* entry = findThumbnail(url);
    return entry != nullptr && entry->state == kThumbnailLoaded;
}

bool ArtRankingTool::isThumbnailFailed(const String& url) const {
    const RankingThumbnail* entry = findThumbnail(url);
    return entry != nullptr && entry->state == kThumbnailFailed;
}

void ArtRankingTool::requestThumbnail(const String& url) {
    if (url.empty()) {
        return;
    }
    auto found = thumbnails.find(url);
    if (found == thumbnails.end()) {
        auto entry = std::make_unique<RankingThumbnail>();
        entry->url = url;
        thumbnails.emplace(url, std::move(entry));
    } else {
        RankingThumbnail* entry = found->second.get();
        if (entry->state == kThumbnailQueued || entry->state == kThumbnailDownloading) {
            return;
        }
        if (entry->texture) {
            brelo::Texture* texture = entry->texture.get();
            notify([this, url, texture](ArtRankingToolListener* listener) {
                listener->onArtRankingThumbnailTextureRelease(this, url, texture);
            });
            // A listener may have released everything meanwhile.
            found = thumbnails.find(url);
            if (found == thumbnails.end()) {
                return;
            }
            entry = found->second.get();
            entry->texture.reset();
        }
        entry->state = kThumbnailQueued;
        entry->errorMessage.clear();
    }
    thumbnailQueue.push_back(url);
    if (thumbnailRequest == nullptr) {
        startNextThumbnailDownload();
    }
}

void ArtRankingTool::startNextThumbnailDownload() {
    if (thumbnailQueue.empty()) {
        return;
    }
    const String url = thumbnailQueue.front();
    thumbnailQueue.pop_front();
    auto found = thumbnails.find(url);
    if (found == thumbnails.end()) {
        startNextThumbnailDownload();
        return;
    }
    found->second->state = kThumbnailDownloading;
    thumbnailRequest = createRequest(url.toUtf8());
    thumbnailRequest->start();
    notify([this, url](ArtRankingToolListener* listener) { listener->onArtRankingThumbnailDownloadStart(this, url); });
}

void ArtRankingTool::onThumbnailDataReceived(brelo::HttpRequest* request, const String& url, long status,
                                             brelo::ByteArrayOutputStream& headers,
                                             brelo::ByteArrayOutputStream* body) {
    auto found = thumbnails.find(url);
    if (found != thumbnails.end() && body != nullptr) {
        RankingThumbnail* entry = found->second.get();
        try {
            try {
                brelo::Buffer bytes = body->releaseBuffer();
                entry->texture.reset();
                entry->texture = brelo::GlState::getInstance()->getTextureManager()->createTextureFromBinary(
                    std::move(bytes), false, 0, false, -1.0f, true);
                if (entry->texture && entry->texture->getImage()) {
                    entry->state = kThumbnailLoaded;
                } else {
                    entry->state = kThumbnailFailed;
                    entry->errorMessage = String(kTextureFailedText);
                }
            } catch (const std::bad_alloc&) {
                throw brelo::Exception(brelo::Exception::kOutOfMemory, String(U"Out of memory."));
            }
        } catch (const brelo::Exception& error) {
            entry->state = kThumbnailFailed;
            entry->errorMessage = brelo::ErrorUtil::getExceptionMessage(error);
        }
        if (entry->state == kThumbnailLoaded) {
            brelo::Texture* texture = entry->texture.get();
            notify([this, url, texture](ArtRankingToolListener* listener) {
                listener->onArtRankingThumbnailDownloadSuccess(this, url, texture);
            });
        } else {
            const String message = entry->errorMessage;
            notify([this, url, message](ArtRankingToolListener* listener) {
                listener->onArtRankingThumbnailDownloadFail(this, url, message);
            });
        }
    }
    if (request == thumbnailRequest) {
        dispose(thumbnailRequest);
        startNextThumbnailDownload();
    }
}

void ArtRankingTool::onThumbnailRequestFailed(brelo::HttpRequest* request, const String& url, const String& message) {
    auto found = thumbnails.find(url);
    if (found != thumbnails.end()) {
        found->second->state = kThumbnailFailed;
        found->second->errorMessage = message;
    }
    notify([this, url, message](ArtRankingToolListener* listener) {
        listener->onArtRankingThumbnailDownloadFail(this, url, message);
    });
    if (request == thumbnailRequest) {
        dispose(thumbnailRequest);
        startNextThumbnailDownload();
    }
}

void ArtRankingTool::cancelCurrentThumbnailDownload() {
    if (thumbnailRequest == nullptr) {
        return;
    }
    const String url = String::fromUtf8Text(thumbnailRequest->getUrl());
    thumbnailRequest->cancel();
    dispose(thumbnailRequest);
    thumbnails.erase(url);
    notify([this, url](ArtRankingToolListener* listener) { listener->onArtRankingThumbnailDownloadCancel(this, url); });
    startNextThumbnailDownload();
}

void ArtRankingTool::cancelThumbnailDownloads() {
    const std::deque<String> queued = std::move(thumbnailQueue);
    thumbnailQueue.clear();
    for (const String& url : queued) {
        auto found = thumbnails.find(url);
        if (found == thumbnails.end() || found->second->state != kThumbnailQueued) {
            continue;
        }
        thumbnails.erase(found);
        notify([this, url](ArtRankingToolListener* listener) {
            listener->onArtRankingThumbnailDownloadCancel(this, url);
        });
    }
    cancelCurrentThumbnailDownload();
}

void ArtRankingTool::releaseThumbnails() {
    cancelThumbnailDownloads();
    std::vector<std::pair<String, brelo::Texture*>> loaded;
    for (const auto& [url, entry] : thumbnails) {
        if (entry->state == kThumbnailLoaded && entry->texture) {
            loaded.emplace_back(url, entry->texture.get());
        }
    }
    for (const auto& [url, texture] : loaded) {
        notify([this, url = url, texture = texture](ArtRankingToolListener* listener) {
            listener->onArtRankingThumbnailTextureRelease(this, url, texture);
        });
    }
    thumbnails.clear();
}

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/net/HttpRequestEventListener.h"
#include "veskpaint/title/RankingArt.h"
#include "veskpaint/title/RankingNews.h"

namespace brelo {
class HttpRequest;
class Texture;
}  // namespace brelo

namespace veskpaint {

class ArtRankingToolListener;

// Fetches the ranking of published artworks for the start screen, keeps its records and
// categories, and downloads the records' thumbnails one at a time into textures. Main
// thread only; the requests answer through the main thread's queue.
class ArtRankingTool : public brelo::Object, public brelo::WeakProvider, public brelo::HttpRequestEventListener {
public:
    static constexpr int32_t kStateNone = 0;
    static constexpr int32_t kStateRequesting = 1;
    static constexpr int32_t kStateLoaded = 2;
    static constexpr int32_t kStateRequestFailed = 3;
    static constexpr int32_t kStateInvalidResponse = 4;
    static constexpr int32_t kStateCancelled = 5;

    static constexpr int32_t kThumbnailQueued = 0;
    static constexpr int32_t kThumbnailDownloading = 1;
    static constexpr int32_t kThumbnailLoaded = 2;
    static constexpr int32_t kThumbnailFailed = 3;

    static constexpr char kPath[] = "getArtRankingData.jsp";
    static constexpr char32_t kTextureFailedText[] = U"Failed to register the texture.";

    struct RankingThumbnail {
        brelo::String url;
        int32_t state = kThumbnailQueued;
        std::unique_ptr<brelo::Texture> texture;
        brelo::String errorMessage;
    };

    ArtRankingTool();
    ~ArtRankingTool() override;
    ArtRankingTool(const ArtRankingTool&) = delete;
    ArtRankingTool& operator=(const ArtRankingTool&) = delete;

    // Ignored while a request runs.
    void requestRankingData(int32_t mode, int32_t size, int32_t newsCount, const brelo::String& language,
                            const brelo::String& device, int32_t categoryId);
    void cancelRankingRequest();
    // Records and thumbnails go; the categories stay. Neither cancels nor notifies.
    void clearRankingData();
    void addArtRankingToolListener(const brelo::Weak<ArtRankingToolListener>& listener);
    void removeArtRankingToolListener(const brelo::Weak<ArtRankingToolListener>& listener);

    int32_t getRequestState() const { return requestState; }
    const brelo::String& getErrorMessage() const { return errorMessage; }
    int32_t getRankingMode() const { return rankingMode; }
    int32_t getArtCount() const { return static_cast<int32_t>(arts.size()); }
    RankingArt* getArt(int32_t index) const;
    int32_t getNewsCount() const { return static_cast<int32_t>(news.size()); }
    RankingNews* getNews(int32_t index) const;
    std::vector<int32_t> getCategoryIds() const { return categoryIds; }
    std::vector<std::string> getCategoryNames() const { return categoryNames; }
    int32_t getDefaultCategoryId() const { return defaultCategoryId; }

    // Queues the download of a picture; a loaded one is let go and downloaded anew.
    virtual void requestThumbnail(const brelo::String& url);
    brelo::Texture* getThumbnailTexture(const brelo::String& url) const;
    bool isThumbnailLoading(const brelo::String& url) const;
    bool isThumbnailLoaded(const brelo::String& url) const;
    bool isThumbnailFailed(const brelo::String& url) const;
    void releaseThumbnails();

    static std::string createRankingDataUrl(int32_t mode, int32_t size, int32_t newsCount,
                                            const brelo::String& language, const brelo::String& device,
                                            int32_t categoryId);

    // HttpRequestEventListener.
    void onHttpBodyReceived(brelo::HttpRequest* request, int32_t status, brelo::ByteArrayOutputStream& headers,
                            brelo::OutputStream& body) override;
    void onHttpErrorOccurred(brelo::HttpRequest* request, int errorCode, const std::string& message) override;

protected:
    virtual void onRankingDataReceived(brelo::HttpRequest* request, const brelo::String& url, long status,
                                       brelo::ByteArrayOutputStream& headers, brelo::ByteArrayOutputStream* body);
    virtual void onRankingRequestFailed(brelo::HttpRequest* request, const brelo::String& url,
                                        const brelo::String& message);
    virtual void onThumbnailDataReceived(brelo::HttpRequest* request, const brelo::String& url, long status,
                                         brelo::ByteArrayOutputStream& headers, brelo::ByteArrayOutputStream* body);
    virtual void onThumbnailRequestFailed(brelo::HttpRequest* request, const brelo::String& url,
                                          const brelo::String& message);

private:
    brelo::HttpRequest* createRequest(const std::string& url);
    void startNextThumbnailDownload();
    void cancelCurrentThumbnailDownload();
    void cancelThumbnailDownloads();
    const RankingThumbnail* findThumbnail(const brelo::String& url) const;
    void notify(const std::function<void(ArtRankingToolListener*)>& call);
    // A request let go of: no notification of it reaches the tool any more, and its thread
    // deletes it.
    static void dispose(brelo::HttpRequest*& request);

    std::vector<brelo::Weak<ArtRankingToolListener>> listeners;
    int32_t requestState = kStateNone;
    // Started requests belong to their threads until disposed.
    brelo::HttpRequest* rankingRequest = nullptr;
    brelo::String errorMessage;
    int32_t rankingMode = 0;
    std::vector<std::unique_ptr<RankingArt>> arts;
    std::vector<std::unique_ptr<RankingNews>> news;
    std::vector<int32_t> categoryIds;
    std::vector<std::string> categoryNames;
    int32_t defaultCategoryId = 0;
    std::unordered_map<brelo::String, std::unique_ptr<RankingThumbnail>> thumbnails;
    brelo::HttpRequest* thumbnailRequest = nullptr;
    std::deque<brelo::String> thumbnailQueue;
};

}  // namespace veskpaint

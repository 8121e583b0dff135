#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {
class Texture;
}

namespace veskpaint {

class ArtRankingTool;

// Hears the ranking request and the thumbnail downloads of an ArtRankingTool, on the main
// thread. Textures stay the tool's.
class ArtRankingToolListener {
public:
    virtual ~ArtRankingToolListener() = default;
    virtual void onArtRankingRequestStart(ArtRankingTool* tool) {}
    virtual void onArtRankingRequestSuccess(ArtRankingTool* tool) {}
    // state 3: the request failed; 4: the answer was not a ranking.
    virtual void onArtRankingRequestFail(ArtRankingTool* tool, int32_t state, brelo::String message) {}
    virtual void onArtRankingRequestCancel(ArtRankingTool* tool) {}
    virtual void onArtRankingThumbnailDownloadStart(ArtRankingTool* tool, brelo::String url) {}
    virtual void onArtRankingThumbnailDownloadSuccess(ArtRankingTool* tool, brelo::String url,
                                                      brelo::Texture* texture) {}
    virtual void onArtRankingThumbnailDownloadFail(ArtRankingTool* tool, brelo::String url, brelo::String message) {}
    virtual void onArtRankingThumbnailDownloadCancel(ArtRankingTool* tool, brelo::String url) {}
    // The texture is deleted right after the call.
    virtual void onArtRankingThumbnailTextureRelease(ArtRankingTool* tool, brelo::String url,
                                                     brelo::Texture* texture) {}
};

}  // namespace veskpaint

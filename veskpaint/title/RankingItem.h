#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/gesture/TapGestureListener.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "veskpaint/title/ArtRankingToolListener.h"

namespace brelo {
class FrameLayout;
class HorizontalLayout;
class ImageBox;
class Label;
class Sprite;
class TapGesture;
class Texture;
class WaitIndicator;
}  // namespace brelo

namespace veskpaint {

class ArtRankingTool;
class RankingItemListener;
class TitleTextMetrics;

// One entry of the start screen's ranking carousel: a header row (icon and short text), the
// record's thumbnail fitted into the middle over a light background while it loads, and the
// record's name in up to two lines. The thumbnail is the tool's texture, never a copy; the
// tool says before it deletes one. Main thread only.
class RankingItem : public brelo::VerticalLayout,
                    public ArtRankingToolListener,
                    public brelo::TapGestureListener {
public:
    static constexpr float kHorizontalPadding = 10.0f;
    static constexpr float kHeaderRowHeight = 24.0f;
    static constexpr float kHeaderIconSize = 18.0f;
    static constexpr float kHeaderIconGap = 4.0f;
    static constexpr float kFontSize = 14.0f;
    static constexpr float kNameHeight = 38.0f;
    static constexpr float kWaitIndicatorSize = 24.0f;
    // What the header and the name leave of the item's height for the thumbnail box.
    static constexpr float kTextRowsHeight = 62.0f;
    static constexpr int32_t kPatternTextureId = 2;
    // The proportions assumed for a thumbnail of unknown size until its texture arrives.
    static constexpr float kDefaultThumbnailWidth = 768.0f;
    static constexpr float kDefaultThumbnailHeight = 1024.0f;

    // Null metrics measure with the platform's text services.
    RankingItem(ArtRankingTool* tool, int32_t headerSpriteId, TitleTextMetrics* metrics = nullptr);
    ~RankingItem() override;

    // The thumbnail side limit of a tablet-class device (the desktop is one).
    static float getThumbnailLimit();
    // The box the thumbnail is fitted into for an item size.
    static brelo::Vector getThumbnailBox(const brelo::Vector& itemSize, float limit);
    // The drawn size of an image fitted into a box; (0, 0) for an image without area.
    static brelo::Vector fitImage(const brelo::Vector& imageSize, const brelo::Vector& box);
    // Lines of a name: 1 plus its line breaks, a CR LF pair counting once.
    static int countLines(const brelo::String& text);

    void setRankingItemListener(RankingItemListener* listener) { rankingItemListener = listener; }
    ArtRankingTool* getRankingTool() const { return rankingTool; }

    virtual void updateThumbnailBackground();
    virtual brelo::String getHeaderText() = 0;
    virtual brelo::String getThumbnailUrl() = 0;
    virtual brelo::Vector getThumbnailSize() = 0;
    virtual bool isThumbnailNearest() = 0;
    virtual brelo::String getNameText() = 0;
    virtual void setRankingTool(ArtRankingTool* tool);
    virtual bool isThumbnailLoaded();
    virtual bool isThumbnailFailed();
    // The record's page; null without a record.
    virtual const brelo::String* getLinkUrl() = 0;
    virtual void stopWaitIndicator();
    virtual void startWaitIndicator();
    virtual void updateContents();
    virtual void updateThumbnail();

    void layoutSubComponents() override;

    // ArtRankingToolListener: the thumbnail notifications.
    void onArtRankingThumbnailDownloadSuccess(ArtRankingTool* tool, brelo::String url,
                                              brelo::Texture* texture) override;
    void onArtRankingThumbnailDownloadFail(ArtRankingTool* tool, brelo::String url, brelo::String message) override;
    void onArtRankingThumbnailDownloadCancel(ArtRankingTool* tool, brelo::String url) override;
    void onArtRankingThumbnailTextureRelease(ArtRankingTool* tool, brelo::String url,
                                             brelo::Texture* texture) override;
    // TapGestureListener.
    using brelo::VerticalLayout::onTap;
    void onTap(brelo::TapGesture* gesture, const brelo::Vector& position) override;

    // The parts, for the list and tests; owned by the control tree.
    brelo::HorizontalLayout* getHeaderRow() const { return headerRow; }
    brelo::Sprite* getHeaderIcon() const { return headerIcon; }
    brelo::Label* getHeaderLabel() const { return headerLabel; }
    brelo::FrameLayout* getThumbnailFrame() const { return thumbnailFrame; }
    brelo::FrameLayout* getThumbnailTapArea() const { return thumbnailTapArea; }
    brelo::ImageBox* getThumbnailImageBox() const { return thumbnailImageBox; }
    brelo::WaitIndicator* getWaitIndicator() const { return waitIndicator; }
    brelo::Label* getNameLabel() const { return nameLabel; }
    brelo::TapGesture* getTapGesture() const { return tapGesture; }
    const brelo::String& getShownThumbnailUrl() const { return thumbnailUrl; }
    brelo::Vector getShownThumbnailSize() const { return thumbnailSize; }
    bool getIsThumbnailOpaque() const { return isThumbnailOpaque; }

private:
    void createItemControls(int32_t headerSpriteId);
    void showTexture(brelo::Texture* texture);
    void hideTexture();
    void hideWaitIndicator();
    void updateOpacity(brelo::Texture* texture);
    brelo::Vector measure(const brelo::String& text) const;

    TitleTextMetrics* metrics = nullptr;
    RankingItemListener* rankingItemListener = nullptr;
    ArtRankingTool* rankingTool = nullptr;
    brelo::HorizontalLayout* headerRow = nullptr;
    brelo::Sprite* headerIcon = nullptr;
    brelo::Label* headerLabel = nullptr;
    brelo::Vector headerTextSize;
    brelo::FrameLayout* thumbnailFrame = nullptr;
    brelo::FrameLayout* thumbnailTapArea = nullptr;
    brelo::TapGesture* tapGesture = nullptr;
    brelo::ImageBox* thumbnailImageBox = nullptr;
    brelo::String thumbnailUrl;
    brelo::Vector thumbnailSize;
    bool isThumbnailOpaque = true;
    bool usesNearestFilter = false;
    brelo::WaitIndicator* waitIndicator = nullptr;
    brelo::Label* nameLabel = nullptr;
    brelo::Vector nameTextSize;
};

}  // namespace veskpaint

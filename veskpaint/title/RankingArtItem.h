#pragma once

#include <cstdint>

#include "veskpaint/title/RankingItem.h"

namespace veskpaint {

class RankingArt;

// A ranked artwork in the carousel: its rank in the header, its thumbnail and its name.
class RankingArtItem : public RankingItem {
public:
    static constexpr int32_t kHeaderSprite = 1074;

    explicit RankingArtItem(ArtRankingTool* tool, TitleTextMetrics* metrics = nullptr);
    ~RankingArtItem() override;

    // A different record refreshes the contents; the record stays the tool's.
    void setRecord(RankingArt* value);
    RankingArt* getRecord() const { return record; }

    brelo::String getHeaderText() override;
    brelo::String getThumbnailUrl() override;
    brelo::Vector getThumbnailSize() override;
    bool isThumbnailNearest() override;
    brelo::String getNameText() override;
    const brelo::String* getLinkUrl() override;

private:
    RankingArt* record = nullptr;
};

}  // namespace veskpaint

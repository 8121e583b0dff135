#pragma once

#include <cstdint>

#include "veskpaint/title/RankingItem.h"

namespace veskpaint {

class RankingNews;

// A news entry in the carousel: the news header, its picture and its title.
class RankingNewsItem : public RankingItem {
public:
    static constexpr int32_t kHeaderSprite = 1075;

    explicit RankingNewsItem(ArtRankingTool* tool, TitleTextMetrics* metrics = nullptr);
    ~RankingNewsItem() override;

    // A different record refreshes the contents; the record stays the tool's.
    void setRecord(RankingNews* value);
    RankingNews* getRecord() const { return record; }

    brelo::String getHeaderText() override;
    brelo::String getThumbnailUrl() override;
    brelo::Vector getThumbnailSize() override;
    bool isThumbnailNearest() override { return false; }
    brelo::String getNameText() override;
    const brelo::String* getLinkUrl() override;

private:
    RankingNews* record = nullptr;
};

}  // namespace veskpaint

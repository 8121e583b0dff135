#include "veskpaint/title/RankingNewsItem.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/title/RankingNews.h"

namespace veskpaint {

using brelo::String;
using brelo::StringUtil;

RankingNewsItem::RankingNewsItem(ArtRankingTool* tool, TitleTextMetrics* metrics)
    : RankingItem(tool, kHeaderSprite, metrics) {}

RankingNewsItem::~RankingNewsItem() = default;

void RankingNewsItem::setRecord(RankingNews* value) {
    if (value == record) {
        return;
    }
    record = value;
    updateContents();
}

String RankingNewsItem::getHeaderText() {
    return StringUtil::localize(String(U"Title_RankingNews"));
}

String RankingNewsItem::getThumbnailUrl() {
    return record != nullptr ? record->newsImageUrl : String();
}

brelo::Vector RankingNewsItem::getThumbnailSize() {
    return record != nullptr ? record->newsImageSize : brelo::Vector();
}

String RankingNewsItem::getNameText() {
    return record != nullptr ? record->newsTitle : StringUtil::localize(String(U"Title_RankingNews"));
}

const String* RankingNewsItem::getLinkUrl() {
    return record != nullptr ? &record->newsUrl : nullptr;
}

}  // namespace veskpaint

#include "veskpaint/title/RankingArtItem.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/title/RankingArt.h"

namespace veskpaint {

using brelo::String;
using brelo::StringUtil;

RankingArtItem::RankingArtItem(ArtRankingTool* tool, TitleTextMetrics* metrics)
    : RankingItem(tool, kHeaderSprite, metrics) {}

RankingArtItem::~RankingArtItem() = default;

void RankingArtItem::setRecord(RankingArt* value) {
    if (value == record) {
        return;
    }
    record = value;
    updateContents();
}

String RankingArtItem::getHeaderText() {
    if (record == nullptr) {
        return String();
    }
    return StringUtil::format(StringUtil::localize(String(U"Title_DailyRankingRank")), record->rank);
}

String RankingArtItem::getThumbnailUrl() {
    return record != nullptr ? record->thumbnailUrl : String();
}

brelo::Vector RankingArtItem::getThumbnailSize() {
    return record != nullptr ? record->thumbnailSize : brelo::Vector();
}

bool RankingArtItem::isThumbnailNearest() {
    return record != nullptr && record->thumbnailIsNearest;
}

String RankingArtItem::getNameText() {
    if (record == nullptr) {
        return String();
    }
    // The text tables may write the placeholder either way.
    const String pattern =
        StringUtil::replaceAll(StringUtil::localize(String(U"Title_DailyRankingArtName")), String(U"%@"), String(U"%ls"));
    return StringUtil::format(pattern, record->artName.c_str());
}

const String* RankingArtItem::getLinkUrl() {
    return record != nullptr ? &record->artUrl : nullptr;
}

}  // namespace veskpaint

#pragma once

namespace veskpaint {

class RankingItem;

// Hears taps on the picture of a ranking item (the ranking band of the start screen).
class RankingItemListener {
public:
    virtual ~RankingItemListener() = default;
    virtual void onRankingItemTap(RankingItem* item) {}
};

}  // namespace veskpaint

#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

class ArtRankingList;

// Hears what the user chose in the ranking band: the page of a tapped artwork or news entry.
class ArtRankingListListener {
public:
    virtual ~ArtRankingListListener() = default;
    virtual void onArtRankingListOpenUrl(ArtRankingList* list, brelo::String url) {}
};

}  // namespace veskpaint

#pragma once

#include <cstdint>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"

namespace veskpaint {

// One ranked artwork of the start screen's ranking, as the ranking answer gives it.
class RankingArt : public brelo::Object {
public:
    int32_t artId = 0;
    brelo::String artName;
    int32_t rank = 0;
    // The artwork's page.
    brelo::String artUrl;
    brelo::String thumbnailUrl;
    brelo::Vector thumbnailSize;
    // Draw the thumbnail without smoothing.
    bool thumbnailIsNearest = false;
};

}  // namespace veskpaint

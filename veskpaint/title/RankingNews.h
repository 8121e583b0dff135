#pragma once

#include <cstdint>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"

namespace veskpaint {

// One news entry of the start screen's ranking band, as the ranking answer gives it.
class RankingNews : public brelo::Object {
public:
    int32_t newsId = 0;
    brelo::String newsTitle;
    // The news page.
    brelo::String newsUrl;
    brelo::String newsImageUrl;
    brelo::Vector newsImageSize;
};

}  // namespace veskpaint

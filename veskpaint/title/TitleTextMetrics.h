#pragma once

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"

namespace veskpaint {

// How the start screen measures its texts. The layout only needs widths and line heights, so
// it takes them from here: the platform's text services by default, fixed sizes in tests.
class TitleTextMetrics {
public:
    virtual ~TitleTextMetrics() = default;

    // The drawing size of one line of text.
    virtual brelo::Vector measureText(const brelo::String& text, const brelo::String& fontName, float fontSize) = 0;
    // The line height of the font at that size.
    virtual float getLineHeight(const brelo::String& fontName, float fontSize) = 0;

    // The platform's text measurement; lives for the whole process.
    static TitleTextMetrics* getPlatformMetrics();
};

}  // namespace veskpaint

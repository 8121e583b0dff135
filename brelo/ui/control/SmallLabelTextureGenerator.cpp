#include "brelo/ui/control/SmallLabelTextureGenerator.h"

#include <algorithm>
#include <cmath>

namespace brelo {

SmallLabelTextureGenerator::~SmallLabelTextureGenerator() = default;

std::vector<LabelLine> SmallLabelTextureGenerator::layoutLines(const Vector& maxPixels, LabelDrawingContext& context) {
    const float w = maxPixels.x / scale;
    const float h = maxPixels.y / scale;
    const std::vector<String> paragraphs = getText().splitLines();
    if (w <= 0.0f || h <= 0.0f) {
        actualFontSize = getFontSize();
    } else {
        const float f = std::min(h / static_cast<float>(paragraphs.size()), getFontSize());
        // An odd whole part moves up by one: sizes are tried from an even start.
        const float start = f + static_cast<float>(static_cast<int64_t>(f) % 2);
        float best = start;
        for (const String& paragraph : paragraphs) {
            best = std::min(best, getFittingFontSize(paragraph, getFontName(), Vector(w, h), start, getLineSpacing()));
        }
        actualFontSize = std::max(best, kSmallestFittingFontSize);
    }
    context.textFormat = createTextFormat(getFontName(), actualFontSize * scale);
    return layoutParagraphs(paragraphs, context);
}

}  // namespace brelo

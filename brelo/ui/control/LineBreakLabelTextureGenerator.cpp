#include "brelo/ui/control/LineBreakLabelTextureGenerator.h"

#include <algorithm>
#include <unordered_map>

namespace brelo {

LineBreakLabelTextureGenerator::~LineBreakLabelTextureGenerator() = default;

std::vector<String> LineBreakLabelTextureGenerator::getBreakedLines(const String& text, float width,
                                                                    const String& fontName, float fontSize) {
    if (width >= static_cast<float>(text.size()) * fontSize) {
        return {text};
    }
    std::unordered_map<String, Vector> measured;
    const MeasureFunction measure = [&](const String& piece) {
        auto found = measured.find(piece);
        if (found != measured.end()) {
            return found->second;
        }
        const Vector size = getTextDrawingSize(piece, fontName, fontSize, 0.0f);
        measured.emplace(piece, size);
        return size;
    };
    return wrapSegments(text, width, measure);
}

std::vector<LabelLine> LineBreakLabelTextureGenerator::layoutLines(const Vector& maxPixels,
                                                                   LabelDrawingContext& context) {
    const float w = maxPixels.x / scale;
    const float h = maxPixels.y / scale;
    const std::vector<String> paragraphs = getText().splitLines();
    const float fontSize = getFontSize();
    std::vector<std::pair<String, float>> sized;
    const bool allFit = std::all_of(paragraphs.begin(), paragraphs.end(), [&](const String& paragraph) {
        return static_cast<float>(paragraph.size()) * fontSize <= w;
    });
    for (const String& paragraph : paragraphs) {
        if (allFit || paragraph.empty()) {
            sized.emplace_back(paragraph, fontSize);
            continue;
        }
        for (const String& line : getBreakedLines(paragraph, w, getFontName(), fontSize)) {
            sized.emplace_back(line, getFittingFontSize(line, getFontName(), Vector(w, h), fontSize, 0.0f));
        }
    }
    std::vector<LabelLine> lines;
    float sum = 0.0f;
    float widest = 0.0f;
    for (size_t i = 0; i < sized.size(); ++i) {
        if (i > 0) {
            sum += getLineSpacing();
        }
        LabelLine line = layoutLine(sized[i].first, sum, context, createTextFormat(getFontName(), sized[i].second * scale));
        sum += line.height;
        widest = std::max(widest, line.width);
        lines.push_back(std::move(line));
    }
    textWidth = widest;
    textHeight = sum;
    return lines;
}

}  // namespace brelo

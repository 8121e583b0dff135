#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Microsoft::Graphics::Canvas::Text {

// Break conditions (the platform's values).
constexpr int32_t kCanvasLineBreakNeutral = 0;
constexpr int32_t kCanvasLineBreakCanBreak = 1;
constexpr int32_t kCanvasLineBreakCannotBreak = 2;
constexpr int32_t kCanvasLineBreakMustBreak = 3;

struct CanvasAnalyzedBreak {
    int32_t breakBefore = kCanvasLineBreakNeutral;
    int32_t breakAfter = kCanvasLineBreakNeutral;
};

// Line-break opportunities of a text by the Unicode line-breaking rules (ICU).
class CanvasTextAnalyzer {
public:
    CanvasTextAnalyzer(std::u16string text, int32_t direction) : text(std::move(text)), direction(direction) {}
    // One entry per UTF-16 unit.
    std::vector<CanvasAnalyzedBreak> GetBreakpoints() const;
    // The reading direction the analysis was asked for; line breaks do not depend on it.
    int32_t Direction() const { return direction; }

private:
    std::u16string text;
    int32_t direction;
};

}  // namespace Microsoft::Graphics::Canvas::Text

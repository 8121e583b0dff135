#include "compat/text/CanvasTextAnalyzer.h"

#include <unicode/ubrk.h>

namespace Microsoft::Graphics::Canvas::Text {

std::vector<CanvasAnalyzedBreak> CanvasTextAnalyzer::GetBreakpoints() const {
    const int32_t n = static_cast<int32_t>(text.size());
    std::vector<CanvasAnalyzedBreak> breaks(static_cast<size_t>(n));
    if (n == 0) {
        return breaks;
    }
    for (auto& entry : breaks) {
        entry.breakBefore = kCanvasLineBreakCannotBreak;
        entry.breakAfter = kCanvasLineBreakCannotBreak;
    }
    breaks.front().breakBefore = kCanvasLineBreakNeutral;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* iterator =
        ubrk_open(UBRK_LINE, "", reinterpret_cast<const UChar*>(text.data()), n, &status);
    if (U_FAILURE(status)) {
        return breaks;
    }
    for (int32_t boundary = ubrk_first(iterator); boundary != UBRK_DONE; boundary = ubrk_next(iterator)) {
        if (boundary <= 0) {
            continue;
        }
        const int32_t ruleStatus = ubrk_getRuleStatus(iterator);
        const int32_t condition = ruleStatus >= UBRK_LINE_HARD && ruleStatus < UBRK_LINE_HARD_LIMIT && boundary < n
                                      ? kCanvasLineBreakMustBreak
                                      : kCanvasLineBreakCanBreak;
        breaks[static_cast<size_t>(boundary - 1)].breakAfter = condition;
        if (boundary < n) {
            breaks[static_cast<size_t>(boundary)].breakBefore = condition;
        }
    }
    ubrk_close(iterator);
    return breaks;
}

}  // namespace Microsoft::Graphics::Canvas::Text

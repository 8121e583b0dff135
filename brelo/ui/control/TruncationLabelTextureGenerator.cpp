#include "brelo/ui/control/TruncationLabelTextureGenerator.h"

#include "brelo/util/CharacterUtil.h"

namespace brelo {

namespace {

constexpr const char* kEllipsis = "...";

String truncationCandidate(const String& paragraph, int64_t head, int64_t tail) {
    const int64_t n = static_cast<int64_t>(paragraph.size());
    if (head < 0 || tail < 0 || head + tail >= n) {
        return paragraph;
    }
    size_t headEnd = static_cast<size_t>(head);
    while (headEnd > 0 && CharacterUtil::isWhitespace(paragraph[headEnd - 1])) {
        --headEnd;
    }
    size_t tailStart = static_cast<size_t>(n - tail);
    while (tailStart < static_cast<size_t>(n) && CharacterUtil::isWhitespace(paragraph[tailStart])) {
        ++tailStart;
    }
    String candidate(paragraph.substr(0, headEnd));
    candidate += String(kEllipsis);
    candidate += String(paragraph.substr(tailStart));
    return candidate;
}

}  // namespace

TruncationLabelTextureGenerator::~TruncationLabelTextureGenerator() = default;

String TruncationLabelTextureGenerator::truncate(const String& paragraph, float limit, LabelDrawingContext& context) {
    if (paragraph.empty() || measureWidth(paragraph, *context.textFormat) <= limit) {
        return paragraph;
    }
    const int64_t n = static_cast<int64_t>(paragraph.size());
    const int type = getLabelType();
    int64_t lo = 0;
    int64_t hi = n - 1;
    int64_t bestHead = 0;
    int64_t bestTail = 0;
    while (lo <= hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        int64_t head = mid;
        int64_t tail = 0;
        if (type == kLabelTypeTruncateHead) {
            head = 0;
            tail = mid;
        } else if (type == kLabelTypeTruncateMiddle) {
            tail = mid < n - mid ? mid : n - mid;
        }
        if (measureWidth(truncationCandidate(paragraph, head, tail), *context.textFormat) <= limit) {
            bestHead = head;
            bestTail = tail;
            if (mid >= hi - 1) {
                break;
            }
            lo = mid + 1;
        } else {
            if (mid <= 0) {
                break;
            }
            hi = mid - 1;
        }
    }
    if (n - bestHead - bestTail > 0) {
        return truncationCandidate(paragraph, bestHead, bestTail);
    }
    return paragraph;
}

std::vector<LabelLine> TruncationLabelTextureGenerator::layoutLines(const Vector& maxPixels,
                                                                    LabelDrawingContext& context) {
    std::vector<String> paragraphs = getText().splitLines();
    for (String& paragraph : paragraphs) {
        paragraph = truncate(paragraph, maxPixels.x, context);
    }
    return layoutParagraphs(paragraphs, context);
}

}  // namespace brelo

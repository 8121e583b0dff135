#include "brelo/ui/control/EditableTextChange.h"

#include <algorithm>

#include "brelo/engine/FinallyScope.h"
#include "brelo/util/CharacterUtil.h"

namespace brelo {

namespace {

String changeSlice(const String& text, int from, int to) {
    const int size = static_cast<int>(text.size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    return String(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

// Replaces whatever edit the outputs hold by the whole-text replacement when it does not
// reproduce the new text; runs however the derivation ends.
auto changeSelfCheck(const String& oldText, const String& newText, int* outStart, int* outLength, String* outInserted) {
    return FinallyScope([oldCopy = oldText, newCopy = newText, outStart, outLength, outInserted] {
        if (EditableTextChange::applyEdit(oldCopy, *outStart, *outLength, *outInserted) != newCopy) {
            *outStart = 0;
            *outLength = static_cast<int>(oldCopy.size());
            *outInserted = newCopy;
        }
    });
}

}  // namespace

String EditableTextChange::applyEdit(const String& text, int start, int length, const String& inserted) {
    const int size = static_cast<int>(text.size());
    if (start < 0 || start > size || length < 0) {
        return text;
    }
    String result = text;
    result.replace(static_cast<size_t>(start), static_cast<size_t>(std::min(length, size - start)), inserted);
    return result;
}

void EditableTextChange::checkChangingTextNoIme(const String& oldText, int a, int b, const String& newText, int c,
                                                int d, int* outStart, int* outLength, String* outInserted) {
    if (outStart == nullptr || outLength == nullptr || outInserted == nullptr) {
        return;
    }
    const int f = static_cast<int>(oldText.size());
    const int g = static_cast<int>(newText.size());
    *outStart = 0;
    *outLength = f;
    *outInserted = newText;
    auto check = changeSelfCheck(oldText, newText, outStart, outLength, outInserted);
    if (oldText == newText || a < 0 || a > f || b < 0 || a + b > f || c < 0 || c > g || d < 0 || c + d > g) {
        return;
    }
    if (b > 0) {
        const int k = std::max(0, std::min(g - a, b + g - f));
        *outStart = a;
        *outLength = b;
        *outInserted = changeSlice(newText, a, a + k);
    } else if (a < c) {
        *outStart = a;
        *outLength = b;
        *outInserted = changeSlice(newText, a, c);
    } else if (c < a) {
        const int k = a + (g - f) - c;
        *outStart = c;
        *outLength = a - c;
        *outInserted = k > 0 ? changeSlice(newText, c, c + k) : String();
    } else if (f > g) {
        *outStart = a;
        *outLength = f - g;
        *outInserted = String();
    } else if (g > f) {
        *outStart = c;
        *outLength = 0;
        *outInserted = changeSlice(newText, c, c + g - f);
    }
}

void EditableTextChange::checkChangingTextIme(const String& oldText, const String& newText, int s, int l,
                                              int* outStart, int* outLength, String* outInserted) {
    if (outStart == nullptr || outLength == nullptr || outInserted == nullptr) {
        return;
    }
    const int o = static_cast<int>(oldText.size());
    const int n = static_cast<int>(newText.size());
    *outStart = 0;
    *outLength = o;
    *outInserted = newText;
    auto check = changeSelfCheck(oldText, newText, outStart, outLength, outInserted);
    if (oldText == newText || s < 0 || s > n || l < 0 || s + l > n) {
        return;
    }
    if (o < s) {
        l = s + l;
        s = 0;
    } else {
        for (int i = 0; i < s; ++i) {
            if (oldText[static_cast<size_t>(i)] != newText[static_cast<size_t>(i)]) {
                l += s - i;
                s = i;
                break;
            }
        }
    }
    const String tail = changeSlice(newText, s + l, n);
    if (!tail.empty() && !oldText.endsWith(tail)) {
        return;
    }
    const int tailLength = static_cast<int>(tail.size());
    const String oldMid = changeSlice(oldText, s, s + std::max(0, o - tailLength - s));
    const String newMid = changeSlice(newText, s, s + l);
    const int bigA = static_cast<int>(oldMid.size());
    const int bigB = static_cast<int>(newMid.size());
    if (bigA == 0 && bigB == 0) {
        *outStart = s;
        *outLength = 0;
        *outInserted = changeSlice(newText, s, n);
        return;
    }
    int e = -1;
    for (int i = 0; i < std::max(bigA, bigB); ++i) {
        if (i >= bigA || i >= bigB || oldMid[static_cast<size_t>(i)] != newMid[static_cast<size_t>(i)]) {
            e = i;
            break;
        }
    }
    if (e < 0) {
        return;
    }
    int start = s + e;
    int length = 0;
    int inserted = 0;
    if (e >= bigA || e >= bigB) {
        if (bigA > bigB) {
            *outStart = s + e;
            *outLength = bigA - e;
            *outInserted = String();
            return;
        }
        inserted = bigB - e;
    } else {
        int h = 0;
        for (int j = 0;; ++j) {
            h = bigA - j - e;
            if (j < bigA && j >= bigB) {
                inserted = 0;
                break;
            }
            if (j < bigA && j < bigB &&
                oldMid[static_cast<size_t>(bigA - 1 - j)] != newMid[static_cast<size_t>(bigB - 1 - j)]) {
                inserted = bigB - j - e;
                break;
            }
            if (j >= bigA && j < bigB) {
                inserted = bigB - j - e;
                break;
            }
            if (j + 1 >= std::max(bigA, bigB) - e) {
                h = 0;
                inserted = 0;
                break;
            }
        }
        length = h;
    }
    *outStart = start;
    *outLength = length;
    *outInserted = inserted > 0 && start + inserted <= n ? changeSlice(newText, start, start + inserted) : String();
}

std::pair<int, int> EditableTextChange::utf16RangeFromCodePoints(const String& text, int start, int length) {
    if (start < 0 || length < 0 || static_cast<int64_t>(start) + length > static_cast<int64_t>(text.size())) {
        return {0, 0};
    }
    const auto width = [](char32_t codePoint) { return codePoint < 0x10000 ? 1 : 2; };
    int unitStart = 0;
    int unitLength = 0;
    for (int i = 0; i < start + length; ++i) {
        (i < start ? unitStart : unitLength) += width(text[static_cast<size_t>(i)]);
    }
    return {unitStart, unitLength};
}

std::pair<int, int> EditableTextChange::codePointRangeFromUtf16(const std::u16string& units, int u, int v) {
    const int total = static_cast<int>(units.size());
    u = std::clamp(u, 0, total);
    v = std::clamp(v, 0, total - u);
    const auto beginsCodePoint = [&](int i) {
        return !(CharacterUtil::isLowSurrogate(units[static_cast<size_t>(i)]) && i > 0 &&
                 CharacterUtil::isHighSurrogate(units[static_cast<size_t>(i - 1)]));
    };
    int adjusted = u;
    if (u < total && !beginsCodePoint(u)) {
        adjusted = u - 1;
    }
    int start = 0;
    for (int i = 0; i < adjusted; ++i) {
        start += beginsCodePoint(i) ? 1 : 0;
    }
    int length = 0;
    if (v > 0) {
        for (int i = adjusted; i < u + v; ++i) {
            length += beginsCodePoint(i) ? 1 : 0;
        }
    }
    return {start, length};
}

}  // namespace brelo

#pragma once

#include <string>
#include <utility>

#include "brelo/engine/String.h"

namespace brelo {

// Derives the edit (start, length, inserted; code points of the old text) that turns an old
// text into a new one, from what the platform text box reports: the selections around plain
// typing, or the composed range of an input-method composition. Every derived edit
// reproduces the new text; one that would not becomes the replacement of the whole text.
// Also converts ranges between the text box's UTF-16 units and code points. Pure functions
// on values, for the editable texts and their platform text box.
class EditableTextChange {
public:
    static void checkChangingTextNoIme(const String& oldText, int oldStart, int oldLength, const String& newText,
                                       int newStart, int newLength, int* outStart, int* outLength,
                                       String* outInserted);
    static void checkChangingTextIme(const String& oldText, const String& newText, int start, int length,
                                     int* outStart, int* outLength, String* outInserted);
    // (0, 0) for a range outside the text.
    static std::pair<int, int> utf16RangeFromCodePoints(const String& text, int start, int length);
    // The range is clamped to the text first; a surrogate pair cut by either end belongs to it.
    static std::pair<int, int> codePointRangeFromUtf16(const std::u16string& units, int start, int length);
    // The edit applied to text: min(length, size - start) code points at start replaced.
    static String applyEdit(const String& text, int start, int length, const String& inserted);
};

}  // namespace brelo

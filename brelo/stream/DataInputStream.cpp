#include "brelo/stream/DataInputStream.h"

#include <cstring>
#include <memory>
#include <string>

#include "brelo/engine/Exception.h"

namespace brelo {

namespace {

[[noreturn]] void throwEof(const char32_t* where) {
    String message = U"Detect EOF at DataInputStream::";
    message += where;
    throw Exception(DataInputStream::kEndOfFile, message);
}

[[noreturn]] void throwMalformed(uint64_t detail, const char32_t* text) {
    throw Exception(DataInputStream::kMalformedInput + detail, String(text));
}

bool isContinuation(int32_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Widens bytes from i on, eight at a time, while none is zero or above 0x7F; answers where
// the first wider (or zero) byte, or the last incomplete word, begins.
int32_t widenPlainWords(const uint8_t* bytes, int32_t i, int32_t end, char32_t*& out) {
    char32_t* cursor = out;
    while (i + 8 <= end) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        const uint64_t zeroBytes = (word - 0x0101010101010101ULL) & ~word;
        if (((word | zeroBytes) & 0x8080808080808080ULL) != 0) {
            break;
        }
        for (int32_t k = 0; k < 8; ++k) {
            cursor[k] = static_cast<char32_t>((word >> (8 * k)) & 0xFF);
        }
        cursor += 8;
        i += 8;
    }
    out = cursor;
    return i;
}

// The common text in one tight pass: complete, well-formed groups, no stored U+0000 and
// surrogates only in pairs. Writes at most n code points from `decoded` on and answers how
// many, or -1 at anything else, which the full decoder then handles with its exact errors.
int32_t decodePlain(const uint8_t* bytes, int32_t n, char32_t* decoded) {
    char32_t* cursor = decoded;
    int32_t i = 0;
    while (i < n) {
        i = widenPlainWords(bytes, i, n, cursor);
        // The rest of the run, up to the next wider group.
        while (i < n && bytes[i] - 1u < 0x7Fu) {
            *cursor++ = bytes[i++];
        }
        if (i >= n) {
            break;
        }
        const uint32_t d = bytes[i];
        if ((d & 0xE0) == 0xC0) {
            if (i + 1 >= n || !isContinuation(bytes[i + 1])) {
                return -1;
            }
            const uint32_t unit = ((d & 0x1F) << 6) | (bytes[i + 1] & 0x3Fu);
            if (unit == 0) {
                return -1;
            }
            *cursor++ = unit;
            i += 2;
        } else if ((d & 0xF0) == 0xE0) {
            if (i + 2 >= n || !isContinuation(bytes[i + 1]) || !isContinuation(bytes[i + 2])) {
                return -1;
            }
            const uint32_t unit = ((d & 0x0F) << 12) | ((bytes[i + 1] & 0x3Fu) << 6) | (bytes[i + 2] & 0x3Fu);
            if (unit == 0) {
                return -1;
            }
            if (unit < 0xD800 || unit > 0xDFFF) {
                *cursor++ = unit;
                i += 3;
                continue;
            }
            // A high surrogate directly followed by a low one is one code point.
            if (unit > 0xDBFF || i + 5 >= n || bytes[i + 3] != 0xED || !isContinuation(bytes[i + 4]) ||
                !isContinuation(bytes[i + 5])) {
                return -1;
            }
            const uint32_t low = 0xD000 | ((bytes[i + 4] & 0x3Fu) << 6) | (bytes[i + 5] & 0x3Fu);
            if (low < 0xDC00) {
                return -1;
            }
            *cursor++ = ((unit - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
            i += 6;
        } else {
            return -1;
        }
    }
    return static_cast<int32_t>(cursor - decoded);
}

// The plain decoding into `text`: false, with `text` untouched, where it does not apply.
// Short texts, the bulk of stored ones, decode into a block on the stack and then take one
// allocation of their exact length, with nothing cleared first.
bool decodePlainText(const uint8_t* bytes, int32_t n, String& text) {
    constexpr int32_t kLocalUnits = 256;
    if (n <= kLocalUnits) {
        char32_t local[kLocalUnits];
        const int32_t count = decodePlain(bytes, n, local);
        if (count < 0) {
            return false;
        }
        text = String(local, static_cast<size_t>(count));
        return true;
    }
    String decoded;
    decoded.resize(static_cast<size_t>(n));
    const int32_t count = decodePlain(bytes, n, decoded.data());
    if (count < 0) {
        return false;
    }
    decoded.resize(static_cast<size_t>(count));
    text = std::move(decoded);
    return true;
}

// The decoder of every case, unit by unit with its exact errors: texts cut off by the end of
// the data (`available` < n), stored U+0000, lone surrogates and malformed groups.
String decodeFull(const uint8_t* bytes, int32_t n, int32_t available) {
    String result;
    result.resize(static_cast<size_t>(n));
    char32_t* const decoded = result.data();
    char32_t* out = decoded;
    char16_t pendingHigh = 0;
    auto emit = [&out, &pendingHigh](char16_t unit) {
        if (pendingHigh != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                *out++ = static_cast<char32_t>(((pendingHigh - 0xD800) << 10) + (unit - 0xDC00) + 0x10000);
                pendingHigh = 0;
                return;
            }
            // The unit after a broken high surrogate is lost with it.
            *out++ = 0xFFFD;
            pendingHigh = 0;
            return;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            pendingHigh = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            *out++ = 0xFFFD;
        } else {
            *out++ = unit;
        }
    };
    auto byteAt = [bytes, available](int32_t index) -> int32_t {
        if (index >= available) {
            throwEof(U"readByte()");
        }
        return bytes[index];
    };
    bool ended = false;
    int32_t i = 0;
    while (i < n) {
        // Runs of plain ASCII, the bulk of stored texts.
        if (!ended && pendingHigh == 0) {
            const int32_t end = available < n ? available : n;
            i = widenPlainWords(bytes, i, end, out);
            while (i < end && bytes[i] != 0 && bytes[i] < 0x80) {
                *out++ = bytes[i++];
            }
            if (i >= n) {
                break;
            }
        }
        const int32_t d = byteAt(i);
        char16_t unit;
        if (d < 0x80) {
            unit = static_cast<char16_t>(d);
        } else if ((d & 0xE0) == 0xC0) {
            i += 1;
            if (i >= n) {
                throwMalformed(0, U"Malformed input: partial character of 2bytes pattern at end on DataInputStream::readUTF");
            }
            const int32_t b = byteAt(i);
            if (!isContinuation(b)) {
                throwMalformed(static_cast<uint64_t>(b),
                               U"Malformed input: illegal character of 2bytes pattern on DataInputStream::readUTF");
            }
            unit = static_cast<char16_t>(((d & 0x1F) << 6) | (b & 0x3F));
        } else if ((d & 0xF0) == 0xE0) {
            i += 2;
            if (i >= n) {
                throwMalformed(0, U"Malformed input: partial character of 3bytes patten at end on DataInputStream::readUTF");
            }
            const int32_t b1 = byteAt(i - 1);
            const int32_t b2 = byteAt(i);
            if (!isContinuation(b1) || !isContinuation(b2)) {
                throwMalformed((static_cast<uint64_t>(b1) << 8) | static_cast<uint64_t>(b2),
                               U"Malformed input: illegal character of 3bytes pattern on DataInputStream::readUTF");
            }
            unit = static_cast<char16_t>(((d & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
        } else {
            throwMalformed(static_cast<uint64_t>(d), U"Malformed input: illegal character on DataInputStream::readUTF");
        }
        // A stored U+0000 ends the text; the bytes after it must still be well-formed.
        if (unit == 0) {
            ended = true;
        }
        if (!ended) {
            emit(unit);
        }
        i += 1;
    }
    if (pendingHigh != 0) {
        *out++ = 0xFFFD;
    }
    result.resize(static_cast<size_t>(out - decoded));
    return result;
}

}  // namespace

int32_t DataInputStream::readOne() {
    InputWindow& window = *inWindow;
    if (window.cursor < window.end) {
        return *window.cursor++;
    }
    return in->read();
}

bool DataInputStream::readBoolean() {
    int32_t byte = readOne();
    if (byte < 0) {
        throwEof(U"readBoolean()");
    }
    return byte != 0;
}

int32_t DataInputStream::readByte() {
    int32_t byte = readOne();
    if (byte < 0) {
        throwEof(U"readByte()");
    }
    return byte;
}

void DataInputStream::readRest(uint8_t* buffer, int32_t count, int32_t length) {
    if (count < 0) {
        throwEof(U"readFully()");
    }
    readFully(buffer, count, length - count);
}

void DataInputStream::readFully(uint8_t* buffer, int32_t offset, int32_t length) {
    while (length >= 1) {
        int32_t count = in->read(buffer, offset, length);
        if (count < 0) {
            throwEof(U"readFully()");
        }
        offset += count;
        length -= count;
    }
}

String DataInputStream::readUTF() {
    const int32_t n = readUnsignedShort();
    if (n == 0) {
        return String();
    }
    // Each byte gives at most one code point: the text is decoded straight into its result,
    // which then shrinks to the decoded length without moving. From an in-memory source the
    // bytes are decoded in place.
    InputWindow& window = *inWindow;
    if (window.end - window.cursor >= n) {
        const uint8_t* bytes = window.cursor;
        window.cursor += n;
        String text;
        if (decodePlainText(bytes, n, text)) {
            return text;
        }
        return decodeFull(bytes, n, n);
    }
    // Otherwise the bytes are gathered in one block first; a text cut off by the end of the
    // data is decoded as far as it goes, so that a malformed group before the cut still
    // reports as such.
    constexpr int32_t kLocalBytes = 256;
    uint8_t local[kLocalBytes];
    std::unique_ptr<uint8_t[]> large;
    uint8_t* bytes = local;
    if (n > kLocalBytes) {
        large = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
        bytes = large.get();
    }
    int32_t available = 0;
    while (available < n) {
        const int32_t count = in->read(bytes, available, n - available);
        if (count < 0) {
            break;
        }
        available += count;
    }
    String text;
    if (available == n && decodePlainText(bytes, n, text)) {
        return text;
    }
    return decodeFull(bytes, n, available);
}

int64_t DataInputStream::skipBytes(int64_t count) {
    int64_t skipped = 0;
    while (skipped < count) {
        const int64_t step = in->skip(count - skipped);
        if (step < 1) {
            break;
        }
        skipped += step;
    }
    return skipped;
}

}  // namespace brelo

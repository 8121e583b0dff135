#include "brelo/stream/DataOutputStream.h"

#include <cstring>
#include <memory>

#include "brelo/engine/Exception.h"

namespace brelo {

namespace {

constexpr uint64_t kEncodedTooLong = 0x2001001000000000ULL;

// Measures the modified UTF-8 form and refuses a text too long for its 16-bit count
// before anything is written.
int64_t measureUtf(const std::u16string& units) {
    int64_t total = 0;
    for (char16_t unit : units) {
        total += (unit >= 0x0001 && unit <= 0x007F) ? 1 : unit <= 0x07FF ? 2 : 3;
    }
    if (total > DataOutputStream::kMaxUtfBytes) {
        throw Exception(kEncodedTooLong + static_cast<uint64_t>(total & 0xFFFFFFFF), U"Encoded string too long");
    }
    return total;
}

// Writes each unit's bytes: one-byte units through the one-byte write, others as one block.
void writeUtfUnits(const std::u16string& units, OutputStream& out) {
    for (char16_t unit : units) {
        if (unit >= 0x0001 && unit <= 0x007F) {
            out.write(static_cast<int32_t>(unit));
        } else if (unit <= 0x07FF) {
            const uint8_t bytes[2] = {static_cast<uint8_t>(0xC0 | ((unit >> 6) & 0x1F)),
                                      static_cast<uint8_t>(0x80 | (unit & 0x3F))};
            out.write(bytes, 0, 2);
        } else {
            const uint8_t bytes[3] = {static_cast<uint8_t>(0xE0 | (unit >> 12)),
                                      static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F)),
                                      static_cast<uint8_t>(0x80 | (unit & 0x3F))};
            out.write(bytes, 0, 3);
        }
    }
}

// Encodes the count and the text into `bytes`, which holds six bytes per code point (a
// surrogate pair of three-byte groups) and two for the count, and answers the bytes used.
// A text too long for its count throws before the count is written; a code point UTF-16
// cannot carry answers -1 and is left to the conversion's error path.
int64_t encodeUtf(const String& text, uint8_t* bytes) {
    uint8_t* cursor = bytes + 2;
    const char32_t* next = text.data();
    const char32_t* const last = next + text.size();
    // Runs of plain ASCII, four code points at a time.
    while (last - next >= 4 && next[0] - 1 < 0x7F && next[1] - 1 < 0x7F && next[2] - 1 < 0x7F && next[3] - 1 < 0x7F) {
        cursor[0] = static_cast<uint8_t>(next[0]);
        cursor[1] = static_cast<uint8_t>(next[1]);
        cursor[2] = static_cast<uint8_t>(next[2]);
        cursor[3] = static_cast<uint8_t>(next[3]);
        cursor += 4;
        next += 4;
    }
    for (; next != last; ++next) {
        const char32_t c = *next;
        if (c - 1 < 0x7F) {
            *cursor++ = static_cast<uint8_t>(c);
        } else if (c <= 0x07FF) {
            *cursor++ = static_cast<uint8_t>(0xC0 | ((c >> 6) & 0x1F));
            *cursor++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || (c >= 0xE000 && c <= 0xFFFF)) {
            *cursor++ = static_cast<uint8_t>(0xE0 | (c >> 12));
            *cursor++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
            *cursor++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
        } else if (c >= 0x10000 && c <= 0x10FFFF) {
            const uint32_t high = 0xD800 + ((c - 0x10000) >> 10);
            const uint32_t low = 0xDC00 | (c & 0x3FF);
            for (uint32_t unit : {high, low}) {
                *cursor++ = static_cast<uint8_t>(0xE0 | (unit >> 12));
                *cursor++ = static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F));
                *cursor++ = static_cast<uint8_t>(0x80 | (unit & 0x3F));
            }
        } else {
            return -1;
        }
    }
    const int64_t total = cursor - bytes - 2;
    if (total > DataOutputStream::kMaxUtfBytes) {
        throw Exception(kEncodedTooLong + static_cast<uint64_t>(total & 0xFFFFFFFF), U"Encoded string too long");
    }
    bytes[0] = static_cast<uint8_t>(total >> 8);
    bytes[1] = static_cast<uint8_t>(total);
    return total + 2;
}

}  // namespace

DataOutputStream::DataOutputStream(OutputStream* target, bool closeOut)
    : FilterOutputStream(weakOf(target), closeOut) {}

DataOutputStream::DataOutputStream(std::unique_ptr<OutputStream> target) : FilterOutputStream(std::move(target)) {}

void DataOutputStream::write(int32_t b) {
    OutputWindow& window = *directWindow;
    if (window.cursor < window.end) {
        *window.cursor++ = static_cast<uint8_t>(b);
    } else {
        FilterOutputStream::write(b);
    }
    written += 1;
}

void DataOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    OutputWindow& window = *directWindow;
    if (length > 0 && length <= window.end - window.cursor) {
        std::memcpy(window.cursor, data + offset, static_cast<size_t>(length));
        window.cursor += length;
    } else {
        FilterOutputStream::write(data, offset, length);
    }
    written += length;
}

int32_t DataOutputStream::writeUTF(const String& text) {
    // Encoded in place when the window holds the longest form; the length moves only once
    // the text is accepted, so a refused text leaves the target as it was.
    OutputWindow& window = *directWindow;
    if (text.size() <= kMaxUtfBytes && static_cast<int64_t>(text.size()) * 6 + 2 <= window.end - window.cursor) {
        const int64_t total = encodeUtf(text, window.cursor);
        if (total >= 0) {
            window.cursor += total;
            written += static_cast<int32_t>(total);
            return static_cast<int32_t>(total);
        }
    }
    const int32_t count = writeUTF(text, target());
    written += count;
    return count;
}

void DataOutputStream::writeShort(int32_t v, OutputStream& out) {
    out.write(bigEndian(static_cast<uint16_t>(v)).data, 0, 2);
}

void DataOutputStream::writeInt(int32_t v, OutputStream& out) {
    out.write(bigEndian(static_cast<uint32_t>(v)).data, 0, 4);
}

void DataOutputStream::writeLong(int64_t v, OutputStream& out) {
    out.write(bigEndian(static_cast<uint64_t>(v)).data, 0, 8);
}

void DataOutputStream::writeFloat(float v, OutputStream& out) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeInt(static_cast<int32_t>(bits), out);
}

void DataOutputStream::writeDouble(double v, OutputStream& out) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeLong(static_cast<int64_t>(bits), out);
}

int32_t DataOutputStream::writeUTF(const String& text, OutputStream& out) {
    // One pass encodes into a local block that goes out in a single write.
    constexpr size_t kLocalBytes = 512;
    uint8_t local[kLocalBytes];
    std::unique_ptr<uint8_t[]> large;
    uint8_t* bytes = local;
    const size_t capacity = text.size() * 6 + 2;
    if (capacity > kLocalBytes) {
        large = std::make_unique<uint8_t[]>(capacity);
        bytes = large.get();
    }
    const int64_t total = encodeUtf(text, bytes);
    if (total < 0) {
        const std::u16string units = text.toUtf16();
        const int64_t measured = measureUtf(units);
        writeShort(static_cast<int32_t>(measured), out);
        writeUtfUnits(units, out);
        return static_cast<int32_t>(2 + measured);
    }
    const auto count = static_cast<int32_t>(total);
    out.write(bytes, 0, count);
    return count;
}

}  // namespace brelo

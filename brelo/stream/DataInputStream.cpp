#include "brelo/stream/DataInputStream.h"

#include <cstring>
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

}  // namespace

bool DataInputStream::readBoolean() {
    int32_t byte = in->read();
    if (byte < 0) {
        throwEof(U"readBoolean()");
    }
    return byte != 0;
}

int32_t DataInputStream::readByte() {
    int32_t byte = in->read();
    if (byte < 0) {
        throwEof(U"readByte()");
    }
    return byte;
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

int16_t DataInputStream::readShort() {
    uint8_t bytes[2];
    readFully(bytes, 0, 2);
    return static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
}

int32_t DataInputStream::readUnsignedShort() {
    uint8_t bytes[2];
    readFully(bytes, 0, 2);
    return (bytes[0] << 8) | bytes[1];
}

int32_t DataInputStream::readInt() {
    uint8_t bytes[4];
    readFully(bytes, 0, 4);
    return static_cast<int32_t>((static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                                (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3]);
}

int64_t DataInputStream::readLong() {
    uint8_t bytes[8];
    readFully(bytes, 0, 8);
    uint64_t value = 0;
    for (uint8_t byte : bytes) {
        value = (value << 8) | byte;
    }
    return static_cast<int64_t>(value);
}

float DataInputStream::readFloat() {
    const auto bits = static_cast<uint32_t>(readInt());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double DataInputStream::readDouble() {
    const auto bits = static_cast<uint64_t>(readLong());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

String DataInputStream::readUTF() {
    const int32_t n = readUnsignedShort();
    if (n == 0) {
        return String();
    }
    std::u16string units;
    units.reserve(static_cast<size_t>(n));
    int32_t i = 0;
    while (i < n) {
        const int32_t d = readByte();
        char16_t unit;
        if (d < 0x80) {
            unit = static_cast<char16_t>(d);
        } else if ((d & 0xE0) == 0xC0) {
            i += 1;
            if (i >= n) {
                throwMalformed(0, U"Malformed input: partial character of 2bytes pattern at end on DataInputStream::readUTF");
            }
            const int32_t b = readByte();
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
            const int32_t b1 = readByte();
            const int32_t b2 = readByte();
            if (!isContinuation(b1) || !isContinuation(b2)) {
                throwMalformed((static_cast<uint64_t>(b1) << 8) | static_cast<uint64_t>(b2),
                               U"Malformed input: illegal character of 3bytes pattern on DataInputStream::readUTF");
            }
            unit = static_cast<char16_t>(((d & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
        } else {
            throwMalformed(static_cast<uint64_t>(d), U"Malformed input: illegal character on DataInputStream::readUTF");
        }
        units.push_back(unit);
        i += 1;
    }
    // A stored U+0000 ends the text.
    const size_t end = units.find(u'\0');
    if (end != std::u16string::npos) {
        units.resize(end);
    }
    return String(units);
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

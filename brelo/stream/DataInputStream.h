#pragma once

#include <cstring>

#include "brelo/engine/String.h"
#include "brelo/stream/FilterInputStream.h"

namespace brelo {

// Reads what DataOutputStream writes. Running out of data throws an Exception whose text
// begins "Detect EOF"; malformed texts throw "Malformed input" ones. Over an in-memory
// source the values are taken straight from its window.
class DataInputStream : public FilterInputStream {
public:
    static constexpr uint64_t kEndOfFile = 0x1001000400000000ULL;
    static constexpr uint64_t kMalformedInput = 0x2001001100000000ULL;

    using FilterInputStream::FilterInputStream;

    bool readBoolean();
    int32_t readByte();
    void readFully(uint8_t* buffer, int32_t offset, int32_t length);
    // Inline: stored records are mostly runs of these.
    int16_t readShort() {
        uint8_t bytes[2];
        readExact(bytes, 2);
        return static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
    }
    int32_t readUnsignedShort() {
        uint8_t bytes[2];
        readExact(bytes, 2);
        return (bytes[0] << 8) | bytes[1];
    }
    int32_t readInt() {
        uint32_t bits;
        readExact(reinterpret_cast<uint8_t*>(&bits), 4);
        return static_cast<int32_t>(__builtin_bswap32(bits));
    }
    int64_t readLong() {
        uint64_t bits;
        readExact(reinterpret_cast<uint8_t*>(&bits), 8);
        return static_cast<int64_t>(__builtin_bswap64(bits));
    }
    float readFloat() {
        const auto bits = static_cast<uint32_t>(readInt());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double readDouble() {
        const auto bits = static_cast<uint64_t>(readLong());
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    String readUTF();
    int64_t skipBytes(int64_t count);

private:
    // Values mostly arrive in one read; only a short read takes the loop.
    void readExact(uint8_t* buffer, int32_t length) {
        InputWindow& window = *inWindow;
        if (window.end - window.cursor >= length) {
            std::memcpy(buffer, window.cursor, static_cast<size_t>(length));
            window.cursor += length;
            return;
        }
        const int32_t count = in->read(buffer, 0, length);
        if (count != length) {
            readRest(buffer, count, length);
        }
    }
    void readRest(uint8_t* buffer, int32_t count, int32_t length);
    // One byte, or -1 at the end of the data.
    int32_t readOne();
};

}  // namespace brelo

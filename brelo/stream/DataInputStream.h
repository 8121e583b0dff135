#pragma once

#include "brelo/engine/String.h"
#include "brelo/stream/FilterInputStream.h"

namespace brelo {

// Reads what DataOutputStream writes. Running out of data throws an Exception whose text
// begins "Detect EOF"; malformed texts throw "Malformed input" ones.
class DataInputStream : public FilterInputStream {
public:
    static constexpr uint64_t kEndOfFile = 0x1001000400000000ULL;
    static constexpr uint64_t kMalformedInput = 0x2001001100000000ULL;

    using FilterInputStream::FilterInputStream;

    bool readBoolean();
    int32_t readByte();
    void readFully(uint8_t* buffer, int32_t offset, int32_t length);
    int16_t readShort();
    int32_t readUnsignedShort();
    int32_t readInt();
    int64_t readLong();
    float readFloat();
    double readDouble();
    String readUTF();
    int64_t skipBytes(int64_t count);

private:
    void readExact(uint8_t* buffer, int32_t length);
};

}  // namespace brelo

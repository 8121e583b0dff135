#include "brelo/stream/DataOutputStream.h"

#include <cstring>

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

}  // namespace

DataOutputStream::DataOutputStream(OutputStream* target, bool closeOut)
    : FilterOutputStream(weakOf(target), closeOut) {}

DataOutputStream::DataOutputStream(std::unique_ptr<OutputStream> target) : FilterOutputStream(std::move(target)) {}

void DataOutputStream::write(int32_t b) {
    FilterOutputStream::write(b);
    written += 1;
}

void DataOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    FilterOutputStream::write(data, offset, length);
    written += length;
}

void DataOutputStream::writeFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeInt(static_cast<int32_t>(bits));
}

void DataOutputStream::writeDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeLong(static_cast<int64_t>(bits));
}

int32_t DataOutputStream::writeUTF(const String& text) {
    const std::u16string units = text.toUtf16();
    const int64_t total = measureUtf(units);
    writeShort(static_cast<int32_t>(total));
    writeUtfUnits(units, *this);
    return static_cast<int32_t>(2 + total);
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
    const std::u16string units = text.toUtf16();
    const int64_t total = measureUtf(units);
    writeShort(static_cast<int32_t>(total), out);
    writeUtfUnits(units, out);
    return static_cast<int32_t>(2 + total);
}

}  // namespace brelo

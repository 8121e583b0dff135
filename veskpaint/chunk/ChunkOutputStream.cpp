#include "veskpaint/chunk/ChunkOutputStream.h"

#include "brelo/engine/Exception.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/EncryptionFunction.h"

namespace veskpaint {

namespace {

constexpr uint64_t kEncodedStringTooLong = 0x2001001000000000ULL;
constexpr int32_t kMaxEncodedStringBytes = 65535;
constexpr int32_t kSmallTextBytes = 126;

// Modified UTF-8 length of one UTF-16 unit: NUL takes two bytes so that no zero byte
// appears in a stored text.
int32_t encodedLength(char16_t unit) {
    if (unit >= 0x0001 && unit <= 0x007F) {
        return 1;
    }
    return unit <= 0x07FF ? 2 : 3;
}

}  // namespace

ChunkOutputStream::ChunkOutputStream() {
    allocateBuffer();
}

ChunkOutputStream::~ChunkOutputStream() = default;

void ChunkOutputStream::throwNotBeginning(const char32_t* operation) {
    brelo::String message = U"ChunkOutputStream::";
    message += operation;
    // The byte write has always been spelt this way in the logs.
    message += std::u32string_view(operation) == U"writeByte" ? U"() Chunk wasn't begining." : U"() Chunk wasn't beginning.";
    throw brelo::Exception(kChunkNotBeginning, message);
}

void ChunkOutputStream::startChunk(int32_t chunkId) {
    if (chunkId < 0) {
        throw brelo::Exception(kInvalidParameter, U"Invalid parameter:chunkId < -1 at ChunkOutputStream::startChunk()");
    }
    openChunkStarts.push_back(getLength());
    writeIntUnchecked(chunkId);
    writeIntUnchecked(0);
}

void ChunkOutputStream::endChunk() {
    requireOpen(U"endChunk");
    const int32_t start = openChunkStarts.back();
    const int32_t length = getLength() - start - 8;
    writeIntUnchecked(-(length + 8));
    const uint32_t bits = __builtin_bswap32(static_cast<uint32_t>(length));
    std::memcpy(getBuffer() + start + 4, &bits, 4);
    openChunkStarts.pop_back();
}

void ChunkOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    requireOpen(U"write");
    brelo::ByteArrayOutputStream::write(data, offset, length);
}

void ChunkOutputStream::writeBoolean(bool value) {
    requireOpen(U"writeBoolean");
    const uint8_t byte = value ? 1 : 0;
    writeRaw(&byte, 1);
}

void ChunkOutputStream::writeByte(int32_t value) {
    requireOpen(U"writeByte");
    const uint8_t byte = static_cast<uint8_t>(value);
    writeRaw(&byte, 1);
}

void ChunkOutputStream::writeShort(int16_t value) {
    requireOpen(U"writeShort");
    writeShortUnchecked(value);
}

void ChunkOutputStream::writeInt(int32_t value) {
    requireOpen(U"writeInt");
    writeIntUnchecked(value);
}

void ChunkOutputStream::writeLong(int64_t value) {
    requireOpen(U"writeLong");
    writeLongUnchecked(value);
}

void ChunkOutputStream::writeFloat(float value) {
    requireOpen(U"writeFloat");
    writeFloatUnchecked(value);
}

void ChunkOutputStream::writeDouble(double value) {
    requireOpen(U"writeDouble");
    writeDoubleUnchecked(value);
}

void ChunkOutputStream::writeTime(double seconds) {
    requireOpen(U"writeTime");
    writeDoubleUnchecked(seconds);
}

void ChunkOutputStream::writeColor(const brelo::Color& color) {
    requireOpen(U"writeColor");
    const uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
    writeRaw(bytes, 4);
}

void ChunkOutputStream::writeColorValue(int32_t value) {
    requireOpen(U"writeColorValue");
    writeIntUnchecked(value);
}

void ChunkOutputStream::writeVector(const brelo::Vector& vector) {
    requireOpen(U"writeVector");
    writeFloatUnchecked(vector.x);
    writeFloatUnchecked(vector.y);
}

void ChunkOutputStream::writeString(const brelo::String& text) {
    requireOpen(U"writeString");
    writeStringUnchecked(text);
}

void ChunkOutputStream::writeStringUnchecked(const brelo::String& text) {
    // Most stored texts are ASCII: measured and written without a UTF-16 copy.
    bool ascii = text.size() <= static_cast<size_t>(kMaxEncodedStringBytes);
    for (char32_t c : text) {
        if (c == 0 || c > 0x7F) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        const int32_t n = static_cast<int32_t>(text.size());
        uint8_t small[kSmallTextBytes + 2];
        std::vector<uint8_t> large;
        uint8_t* bytes = small;
        if (n > kSmallTextBytes) {
            large.resize(static_cast<size_t>(n) + 2);
            bytes = large.data();
        }
        bytes[0] = static_cast<uint8_t>(n >> 8);
        bytes[1] = static_cast<uint8_t>(n);
        for (int32_t i = 0; i < n; ++i) {
            bytes[i + 2] = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
        }
        writeRaw(bytes, n + 2);
        return;
    }
    const std::u16string units = text.toUtf16();
    int64_t total = 0;
    for (char16_t unit : units) {
        total += encodedLength(unit);
    }
    if (total > kMaxEncodedStringBytes) {
        throw brelo::Exception(kEncodedStringTooLong | static_cast<uint64_t>(total), U"Encoded string too long");
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(total) + 2);
    bytes.push_back(static_cast<uint8_t>(total >> 8));
    bytes.push_back(static_cast<uint8_t>(total));
    for (char16_t unit : units) {
        switch (encodedLength(unit)) {
            case 1:
                bytes.push_back(static_cast<uint8_t>(unit));
                break;
            case 2:
                bytes.push_back(static_cast<uint8_t>(0xC0 | ((unit >> 6) & 0x1F)));
                bytes.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
                break;
            default:
                bytes.push_back(static_cast<uint8_t>(0xE0 | ((unit >> 12) & 0x0F)));
                bytes.push_back(static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
                bytes.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
                break;
        }
    }
    brelo::ByteArrayOutputStream::write(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
}

void ChunkOutputStream::writeBinary(const Binary& block) {
    writeBinary(block.data.get(), block.length);
}

void ChunkOutputStream::writeBinary(const uint8_t* data, int32_t length) {
    requireOpen(U"writeBinary");
    if (data == nullptr || length <= 0) {
        writeIntUnchecked(0);
        return;
    }
    writeIntUnchecked(length);
    writeRaw(data, length);
}

void ChunkOutputStream::writeShortArray(const std::vector<int16_t>& values) {
    requireOpen(U"writeShortArray");
    writeIntUnchecked(static_cast<int32_t>(values.size()));
    for (int16_t value : values) {
        writeShortUnchecked(value);
    }
}

void ChunkOutputStream::writeIntArray(const std::vector<int32_t>& values) {
    requireOpen(U"writeIntArray");
    writeIntUnchecked(static_cast<int32_t>(values.size()));
    for (int32_t value : values) {
        writeIntUnchecked(value);
    }
}

void ChunkOutputStream::writeLongArray(const std::vector<int64_t>& values) {
    requireOpen(U"writeLongArray");
    writeIntUnchecked(static_cast<int32_t>(values.size()));
    for (int64_t value : values) {
        writeLongUnchecked(value);
    }
}

void ChunkOutputStream::writeFloatArray(const std::vector<float>& values) {
    requireOpen(U"writeFloatArray");
    writeIntUnchecked(static_cast<int32_t>(values.size()));
    for (float value : values) {
        writeFloatUnchecked(value);
    }
}

void ChunkOutputStream::writeFloatArray(const std::vector<float>& values, brelo::OutputStream& out) {
    brelo::DataOutputStream::writeInt(static_cast<int32_t>(values.size()), out);
    for (float value : values) {
        brelo::DataOutputStream::writeFloat(value, out);
    }
}

void ChunkOutputStream::writeDoubleArray(const std::vector<double>& values) {
    requireOpen(U"writeDoubleArray");
    writeIntUnchecked(static_cast<int32_t>(values.size()));
    for (double value : values) {
        writeDoubleUnchecked(value);
    }
}

void ChunkOutputStream::writeVectorArray(const std::vector<brelo::Vector>& values) {
    requireOpen(U"writeVectorArray");
    writeIntUnchecked(static_cast<int32_t>(values.size()));
    for (const brelo::Vector& value : values) {
        writeFloatUnchecked(value.x);
        writeFloatUnchecked(value.y);
    }
}

void ChunkOutputStream::writeStringArray(const std::vector<brelo::String>& values) {
    requireOpen(U"writeStringArray");
    writeIntUnchecked(static_cast<int32_t>(values.size()));
    for (const brelo::String& value : values) {
        writeStringUnchecked(value);
    }
}

void ChunkOutputStream::writeSubChunks(const Chunk* const* chunks, int32_t count) {
    // A pseudo open chunk lets the list stand alone, without header or trailer.
    openChunkStarts.push_back(getLength());
    struct PopPseudoChunk {
        std::vector<int32_t>& starts;
        size_t depth;
        ~PopPseudoChunk() { starts.resize(depth); }
    } pop{openChunkStarts, openChunkStarts.size() - 1};
    writeIntUnchecked(count);
    for (int32_t i = 0; i < count; ++i) {
        serializeElement(*chunks[i]);
    }
}

void ChunkOutputStream::writeSubChunkOne(const Chunk* chunk) {
    requireOpen(U"writeSubChunkOne");
    if (chunk == nullptr) {
        writeIntUnchecked(0);
        return;
    }
    writeIntUnchecked(1);
    serializeElement(*chunk);
}

void ChunkOutputStream::serializeElement(const Chunk& element) {
    element.serialize(*this);
}

bool ChunkOutputStream::resealInto(ChunkOutputStream& plain, Binary& sealed, const EncryptionFunction* sealer) {
    const int32_t length = plain.getLength();
    Binary plainBytes(plain.releaseBuffer().release(), length);
    Binary newSealed = sealer->apply(plainBytes);
    plainBytes.wipe();
    if (!newSealed.hasData()) {
        return false;
    }
    sealed = std::move(newSealed);
    return true;
}

void ChunkOutputStream::writeEncryptedString(Encrypted<brelo::String>& field, const EncryptionFunction* sealer) {
    writeSealedBlock(field.sealed, field.needsSeal, sealer,
                     [&field](ChunkOutputStream& plain) { plain.writeStringUnchecked(field.value); });
}

void ChunkOutputStream::writeEncryptedTime(Encrypted<double>& field, const EncryptionFunction* sealer) {
    writeSealedBlock(field.sealed, field.needsSeal, sealer,
                     [&field](ChunkOutputStream& plain) { plain.writeDoubleUnchecked(field.value); });
}

}  // namespace veskpaint

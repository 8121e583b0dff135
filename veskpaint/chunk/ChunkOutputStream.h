#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Encrypted.h"

namespace veskpaint {

class Chunk;
class EncryptionFunction;

// Writes chunks into memory: opens and closes them, patches each body length when the
// chunk ends and appends the trailer. Every typed write must happen inside an open chunk,
// which keeps a record's fields from landing outside it.
class ChunkOutputStream : public brelo::ByteArrayOutputStream {
public:
    static constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kChunkNotBeginning = 0x0001000200000000ULL;

    ChunkOutputStream();
    ~ChunkOutputStream() override;

    void startChunk(int32_t chunkId);
    void endChunk();

    using brelo::ByteArrayOutputStream::write;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;

    void writeBoolean(bool value);
    void writeByte(int32_t value);
    void writeShort(int16_t value);
    void writeInt(int32_t value);
    void writeLong(int64_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeTime(double seconds);
    void writeColor(const brelo::Color& color);
    void writeColorValue(int32_t value);
    void writeVector(const brelo::Vector& vector);
    void writeString(const brelo::String& text);
    void writeBinary(const Binary& block);
    void writeBinary(const uint8_t* data, int32_t length);
    void writeShortArray(const std::vector<int16_t>& values);
    void writeIntArray(const std::vector<int32_t>& values);
    void writeLongArray(const std::vector<int64_t>& values);
    void writeFloatArray(const std::vector<float>& values);
    void writeDoubleArray(const std::vector<double>& values);
    void writeVectorArray(const std::vector<brelo::Vector>& values);
    void writeStringArray(const std::vector<brelo::String>& values);

    // The form that also works with no chunk open: the plain bytes of a sealed list.
    void writeSubChunks(const Chunk* const* chunks, int32_t count);
    template <typename T>
    void writeSubChunks(const std::vector<std::unique_ptr<T>>& chunks) {
        requireOpen(U"writeSubChunks");
        writeIntUnchecked(static_cast<int32_t>(chunks.size()));
        for (const auto& element : chunks) {
            serializeElement(*element);
        }
    }
    void writeSubChunkOne(const Chunk* chunk);

    void writeEncryptedString(Encrypted<brelo::String>& field, const EncryptionFunction* sealer);
    void writeEncryptedTime(Encrypted<double>& field, const EncryptionFunction* sealer);
    template <typename T>
    void writeEncryptedChunk(Encrypted<std::vector<std::unique_ptr<T>>>& field, const EncryptionFunction* sealer) {
        std::vector<const Chunk*> elements;
        elements.reserve(field.value.size());
        for (const auto& element : field.value) {
            elements.push_back(element.get());
        }
        writeEncryptedList(elements, field, sealer);
    }

    // The float array form on a plain stream, without the open-chunk test.
    static void writeFloatArray(const std::vector<float>& values, brelo::OutputStream& out);

    bool hasOpenChunk() const { return !openChunkStarts.empty(); }

private:
    void requireOpen(const char32_t* operation) const {
        if (openChunkStarts.empty()) {
            throwNotBeginning(operation);
        }
    }
    [[noreturn]] static void throwNotBeginning(const char32_t* operation);
    void writeRaw(const uint8_t* bytes, int32_t count) { brelo::ByteArrayOutputStream::write(bytes, 0, count); }
    void writeIntUnchecked(int32_t value) {
        const uint32_t bits = __builtin_bswap32(static_cast<uint32_t>(value));
        uint8_t bytes[4];
        std::memcpy(bytes, &bits, 4);
        writeRaw(bytes, 4);
    }
    void writeLongUnchecked(int64_t value) {
        const uint64_t bits = __builtin_bswap64(static_cast<uint64_t>(value));
        uint8_t bytes[8];
        std::memcpy(bytes, &bits, 8);
        writeRaw(bytes, 8);
    }
    void writeShortUnchecked(int16_t value) {
        const uint16_t bits = __builtin_bswap16(static_cast<uint16_t>(value));
        uint8_t bytes[2];
        std::memcpy(bytes, &bits, 2);
        writeRaw(bytes, 2);
    }
    void writeFloatUnchecked(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        writeIntUnchecked(static_cast<int32_t>(bits));
    }
    void writeDoubleUnchecked(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        writeLongUnchecked(static_cast<int64_t>(bits));
    }
    void writeStringUnchecked(const brelo::String& text);
    void serializeElement(const Chunk& element);
    template <typename Field>
    void writeEncryptedList(const std::vector<const Chunk*>& elements, Field& field, const EncryptionFunction* sealer) {
        writeSealedBlock(field.sealed, field.needsSeal, sealer, [&elements](ChunkOutputStream& plain) {
            plain.writeSubChunks(elements.data(), static_cast<int32_t>(elements.size()));
        });
    }
    template <typename WritePlain>
    void writeSealedBlock(Binary& sealed, bool& needsSeal, const EncryptionFunction* sealer, WritePlain writePlain) {
        if (needsSeal && sealer != nullptr) {
            ChunkOutputStream plain;
            writePlain(plain);
            if (resealInto(plain, sealed, sealer)) {
                needsSeal = false;
            }
        }
        writeBinary(sealed);
    }
    static bool resealInto(ChunkOutputStream& plain, Binary& sealed, const EncryptionFunction* sealer);

    std::vector<int32_t> openChunkStarts;
};

}  // namespace veskpaint

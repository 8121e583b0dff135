#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brelo/stream/ByteArrayInputStream.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint::test {

// Bytes written so far as lower-case hex pairs separated by spaces.
inline std::string toHex(const uint8_t* data, int32_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int32_t i = 0; i < length; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

inline std::string toHex(const ChunkOutputStream& out) {
    return toHex(out.getBuffer(), out.getLength());
}

inline std::string toHex(const std::vector<uint8_t>& bytes) {
    return toHex(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// "01 00 ff" to bytes; spaces are ignored.
inline std::vector<uint8_t> fromHex(const std::string& text) {
    std::vector<uint8_t> bytes;
    int value = -1;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            continue;
        }
        if (value < 0) {
            value = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(value * 16 + digit));
            value = -1;
        }
    }
    return bytes;
}

inline void appendBigEndianInt(std::vector<uint8_t>& bytes, int32_t value) {
    for (int shift : {24, 16, 8, 0}) {
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    }
}

// A complete record around body bytes, as the chunk writer frames it: id, body length, body,
// trailer -(length + 8).
inline std::vector<uint8_t> framedRecord(int32_t chunkId, const std::vector<uint8_t>& body) {
    const auto length = static_cast<int32_t>(body.size());
    std::vector<uint8_t> bytes;
    appendBigEndianInt(bytes, chunkId);
    appendBigEndianInt(bytes, length);
    bytes.insert(bytes.end(), body.begin(), body.end());
    appendBigEndianInt(bytes, -(length + 8));
    return bytes;
}

inline std::vector<uint8_t> serialized(const Chunk& record) {
    ChunkOutputStream out;
    record.serialize(out);
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

// A chunk reader over bytes that the holder keeps alive.
struct ChunkReader {
    std::vector<uint8_t> bytes;
    ChunkInputStream in;

    explicit ChunkReader(std::vector<uint8_t> data, int64_t limit = ChunkInputStream::kUnlimited)
        : bytes(std::move(data)),
          in(new brelo::ByteArrayInputStream(bytes.data(), static_cast<int32_t>(bytes.size())), limit) {}
};

// Reads one top-level record of T's class from bytes.
template <typename T>
std::unique_ptr<T> readRecord(const std::vector<uint8_t>& bytes) {
    ChunkReader reader(bytes);
    auto record = std::make_unique<T>();
    const int32_t id = reader.in.startChunk();
    record->setChunkId(id);
    record->deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
    reader.in.endChunk();
    return record;
}

// A record with an int and an optional trailing text, for the tests of the format itself.
class ProbeChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000f00;

    ProbeChunk() : Chunk(kChunkId) {}
    explicit ProbeChunk(int32_t id) : Chunk(id) {}

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ProbeChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override {
        out.writeInt(number);
        out.writeString(text);
    }
    void readClassSpecifics(ChunkInputStream& in) override {
        number = in.readInt();
        text = in.readStringWithDefault(U"default");
    }
    int32_t getChangeFlags() const override { return flags; }
    brelo::String toString() const override { return U"Probe"; }
    brelo::String toShortString() const override { return U"Probe"; }

    int32_t number = 0;
    brelo::String text;
    int32_t flags = 0;
};

}  // namespace veskpaint::test

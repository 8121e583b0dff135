#pragma once

#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

// An int key with a list of records of one class: an entry of a stored int-keyed map of
// lists. Every element class shares the id and the body format.
template <typename T>
class IntegerChunkSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x30000e08;

    IntegerChunkSubChunk() : Chunk(kChunkId) {}
    IntegerChunkSubChunk(const IntegerChunkSubChunk& other) : Chunk(other), Key(other.Key), Values(other.getValues()) {}
    IntegerChunkSubChunk& operator=(const IntegerChunkSubChunk& other) {
        if (this != &other) {
            Chunk::operator=(other);
            Key = other.Key;
            Values = other.getValues();
        }
        return *this;
    }

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<IntegerChunkSubChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override {
        out.writeInt(Key);
        out.writeSubChunks(Values);
    }
    void readClassSpecifics(ChunkInputStream& in) override {
        Key = in.readInt();
        Values = in.readSubChunks<T>();
    }
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override {
        brelo::String text = brelo::String(U"IntegerChunk Sub chunk(") + getChunkIdString() + U")\n  Key:" +
                             brelo::String::fromInt(Key) + U"\n";
        for (const auto& value : Values) {
            text += U"  Values:";
            text += value->toString();
            text += U"\n";
        }
        return text;
    }
    brelo::String toShortString() const override {
        return brelo::String(U"IntegerChunk Sub chunk(") + getChunkIdString() + U") Key:" + brelo::String::fromInt(Key) +
               U", Value num:" + brelo::String::fromUInt64(Values.size());
    }

    // A deep copy of the list.
    std::vector<std::unique_ptr<T>> getValues() const {
        std::vector<std::unique_ptr<T>> copy;
        copy.reserve(Values.size());
        for (const auto& value : Values) {
            copy.push_back(std::make_unique<T>(*value));
        }
        return copy;
    }
    void setValues(std::vector<std::unique_ptr<T>> values) { Values = std::move(values); }

    int32_t Key = 0;
    std::vector<std::unique_ptr<T>> Values;
};

}  // namespace veskpaint

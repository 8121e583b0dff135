#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The stored parameters of one special type of the special tool: the type and its mode record.
class SpecialParameterSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000b03;
    static constexpr int32_t kNoSpecialType = -1;
    static constexpr int32_t kLassoFill = 0;
    static constexpr int32_t kLassoEraser = 1;
    static constexpr int32_t kSurroundingFill = 2;
    static constexpr int32_t kSurroundingEraser = 3;
    static constexpr int32_t kMosaic = 4;
    static constexpr int32_t kLiquify = 5;
    static constexpr int32_t kCopyRelative = 6;
    static constexpr int32_t kCopyFixed = 7;
    static constexpr int32_t kCopyMove = 8;
    static constexpr int32_t kGradationParallel = 9;
    static constexpr int32_t kGradationConcentric = 10;

    SpecialParameterSubChunk();
    // With the default mode record of the type.
    explicit SpecialParameterSubChunk(int32_t specialType);
    SpecialParameterSubChunk(const SpecialParameterSubChunk& other);
    SpecialParameterSubChunk& operator=(const SpecialParameterSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    static brelo::String getSpecialTypeName(int32_t type);

    int32_t Version = 0;
    int32_t SpecialType = kNoSpecialType;
    std::unique_ptr<Chunk> SpecialParameter;
    bool isDeserialized = false;

private:
    void initialize(int32_t specialType);
};

}  // namespace veskpaint

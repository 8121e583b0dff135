#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/RulerSubChunk.h"

namespace veskpaint {

// A switch of the active ruler kind, or rulers off.
class ChangeRulerChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000700;

    explicit ChangeRulerChunk(double operationTime = 0.0) : Chunk(kChunkId) { OperationTime = operationTime; }

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ChangeRulerChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return kChangeFlagModifyingArt | kChangeFlagUndoable; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    int32_t Version = 1;
    int32_t CurrentRulerMode = RulerSubChunk::kRulerTypeOff;
    int32_t PreviousRulerMode = RulerSubChunk::kRulerTypeOff;
    uint8_t CurrentTool = 0;
};

}  // namespace veskpaint

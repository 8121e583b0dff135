#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/RulerSubChunk.h"

namespace veskpaint {

// One ruler of a kind selected, added, deleted or moved, with copies of it before and after.
class ManageRulerChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000800;
    static constexpr int32_t kChangeSelect = 0;
    static constexpr int32_t kChangeAdd = 1;
    static constexpr int32_t kChangeDelete = 2;
    static constexpr int32_t kChangeMove = 3;

    using RulerList = std::vector<std::unique_ptr<Chunk>>;

    explicit ManageRulerChunk(double operationTime = 0.0);
    ManageRulerChunk(const ManageRulerChunk& other);
    ManageRulerChunk& operator=(const ManageRulerChunk& other) = delete;
    ~ManageRulerChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ManageRulerChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return kChangeFlagModifyingArt | kChangeFlagUndoable; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    // A whole number of degrees in 0..359.
    static float getRoundedAngle(float degrees);

    int32_t Version = 1;
    int32_t CurrentRulerMode = RulerSubChunk::kRulerTypeOff;
    int32_t PreviousRulerMode = RulerSubChunk::kRulerTypeOff;
    uint8_t CurrentTool = 0;
    int32_t ChangeType = kChangeSelect;
    uint8_t RulerIndex = 0;
    RulerList CurrentRulerState;
    RulerList PreviousRulerState;

private:
    brelo::String getMoveKey() const;
};

}  // namespace veskpaint

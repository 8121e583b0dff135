#pragma once

#include <memory>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The persistent part of an adjustment layer: the filter effect it applies, as the effect
// edit record, and the art direction its parameters refer to. The effect record class
// belongs to the edit-operation records above this library; they install its prototype
// (setEffectChunkPrototype) at start. Without one, no effect is held or read.
class AdjustmentLayerSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03001212;
    static constexpr int32_t kEffectChunkId = 0x02000900;
    static constexpr int32_t kCurrentVersion = 1;

    AdjustmentLayerSubChunk();
    AdjustmentLayerSubChunk(const AdjustmentLayerSubChunk& other);
    AdjustmentLayerSubChunk& operator=(const AdjustmentLayerSubChunk& other);
    ~AdjustmentLayerSubChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override { return toString(); }

    // The effect record class's default object, cloned for every new adjustment record.
    static void setEffectChunkPrototype(std::unique_ptr<Chunk> prototype);

    Chunk* getEffectChunk() const { return effectChunk.get(); }
    int32_t getApparentArtDirection() const { return ApparentArtDirection; }
    void setApparentArtDirection(int32_t turns) { ApparentArtDirection = turns; }
    int32_t getVersion() const { return Version; }

private:
    static std::unique_ptr<Chunk> makeDefaultEffectChunk();

    int32_t Version = kCurrentVersion;
    std::unique_ptr<Chunk> effectChunk;
    int32_t ApparentArtDirection = 0;
};

}  // namespace veskpaint

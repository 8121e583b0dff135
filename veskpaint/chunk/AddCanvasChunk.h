#pragma once

#include "veskpaint/chunk/ArtType.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The first record of every drawing file: the creation of the canvas.
class AddCanvasChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000100;

    AddCanvasChunk();
    AddCanvasChunk(double operationTime, int32_t canvasWidth, int32_t canvasHeight, const brelo::String& artId,
                   ArtType artType);
    AddCanvasChunk(const AddCanvasChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return kChangeFlagModifyingArt; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int32_t CanvasWidth = 0;
    int32_t CanvasHeight = 0;
    brelo::String ArtID;
    ArtType artType = ArtType::Illustration;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/Openable.h"

namespace veskpaint {

// The brush window opened or closed, with the palette position and brush shown in it.
class ShowBrushChunk : public Chunk, public Openable {
public:
    static constexpr int32_t kChunkId = 0x03000100;

    ShowBrushChunk() : Chunk(kChunkId) {}
    ShowBrushChunk(const ShowBrushChunk& other);
    ShowBrushChunk& operator=(const ShowBrushChunk& other) = delete;
    ~ShowBrushChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ShowBrushChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int32_t ToolType = 0;
    int32_t CurrentBrushPaletteRow = 0;
    int32_t CurrentBrushPaletteColumn = 0;
    float BrushPaletteViewY = 0.0f;
    std::unique_ptr<BrushParameterSubChunk> CurrentBrushParameter;
    int32_t ColorAlpha = 0;
    int32_t Version = 2;
};

}  // namespace veskpaint

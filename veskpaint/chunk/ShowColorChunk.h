#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/image/Color.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"
#include "veskpaint/chunk/Openable.h"

namespace veskpaint {

// The colour window opened or closed, with the colours and pages shown in it.
class ShowColorChunk : public Chunk, public Openable {
public:
    static constexpr int32_t kChunkId = 0x03000300;

    ShowColorChunk() : Chunk(kChunkId) {}
    ShowColorChunk(const ShowColorChunk& other);
    ShowColorChunk& operator=(const ShowColorChunk& other) = delete;
    ~ShowColorChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ShowColorChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    brelo::Color CurrentColor{0, 0, 0, 255};
    brelo::Color BackColor{0, 0, 0, 255};
    int32_t CurrentHSB = 0;
    std::vector<std::unique_ptr<ColorSubChunk>> Colors;
    int32_t MainPhase = -1;
    int32_t SubPhase = -1;
    bool DisableTemporarySpuit = false;
    float CurrentColorAlpha = 1.0f;
    int32_t Version = 1;
};

}  // namespace veskpaint

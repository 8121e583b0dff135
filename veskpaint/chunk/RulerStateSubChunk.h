#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The rulers an artwork has placed, by kind, and the kind in force. The ruler records are made
// through the installed ruler factory.
class RulerStateSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x30000900;
    static constexpr int32_t kStraightRulerChunkId = 0x30000a00;
    static constexpr int32_t kCircularRulerChunkId = 0x30000b00;
    static constexpr int32_t kEllipseRulerChunkId = 0x30000c00;
    static constexpr int32_t kRadialRulerChunkId = 0x30000d00;
    static constexpr int32_t kRulerKindCount = 4;
    static constexpr uint8_t kRulerModeOff = 255;

    using RulerList = std::vector<std::unique_ptr<Chunk>>;

    RulerStateSubChunk();
    RulerStateSubChunk(const RulerStateSubChunk& other);
    RulerStateSubChunk& operator=(const RulerStateSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Each list keeps rulers of its own kind only: the ruler tool takes the entries of the list
    // in force as rulers of that kind.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // 0 straight, 1 circular, 2 ellipse, 3 radial: the numbers of the ruler modes.
    RulerList& getStates(int32_t kind) { return States[static_cast<size_t>(kind)]; }
    const RulerList& getStates(int32_t kind) const { return States[static_cast<size_t>(kind)]; }
    void clearRulers();

    static brelo::String getRulerModeName(int32_t mode);
    static int32_t getRulerChunkId(int32_t kind);

    int32_t Version = 1;
    uint8_t CurrentRulerMode = kRulerModeOff;
    std::array<RulerList, kRulerKindCount> States;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The two square grids laid over the canvas: a fine grid and a coarse one whose lines fall
// on every n-th line of the fine grid. The configuration keeps one and replaces it only by
// a record that isDifferent from it.
class GridSettingsSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e13;

    static constexpr int32_t kDefaultVersion = 1;
    static constexpr int32_t kDefaultGrid1Interval = 1;
    static constexpr int32_t kDefaultGrid2Interval = 8;
    static constexpr brelo::Color kDefaultGrid1Color{127, 127, 127, 127};
    static constexpr brelo::Color kDefaultGrid2Color{127, 127, 127, 255};

    GridSettingsSubChunk();
    GridSettingsSubChunk(const GridSettingsSubChunk& other) = default;
    GridSettingsSubChunk& operator=(const GridSettingsSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Every field is optional and no value is range-tested: a field whose bytes are not all
    // there takes its default without consuming them.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Compares the stored fields only, the offset as floats: 0 and -0 are equal, a NaN
    // always differs, even from its own copy.
    bool isDifferent(const GridSettingsSubChunk& other) const;

    int32_t version = kDefaultVersion;
    // Canvas pixels between the lines of grid 1.
    int32_t grid1Interval = kDefaultGrid1Interval;
    // Grid-1 cells between the lines of grid 2.
    int32_t grid2Interval = kDefaultGrid2Interval;
    brelo::Color grid1Color = kDefaultGrid1Color;
    brelo::Color grid2Color = kDefaultGrid2Color;
    // Origin of both grids in canvas pixels.
    brelo::Vector offset{0.0f, 0.0f};
    bool isDisplayed = false;
};

}  // namespace veskpaint

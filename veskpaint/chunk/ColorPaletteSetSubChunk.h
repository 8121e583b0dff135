#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "brelo/engine/String.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"

namespace veskpaint {

// One named palette set of the colour panels, with its colours in display order. Besides the
// full body kept in the configuration it has a compact body that carries one palette in a
// QR payload.
class ColorPaletteSetSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03001600;
    // What one exported palette carries at most; a longer name or more colours are cut.
    static constexpr size_t kMaxExportNameLength = 50;
    static constexpr size_t kMaxExportColorCount = 320;

    using ColorList = std::vector<std::unique_ptr<ColorSubChunk>>;

    ColorPaletteSetSubChunk();
    ColorPaletteSetSubChunk(const ColorPaletteSetSubChunk& other);
    ColorPaletteSetSubChunk& operator=(const ColorPaletteSetSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Copies the caller owns; changing them leaves the set as it is.
    ColorList getPaletteColors() const;
    void setPaletteColors(ColorList colors) { PaletteColors = std::move(colors); }

    // One complete chunk in the compact form.
    void serializeForExport(ChunkOutputStream& out) const;
    // Reads a compact body; the importing store gives the set its identifier, so the set
    // comes back with identifier 0, expanded.
    void deserializeFromExport(ChunkInputStream& in);

    int32_t ChunkVersion = 0;
    int32_t PaletteID = 0;
    bool Expanded = true;
    brelo::String PaletteName;
    ColorList PaletteColors;

private:
    void copyFrom(const ColorPaletteSetSubChunk& source);
};

}  // namespace veskpaint

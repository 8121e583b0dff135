#pragma once

#include <cstdint>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// Where a canvas floating window stands: the corner of the floating area it is placed from,
// the offset of its centre from that corner, and its size.
struct CanvasFloatingWindowPlacement {
    int32_t Origin = 0;
    brelo::Vector Position;
    brelo::Vector Size;
};

// The remembered state of one canvas floating window: shown or not, and its placement.
class CanvasFloatingWindowSettingSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e18;
    static constexpr int32_t kCurrentVersion = 1;

    // The window kinds, as each floating window reports itself.
    static constexpr int32_t kReferenceWindow = 0;
    static constexpr int32_t kFloatingLayerWindow = 1;
    static constexpr int32_t kFloatingColorSelectWindow = 2;

    // Corners a placement is measured from; a window never placed counts as top left.
    static constexpr int32_t kOriginNone = 0;
    static constexpr int32_t kOriginTopLeft = 5;
    static constexpr int32_t kOriginTopRight = 6;
    static constexpr int32_t kOriginBottomLeft = 7;
    static constexpr int32_t kOriginBottomRight = 8;

    // The record a reader fills: type 0 and every other field zero.
    CanvasFloatingWindowSettingSubChunk();
    // Not shown, at the default placement of the window type.
    explicit CanvasFloatingWindowSettingSubChunk(int32_t windowType);
    CanvasFloatingWindowSettingSubChunk(int32_t windowType, bool display,
                                        const CanvasFloatingWindowPlacement& placement);
    CanvasFloatingWindowSettingSubChunk(const CanvasFloatingWindowSettingSubChunk& other) = default;
    CanvasFloatingWindowSettingSubChunk& operator=(const CanvasFloatingWindowSettingSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Where a window of the type opens before the user ever placed it; an unknown type has
    // an empty placement.
    static CanvasFloatingWindowPlacement getDefaultPlacement(int32_t windowType);
    CanvasFloatingWindowPlacement getPlacement() const;
    void setPlacement(const CanvasFloatingWindowPlacement& placement);

    int32_t Version = kCurrentVersion;
    int32_t WindowType = 0;
    bool isDisplay = false;
    int32_t Origin = kOriginNone;
    brelo::Vector Position;
    brelo::Vector Size;
};

}  // namespace veskpaint

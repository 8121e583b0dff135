#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// A pan, zoom or rotation of the view, or a switch between the toolbar and full-screen
// layouts. Its operation time is the end of the movement; the base time keeps the start.
class PanZoomChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000100;
    static constexpr int16_t kViewModeToolbar = 0;
    static constexpr int16_t kViewModeFullScreen = 1;
    static constexpr int16_t kViewModeToFullScreen = 2;
    static constexpr int16_t kViewModeToToolbar = 3;

    PanZoomChunk() : Chunk(kChunkId) {}

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<PanZoomChunk>(*this); }
    double getOperationTime() const override { return EndTime; }
    void setOperationTime(double time) override { EndTime = time; }
    // When the movement began.
    double getStartTime() const { return OperationTime; }
    void setStartTime(double time) { OperationTime = time; }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    static brelo::String getViewModeName(int32_t mode);

    float StartOriginX = 0.0f;
    float StartOriginY = 0.0f;
    float StartZoom = 0.0f;
    double EndTime = 0.0;
    float EndOriginX = 0.0f;
    float EndOriginY = 0.0f;
    float EndZoom = 0.0f;
    int8_t StartDirection = -1;
    int8_t EndDirection = -1;
    int16_t ViewMode = kViewModeToolbar;
    float StartAngle = 0.0f;
    float EndAngle = 0.0f;
};

}  // namespace veskpaint

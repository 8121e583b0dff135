#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/image/Color.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/PointSubChunk.h"

namespace veskpaint {

// One flood fill, magic-wand selection or scrape, with the resulting pixels. Its operation
// time is the release; the base time keeps the touch-down.
class FloodFillChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000400;
    static constexpr int32_t kCurrentVersion = 7;
    // From this version the result image and its position are stored.
    static constexpr int32_t kResultImageVersion = 2;
    // From this version the expansion and the flag byte are dumped.
    static constexpr int32_t kExpansionVersion = 4;
    static constexpr int16_t kToolFloodFill = 0;
    static constexpr int16_t kToolMagicWand = 1;
    static constexpr int16_t kToolScrape = 2;

    FloodFillChunk() : Chunk(kChunkId) {}
    FloodFillChunk(const FloodFillChunk& other);
    FloodFillChunk& operator=(const FloodFillChunk& other) = delete;
    ~FloodFillChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<FloodFillChunk>(*this); }
    double getOperationTime() const override { return EndTime; }
    void setOperationTime(double time) override { EndTime = time; }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override {
        return kChangeFlagModifyingArt | kChangeFlagUndoable | kChangeFlagModifyingLayerImage;
    }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    void setSeedPoints(std::vector<std::unique_ptr<PointSubChunk>> points) { SeedPoints = std::move(points); }
    // Shared: copies of the record refer to the same image.
    void setResultImage(std::unique_ptr<ImageChunk> image) { FloodFillResultImage = std::move(image); }
    void setExpansion(float expansion) { Expansion = expansion; }

    static brelo::String getEdgeTypeName(int32_t type);
    static brelo::String getToolTypeName(int32_t type);
    static brelo::String getReferenceLayerTypeName(int32_t type);

    double EndTime = 0.0;
    std::vector<std::unique_ptr<PointSubChunk>> DragPoints;
    brelo::Color Color{0, 0, 0, 0};
    std::vector<std::unique_ptr<PointSubChunk>> SeedPoints;
    int8_t DeviceDirection = -1;
    int16_t EdgeType = 0;
    float EdgeThreshold = 0.0f;
    int32_t ReferenceLayerType = 0;
    int32_t ReferenceLayerID = -1;
    float ViewOriginX = 0.0f;
    float ViewOriginY = 0.0f;
    float ViewZoom = 0.0f;
    int32_t Version = kCurrentVersion;
    float BoundingBoxX = 0.0f;
    float BoundingBoxY = 0.0f;
    std::shared_ptr<ImageChunk> FloodFillResultImage;
    int16_t ToolType = kToolFloodFill;
    int32_t SelectionRangeMode = 0;
    float Expansion = 0.0f;
    uint8_t Flag = 1;
};

}  // namespace veskpaint

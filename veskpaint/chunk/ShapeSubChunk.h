#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/image/Color.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ShapeIdentity.h"

namespace brelo {
class Matrix;
}

namespace veskpaint {

class ChunkFactory;
class ChunkInputStream;

// The stored form of one vector shape: identity, versions, placement, style and bounding box
// shared by the text, frame and brush shapes, which append their own fields.
class ShapeSubChunk : public Chunk, public ShapeIdentity {
public:
    static constexpr int16_t kCurrentShapeVersion = 2;
    static constexpr int32_t kShapeTypeFrame = 1;
    static constexpr int32_t kShapeTypeBrush = 2;
    static constexpr int32_t kShapeTypeEraser = 3;

    ShapeSubChunk(int32_t chunkId, int16_t specificVersion);
    ShapeSubChunk(const ShapeSubChunk& other);
    ShapeSubChunk& operator=(const ShapeSubChunk& other) = delete;

    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    // One line; dumpDetail gives every field.
    brelo::String toString() const override;
    brelo::String toShortString() const override { return toString(); }
    virtual brelo::String dumpDetail() const;
    int32_t getShapeID() const override { return ShapeID; }

    virtual bool upgradeSpecificVersion() { return false; }
    virtual brelo::String getShapeTypeName() const = 0;
    virtual void copyShapeFrom(const ShapeSubChunk& other);
    virtual bool equals(const ShapeSubChunk& other) const;
    virtual bool hasSameStyle(const ShapeSubChunk& other) const;
    virtual int32_t getComposingGroupId() const { return composingGroupId; }
    virtual void setComposingGroupId(int32_t id) { composingGroupId = id; }
    virtual brelo::Rectangle calculateBoundingBox() const;
    virtual void invertColors();
    // Brings a shape of an older record to the current versions; true when anything changed.
    virtual bool upgradeVersion();

    brelo::Matrix getMatrix() const;
    brelo::Matrix getInverseMatrix() const;

    // One stored shape made by the factory and read; nothing for an id the factory does not
    // know. The record is closed in every case.
    static std::unique_ptr<ShapeSubChunk> readShapeSubChunk(ChunkInputStream& in, const ChunkFactory& factory);
    static std::unique_ptr<ShapeSubChunk> readShapeSubChunk(ChunkInputStream& in);
    static std::vector<std::unique_ptr<ShapeSubChunk>> readShapeSubChunkList(ChunkInputStream& in,
                                                                             const ChunkFactory& factory);
    // 0 text, 1 frame, 2 and 3 brush; anything else nothing.
    static std::unique_ptr<ShapeSubChunk> createByShapeType(int32_t shapeType);
    static std::unique_ptr<ShapeSubChunk> cloneShape(const ShapeSubChunk& shape);

    int32_t ShapeID = 0;
    int16_t ShapeVersion = kCurrentShapeVersion;
    int16_t SpecificVersion;
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    float Angle = 0.0f;
    float Alpha = 1.0f;
    brelo::Color BorderColor{0, 0, 0, 255};
    float BorderWidth = 0.0f;
    uint8_t BorderStyle = 0;
    brelo::Color BackgroundColor{0, 0, 0, 0};
    brelo::Color ShadowColor{0, 0, 0, 255};
    float ShadowBlurRadius = 0.0f;
    float ShadowX = 0.0f;
    float ShadowY = 0.0f;
    int32_t Flag = 0;
    brelo::Rectangle boundingBox;
    float ThicknessScale = 1.0f;

protected:
    float getEffectiveAngle() const;

    int32_t composingGroupId = -1;
};

}  // namespace veskpaint

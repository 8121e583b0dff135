#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"

namespace brelo {
class Matrix;
class Rectangle;
}  // namespace brelo

namespace veskpaint {

class ChunkInputStream;

// Geometry of one canvas ruler as stored: the four ruler kinds share the centre, each
// kind adds its own size fields. No field is optional; a short body fails the read.
class RulerSubChunk : public Chunk {
public:
    static constexpr int32_t kStraightChunkId = 0x30000a00;
    static constexpr int32_t kCircularChunkId = 0x30000b00;
    static constexpr int32_t kEllipseChunkId = 0x30000c00;
    static constexpr int32_t kRadialChunkId = 0x30000d00;
    // Ruler kinds as the ruler state and the ruler edit records number them.
    static constexpr int32_t kRulerTypeStraight = 0;
    static constexpr int32_t kRulerTypeCircular = 1;
    static constexpr int32_t kRulerTypeEllipse = 2;
    static constexpr int32_t kRulerTypeRadial = 3;
    static constexpr int32_t kRulerTypeOff = 255;

    explicit RulerSubChunk(int32_t chunkId) : Chunk(chunkId) {}

    int32_t getChangeFlags() const override { return 0; }
    brelo::String toShortString() const override { return toString(); }
    // Several lines, one per field.
    virtual brelo::String dumpDetail() const = 0;
    // Same kind and every float equal (a NaN equals nothing); the operation time is not compared.
    virtual bool equals(const RulerSubChunk* other) const = 0;

    // Moves the ruler with a transformation of the whole canvas: a centre outside keepArea goes
    // to the middle of canvasRect, and the size is held to maxLength. The base has no size.
    virtual void transform(const brelo::Matrix& matrix, const brelo::Rectangle& keepArea, float maxLength,
                           const brelo::Rectangle& canvasRect) {}

    const brelo::Vector& getCenter() const { return center; }
    brelo::Vector& getCenterRef() { return center; }
    void setCenter(const brelo::Vector& value) { center = value; }

    static brelo::String getRulerTypeName(int32_t rulerType);
    static brelo::String getRulerOperationTypeName(int32_t operation);
    // The localised menu text of selecting, adding or deleting a ruler of a kind; kinds 0..3
    // and operations 0..2 only.
    static brelo::String getRulerOperationText(int32_t rulerType, int32_t operation);
    static brelo::String getSubChunkListString(const std::vector<std::unique_ptr<RulerSubChunk>>& list, bool oneLine);

    // One chunk of the ruler family (the ruler state record included) made by its type id and
    // read; a chunk of any other id is skipped whole and gives nothing.
    static std::unique_ptr<Chunk> readRulerSubChunk(ChunkInputStream& in);
    // A counted list of which every ruler is appended; other entries are dropped.
    static void readRulerSubChunkList(ChunkInputStream& in, std::vector<std::unique_ptr<RulerSubChunk>>& list);
    // A counted list of which only a ruler in the first entry is kept.
    static std::unique_ptr<RulerSubChunk> readRulerSubChunkOne(ChunkInputStream& in);
    static std::unique_ptr<RulerSubChunk> createRuler(int32_t chunkId);
    static std::unique_ptr<RulerSubChunk> cloneRuler(const RulerSubChunk& ruler);

protected:
    brelo::String centerText() const;
    void recenter(const brelo::Rectangle& keepArea, const brelo::Rectangle& canvasRect);
    // The end offset of a straight or circular ruler after the matrix, its length held to limit.
    static void transformEnd(const brelo::Matrix& matrix, brelo::Vector& center, brelo::Vector& end);
    static void limitLength(brelo::Vector& end, float limit);

    brelo::Vector center;
};

}  // namespace veskpaint

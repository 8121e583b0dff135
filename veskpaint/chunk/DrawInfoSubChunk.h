#pragma once

#include <cstdint>
#include <memory>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/RulerSubChunk.h"
#include "veskpaint/chunk/SymmetryRulerSubChunk.h"

namespace veskpaint {

// Tail tip, tail root and width vector of a speech-bubble figure.
struct SpeechBubbleInfo {
    brelo::Vector tipPosition;
    brelo::Vector rootPosition;
    brelo::Vector widthVector;
};

// Kinds of a thin arrow; Count stands for none.
enum class ThinArrowStrokeType : int32_t {
    OneStroke = 0,
    TipStart = 1,
    BothEnds = 2,
    Count = 3,
};

struct ThinArrowInfo {
    int32_t strokeType = static_cast<int32_t>(ThinArrowStrokeType::Count);
    brelo::Vector headLeft;
    brelo::Vector headRight;
};

// What a stroke was drawn against and the geometry of its figure: precision, the rulers in
// force and the speech-bubble, thin-arrow and Bezier data. Every field is optional on reading.
class DrawInfoSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000303;

    DrawInfoSubChunk() : Chunk(kChunkId) {}
    DrawInfoSubChunk(const DrawInfoSubChunk& other);
    DrawInfoSubChunk& operator=(const DrawInfoSubChunk& other);
    ~DrawInfoSubChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Floats compare ordered (a NaN equals nothing); the operation time is not compared.
    virtual bool equals(const DrawInfoSubChunk& other) const;
    virtual bool notEquals(const DrawInfoSubChunk& other) const { return !equals(other); }

    static brelo::String getThinArrowStrokeTypeName(int32_t strokeType);

    uint8_t Precision = 0;
    int32_t RulerType = RulerSubChunk::kRulerTypeOff;
    std::unique_ptr<RulerSubChunk> Ruler;
    std::unique_ptr<SymmetryRulerSubChunk> SymmetryRuler;
    SpeechBubbleInfo SpeechBubble;
    ThinArrowInfo ThinArrow;
    brelo::Vector BezierControl;
};

}  // namespace veskpaint

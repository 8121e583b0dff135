#pragma once

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

enum class UnitType : int32_t {
    Millimeter = 0,
    Inch = 1,
};

// One length in both units; a pair read from a file is taken as stored.
struct LengthPair {
    float millimeters = 0.0f;
    float inches = 0.0f;
};

// "Invalid unit type." for any other unit.
float getLengthInUnit(const LengthPair& pair, UnitType unit);
// Sets the pair from a value in unit; returns the value in the other unit.
float setLengthInUnit(LengthPair& pair, float value, UnitType unit);
// Both stored values as the dumps show them: "(mm[mm],inch[inch])".
brelo::String formatLengthPair(const LengthPair& pair);

// The page geometry of a manga manuscript: finished size, bleed and inner frame.
class MangaManuscriptShapeSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000603;

    MangaManuscriptShapeSubChunk();
    MangaManuscriptShapeSubChunk(const brelo::Vector& finalSize, float bleedWidth, const brelo::Vector& innerFrameSize,
                                 const brelo::Vector& innerFrameOffset, UnitType unit);
    MangaManuscriptShapeSubChunk(const MangaManuscriptShapeSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    virtual float getFinalWidth(UnitType unit) const { return getLengthInUnit(FinalWidth, unit); }
    virtual float setFinalWidth(float value, UnitType unit) { return setLengthInUnit(FinalWidth, value, unit); }
    virtual float getFinalHeight(UnitType unit) const { return getLengthInUnit(FinalHeight, unit); }
    virtual float setFinalHeight(float value, UnitType unit) { return setLengthInUnit(FinalHeight, value, unit); }
    virtual float getBleedWidth(UnitType unit) const { return getLengthInUnit(BleedWidth, unit); }
    virtual float setBleedWidth(float value, UnitType unit) { return setLengthInUnit(BleedWidth, value, unit); }
    virtual float getInnerFrameWidth(UnitType unit) const { return getLengthInUnit(InnerFrameWidth, unit); }
    virtual float setInnerFrameWidth(float value, UnitType unit) { return setLengthInUnit(InnerFrameWidth, value, unit); }
    virtual float getInnerFrameHeight(UnitType unit) const { return getLengthInUnit(InnerFrameHeight, unit); }
    virtual float setInnerFrameHeight(float value, UnitType unit) { return setLengthInUnit(InnerFrameHeight, value, unit); }
    virtual float getInnerFrameOffsetX(UnitType unit) const { return getLengthInUnit(InnerFrameOffsetX, unit); }
    virtual float setInnerFrameOffsetX(float value, UnitType unit) { return setLengthInUnit(InnerFrameOffsetX, value, unit); }
    virtual float getInnerFrameOffsetY(UnitType unit) const { return getLengthInUnit(InnerFrameOffsetY, unit); }
    virtual float setInnerFrameOffsetY(float value, UnitType unit) { return setLengthInUnit(InnerFrameOffsetY, value, unit); }

    void flipInnerFrameOffsetX();
    void flipInnerFrameOffsetY();
    void rotateByQuarterTurns(int32_t quarterTurns);
    void rotateToLandscape() { rotateByQuarterTurns(3); }

    int16_t Version = 1;
    LengthPair FinalWidth;
    LengthPair FinalHeight;
    LengthPair BleedWidth;
    LengthPair InnerFrameWidth;
    LengthPair InnerFrameHeight;
    LengthPair InnerFrameOffsetX;
    LengthPair InnerFrameOffsetY;
};

}  // namespace veskpaint

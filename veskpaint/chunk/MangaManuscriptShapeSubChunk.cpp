#include "veskpaint/chunk/MangaManuscriptShapeSubChunk.h"

#include <utility>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

constexpr uint64_t kInvalidUnitType = 0x0001000100000000ULL;
constexpr float kMillimetersPerInch = 25.4f;

[[noreturn]] void throwInvalidUnit() {
    throw brelo::Exception(kInvalidUnitType, U"Invalid unit type.");
}

void readPairMember(ChunkInputStream& in, float& member) {
    member = in.canRead(4) ? in.readFloat() : 0.0f;
}

void negate(LengthPair& pair) {
    pair.millimeters = -pair.millimeters;
    pair.inches = -pair.inches;
}

}  // namespace

brelo::String formatLengthPair(const LengthPair& pair) {
    return brelo::String(U"(") + brelo::String::formatFloat(pair.millimeters, "%.8g") + U"[mm]," +
           brelo::String::formatFloat(pair.inches, "%.8g") + U"[inch])";
}

float getLengthInUnit(const LengthPair& pair, UnitType unit) {
    switch (unit) {
        case UnitType::Millimeter: return pair.millimeters;
        case UnitType::Inch: return pair.inches;
    }
    throwInvalidUnit();
}

float setLengthInUnit(LengthPair& pair, float value, UnitType unit) {
    switch (unit) {
        case UnitType::Millimeter:
            pair.millimeters = value;
            pair.inches = value / kMillimetersPerInch;
            return pair.inches;
        case UnitType::Inch:
            pair.millimeters = value * kMillimetersPerInch;
            pair.inches = value;
            return pair.millimeters;
    }
    throwInvalidUnit();
}

MangaManuscriptShapeSubChunk::MangaManuscriptShapeSubChunk() : Chunk(kChunkId) {}

MangaManuscriptShapeSubChunk::MangaManuscriptShapeSubChunk(const brelo::Vector& finalSize, float bleedWidth,
                                                           const brelo::Vector& innerFrameSize,
                                                           const brelo::Vector& innerFrameOffset, UnitType unit)
    : Chunk(kChunkId) {
    setLengthInUnit(FinalWidth, finalSize.x, unit);
    setLengthInUnit(FinalHeight, finalSize.y, unit);
    setLengthInUnit(BleedWidth, bleedWidth, unit);
    setLengthInUnit(InnerFrameWidth, innerFrameSize.x, unit);
    setLengthInUnit(InnerFrameHeight, innerFrameSize.y, unit);
    setLengthInUnit(InnerFrameOffsetX, innerFrameOffset.x, unit);
    setLengthInUnit(InnerFrameOffsetY, innerFrameOffset.y, unit);
}

std::unique_ptr<Chunk> MangaManuscriptShapeSubChunk::clone() const {
    return std::make_unique<MangaManuscriptShapeSubChunk>(*this);
}

void MangaManuscriptShapeSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(Version);
    for (const LengthPair* pair : {&FinalWidth, &FinalHeight, &BleedWidth, &InnerFrameWidth, &InnerFrameHeight,
                                   &InnerFrameOffsetX, &InnerFrameOffsetY}) {
        out.writeFloat(pair->millimeters);
        out.writeFloat(pair->inches);
    }
}

void MangaManuscriptShapeSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readShortWithDefault(1);
    for (LengthPair* pair : {&FinalWidth, &FinalHeight, &BleedWidth, &InnerFrameWidth, &InnerFrameHeight,
                             &InnerFrameOffsetX, &InnerFrameOffsetY}) {
        readPairMember(in, pair->millimeters);
        readPairMember(in, pair->inches);
    }
}

void MangaManuscriptShapeSubChunk::flipInnerFrameOffsetX() {
    negate(InnerFrameOffsetX);
}

void MangaManuscriptShapeSubChunk::flipInnerFrameOffsetY() {
    negate(InnerFrameOffsetY);
}

void MangaManuscriptShapeSubChunk::rotateByQuarterTurns(int32_t quarterTurns) {
    const int32_t q = quarterTurns & 3;
    if (q == 0) {
        return;
    }
    if (q == 1 || q == 3) {
        std::swap(FinalWidth, FinalHeight);
        std::swap(InnerFrameWidth, InnerFrameHeight);
    }
    const LengthPair x = InnerFrameOffsetX;
    const LengthPair y = InnerFrameOffsetY;
    switch (q) {
        case 1:
            InnerFrameOffsetX = y;
            negate(InnerFrameOffsetX);
            InnerFrameOffsetY = x;
            break;
        case 2:
            negate(InnerFrameOffsetX);
            negate(InnerFrameOffsetY);
            break;
        default:
            InnerFrameOffsetX = y;
            InnerFrameOffsetY = x;
            negate(InnerFrameOffsetY);
            break;
    }
}

brelo::String MangaManuscriptShapeSubChunk::toString() const {
    brelo::String text = brelo::String(U"MangaManuscriptShape Sub Chunk(") + getChunkIdString() + U")\n";
    text += U" Version:" + brelo::String::fromInt16(Version) + U"\n";
    text += U" Final Width:" + formatLengthPair(FinalWidth) + U"\n";
    text += U" Final Height:" + formatLengthPair(FinalHeight) + U"\n";
    text += U" Bleed Width:" + formatLengthPair(BleedWidth) + U"\n";
    text += U" Inner Frame Width:" + formatLengthPair(InnerFrameWidth) + U"\n";
    text += U" Inner Frame Height:" + formatLengthPair(InnerFrameHeight) + U"\n";
    text += U" Inner Frame Offset X" + formatLengthPair(InnerFrameOffsetX) + U"\n";
    text += U" Inner Frame Offset Y" + formatLengthPair(InnerFrameOffsetY) + U"\n";
    return text;
}

brelo::String MangaManuscriptShapeSubChunk::toShortString() const {
    return brelo::String(U"Manga Manuscrip Sub Chunk(") + getChunkIdString() + U")";
}

}  // namespace veskpaint

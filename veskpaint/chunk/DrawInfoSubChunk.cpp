#include "veskpaint/chunk/DrawInfoSubChunk.h"

#include <vector>

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

constexpr int32_t kSpeechBubbleVectorCount = 3;

bool sameVector(const brelo::Vector& a, const brelo::Vector& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

DrawInfoSubChunk::DrawInfoSubChunk(const DrawInfoSubChunk& other)
    : Chunk(other),
      Precision(other.Precision),
      RulerType(other.RulerType),
      Ruler(other.Ruler ? RulerSubChunk::cloneRuler(*other.Ruler) : nullptr),
      SymmetryRuler(other.SymmetryRuler ? std::make_unique<SymmetryRulerSubChunk>(*other.SymmetryRuler) : nullptr),
      SpeechBubble(other.SpeechBubble),
      ThinArrow(other.ThinArrow),
      BezierControl(other.BezierControl) {}

DrawInfoSubChunk& DrawInfoSubChunk::operator=(const DrawInfoSubChunk& other) {
    if (this != &other) {
        DrawInfoSubChunk copy(other);
        Chunk::operator=(copy);
        Precision = copy.Precision;
        RulerType = copy.RulerType;
        Ruler = std::move(copy.Ruler);
        SymmetryRuler = std::move(copy.SymmetryRuler);
        SpeechBubble = copy.SpeechBubble;
        ThinArrow = copy.ThinArrow;
        BezierControl = copy.BezierControl;
    }
    return *this;
}

DrawInfoSubChunk::~DrawInfoSubChunk() = default;

std::unique_ptr<Chunk> DrawInfoSubChunk::clone() const {
    return std::make_unique<DrawInfoSubChunk>(*this);
}

void DrawInfoSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeByte(Precision);
    out.writeInt(RulerType);
    out.writeInt(Ruler ? 1 : 0);
    if (Ruler) {
        Ruler->serialize(out);
    }
    out.writeInt(SymmetryRuler ? 1 : 0);
    if (SymmetryRuler) {
        SymmetryRuler->serialize(out);
    }
    out.writeVectorArray({SpeechBubble.tipPosition, SpeechBubble.rootPosition, SpeechBubble.widthVector});
    out.writeInt(ThinArrow.strokeType);
    out.writeVector(ThinArrow.headLeft);
    out.writeVector(ThinArrow.headRight);
    out.writeVector(BezierControl);
}

void DrawInfoSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Precision = in.canRead(1) ? in.readByte() : 0;
    RulerType = in.readIntWithDefault(RulerSubChunk::kRulerTypeOff);
    Ruler = RulerSubChunk::readRulerSubChunkOne(in);
    SymmetryRuler = in.readSubChunkOne<SymmetryRulerSubChunk>();
    std::vector<brelo::Vector> bubble;
    in.readVectorArray(bubble);
    if (bubble.size() == kSpeechBubbleVectorCount) {
        SpeechBubble = {bubble[0], bubble[1], bubble[2]};
    } else {
        SpeechBubble = {};
    }
    ThinArrow.strokeType = in.readIntWithDefault(static_cast<int32_t>(ThinArrowStrokeType::Count));
    ThinArrow.headLeft = in.readVectorWithDefault(brelo::Vector());
    ThinArrow.headRight = in.readVectorWithDefault(brelo::Vector());
    BezierControl = in.readVectorWithDefault(brelo::Vector());
}

bool DrawInfoSubChunk::equals(const DrawInfoSubChunk& other) const {
    if (Precision != other.Precision || RulerType != other.RulerType) {
        return false;
    }
    if (static_cast<bool>(Ruler) != static_cast<bool>(other.Ruler) || (Ruler && !Ruler->equals(other.Ruler.get()))) {
        return false;
    }
    if (static_cast<bool>(SymmetryRuler) != static_cast<bool>(other.SymmetryRuler) ||
        (SymmetryRuler && !SymmetryRuler->equals(*other.SymmetryRuler))) {
        return false;
    }
    return sameVector(SpeechBubble.tipPosition, other.SpeechBubble.tipPosition) &&
           sameVector(SpeechBubble.rootPosition, other.SpeechBubble.rootPosition) &&
           sameVector(SpeechBubble.widthVector, other.SpeechBubble.widthVector) &&
           sameVector(ThinArrow.headLeft, other.ThinArrow.headLeft) &&
           sameVector(ThinArrow.headRight, other.ThinArrow.headRight) &&
           ThinArrow.strokeType == other.ThinArrow.strokeType && sameVector(BezierControl, other.BezierControl);
}

brelo::String DrawInfoSubChunk::getThinArrowStrokeTypeName(int32_t strokeType) {
    switch (strokeType) {
        case 0: return U"OneStroke";
        case 1: return U"TipStart";
        case 2: return U"BothEnds";
        case 3: return U"Count";
        default: return U"Unknown";
    }
}

brelo::String DrawInfoSubChunk::toString() const {
    brelo::String text = U"Draw info sub chunk(" + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(getOperationTime()) + U"\n";
    text += U"  Precision:" + brelo::String::fromInt(Precision) + U"\n";
    text += U"  RulerType:" + brelo::String::fromInt(RulerType) + U"\n";
    text += U"  Ruler:" + (Ruler ? Ruler->toShortString() : brelo::String(U"nullptr")) + U"\n";
    text += U"  SymmetryRuler:" + (SymmetryRuler ? SymmetryRuler->toShortString() : brelo::String(U"nullptr")) + U"\n";
    text += U"  SpeechBubbleInfo:\n";
    text += U"  tipPosition:" + SpeechBubble.tipPosition.toString() + U"\n";
    text += U"  rootPosition:" + SpeechBubble.rootPosition.toString() + U"\n";
    text += U"  widthVector:" + SpeechBubble.widthVector.toString() + U"\n";
    text += U"  ThinArrowInfo:\n";
    text += U"  strokeType:" + getThinArrowStrokeTypeName(ThinArrow.strokeType) + U"\n";
    text += U"  headLeft:" + ThinArrow.headLeft.toString() + U"\n";
    text += U"  headRight:" + ThinArrow.headRight.toString() + U"\n";
    text += U"  BezierControl:" + BezierControl.toString() + U"\n";
    return text;
}

brelo::String DrawInfoSubChunk::toShortString() const {
    return ChunkDump::formatDateTime(getOperationTime()) + U" Draw info sub chunk(" + getChunkIdString() + U")";
}

}  // namespace veskpaint

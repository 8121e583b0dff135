#include "veskpaint/chunk/BrushShapeSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/RecordCopy.h"

namespace veskpaint {

namespace {

constexpr int16_t kEraserToolType = 1;
constexpr int16_t kBrushToolType = 0;

}  // namespace

BrushShapeSubChunk::BrushShapeSubChunk() : ShapeSubChunk(kChunkId, kCurrentSpecificVersion) {
    BackgroundColor = brelo::Color(255, 255, 255, 0);
}

BrushShapeSubChunk::BrushShapeSubChunk(const BrushShapeSubChunk& other)
    : ShapeSubChunk(other),
      drawChunk(other.drawChunk ? std::make_unique<DrawChunk>(*other.drawChunk) : nullptr),
      stabilizationStartPartTime(other.stabilizationStartPartTime),
      stabilizationEndPartTime(other.stabilizationEndPartTime),
      stabilizationPseudoStartPartTime(other.stabilizationPseudoStartPartTime),
      additionalPatternAngle(other.additionalPatternAngle),
      isLinearOnNotForceFade(other.isLinearOnNotForceFade),
      seedTime(other.seedTime),
      artDirection(other.artDirection),
      drawOriginPoint(other.drawOriginPoint),
      isEvaluateXInvertedOnPlane(other.isEvaluateXInvertedOnPlane),
      isEvaluateYInvertedOnPlane(other.isEvaluateYInvertedOnPlane) {
    composingGroupId = other.composingGroupId;
}

BrushShapeSubChunk::~BrushShapeSubChunk() = default;

std::unique_ptr<Chunk> BrushShapeSubChunk::clone() const {
    return std::make_unique<BrushShapeSubChunk>(*this);
}

void BrushShapeSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    ShapeSubChunk::serializeClassSpecifics(out);
    out.writeSubChunkOne(drawChunk.get());
    out.writeInt(composingGroupId);
    out.writeDouble(stabilizationStartPartTime);
    out.writeDouble(stabilizationEndPartTime);
    out.writeDouble(stabilizationPseudoStartPartTime);
    out.writeFloat(additionalPatternAngle);
    out.writeBoolean(isLinearOnNotForceFade);
    out.writeDouble(seedTime);
    out.writeInt(artDirection);
    out.writeVector(drawOriginPoint);
    out.writeBoolean(isEvaluateXInvertedOnPlane);
    out.writeBoolean(isEvaluateYInvertedOnPlane);
}

void BrushShapeSubChunk::readClassSpecifics(ChunkInputStream& in) {
    ShapeSubChunk::readClassSpecifics(in);
    drawChunk = readDrawChunkOne(in, {});
    composingGroupId = in.readIntWithDefault(-1);
    stabilizationStartPartTime = in.readDoubleWithDefault(-1.0);
    stabilizationEndPartTime = in.readDoubleWithDefault(-1.0);
    stabilizationPseudoStartPartTime = in.readDoubleWithDefault(-1.0);
    additionalPatternAngle = in.readFloatWithDefault(0.0f);
    isLinearOnNotForceFade = in.readBooleanWithDefault(false);
    seedTime = in.readDoubleWithDefault(-1.0);
    artDirection = in.readIntWithDefault(0);
    drawOriginPoint = in.readVectorWithDefault(brelo::Vector());
    isEvaluateXInvertedOnPlane = in.readBooleanWithDefault(false);
    isEvaluateYInvertedOnPlane = in.readBooleanWithDefault(false);
}

std::unique_ptr<DrawChunk> BrushShapeSubChunk::readDrawChunkOne(ChunkInputStream& in,
                                                                 std::initializer_list<int32_t> acceptedIds) {
    constexpr int64_t kChunkHeaderBytes = 8;
    auto stroke = std::make_unique<DrawChunk>();
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count && in.canRead(kChunkHeaderBytes); ++i) {
        const int32_t id = in.startChunk();
        bool accepted = id == DrawChunk::kChunkId;
        for (int32_t allowed : acceptedIds) {
            accepted = accepted || id == allowed;
        }
        if (i == 0 && accepted) {
            stroke->setChunkId(id);
            stroke->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
        in.endChunk();
    }
    return stroke;
}

int32_t BrushShapeSubChunk::getShapeType() const {
    return drawChunk && drawChunk->ToolType == kEraserToolType ? kShapeTypeEraser : kShapeTypeBrush;
}

bool BrushShapeSubChunk::upgradeSpecificVersion() {
    if (SpecificVersion > 1 || !drawChunk) {
        return false;
    }
    bool changed = false;
    if (drawChunk->getDrawingMode() == DrawChunk::kModeCurve && (drawChunk->Flag & DrawChunk::kFlagClosed) != 0 &&
        drawChunk->Points.size() <= 3) {
        drawChunk->Flag &= ~DrawChunk::kFlagClosed;
        drawChunk->removePoint(static_cast<int32_t>(drawChunk->Points.size()) - 1);
        changed = true;
    }
    // A stroke stored with a precision still has to be rebuilt in the shape's own frame by the
    // vector shape model; until it is, the shape keeps its old version so that the stroke is
    // never written as if it were already local.
    if (drawChunk->getPrecision() != 0) {
        return changed;
    }
    SpecificVersion = kCurrentSpecificVersion;
    return true;
}

bool BrushShapeSubChunk::equals(const ShapeSubChunk& other) const {
    const int32_t type = other.getShapeType();
    return ShapeSubChunk::equals(other) && (type == kShapeTypeBrush || type == kShapeTypeEraser) && hasSameStyle(other);
}

bool BrushShapeSubChunk::hasSameStyle(const ShapeSubChunk& other) const {
    const auto* brush = dynamic_cast<const BrushShapeSubChunk*>(&other);
    if (brush == nullptr || !ShapeSubChunk::hasSameStyle(other)) {
        return false;
    }
    if (static_cast<bool>(drawChunk) != static_cast<bool>(brush->drawChunk) ||
        (drawChunk && !drawChunk->hasSameContent(*brush->drawChunk))) {
        return false;
    }
    return artDirection == brush->artDirection && additionalPatternAngle == brush->additionalPatternAngle &&
           stabilizationStartPartTime == brush->stabilizationStartPartTime &&
           stabilizationEndPartTime == brush->stabilizationEndPartTime &&
           stabilizationPseudoStartPartTime == brush->stabilizationPseudoStartPartTime &&
           drawOriginPoint.x == brush->drawOriginPoint.x && drawOriginPoint.y == brush->drawOriginPoint.y &&
           isEvaluateXInvertedOnPlane == brush->isEvaluateXInvertedOnPlane &&
           isEvaluateYInvertedOnPlane == brush->isEvaluateYInvertedOnPlane;
}

void BrushShapeSubChunk::invertColors() {
    if (!drawChunk || drawChunk->ToolType != kBrushToolType) {
        return;
    }
    ShapeSubChunk::invertColors();
    drawChunk->CurrentColor = invertedColor(drawChunk->CurrentColor);
    drawChunk->FillColor = invertedColor(drawChunk->FillColor);
    if (drawChunk->CurrentBrushParameter) {
        drawChunk->CurrentBrushParameter->InnerColor = invertedColor(drawChunk->CurrentBrushParameter->InnerColor);
    }
}

void BrushShapeSubChunk::copyFrom(const ShapeSubChunk& other, bool includeBase) {
    if (includeBase) {
        copyShapeFrom(other);
    }
    const auto& brush = static_cast<const BrushShapeSubChunk&>(other);
    drawChunk = brush.drawChunk ? std::make_unique<DrawChunk>(*brush.drawChunk) : nullptr;
    composingGroupId = brush.composingGroupId;
    stabilizationStartPartTime = brush.stabilizationStartPartTime;
    stabilizationEndPartTime = brush.stabilizationEndPartTime;
    stabilizationPseudoStartPartTime = brush.stabilizationPseudoStartPartTime;
    additionalPatternAngle = brush.additionalPatternAngle;
    isLinearOnNotForceFade = brush.isLinearOnNotForceFade;
    seedTime = brush.seedTime;
    artDirection = brush.artDirection;
    drawOriginPoint = brush.drawOriginPoint;
    isEvaluateXInvertedOnPlane = brush.isEvaluateXInvertedOnPlane;
    isEvaluateYInvertedOnPlane = brush.isEvaluateYInvertedOnPlane;
}

void BrushShapeSubChunk::copyDrawChunkIfSymmetric(const DrawChunk& stroke) {
    if (stroke.getSymmetryRuler() != nullptr) {
        drawChunk = std::make_unique<DrawChunk>(stroke);
    }
}

brelo::String BrushShapeSubChunk::toString() const {
    return U"DrawChunk:" + (drawChunk ? drawChunk->toShortString() : brelo::String(U"nullptr"));
}

brelo::String BrushShapeSubChunk::dumpDetail() const {
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    auto boolean = [](bool value) { return brelo::String::fromBool(value); };
    brelo::String text = ShapeSubChunk::dumpDetail();
    text += U"  DrawChunk:" + (drawChunk ? drawChunk->toString() : brelo::String(U"nullptr\n"));
    text += line(U"  composingGroupId:", brelo::String::fromInt(composingGroupId));
    text += line(U"  stabilizationStartPartTime:", brelo::String::fromDouble(stabilizationStartPartTime));
    text += line(U"  stabilizationEndPartTime:", brelo::String::fromDouble(stabilizationEndPartTime));
    text += line(U"  stabilizationPseudoStartPartTime:", brelo::String::fromDouble(stabilizationPseudoStartPartTime));
    text += line(U"  additionalPatternAngle:", brelo::String::fromFloat(additionalPatternAngle));
    text += line(U"  isLinearOnNotForceFade:", boolean(isLinearOnNotForceFade));
    text += line(U"  seedTime:", brelo::String::fromDouble(seedTime));
    text += line(U"  artDirection:", brelo::String::fromInt(artDirection));
    text += line(U"  drawOriginPoint:", drawOriginPoint.toString());
    text += line(U"  isEvaluateXInvertedOnPlane:", boolean(isEvaluateXInvertedOnPlane));
    text += line(U"  isEvaluateYInvertedOnPlane:", boolean(isEvaluateYInvertedOnPlane));
    return text;
}

}  // namespace veskpaint

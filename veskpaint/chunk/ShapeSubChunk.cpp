#include "veskpaint/chunk/ShapeSubChunk.h"

#include <cmath>

#include "brelo/geometry/Matrix.h"
#include "veskpaint/chunk/BrushShapeSubChunk.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/RecordCopy.h"
#include "veskpaint/chunk/FrameShapeSubChunk.h"
#include "veskpaint/chunk/ShapeSubChunkFactory.h"
#include "veskpaint/chunk/TextShapeSubChunk.h"

namespace veskpaint {

namespace {

bool sameRectangle(const brelo::Rectangle& a, const brelo::Rectangle& b) {
    const bool setA = a.state == brelo::Rectangle::kStateNormal;
    const bool setB = b.state == brelo::Rectangle::kStateNormal;
    if (setA != setB) {
        return false;
    }
    return !setA || (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height);
}

}  // namespace

ShapeSubChunk::ShapeSubChunk(int32_t chunkId, int16_t specificVersion)
    : Chunk(chunkId), SpecificVersion(specificVersion) {}

ShapeSubChunk::ShapeSubChunk(const ShapeSubChunk& other)
    : Chunk(other),
      ShapeIdentity(other),
      ShapeID(other.ShapeID),
      ShapeVersion(other.ShapeVersion),
      SpecificVersion(other.SpecificVersion),
      X(other.X),
      Y(other.Y),
      Width(other.Width),
      Height(other.Height),
      ScaleX(other.ScaleX),
      ScaleY(other.ScaleY),
      Angle(other.Angle),
      Alpha(other.Alpha),
      BorderColor(other.BorderColor),
      BorderWidth(other.BorderWidth),
      BorderStyle(other.BorderStyle),
      BackgroundColor(other.BackgroundColor),
      ShadowColor(other.ShadowColor),
      ShadowBlurRadius(other.ShadowBlurRadius),
      ShadowX(other.ShadowX),
      ShadowY(other.ShadowY),
      Flag(other.Flag),
      boundingBox(other.boundingBox),
      ThicknessScale(other.ThicknessScale) {}

void ShapeSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(ShapeID);
    out.writeShort(ShapeVersion);
    out.writeShort(SpecificVersion);
    for (float value : {X, Y, Width, Height, ScaleX, ScaleY, Angle, Alpha}) {
        out.writeFloat(value);
    }
    out.writeColor(BorderColor);
    out.writeFloat(BorderWidth);
    out.writeByte(BorderStyle);
    out.writeColor(BackgroundColor);
    out.writeColor(ShadowColor);
    out.writeFloat(ShadowBlurRadius);
    out.writeFloat(ShadowX);
    out.writeFloat(ShadowY);
    out.writeInt(Flag);
    if (ShapeVersion > 0) {
        out.writeVector(brelo::Vector(boundingBox.x, boundingBox.y));
        out.writeVector(brelo::Vector(boundingBox.width, boundingBox.height));
    }
    if (ShapeVersion > 1) {
        out.writeFloat(ThicknessScale);
    }
}

void ShapeSubChunk::readClassSpecifics(ChunkInputStream& in) {
    ShapeID = in.readInt();
    ShapeVersion = in.readShort();
    SpecificVersion = in.readShort();
    for (float* value : {&X, &Y, &Width, &Height, &ScaleX, &ScaleY, &Angle, &Alpha}) {
        *value = in.readFloat();
    }
    BorderColor = in.readColor();
    BorderWidth = in.readFloat();
    BorderStyle = in.readByte();
    BackgroundColor = in.readColor();
    ShadowColor = in.readColor();
    ShadowBlurRadius = in.readFloat();
    ShadowX = in.readFloat();
    ShadowY = in.readFloat();
    Flag = in.readInt();
    if (ShapeVersion > 0) {
        brelo::Vector position = in.readVectorWithDefault(brelo::Vector());
        brelo::Vector size = in.readVectorWithDefault(brelo::Vector());
        if (size.x < 0.0f) {
            position.x += size.x;
            size.x = -size.x;
        }
        if (size.y < 0.0f) {
            position.y += size.y;
            size.y = -size.y;
        }
        boundingBox.state = brelo::Rectangle::kStateNormal;
        boundingBox.x = position.x;
        boundingBox.y = position.y;
        boundingBox.width = size.x;
        boundingBox.height = size.y;
    }
    if (ShapeVersion > 1) {
        ThicknessScale = in.readFloatWithDefault(1.0f);
    }
}

float ShapeSubChunk::getEffectiveAngle() const {
    return std::signbit(ScaleX) != std::signbit(ScaleY) ? -Angle : Angle;
}

brelo::Matrix ShapeSubChunk::getMatrix() const {
    brelo::Matrix m;
    m.scale(ScaleX, ScaleY);
    m.rotate(getEffectiveAngle());
    m.translate(X, Y);
    return m;
}

brelo::Matrix ShapeSubChunk::getInverseMatrix() const {
    brelo::Matrix m;
    m.translate(-X, -Y);
    m.rotate(-getEffectiveAngle());
    m.scale(ScaleX == 0.0f ? 0.0f : 1.0f / ScaleX, ScaleY == 0.0f ? 0.0f : 1.0f / ScaleY);
    return m;
}

brelo::Rectangle ShapeSubChunk::calculateBoundingBox() const {
    const brelo::Matrix m = getMatrix();
    brelo::Rectangle box(X, Y, 0.0f, 0.0f);
    box.state = brelo::Rectangle::kStateNormal;
    box.unionWithPoint(m.transformPoint(brelo::Vector(Width, 0.0f)));
    box.unionWithPoint(m.transformPoint(brelo::Vector(0.0f, Height)));
    box.unionWithPoint(m.transformPoint(brelo::Vector(Width, Height)));
    return box;
}

bool ShapeSubChunk::upgradeVersion() {
    const int16_t storedVersion = ShapeVersion;
    bool changed = false;
    if (ShapeVersion == 0 || ShapeVersion == 1) {
        ThicknessScale = 1.0f;
        ShapeVersion = kCurrentShapeVersion;
        changed = true;
    }
    changed = upgradeSpecificVersion() || changed;
    if (storedVersion == 0) {
        boundingBox = calculateBoundingBox();
    }
    return changed;
}

void ShapeSubChunk::copyShapeFrom(const ShapeSubChunk& other) {
    OperationTime = other.OperationTime;
    ShapeID = other.ShapeID;
    ShapeVersion = other.ShapeVersion;
    SpecificVersion = other.SpecificVersion;
    X = other.X;
    Y = other.Y;
    Width = other.Width;
    Height = other.Height;
    ScaleX = other.ScaleX;
    ScaleY = other.ScaleY;
    Angle = other.Angle;
    Alpha = other.Alpha;
    BorderColor = other.BorderColor;
    BorderWidth = other.BorderWidth;
    BorderStyle = other.BorderStyle;
    BackgroundColor = other.BackgroundColor;
    ShadowColor = other.ShadowColor;
    ShadowBlurRadius = other.ShadowBlurRadius;
    ShadowX = other.ShadowX;
    ShadowY = other.ShadowY;
    Flag = other.Flag;
    boundingBox = other.boundingBox;
    ThicknessScale = other.ThicknessScale;
}

bool ShapeSubChunk::equals(const ShapeSubChunk& other) const {
    return OperationTime == other.OperationTime && ShapeID == other.ShapeID && ShapeVersion == other.ShapeVersion &&
           SpecificVersion == other.SpecificVersion && X == other.X && Y == other.Y && Width == other.Width &&
           Height == other.Height && ScaleX == other.ScaleX && ScaleY == other.ScaleY && Angle == other.Angle &&
           Alpha == other.Alpha && composingGroupId == other.composingGroupId && hasSameStyle(other);
}

bool ShapeSubChunk::hasSameStyle(const ShapeSubChunk& other) const {
    return ShapeVersion == other.ShapeVersion && SpecificVersion == other.SpecificVersion &&
           BackgroundColor == other.BackgroundColor && BorderColor == other.BorderColor &&
           BorderWidth == other.BorderWidth && BorderStyle == other.BorderStyle && ShadowColor == other.ShadowColor &&
           ShadowBlurRadius == other.ShadowBlurRadius && ShadowX == other.ShadowX && ShadowY == other.ShadowY &&
           Flag == other.Flag && sameRectangle(boundingBox, other.boundingBox) &&
           ThicknessScale == other.ThicknessScale;
}

void ShapeSubChunk::invertColors() {
    BorderColor = invertedColor(BorderColor);
    BackgroundColor = invertedColor(BackgroundColor);
    ShadowColor = invertedColor(ShadowColor);
}

brelo::String ShapeSubChunk::toString() const {
    return getShapeTypeName() + U"Shape sub chunk(" + getChunkIdString() + U") ShapeID:" + brelo::String::fromInt(ShapeID) +
           U" ShapeVersion:" + brelo::String::fromInt16(ShapeVersion) + U" SpecificVersion:" +
           brelo::String::fromInt16(SpecificVersion) + U" Position:(" + brelo::String::fromFloat(X) + U", " +
           brelo::String::fromFloat(Y) + U") Size:(" + brelo::String::fromFloat(Width) + U", " +
           brelo::String::fromFloat(Height) + U")";
}

brelo::String ShapeSubChunk::dumpDetail() const {
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    auto real = [](float value) { return brelo::String::fromFloat(value); };
    brelo::String text = getShapeTypeName() + U"Shape sub chunk(" + getChunkIdString() + U")\n";
    text += line(U"  ShapeID:", brelo::String::fromInt(ShapeID));
    text += line(U"  ShapeVersion:", brelo::String::fromInt16(ShapeVersion));
    text += line(U"  SpecificVersion:", brelo::String::fromInt16(SpecificVersion));
    text += line(U"  X:", real(X));
    text += line(U"  Y:", real(Y));
    text += line(U"  Width:", real(Width));
    text += line(U"  Height:", real(Height));
    text += line(U"  ScaleX:", real(ScaleX));
    text += line(U"  ScaleY:", real(ScaleY));
    text += line(U"  Angle:", real(Angle));
    text += line(U"  Alpha:", real(Alpha));
    text += line(U"  BorderColor:", ChunkDump::formatColor(BorderColor));
    text += line(U"  BorderWidth:", real(BorderWidth));
    text += line(U"  BorderStyle:", BorderStyle == 0 ? brelo::String(U"Line") : brelo::String());
    text += line(U"  BackgroundColor:", ChunkDump::formatColor(BackgroundColor));
    text += line(U"  ShadowColor:", ChunkDump::formatColor(ShadowColor));
    text += line(U"  ShadowBlurRadius:", real(ShadowBlurRadius));
    text += line(U"  ShadowX:", real(ShadowX));
    text += line(U"  ShadowY:", real(ShadowY));
    text += line(U"  Flag:0x", brelo::String::formatInt(Flag, "%08x"));
    text += line(U"  ThicknessScale:", real(ThicknessScale));
    return text;
}

std::unique_ptr<ShapeSubChunk> ShapeSubChunk::readShapeSubChunk(ChunkInputStream& in, const ChunkFactory& factory) {
    const int32_t id = in.startChunk();
    std::unique_ptr<Chunk> made = factory.createChunk(id);
    std::unique_ptr<ShapeSubChunk> shape;
    if (made && made->getChunkId() == id) {
        if (auto* typed = dynamic_cast<ShapeSubChunk*>(made.get())) {
            made.release();
            shape.reset(typed);
            shape->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
    }
    in.endChunk();
    return shape;
}

std::unique_ptr<ShapeSubChunk> ShapeSubChunk::readShapeSubChunk(ChunkInputStream& in) {
    return readShapeSubChunk(in, ShapeSubChunkFactory());
}

std::vector<std::unique_ptr<ShapeSubChunk>> ShapeSubChunk::readShapeSubChunkList(ChunkInputStream& in,
                                                                                 const ChunkFactory& factory) {
    constexpr int64_t kChunkHeaderBytes = 8;
    std::vector<std::unique_ptr<ShapeSubChunk>> list;
    const int32_t count = in.readIntWithDefault(0);
    // A count beyond the stored entries stops at the end of the enclosing chunk.
    for (int32_t i = 0; i < count && in.canRead(kChunkHeaderBytes); ++i) {
        std::unique_ptr<ShapeSubChunk> shape = readShapeSubChunk(in, factory);
        if (shape) {
            list.push_back(std::move(shape));
        }
    }
    return list;
}

std::unique_ptr<ShapeSubChunk> ShapeSubChunk::createByShapeType(int32_t shapeType) {
    switch (shapeType) {
        case kShapeTypeText: return std::make_unique<TextShapeSubChunk>();
        case kShapeTypeFrame: return std::make_unique<FrameShapeSubChunk>();
        case kShapeTypeBrush:
        case kShapeTypeEraser: return std::make_unique<BrushShapeSubChunk>();
        default: return nullptr;
    }
}

std::unique_ptr<ShapeSubChunk> ShapeSubChunk::cloneShape(const ShapeSubChunk& shape) {
    std::unique_ptr<Chunk> copy = shape.clone();
    return std::unique_ptr<ShapeSubChunk>(static_cast<ShapeSubChunk*>(copy.release()));
}

}  // namespace veskpaint

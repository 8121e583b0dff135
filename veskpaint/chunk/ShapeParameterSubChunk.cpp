#include "veskpaint/chunk/ShapeParameterSubChunk.h"

#include <algorithm>

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

void storeFirstParameter(std::vector<float>& parameters, float value) {
    if (parameters.empty()) {
        parameters.push_back(0.0f);
    }
    parameters[0] = value;
}

}  // namespace

uint32_t ShapeParameterSubChunk::packColor(const brelo::Color& color) {
    return (static_cast<uint32_t>(color.r) << 24) | (static_cast<uint32_t>(color.g) << 16) |
           (static_cast<uint32_t>(color.b) << 8) | color.a;
}

ShapeParameterSubChunk::ShapeParameterSubChunk() : ShapeParameterSubChunk(0) {}

ShapeParameterSubChunk::ShapeParameterSubChunk(int32_t shape) : Chunk(kChunkId), Shape(shape) {
    applyShapeDefaults();
}

std::unique_ptr<Chunk> ShapeParameterSubChunk::clone() const {
    return std::make_unique<ShapeParameterSubChunk>(*this);
}

void ShapeParameterSubChunk::applyShapeDefaults() {
    switch (Shape) {
        case kModeOff:
        case kModeLine:
        case kModeBezierCurve:
        case kModeFreehand: flag |= kFlagDrawLineByBrush; break;
        case kModeRectangle: flag &= ~kFlagAntialiasing; break;
        case kModeRegularPolygon: storeFirstParameter(ParameterFloat, kDefaultCorners); break;
        case kModeRoundedRectangle: storeFirstParameter(ParameterFloat, kDefaultRadiusRatio); break;
        case kModeThinArrow: storeFirstParameter(ParameterFloat, 0.0f); break;
        default: break;
    }
}

float ShapeParameterSubChunk::getParameterFloat(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(ParameterFloat.size())) {
        return 0.0f;
    }
    return ParameterFloat[static_cast<size_t>(index)];
}

void ShapeParameterSubChunk::setParameterFloat(int32_t index, float value) {
    if (index < 0) {
        return;
    }
    if (index >= static_cast<int32_t>(ParameterFloat.size())) {
        ParameterFloat.resize(static_cast<size_t>(index) + 1, 0.0f);
    }
    ParameterFloat[static_cast<size_t>(index)] = value;
}

bool ShapeParameterSubChunk::isEqual(const ShapeParameterSubChunk& other) const {
    if (Shape != other.Shape || flag != other.flag || packColor(FillColor) != packColor(other.FillColor) ||
        ParameterFloat.size() != other.ParameterFloat.size()) {
        return false;
    }
    for (size_t i = 0; i < ParameterFloat.size(); ++i) {
        if (!(ParameterFloat[i] == other.ParameterFloat[i])) {
            return false;
        }
    }
    return true;
}

void ShapeParameterSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Shape);
    out.writeInt(static_cast<int32_t>(flag));
    out.writeColor(FillColor);
    out.writeFloatArray(ParameterFloat);
}

void ShapeParameterSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Shape = in.readIntWithDefault(0);
    applyShapeDefaults();
    flag = static_cast<uint32_t>(in.readIntWithDefault(static_cast<int32_t>(kFlagAntialiasing)));
    FillColor = in.readColorWithDefault(kDefaultFillColor);
    std::vector<float> stored;
    in.readFloatArray(stored);
    // The mode's defaults decide how many parameters there are: a stored list can fill them
    // but never lengthen the list.
    if (stored.size() <= ParameterFloat.size()) {
        std::copy(stored.begin(), stored.end(), ParameterFloat.begin());
    }
}

brelo::String ShapeParameterSubChunk::toString() const {
    brelo::String text = brelo::String(U"ShapeParameter chunk(") + getChunkIdString() + U") {\n";
    text += U"  Shape:" + brelo::String::fromInt(Shape) + U"\n";
    text += U"  flag: " + brelo::String::formatUInt8(static_cast<uint8_t>(flag), "%02hhx") + U"\n";
    text += U"  FillColor:" + ChunkDump::formatColor(FillColor) + U"\n";
    text += U"  ParameterFloat.size:" + brelo::String::fromUInt64(ParameterFloat.size()) + U"\n";
    return text;
}

brelo::String ShapeParameterSubChunk::toShortString() const {
    return brelo::String(U"ShapeParameter chunk(") + getChunkIdString() + U") Shape:" + brelo::String::fromInt(Shape) +
           U" flag: " + brelo::String::formatUInt8(static_cast<uint8_t>(flag), "%02hhx") + U" FillColor:" +
           ChunkDump::formatColor(FillColor) + U" ParameterFloat.size:" +
           brelo::String::fromUInt64(ParameterFloat.size()) + U"\n";
}

}  // namespace veskpaint

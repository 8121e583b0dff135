#include "veskpaint/chunk/DrawChunk.h"

#include <cmath>

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/RecordCopy.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

namespace {

// Stabilization lengths are stored as ten-thousandths in 16 bits.
constexpr float kLengthScale = 10000.0f;
constexpr float kInt32Range = 2147483648.0f;
// Brush parameter bits that let a stroke's drawing stay pending.
constexpr uint32_t kBrushFlagPendable = 0x8000;
constexpr uint32_t kBrushFlag2PendableFigure = 0x200;
constexpr int16_t kBrushAlgorithmDouble = 2;

// The low 16 bits of the integer part, truncated toward zero; a value that has no int32
// form (NaN, infinite, beyond the range) stores 0 rather than an undefined conversion.
int16_t storedLength(float length) {
    const float scaled = length * kLengthScale;
    if (!(std::fabs(scaled) < kInt32Range)) {
        return 0;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFFF));
}

}  // namespace

DrawChunk::DrawChunk() : Chunk(kChunkId) {}

DrawChunk::DrawChunk(const DrawChunk& other)
    : Chunk(other),
      PendableDrawing(other),
      EndTime(other.EndTime),
      DrawDirection(other.DrawDirection),
      ToolType(other.ToolType),
      CurrentBrushPaletteRow(other.CurrentBrushPaletteRow),
      CurrentBrushPaletteColumn(other.CurrentBrushPaletteColumn),
      Flag(other.Flag),
      CurrentColor(other.CurrentColor),
      CurrentLayer(other.CurrentLayer),
      Points(copyRecordList(other.Points)),
      OriginalPressures(copyRecordList(other.OriginalPressures)),
      ViewOriginX(other.ViewOriginX),
      ViewOriginY(other.ViewOriginY),
      ViewZoom(other.ViewZoom),
      CurrentBrushParameter(other.CurrentBrushParameter
                                ? std::make_unique<BrushParameterSubChunk>(*other.CurrentBrushParameter)
                                : nullptr),
      Version(other.Version),
      ThicknessToPressure(other.ThicknessToPressure),
      OpacityToPressure(other.OpacityToPressure),
      canvasZoom(other.canvasZoom),
      canvasAngle(other.canvasAngle),
      StabilizationStartLength(other.StabilizationStartLength),
      StabilizationEndLength(other.StabilizationEndLength),
      FillColor(other.FillColor),
      DrawInfo(other.DrawInfo ? std::make_unique<DrawInfoSubChunk>(*other.DrawInfo) : nullptr),
      ControlPoints(other.ControlPoints),
      FullPressure(other.FullPressure) {}

DrawChunk::~DrawChunk() = default;

std::unique_ptr<Chunk> DrawChunk::clone() const {
    return std::make_unique<DrawChunk>(*this);
}

double DrawChunk::getOperationTime() const {
    return EndTime != 0.0 ? EndTime : OperationTime;
}

void DrawChunk::setOperationTime(double time) {
    EndTime = time;
}

void DrawChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeTime(EndTime);
    out.writeShort(DrawDirection);
    out.writeShort(ToolType);
    out.writeInt(CurrentBrushPaletteRow);
    out.writeInt(Version < kFlagVersion ? CurrentBrushPaletteColumn : Flag);
    out.writeColor(CurrentColor);
    out.writeInt(CurrentLayer);
    out.writeSubChunks(Points);
    out.writeFloat(ViewOriginX);
    out.writeFloat(ViewOriginY);
    out.writeFloat(ViewZoom);
    out.writeInt(CurrentBrushParameter ? 1 : 0);
    if (CurrentBrushParameter) {
        CurrentBrushParameter->serialize(out);
    }
    out.writeInt(Version);
    if (Version < kCanvasZoomVersion) {
        out.writeFloat(ThicknessToPressure);
        out.writeFloat(OpacityToPressure);
    } else {
        out.writeFloat(canvasZoom);
        out.writeFloat(canvasAngle);
    }
    out.writeShort(storedLength(StabilizationStartLength));
    out.writeShort(storedLength(StabilizationEndLength));
    if ((Flag & kFlagOriginalPressures) != 0) {
        out.writeSubChunks(OriginalPressures);
    }
    out.writeColor(FillColor);
    out.writeInt(DrawInfo ? 1 : 0);
    if (DrawInfo) {
        DrawInfo->serialize(out);
    }
    out.writeVectorArray(ControlPoints);
    out.writeFloat(FullPressure);
}

void DrawChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    EndTime = in.readTime();
    DrawDirection = in.readShort();
    ToolType = in.readShort();
    CurrentBrushPaletteRow = in.readInt();
    CurrentBrushPaletteColumn = in.readInt();
    CurrentColor = in.readColor();
    CurrentLayer = in.readInt();
    Points.clear();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
        if (id == PointSubChunk::kChunkId || id == PointSubChunk::kLegacyChunkId) {
            auto point = std::make_unique<PointSubChunk>();
            point->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            Points.push_back(std::move(point));
        }
    });
    ViewOriginX = in.readFloat();
    ViewOriginY = in.readFloat();
    ViewZoom = in.readFloat();
    CurrentBrushParameter.reset();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
        if (id == BrushParameterSubChunk::kChunkId) {
            auto parameter = std::make_unique<BrushParameterSubChunk>();
            // Stored parameters without a thickness type are pixel sizes.
            parameter->setThicknessType(static_cast<int32_t>(BrushThicknessType::Pixel));
            parameter->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            CurrentBrushParameter = std::move(parameter);
        }
    });
    Flag = 0;
    if (in.canRead(4)) {
        Version = in.readInt();
        if (Version >= kFlagVersion) {
            Flag = CurrentBrushPaletteColumn;
            CurrentBrushPaletteColumn = 0;
        }
    } else {
        Version = 1;
    }
    if (Version >= kCanvasZoomVersion) {
        ThicknessToPressure = 1.0f;
        OpacityToPressure = 1.0f;
        canvasZoom = in.readFloatWithDefault(1.0f);
        canvasAngle = in.readFloatWithDefault(0.0f);
    } else {
        ThicknessToPressure = in.readFloatWithDefault(1.0f);
        OpacityToPressure = in.readFloatWithDefault(1.0f);
        canvasZoom = 1.0f;
        canvasAngle = 0.0f;
    }
    StabilizationStartLength = static_cast<float>(in.readShortWithDefault(0)) / kLengthScale;
    StabilizationEndLength = static_cast<float>(in.readShortWithDefault(0)) / kLengthScale;
    OriginalPressures.clear();
    if ((Flag & kFlagOriginalPressures) != 0) {
        readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
            if (id == OriginalPressureSubChunk::kChunkId) {
                auto pressure = std::make_unique<OriginalPressureSubChunk>();
                pressure->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
                OriginalPressures.push_back(std::move(pressure));
            }
        });
    }
    FillColor = in.readColorWithDefault(brelo::Color(255, 0, 0, 255));
    DrawInfo.reset();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t index) {
        if (index == 0 && id == DrawInfoSubChunk::kChunkId) {
            DrawInfo = std::make_unique<DrawInfoSubChunk>();
            DrawInfo->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
    });
    ControlPoints.clear();
    in.readVectorArray(ControlPoints);
    FullPressure = in.readFloatWithDefault(1.0f);
}

bool DrawChunk::isPendingDrawing() const {
    if (!CurrentBrushParameter || isFigureFilled() || (CurrentBrushParameter->Flag & kBrushFlagPendable) == 0) {
        return false;
    }
    const int32_t mode = getDrawingMode();
    return (CurrentBrushParameter->Flag2 & kBrushFlag2PendableFigure) != 0 ||
           (mode != kModeCurve && mode != kModePolyline) || CurrentBrushParameter->BrushAlgorithm == kBrushAlgorithmDouble;
}

bool DrawChunk::canKeepAsTrailingChunk(const Chunk* chunk, int32_t* pendingTypeId) {
    const auto* stroke = dynamic_cast<const DrawChunk*>(chunk);
    return stroke != nullptr && stroke->canKeepTrailingChunk(chunk, pendingTypeId);
}

void DrawChunk::setDrawingMode(int32_t mode) {
    Flag &= ~(kFlagDrawingModeLow | kFlagDrawingModeHigh);
    Flag |= (mode & 7) << 3;
    if ((mode & 8) != 0) {
        Flag |= kFlagDrawingModeHigh;
    }
}

brelo::String DrawChunk::getDrawingModeName(int32_t mode) {
    static const char32_t* const names[] = {U"Off",     U"Line",          U"Rectangle",        U"Circle",
                                            U"Ellipse", U"Polygon",       U"Curve",            U"Polyline",
                                            U"FreehandCubic", U"RoundedRectangle", U"SpeechBubble", U"ThinArrow"};
    return mode >= 0 && mode <= kModeThinArrow ? brelo::String(names[mode]) : brelo::String(U"Unknown");
}

brelo::String DrawChunk::getToolTypeName(int16_t toolType) {
    switch (toolType) {
        case 0: return U"Brush";
        case 1: return U"Eraser";
        case 2: return U"Smudge";
        case 3: return U"Blur";
        default: return brelo::String();
    }
}

bool DrawChunk::isPointCountValid() const {
    const size_t count = Points.size();
    switch (getDrawingMode()) {
        case kModeLine:
        case kModeCircle:
        case kModeEllipse:
        case kModeSpeechBubble: return count == 2;
        case kModeRectangle: return count == 5;
        case kModeRoundedRectangle: return count == 3;
        case kModePolygon: return count > 3;
        default: return true;
    }
}

bool DrawChunk::isClosedCurveFigure() const {
    if ((Flag & kFlagClosed) == 0) {
        return false;
    }
    const int32_t mode = getDrawingMode();
    return (mode == kModePolyline && Points.size() > 3) || (mode == kModeCurve && Points.size() > 2);
}

std::vector<PointSubChunk*> DrawChunk::getFigurePoints() const {
    std::vector<PointSubChunk*> points;
    points.reserve(Points.size());
    for (const auto& point : Points) {
        points.push_back(point.get());
    }
    if ((Flag & kFlagClosed) != 0 && !points.empty() && !isClosedCurveFigure()) {
        points.pop_back();
    }
    return points;
}

bool DrawChunk::isFigureFilled() const {
    const int32_t mode = getDrawingMode();
    return (Flag & kFlagFilled) != 0 && (ToolType == 0 || ToolType == 1) && mode != kModeOff && mode != kModeLine &&
           mode != kModeFreehandCubic;
}

void DrawChunk::insertPoint(int32_t index, std::unique_ptr<PointSubChunk>&& point) {
    if (index < 0 || static_cast<size_t>(index) > Points.size()) {
        return;
    }
    Points.insert(Points.begin() + index, std::move(point));
}

void DrawChunk::removePoint(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= Points.size()) {
        return;
    }
    Points.erase(Points.begin() + index);
}

void DrawChunk::syncClosingPoint() {
    if ((Flag & kFlagClosed) == 0 || Points.empty()) {
        return;
    }
    const PointSubChunk& first = *Points.front();
    PointSubChunk& last = *Points.back();
    last.X = first.X;
    last.Y = first.Y;
    last.Pressure = first.Pressure;
    last.Altitude = first.Altitude;
    last.Azimuth = first.Azimuth;
    last.Roll = first.Roll;
}

void DrawChunk::trimOriginalPressures(float from, float to) {
    if (OriginalPressures.empty() || OriginalPressures.size() == 1 || from < 0.0f || to > 1.0f ||
        OriginalPressures.front()->Distance < 0.0f || OriginalPressures.back()->Distance > 1.0f) {
        return;
    }
    std::vector<std::unique_ptr<OriginalPressureSubChunk>> result;
    const OriginalPressureSubChunk* previous = OriginalPressures.front().get();
    bool endMet = false;
    for (const auto& entry : OriginalPressures) {
        const float d = entry->Distance;
        if (d < from) {
            previous = entry.get();
            continue;
        }
        if (result.empty() && d != from) {
            const float p = previous->Distance;
            const float t = d > p ? (from - p) / (d - p) : 0.0f;
            auto start = std::make_unique<OriginalPressureSubChunk>(*previous, *entry, t);
            start->Distance = 0.0f;
            result.push_back(std::move(start));
        }
        if (d <= to) {
            auto kept = std::make_unique<OriginalPressureSubChunk>(*entry);
            kept->Distance = (d - from) / (to - from);
            result.push_back(std::move(kept));
            endMet = endMet || d == to;
            previous = entry.get();
            continue;
        }
        if (!endMet) {
            const float p = previous->Distance;
            const float t = d > p ? (to - p) / (d - p) : 0.0f;
            auto end = std::make_unique<OriginalPressureSubChunk>(*previous, *entry, t);
            end->Distance = 1.0f;
            result.push_back(std::move(end));
        }
        break;
    }
    OriginalPressures = std::move(result);
}

DrawInfoSubChunk& DrawChunk::ensureDrawInfo() {
    if (!DrawInfo) {
        DrawInfo = std::make_unique<DrawInfoSubChunk>();
    }
    return *DrawInfo;
}

DrawInfoSubChunk* DrawChunk::setPrecision(uint8_t precision) {
    if (DrawInfo) {
        DrawInfo->Precision = precision;
    }
    return DrawInfo.get();
}

void DrawChunk::setThinArrowHeads(const brelo::Vector& headLeft, const brelo::Vector& headRight) {
    DrawInfoSubChunk& info = ensureDrawInfo();
    info.ThinArrow.headLeft = headLeft;
    info.ThinArrow.headRight = headRight;
}

bool DrawChunk::hasSameContent(const DrawChunk& other) const {
    if (Points.size() != other.Points.size() || OriginalPressures.size() != other.OriginalPressures.size() ||
        ControlPoints.size() != other.ControlPoints.size()) {
        return false;
    }
    for (size_t i = 0; i < Points.size(); ++i) {
        if (!Points[i]->equals(*other.Points[i])) {
            return false;
        }
    }
    for (size_t i = 0; i < OriginalPressures.size(); ++i) {
        if (OriginalPressures[i]->notEquals(*other.OriginalPressures[i])) {
            return false;
        }
    }
    for (size_t i = 0; i < ControlPoints.size(); ++i) {
        if (!(ControlPoints[i].x == other.ControlPoints[i].x && ControlPoints[i].y == other.ControlPoints[i].y)) {
            return false;
        }
    }
    if (!(EndTime == other.EndTime && DrawDirection == other.DrawDirection && ToolType == other.ToolType &&
          CurrentBrushPaletteRow == other.CurrentBrushPaletteRow &&
          CurrentBrushPaletteColumn == other.CurrentBrushPaletteColumn && Flag == other.Flag &&
          CurrentColor == other.CurrentColor && CurrentLayer == other.CurrentLayer && ViewOriginX == other.ViewOriginX &&
          ViewOriginY == other.ViewOriginY && ViewZoom == other.ViewZoom)) {
        return false;
    }
    if (static_cast<bool>(CurrentBrushParameter) != static_cast<bool>(other.CurrentBrushParameter) ||
        (CurrentBrushParameter && !(*CurrentBrushParameter == *other.CurrentBrushParameter))) {
        return false;
    }
    if (!(Version == other.Version && ThicknessToPressure == other.ThicknessToPressure &&
          OpacityToPressure == other.OpacityToPressure && canvasZoom == other.canvasZoom &&
          canvasAngle == other.canvasAngle && StabilizationStartLength == other.StabilizationStartLength &&
          StabilizationEndLength == other.StabilizationEndLength && FillColor == other.FillColor)) {
        return false;
    }
    if (static_cast<bool>(DrawInfo) != static_cast<bool>(other.DrawInfo) ||
        (DrawInfo && !DrawInfo->equals(*other.DrawInfo))) {
        return false;
    }
    return FullPressure == other.FullPressure;
}

brelo::String DrawChunk::getOperationName() const {
    static const char32_t* const keys[] = {U"Canvas_DrawChunk_BrushStroke", U"Canvas_DrawChunk_EraserStroke",
                                           U"Canvas_DrawChunk_SmudgeStroke", U"Canvas_DrawChunk_BlurStroke"};
    if (ToolType >= 0 && ToolType <= 3) {
        return brelo::StringUtil::localize(keys[ToolType]);
    }
    return brelo::StringUtil::localize(U"Unknown");
}

brelo::String DrawChunk::toShortString() const {
    return ChunkDump::formatDateTime(getOperationTime()) + U" Draw chunk(" + getChunkIdString() + U") " +
           getToolTypeName(ToolType) + U" DrawingMode:" + getDrawingModeName(getDrawingMode()) + U" Direction:" +
           brelo::String::fromInt(DrawDirection);
}

brelo::String DrawChunk::toString() const {
    auto line = [](const char32_t* label, const brelo::String& value) {
        return brelo::String(label) + value + U"\n";
    };
    brelo::String text = U"Draw chunk(" + getChunkIdString() + U")\n";
    text += line(U"  Version:", brelo::String::fromInt(Version));
    text += line(U"  OperationTime:", ChunkDump::formatDateTime(OperationTime));
    text += line(U"  EndTime:", ChunkDump::formatDateTime(EndTime));
    text += line(U"  DrawDirection:", brelo::String::fromInt(DrawDirection));
    text += line(U"  ToolType:", getToolTypeName(ToolType));
    text += line(U"  DrawingMode:", getDrawingModeName(getDrawingMode()));
    text += line(U"  CurrentBrushPaletteRow:", brelo::String::fromInt(CurrentBrushPaletteRow));
    if (Version < kFlagVersion) {
        text += line(U"  CurrentBrushPaletteColumn:", brelo::String::fromInt(CurrentBrushPaletteColumn));
    } else {
        text += line(U"  Flag:", brelo::String::formatInt(Flag, "%08x"));
    }
    text += line(U"  CurrentColor:", ChunkDump::formatColor(CurrentColor));
    text += line(U"  CurrentLayer:", brelo::String::fromInt(CurrentLayer));
    text += U"  Points:\n";
    for (size_t i = 0; i < Points.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), Points[i]->toShortString());
    }
    text += line(U"  ViewOriginX:", brelo::String::fromFloat(ViewOriginX));
    text += line(U"  ViewOriginY:", brelo::String::fromFloat(ViewOriginY));
    text += line(U"  ViewZoom:", brelo::String::fromFloat(ViewZoom));
    text += line(U"  CurrentBrushParameter:",
                 CurrentBrushParameter ? CurrentBrushParameter->toShortString() : brelo::String());
    text += line(U"  ThicknessToPressure:", brelo::String::fromFloat(ThicknessToPressure));
    text += line(U"  canvasZoom:", brelo::String::fromFloat(canvasZoom));
    text += line(U"  canvasAngle:", brelo::String::fromFloat(canvasAngle));
    text += line(U"  OpacityToPressure:", brelo::String::fromFloat(OpacityToPressure));
    text += line(U"  StabilizationStartLength:", brelo::String::fromFloat(StabilizationStartLength));
    text += line(U"  StabilizationEndLength:", brelo::String::fromFloat(StabilizationEndLength));
    if ((Flag & kFlagOriginalPressures) != 0) {
        text += U"  Original Pressures:\n";
        for (size_t i = 0; i < OriginalPressures.size(); ++i) {
            text += ChunkDump::listItem(static_cast<int32_t>(i), OriginalPressures[i]->toShortString());
        }
    }
    text += line(U"  FillColor:", ChunkDump::formatColor(FillColor));
    text += line(U"  DrawInfo:", DrawInfo ? DrawInfo->toShortString() : brelo::String(U"nullptr"));
    text += U"  ControlPoints:\n";
    for (const brelo::Vector& point : ControlPoints) {
        text += U"    " + point.toString() + U"\n";
    }
    return text;
}

}  // namespace veskpaint

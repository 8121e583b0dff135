#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/DrawInfoSubChunk.h"
#include "veskpaint/chunk/OriginalPressureSubChunk.h"
#include "veskpaint/chunk/PendableDrawing.h"
#include "veskpaint/chunk/PointSubChunk.h"

namespace veskpaint {

// One stroke of the brush family (brush, eraser, smudge, blur) with everything needed to
// draw it again: points, colour, layer, view, brush parameters, stabilization and figure.
// A record read from a file keeps its body version and is written again in its layout.
class DrawChunk : public Chunk, public PendableDrawing {
public:
    static constexpr int32_t kChunkId = 0x02000300;
    static constexpr int32_t kCurrentVersion = 34;
    // From this version the sixth value is Flag instead of the palette column.
    static constexpr int32_t kFlagVersion = 8;
    // From this version the two pressure factors gave way to canvas zoom and angle.
    static constexpr int32_t kCanvasZoomVersion = 22;
    // From this version figures are rebuilt with the rounder curve control.
    static constexpr int32_t kRounderCurveVersion = 34;

    // Flag bits.
    static constexpr int32_t kFlagForcedStabilization = 0x1;
    static constexpr int32_t kFlagStabilization = 0x2;
    static constexpr int32_t kFlagFigureLinear = 0x4;
    static constexpr int32_t kFlagDrawingModeLow = 0x38;
    static constexpr int32_t kFlagOriginalPressures = 0x40;
    static constexpr int32_t kFlagPendingDrawing = 0x80;
    static constexpr int32_t kFlagClosed = 0x100;
    static constexpr int32_t kFlagDrawingModeHigh = 0x200;
    static constexpr int32_t kFlagFilled = 0x400;
    static constexpr int32_t kFlagFillWithCurrentColor = 0x800;
    static constexpr int32_t kFlagFillAntialias = 0x1000;

    // Drawing modes of the figure.
    static constexpr int32_t kModeOff = 0;
    static constexpr int32_t kModeLine = 1;
    static constexpr int32_t kModeRectangle = 2;
    static constexpr int32_t kModeCircle = 3;
    static constexpr int32_t kModeEllipse = 4;
    static constexpr int32_t kModePolygon = 5;
    static constexpr int32_t kModeCurve = 6;
    static constexpr int32_t kModePolyline = 7;
    static constexpr int32_t kModeFreehandCubic = 8;
    static constexpr int32_t kModeRoundedRectangle = 9;
    static constexpr int32_t kModeSpeechBubble = 10;
    static constexpr int32_t kModeThinArrow = 11;

    // Figure curve control methods of the connected cubic curve.
    static constexpr int32_t kCurveModeCatmullRom = 0;
    static constexpr int32_t kCurveModeRounder = 3;

    DrawChunk();
    DrawChunk(const DrawChunk& other);
    DrawChunk& operator=(const DrawChunk& other) = delete;
    ~DrawChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    // EndTime once set (a NaN counts as set), else the time the stroke began.
    double getOperationTime() const override;
    // Sets EndTime; the start time stays.
    void setOperationTime(double time) override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override {
        return kChangeFlagModifyingArt | kChangeFlagUndoable | kChangeFlagModifyingLayerImage;
    }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    // A stroke whose drawing may stay pending, and one recorded while it was.
    bool isPendingDrawing() const override;
    bool isPendingDrawingEnd() const override { return (Flag & kFlagPendingDrawing) != 0; }
    // For the cut of a damaged file tail: false for every record that is no stroke.
    static bool canKeepAsTrailingChunk(const Chunk* chunk, int32_t* pendingTypeId);

    double getFirstPointTime() const { return Points.front()->Time; }
    double getLastPointTime() const { return Points.back()->Time; }

    int32_t getDrawingMode() const { return ((Flag >> 3) & 7) | ((Flag >> 6) & 8); }
    void setDrawingMode(int32_t mode);
    static brelo::String getDrawingModeName(int32_t mode);
    static brelo::String getToolTypeName(int16_t toolType);
    int32_t getFigureCurveMode() const { return getFigureCurveModeForVersion(Version); }
    static int32_t getFigureCurveModeForVersion(int32_t version) {
        return version < kRounderCurveVersion ? kCurveModeCatmullRom : kCurveModeRounder;
    }
    bool isPointCountValid() const;
    bool isClosedCurveFigure() const;
    // The points of the figure, still owned by the record: a closed figure drops the copy of
    // its first point at the end, except closed curves and polylines.
    std::vector<PointSubChunk*> getFigurePoints() const;
    bool isFigureFilled() const;
    brelo::Color getFillColor() const { return (Flag & kFlagFillWithCurrentColor) != 0 ? CurrentColor : FillColor; }

    void setPoints(std::vector<std::unique_ptr<PointSubChunk>> points) { Points = std::move(points); }
    // Takes the point at 0..count; any other index leaves it with the caller.
    void insertPoint(int32_t index, std::unique_ptr<PointSubChunk>&& point);
    void removePoint(int32_t index);
    // A closed figure's last point repeats the first (all but its time).
    void syncClosingPoint();
    template <typename Function>
    void forEachPoint(bool allPoints, Function function) const {
        if (allPoints) {
            for (const auto& point : Points) {
                function(*point);
            }
            return;
        }
        for (PointSubChunk* point : getFigurePoints()) {
            function(*point);
        }
    }
    template <typename Function>
    void forEachControlPoint(Function function) const {
        for (const brelo::Vector& point : ControlPoints) {
            function(point);
        }
    }
    void setOriginalPressures(std::vector<std::unique_ptr<OriginalPressureSubChunk>> pressures) {
        OriginalPressures = std::move(pressures);
    }
    // Keeps the part between the normalised distances from and to, rescaled to 0..1.
    void trimOriginalPressures(float from, float to);
    void setBrushParameter(std::unique_ptr<BrushParameterSubChunk> parameter) {
        CurrentBrushParameter = std::move(parameter);
    }

    // Draw information: getters give the defaults without a record; setters make one.
    DrawInfoSubChunk& ensureDrawInfo();
    uint8_t getPrecision() const { return DrawInfo ? DrawInfo->Precision : 0; }
    // Changes an existing draw information only.
    DrawInfoSubChunk* setPrecision(uint8_t precision);
    int32_t getRulerType() const { return DrawInfo ? DrawInfo->RulerType : RulerSubChunk::kRulerTypeOff; }
    void setRulerType(int32_t type) { ensureDrawInfo().RulerType = type; }
    RulerSubChunk* getRuler() const { return DrawInfo ? DrawInfo->Ruler.get() : nullptr; }
    void setRuler(std::unique_ptr<RulerSubChunk> ruler) { ensureDrawInfo().Ruler = std::move(ruler); }
    SymmetryRulerSubChunk* getSymmetryRuler() const { return DrawInfo ? DrawInfo->SymmetryRuler.get() : nullptr; }
    void setSymmetryRuler(std::unique_ptr<SymmetryRulerSubChunk> ruler) {
        ensureDrawInfo().SymmetryRuler = std::move(ruler);
    }
    SpeechBubbleInfo getSpeechBubbleInfo() const { return DrawInfo ? DrawInfo->SpeechBubble : SpeechBubbleInfo(); }
    void setSpeechBubbleInfo(const SpeechBubbleInfo& info) { ensureDrawInfo().SpeechBubble = info; }
    ThinArrowInfo getThinArrowInfo() const { return DrawInfo ? DrawInfo->ThinArrow : ThinArrowInfo(); }
    void setThinArrowInfo(const ThinArrowInfo& info) { ensureDrawInfo().ThinArrow = info; }
    void setThinArrowHeads(const brelo::Vector& headLeft, const brelo::Vector& headRight);
    brelo::Vector getBezierControl() const { return DrawInfo ? DrawInfo->BezierControl : brelo::Vector(); }
    void setBezierControl(const brelo::Vector& control) { ensureDrawInfo().BezierControl = control; }

    // Every stored value equal (floats ordered: a NaN equals nothing); not the start time.
    bool hasSameContent(const DrawChunk& other) const;

    double EndTime = 0.0;
    int16_t DrawDirection = 0;
    int16_t ToolType = 0;
    int32_t CurrentBrushPaletteRow = 0;
    int32_t CurrentBrushPaletteColumn = 0;
    int32_t Flag = 0;
    brelo::Color CurrentColor{0, 0, 0, 0};
    int32_t CurrentLayer = 0;
    std::vector<std::unique_ptr<PointSubChunk>> Points;
    std::vector<std::unique_ptr<OriginalPressureSubChunk>> OriginalPressures;
    float ViewOriginX = 0.0f;
    float ViewOriginY = 0.0f;
    float ViewZoom = 0.0f;
    std::unique_ptr<BrushParameterSubChunk> CurrentBrushParameter;
    int32_t Version = kCurrentVersion;
    float ThicknessToPressure = 1.0f;
    float OpacityToPressure = 1.0f;
    float canvasZoom = 1.0f;
    float canvasAngle = 0.0f;
    float StabilizationStartLength = 0.0f;
    float StabilizationEndLength = 0.0f;
    brelo::Color FillColor{255, 0, 0, 255};
    std::unique_ptr<DrawInfoSubChunk> DrawInfo;
    std::vector<brelo::Vector> ControlPoints;
    float FullPressure = 1.0f;
};

}  // namespace veskpaint

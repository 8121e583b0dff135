#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/tool/DrawingModeType.h"
#include "veskpaint/tool/FigureTouchPoint.h"
#include "veskpaint/tool/MovingAverage.h"
#include "veskpaint/tool/TouchArithmetic.h"

namespace brelo {
class Framebuffer;
}  // namespace brelo

namespace veskpaint {

class DrawChunk;
class FillShape;
class FigureFrame;
class FigurePlane;
class StabilizationHost;
class StabilizationPaintTool;
class StabilizationSettingsStore;
class StabilizationSubChunk;

// A touch of the brush family as real-time stabilization smooths it: position, the previous
// smoothed position, pressure, pen angles (degrees) and time.
struct StabilizedTouch {
    float x = 0.0f;
    float y = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    float pressure = 1.0f;
    float altitude = 90.0f;
    float azimuth = 0.0f;
    float roll = 0.0f;
    double time = 0.0;
};

// How the points of a figure are interpolated: kind 0 straight pieces, 1 and 2 the two curve
// methods; the other values are the same for every record.
struct CurveInterpolationParameters {
    int32_t kind = 0;
    int32_t first = 0;
    float scale = 1.0f;
    int32_t second = 1;
    int32_t third = 0;
    int32_t fourth = 0;
};

// The thin arrow's stroke order (3 until it is taken from the settings) and its head's
// two wings as vectors from the tip.
struct ThinArrowParameters {
    int32_t strokeOrder = 3;
    brelo::Vector wing1;
    brelo::Vector wing2;
};

// Everything between the user's raw touches and the line the brush draws: the stabilization
// settings of each brush kind, the moving average of touches, the drawing modes and the
// figure that can still be reshaped. One exists per editing screen.
class StabilizationTool {
public:
    static constexpr int16_t kSettingsCount = 5;
    static constexpr int16_t kNoStabilizationIndex = 5;
    static constexpr int32_t kWindowBase = 2;
    static constexpr int32_t kDefaultFigureCurveMode = 3;
    // A settings index outside 0..4.
    static constexpr uint64_t kInvalidIndexCode = 0x0001000100000000ULL;

    // Both may be null: no paint tool then, and settings from the records' defaults.
    StabilizationTool(StabilizationHost* host, StabilizationSettingsStore* store);
    ~StabilizationTool();
    StabilizationTool(const StabilizationTool&) = delete;
    StabilizationTool& operator=(const StabilizationTool&) = delete;

    // Settings.
    StabilizationSubChunk* getStabilizationSubChunk(int16_t index) const;
    void setStabilizationSubChunk(int32_t index, const StabilizationSubChunk& record, bool save);
    int16_t getCurrentStabilizationIndex() const;
    int32_t getDrawingModeType() const;
    int32_t getDrawingModeOfIndex(int16_t index) const;
    void resetMovingAverage(int16_t index);
    void smoothTouchPoint(StabilizedTouch* touch);
    const MovingAverage<TouchArithmetic>& getMovingAverage() const { return *movingAverage; }
    bool isRealTimeStabilization() const;
    void setStabilizationMethod(bool realTime, bool save);
    bool isStabilizeAfterStroke() const;
    void resetStabilizationLengths(bool doIt);
    void setSettingsFromDrawRecordAt(bool flag0, bool flag1, float startLength, float endLength, int32_t drawingMode,
                                     int32_t sideCount, float radius, bool fill, bool useCurrentColor,
                                     const brelo::Color& fillColor, bool antiAliasing, int16_t index);

    // Drawing-mode table questions.
    static bool isFreehandDrawingMode(int32_t mode) { return mode == kDrawingModeOff || mode == kDrawingModeFreehand; }
    static bool isCurveOrPolylineMode(int32_t mode) { return mode == kDrawingModeCurve || mode == kDrawingModePolyline; }
    static bool collapsesToLine(int32_t mode);
    bool isFigureFillEnabled(int16_t index, int32_t mode) const;
    static bool isFigureFillApplicable(bool fill, int16_t index, int32_t mode);
    static bool isBrushFigureFill(int16_t index, int32_t mode, bool flag);
    static bool isFillableFigure(int16_t index, int32_t mode);
    static int32_t getPreviewSegmentCountForMode(int32_t mode);
    static CurveInterpolationParameters getCurveInterpolationParametersForMode(int32_t mode, bool curveMethod);
    CurveInterpolationParameters getCurveInterpolationParameters() const;
    static bool isCurvedInterpolation(const CurveInterpolationParameters& parameters) {
        return parameters.kind == 1 || parameters.kind == 2;
    }
    int32_t getMinimumFigurePointCount(int32_t mode) const;
    static int32_t getMinimumPointCountForMode(int32_t mode) { return mode == kDrawingModePolyline ? 3 : 2; }
    int32_t getMinimumVertexCount() const;
    void setMinimumVertexCounts(int32_t curveCount, int32_t polylineCount);

    // Questions about the current drawing mode.
    bool isFigureDrawingMode() const;
    bool isSpeechBubbleOrThinArrowMode() const;
    bool isArraySymmetryForFigure() const;
    bool isPerspectiveArraySymmetryForFigure() const;
    bool isSymmetryAppliedToFigure() const;
    static bool isSymmetryAppliedToFigureMode(int32_t symmetryType, int32_t mode);
    bool isDraggedFigureMode() const;
    bool isSingleStrokeFigureMode() const;
    bool isStraightFigureMode() const;
    static bool isStraightMode(int32_t mode);
    bool isCurvedFigureMode() const;
    static bool isCurvedMode(int32_t mode);
    bool isSmoothClosedPath() const;
    bool isClosedFigurePath() const;
    bool isFigureOpen() const;
    bool isFigureClosed() const;
    bool currentToolUsesCurveControls() const;
    bool currentToolFillsFigure() const;
    static bool wantsHandleThumbFor(int16_t index, int32_t mode);
    bool wantsHandleThumb() const;
    static bool isVertexEditableMode(int32_t mode);
    static bool isClosedFigureMode(int32_t mode, bool closed);
    static bool isLineOrThinArrowMode(int32_t mode) { return mode == kDrawingModeLine || mode == kDrawingModeThinArrow; }
    static bool isCurvedClosedFigureMode(int32_t mode);
    bool needsDensePath() const;
    bool isCommittingForcedStroke() const;
    bool getFigureStrokeEnds(brelo::Vector* first, brelo::Vector* second) const;
    static float snapAngleToRightAngle(float degrees);
    static float normalizeAngle(float degrees);
    static brelo::Vector rotateVector(const brelo::Vector& v, float degrees);
    static std::array<brelo::Vector, 3> rotateVectorTriple(const std::array<brelo::Vector, 3>& v, float degrees);
    void resampleStraightFigurePoints(const std::vector<FigureTouchPoint>& in, std::vector<FigureTouchPoint>* out) const;

    // The figure.
    bool canEditFigure() const;
    float getFigureAngle() const;
    float getFigurePathAngle() const;
    float getDrawChunkFigureAngle() const;
    float getFigureLength(const FigureTouchPoint& first, const brelo::Vector& point) const;
    const FigureFrame* getFigure() const { return figure.get(); }
    // The anchors, angle and record are kept up to date by the stroke in progress and by the
    // figure's handles.
    void setFigure(std::unique_ptr<FigureFrame> frame);
    void discardFigureRecord();
    void setFigureAnchors(const brelo::Vector& start, const brelo::Vector& end);
    brelo::Vector getFigureStartPoint() const { return figureStartPoint; }
    brelo::Vector getFigureEndPoint() const { return figureEndPoint; }
    void setFigureAngleValue(float degrees) { figureAngle = degrees; }
    float getFigureAngleValue() const { return figureAngle; }
    void setDrawingNewFigure(bool on) { isDrawingNewFigure = on; }
    void setCommittingStroke(bool on) { isCommittingStroke = on; }
    void setFinalStabilizePass(bool on) { isFinalStabilizePass = on; }
    bool getIsFinalStabilizePass() const { return isFinalStabilizePass; }
    void setFigureTimes(double start, double end);
    const std::vector<brelo::Vector>& getFigurePoints() const { return figurePoints; }
    const std::vector<brelo::Vector>& getFigureVertexPoints() const { return figureVertexPoints; }
    bool getIsShapeClosed() const { return isShapeClosed; }
    bool getIsFixingCurve() const { return isFixingCurve; }
    void setFixingCurve(bool on) { isFixingCurve = on; }
    // The control points of a polyline drawn or rebuilt from stored touch points.
    FigurePointLists& getFigureTouchPoints() { return figureTouchPoints; }

    // Segment counts and outlines.
    int32_t getFigureSegmentCount() const;
    static int32_t calculateSegmentCount(int16_t index, int32_t mode, bool densePath,
                                         const std::array<brelo::Vector, 2>& anchors);
    int32_t getPreviewSegmentCount() const;
    void setSegmentCountOverride(int32_t count) { segmentCountOverride = count; }
    int32_t getSegmentCountOverride() const { return segmentCountOverride; }
    int32_t getFigureCurveMode() const { return figureCurveMode; }
    void setFigureCurveMode(int32_t mode) { figureCurveMode = mode; }
    static bool convertPointsToPlane(const FigurePlane* plane, std::vector<brelo::Vector>* points);
    static bool convertPointsFromPlane(const FigurePlane* plane, std::vector<brelo::Vector>* points);
    static bool projectPlanePointsToView(const FigurePlane* plane, std::vector<brelo::Vector>* points,
                                         std::vector<brelo::Vector>* planePoints, bool thin, float detail,
                                         float screenScale);
    static void buildLine(const std::array<brelo::Vector, 2>& anchors, int32_t segments,
                          std::vector<brelo::Vector>* out);
    bool buildRectangle(const std::array<brelo::Vector, 2>& anchors, bool inPlane, bool singleSegment, float angle,
                        std::vector<brelo::Vector>* out, std::vector<brelo::Vector>* planeOut) const;
    bool buildRegularPolygon(const std::array<brelo::Vector, 2>& anchors, bool inPlane, bool singleSegment,
                             bool reverse, std::vector<brelo::Vector>* out, std::vector<brelo::Vector>* planeOut) const;
    bool buildCircle(int32_t segments, const std::array<brelo::Vector, 2>& anchors, bool inPlane, bool projectBack,
                     bool reverse, std::vector<brelo::Vector>* out, std::vector<brelo::Vector>* planeOut) const;
    bool buildEllipse(int32_t segments, const std::array<brelo::Vector, 2>& anchors, bool inPlane, bool projectBack,
                      float angle, std::vector<brelo::Vector>* out, std::vector<brelo::Vector>* planeOut) const;
    bool buildRoundedRectangle(int32_t segments, float radiusRatio, const std::array<brelo::Vector, 2>& anchors,
                               bool inPlane, bool projectBack, bool reverse, bool rotate, float angle,
                               std::vector<brelo::Vector>* out, std::vector<brelo::Vector>* planeOut) const;
    bool convertFigureAnchors(bool toPlane, bool normalizeEllipse, const std::array<brelo::Vector, 2>& in,
                              std::array<brelo::Vector, 2>* out) const;

    // Brush paths of the figure modes.
    void addSidePath(bool inPlane, int32_t sideIndex, int32_t sideCount, double startTime, double endTime,
                     const std::vector<brelo::Vector>& outline, FigurePointLists* brushPoints) const;
    bool addCornerControlPoints(bool inPlane, int32_t sideCount, double startTime, double endTime,
                                const std::vector<brelo::Vector>& outline, FigurePointLists* controlPoints) const;
    static void addPointsOverStroke(const FigurePointLists& stroke, bool inPlane,
                                    const std::vector<brelo::Vector>& outline, FigurePointLists* brushPoints);
    bool buildLinePath(double startTime, double endTime, bool inPlane, std::vector<brelo::Vector>* outline,
                       FigurePointLists* brushPoints, FigurePointLists* controlPoints) const;
    bool buildRegularPolygonPath(int32_t sideIndex, double startTime, double endTime, bool inPlane,
                                 std::vector<brelo::Vector>* outline, FigurePointLists* brushPoints,
                                 FigurePointLists* controlPoints) const;
    bool buildRoundedRectanglePath(double startTime, double endTime, bool inPlane, std::vector<brelo::Vector>* outline,
                                   FigurePointLists* brushPoints, FigurePointLists* controlPoints);
    bool buildPolylinePath(bool inPlane, int32_t sideIndex, std::vector<brelo::Vector>* outline,
                           FigurePointLists* brushPoints, FigurePointLists* controlPoints) const;

    // Anchors and Bezier handles turned into brush points or an outline: every gap cut into
    // piecesPerGap pieces (more when spacing asks for it), or the curve builder's samples.
    // Every output may be null.
    static bool buildCurveBrushPoints(const FigurePlane* grid, int32_t count, bool keepPoints, int32_t piecesPerGap,
                                      int32_t density, const CurveInterpolationParameters& parameters, bool inPlane,
                                      bool closed, double startTime, double endTime, float spacing,
                                      const std::vector<brelo::Vector>& anchors,
                                      const std::vector<brelo::Vector>& handles, int32_t curveMode,
                                      std::vector<brelo::Vector>* outline, FigurePointLists* brushPoints,
                                      std::vector<brelo::Vector>* planeOut, std::vector<brelo::Vector>* handlesOut);
    bool buildCurvePath(bool inPlane, std::vector<brelo::Vector>* outline, FigurePointLists* brushPoints,
                        FigurePointLists* controlPoints, std::vector<brelo::Vector>* planeOut,
                        std::vector<brelo::Vector>* handlesOut);
    bool buildSpeechBubblePath(double startTime, double endTime, std::vector<brelo::Vector>* outline,
                               FigurePointLists* brushPoints, FigurePointLists* controlPoints);
    // part 0 is the shaft over the stroke's time range, 1 and 2 the head's strokes.
    bool buildThinArrowPath(int32_t part, double startTime, double endTime, const FigurePointLists& stroke,
                            std::vector<brelo::Vector>* outline, FigurePointLists* brushPoints,
                            FigurePointLists* controlPoints);
    // The guide line through a freehand or plain stroke's points while its vertices are
    // edited: the stroke's own positions (fromStroke) or the stored control points.
    bool buildEditedCurveGuide(bool inPlane, const FigurePointLists* stroke, std::vector<brelo::Vector>* out,
                               FigurePointLists* pathOut, FigurePointLists* controlPoints,
                               std::vector<brelo::Vector>* planeOut, bool fromStroke);
    // A chain of quadratic pieces through the points: a brush path of (count - 1) x segments
    // + 1 points and a guide outline thinned to a few screen pixels.
    bool buildPassingCurve(bool inPlane, double startTime, double endTime, const std::vector<brelo::Vector>& points,
                           std::vector<brelo::Vector>* out, FigurePointLists* pathOut,
                           std::vector<brelo::Vector>* planeOut) const;
    // The curve handles' control points, kept relative to the canvas (0..1).
    void setCurveControlPoints(std::vector<brelo::Vector> normalized) { curveControlPoints = std::move(normalized); }
    const std::vector<brelo::Vector>& getCurveControlPoints() const { return curveControlPoints; }
    const std::vector<brelo::Vector>& getCurvePoints() const { return curvePoints; }
    // The tail (tip, base, half width) and, after a stroke, the same turned back by the figure
    // angle.
    const std::array<float, 12>& getSpeechBubbleGeometry() const { return speechBubbleGeometry; }
    void setSpeechBubbleGeometry(const std::array<float, 12>& geometry) { speechBubbleGeometry = geometry; }
    const ThinArrowParameters& getThinArrowParameters() const { return thinArrowParameters; }
    void setThinArrowParameters(const ThinArrowParameters& parameters) { thinArrowParameters = parameters; }
    // The speech bubble's tail control offset or the thin arrow's shaft offset, and its copy.
    const std::array<brelo::Vector, 2>& getAuxiliaryFigurePoint() const { return auxiliaryFigurePoint; }
    void setAuxiliaryFigurePoint(const brelo::Vector& point) { auxiliaryFigurePoint[0] = point; }

    // A stroke's raw touch points replaced by those of the stored figure.
    void setTouchPointsFromFigure(FigurePointLists* points) const;
    // A stroke's raw touch points replaced by the curve handles' control points.
    void setTouchPointsFromCurveControls(FigurePointLists* points) const;
    // The special tool's strokes arrive and leave as bare positions; polygonal figures leave
    // as their control points.
    bool reduceSpecialStrokePoints(bool reducesAllPoints, const StabilizationSubChunk& settings,
                                   std::vector<brelo::Vector>* positions, std::vector<brelo::Vector>* outline,
                                   std::vector<brelo::Vector>* controlPositions);

    // End of a stroke.
    bool reduceStrokePoints(bool reducesAllPoints, const StabilizationSubChunk& settings, int32_t sideIndex,
                            const FigurePointLists& input, FigurePointLists* brushPoints,
                            FigurePointLists* controlPoints);
    bool reducePointsDrawingMode(const StabilizationSubChunk& settings, int32_t sideIndex,
                                 const FigurePointLists& input, FigurePointLists* brushPoints,
                                 FigurePointLists* controlPoints);
    // Removes the interior points whose loss changes the line least until the budget that
    // grows with strength and stroke size is spent.
    static void reduceByLineDistance(const std::vector<FigureTouchPoint>& in, float strength, bool skipDuplicates,
                                     std::vector<FigureTouchPoint>* out);
    // Squared distance of point from the line through its neighbours.
    static double getReductionCost(const FigureTouchPoint& previous, const FigureTouchPoint& point,
                                   const FigureTouchPoint& next);
    static float getReductionBudget(const std::vector<FigureTouchPoint>& points, float strength);

    // Fill of a figure.
    bool hasFillableFigure(int32_t mode, const std::vector<brelo::Vector>& points) const;
    bool buildFigureFillStrip(int32_t mode, bool inPlane, const std::vector<brelo::Vector>& points,
                              std::vector<brelo::Vector>* strip) const;
    bool buildRegularPolygonOutline(bool inPlane, const std::vector<brelo::Vector>& points,
                                    std::vector<brelo::Vector>* out) const;
    bool buildPolylineOutline(bool inPlane, const std::vector<brelo::Vector>& points,
                              std::vector<brelo::Vector>* out) const;
    bool buildCurveOutline(bool inPlane, const std::vector<brelo::Vector>& points,
                           std::vector<brelo::Vector>* out) const;
    bool buildRoundedRectangleOutline(bool inPlane, const std::vector<brelo::Vector>& points,
                                      std::vector<brelo::Vector>* out) const;
    bool buildSpeechBubbleOutline(const std::vector<brelo::Vector>& points, std::vector<brelo::Vector>* out) const;
    // The filled arrow: shaft and closed head, rounded only where the shaft bends.
    bool buildThinArrowOutline(const std::vector<brelo::Vector>& points, std::vector<brelo::Vector>* out) const;
    // Points every ~5 units along each cubic piece of the chain, then its last anchor.
    static void sampleCurveChain(const std::vector<brelo::Vector>& anchors, const std::vector<brelo::Vector>& handles,
                                 int32_t curveMode, bool closed, std::vector<brelo::Vector>* out);
    void addSymmetryCopies(const FillShape& outline, std::vector<FillShape>* copies) const;
    bool packFillShapes(bool inPlane, const std::vector<FillShape>& shapes, std::vector<brelo::Vector>* strip) const;
    bool splitAtHorizon(const FillShape& shape, std::vector<FillShape>* out) const;
    // A point of an outline with the side of the perspective horizon it lies on.
    struct SidedPoint {
        float x = 0.0f;
        float y = 0.0f;
        bool negative = false;
    };
    static constexpr int32_t kNoBorderCode = 0x7fffffff;
    // Cuts a symmetry copy where it crosses the horizon; closed pieces are closed along a
    // border rectangle around the canvas.
    void splitOutlineAtHorizon(bool closed, const std::vector<brelo::Vector>& points,
                               std::vector<std::vector<brelo::Vector>>* out) const;
    static void splitSidedPoints(bool closed, const brelo::Rectangle& border, const std::vector<SidedPoint>& points,
                                 std::vector<std::vector<brelo::Vector>>* out);
    // 0 top-left corner, 1 top edge, 2 top-right corner ... 7 left edge, clockwise.
    static int32_t getBorderCode(const brelo::Rectangle& border, const brelo::Vector& p);
    static void closePieceAlongBorder(const brelo::Rectangle& border, std::vector<brelo::Vector>* piece);
    // The figure's fill painted into (or, for the eraser, erased from) the layer's
    // framebuffer in the fill colour of its mode; false when nothing was drawn.
    bool fillDrawingModeShape(brelo::Framebuffer* layer);
    bool fillDrawingModeShapeEraser(brelo::Framebuffer* layer);
    brelo::Color getFigureFillColor(int32_t mode) const;
    // A fill of a figure still being edited lets an empty selection through.
    bool isFillFinal(int32_t mode) const;
    // Grows dirtyRect by the figure's fill, cut to the layer.
    void extendDirtyRectByFigure(const brelo::Vector& layerSize, brelo::Rectangle* dirtyRect) const;
    void setCurvePoints(std::vector<brelo::Vector> handles) { curvePoints = std::move(handles); }

    // Replay.
    bool rebuildFigure(const std::vector<FigureTouchPoint>& controlPoints, bool isLoop, FigurePointLists* brushPoints,
                       bool markRebuilt);
    static float getRoundedRectangleRatio(const DrawChunk* chunk);

private:
    StabilizationPaintTool* currentTool() const;
    int32_t currentSymmetryType() const;
    const FigurePlane* symmetryPlane() const;
    bool isReadjustingShape() const;
    bool usesPlaneForFigure() const;
    void requireIndex(int32_t index) const;
    bool convertToPlane(const brelo::Vector& in, brelo::Vector* out) const;
    bool fillFigure(brelo::Framebuffer* layer, bool erase);
    float getCurveSpacing(bool brushPointsWanted) const;
    bool isFreeFigure() const;

    StabilizationHost* host;
    StabilizationSettingsStore* store;
    bool isCommittingStroke = false;
    bool isFinalStabilizePass = false;
    std::array<std::unique_ptr<StabilizationSubChunk>, kSettingsCount> stabilizationSubChunks;
    std::unique_ptr<MovingAverage<TouchArithmetic>> movingAverage;
    // Without a store the method bit lives here for the screen.
    bool afterStrokeMethod = false;
    brelo::Vector figureStartPoint;
    brelo::Vector figureEndPoint;
    double figureStartTime = -1.0;
    double figureEndTime = -1.0;
    bool isFixingCurve = false;
    bool isShapeClosed = false;
    FigurePointLists figureTouchPoints;
    std::vector<brelo::Vector> figurePoints;
    float figureAngle = 0.0f;
    int16_t figureStabilizationIndex = kNoStabilizationIndex;
    int32_t minimumCurveVertexCount = 0;
    int32_t minimumPolylineVertexCount = 0;
    int32_t segmentCountOverride = 0;
    bool isUsingFigureParameters = false;
    bool isSimplifyingShapeVertices = false;
    std::vector<brelo::Vector> curvePoints;
    std::vector<brelo::Vector> figureVertexPoints;
    int32_t figureCurveMode = kDefaultFigureCurveMode;
    std::unique_ptr<FigureFrame> figure;
    bool isDrawingNewFigure = false;
    std::vector<brelo::Vector> curveControlPoints;
    std::array<float, 12> speechBubbleGeometry{};
    ThinArrowParameters thinArrowParameters;
    std::array<brelo::Vector, 2> auxiliaryFigurePoint{};
};

}  // namespace veskpaint

#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector4.h"
#include "brelo/geometry/Vector.h"
#include "brelo/input/PointerPosition.h"
#include "veskpaint/brush/BrushToolRandom.h"
#include "veskpaint/brush/CenterPointsInfo.h"
#include "veskpaint/brush/PaintTool.h"
#include "veskpaint/brush/SegmentBounds.h"
#include "veskpaint/brush/TouchEvent.h"
#include "veskpaint/brush/TouchPoint.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace brelo {
class BlendConfiguration;
class BrushBaseShader;
class Framebuffer;
class Texture;
}  // namespace brelo

namespace veskpaint {

class DrawChunk;
class PointSubChunk;
class StrokeRecordListener;
class StrokeStabilization;
struct InterpolationCurve;
struct MixingState;

// The stroke engine that the brush, eraser, smudge and blur tools share: it queues pointer
// samples, drains them once per frame into the stroke's touch points, places the stamps and
// works out their sizes, opacities and the area a stroke can touch. The drawing itself is
// the subclass's drawSegmentsToLayer. Main thread only.
class BrushTool : public PaintTool {
public:
    static constexpr int32_t kCurrentDrawingVersion = 34;
    // Brush kinds.
    static constexpr int16_t kKindBrush = 0;
    static constexpr int16_t kKindEraser = 1;
    static constexpr int16_t kKindSmudge = 2;
    static constexpr int16_t kKindBlur = 3;
    // Stroke phases.
    static constexpr int32_t kPhaseIdle = 0;
    static constexpr int32_t kPhaseBegan = 1;
    static constexpr int32_t kPhaseMoving = 2;
    static constexpr int32_t kPhaseEnded = 3;
    // A speed changes by at most this much per second.
    static constexpr float kMaxSpeedChangePerSecond = 24000.0f;
    static constexpr float kMinStampSize = 0.3f;
    // Carried lengths are kept below this so that a runaway segment cannot poison the next.
    static constexpr float kMaxCarriedLength = 10000000.0f;

    explicit BrushTool(int16_t brushKind);
    BrushTool(const BrushTool&) = delete;
    BrushTool& operator=(const BrushTool&) = delete;
    ~BrushTool() override;

    int16_t getBrushKind() const override { return brushKind; }

    // --- The paint tool contract: touches are queued, the frame drains them.
    int32_t checkLayerDrawable(const Layer* layer) const override;
    bool isStrokeTool() const override { return true; }
    void startTouch(const brelo::PointerPosition& sample) override;
    void moveTouch(const brelo::PointerPosition& sample) override;
    void endTouch(const brelo::PointerPosition& sample) override;
    void clickTouch(const brelo::PointerPosition& sample) override;
    bool acceptsEnteringTouch() const override { return true; }
    void enterTouch(const brelo::PointerPosition& sample) override;
    // Drops the stroke in progress with everything queued for it.
    void cancelTouch() override;

    // --- What the editing screen asks of a brush tool of each kind.
    // The tool of a brush kind: brush, eraser, smudge, blur; any other kind is a brush.
    static std::unique_ptr<BrushTool> create(int16_t brushKind);
    // Kind 1 is tool type 1 (eraser), 2 is 6 (smudge), 3 is 7 (blur), anything else 0 (brush).
    static int32_t getToolTypeOfBrushKind(int16_t brushKind);
    // 15/16 of x: the half thickness of a vector shape's stroke.
    static float scaleBy15Sixteenths(float x) { return x * 240.0f / 256.0f; }
    int32_t getToolType() const override { return getToolTypeOfBrushKind(brushKind); }
    virtual bool getIsDrawingDirectly() const { return brushKind != kKindBrush; }
    virtual bool getIsColorSelectable() const { return brushKind == kKindBrush; }
    virtual void getToolButtonImageIds(int32_t* normal, int32_t* selected) const;
    virtual bool getUsesDrawingLayerAsMask() const { return false; }
    // Seeds the jitter generators for a stroke: the recorded seed time when there is one (0 or
    // more), else the stroke's start time, in milliseconds.
    void initializeRandom();
    void setRecordedSeedTime(double seconds) { recordedSeedTime = seconds; }
    BrushToolRandom& getRandom() { return random; }

    // --- Configuration of the stroke being drawn.
    void setDrawingParameter(const BrushParameterSubChunk& parameter);
    const BrushParameterSubChunk& getDrawingBrushParameter() const { return drawingParameter; }
    BrushParameterSubChunk& getDrawingBrushParameter() { return drawingParameter; }
    void setDrawingVersion(int32_t version) { drawingVersion = version; }
    int32_t getDrawingVersion() const { return drawingVersion; }
    // A tool without canvas view draws headless (brush previews); it has no canvas size then.
    void setCanvasView(bool present, int32_t width, int32_t height);
    bool hasCanvasView() const { return canvasViewPresent; }
    float getCanvasShortSide() const;
    brelo::Rectangle getCanvasRectangle() const;
    void setDrawingModeType(int32_t mode) { drawingModeType = mode; }
    int32_t getDrawingModeType() const override { return drawingModeType; }
    static bool isFreehandDrawingMode(int32_t mode) { return mode == 0 || mode == 8; }
    // Null restores the pass-through stabilization.
    void setStabilization(StrokeStabilization* stabilization);
    void setReplayDrawing(bool replay) { replayDrawing = replay; }
    bool isReplayDrawing() const { return replayDrawing; }
    void setShapeDrawingMode(bool shape) { shapeDrawingMode = shape; }
    bool isShapeDrawingMode() const { return shapeDrawingMode; }
    void setSpeedScale(float scale) { speedScale = scale; }
    void setViewScale(float scale) { viewScale = scale; }
    void setPressureMultipliers(float thickness, float opacity);
    float getThicknessPressureMultiplier() const { return thicknessPressureMultiplier; }
    void setToolAlpha(int32_t alpha) { toolAlpha = alpha; }

    // --- Input: samples are only queued here; processPendingWork drains them.
    void handleTouch(TouchType type, const brelo::PointerPosition& sample);
    void addInterpolatedEvent(const TouchEvent& event);
    void addInterpolatedEvents(const std::function<brelo::Vector(double)>& positionAt, const TouchPoint& start,
                               const TouchPoint& end, float distance, float step);
    const std::deque<TouchEvent>& getQueuedEvents() const { return eventQueue; }
    virtual bool getIsTouchInterpolated() const { return false; }
    virtual float getTouchInterpolationStep(bool selectionActive, float thickness, float maxThickness) const;

    // --- The frame drain and the stroke steps.
    void processPendingWork() override;
    void processQueuedTouchEvents() override;
    // Completes an ended stroke: hands its record on and returns to idle.
    void finishPendingStroke() override;
    int32_t getPhase() const { return phase; }
    double getStrokeTime() const { return strokeTime; }
    void addPoint(const TouchEvent& event, TouchType touchPhase, bool replayed, brelo::Rectangle* changedArea);
    CenterPointsInfo& getBrushPoints() { return points; }
    const CenterPointsInfo& getBrushPoints() const { return points; }
    int32_t getPointCount() const { return points.getTouchPointCount(); }

    // --- Speeds and interpolation of samples.
    static void calculatePointSpeeds(float scale, int32_t from, CenterPointsInfo& holder);
    void updatePointSpeeds(bool useViewScale);
    static float limitSpeedChange(float speed, float previousSpeed, double timeStep);
    static void interpolateTouchPoint(TouchPoint* out, const TouchPoint& a, const TouchPoint& b, double t);
    static float interpolateAngle(float a, float b, double t);

    // --- Stamp placement of the old stroke versions and the end taper.
    float calculateSpacing(float size) const;
    double calculateEndTaperDuration(double endTime);
    static double calculateEndTaperDurationFor(double sinceStart, double sinceReference, double base);
    void addLinearSegments(bool isLast, CenterPointsInfo& holder);
    float addLinearSegmentPoints(const TouchPoint& a, const TouchPoint& b, float carried, CenterPointsInfo& holder);
    float addQuadraticSegmentPoints(const TouchPoint& a, const TouchPoint& control, const TouchPoint& b, float carried,
                                    CenterPointsInfo& holder);
    static float clampCarriedLength(float length);
    // Cuts every curve piece that is ready and places its stamps (strokes of version 22 on).
    void addSegments(bool isLast, CenterPointsInfo& holder, const std::vector<brelo::Vector>& controlPoints);
    float addCurveSegmentPoints(float carried, bool isLast, CenterPointsInfo& holder, InterpolationCurve& curve);
    int32_t getCurveKind() const;
    // The stepping of strokes of versions 4 to 21, kept so that their stamps land where they
    // were first drawn.
    float addCurveSegmentPointsV21(float carried, bool isLast, CenterPointsInfo& holder, InterpolationCurve& curve);
    // Measures the unfinished tail of the stroke for the end taper of versions below 22; may
    // clear isLast for a segment that is not the tail.
    void updateTailDistance(bool isTailSegment, bool* isLast, CenterPointsInfo& holder, InterpolationCurve& curve);

    // --- Per-stamp dynamics.
    bool hasSpeedDynamics() const;
    bool hasPressureDynamics() const;
    static float taper(float a, float from, float to, bool linear);
    // The size of a stamp at time; -1 asks the caller to drop it (a stamp past the end taper).
    // t is the stamp's place between the segment ends, whose pressures are p0 and p1; the
    // interpolated pressure goes to pressureOut when either end differs from 1.
    float calculateThicknessAlongStroke(double t, double time, double lastTime, double fadeDuration, bool ending,
                                        float p0, float p1, float* pressureOut) const;
    static float calculateSpeedFactor(float gain, float speed, float value);
    int32_t calculateStampAlpha(float size, float opacity) const;

    // --- The area a stroke can touch, from its curve pieces alone.
    brelo::Rectangle calculateStrokeBounds(CenterPointsInfo* holder, const std::vector<brelo::Vector>& controlPoints);
    void buildSegmentBounds(const CenterPointsInfo& holder, const std::vector<brelo::Vector>& controlPoints,
                            std::vector<SegmentBounds>* out) const;
    // The frame shadow of "Double" brushes: where a point of a stamp's unit square lands in the
    // shadow's square, and how far in pixels the shadow's centre moves.
    void calculateTextureOffset(brelo::Vector* out, const brelo::Vector& point, const brelo::Vector& u,
                                const brelo::Vector& v, float angle, float squeeze) const;
    float getAnchorOffsetLength(const brelo::Vector& size, float angle, float squeeze) const;
    void setFrameShadowAngle(float degrees) { frameShadowAngle = degrees; }
    // Re-expresses the frame shadow of a "Double" pass in the frame of the batch's first stamp
    // (its drawn corners, vertices 1 to 3, against its texture corners): from version 27,
    // without antialiasing, for pass kind 2; otherwise, or when the maps cannot be formed,
    // angle and distance stay.
    void adjustTextureForTransform(const brelo::Vector* positions, const brelo::Vector* texCoords, float* angle,
                                   float* distance) const;

    // --- Stamp quads: six vertices per stamp (c0, c0, c1, c2, c3, c3), one triangle strip.
    struct StampQuad {
        brelo::Vector corner[4];
    };
    void setToolColor(const brelo::Color& color) { toolColor = color; }
    void setPassKind(int32_t kind) { passKind = kind; }
    int32_t getPassKind() const { return passKind; }
    void setAngleOffset(float degrees) { angleOffset = degrees; }
    void setGridOrigin(const brelo::Vector& origin) { gridOrigin = origin; }
    bool usesThinMultiSampling() const;
    bool usesPixelAlignedQuad() const;
    // Fills six vertices per stamp and particle (getParticleCount) for the centre points
    // first .. first + count - 1 (particle j of stamp k at 6 x (k x particles + j)) and grows
    // the changed area by their corners; returns the number of vertices written.
    int32_t buildStampVertices(int32_t first, int32_t count, bool lastCall, bool force, const CenterPointsInfo& holder,
                               brelo::Vector* positions, brelo::Vector* texCoords, brelo::Color* colors,
                               brelo::Vector4* stampParameters, brelo::Rectangle* area);
    void buildStampQuad(const brelo::Vector& centre, float angle, bool projected, float size, bool multisampled,
                        bool axisAligned, bool ellipseScaled, float scale, brelo::Vector* positions,
                        brelo::Vector* texCoords, brelo::Vector4* stampParameters);
    void calculateAspectStampQuad(const brelo::Vector& centre, const brelo::Vector& half, float angle,
                                  bool ellipseScaled, float scale, const brelo::Vector* offsets, StampQuad* texture,
                                  StampQuad* drawn) const;
    void writeStampTextureCoordinates(const StampQuad& texture, const StampQuad& drawn, float angle, float scale,
                                      brelo::Vector* positions, brelo::Vector* texCoords,
                                      brelo::Vector4* stampParameters);
    void quantizeStampPosition(brelo::Vector* out, const brelo::Vector& point, float size) const;
    // The stamps of a mirror copy of a symmetry: corners exchanged left and right.
    void setStampMirrored(bool mirrored) { stampMirrored = mirrored; }
    bool isStampMirrored() const { return stampMirrored; }
    // An angle brought into [0, 360): 0 stays 0 and a result of exactly 360 becomes 0.
    static float reduceDegrees(float degrees);
    // Particles per stamp (1 without Scatter): the vertex arrays hold 6 x this per stamp.
    int32_t getParticleCount() const;
    // One particle of a scattering stamp: its centre, angle and size from the stamp's.
    void randomizeParticlePosition(bool floorPosition, const brelo::Vector& centre, float size, float baseAngle,
                                   brelo::Vector* particleCentre, float* particleAngle, float* particleSize);
    bool isStampBatchAligned() const { return stampBatchAligned; }
    float calculateStartOpacity(const CenterPointsInfo& holder, bool lastCall) const;
    float calculateOpacityAlongStroke(const BrushPoint& point, float startOpacity, double lastTime, double fadeStart,
                                      double fadeDuration, bool ending) const;
    float calculateStampAngle(const std::vector<BrushPoint>& centres, int32_t index) const;
    static float calculateDirectionAngle(const std::vector<BrushPoint>& centres, int32_t index);
    brelo::Color getStampColor(float opacity) const;

    // --- Per-stamp jitter, drawn from the tool's generators (a replay repeats it).
    // The tool colour moved in hue, saturation and brightness by the parameter's colour jitter.
    brelo::Color applyColorJitter(const brelo::Color& colour);
    // The colour of a stamp of a colour pass under the parameter's colour jitter mode.
    brelo::Color getJitteredStampColor(const brelo::Color& colour);
    // Moves centre by a random distance up to size x JitterPosition in a random direction
    // (with the vertical restriction: across the stamp's angle).
    void calculateScatterOffset(float size, float angle, brelo::Vector* centre);
    // Moves the stamp at index along the path by fraction of the way to its next (fraction
    // >= 0) or previous centre point; past the ends the path is mirrored through the stamp.
    static void shiftAlongPath(const std::vector<BrushPoint>& centres, int32_t index, float fraction,
                               brelo::Vector* centre);

    // --- The stamp pass on the GPU.
    // One draw call carries at most this many vertices; a flush follows every this many.
    static constexpr int32_t kMaxBatchVertices = 6750;
    // Vertices submitted on this thread since the last forced flush.
    static int32_t getSubmittedVertexCount();
    static void resetSubmittedVertexCount();
    // The flushes this thread has forced, for callers that watch the GPU queue.
    static int64_t getForcedFlushCount();
    int64_t getDrawCallCount() const { return drawCallCount; }
    // The blend of the stamps: over for the brush, alpha subtraction for the eraser's direct pass.
    brelo::BlendConfiguration getBrushBlendConfiguration() const;
    // The shader variant for this brush: multisampled for thin antialiased brushes.
    brelo::BrushBaseShader* getStampShader() const;
    void drawStampVerticesInBatches(brelo::BrushBaseShader* shader, brelo::Framebuffer* target, brelo::Texture* tip,
                                    const brelo::Vector* positions, const brelo::Vector* texCoords,
                                    const brelo::Color* colors, const brelo::Vector4* stampParameters,
                                    int32_t vertexCount);
    // Builds the vertices of the centre points first .. first + count - 1 and draws them into
    // target with the brush shape tip; the changed area grows by their corners.
    void drawStamps(brelo::Framebuffer* target, brelo::Texture* tip, int32_t first, int32_t count, bool lastCall,
                    brelo::Rectangle* area);

    // --- The passes of the variants, on layers that their owner lends for the pass.
    struct PassLayers {
        brelo::Framebuffer* current = nullptr;    // the layer the stroke paints on
        brelo::Framebuffer* drawing = nullptr;    // the mask of blur and smudge
        brelo::Framebuffer* temporary = nullptr;  // the smudge's pick-up buffer
        brelo::Framebuffer* working = nullptr;    // scratch, borrowed for the pass
        brelo::Framebuffer* selection = nullptr;  // null when there is no selection or it is all clear
        bool alphaLocked = false;
    };
    // Draws the stamps of the centre points first .. first + count - 1 as the variant draws
    // them: the brush and the eraser stamp into the current layer, blur and smudge work
    // under the stamps' mask.
    virtual void drawStampPass(const PassLayers& layers, brelo::Texture* tip, int32_t first, int32_t count,
                               bool lastCall, brelo::Rectangle* area);
    // The blend of the stamps drawn by drawStampPass (blur and smudge: of their mask).
    virtual brelo::BlendConfiguration getBlendConfiguration() const;
    // Whether the eraser paints into the drawing layer like a brush instead of erasing in
    // the current layer; never for the other tools.
    bool isEraserActingTransparent() const;
    // The largest stamp alpha of the tool: the colour alpha for the tools that erase or work
    // in place, else 255.
    int32_t getToolAlphaLimit() const;
    // A copy of the whole canvas: source into destination, blending off.
    static void copyLayerContent(brelo::Framebuffer* source, brelo::Framebuffer* destination);
    // The part of source under a canvas-coordinate rectangle or triangle strip, blending off.
    static void copyLayerRectangle(brelo::Texture* source, brelo::Framebuffer* destination,
                                   const brelo::Rectangle& rectangle);
    static void copyLayerRegion(brelo::Texture* source, brelo::Framebuffer* destination,
                                const brelo::Vector* region, const brelo::Vector* texCoords, int32_t count);
    // Keeps the current layer's content before the stroke (tools that change it in place),
    // and puts it back when the stroke is cancelled or a figure is redrawn.
    void backupCurrentLayer(brelo::Framebuffer* current, brelo::Framebuffer* backup);
    void restoreLayers(brelo::Framebuffer* current, brelo::Framebuffer* backup, bool keepBackup);
    bool isBackupTaken() const { return backupTaken; }
    // The triangle strip that covers every stamp's axis-aligned box (six vertices per stamp
    // in positions), with the texture coordinates of a canvas-size layer.
    static void buildStampRegion(const brelo::Vector* positions, int32_t vertexCount, const brelo::Vector& canvasSize,
                                 std::vector<brelo::Vector>* region, std::vector<brelo::Vector>* texCoords);

    // --- Colour pickup of mixing brushes.
    static int32_t getMixingFactor(float value);
    static int32_t getWetnessFactor(float wetness);
    // The alpha of a wet stamp on the 0..65025 scale, never below 0.
    static int64_t calculateWetAlpha(int64_t wet, int64_t pickedAlpha, int64_t carriedAlpha, int64_t dragging);
    // The outline of a stamp (510 points round the circle inscribed in its texture square,
    // starting at its leading point) and the inverse of its projective map; false when the
    // stamp's corners admit no map.
    static bool buildTextureContour(const MixingState& state, const brelo::Vector* corners, brelo::Vector* centre,
                                    std::vector<brelo::Vector>* contour, std::array<double, 9>* inverse);
    // One stamp (its corners c0..c3): samples the bottom-up buffer of the area along the
    // stamp's outline, mixes, updates the record and writes the two output colours of its six
    // vertices.
    void sampleMixingColorOfStamp(const brelo::Rectangle& area, MixingState& record, const uint32_t* buffer,
                                  int32_t x0, int32_t y0, int32_t width, int32_t height, int32_t colourMixFactor,
                                  int32_t draggingFactor, int32_t wetnessFactor, const brelo::Vector* corners,
                                  uint32_t inputColor, uint32_t* firstOut, uint32_t* secondOut) const;

    // --- Layers saved while a stroke may still be drawn again.
    struct SavedLayers {
        brelo::Framebuffer* drawing = nullptr;
        brelo::Framebuffer* temporary = nullptr;
        brelo::Framebuffer* working2 = nullptr;  // null when it cannot be had
        brelo::Framebuffer* working3 = nullptr;
    };
    bool isStabilizationModeAllowed() const;
    bool needsDrawingLayerCopy() const;
    bool needsTemporaryLayerCopy() const;
    // Decides both copy flags and saves the layers: the drawing layer into working layer 2
    // when the temporary layer is saved too (into working layer 3), else into the temporary layer.
    void copyLayersIntoWorkingLayers(const SavedLayers& layers);
    void restoreLayersFromWorkingLayers(const SavedLayers& layers);
    bool getCopiesDrawingLayer() const { return copyDrawingLayer; }
    bool getCopiesTemporaryLayer() const { return copyTemporaryLayer; }
    // Drops the stroke when pointer samples are still queued for it.
    void cancelIfEventsPending();
    // Tool types 0, 1, 6 and 7: brush, eraser, smudge and blur.
    static bool isBrushToolType(int32_t toolType);
    // Whether a rectangle (of either orientation) misses the canvas or touches it with no
    // area; an unbounded rectangle never does.
    bool isRectangleOutsideCanvas(const brelo::Rectangle& rectangle) const;
    // 1 for dark colours, 2 for light ones.
    static int32_t getColorBrightnessClass(const brelo::Color& colour);

    // --- Stroke records. A tool records only while it has somewhere to hand its records.
    void setStrokeRecordListener(StrokeRecordListener* listener) { recordListener = listener; }
    void setIsTemporaryStroke(bool value) { temporaryStroke = value; }
    bool getIsTemporaryStroke() const { return temporaryStroke; }
    // Starts the record of the stroke beginning at startTime; replays and temporary strokes
    // have none.
    void createDrawChunk(double startTime);
    const DrawChunk* getDrawChunk() const { return record.get(); }
    void addPointSubChunk(const brelo::Vector& position, float pressure, float altitude, float azimuth, float roll,
                          double time);
    void deletePendingPointSubChunks();
    // Draws a recorded stroke again as it was drawn: its version, parameter, colour and
    // pressure multipliers, its points fed through the frame drain as replayed samples.
    void replayStrokeRecord(const DrawChunk& stroke);

protected:
    // Blur and smudge: builds the stamps' vertices, and when the pass can change anything
    // (a target, stamps, some strength, inside the canvas) clears the drawing layer and
    // draws the stamps into it as the mask; returns the vertex count, 0 when it drew nothing.
    int32_t drawStampMask(const PassLayers& layers, brelo::Texture* tip, int32_t first, int32_t count, bool lastCall,
                          brelo::Rectangle* area, std::vector<brelo::Vector>* positions);
    // Draws the stamps of the centre points made since the last call; last on the ended point.
    virtual void drawSegmentsToLayer(bool last, bool replayed, bool offscreen, brelo::Rectangle* changedArea);
    void doStartTouch(const TouchEvent& event, bool replayed, brelo::Rectangle* changedArea);
    void doMoveTouch(const TouchEvent& event, bool replayed, brelo::Rectangle* changedArea);
    void doEndTouch(const TouchEvent& event, bool replayed, brelo::Rectangle* changedArea);

    BrushParameterSubChunk drawingParameter;
    CenterPointsInfo points;
    std::deque<TouchEvent> eventQueue;

private:
    bool getStartPoint(TouchPoint* start) const;
    static TouchPoint touchPointOf(const TouchEvent& event);
    StrokeStabilization& stabilizationTool() const;
    void appendBrushPoint(CenterPointsInfo& holder, const TouchPoint& point);
    float linearSpacing() const;

    int16_t brushKind;
    int32_t drawingVersion = kCurrentDrawingVersion;
    bool canvasViewPresent = true;
    int32_t canvasWidth = 256;
    int32_t canvasHeight = 256;
    int32_t drawingModeType = 0;
    StrokeStabilization* stabilization = nullptr;
    bool replayDrawing = false;
    bool shapeDrawingMode = false;
    float speedScale = 1.0f;
    float viewScale = 1.0f;
    float thicknessPressureMultiplier = 1.0f;
    float opacityPressureMultiplier = 1.0f;
    int32_t toolAlpha = 255;
    float frameShadowAngle = 0.0f;
    brelo::Color toolColor{0, 0, 0, 255};
    int32_t passKind = 0;
    float angleOffset = 0.0f;
    brelo::Vector gridOrigin;
    bool stampBatchAligned = true;
    bool stampMirrored = false;
    bool copyDrawingLayer = false;
    bool copyTemporaryLayer = false;
    int64_t drawCallCount = 0;
    bool backupTaken = false;
    BrushToolRandom random;
    brelo::Color strokeColor;
    bool strokeColorChosen = false;
    double recordedSeedTime = -1.0;
    StrokeRecordListener* recordListener = nullptr;
    bool temporaryStroke = false;
    std::unique_ptr<DrawChunk> record;
    std::vector<std::unique_ptr<PointSubChunk>> pendingPoints;
    int32_t phase = kPhaseIdle;
    double strokeTime = 0.0;
    brelo::Rectangle changedArea;
};

}  // namespace veskpaint

// The stroke record: what a stroke is drawn with and its points, and drawing it again.
#include <memory>
#include <utility>

#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/PointSubChunk.h"

namespace veskpaint {

void BrushTool::createDrawChunk(double startTime) {
    if (temporaryStroke) {
        return;
    }
    record.reset();
    if (replayDrawing || recordListener == nullptr) {
        return;
    }
    record = std::make_unique<DrawChunk>();
    record->Chunk::setOperationTime(startTime);
    record->ToolType = static_cast<int16_t>(getToolTypeOfBrushKind(brushKind));
    record->CurrentColor = toolColor;
    record->CurrentColor.a = static_cast<uint8_t>(toolAlpha);
    record->CurrentBrushParameter = std::make_unique<BrushParameterSubChunk>(drawingParameter);
    record->ThicknessToPressure = thicknessPressureMultiplier;
    record->OpacityToPressure = opacityPressureMultiplier;
    record->setDrawingMode(drawingModeType);
    record->canvasZoom = viewScale;
    drawingVersion = record->Version;
}

void BrushTool::addPointSubChunk(const brelo::Vector& position, float pressure, float altitude, float azimuth,
                                 float roll, double time) {
    if (temporaryStroke || !record) {
        return;
    }
    auto point = std::make_unique<PointSubChunk>();
    point->X = position.x;
    point->Y = position.y;
    point->Pressure = pressure;
    point->Altitude = altitude;
    point->Azimuth = azimuth;
    point->Roll = roll;
    point->Time = time;
    pendingPoints.push_back(std::move(point));
}

void BrushTool::deletePendingPointSubChunks() { pendingPoints.clear(); }

void BrushTool::replayStrokeRecord(const DrawChunk& stroke) {
    if (stroke.Points.empty()) {
        return;
    }
    drawingVersion = stroke.Version;
    if (stroke.CurrentBrushParameter && *stroke.CurrentBrushParameter != drawingParameter) {
        drawingParameter = *stroke.CurrentBrushParameter;
    }
    toolColor = stroke.CurrentColor;
    toolAlpha = stroke.CurrentColor.a;
    thicknessPressureMultiplier = stroke.ThicknessToPressure;
    opacityPressureMultiplier = stroke.OpacityToPressure;
    drawingModeType = stroke.getDrawingMode();
    speedScale = stroke.canvasZoom;
    const bool wasReplaying = replayDrawing;
    replayDrawing = true;
    TouchEvent marker;
    marker.type = TouchType::ReplayMarker;
    eventQueue.push_back(marker);
    const size_t n = stroke.Points.size();
    for (size_t i = 0; i < n; ++i) {
        const PointSubChunk& p = *stroke.Points[i];
        TouchEvent event;
        event.type = i == 0 ? TouchType::Began : (i + 1 == n ? TouchType::Ended : TouchType::Moved);
        event.position = brelo::Vector(p.X, p.Y);
        event.secondPosition = event.position;
        event.pressure = p.Pressure;
        event.altitude = p.Altitude;
        event.orientation = p.Azimuth;
        event.spareValue = p.Roll;
        event.time = p.Time;
        eventQueue.push_back(event);
    }
    if (n == 1) {
        // A single recorded point is a tap: it begins and ends where it is.
        TouchEvent end = eventQueue.back();
        end.type = TouchType::Ended;
        eventQueue.push_back(end);
    }
    try {
        processPendingWork();
    } catch (...) {
        replayDrawing = wasReplaying;
        throw;
    }
    replayDrawing = wasReplaying;
}

}  // namespace veskpaint

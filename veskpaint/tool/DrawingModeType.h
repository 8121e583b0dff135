#pragma once

#include <cstdint>

namespace veskpaint {

// What a stroke becomes: a freehand line or one of the figures. Stored in bits 2 to 5 of a
// stabilization settings flag word and in the stroke record.
enum DrawingModeType : int32_t {
    kDrawingModeOff = 0,
    kDrawingModeLine = 1,
    kDrawingModeRectangle = 2,
    kDrawingModeCircle = 3,
    kDrawingModeEllipse = 4,
    kDrawingModeRegularPolygon = 5,
    kDrawingModeCurve = 6,
    kDrawingModePolyline = 7,
    kDrawingModeFreehand = 8,
    kDrawingModeRoundedRectangle = 9,
    kDrawingModeSpeechBubble = 10,
    kDrawingModeThinArrow = 11,
    // No paint tool, or a tool without drawing modes.
    kDrawingModeNone = 12,
};

// One row of the fixed drawing-mode table: how finely the figure's sides or curves are cut
// and whether it is drawn from straight sides.
struct DrawingModeRow {
    int32_t mode;
    int32_t maxSegments;
    int32_t minSegments;
    bool polygonal;
};

inline constexpr int32_t kDrawingModeRowCount = 12;

// The row of mode 0..11; null for none and for values only a damaged record carries.
const DrawingModeRow* getDrawingModeRow(int32_t mode);
// The name the stroke record prints; "" for none and unknown values.
const char32_t* getDrawingModeTypeName(int32_t mode);
// The label key of the settings window; null for freehand (shown as off) and none.
const char32_t* getDrawingModeLabelKey(int32_t mode);

}  // namespace veskpaint

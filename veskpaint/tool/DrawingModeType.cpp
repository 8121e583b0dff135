#include "veskpaint/tool/DrawingModeType.h"

namespace veskpaint {

namespace {

constexpr DrawingModeRow kRows[kDrawingModeRowCount] = {
    {kDrawingModeOff, 1, 1, false},
    {kDrawingModeLine, 32, 8, true},
    {kDrawingModeRectangle, 32, 8, true},
    {kDrawingModeCircle, 64, 8, false},
    {kDrawingModeEllipse, 64, 8, false},
    {kDrawingModeRegularPolygon, 32, 8, true},
    {kDrawingModeCurve, 32, 8, false},
    {kDrawingModePolyline, 32, 8, true},
    {kDrawingModeFreehand, 1, 1, false},
    {kDrawingModeRoundedRectangle, 64, 8, false},
    {kDrawingModeSpeechBubble, 64, 8, false},
    {kDrawingModeThinArrow, 32, 8, false},
};

constexpr const char32_t* kNames[kDrawingModeRowCount] = {
    U"Off",   U"Line",     U"Rectangle",     U"Circle",           U"Ellipse",      U"Polygon",
    U"Curve", U"Polyline", U"FreehandCubic", U"RoundedRectangle", U"SpeechBubble", U"ThinArrow",
};

constexpr const char32_t* kLabels[kDrawingModeRowCount] = {
    U"Canvas_DrawingMode_Off",
    U"Canvas_DrawingMode_Line",
    U"Canvas_DrawingMode_Rectangle",
    U"Canvas_DrawingMode_Circle",
    U"Canvas_DrawingMode_Ellipse",
    U"Canvas_DrawingMode_Regular_Polygon",
    U"Canvas_DrawingMode_Bezier_Curve",
    U"Canvas_DrawingMode_Polyline",
    nullptr,
    U"Canvas_DrawingMode_Rounded_Rectangle",
    U"Canvas_DrawingMode_Speech_Bubble",
    U"ShapeToolThinArrow",
};

bool inTable(int32_t mode) { return mode >= 0 && mode < kDrawingModeRowCount; }

}  // namespace

const DrawingModeRow* getDrawingModeRow(int32_t mode) { return inTable(mode) ? &kRows[mode] : nullptr; }

const char32_t* getDrawingModeTypeName(int32_t mode) { return inTable(mode) ? kNames[mode] : U""; }

const char32_t* getDrawingModeLabelKey(int32_t mode) { return inTable(mode) ? kLabels[mode] : nullptr; }

}  // namespace veskpaint

#include "brelo/engine/LengthUnits.h"

#include <cmath>

namespace brelo {

namespace {
constexpr double kMetersPerInch = 0.0254;
constexpr double kLargestDpi = 65535.0;
}  // namespace

float convertPixelsToMillimeters(float pixels, float dpi, float scale) {
    return pixels * kMillimetersPerInch * scale / dpi;
}

float convertMillimetersToPixels(float millimeters, float dpi, float scale) {
    return millimeters * dpi / kMillimetersPerInch / scale;
}

float convertInchesToMillimeters(float inches) {
    return inches * kMillimetersPerInch;
}

float convertMillimetersToInches(float millimeters) {
    return millimeters / kMillimetersPerInch;
}

uint32_t convertDpiToDotsPerMeter(uint16_t dpi) {
    return static_cast<uint32_t>(std::llround(dpi / kMetersPerInch));
}

int32_t convertDotsPerMeterToDpi(uint32_t dotsPerMeter) {
    if (dotsPerMeter == 0) {
        return 0;
    }
    double dpi = std::round(dotsPerMeter * kMetersPerInch);
    if (dpi <= 0.0) {
        dpi = 1.0;
    }
    return static_cast<int32_t>(std::fmin(dpi, kLargestDpi));
}

}  // namespace brelo

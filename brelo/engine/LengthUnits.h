#pragma once

#include <cstdint>

namespace brelo {

constexpr float kMillimetersPerInch = 25.4f;

float convertPixelsToMillimeters(float pixels, float dpi, float scale);
float convertMillimetersToPixels(float millimeters, float dpi, float scale);
float convertInchesToMillimeters(float inches);
float convertMillimetersToInches(float millimeters);
// Rounded to the nearest integer, halves away from zero.
uint32_t convertDpiToDotsPerMeter(uint16_t dpi);
// 0 for 0; otherwise rounded and kept within 1..65535.
int32_t convertDotsPerMeterToDpi(uint32_t dotsPerMeter);

}  // namespace brelo

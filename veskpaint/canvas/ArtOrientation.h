#pragma once

#include <cstdint>

namespace veskpaint {

// How an artwork's width and height relate to a quarter-turn orientation (0 to 3), as the
// drawing-file repair and the replay read the orientation older files stored.
// True when the artwork shows wider than high: a portrait or square artwork turned an odd
// number of quarters, a landscape one an even number.
bool isDisplayedLandscape(int32_t width, int32_t height, int32_t quarterTurns);
int32_t getQuarterTurnsForOrientation(int32_t orientation, bool landscape);
// The orientation byte of files from version 30599 or older: for artworks that are not
// square, and for square ones.
int32_t convertLegacyOrientation(int32_t value);
int32_t convertLegacySquareOrientation(int32_t value);
// For a square artwork with a known orientation: flag = (orientation ^ other) & 1.
void updateSquareOrientationParity(int32_t width, int32_t height, int8_t orientation, int32_t otherOrientation,
                                   uint8_t* flag);

}  // namespace veskpaint

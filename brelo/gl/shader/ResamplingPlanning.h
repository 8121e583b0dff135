#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector3.h"

namespace brelo {

class Matrix4;
class Rectangle;
class Texture;

// The scaling setting a user chooses; from kFirstImplementValue on, value - 5 names an
// implementation directly.
enum ScalingMethod : int32_t {
    ScalingMethodAveragePixel = 0,
    ScalingMethodBilinear = 1,
    ScalingMethodBicubic = 2,
    ScalingMethodLanczos2 = 3,
    ScalingMethodLanczos3 = 4,
    ScalingMethodNearestNeighbor = 5,
};

// The tiling mode of a perspective draw.
enum PerspectiveRepeat : int32_t {
    PerspectiveRepeatOff = 0,
    PerspectiveRepeatInner = 1,
    PerspectiveRepeatHorizon = 2,
    PerspectiveRepeatFull = 3,
};

// How callers choose, size and lay out their resampling draws, on the CPU. Numbers without
// a table entry throw std::out_of_range where a lookup is needed.
bool isHighQualityResamplingAvailable();
int32_t selectScalingImplement(int32_t method, bool enlarging, bool rotated);
int32_t getKernelTapCount(int32_t implement);
int32_t getMaxSamplesPerAxis(int32_t implement);
int32_t getMaxSamplesPerFragment(int32_t implement);
// Source texels beyond the mapped area that a draw reads.
float getResamplingMargin(int32_t implement, const Vector& density);
Vector getSamplingExtent(int32_t implement, const Vector& density, float angleDegrees);
// Texture reads for a size x size block of fragments; the rotated average writes its
// effective density back into density.
int32_t estimateResamplingSampleCount(int32_t implement, int32_t size, Vector& density, float angleDegrees);
// corners: the plane's corners in perspective space (2 the image origin, 3 the end of its
// x axis, 0 the end of its y axis), rewritten as the drawn rectangle's corners;
// fragCoords: that rectangle in window pixels (origin top left); inverse: window pixels
// to texels, projective.
void calculatePerspectiveDrawing(int32_t implement, const Rectangle& area, int32_t repeatMode, float scaleX,
                                 float scaleY, float offsetX, float offsetY, const Vector& canvasSize, Texture* source,
                                 Vector3 corners[4], Vector fragCoords[4], Matrix4* inverse);
void unionProjectedCorners(const Vector3 corners[4], const Matrix4& m, Rectangle& r);
String scalingImplementToString(int32_t implement);
String scalingMethodToString(int32_t method);
String perspectiveRepeatToString(int32_t mode);

}  // namespace brelo

#pragma once

namespace veskpaint {

// A sample of a stroke, in the coordinate system of the list that holds it (canvas pixels,
// or perspective-plane coordinates when isPlane holds). Angles are degrees, time seconds.
struct TouchPoint {
    float x = 0.0f;
    float y = 0.0f;
    double time = 0.0;
    float pressure = 1.0f;
    float altitude = 90.0f;
    float azimuth = 0.0f;
    float roll = 0.0f;
    float speed = 0.0f;
    bool isPlane = false;
};

}  // namespace veskpaint

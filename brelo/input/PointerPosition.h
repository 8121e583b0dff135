#pragma once

#include <cstdint>

#include "brelo/geometry/Vector.h"

namespace brelo {

// One pointer (finger, pen or mouse) taking part in a pointer event.
struct PointerPosition {
    static constexpr int32_t kPenEndNone = 0;
    static constexpr int32_t kPenEndTip = 1;
    static constexpr int32_t kPenEndEraser = 2;
    static constexpr int32_t kDeviceTouch = 0;
    static constexpr int32_t kDeviceMouse = 1;
    static constexpr int32_t kDevicePen = 2;

    Vector position;
    Vector secondPosition;
    // The pointer's position in its previous event; its position in its first event.
    Vector previousPosition;
    float pressure = 1.0f;
    // Degrees; 90 is perpendicular to the screen.
    float altitude = 90.0f;
    float orientation = 0.0f;
    float spareValue = 0.0f;
    double time = 0.0;
    int32_t penEnd = kPenEndNone;
    int32_t device = kDeviceTouch;
    // Bits 0x01..0x10 from the platform's pointer state, 0x20..0x200 modifier keys.
    int32_t flags = 0;
    // The key under which the engine keeps held pointers.
    int32_t pointerId = -1;
};

}  // namespace brelo

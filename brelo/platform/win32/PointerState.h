#pragma once

#include <cstdint>
#include <unordered_map>

namespace brelo {

// One pointer's state as read from the system's pointer API while its message is handled.
struct PointerState {
    bool canceled = false;
    // Screen pixels.
    float x = 0.0f;
    float y = 0.0f;
    bool hasPressure = false;
    // Raw, 0 to 1024.
    float pressure = 0.0f;
    bool hasOrientation = false;
    // Degrees: a touch contact's orientation or a pen's rotation.
    float orientation = 0.0f;
    bool hasTiltX = false;
    bool hasTiltY = false;
    // Degrees, -90 to 90.
    float tiltX = 0.0f;
    float tiltY = 0.0f;
    bool button1 = false;
    bool button2 = false;
    bool button3 = false;
    bool button4 = false;
    bool button5 = false;
    bool eraser = false;
    // (HID usage page << 16 | usage id) -> raw value; filled only by the application's hooks.
    std::unordered_map<uint32_t, int64_t> usageValues;
};

// The view's record of one pointer between its enter and its leave.
struct ActivePointer {
    PointerState state;
    // The system's pointer input type (2 touch, 3 pen, 4 mouse).
    int32_t pointerType = 0;
    void* device = nullptr;
    // The type is one the view translates.
    bool entered = false;
    // A begin went to the engine and no end or cancel yet.
    bool begun = false;
    // A mouse pointer reports its first button up once.
    bool releaseFirstButton = false;
};

}  // namespace brelo

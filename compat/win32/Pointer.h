#pragma once

#include <map>

#include "compat/win32/Window.h"

// Pointer input: mouse, pen and touch as pointer messages, and the pointer state read by
// pointer id while a message is handled. The display back end fills the state from its
// device events; tests fill it as Windows would (compat::win32::injectPointerFrame).
// As on Windows, a read gives the frame of the pointer's message the thread took last
// (frames queued behind it are not seen yet); a pointer that is gone fails every read
// with ERROR_INVALID_PARAMETER.

using POINTER_INPUT_TYPE = DWORD;
using POINTER_FLAGS = uint32_t;

constexpr POINTER_INPUT_TYPE PT_POINTER = 1;
constexpr POINTER_INPUT_TYPE PT_TOUCH = 2;
constexpr POINTER_INPUT_TYPE PT_PEN = 3;
constexpr POINTER_INPUT_TYPE PT_MOUSE = 4;

constexpr POINTER_FLAGS POINTER_FLAG_NEW = 0x00000001;
constexpr POINTER_FLAGS POINTER_FLAG_INRANGE = 0x00000002;
constexpr POINTER_FLAGS POINTER_FLAG_INCONTACT = 0x00000004;
constexpr POINTER_FLAGS POINTER_FLAG_FIRSTBUTTON = 0x00000010;
constexpr POINTER_FLAGS POINTER_FLAG_SECONDBUTTON = 0x00000020;
constexpr POINTER_FLAGS POINTER_FLAG_THIRDBUTTON = 0x00000040;
constexpr POINTER_FLAGS POINTER_FLAG_PRIMARY = 0x00002000;
constexpr POINTER_FLAGS POINTER_FLAG_CANCELED = 0x00008000;
constexpr POINTER_FLAGS POINTER_FLAG_DOWN = 0x00010000;
constexpr POINTER_FLAGS POINTER_FLAG_UPDATE = 0x00020000;
constexpr POINTER_FLAGS POINTER_FLAG_UP = 0x00040000;

constexpr uint32_t PEN_FLAG_BARREL = 0x00000001;
constexpr uint32_t PEN_FLAG_INVERTED = 0x00000002;
constexpr uint32_t PEN_FLAG_ERASER = 0x00000004;
constexpr uint32_t PEN_MASK_PRESSURE = 0x00000001;
constexpr uint32_t PEN_MASK_ROTATION = 0x00000002;
constexpr uint32_t PEN_MASK_TILT_X = 0x00000004;
constexpr uint32_t PEN_MASK_TILT_Y = 0x00000008;
constexpr uint32_t kPenPressureMaximum = 1024;
constexpr uint32_t TOUCH_MASK_CONTACTAREA = 0x00000001;
constexpr uint32_t TOUCH_MASK_ORIENTATION = 0x00000002;
constexpr uint32_t TOUCH_MASK_PRESSURE = 0x00000004;
constexpr POINTER_FLAGS POINTER_FLAG_FOURTHBUTTON = 0x00000080;
constexpr POINTER_FLAGS POINTER_FLAG_FIFTHBUTTON = 0x00000100;

struct POINTER_INFO {
    POINTER_INPUT_TYPE pointerType;
    uint32_t pointerId;
    uint32_t frameId;
    POINTER_FLAGS pointerFlags;
    HANDLE sourceDevice;
    HWND hwndTarget;
    POINT ptPixelLocation;
    POINT ptHimetricLocation;
    POINT ptPixelLocationRaw;
    POINT ptHimetricLocationRaw;
    DWORD dwTime;
    uint32_t historyCount;
    int32_t InputData;
    DWORD dwKeyStates;
    uint64_t PerformanceCount;
    int ButtonChangeType;
};

struct POINTER_PEN_INFO {
    POINTER_INFO pointerInfo;
    uint32_t penFlags;
    uint32_t penMask;
    uint32_t pressure;
    uint32_t rotation;
    int32_t tiltX;
    int32_t tiltY;
};

struct POINTER_TOUCH_INFO {
    POINTER_INFO pointerInfo;
    uint32_t touchFlags;
    uint32_t touchMask;
    RECT rcContact;
    RECT rcContactRaw;
    uint32_t orientation;
    uint32_t pressure;
};

BOOL GetPointerType(uint32_t pointerId, POINTER_INPUT_TYPE* pointerType);
BOOL GetPointerInfo(uint32_t pointerId, POINTER_INFO* pointerInfo);
// FALSE with ERROR_DATATYPE_MISMATCH for a pointer that is not a pen.
BOOL GetPointerPenInfo(uint32_t pointerId, POINTER_PEN_INFO* penInfo);
// FALSE with ERROR_DATATYPE_MISMATCH for a pointer that is not a touch contact. An
// injected frame's pressure (with PEN_MASK_PRESSURE) and rotation (with
// PEN_MASK_ROTATION) are the contact's pressure and orientation.
BOOL GetPointerTouchInfo(uint32_t pointerId, POINTER_TOUCH_INFO* touchInfo);

namespace compat::win32 {

struct PointerFrame {
    uint32_t pointerId = 1;
    POINTER_INPUT_TYPE type = PT_MOUSE;
    POINTER_FLAGS flags = POINTER_FLAG_INRANGE;
    // Screen pixels.
    int x = 0;
    int y = 0;
    uint32_t penFlags = 0;
    uint32_t penMask = 0;
    uint32_t pressure = 0;
    uint32_t rotation = 0;
    int32_t tiltX = 0;
    int32_t tiltY = 0;
    // WM_POINTERWHEEL and WM_POINTERHWHEEL: 120 a notch.
    int wheelDelta = 0;
    // The pointer device the frame comes from (PointerDevice.h), or null.
    HANDLE device = nullptr;
    // Raw HID values the frame carries, by (usage page << 16 | usage id): what
    // GetRawPointerDeviceData reads while this frame is the pointer's current one.
    std::map<uint32_t, LONG> rawValues;
};

// Stores the pointer's state and queues the pointer message (WM_POINTERDOWN, UPDATE, UP,
// WHEEL or HWHEEL) for the window as input: the id in the low word of wParam, the low 16
// flag bits (the wheel delta for the wheel messages) in its high word, the screen
// position in lParam.
void injectPointerFrame(HWND hwnd, UINT message, const PointerFrame& frame);
void removePointer(uint32_t pointerId);
// Called by the message queue when a message is taken: a pointer message makes its
// pointer's frame the one reads see.
void onPointerMessageTaken(UINT message, WPARAM wParam);
// The raw value of a usage in the pointer's current frame; false when the frame carries none
// (or the pointer is gone).
bool readFrameRawValue(uint32_t pointerId, uint32_t usage, LONG* value);

}  // namespace compat::win32

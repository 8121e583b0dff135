#include "compat/win32/Pointer.h"

#include <deque>
#include <map>
#include <mutex>

#include "compat/win32/Time.h"
#include "compat/win32/WindowManager.h"

namespace {

constexpr DWORD kErrorDatatypeMismatch = 1629;
// HIMETRIC units per pixel at 96 pixels per inch.
constexpr double kHimetricPerPixel = 2540.0 / 96.0;

struct PointerState {
    POINTER_PEN_INFO info;
    std::map<uint32_t, LONG> rawValues;
};

std::mutex pointerMutex;
// What reads see: the frame of the pointer's message the thread took last.
std::map<uint32_t, PointerState> pointers;
// Frames whose messages still wait in a queue, oldest first.
std::map<uint32_t, std::deque<PointerState>> queuedFrames;
uint32_t frameCounter = 0;

bool isPointerMessage(UINT message) {
    switch (message) {
        case WM_POINTERUPDATE:
        case WM_POINTERDOWN:
        case WM_POINTERUP:
        case WM_POINTERENTER:
        case WM_POINTERLEAVE:
        case WM_POINTERCAPTURECHANGED:
        case WM_POINTERWHEEL:
        case WM_POINTERHWHEEL: return true;
        default: return false;
    }
}

bool find(uint32_t pointerId, PointerState* state) {
    std::lock_guard<std::mutex> guard(pointerMutex);
    auto found = pointers.find(pointerId);
    if (found == pointers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    *state = found->second;
    return true;
}

}  // namespace

BOOL GetPointerType(uint32_t pointerId, POINTER_INPUT_TYPE* pointerType) {
    PointerState state{};
    if (pointerType == nullptr || !find(pointerId, &state)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pointerType = state.info.pointerInfo.pointerType;
    return TRUE;
}

BOOL GetPointerInfo(uint32_t pointerId, POINTER_INFO* pointerInfo) {
    PointerState state{};
    if (pointerInfo == nullptr || !find(pointerId, &state)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pointerInfo = state.info.pointerInfo;
    return TRUE;
}

BOOL GetPointerPenInfo(uint32_t pointerId, POINTER_PEN_INFO* penInfo) {
    PointerState state{};
    if (penInfo == nullptr || !find(pointerId, &state)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (state.info.pointerInfo.pointerType != PT_PEN) {
        SetLastError(kErrorDatatypeMismatch);
        return FALSE;
    }
    *penInfo = state.info;
    return TRUE;
}

BOOL GetPointerTouchInfo(uint32_t pointerId, POINTER_TOUCH_INFO* touchInfo) {
    PointerState state{};
    if (touchInfo == nullptr || !find(pointerId, &state)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (state.info.pointerInfo.pointerType != PT_TOUCH) {
        SetLastError(kErrorDatatypeMismatch);
        return FALSE;
    }
    POINTER_TOUCH_INFO info{};
    info.pointerInfo = state.info.pointerInfo;
    if ((state.info.penMask & PEN_MASK_PRESSURE) != 0) {
        info.touchMask |= TOUCH_MASK_PRESSURE;
        info.pressure = state.info.pressure;
    }
    if ((state.info.penMask & PEN_MASK_ROTATION) != 0) {
        info.touchMask |= TOUCH_MASK_ORIENTATION;
        info.orientation = state.info.rotation;
    }
    POINT at = info.pointerInfo.ptPixelLocation;
    info.rcContact = RECT{at.x, at.y, at.x + 1, at.y + 1};
    info.rcContactRaw = info.rcContact;
    *touchInfo = info;
    return TRUE;
}

namespace compat::win32 {

void injectPointerFrame(HWND hwnd, UINT message, const PointerFrame& frame) {
    POINTER_FLAGS flags = frame.flags;
    flags |= message == WM_POINTERDOWN ? POINTER_FLAG_DOWN
             : message == WM_POINTERUP ? POINTER_FLAG_UP
             : message == WM_POINTERUPDATE ? POINTER_FLAG_UPDATE
                                           : 0;
    {
        std::lock_guard<std::mutex> guard(pointerMutex);
        POINTER_PEN_INFO info{};
        POINTER_INFO& pointer = info.pointerInfo;
        pointer.pointerType = frame.type;
        pointer.pointerId = frame.pointerId;
        pointer.frameId = ++frameCounter;
        pointer.pointerFlags = flags;
        pointer.hwndTarget = hwnd;
        pointer.sourceDevice = frame.device;
        pointer.ptPixelLocation = POINT{frame.x, frame.y};
        pointer.ptPixelLocationRaw = pointer.ptPixelLocation;
        pointer.ptHimetricLocation = POINT{static_cast<LONG>(frame.x * kHimetricPerPixel),
                                           static_cast<LONG>(frame.y * kHimetricPerPixel)};
        pointer.ptHimetricLocationRaw = pointer.ptHimetricLocation;
        pointer.dwTime = GetTickCount();
        // Every frame the system hands out is one entry of its own history.
        pointer.historyCount = 1;
        info.penFlags = frame.penFlags;
        info.penMask = frame.penMask;
        info.pressure = frame.pressure;
        info.rotation = frame.rotation;
        info.tiltX = frame.tiltX;
        info.tiltY = frame.tiltY;
        // A pointer's first frame is readable at once; later ones once their message is taken.
        if (pointers.count(frame.pointerId) == 0) {
            pointers[frame.pointerId] = PointerState{info, frame.rawValues};
        }
        queuedFrames[frame.pointerId].push_back(PointerState{info, frame.rawValues});
    }
    // Wheel messages carry the wheel delta where the others carry the flags.
    bool wheel = message == WM_POINTERWHEEL || message == WM_POINTERHWHEEL;
    WPARAM high = wheel ? static_cast<uint16_t>(static_cast<int16_t>(frame.wheelDelta)) : (flags & 0xFFFF);
    WPARAM wParam = (frame.pointerId & 0xFFFF) | (high << 16);
    LPARAM lParam = static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(frame.x)) |
                                        (static_cast<uint32_t>(static_cast<uint16_t>(frame.y)) << 16));
    injectInputMessage(hwnd, message, wParam, lParam);
}

bool readFrameRawValue(uint32_t pointerId, uint32_t usage, LONG* value) {
    std::lock_guard<std::mutex> guard(pointerMutex);
    auto found = pointers.find(pointerId);
    if (found == pointers.end()) {
        return false;
    }
    auto raw = found->second.rawValues.find(usage);
    if (raw == found->second.rawValues.end()) {
        return false;
    }
    *value = raw->second;
    return true;
}

void removePointer(uint32_t pointerId) {
    std::lock_guard<std::mutex> guard(pointerMutex);
    pointers.erase(pointerId);
    queuedFrames.erase(pointerId);
}

void onPointerMessageTaken(UINT message, WPARAM wParam) {
    if (!isPointerMessage(message)) {
        return;
    }
    auto pointerId = static_cast<uint32_t>(wParam & 0xFFFF);
    std::lock_guard<std::mutex> guard(pointerMutex);
    auto queued = queuedFrames.find(pointerId);
    if (queued == queuedFrames.end() || queued->second.empty()) {
        return;
    }
    pointers[pointerId] = queued->second.front();
    queued->second.pop_front();
    if (queued->second.empty()) {
        queuedFrames.erase(queued);
    }
}

}  // namespace compat::win32

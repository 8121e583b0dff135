#pragma once

#include "compat/win32/Gdi.h"

// Visual styles: theme data of a window class list and buffered animations. A theme is a
// handle standing for the class list, with one transition duration for every state change
// (settable for tests, 0 at start). A buffered animation paints the old and the new state
// into two off-screen contexts and cross-fades them linearly on the system clock, one
// frame per WM_PAINT, until the duration has passed; with duration 0 the new state is
// painted at once.

using HTHEME = void*;
using HANIMATIONBUFFER = void*;
struct BP_PAINTPARAMS;

enum BP_BUFFERFORMAT { BPBF_COMPATIBLEBITMAP = 0, BPBF_DIB = 1, BPBF_TOPDOWNDIB = 2, BPBF_TOPDOWNMONODIB = 3 };
enum BP_ANIMATIONSTYLE { BPAS_NONE = 0, BPAS_LINEAR = 1, BPAS_CUBIC = 2, BPAS_SINE = 3 };

struct BP_ANIMATIONPARAMS {
    DWORD cbSize;
    DWORD dwFlags;
    BP_ANIMATIONSTYLE style;
    DWORD dwDuration;
};

constexpr UINT WM_THEMECHANGED = 0x031A;
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006);
constexpr int TMT_TRANSITIONDURATIONS = 6000;

// Null (no error) for an empty class list or while themes are turned off.
HTHEME OpenThemeData(HWND hwnd, const WCHAR* classList);
HRESULT CloseThemeData(HTHEME theme);
// E_HANDLE for a null theme; the duration in milliseconds otherwise.
HRESULT GetThemeTransitionDuration(HTHEME theme, int partId, int fromStateId, int toStateId, int propertyId,
                                   DWORD* duration);
// Null with E_INVALIDARG for a missing argument or an empty rectangle.
HANIMATIONBUFFER BeginBufferedAnimation(HWND hwnd, HDC target, const RECT* rect, BP_BUFFERFORMAT format,
                                        const BP_PAINTPARAMS* paintParams, const BP_ANIMATIONPARAMS* animationParams,
                                        HDC* from, HDC* to);
HRESULT EndBufferedAnimation(HANIMATIONBUFFER buffer, BOOL updateTarget);
// TRUE when a running transition of the window painted its current frame into the context.
BOOL BufferedPaintRenderAnimation(HWND hwnd, HDC target);
HRESULT BufferedPaintStopAllAnimations(HWND hwnd);

namespace compat::win32 {

// Tests: the duration every theme reports, and whether themes can be opened at all.
void setThemeTransitionDuration(DWORD milliseconds);
void setThemesEnabled(bool enabled);
// A transition of the window is running.
bool isBufferedAnimationRunning(HWND hwnd);

}  // namespace compat::win32

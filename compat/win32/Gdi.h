#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/win32/Window.h"

// A small GDI: painting a window between BeginPaint and EndPaint, solid brushes and the
// system colours. Every window keeps a backing store of its client size (32-bit
// premultiplied ARGB); its device contexts draw there with cairo, and EndPaint hands the
// store to the display back end, which shows it in the native window. Headless the store
// stays in memory, where tests read it.

using COLORREF = DWORD;
using HGDIOBJ = void*;
struct _cairo;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DLIGHT = 22;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD DEFAULT_PITCH = 0;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF color) { return static_cast<BYTE>(color); }
constexpr BYTE GetGValue(COLORREF color) { return static_cast<BYTE>(color >> 8); }
constexpr BYTE GetBValue(COLORREF color) { return static_cast<BYTE>(color >> 16); }

// The painting context of a window that needs painting (null for no window); the whole
// client area is the paint rectangle, and the window counts as validated.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// Fills the rectangle with the brush, clipped to the context's surface.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// The default colours of the classic light theme; 0 for an index it does not know.
DWORD GetSysColor(int index);
// Stock brushes: never deleted, the same handle every time; null for an unknown index.
HBRUSH GetSysColorBrush(int index);
HBRUSH CreateSolidBrush(COLORREF color);
// A logical font: a record of what was asked for (no glyphs are drawn with it here).
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const WCHAR* faceName);
// Stock objects are left alone.
BOOL DeleteObject(HGDIOBJ object);
// The previous background colour; CLR_INVALID without a context.
COLORREF SetBkColor(HDC dc, COLORREF color);
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// The previously selected object (null when there was none); null for no context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

namespace compat::win32 {

// What a window's backing store holds: 0xAARRGGBB premultiplied, row by row.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};
// The window's painted pixels; empty when it was never painted.
WindowPixels readWindowPixels(HWND hwnd);

// A context drawing into an off-screen surface of its own (buffered painting), cleared to
// transparent; deleted with deleteMemoryContext.
HDC createMemoryContext(int width, int height, POINT origin);
void deleteMemoryContext(HDC dc);
// Paints a memory context's surface into another context at the memory context's origin,
// with a constant alpha (0 to 1).
void paintMemoryContext(HDC target, HDC source, double alpha);
// The cairo context a device context draws with (for the GDI+ stand-in), null for none.
_cairo* getDeviceContextCairo(HDC dc);
// What a font made by CreateFontW was asked for; false for anything else (also a deleted font).
struct FontRequest {
    int height = 0;
    int weight = 0;
    std::u16string faceName;
};
bool getFontRequest(HFONT font, FontRequest* request);
// Fonts made and not yet deleted, for tests that look for leaks.
int getLiveFontCount();
// The window is gone: its backing store is freed.
void releaseWindowSurface(HWND hwnd);

}  // namespace compat::win32

#include "compat/win32/Gdi.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "compat/win32/WindowManager.h"

struct HDC__ {
    HWND window = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    HGDIOBJ selected = nullptr;
    POINT origin{0, 0};
    COLORREF background = RGB(255, 255, 255);
};

namespace {

struct Brush {
    COLORREF color;
    bool stock;
};

// Fonts are told apart from brushes by this table, which owns their records.
std::mutex& fontMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<HGDIOBJ, std::unique_ptr<compat::win32::FontRequest>>& liveFonts() {
    static std::map<HGDIOBJ, std::unique_ptr<compat::win32::FontRequest>> fonts;
    return fonts;
}

constexpr int kSystemColorCount = 31;

// The classic light theme's defaults, by COLOR_* index.
constexpr std::array<COLORREF, kSystemColorCount> kSystemColors = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
    RGB(240, 240, 240)};

struct SurfaceStore {
    std::mutex mutex;
    std::map<HWND, cairo_surface_t*> surfaces;
};

SurfaceStore& surfaceStore() {
    static auto* store = new SurfaceStore();
    return *store;
}

std::array<Brush, kSystemColorCount>& stockBrushes() {
    static auto* brushes = [] {
        auto* created = new std::array<Brush, kSystemColorCount>();
        for (size_t i = 0; i < created->size(); ++i) {
            (*created)[i] = Brush{kSystemColors[i], true};
        }
        return created;
    }();
    return *brushes;
}

// A store of the window's client size; a size change starts a new, transparent store.
cairo_surface_t* windowSurface(HWND hwnd, int width, int height) {
    SurfaceStore& store = surfaceStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    cairo_surface_t*& surface = store.surfaces[hwnd];
    if (surface != nullptr && (cairo_image_surface_get_width(surface) != width ||
                               cairo_image_surface_get_height(surface) != height)) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    if (surface == nullptr) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return cairo_surface_reference(surface);
}

HDC makeContext(HWND hwnd, cairo_surface_t* surface, POINT origin) {
    auto* dc = new HDC__();
    dc->window = hwnd;
    dc->surface = surface;
    dc->cairo = cairo_create(surface);
    dc->origin = origin;
    cairo_translate(dc->cairo, -origin.x, -origin.y);
    return dc;
}

void freeContext(HDC dc) {
    cairo_destroy(dc->cairo);
    cairo_surface_destroy(dc->surface);
    delete dc;
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    RECT client;
    if (paint == nullptr || !GetClientRect(hwnd, &client)) {
        return nullptr;
    }
    ValidateRect(hwnd, nullptr);
    int width = std::max<int>(1, client.right);
    int height = std::max<int>(1, client.bottom);
    std::memset(paint, 0, sizeof(PAINTSTRUCT));
    paint->hdc = makeContext(hwnd, windowSurface(hwnd, width, height), POINT{0, 0});
    paint->fErase = FALSE;
    paint->rcPaint = client;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint == nullptr || paint->hdc == nullptr) {
        return FALSE;
    }
    HDC dc = paint->hdc;
    cairo_surface_flush(dc->surface);
    if (compat::win32::NativeWindowHost* host = compat::win32::getNativeWindowHost()) {
        host->presentNativeWindow(hwnd, reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(dc->surface)),
                                  cairo_image_surface_get_width(dc->surface),
                                  cairo_image_surface_get_height(dc->surface),
                                  cairo_image_surface_get_stride(dc->surface));
    }
    freeContext(dc);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (dc == nullptr || rect == nullptr || brush == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    COLORREF color = static_cast<const Brush*>(brush)->color;
    cairo_save(dc->cairo);
    cairo_set_operator(dc->cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(dc->cairo, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_rectangle(dc->cairo, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_fill(dc->cairo);
    cairo_restore(dc->cairo);
    return 1;
}

DWORD GetSysColor(int index) {
    return index >= 0 && index < kSystemColorCount ? kSystemColors[static_cast<size_t>(index)] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    return index >= 0 && index < kSystemColorCount ? &stockBrushes()[static_cast<size_t>(index)] : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return new Brush{color, false};
}

HFONT CreateFontW(int height, int, int, int, int weight, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  const WCHAR* faceName) {
    auto font = std::make_unique<compat::win32::FontRequest>();
    font->height = height;
    font->weight = weight;
    font->faceName = faceName != nullptr ? faceName : u"";
    std::lock_guard<std::mutex> guard(fontMutex());
    HFONT handle = font.get();
    liveFonts().emplace(handle, std::move(font));
    return handle;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    return std::exchange(dc->background, color);
}

BOOL DeleteObject(HGDIOBJ object) {
    {
        std::lock_guard<std::mutex> guard(fontMutex());
        if (liveFonts().erase(object) != 0) {
            return TRUE;
        }
    }
    auto* brush = static_cast<Brush*>(object);
    if (brush == nullptr) {
        return FALSE;
    }
    if (!brush->stock) {
        delete brush;
    }
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (dc == nullptr || object == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HGDIOBJ previous = dc->selected;
    dc->selected = object;
    return previous;
}

namespace compat::win32 {

bool getFontRequest(HFONT font, FontRequest* request) {
    std::lock_guard<std::mutex> guard(fontMutex());
    auto found = liveFonts().find(font);
    if (found == liveFonts().end()) {
        return false;
    }
    *request = *found->second;
    return true;
}

int getLiveFontCount() {
    std::lock_guard<std::mutex> guard(fontMutex());
    return static_cast<int>(liveFonts().size());
}

WindowPixels readWindowPixels(HWND hwnd) {
    WindowPixels pixels;
    SurfaceStore& store = surfaceStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    auto found = store.surfaces.find(hwnd);
    if (found == store.surfaces.end()) {
        return pixels;
    }
    cairo_surface_t* surface = found->second;
    cairo_surface_flush(surface);
    pixels.width = cairo_image_surface_get_width(surface);
    pixels.height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pixels.argb.resize(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(&pixels.argb[static_cast<size_t>(y) * static_cast<size_t>(pixels.width)],
                    data + static_cast<ptrdiff_t>(y) * stride, static_cast<size_t>(pixels.width) * sizeof(uint32_t));
    }
    return pixels;
}

HDC createMemoryContext(int width, int height, POINT origin) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
    return makeContext(nullptr, surface, origin);
}

void deleteMemoryContext(HDC dc) {
    if (dc != nullptr) {
        freeContext(dc);
    }
}

void paintMemoryContext(HDC target, HDC source, double alpha) {
    if (target == nullptr || source == nullptr) {
        return;
    }
    cairo_surface_flush(source->surface);
    cairo_save(target->cairo);
    cairo_set_source_surface(target->cairo, source->surface, source->origin.x, source->origin.y);
    cairo_rectangle(target->cairo, source->origin.x, source->origin.y,
                    cairo_image_surface_get_width(source->surface), cairo_image_surface_get_height(source->surface));
    cairo_clip(target->cairo);
    cairo_paint_with_alpha(target->cairo, alpha);
    cairo_restore(target->cairo);
}

_cairo* getDeviceContextCairo(HDC dc) {
    return dc != nullptr ? dc->cairo : nullptr;
}

void releaseWindowSurface(HWND hwnd) {
    SurfaceStore& store = surfaceStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    auto found = store.surfaces.find(hwnd);
    if (found != store.surfaces.end()) {
        cairo_surface_destroy(found->second);
        store.surfaces.erase(found);
    }
}

}  // namespace compat::win32

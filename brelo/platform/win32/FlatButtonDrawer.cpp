#include "brelo/platform/win32/FlatButtonDrawer.h"

#include <cmath>

#include "brelo/engine/FinallyScope.h"
#include "brelo/platform/win32/ResourceLoader.h"
#include "compat/gdiplus/Graphics.h"
#include "compat/win32/Button.h"
#include "compat/win32/Gdi.h"
#include "compat/win32/Theme.h"

namespace brelo {

namespace {

constexpr float kFullComponent = 255.0f;
constexpr float kHalf = 0.5f;

Color systemColor(int index) {
    COLORREF color = GetSysColor(index);
    return Color(GetRValue(color), GetGValue(color), GetBValue(color), 255);
}

// Half the space left around the image, halves away from zero.
int centreOffset(LONG space, uint32_t size) {
    return static_cast<int>(std::round(static_cast<float>(space - static_cast<LONG>(size)) * kHalf));
}

}  // namespace

FlatButtonDrawer::FlatButtonDrawer(HWND button)
    : Win32ControlDrawer(button, kPartPushButton, kStateNormal, String(U"Button")),
      foregroundColor(systemColor(COLOR_BTNTEXT)),
      disabledForegroundColor(systemColor(COLOR_GRAYTEXT)),
      highlightColor(systemColor(COLOR_HIGHLIGHT)) {
    installSubclassProcedure(kSubclassId);
}

FlatButtonDrawer::~FlatButtonDrawer() {
    removeSubclassProcedure(kSubclassId);
}

LRESULT FlatButtonDrawer::handleMessage(UINT_PTR subclassId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (message == WM_LBUTTONDOWN && handleMessageLButtonDown(hwnd, wParam, lParam, &result)) {
        return result;
    }
    if (message == WM_LBUTTONUP && handleMessageLButtonUp(hwnd, wParam, lParam, &result)) {
        return result;
    }
    return Win32ControlDrawer::handleMessage(subclassId, hwnd, message, wParam, lParam);
}

bool FlatButtonDrawer::handleMessageLButtonDown(HWND, WPARAM, LPARAM, LRESULT*) {
    pressed = true;
    InvalidateRect(getControl(), nullptr, TRUE);
    return false;
}

bool FlatButtonDrawer::handleMessageLButtonUp(HWND, WPARAM, LPARAM, LRESULT*) {
    pressed = false;
    InvalidateRect(getControl(), nullptr, TRUE);
    return false;
}

int FlatButtonDrawer::getStateId() {
    if (!getIsEnabled()) {
        return kStateDisabled;
    }
    if (pressed) {
        return kStatePressed;
    }
    return getIsHot() ? kStateHot : kStateNormal;
}

// All painting goes through WM_PAINT of the subclass procedure.
void FlatButtonDrawer::handleDrawItem(const DRAWITEMSTRUCT*) {}

void FlatButtonDrawer::setForegroundColor(const Color& color) {
    if (color == foregroundColor) {
        return;
    }
    foregroundColor = color;
    refresh(true);
}

void FlatButtonDrawer::setDisabledForegroundColor(const Color& color) {
    if (color == disabledForegroundColor) {
        return;
    }
    disabledForegroundColor = color;
    refresh(true);
}

void FlatButtonDrawer::setHighlightColor(const Color& color) {
    if (color == highlightColor) {
        return;
    }
    highlightColor = color;
    refresh(true);
}

void FlatButtonDrawer::setImageName(String name) {
    if (name == imageName) {
        return;
    }
    imageName = std::move(name);
    if (imageName.empty()) {
        image.reset();
    } else {
        image = ResourceLoader::loadBitmap(imageName);
    }
    refresh(true);
}

void FlatButtonDrawer::refresh(bool invalidate) {
    if (getControl() == nullptr) {
        return;
    }
    BufferedPaintStopAllAnimations(getControl());
    if (invalidate) {
        InvalidateRect(getControl(), nullptr, TRUE);
    }
}

void FlatButtonDrawer::draw(HDC hdc, const RECT& rect, int stateId) {
    if (hdc == nullptr) {
        return;
    }
    bool highlighted = stateId == kStateHot || stateId == kStatePressed;
    HBRUSH brush = GetSysColorBrush(highlighted ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
    HGDIOBJ previous = SelectObject(hdc, brush);
    FinallyScope restore([&] { SelectObject(hdc, previous); });
    FillRect(hdc, &rect, brush);
    Gdiplus::Graphics graphics(hdc);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (highlighted) {
        uint8_t alpha = stateId == kStateHot ? kHotOverlayAlpha : kPressedOverlayAlpha;
        Gdiplus::SolidBrush overlay(Gdiplus::Color(alpha, highlightColor.r, highlightColor.g, highlightColor.b));
        graphics.FillRectangle(&overlay, rect.left, rect.top, width, height);
    }
    if (image == nullptr) {
        return;
    }
    uint32_t imageWidth = image->GetWidth();
    uint32_t imageHeight = image->GetHeight();
    int dx = centreOffset(width, imageWidth);
    int dy = centreOffset(height, imageHeight);
    const Color& tint = stateId == kStateDisabled ? disabledForegroundColor : foregroundColor;
    Gdiplus::ColorMatrix matrix{};
    matrix.m[0][0] = static_cast<float>(tint.r) / kFullComponent;
    matrix.m[1][1] = static_cast<float>(tint.g) / kFullComponent;
    matrix.m[2][2] = static_cast<float>(tint.b) / kFullComponent;
    matrix.m[3][3] = static_cast<float>(tint.a) / kFullComponent;
    matrix.m[4][4] = 1.0f;
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    Gdiplus::Rect destination{rect.left + dx, rect.top + dy, static_cast<int>(imageWidth),
                              static_cast<int>(imageHeight)};
    graphics.DrawImage(image.get(), destination, 0, 0, static_cast<int>(imageWidth), static_cast<int>(imageHeight),
                       Gdiplus::UnitPixel, &attributes);
}

}  // namespace brelo

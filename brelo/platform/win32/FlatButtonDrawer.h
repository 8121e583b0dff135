#pragma once

#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/platform/win32/Win32ControlDrawer.h"

namespace Gdiplus {
class Bitmap;
}

namespace brelo {

// A flat image button: a plain background, a translucent highlight while the mouse is
// over it or presses it, and an image of the resource module centred and tinted.
class FlatButtonDrawer : public Win32ControlDrawer {
public:
    static constexpr int kPartPushButton = 1;
    static constexpr int kStateNormal = 1;
    static constexpr int kStateHot = 2;
    static constexpr int kStatePressed = 3;
    static constexpr int kStateDisabled = 4;
    static constexpr UINT_PTR kSubclassId = 100;
    // The highlight's alpha: the integer parts of 0.2 and 0.3 of full opacity.
    static constexpr uint8_t kHotOverlayAlpha = 51;
    static constexpr uint8_t kPressedOverlayAlpha = 76;

    explicit FlatButtonDrawer(HWND button);
    ~FlatButtonDrawer() override;

    LRESULT handleMessage(UINT_PTR subclassId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    int getStateId() override;
    void handleDrawItem(const DRAWITEMSTRUCT* drawItem) override;
    virtual bool handleMessageLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageLButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);

    void setForegroundColor(const Color& color);
    void setDisabledForegroundColor(const Color& color);
    void setHighlightColor(const Color& color);
    // Throws what loading the image throws; the name is then stored and the old image kept.
    void setImageName(String name);
    // Stops a running transition and, when asked, repaints the button with erase.
    void refresh(bool invalidate);

    const String& getImageName() const { return imageName; }
    const Color& getForegroundColor() const { return foregroundColor; }
    const Color& getDisabledForegroundColor() const { return disabledForegroundColor; }
    const Color& getHighlightColor() const { return highlightColor; }
    bool getIsPressed() const { return pressed; }
    bool getHasImage() const { return image != nullptr; }

protected:
    void draw(HDC hdc, const RECT& rect, int stateId) override;

private:
    String imageName;
    std::unique_ptr<Gdiplus::Bitmap> image;
    Color foregroundColor;
    Color disabledForegroundColor;
    Color highlightColor;
    bool pressed = false;
};

}  // namespace brelo

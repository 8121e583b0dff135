#pragma once

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/platform/win32/Win32Window.h"
#include "compat/win32/Window.h"

namespace brelo {

class BreloWindow;
class Rectangle;
class ScreenWindowListener;

// A full-window screen laid over the frame window's client area: a child window with a
// header bar (a centred title between an optional left and an optional right button), an
// optional footer bar and a content area between them that a subclass fills. The frame
// window keeps the shown screens on a stack and hands their results to the engine when
// they close. Main thread only.
class ScreenWindow : public Win32Window {
public:
    static constexpr int kHeaderBarId = 100;
    static constexpr int kFooterBarId = 101;
    static constexpr int kTitleLabelId = 102;
    static constexpr int kLeftButtonId = 103;
    static constexpr int kRightButtonId = 104;
    // Sizes at scale 1.
    static constexpr float kHeaderHeight = 36.0f;
    static constexpr float kMargin = 4.0f;
    static constexpr float kButtonWidth = 88.0f;
    static constexpr float kButtonHeight = 28.0f;
    static constexpr float kTitleFontHeight = 24.0f;
    static constexpr float kButtonFontHeight = 16.0f;
    // The system colour brush of colour index 4 (the window background), as the class
    // background: the handle value is the index plus one.
    static constexpr intptr_t kClassBackgroundBrush = 5;
    // The face the header's fonts use; fontconfig resolves the generic family to the
    // desktop's user-interface face.
    static constexpr char16_t kFontFaceName[] = u"Sans";
    static constexpr char32_t kCloseKey[] = U"Close";

    ScreenWindow(void* module, Weak<BreloWindow> owner, String name);
    ~ScreenWindow() override;

    void setListener(ScreenWindowListener* newListener) { listener = newListener; }
    ScreenWindowListener* getListener() const { return listener; }

    void setUpWindowClass(WNDCLASSEXW& windowClass) override;
    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool handleMessageCreate(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageClose(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void onClientSizeChanged(const Vector& newSize, const Vector& oldSize) override;
    void onScaleFactorChanged(float newScale, float oldScale) override;

    virtual void onCreateWindow(HWND window);
    virtual void onDestroyWindow();
    virtual void onOpened() {}
    virtual void onClosing() {}
    virtual String getTitle() = 0;
    virtual bool isLeftButtonVisible() { return false; }
    virtual bool isRightButtonVisible() { return true; }
    virtual bool isLeftButtonEnabled() { return true; }
    virtual bool isRightButtonEnabled() { return true; }
    virtual String getLeftButtonTitle() { return String(); }
    virtual String getRightButtonTitle();
    virtual void createControls(HWND window);
    virtual void updateTitle();
    virtual void updateLeftButton();
    virtual void updateRightButton();
    virtual void updateFonts();
    // The background of the header, footer and title; false leaves the control its own.
    virtual bool getStaticBackground(HWND control, HDC dc, HBRUSH* brush);
    virtual void layout();
    // The header's height.
    virtual int layoutHeader();
    // The footer's height; no footer here.
    virtual int layoutFooter();
    virtual void setContentRectangle(const Rectangle& rectangle) = 0;
    virtual void onLeftButtonClicked() {}
    virtual void onRightButtonClicked() { close(); }
    virtual bool handleMessageCtlColorStatic(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageCommand(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // 100 the in-app browser, 201 the greeting, 0 the log-in windows.
    virtual int getScreenType() = 0;
    virtual int getRequestCode() { return requestCode; }
    virtual bool isResultNotificationEnabled() { return resultNotificationEnabled; }
    virtual void setResultNotificationEnabled(bool enabled) { resultNotificationEnabled = enabled; }
    virtual bool isShown() { return shown; }
    virtual bool canClose() { return true; }
    virtual void show();
    // Goes through WM_CLOSE, whose handling hands the window over to its owner.
    virtual void close();
    virtual void requestClose();
    virtual void setSize(const Vector& size);

    HWND getHeaderBar() const { return headerBar; }
    HWND getFooterBar() const { return footerBar; }
    HWND getTitleLabel() const { return titleLabel; }
    HWND getLeftButton() const { return leftButton; }
    HWND getRightButton() const { return rightButton; }
    HFONT getTitleFont() const { return titleFont; }
    HFONT getButtonFont() const { return buttonFont; }

protected:
    void setRequestCode(int code) { requestCode = code; }
    BreloWindow* getOwner() const { return owner.get(); }

private:
    void updateButton(HWND button, bool visible, bool enabled, const String& title, bool* storedVisible);
    void deleteFonts();

    Weak<BreloWindow> owner;
    ScreenWindowListener* listener = nullptr;
    bool shown = false;
    int requestCode = -1;
    HWND headerBar = nullptr;
    HWND footerBar = nullptr;
    HWND titleLabel = nullptr;
    HFONT titleFont = nullptr;
    HFONT buttonFont = nullptr;
    HWND leftButton = nullptr;
    bool leftButtonShown = false;
    HWND rightButton = nullptr;
    bool rightButtonShown = false;
    bool resultNotificationEnabled = true;
};

}  // namespace brelo

#include "brelo/platform/win32/ScreenWindow.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Button.h"
#include "compat/win32/Gdi.h"

namespace brelo {

namespace {

int roundScaled(float value, float scale) {
    return static_cast<int>(std::lround(value * scale));
}

HWND createChild(void* module, HWND parent, const char16_t* className, const String& text, LONG style, int id,
                 int width, int height) {
    return CreateWindowExW(0, className, text.toWString().c_str(), style, 0, 0, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), static_cast<HINSTANCE>(module),
                           nullptr);
}

HFONT createHeaderFont(float height, int weight, float scale) {
    return CreateFontW(roundScaled(height, scale), 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, ScreenWindow::kFontFaceName);
}

void placeControl(HWND control, int x, int y, int width, int height) {
    SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER);
}

}  // namespace

ScreenWindow::ScreenWindow(void* module, Weak<BreloWindow> owner, String name)
    : Win32Window(module, std::move(name)), owner(std::move(owner)) {}

ScreenWindow::~ScreenWindow() {
    deleteFonts();
    owner = Weak<BreloWindow>();
}

void ScreenWindow::deleteFonts() {
    if (titleFont != nullptr) {
        DeleteObject(titleFont);
        titleFont = nullptr;
    }
    if (buttonFont != nullptr) {
        DeleteObject(buttonFont);
        buttonFont = nullptr;
    }
}

void ScreenWindow::setUpWindowClass(WNDCLASSEXW& windowClass) {
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(kClassBackgroundBrush);
}

LRESULT ScreenWindow::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        LRESULT result = 0;
        if (message == WM_COMMAND && handleMessageCommand(hwnd, wParam, lParam, &result)) {
            return result;
        }
        if (message == WM_CTLCOLORSTATIC && handleMessageCtlColorStatic(hwnd, wParam, lParam, &result)) {
            return result;
        }
        return Win32Window::handleMessage(hwnd, message, wParam, lParam);
    } catch (const Exception& exception) {
        if (BreloWindow* frame = owner.get()) {
            frame->handleException(exception);
        }
    } catch (const std::bad_alloc& error) {
        if (BreloWindow* frame = owner.get()) {
            frame->handleBadAlloc(error);
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool ScreenWindow::handleMessageCreate(HWND hwnd, WPARAM, LPARAM, LRESULT*) {
    onCreateWindow(hwnd);
    return false;
}

bool ScreenWindow::handleMessageClose(HWND, WPARAM, LPARAM, LRESULT* result) {
    if (!canClose()) {
        *result = 0;
        return true;
    }
    if (!shown) {
        return false;
    }
    onClosing();
    if (BreloWindow* frame = owner.get()) {
        frame->onScreenWindowClosed(this);
    }
    shown = false;
    return false;
}

bool ScreenWindow::handleMessageDestroy(HWND, WPARAM, LPARAM, LRESULT*) {
    onDestroyWindow();
    return false;
}

void ScreenWindow::onClientSizeChanged(const Vector&, const Vector&) {
    layout();
    InvalidateRect(getWindow(), nullptr, TRUE);
}

void ScreenWindow::onScaleFactorChanged(float, float) {
    updateFonts();
    layout();
    InvalidateRect(getWindow(), nullptr, TRUE);
}

void ScreenWindow::onCreateWindow(HWND window) {
    createControls(window);
    updateFonts();
}

void ScreenWindow::onDestroyWindow() {
    headerBar = nullptr;
    footerBar = nullptr;
    titleLabel = nullptr;
    leftButton = nullptr;
    rightButton = nullptr;
}

String ScreenWindow::getRightButtonTitle() {
    return StringUtil::localize(String(kCloseKey));
}

void ScreenWindow::createControls(HWND window) {
    void* module = getModule();
    const auto bw = static_cast<int>(kButtonWidth);
    const auto bh = static_cast<int>(kButtonHeight);
    headerBar = createChild(module, window, u"Static", String(), WS_CHILD | WS_VISIBLE, kHeaderBarId, 0, 0);
    footerBar = createChild(module, window, u"Static", String(), WS_CHILD | WS_VISIBLE, kFooterBarId, 0, 0);
    titleLabel = createChild(module, window, u"Static", getTitle(),
                             WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, kTitleLabelId, 0, 0);
    auto buttonStyle = [](bool visible, bool enabled) {
        return WS_CHILD | (visible ? WS_VISIBLE : 0) | (enabled ? 0 : WS_DISABLED);
    };
    leftButtonShown = isLeftButtonVisible();
    leftButton = createChild(module, window, u"Button", getLeftButtonTitle(),
                             buttonStyle(leftButtonShown, isLeftButtonEnabled()), kLeftButtonId, bw, bh);
    rightButtonShown = isRightButtonVisible();
    rightButton = createChild(module, window, u"Button", getRightButtonTitle(),
                              buttonStyle(rightButtonShown, isRightButtonEnabled()), kRightButtonId, bw, bh);
}

void ScreenWindow::updateTitle() {
    if (titleLabel != nullptr) {
        SetWindowTextW(titleLabel, getTitle().toWString().c_str());
    }
}

void ScreenWindow::updateButton(HWND button, bool visible, bool enabled, const String& title, bool* storedVisible) {
    if (button == nullptr) {
        return;
    }
    ShowWindow(button, visible ? SW_SHOW : SW_HIDE);
    SetWindowTextW(button, title.toWString().c_str());
    EnableWindow(button, enabled ? TRUE : FALSE);
    if (visible != *storedVisible) {
        *storedVisible = visible;
        layout();
    }
}

void ScreenWindow::updateLeftButton() {
    updateButton(leftButton, isLeftButtonVisible(), isLeftButtonEnabled(), getLeftButtonTitle(), &leftButtonShown);
}

void ScreenWindow::updateRightButton() {
    updateButton(rightButton, isRightButtonVisible(), isRightButtonEnabled(), getRightButtonTitle(),
                 &rightButtonShown);
}

void ScreenWindow::updateFonts() {
    BreloWindow* frame = owner.get();
    if (frame == nullptr) {
        return;
    }
    const float scale = frame->getScaleFactor();
    deleteFonts();
    titleFont = createHeaderFont(kTitleFontHeight, FW_BOLD, scale);
    if (titleLabel != nullptr) {
        SendMessageW(titleLabel, WM_SETFONT, reinterpret_cast<WPARAM>(titleFont), TRUE);
    }
    buttonFont = createHeaderFont(kButtonFontHeight, FW_NORMAL, scale);
    for (HWND button : {leftButton, rightButton}) {
        if (button != nullptr) {
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), TRUE);
        }
    }
}

bool ScreenWindow::getStaticBackground(HWND control, HDC dc, HBRUSH* brush) {
    if (control == nullptr || (control != headerBar && control != footerBar && control != titleLabel)) {
        return false;
    }
    SetBkColor(dc, GetSysColor(COLOR_3DLIGHT));
    *brush = GetSysColorBrush(COLOR_3DLIGHT);
    return true;
}

void ScreenWindow::layout() {
    const int header = layoutHeader();
    const int footer = layoutFooter();
    const Vector& client = getClientSize();
    const float height = std::max(client.y - static_cast<float>(header) - static_cast<float>(footer), 0.0f);
    setContentRectangle(Rectangle(0.0f, static_cast<float>(header), client.x, height));
}

int ScreenWindow::layoutHeader() {
    BreloWindow* frame = owner.get();
    if (frame == nullptr) {
        return 0;
    }
    const float s = frame->getScaleFactor();
    const int w = static_cast<int>(getClientSize().x);
    const int h = roundScaled(kHeaderHeight, s);
    placeControl(headerBar, 0, 0, w, h);
    const int m = roundScaled(kMargin, s);
    const int bw = roundScaled(kButtonWidth, s);
    const int bh = roundScaled(kButtonHeight, s);
    if (leftButtonShown || rightButtonShown) {
        // Both places are kept even when one button is hidden, so the title stays centred.
        placeControl(leftButton, m, m, bw, bh);
        const int d = std::max(w - 2 * m - bw, 0);
        placeControl(rightButton, d + m, m, bw, bh);
        placeControl(titleLabel, 2 * m + bw, m, std::max(d - (2 * m + bw), 0), bh);
    } else {
        placeControl(titleLabel, m, m, std::max(std::max(w - m, 0) - m, 0), bh);
    }
    return h;
}

int ScreenWindow::layoutFooter() {
    if (footerBar != nullptr) {
        ShowWindow(footerBar, SW_HIDE);
    }
    return 0;
}

bool ScreenWindow::handleMessageCtlColorStatic(HWND, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    HBRUSH brush = nullptr;
    if (!getStaticBackground(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), &brush)) {
        return false;
    }
    *result = reinterpret_cast<LRESULT>(brush);
    return true;
}

bool ScreenWindow::handleMessageCommand(HWND, WPARAM wParam, LPARAM, LRESULT* result) {
    const auto code = static_cast<WORD>((wParam >> 16) & 0xFFFF);
    const auto id = static_cast<WORD>(wParam & 0xFFFF);
    if (code != BN_CLICKED) {
        return false;
    }
    if (id == kLeftButtonId) {
        onLeftButtonClicked();
    } else if (id == kRightButtonId) {
        onRightButtonClicked();
    } else {
        return false;
    }
    *result = 0;
    return true;
}

void ScreenWindow::show() {
    BreloWindow* frame = owner.get();
    if (shown || frame == nullptr) {
        return;
    }
    registerWindowClass();
    if (getWindow() == nullptr) {
        createWindow(getTitle(), WS_CHILD, 0, frame->getWindow(), CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT);
    }
    updateScaleFactor();
    setSize(frame->getClientSize());
    ShowWindow(getWindow(), SW_SHOW);
    shown = true;
    requestCode = -1;
    onOpened();
}

void ScreenWindow::close() {
    if (!shown || !canClose()) {
        return;
    }
    SendMessageW(getWindow(), WM_CLOSE, 0, 0);
    destroyWindow();
    unregisterWindowClass();
    shown = false;
}

void ScreenWindow::requestClose() {
    if (shown && canClose()) {
        PostMessageW(getWindow(), WM_CLOSE, 0, 0);
    }
}

void ScreenWindow::setSize(const Vector& size) {
    if (getWindow() != nullptr) {
        SetWindowPos(getWindow(), nullptr, 0, 0, static_cast<int>(size.x), static_cast<int>(size.y), SWP_NOZORDER);
    }
}

}  // namespace brelo

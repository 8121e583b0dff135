#include "compat/winrt/xaml/InputPane.h"

#include <mutex>

#include "compat/win32/InputPane.h"
#include "compat/winrt/xaml/XamlCall.h"

namespace {

std::mutex touchKeyboardMutex;
bool touchKeyboardAvailable = false;
bool touchKeyboardShown = false;
int touchKeyboardShowCount = 0;
RECT touchKeyboardFrame{};

}  // namespace

namespace compat::winrt {

void setTouchKeyboardAvailable(bool available, const RECT& frame) {
    std::lock_guard<std::mutex> guard(touchKeyboardMutex);
    touchKeyboardAvailable = available;
    touchKeyboardFrame = frame;
    if (!available) {
        touchKeyboardShown = false;
        touchKeyboardShowCount = 0;
    }
}

bool isTouchKeyboardShown() {
    std::lock_guard<std::mutex> guard(touchKeyboardMutex);
    return touchKeyboardShown;
}

int getTouchKeyboardShowCount() {
    std::lock_guard<std::mutex> guard(touchKeyboardMutex);
    return touchKeyboardShowCount;
}

}  // namespace compat::winrt

namespace winrt::Windows::UI::ViewManagement {

InputPane InputPane::GetForCurrentView() {
    compat::winrt::checkXamlCall("InputPane.GetForCurrentView");
    return InputPane();
}

bool InputPane::TryShow() const {
    compat::winrt::checkXamlCall("InputPane.TryShow");
    RECT frame{};
    {
        std::lock_guard<std::mutex> guard(touchKeyboardMutex);
        if (!touchKeyboardAvailable) {
            return false;
        }
        if (touchKeyboardShown) {
            return true;
        }
        touchKeyboardShown = true;
        ++touchKeyboardShowCount;
        frame = touchKeyboardFrame;
    }
    compat::win32::showInputPane(frame);
    return true;
}

bool InputPane::TryHide() const {
    compat::winrt::checkXamlCall("InputPane.TryHide");
    {
        std::lock_guard<std::mutex> guard(touchKeyboardMutex);
        if (!touchKeyboardShown) {
            return false;
        }
        touchKeyboardShown = false;
    }
    compat::win32::hideInputPane();
    return true;
}

}  // namespace winrt::Windows::UI::ViewManagement

#include "compat/webview2/Dispatcher.h"

#include <deque>
#include <utility>

#include "compat/win32/Message.h"
#include "compat/win32/Window.h"

namespace compat::webview2 {

namespace {

constexpr UINT kRunPostedWork = 0x8000 + 1;
constexpr char16_t kDispatcherClassName[] = u"WebView2Dispatcher";

struct ThreadDispatcher {
    HWND window = nullptr;
    std::deque<std::function<void()>> work;
};

thread_local ThreadDispatcher dispatcher;

LRESULT dispatcherProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRunPostedWork) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (!dispatcher.work.empty()) {
        std::function<void()> next = std::move(dispatcher.work.front());
        dispatcher.work.pop_front();
        next();
    }
    return 0;
}

HWND dispatcherWindow() {
    if (dispatcher.window != nullptr && IsWindow(dispatcher.window)) {
        return dispatcher.window;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = dispatcherProcedure;
    windowClass.lpszClassName = kDispatcherClassName;
    RegisterClassExW(&windowClass);
    dispatcher.window =
        CreateWindowExW(0, kDispatcherClassName, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    return dispatcher.window;
}

}  // namespace

void postLater(std::function<void()> work) {
    dispatcher.work.push_back(std::move(work));
    // One message per piece of work, so work posted while other work runs still runs.
    PostMessageW(dispatcherWindow(), kRunPostedWork, 0, 0);
}

}  // namespace compat::webview2

#include "compat/win32/Button.h"

#include <map>
#include <mutex>

#include "compat/win32/Gdi.h"
#include "compat/win32/Mouse.h"

namespace {

struct ButtonStates {
    std::mutex mutex;
    std::map<HWND, bool> pressed;
};

ButtonStates& buttonStates() {
    static auto* states = new ButtonStates();
    return *states;
}

bool isButtonPressed(HWND hwnd) {
    std::lock_guard<std::mutex> guard(buttonStates().mutex);
    auto found = buttonStates().pressed.find(hwnd);
    return found != buttonStates().pressed.end() && found->second;
}

void setButtonPressed(HWND hwnd, bool pressed) {
    std::lock_guard<std::mutex> guard(buttonStates().mutex);
    buttonStates().pressed[hwnd] = pressed;
}

void paintButton(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc == nullptr) {
        return;
    }
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    bool pressed = isButtonPressed(hwnd);
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetWindowLongPtrW(hwnd, GWLP_ID));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (pressed ? ODS_SELECTED : 0) | ((style & WS_DISABLED) != 0 ? ODS_DISABLED : 0);
        item.hwndItem = hwnd;
        item.hDC = dc;
        item.rcItem = paint.rcPaint;
        SendMessageW(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    } else {
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(pressed ? COLOR_3DLIGHT : COLOR_BTNFACE));
    }
    EndPaint(hwnd, &paint);
}

}  // namespace

namespace compat::win32 {

LRESULT buttonWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paintButton(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
            setButtonPressed(hwnd, true);
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONUP: {
            if (!isButtonPressed(hwnd)) {
                return 0;
            }
            setButtonPressed(hwnd, false);
            if (GetCapture() == hwnd) {
                ReleaseCapture();
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            RECT client;
            auto x = static_cast<int16_t>(lParam & 0xFFFF);
            auto y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
            if (GetClientRect(hwnd, &client) && x >= 0 && y >= 0 && x < client.right && y < client.bottom) {
                auto id = static_cast<WORD>(GetWindowLongPtrW(hwnd, GWLP_ID));
                SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
            }
            return 0;
        }
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_NCDESTROY: {
            std::lock_guard<std::mutex> guard(buttonStates().mutex);
            buttonStates().pressed.erase(hwnd);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace compat::win32

#pragma once

#include "compat/win32/Window.h"

// The system's "Button" class: a push button that notifies its parent with
// WM_COMMAND(BN_CLICKED) when the left button goes down and comes up over it. An
// owner-drawn one (BS_OWNERDRAW) asks its parent to paint it with WM_DRAWITEM, in the
// painting context of its own WM_PAINT.

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};

constexpr UINT WM_COMMAND = 0x0111;
constexpr WORD BN_CLICKED = 0;
constexpr LONG BS_PUSHBUTTON = 0x00000000;
constexpr LONG BS_OWNERDRAW = 0x0000000B;
constexpr LONG BS_TYPEMASK = 0x0000000F;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;

constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

namespace compat::win32 {

LRESULT buttonWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace compat::win32

#pragma once

#include "compat/win32/Error.h"
#include "compat/win32/Message.h"
#include "compat/win32/Types.h"

// Windows, window classes and the window messages of the system, with Windows' numbers.
// An in-process window manager keeps every window (WindowManager.h): creation sends
// WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE and the first WM_SIZE and WM_MOVE inside
// CreateWindowExW; DestroyWindow sends WM_DESTROY (parent before children) and
// WM_NCDESTROY (children before parent); the default procedure destroys on WM_CLOSE,
// carries out SC_* commands and validates on WM_PAINT. The monitors are those of Monitor.h.
// Top-level windows of other processes of the same user are found by EnumWindows and
// reached by SendMessageW(WM_COPYDATA), ShowWindow and SetForegroundWindow.

using ATOM = uint16_t;
using HINSTANCE = void*;
using HICON = void*;
using HCURSOR = void*;
using HBRUSH = void*;
using HFONT = void*;
using HMENU = void*;
using HRGN = void*;
using HMONITOR = void*;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
struct HDC__;
using HDC = HDC__*;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const WCHAR* lpszMenuName;
    const WCHAR* lpszClassName;
    HICON hIconSm;
};

struct CREATESTRUCTW {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const WCHAR* lpszName;
    const WCHAR* lpszClass;
    DWORD dwExStyle;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    void* lpData;
};

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};


constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
// A control's font (an HFONT): kept by the default procedure for WM_GETFONT.
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_POINTERDEVICECHANGE = 0x0238;
constexpr UINT WM_POINTERDEVICEINRANGE = 0x0239;
constexpr UINT WM_POINTERDEVICEOUTOFRANGE = 0x023A;
constexpr UINT WM_POINTERUPDATE = 0x0245;
constexpr UINT WM_POINTERDOWN = 0x0246;
constexpr UINT WM_POINTERUP = 0x0247;
constexpr UINT WM_POINTERENTER = 0x0249;
constexpr UINT WM_POINTERLEAVE = 0x024A;
constexpr UINT WM_POINTERCAPTURECHANGED = 0x024C;
constexpr UINT WM_POINTERWHEEL = 0x024E;
constexpr UINT WM_POINTERHWHEEL = 0x024F;
constexpr UINT WM_MOUSELEAVE = 0x02A3;

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;

constexpr UINT CS_OWNDC = 0x0020;
// Styles of the system's "Static" class, which every process has registered.
constexpr LONG SS_CENTER = 0x00000001;
constexpr LONG SS_BLACKRECT = 0x00000004;
constexpr LONG SS_NOPREFIX = 0x00000080;
constexpr LONG SS_CENTERIMAGE = 0x00000200;
// Sent to a static control's parent before the control paints: wParam the control's
// context, lParam the control; a brush as the result paints its background.
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr LONG SS_NOTIFY = 0x00000100;

constexpr LONG WS_OVERLAPPED = 0x00000000;
constexpr LONG WS_MAXIMIZEBOX = 0x00010000;
constexpr LONG WS_MINIMIZEBOX = 0x00020000;
constexpr LONG WS_THICKFRAME = 0x00040000;
constexpr LONG WS_SYSMENU = 0x00080000;
constexpr LONG WS_CAPTION = 0x00C00000;
constexpr LONG WS_CLIPCHILDREN = 0x02000000;
constexpr LONG WS_DISABLED = 0x08000000;
constexpr LONG WS_VISIBLE = 0x10000000;
constexpr LONG WS_CHILD = 0x40000000;
constexpr LONG WS_POPUP = static_cast<LONG>(0x80000000);
constexpr LONG WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_EX_RTLREADING = 0x00002000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_ID = -12;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTBOTTOM = 15;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXMAXTRACK = 59;
constexpr int SM_CYMAXTRACK = 60;

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

constexpr DWORD LWA_ALPHA = 0x00000002;
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_FRAME = 0x0400;
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr int UOI_TIMERPROC_EXCEPTION_SUPPRESSION = 7;
constexpr ULONG_PTR kIdcArrow = 32512;

// Class names compare exactly (case-sensitive, as the callers rely on). 0 with
// ERROR_CLASS_ALREADY_EXISTS for a name this module registered already.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL UnregisterClassW(const WCHAR* className, HINSTANCE instance);
HWND CreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, LONG style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter);
BOOL DestroyWindow(HWND hwnd);
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL AdjustWindowRectEx(RECT* rect, LONG style, BOOL menu, DWORD exStyle);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
BOOL SetWindowTextW(HWND hwnd, const WCHAR* text);
// Copies at most maxCount - 1 characters and a terminating zero; the count copied.
int GetWindowTextW(HWND hwnd, WCHAR* text, int maxCount);
int GetClassNameW(HWND hwnd, WCHAR* className, int maxCount);
HWND FindWindowExW(HWND parent, HWND childAfter, const WCHAR* className, const WCHAR* windowName);
BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);
HWND GetParent(HWND hwnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetActiveWindow();
HWND GetLastActivePopup(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
int GetSystemMetrics(int index);
HCURSOR LoadCursorW(HINSTANCE instance, const WCHAR* name);
// Icon resources of the executable (instance null): integer id N is the PNG image
// "data/icons/<N>.png" beside it. The icon is shared and lives as long as the process.
// Missing: null, ERROR_RESOURCE_NAME_NOT_FOUND; not a PNG image:
// ERROR_RESOURCE_DATA_NOT_FOUND; a named icon or another module's:
// ERROR_RESOURCE_TYPE_NOT_FOUND.
HICON LoadIconW(HINSTANCE instance, const WCHAR* name);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
// The monitor's scale in percent (100, 125, 150...), S_OK or E_INVALIDARG.
HRESULT GetScaleFactorForMonitor(HMONITOR monitor, int* scale);
BOOL SetLayeredWindowAttributes(HWND hwnd, DWORD key, BYTE alpha, DWORD flags);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
// Always recorded for tests (compat::win32::takeMessageBoxes). Shown modally by the display
// back end's presenter (MessageBoxPresenter.h); headless, answered as tests set it
// (compat::win32::queueMessageBoxAnswer) or else with the box's default button.
int MessageBoxW(HWND hwnd, const WCHAR* text, const WCHAR* caption, UINT type);
HANDLE GetCurrentProcess();
BOOL SetUserObjectInformationW(HANDLE object, int index, void* information, DWORD length);
BOOL EnableMouseInPointer(BOOL enable);
BOOL IsMouseInPointerEnabled();
// One virtual monitor without scaling of its own: logical and physical points agree.
BOOL LogicalToPhysicalPointForPerMonitorDPI(HWND hwnd, POINT* point);
BOOL PhysicalToLogicalPointForPerMonitorDPI(HWND hwnd, POINT* point);
// A window's own device context (every window behaves as with CS_OWNDC): the same handle
// for every call, no GDI drawing behind it; it names the window to EGL. Null with
// ERROR_INVALID_WINDOW_HANDLE for anything that is not a window.
HDC GetDC(HWND hwnd);
// 1 when the context is the window's, else 0.
int ReleaseDC(HWND hwnd, HDC dc);
HWND WindowFromDC(HDC dc);
// FALSE (and an empty output) when the rectangles do not overlap.
BOOL IntersectRect(RECT* result, const RECT* first, const RECT* second);
BOOL IsRectEmpty(const RECT* rect);
// From the client area of one window (null: the screen) to another's; returns the
// offset's low word in x, high word in y, 0 with the last error on failure.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

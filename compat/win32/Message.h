#pragma once

#include "compat/win32/Types.h"

// Message queues: one per thread, created by the thread's first queue call (or window).
// A thread's next message is, in this order: a message another thread sent (handled
// inside the call, never returned), a posted message, an input message, the quit
// message, WM_PAINT for a window that needs painting, WM_TIMER for a due timer.

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// A null window posts to the calling thread. FALSE with ERROR_INVALID_WINDOW_HANDLE for
// anything that is not a window.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE with ERROR_INVALID_THREAD_ID when the thread has no message queue.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure on the window's thread and returns its result; a caller on
// another thread waits, handling messages sent to itself meanwhile.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// hwnd null: any message of the thread; (HWND)-1: only messages posted without window.
// WM_QUIT is always retrieved. 0 for WM_QUIT, -1 on failure, otherwise non-zero.
BOOL GetMessageW(MSG* message, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(MSG* message, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
void PostQuitMessage(int exitCode);
// The time of the last message the thread retrieved.
LONG GetMessageTime();

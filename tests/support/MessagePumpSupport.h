#pragma once

#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Window.h"

namespace brelo::test {

// Runs the thread's message loop (a display's events come through it) until done holds or
// boundTicks ticks of tickMilliseconds pass; a thread timer wakes it, so it never blocks for
// good. Paints are validated unless dispatchPaints asks for the windows' own painting.
template <typename Done>
bool pumpMessagesUntil(const Done& done, int boundTicks, UINT tickMilliseconds, bool dispatchPaints) {
    UINT_PTR timer = SetTimer(nullptr, 0, tickMilliseconds, nullptr);
    int ticks = 0;
    MSG message;
    while (!done() && ticks < boundTicks) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            break;
        }
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            ++ticks;
            continue;
        }
        if (message.message == WM_PAINT && !dispatchPaints) {
            ValidateRect(message.hwnd, nullptr);
            continue;
        }
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
    return done();
}

}  // namespace brelo::test

#pragma once

#include <memory>

#include "compat/win32/Error.h"
#include "compat/win32/Window.h"

// The touch keyboard's input pane. No touch keyboard exists here by itself: tests show
// and hide it (compat::win32::showInputPane), which calls the advised handlers on the
// calling thread, as the platform calls them on any thread.

class IFrameworkInputPaneHandler {
public:
    virtual ~IFrameworkInputPaneHandler() = default;
    virtual HRESULT Showing(RECT* screenLocation, BOOL ensureFocusedElementInView) = 0;
    virtual HRESULT Hiding(BOOL ensureFocusedElementInView) = 0;
};

class IFrameworkInputPane {
public:
    virtual ~IFrameworkInputPane() = default;
    // The handler is borrowed until Unadvise.
    virtual HRESULT AdviseWithHWND(HWND window, IFrameworkInputPaneHandler* handler, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    // Screen pixels; empty while the keyboard is hidden.
    virtual HRESULT Location(RECT* location) = 0;
};

// CoCreateInstance(CLSID_FrameworkInputPane, ..., IID_IFrameworkInputPane) in one call.
HRESULT CreateFrameworkInputPane(std::shared_ptr<IFrameworkInputPane>* pane);

namespace compat::win32 {

void showInputPane(const RECT& screenLocation);
void hideInputPane();
// Tests: creation fails with the result while it is a failure.
void setInputPaneCreationFailure(HRESULT result);
int getInputPaneHandlerCount();

}  // namespace compat::win32

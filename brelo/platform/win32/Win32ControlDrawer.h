#pragma once

#include <cstdint>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "compat/win32/Window.h"

struct DRAWITEMSTRUCT;

namespace brelo {

// Takes over the painting of an owner-drawn native control: subclasses its window
// procedure, follows its hover and enabled state and fades between visual states over
// the theme's transition time. Painting one state is left to the subclass. Main thread.
class Win32ControlDrawer : public Object {
public:
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;

    Win32ControlDrawer(HWND control, int partId, int initialStateId, String themeClassList);
    Win32ControlDrawer(const Win32ControlDrawer&) = delete;
    Win32ControlDrawer& operator=(const Win32ControlDrawer&) = delete;
    ~Win32ControlDrawer() override;

    virtual void installSubclassProcedure(UINT_PTR subclassId);
    virtual void removeSubclassProcedure(UINT_PTR subclassId);
    virtual LRESULT handleMessage(UINT_PTR subclassId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool handleMessageMouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageMouseLeave(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePaint(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageThemeChanged(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageEnable(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageSize(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual int getStateId() = 0;
    virtual void handleDrawItem(const DRAWITEMSTRUCT* drawItem) = 0;

    HWND getControl() const { return control; }
    int getPaintedStateId() const { return stateId; }
    bool getIsHot() const { return hot; }
    bool getIsEnabled() const { return enabled; }
    bool getHasTheme() const { return theme != nullptr; }

protected:
    virtual void draw(HDC hdc, const RECT& rect, int stateId) = 0;

    void openTheme();

private:
    static LRESULT subclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                     DWORD_PTR referenceData);
    void closeTheme();

    HWND control;
    String themeClassList;
    void* theme = nullptr;
    bool hot = false;
    int partId;
    int stateId;
    bool enabled = true;
};

}  // namespace brelo

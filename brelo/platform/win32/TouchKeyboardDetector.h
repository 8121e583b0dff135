#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/platform/win32/WindowProcedureListener.h"

class IFrameworkInputPane;
struct RECT;

namespace brelo {

class TouchKeyboardListener;
class Win32Window;

// Follows the touch keyboard (the input pane): when it is shown, hidden or moved, works
// out which part of the view it covers and tells the listeners, on the main thread.
class TouchKeyboardDetector : public Object, public WindowProcedureListener {
public:
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;

    // view is the window the keyboard is measured against (borrowed). Throws Exception
    // when the input pane or its handler cannot be made.
    explicit TouchKeyboardDetector(Win32Window* view);
    ~TouchKeyboardDetector() override;

    // Null and already listed listeners are ignored.
    void addListener(TouchKeyboardListener* listener, bool inPixels);
    void removeListener(TouchKeyboardListener* listener);
    void startDetection();
    void stopDetection();
    void refreshLocation();
    // Main thread only.
    void updateTouchKeyboard(bool visible, const RECT& screenRect);
    bool onWindowProcedureReceiveMessage(Win32Window* window, int messageId, void* parameter) override;

    bool getIsShown() const { return shown; }
    // The last keyboard rectangle in view pixels, not clipped to the view.
    const Rectangle& getKeyboardRect() const { return keyboardRect; }

    // The handler's callbacks, on any thread.
    void onPaneShowing(const RECT& screenLocation);
    void onPaneHiding();

private:
    class InputPaneHandler;
    struct ListenerEntry {
        TouchKeyboardListener* listener;
        bool inPixels;
    };
    enum class Change { Show, Hide, Change };

    void withdrawRegistration();
    void notify(Change change, const Rectangle& from, const Rectangle& to);
    bool isOnViewThread() const;

    Win32Window* view;
    std::vector<ListenerEntry> listeners;
    bool shown = false;
    Rectangle keyboardRect;
    std::shared_ptr<IFrameworkInputPane> inputPane;
    std::unique_ptr<InputPaneHandler> paneHandler;
    uint32_t adviseCookie = 0;
    Vector lastViewSize;
};

}  // namespace brelo

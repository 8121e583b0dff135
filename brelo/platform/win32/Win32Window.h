#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/geometry/Vector.h"
#include "compat/win32/Types.h"

struct WNDCLASSEXW;
struct MSG;

namespace brelo {

class Lock;
class WindowProcedureListener;
class WindowTimerListener;

// Binds one object to one native window: registers a class named after the object,
// creates the window with the object as creation parameter and routes the window's
// messages to handleMessage, which splits the common ones into one handler each. Adds
// posted listener messages (any thread), window timers and tracking of position, sizes,
// enabled state and monitor scale. Main thread only, except the message-map operations.
class Win32Window : public Object, public WeakProvider {
public:
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;
    static constexpr uint64_t kErrorPlatform = 0x4001001000000000ULL;
    static constexpr uint32_t kOpaqueAlphaLimit = 256;

    Win32Window(void* module, String name);
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;
    ~Win32Window() override;

    virtual void registerWindowClass();
    virtual void setUpWindowClass(WNDCLASSEXW& windowClass);
    virtual void unregisterWindowClass();
    virtual void createWindow(const String& title, DWORD style, DWORD exStyle, HWND parent, int x, int y, int width,
                              int height);
    virtual void destroyWindow();
    virtual void releaseResources();
    virtual LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool handleMessageNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageCreate(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageClose(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageShowWindow(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageMove(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageSize(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageEnable(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageTimer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageSetFocus(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageKillFocus(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageApp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void onEnableChanged(bool enabled) {}
    virtual void onPositionChanged(const Vector& newPosition, const Vector& oldPosition) {}
    virtual void onWindowSizeChanged(const Vector& newSize, const Vector& oldSize) {}
    virtual void onClientSizeChanged(const Vector& newSize, const Vector& oldSize) {}
    virtual void onScaleFactorChanged(float newScale, float oldScale) {}
    virtual void onTimer(int parameter) {}
    virtual float getScaleFactor() { return scaleFactor; }
    virtual void updateScaleFactor();
    // True when a hosted element took the message.
    virtual bool preTranslateMessage(const MSG* message) { return false; }
    // Any thread. 0 for a null listener (nothing is posted).
    virtual int postMessage(WindowProcedureListener* listener, void* parameter);

    void* getModule() const { return module; }
    const String& getName() const { return name; }
    HWND getWindow() const { return window; }
    const Vector& getPosition() const { return position; }
    const Vector& getWindowSize() const { return windowSize; }
    const Vector& getClientSize() const { return clientSize; }
    bool isEnabled() const { return enabled; }

    void setEnabled(bool value);
    void startTimer(WindowTimerListener* listener, int parameter, double seconds, bool repeats);
    void stopTimer(WindowTimerListener* listener, int parameter);
    int newTimerId();
    // Any thread. The caller owns the returned parameter.
    void* cancelMessage(int messageId);
    // Any thread. The non-null parameters of the removed messages, by id, for the caller
    // to free.
    void removeMessages(WindowProcedureListener* listener, std::unordered_map<int, void*>& removed);
    bool calculateWindowSize(const Vector& clientSize, Vector* windowSize);

    static void setWindowAlpha(HWND hwnd, uint32_t alpha);
    static void clearLayeredStyle(HWND hwnd);
    static void setRoundedRegion(HWND hwnd, const Vector& size, int radius);
    // The object of a window of this process, or null.
    static Win32Window* fromHandle(HWND hwnd);
    // The framework windows of this process among the top-level windows, in the system's
    // order. Throws Exception when a window's process cannot be read.
    static void getProcessWindows(std::vector<Win32Window*>* windows);
    static LRESULT windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct PostedMessage {
        WindowProcedureListener* listener;
        void* parameter;
    };
    struct TimerEntry {
        WindowTimerListener* listener;
        int parameter;
        double interval;
        bool repeats;
    };

    void updatePosition(const Vector& newPosition);

    void* module;
    String name;
    uint16_t classAtom = 0;
    HWND window = nullptr;
    Vector position;
    Vector windowSize;
    Vector clientSize;
    bool enabled = true;
    float scaleFactor = 1.0f;
    std::unordered_map<int, PostedMessage> messageMap;
    int lastMessageId = 0;
    std::unique_ptr<Lock> messageMapLock;
    int timerIdCounter = 0;
    std::unordered_map<int, TimerEntry> timers;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "brelo/engine/ExecutionStateType.h"
#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/engine/RenderRequester.h"
#include "brelo/platform/win32/AlertBoxAdapterView.h"
#include "brelo/platform/win32/FrameView.h"
#include "brelo/platform/win32/PointerState.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/util/KeyUtil.h"
#include "compat/win32/Window.h"
#include "compat/winrt/xaml/ProgressBar.h"
#include "compat/winrt/xaml/ProgressRing.h"
#include "compat/winrt/xaml/StackPanel.h"
#include "compat/winrt/xaml/TextBlock.h"

struct POINTER_INFO;
struct POINTER_PEN_INFO;
struct POINTER_TOUCH_INFO;

namespace brelo {

class BreloWindow;
class Exception;
class FrameEngine;
class Lock;
class PointerInformation;
class TimerAdapter;
class Win32PointerDevice;
class Win32PointerDeviceListener;
class AlertBoxAdapter;
class TouchKeyboardDetector;

// The GL child view that fills the frame window: owner of the EGL display, configuration,
// context and window surface; the engine's platform view, which draws one engine frame per
// WM_PAINT while frames are requested and keeps the engine's execution state in step with
// the frame window; and the translator of pointer, mouse and key messages into engine
// events. An event that arrives while another event's engine call is on the stack waits in
// the pending-event queue and is delivered, in order, from the next outermost message.
// Main thread only, except requestRendering, raiseRenderingCount, wakeUp and the wait
// indicator's operations.
class BreloView : public Win32Window, public FrameView, public AlertBoxAdapterView, public RenderRequester {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorOutOfResources = 0x0001000400000000ULL;
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;
    static constexpr UINT kMessageWakeUp = 0x8000 + 10;
    static constexpr UINT kMessageRenderingRequest = 0x8000 + 11;
    static constexpr UINT kMessageWaitIndicatorTasks = 0x8000 + 12;
    // The mouse as a pointer when its messages do not come as pointer messages.
    static constexpr int32_t kMousePointerId = 0x10000;
    static constexpr float kWheelDelta = 120.0f;
    static constexpr float kPressureMaximum = 1024.0f;
    static constexpr WPARAM kHeldMouseButtons = 0x73;

    // One event kept back while another event's engine call is on the stack.
    class Event : public Object {
    public:
        enum Type : int32_t {
            None = -1,
            Paint = 0,
            Timer = 1,
            PointerBegin = 2,
            PointerMove = 3,
            PointerUpdate = 4,
            PointerScroll = 5,
            PointerEnd = 6,
            PointerCancel = 7,
            ShowWindow = 8,
            UpdateExecutionState = 9,
            UpdateViewRectangle = 10,
            PointerDeviceAdd = 11,
            PointerDeviceChange = 12,
            PointerDeviceRemove = 13,
            PointerDeviceEnterPointer = 14,
            PointerDeviceUpdatePointer = 15,
            PointerDeviceLeavePointer = 16,
            KeyDown = 17,
            KeyPress = 18,
            KeyUp = 19,
            KeyCancel = 20,
        };

        Event();
        explicit Event(Type type);
        // Copies are deep: each has its own pointer list and pointer state.
        Event(const Event& other);
        Event& operator=(const Event& other);
        Event(Event&& other) noexcept = default;
        Event& operator=(Event&& other) noexcept = default;
        ~Event() override;

        String getTypeName() const;
        String toString() const override;

        Type type = None;
        int32_t number = 0;
        double time = 0.0;
        bool flag = false;
        std::unique_ptr<PointerInformation> pointers;
        Vector scroll;
        Rectangle rectangle;
        void* device = nullptr;
        uint64_t code = 0;
        std::unique_ptr<PointerState> pointerState;
    };

    // What the wait indicator's panel shows, read from its window and its elements.
    struct WaitIndicatorContent {
        bool visible = false;
        bool messageVisible = false;
        String message;
        bool progressBarVisible = false;
        float progressValue = 0.0f;
    };

    BreloView(HINSTANCE module, BreloWindow* frameWindow);
    ~BreloView() override;

    // Before any view exists.
    static void setWindowClassName(String name);
    static const String& getWindowClassName();

    HWND getWindow() const override { return Win32Window::getWindow(); }
    void create() override;
    void destroy() override;
    void setEngine(FrameEngine* engine) override;
    FrameEngine* getEngine() const { return engine; }
    BreloWindow* getFrameWindow() const { return frameWindow; }

    void setUpWindowClass(WNDCLASSEXW& windowClass) override;
    void releaseResources() override;
    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool handleMessageDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageShowWindow(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageTimer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageSetFocus(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void onEnableChanged(bool enabled) override;
    void onClientSizeChanged(const Vector& newSize, const Vector& oldSize) override;
    void onScaleFactorChanged(float newScale, float oldScale) override;
    void updateScaleFactor() override;

    virtual void updateEngineExecutionState(ExecutionStateType state, bool queueWhenNested);

    // Frames.
    void requestRendering(int count) override;
    void raiseRenderingCount(int count) override;
    virtual void raiseRenderingCount(int count, bool lock);
    double getRenderingInterval() override { return renderingInterval; }
    void setRenderingInterval(double seconds) override;
    void wakeUp() override;
    virtual void updateViewRectangle(const Rectangle& rectangle);
    // The frame's duration in seconds.
    virtual double drawFrame();
    virtual void startRenderingTimer();
    virtual void stopRenderingTimer();
    virtual void processPendingEvents();
    virtual void runMainThreadTasks();

    // Input.
    virtual void enableInput();
    virtual void disableInput();
    void cancelAllKeys() override;
    void clearActivePointers() override { activePointers.clear(); }
    virtual void resendActivePointers(double time);

    // Pen, touch and touchpad devices.
    virtual void addPointerDeviceListener(Win32PointerDeviceListener* listener);
    virtual void removePointerDeviceListener(Win32PointerDeviceListener* listener);
    virtual int getPointerDeviceCount();
    virtual void getPointerDevices(std::vector<Win32PointerDevice*>* out);
    virtual void getPointerDeviceHandles(std::vector<void*>* out);
    // Null for an unknown, null or -1 handle.
    virtual Win32PointerDevice* findPointerDevice(void* handle);
    virtual bool hasContactOfDevice(const Win32PointerDevice* device);
    virtual bool hasContactOfDeviceHandle(void* handle);
    virtual void getContactIdsOfDevice(const Win32PointerDevice* device, std::vector<uint32_t>* out);
    virtual void getContactIdsOfDeviceHandle(void* handle, std::vector<uint32_t>* out);

    TimerAdapter* getTimerAdapter() const { return timerAdapter.get(); }
    TouchKeyboardDetector* getTouchKeyboardDetector() const override { return touchKeyboardDetector.get(); }
    AlertBoxService* getAlertBoxService() const override;
    AlertBoxAdapter* getAlertBoxAdapter() const { return alertBoxAdapter.get(); }
    HWND getViewWindow() const override { return getWindow(); }
    void* getViewModule() const override { return getModule(); }
    Vector getViewWindowSize() const override { return getWindowSize(); }
    Vector getViewClientSize() const override { return getClientSize(); }
    float getViewScaleFactor() override { return getScaleFactor(); }
    HWND getHolderWindow() const override;
    // A timer that changed what is shown asks for frames through the GL state.
    void requestRender(int32_t count) override;
    void onInputEnabled() override { enableInput(); }
    void onInputDisabled() override { disableInput(); }
    bool hasTouchDevice() const override;

    void onMessageDispatched() override {}
    void onWindowShown() override;
    void onWindowHidden() override;
    void onWindowClosing() override;
    void onApplicationActivated() override {}
    void onApplicationDeactivated() override {}
    void onWindowActivated() override;
    void onWindowDeactivated() override;
    void onWindowMaximized() override;
    void onWindowMinimized() override;
    void onWindowRestored() override;
    void onWindowMoved() override;
    void onFrameFocusGained() override {}
    void onFrameFocusLost() override;
    bool onFrameKeyDown(WPARAM wParam, LPARAM lParam) override;
    bool onFrameSysKeyDown(WPARAM wParam, LPARAM lParam) override;
    bool onFrameKeyUp(WPARAM wParam, LPARAM lParam) override;
    bool onFrameSysKeyUp(WPARAM wParam, LPARAM lParam) override;
    void onFrameNonClientDoubleClick(LRESULT hitTest) override;
    void onCoveredByScreenWindow() override;
    void onUncoveredByScreenWindow() override;

    // Wait indicator, any thread.
    void setWaitIndicatorVisible(bool visible, double delaySeconds) override;
    void setWaitIndicatorMessageVisible(bool visible) override;
    void setWaitIndicatorMessage(const String& text) override;
    void setWaitIndicatorProgressBarVisible(bool visible) override;
    void setWaitIndicatorProgressValue(float value) override;
    void showShareDialog(int requestId, const String& filePath, const String& auxiliaryText,
                         std::shared_ptr<void> data) override;
    void closeShareDialog() override;
    // Main thread.
    WaitIndicatorContent getWaitIndicatorContent() const;
    HWND getWaitIndicatorWindow() const { return waitIndicatorWindow; }
    const winrt::Windows::UI::Xaml::Controls::StackPanel& getWaitIndicatorPanel() const { return waitIndicatorPanel; }
    const winrt::Windows::UI::Xaml::Controls::ProgressRing& getWaitIndicatorRing() const { return waitIndicatorRing; }
    const winrt::Windows::UI::Xaml::Controls::TextBlock& getWaitIndicatorText() const { return waitIndicatorText; }
    const winrt::Windows::UI::Xaml::Controls::ProgressBar& getWaitIndicatorProgressBar() const {
        return waitIndicatorProgressBar;
    }

    // What the tests and the application read.
    bool isShown() const { return shown; }
    int32_t getActivityState() const { return activityState; }
    bool isInputEnabled() const { return inputEnabled; }
    bool isMouseInPointerMode() const { return mouseInPointerMode; }
    bool isCursorTracking() const { return cursorTracking; }
    bool isMouseCaptured() const { return mouseCaptured; }
    int32_t getWaitIndicatorDelayTimerId() const { return waitIndicatorDelayTimerId; }
    const Vector& getSurfaceSize() const { return surfaceSize; }
    int32_t getRenderingCount();
    int32_t getRenderingTimerId() const { return renderingTimerId; }
    size_t getPendingEventCount() const { return pendingEvents.size(); }
    int32_t getEventNestingDepth() const { return eventNestingDepth; }
    const std::unordered_map<uint32_t, ActivePointer>& getActivePointers() const { return activePointers; }
    void* getEglDisplay() const { return eglDisplay; }
    void* getEglSurface() const { return eglSurface; }
    void* getEglContext() const { return eglContext; }
    // Before create: the next surface keeps its back buffer over a swap; an ES version.
    void setPreserveSwapBuffer(bool preserve) { preserveSwapBuffer = preserve; }
    void setGlVersion(int32_t major, int32_t minor);

    // EGL.
    virtual void initializeEgl();
    virtual void createDisplay();
    virtual void chooseConfig();
    virtual void inspectConfig(void* config);
    virtual void terminateEgl();
    virtual void createSurface();
    virtual void destroySurface();
    virtual void checkEglError(const String& message);
    [[noreturn]] virtual void throwEglError(int32_t error, const String& message);
    virtual void swapBuffers();
    void createContext();
    void makeCurrent();
    void querySurfaceSize(Vector* size);

protected:
    virtual void createAdapters();
    virtual void deleteAdapters();
    virtual void acquireDeviceContext();
    virtual void releaseDeviceContext();

    virtual bool handleMessagePaint(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageNcHitTest(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageMouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageLButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageMouseLeave(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageMouseWheel(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageMouseHWheel(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageCaptureChanged(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerEnter(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerLeave(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerDown(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerUp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerUpdate(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerCaptureChanged(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerDeviceChange(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerDeviceOutOfRange(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerWheel(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessagePointerHWheel(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageRenderingRequest(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageWaitIndicatorTasks(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);

    virtual bool handlePaintEvent();
    virtual bool handleTimerEvent(int timerId);
    virtual void handlePointerBeginEvent(const PointerInformation& pointers, double time);
    virtual void handlePointerMoveEvent(const PointerInformation& pointers, double time);
    virtual void handlePointerUpdateEvent(const PointerInformation& pointers, double time);
    virtual void handlePointerScrollEvent(const PointerInformation& pointers, const Vector& scroll, double time);
    virtual void handlePointerEndEvent(const PointerInformation& pointers, double time);
    virtual void handlePointerCancelEvent(const PointerInformation& pointers, double time);
    virtual void handleShowWindowEvent(bool shown);
    virtual void handlePointerDeviceAddEvent(void* device);
    virtual void handlePointerDeviceChangeEvent(void* device, uint64_t flags);
    virtual void handlePointerDeviceRemoveEvent(void* device);
    virtual void handlePointerDeviceEnterPointerEvent(void* device, unsigned pointerId, const PointerState& state);
    virtual void handlePointerDeviceUpdatePointerEvent(void* device, unsigned pointerId, const PointerState& state);
    virtual void handlePointerDeviceLeavePointerEvent(void* device, unsigned pointerId, const PointerState& state);
    virtual void handleKeyDownEvent(KeyCodeType key, double time);
    virtual void handleKeyPressEvent(KeyCodeType key, int count, double time);
    virtual void handleKeyUpEvent(KeyCodeType key, int count, double time);
    virtual void handleKeyCancelEvent(KeyCodeType key, int count, double time);

    virtual void registerPointerDevices();
    virtual void prepareInput() {}
    virtual bool processPointerEnter(WPARAM wParam, LPARAM lParam, const Vector& scroll, double time);
    virtual bool processPointerLeave(WPARAM wParam, LPARAM lParam, double time);
    virtual bool processPointerCaptureChanged(WPARAM wParam, LPARAM lParam, double time);
    virtual bool processPointerUpdate(WPARAM wParam, LPARAM lParam, const Vector& scroll, bool pointerUp,
                                      double time);
    virtual bool readPointerState(uint32_t pointerId, int pointerType, bool refreshDevice, ActivePointer& pointer);
    virtual void onTouchPointerRead(uint32_t pointerId, const POINTER_TOUCH_INFO& info, ActivePointer& pointer) {}
    virtual void onPenPointerRead(uint32_t pointerId, const POINTER_PEN_INFO& info, ActivePointer& pointer) {}
    virtual void onMousePointerRead(uint32_t pointerId, const POINTER_INFO& info, ActivePointer& pointer) {}
    virtual void makePointerPosition(uint32_t pointerId, const ActivePointer& current, const ActivePointer& previous,
                                     PointerPosition& position);
    virtual void startCursorTracking();
    virtual void stopCursorPositionTracking(double time, bool cancelTracking);
    virtual void captureMouse();
    virtual void releaseMouse();
    virtual void processMouseMessage(WPARAM keyState, LPARAM position, double time, bool buttonUp);
    virtual void processMouseWheelPosition(WPARAM keyState, LPARAM screenPosition, double time);
    virtual void resendMousePointer(double time);
    virtual bool processKeyDown(WPARAM virtualKey, LPARAM keyData);
    virtual bool processKeyUp(WPARAM virtualKey, LPARAM keyData);

    // GetMessageTime in seconds, or the event clock when the system cannot tell.
    static double getMessageTime();

private:
    struct WaitIndicatorTask {
        int32_t kind = 0;
        bool flag = false;
        double delay = 0.0;
        float value = 0.0f;
        String text;
    };

    bool isRunning() const { return shown && !coveredByScreenWindow && activityState != 0; }
    ExecutionStateType getRequestedState() const;
    void requestActivityState();
    void reportException(const Exception& exception);
    void reportBadAlloc(const std::bad_alloc& error);
    void queueEvent(Event event);
    void checkSurfaceSize();
    void lowerNestingDepth();
    // Runs an event's engine call now, or queues its record while another is on the stack.
    template <typename MakeRecord, typename Deliver>
    void deliverEvent(const MakeRecord& makeRecord, const Deliver& deliver);
    // False when the handler queued the event instead of running.
    bool queuePointerDeviceEvent(Event::Type type, void* device, unsigned pointerId, const PointerState* state,
                                 uint64_t flags);
    // Keeps an object under its handle unless one is there already.
    void insertPointerDevice(std::unique_ptr<Win32PointerDevice> device);
    template <typename Notify>
    void notifyPointerDeviceListeners(const Notify& notify);
    // The mouse as the one pointer of its events, at a client position in pixels.
    PointerPosition makeMousePosition(const Vector& position, WPARAM keyState, double time);
    void sendMouseWheel(WPARAM wParam, const Vector& scroll);
    // An active pointer of another type than mouse has its first button down.
    bool hasContactWithFirstButton() const;
    void markMouseFirstButtonReleased();
    // A pen or mouse pointer arriving brings a hidden cursor back.
    void showCursor();
    void runWaitIndicatorTask(const WaitIndicatorTask& task);
    void queueWaitIndicatorTask(WaitIndicatorTask task);
    void createWaitIndicator();
    void showWaitIndicator();
    void hideWaitIndicator();
    void layoutWaitIndicatorContent();
    void layoutWaitIndicatorWindow(bool measure);
    void cancelWaitIndicatorDelayTimer();
    // The message's or the progress bar's visibility, and the layouts that follow it.
    void setWaitIndicatorElementVisible(const winrt::Windows::UI::Xaml::UIElement& element, bool visible);

    static String windowClassName;

    BreloWindow* frameWindow;
    FrameEngine* engine = nullptr;
    HDC deviceContext = nullptr;
    void* eglDisplay = nullptr;
    void* eglConfig = nullptr;
    void* eglSurface = nullptr;
    void* eglContext = nullptr;
    bool preserveSwapBuffer = false;
    Vector surfaceSize;
    int32_t glVersionMajor = 2;
    int32_t glVersionMinor = 0;
    int32_t activityState = 0;
    bool maximized = false;
    bool minimized = false;
    bool shown = false;
    Vector windowPosition;
    bool coveredByScreenWindow = false;
    int32_t renderingCount = 0;
    std::unique_ptr<Lock> renderingCountLock;
    double renderingInterval = 0.0;
    std::unique_ptr<TimerAdapter> timerAdapter;
    std::unique_ptr<TouchKeyboardDetector> touchKeyboardDetector;
    std::unique_ptr<AlertBoxAdapter> alertBoxAdapter;
    int32_t renderingTimerId = 0;
    bool inputEnabled = true;
    bool cursorTracking = false;
    bool mouseCaptured = false;
    bool cursorInside = false;
    Vector cursorPosition;
    int32_t mouseKeyState = 0;
    bool leftButtonSuppressed = false;
    std::unordered_map<KeyCodeType, int32_t> heldKeys;
    int32_t unmappedKeyCount = 0;
    std::unordered_map<void*, std::unique_ptr<Win32PointerDevice>> pointerDevices;
    std::unordered_map<uint32_t, ActivePointer> activePointers;
    std::vector<Win32PointerDeviceListener*> pointerDeviceListeners;
    bool mouseInPointerMode = false;
    std::list<Event> pendingEvents;
    int32_t eventNestingDepth = 0;
    bool waitIndicatorRequested = false;
    HWND waitIndicatorWindow = nullptr;
    winrt::Windows::UI::Xaml::Controls::StackPanel waitIndicatorPanel{nullptr};
    winrt::Windows::UI::Xaml::Controls::ProgressRing waitIndicatorRing{nullptr};
    winrt::Windows::UI::Xaml::Controls::TextBlock waitIndicatorText{nullptr};
    winrt::Windows::UI::Xaml::Controls::ProgressBar waitIndicatorProgressBar{nullptr};
    std::vector<WaitIndicatorTask> waitIndicatorTasks;
    std::unique_ptr<Lock> waitIndicatorTaskQueueLock;
    int32_t waitIndicatorDelayTimerId = 0;
    HWND transparentWindow = nullptr;
};

}  // namespace brelo

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/Win32ShareDialogListener.h"
#include "brelo/platform/win32/Win32Window.h"
#include "compat/win32/DragDrop.h"

namespace brelo {

class File;
class FrameEngine;
class FrameView;
class FrameWaitScope;
class Object;
class ScreenWindow;
class Win32ShareDialog;

// The top-level frame window: owner of the GL view and the engine, home of the process's
// message loop, translator of the frame's window state into notifications, the one place
// a fatal error is shown before the loop ends, and the drop target for files. The
// application derives its window from it and fills the hooks. As a drop target it counts
// references: releasing the last one deletes the window object. It also runs the share of a
// file for the engine and hands the outcome over through its own queue, only while it is
// interactive and the engine is ready. Screen windows laid over its client area are kept
// on a stack; when one closes, its result reaches the engine (or the listener that opened
// it) the same way.
class BreloWindow : public Win32Window, public IDropTarget, public Win32ShareDialogListener {
public:
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorDiscovery = 0x4001001000000000ULL;
    static constexpr UINT kMessageFatalError = 0x8000 + 10;
    static constexpr UINT kMessageScreenWindowResult = 0x8000 + 11;
    static constexpr UINT kMessageShareResult = 0x8000 + 12;
    // A delivery the engine was not ready for is tried again after this long.
    static constexpr double kResultRetrySeconds = 0.1;
    static constexpr UINT kLoopWakeUpMilliseconds = 5000;
    static constexpr int kClassNameCapacity = 255;

    explicit BreloWindow(void* module);
    ~BreloWindow() override;

    static void setWindowClassName(const String& name);
    static const String& getWindowClassName();
    // Frame windows of any process (allWindows) and those of this process (ownWindows),
    // in the order the system lists them. Throws Exception (code 0x4001001000000000).
    static void enumerateWindows(std::vector<BreloWindow*>* ownWindows, std::vector<HWND>* allWindows);
    // This process's frame window in the foreground, else its first one; null when none.
    static BreloWindow* getActiveWindow();
    // WM_COPYDATA to another frame window; true when it took the data.
    static bool sendCopyData(HWND target, WPARAM sender, int kind, const void* data, DWORD size);

    // The process's message loop; returns the exit code.
    virtual int run();
    virtual void initialize();
    virtual void terminate();
    virtual void createView() = 0;
    virtual void destroyView();
    virtual void createEngine() = 0;
    virtual void destroyEngine();
    virtual String getWindowTitle() = 0;
    // Any thread: off the main thread the error is handed to it.
    virtual void showFatalError(const Exception& exception);
    virtual String getErrorMessage(const Exception& exception) = 0;
    virtual void applySizeLimits();
    virtual void setMaximizedState();
    virtual void setMinimizedState();
    virtual void setRestoredState();
    virtual void onWindowShown();
    virtual void onWindowHidden();
    virtual bool onWindowClosing();
    virtual void onApplicationActivated();
    virtual void onApplicationDeactivated();
    virtual void onWindowActivated();
    virtual void onWindowDeactivated();
    virtual void onWindowMaximized();
    virtual void onWindowMinimized();
    virtual void onWindowRestored();
    virtual bool isInteractive() const { return visible && active && !minimized; }
    // Data another instance sent; true when taken.
    virtual bool onCopyData(HWND sender, int kind, const void* data, DWORD size) { return false; }
    // Whether a drag with this data may drop here at all.
    virtual bool canAcceptDrop(IDataObject* data, DWORD keyState, POINTL point) = 0;
    // The dropped files the application takes; an empty list refuses the drop.
    virtual std::vector<File> filterDropFiles(const std::vector<File>& files) = 0;
    virtual void handleException(const Exception& exception);
    virtual void handleBadAlloc(const std::bad_alloc& error);

    // Each true when a current screen window exists and agreed to close.
    virtual bool canCloseCurrentScreenWindow();
    virtual bool closeCurrentScreenWindow();
    // Only for a window on the stack.
    virtual bool closeScreenWindow(ScreenWindow* window);
    // False for an empty stack.
    virtual bool canCloseAllScreenWindows();
    virtual bool closeAllScreenWindows();
    // A new, not yet shown screen window of the type, or null for a type the application
    // does not know. The parameter is the engine's (its browser screen parameter).
    virtual std::unique_ptr<ScreenWindow> createScreenWindow(int type, const Object* parameter) = 0;
    // What a closed screen window carries to the engine besides its request code; none here.
    virtual void takeScreenWindowResult(ScreenWindow* window, void** result) {}
    virtual void releaseScreenWindowResult(int type, void* result) {}
    // onlyDelivered stops at the first result still waiting for the engine.
    virtual void purgeClosedScreenWindows(bool onlyDelivered);
    virtual bool hasScreenWindow() const { return currentScreenWindow != nullptr; }
    // Pushed on the stack, over the one shown before, which is hidden.
    virtual void showScreenWindow(std::unique_ptr<ScreenWindow> window, bool notifyOnClose);
    // False while a screen window is shown or when the type gives none.
    virtual bool openScreenWindow(int type, const Object* parameter, bool notifyOnClose);
    // From the screen window's WM_CLOSE handling.
    virtual void onScreenWindowClosed(ScreenWindow* window);

    // A plain share dialog owned by this window; the application makes its own kinds.
    virtual std::unique_ptr<Win32ShareDialog> createShareDialog(int requestId, const String& filePath,
                                                                const String& auxiliaryText, void* data);
    // What a completed share carries to the engine besides the target; null here.
    virtual void* createShareResult(Win32ShareDialog* dialog, int requestId, const String& filePath,
                                    const String& targetName) {
        return nullptr;
    }
    virtual void releaseShareResult(int requestId, void* result) {}
    // onlyDelivered keeps the outcomes still waiting for the engine.
    virtual void purgeShareResults(bool onlyDelivered);
    virtual void postPendingResults();
    virtual bool hasShareDialog() const { return shareDialog != nullptr; }
    // An open share is closed first, without an outcome.
    virtual void showShareDialog(int requestId, const String& filePath, const String& auxiliaryText,
                                 std::shared_ptr<void> data);
    virtual void closeShareDialog();
    void onShareDialogCompleted(Win32ShareDialog* dialog, int32_t requestId, const String& filePath,
                                const String& targetName) override;
    void onShareDialogFailed(Win32ShareDialog* dialog, int32_t requestId, const String& filePath,
                             const String& message) override;
    void onShareDialogCancelled(Win32ShareDialog* dialog, int32_t requestId, const String& filePath) override;
    void onTimer(int parameter) override;

    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool handleMessageClose(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageShowWindow(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageSize(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageSetFocus(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool handleMessageKillFocus(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void onPositionChanged(const Vector& newPosition, const Vector& oldPosition) override;
    void onClientSizeChanged(const Vector& newSize, const Vector& oldSize) override;
    void onScaleFactorChanged(float newScale, float oldScale) override;
    bool preTranslateMessage(const MSG* message) override;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DROPEFFECT* effect) override;
    HRESULT DragOver(DWORD keyState, POINTL point, DROPEFFECT* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DROPEFFECT* effect) override;

    virtual bool handleMessageActivateApp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageSysKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageKeyUp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageSysKeyUp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageNcLButtonDblClk(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageGetMinMaxInfo(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageCopyData(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageFatalError(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageScreenWindowResult(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool handleMessageShareResult(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // (minimum, maximum) in scale-independent units; NaN sets no limit, infinity opens a
    // side. An invalid pair (finite maximum below finite minimum) changes nothing.
    void setClientWidthLimit(const Vector& limit);
    void setClientHeightLimit(const Vector& limit);
    void updateWindowTitle();
    bool isRightToLeft() const { return rightToLeft; }
    void setResizable(bool resizable);
    HWND getLastActivePopup() const;
    bool canStartUserInteraction() const;
    uint32_t getMainThreadId() const { return mainThreadId; }
    FrameView* getView() const { return view.get(); }
    FrameEngine* getEngine() const { return engine.get(); }
    bool isVisibleState() const { return visible; }
    bool isActiveState() const { return active; }
    bool isMaximizedState() const { return maximized; }
    bool isMinimizedState() const { return minimized; }
    bool isTabletMode() const { return tabletMode; }
    // A fatal error box has been shown: the loop is ending.
    bool isErrorShown() const { return errorShown; }
    ScreenWindow* getCurrentScreenWindow() const { return currentScreenWindow; }
    // The stack, bottom first.
    std::vector<ScreenWindow*> getScreenWindows() const;
    // Closed screen windows whose records are still kept.
    int getClosedScreenWindowCount() const { return static_cast<int>(closedScreenWindows.size()); }

protected:
    std::unique_ptr<FrameView> view;
    std::unique_ptr<FrameEngine> engine;

private:
    // A closed screen window whose result may still be waiting for the engine.
    struct ClosedScreenWindow {
        std::unique_ptr<ScreenWindow> window;
        void* result = nullptr;
        bool delivered = false;
        int timerId = 0;
    };
    // A finished share waiting for the engine.
    struct ShareResult {
        std::unique_ptr<Win32ShareDialog> dialog;
        bool failed = false;
        bool cancelled = false;
        bool delivered = false;
        String message;
        void* result = nullptr;
        int timerId = 0;
    };

    ClosedScreenWindow* findClosedScreenWindow(const ScreenWindow* window);
    void startRetry(int* timerId);
    void finishShare(Win32ShareDialog* dialog, bool failed, bool cancelled, const String& message, void* result);
    ShareResult* findShareResult(const Win32ShareDialog* dialog);
    bool setLimit(Vector* stored, const Vector& limit);
    void updateVisibility(bool shown);
    // False when the data carries no file list that can be read.
    static bool readDroppedFiles(IDataObject* data, std::vector<File>* files);
    bool outerWidthFor(float clientWidth, LONG* outer);
    bool outerHeightFor(float clientHeight, LONG* outer);

    bool visible = false;
    bool active = false;
    bool maximized = false;
    bool minimized = false;
    Vector clientWidthLimit;
    Vector clientHeightLimit;
    bool errorShown = false;
    uint32_t mainThreadId = 0;
    bool rightToLeft = false;
    bool tabletMode = false;
    std::atomic<int32_t> dropTargetReferences{1};
    bool dropAccepted = false;
    std::vector<std::unique_ptr<ScreenWindow>> screenWindows;
    ScreenWindow* currentScreenWindow = nullptr;
    std::vector<std::unique_ptr<ClosedScreenWindow>> closedScreenWindows;
    std::unique_ptr<Win32ShareDialog> shareDialog;
    std::vector<std::unique_ptr<ShareResult>> shareResults;
    std::unique_ptr<FrameWaitScope> waitIndicatorScope;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/component/AnimationListener.h"
#include "brelo/component/GestureTouchEventListener.h"
#include "brelo/engine/CacheSuppressor.h"
#include "brelo/engine/ExecutionStateType.h"
#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/geometry/Vector.h"
#include "brelo/gl/Renderer.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/platform/win32/FrameEngine.h"
#include "brelo/runtime/AlertBoxEventListener.h"
#include "brelo/runtime/FileShareDialogEventListener.h"
#include "brelo/runtime/WaitIndicatorHost.h"
#include "brelo/thread/TaskObject.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/KeyUtil.h"

namespace brelo {

class AlertBox;
class AnimationManager;
class FrameRateCounter;
class BreloWaitIndicator;
class DataInputStream;
class DataOutputStream;
class EngineMessageTipControl;
class EngineMessageTipFactory;
class EngineView;
class Exception;
class GlState;
class ClipboardManager;
class MediaManager;
class PermissionManager;
class Rectangle;
class Transition;

// The framework's central object: it stacks the screens, runs their transitions, draws the
// frame and is the single entry of lifecycle and input. The application derives its
// engine from it; the platform view drives it. Main thread only, except handleException
// and showErrorMessage.
class BreloEngine : public Object,
                    public TaskObject,
                    public WeakProvider,
                    public AlertBoxEventListener,
                    public AnimationListener,
                    public Renderer::Callback,
                    public ThreadManager::Callback,
                    public FrameEngine,
                    public CacheSuppressor,
                    public WaitIndicatorHost,
                    public FileShareDialogEventListener,
                    public GestureTouchEventListener {
public:
    static constexpr ExecutionStateType kStateStopped = Stopped;
    static constexpr ExecutionStateType kStateStarted = Running;
    static constexpr ExecutionStateType kStateResumed = Active;

    static constexpr int kTaskDeletePendingViews = 100;
    static constexpr int kTaskShowException = 103;
    static constexpr int kTaskShowMessage = 105;
    static constexpr int kErrorAlertTag = 102;
    static constexpr int kMessageAlertTag = 104;
    static constexpr int kMessageTipTag = 102;
    static constexpr int kTransitionAnimationId = 101;
    static constexpr double kTransitionDuration = 0.2;
    static constexpr int kBrowserScreenKind = 100;
    static constexpr uint64_t kViewRestoreFailed = 0x0001000200000000ULL;
    // Transition types that pop without animation and cannot be popped by the back swipe.
    static constexpr int kTransitionNone = 0;
    static constexpr int kTransitionNoneFixed = 6;

    // Back-swipe constants.
    static constexpr int kGestureRecords = 10;
    static constexpr float kGestureEdgeWidth = 15.0f;
    static constexpr float kGestureRecognitionDistance = 10.0f;
    static constexpr float kGestureCompletionDistance = 50.0f;
    static constexpr double kGestureCompletionTime = 0.3;

    // Pointer flag bits: the low five come from the platform (0x01 = pressed).
    static constexpr int kPointerPressed = 0x01;
    static constexpr int kPlatformFlagMask = 0x1F;
    static constexpr int kBackKeyCode = 225;

    // One stack entry: a live view, or the saved bytes it is rebuilt from.
    class ViewInformation : public Object {
    public:
        ViewInformation() = default;
        ~ViewInformation() override;
        std::unique_ptr<EngineView> view;
        String identifier;
        int transitionType = 0;
        std::vector<uint8_t> data;
    };

    class ScreenInformation : public Object {
    public:
        int kind = 0;
        EngineView* view = nullptr;
        String identifier;
    };

    class BrowserScreenParameter : public Object {
    public:
        String text;
        int64_t value = 0;
    };

    BreloEngine();
    ~BreloEngine() override;

    // Where initialize gets its message tip; null (the default) runs without one.
    static void setMessageTipFactory(EngineMessageTipFactory* factory);

    // Frame.
    virtual bool executeAnimation();
    virtual void clearBackground(GlState* gl, EngineView* view);
    virtual bool drawView(GlState* gl, EngineView* view, bool clearFirst);
    virtual void fillViewBackground(EngineView* view);
    virtual void drawComponents();
    // Counts the frame and shows the rate.
    virtual void drawFrameRateCounter();

    // Set-up.
    virtual void loadTheme();
    virtual void updateThemeValues(EngineView* view);
    virtual void updateLayout();
    virtual void getContentInsets(Rectangle* out);
    virtual void loadTexture() = 0;
    virtual void unloadTexture() = 0;
    virtual std::unique_ptr<EngineView> createFirstView() = 0;
    virtual String getViewIdentifier(EngineView* view) = 0;
    virtual std::unique_ptr<EngineView> createView(const String& identifier) = 0;

    // View stack.
    virtual void prepareView(EngineView* view);
    virtual void setCurrentView(EngineView* view);
    virtual void prepareStateSave();
    virtual void restoreState(DataInputStream* in);
    virtual void readViewInformation(DataInputStream* in, ViewInformation* entry);
    virtual void restoreView(ViewInformation* entry, bool freeData);
    virtual void saveView(ViewInformation* entry);
    virtual void writeViewInformation(ViewInformation* entry, DataOutputStream* out);
    virtual void popViewInternal(bool interactive, std::unique_ptr<Transition> transition, int argument,
                                 int secondArgument, bool noAnimation);
    virtual void finishViewChange(EngineView* oldView, EngineView* newView, bool keepOld, bool deleteLater);
    virtual void deletePendingViews();
    virtual void requestFrames(int count);

    // Screens and errors.
    virtual void showScreen(EngineView* view, int kind, Object* parameter);
    virtual bool openScreen(int kind, Object* parameter, bool hasView) = 0;
    virtual void handleException(const Exception& exception);
    virtual void showErrorMessage(const String& text);
    virtual String getExceptionMessage(const Exception& exception, String* title) = 0;

    // Pointer delivery.
    virtual void beginPointersMain(const PointerInformation& pointers, double time);
    virtual void movePointersMain(const PointerInformation& pointers, double time);
    virtual void updatePointersMain(const PointerInformation& pointers, double time);
    virtual void scrollPointersMain(const PointerInformation& pointers, const Vector& amount, double time);
    virtual void endPointersMain(const PointerInformation& pointers, double time);
    virtual void cancelPointersMain(const PointerInformation& pointers, double time);

    // Input bookkeeping.
    virtual void addHeldPointers(const PointerInformation& pointers);
    virtual void updateHeldPointers(const PointerInformation& pointers);
    virtual void removeHeldPointers(const PointerInformation& pointers);
    virtual void countActiveHeldPointers();
    virtual void collectDeliverablePointers(const PointerInformation& pointers, PointerInformation* out);
    virtual void applyModifierFlags(PointerPosition* pointer);
    virtual int getModifierFlags(int flags);
    virtual void sendHeldPointersUpdate(double time);
    virtual void onInputEnabled();
    virtual void onInputDisabled();
    virtual void cancelCurrentEvents();
    virtual void cancelCurrentPointerEvents();
    virtual void cancelCurrentKeyEvents();
    virtual void resetInputState();
    virtual void resetPointerState();
    virtual void resumeCurrentEvents();
    virtual void resumeCurrentPointerEvents();
    virtual void resumeCurrentKeyEvents();
    virtual bool flushDeferredEvents(bool fromGesture);

    // Back swipe.
    virtual bool canBeginPopViewGesture(const Vector& location);
    virtual bool handlePopViewGestureBegan(const PointerInformation& pointers, double time);
    virtual bool handlePopViewGestureMoved(const PointerInformation& pointers, double time);
    virtual bool handlePopViewGestureUpdated(const PointerInformation& pointers, double time);
    virtual bool handlePopViewGestureScrolled(const PointerInformation& pointers, const Vector& amount, double time);
    virtual bool handlePopViewGestureEnded(const PointerInformation& pointers, double time, bool cancelled);
    virtual bool beginPopGesturePointer(int index, const PointerPosition& pointer, double time);
    virtual bool endPopGesturePointer(int index, const PointerPosition& pointer, double time, bool ended,
                                      bool cancelled);
    virtual void releaseGesturePointers(const PointerPosition& pointer, double time);
    virtual void sendPointerBegin(const PointerPosition& pointer, double time);
    virtual void sendPointerCancel(const PointerPosition& pointer, double time);
    virtual void onPopGestureStart(const Vector& location);
    virtual void onPopGestureMove(const Vector& location);
    virtual void onPopGestureEnd(const Vector& location, bool cancel, double time);
    virtual void beginInteractivePop(const Vector& location);
    virtual void updateInteractivePop(const Vector& location);
    virtual void endInteractivePop(const Vector& location, bool cancel);
    virtual void beginViewBackSwipe(const Vector& location);
    virtual void updateViewBackSwipe(const Vector& location);
    virtual void endViewBackSwipe(const Vector& location, bool cancel);
    virtual bool shouldCancelPopGesture(const Vector& location);
    virtual float getPopGestureProgress(const Vector& location);

    // Application hooks, empty here.
    virtual void restoreApplicationState(DataInputStream* in) {}
    virtual void saveApplicationState(DataOutputStream* out) {}
    virtual void onViewPushed(EngineView* view) {}
    virtual void onViewRemoved(EngineView* view, int argument, int secondArgument) {}
    virtual void onCurrentViewChanged(EngineView* oldView, EngineView* newView) {}
    virtual void onViewRestored(EngineView* view) {}

    // Platform view.
    virtual void handleBackKey();
    virtual void clearPlatformPointerState();
    virtual FrameView* getPlatformView() const { return platformView; }
    virtual void setPlatformView(FrameView* view);

    // View stack.
    virtual void pushView(std::unique_ptr<EngineView> view, std::unique_ptr<Transition> transition, bool noAnimation);
    virtual void pushView(std::unique_ptr<EngineView> view, int transitionType, bool noAnimation);
    virtual void popView(std::unique_ptr<Transition> transition, int argument, int secondArgument, bool noAnimation);
    // popView without a transition argument: one is made from the popped entry's type.
    void popView();
    virtual int getViewCount() const { return static_cast<int>(viewStack.size()); }
    virtual EngineView* getCurrentView() const { return currentView; }
    virtual EngineView* getTopView() const;
    virtual void removeAllViews();
    virtual int getViewIndex(const EngineView* view) const;
    virtual void startTransition(std::unique_ptr<Transition> transition, EngineView* from, EngineView* to,
                                 bool forward);
    virtual void finishTransition();

    // Lifecycle.
    bool isInitialized() const override { return initialized; }
    void initialize(DataInputStream* savedState) override;
    virtual void finalize();
    void terminate() override;
    // Writes the whole record or nothing: a failure is thrown to the caller and leaves the
    // stream untouched.
    virtual void saveState(DataOutputStream* out);
    ExecutionStateType getExecutionState() override { return executionState; }
    void startExecution() override;
    void resumeExecution() override;
    void pauseExecution() override;
    void stopExecution() override;
    bool isDrawStarted() override { return drawStarted; }
    void startDraw() override;
    void stopDraw() override;
    bool draw() override;
    virtual void onPreDraw();
    virtual void onPostDraw();
    virtual void broadcastToViews();

    // Hooks, empty here.
    virtual void onInitializeStart() {}
    virtual void onInitializationModeEnd() {}
    virtual void onBrowserScreenOpening() {}
    virtual void onBrowserScreenClosed() {}
    virtual void log(const char* signature, const char32_t* text) {}

    // Input entry.
    void beginPointers(const PointerInformation& pointers, double time) override;
    void movePointers(const PointerInformation& pointers, double time) override;
    void updatePointers(const PointerInformation& pointers, double time) override;
    void scrollPointers(const PointerInformation& pointers, const Vector& amount, double time) override;
    void endPointers(const PointerInformation& pointers, double time) override;
    void cancelPointers(const PointerInformation& pointers, double time) override;
    void notifyKeyDown(KeyCodeType key, double time) override;
    void notifyKeyPress(KeyCodeType key, int value, double time) override;
    void notifyKeyUp(KeyCodeType key, int value, double time) override;
    void notifyKeyCancel(KeyCodeType key, int value, double time) override;

    // Settings.
    bool isCacheSuppressed() const override { return cacheSuppressionCounter > 0; }
    void beginCacheSuppression() override { ++cacheSuppressionCounter; }
    void endCacheSuppression() override { --cacheSuppressionCounter; }
    virtual Vector getViewPosition() const { return viewPosition; }
    void setViewPosition(const Vector& position) override;
    virtual Vector getViewSize() const { return viewSize; }
    void setViewSize(const Vector& size) override;
    virtual int getThemeVariant() const { return themeVariant; }
    virtual void setThemeVariant(int variant);
    virtual void setSafeAreaInsets(float a, float b, float c, float d);
    virtual bool canClose();
    virtual bool isRightToLeft() const;
    virtual bool getViewFlag() const { return viewFlag; }
    virtual void setViewFlag(bool on);
    virtual int hasExtraInset() const { return extraInsetFlag; }
    virtual Vector getExtraInset() const { return Vector(); }
    virtual int getAuxiliaryValue() const { return auxiliaryValue; }
    virtual void setAuxiliaryValue(int value) { auxiliaryValue = value; }

    // Input permission and window.
    virtual bool isInputEnabled();
    virtual bool isUserInteractionAllowed() const;
    virtual void setUserInteractionEnabled(bool enable, bool firstKind);
    virtual bool isKeepingDisplayOn() const { return displayOnCounter > 0; }
    virtual void setKeepDisplayOn(bool on);
    virtual bool isWindowResizable() const { return windowResizableCounter > 0; }
    virtual void setWindowResizable(bool on);

    // Services.
    BreloWaitIndicator* getWaitIndicator() const override { return waitIndicator.get(); }
    virtual PermissionManager* getPermissionManager() const { return permissionManager.get(); }
    virtual ClipboardManager* getClipboardManager() const { return clipboardManager.get(); }
    // Opens http, https and mailto addresses and files this application wrote; anything
    // else is refused and logged. True when the target was handed to the system.
    virtual bool openExternal(const String& target, const String& second, const String& third);
    virtual bool isScreenShown(int kind) const;
    virtual bool hasScreen() const { return screenInformation != nullptr; }
    virtual bool isBrowserScreenShown() const { return isScreenShown(kBrowserScreenKind); }
    virtual void showBrowserScreen(EngineView* view, const String& text, int64_t value);
    virtual void onScreenClosed(int kind, int result, int64_t extra);
    virtual bool isShareDialogShown() const { return shareDialogShown; }
    // Only with both texts, a listener and no share open: the platform window shares the file
    // and the listener hears the outcome. The data goes to the window as it is.
    virtual void showShareDialog(int kind, const String& filePath, const String& auxiliaryText,
                                 std::shared_ptr<void> data, FileShareDialogEventListener* listener,
                                 const Rectangle& anchor);
    virtual void closeShareDialog();
    // Whether a share is shown; the platform here has no anchor to move.
    virtual bool updateShareAnchorRectangle(const Rectangle& anchor);
    bool canReceiveShareResult() override;
    // Passed on to the current screen while input reaches it.
    bool onGestureTouch(int gesture) override;
    // A touch screen is among the platform view's pointer devices.
    bool hasTouchDevice() const;
    std::unique_ptr<FrameWaitScope> createWaitScope() override;
    void onFileShareDialogCancelled(int requestId, const String& filePath) override;
    void onFileShareDialogCompleted(int requestId, const String& filePath, const String& targetName,
                                    void* result) override;
    void onFileShareDialogFailed(int requestId, const String& filePath, const String& message) override;
    virtual MediaManager* getMediaManager() const { return mediaManager.get(); }
    virtual void updateLayoutIfCurrent(EngineView* view);
    void updateInputState() override;

    bool canReceiveScreenResult() const override;
    // The view hears the result object as its extra value.
    void onScreenWindowClosed(int kind, int result, void* resultObject) override;
    bool isErrorShown() const { return errorShown; }
    int getFrameNumber() const { return frameNumber; }
    AnimationManager* getAnimationManager() const { return animationManager.get(); }
    FrameRateCounter* getFrameRateCounter() const { return frameRateCounter.get(); }
    EngineMessageTipControl* getMessageTip() const { return messageTip.get(); }
    Transition* getTransition() const { return transition; }
    int getActiveHeldPointers() const { return activeHeldPointers; }
    // The held pointers by id, as the last event of each left them.
    const std::unordered_map<int, PointerPosition>& getHeldPointerRecords() const { return heldPointers; }
    int getPopGestureState() const { return popGestureState; }
    bool isInitializationMode() const { return initializationMode; }
    // The stack's entries, bottom first (views below the top are usually saved away).
    const ViewInformation* getViewInformation(int index) const;

    // TaskObject.
    void runTask(int what, void* parameter) override;
    // AlertBoxEventListener.
    void onAlertBoxButtonTapped(AlertBox* alertBox, int buttonIndex) override;
    void onAlertBoxButtonTappedWithTexts(AlertBox* alertBox, int buttonIndex,
                                         const std::vector<String>& texts) override {}
    // AnimationListener.
    void onAnimationEnded(Animation* animation) override;
    // Renderer::Callback.
    void requestRender(int32_t count) override;
    double getRenderValue() override;
    void setRenderValue(double value) override;
    // ThreadManager::Callback.
    void requestMainThreadWork() override;
    void onException(const Exception& exception) override;
    void onThreadException(const Exception& exception, ThreadObject* threadObject, int threadId) override;
    void onTaskException(const Exception& exception, TaskObject* taskObject, int what) override;
    // WaitIndicatorHost: the platform view draws the indicator.
    void setWaitIndicatorVisible(bool visible, double delaySeconds) override;
    void setWaitIndicatorMessageVisible(bool visible) override;
    void setWaitIndicatorMessage(const String& text) override;
    void setWaitIndicatorProgressBarVisible(bool visible) override;
    void setWaitIndicatorProgressValue(float value) override;
    // FrameEngine.
    void setView(FrameView* view) override { setPlatformView(view); }
    void onDropFiles(const std::vector<File>& files) override {}
    void onBeforeDraw() override { onPreDraw(); }
    void onAfterDraw() override { onPostDraw(); }
    bool isPointerInputAccepted(HWND window, WPARAM wParam, LPARAM lParam) override { return true; }

private:
    struct KeyRecord {
        int value = 0;
        bool swallowed = false;
    };

    void settleGestureTransition();
    // Permission, the back swipe's turn, then the held pointers of the event to the view.
    template <typename GestureCall, typename ViewCall>
    void deliverPointers(const PointerInformation& pointers, GestureCall offerToGesture, ViewCall deliver);
    std::unique_ptr<Transition> makeTransition(int type) const;
    Rectangle getViewRectangle() const;
    void configureTransition(Transition* transition, EngineView* from, EngineView* to, bool forward);
    void refreshInputFlag();
    void closeErrorAlert();
    void deleteView(std::unique_ptr<EngineView> view, bool later);
    std::unique_ptr<EngineView> takeView(EngineView* view);
    // Every held pointer with the platform's flag bits cleared and the modifier bits applied.
    void buildHeldPointerList(PointerInformation* out);
    double nextDeferralStamp();
    int matchGestureRecords(const PointerInformation& pointers, int* matches) const;
    bool isGestureRecordPressed(int index) const;
    void writeStateRecord(DataOutputStream* out);
    void restoreCurrentEntry(int savedIndex, ExecutionStateType savedState, bool savedDrawStarted, DataInputStream* in);
    void applyDisplayState(bool on);
    // The top-level window the platform view sits in; null without a view.
    HWND getFrameWindow() const;
    static void releaseThemeValues();
    // The application's version code: a record of another version is not read.
    static int32_t stateVersion();

    FrameView* platformView = nullptr;
    bool initialized = false;
    ExecutionStateType executionState = kStateStopped;
    bool drawStarted = false;
    bool initializationMode = true;
    int frameNumber = 0;
    Vector viewPosition;
    Vector viewSize;
    int themeVariant = 0;
    std::vector<std::unique_ptr<ViewInformation>> viewStack;
    EngineView* currentView = nullptr;
    // Borrowed once started: the animation manager owns a running transition; a
    // finger-driven one that was never started is owned here.
    Transition* transition = nullptr;
    std::unique_ptr<Transition> ownedTransition;
    std::vector<std::unique_ptr<EngineView>> viewsToDelete;
    // Views taken off the stack whose change has not finished yet (a pop's transition).
    std::vector<std::unique_ptr<EngineView>> detachedViews;
    float safeAreaInsets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    double pointerCancelTime = 0.0;
    double pointerResumeTime = 0.0;
    double lastDeferralStamp = 0.0;
    int interactionDisableCounters[2] = {0, 0};
    int displayOnCounter = 0;
    int windowResizableCounter = 1;
    bool viewFlag = false;

    int popGestureState = 0;
    int gestureRecordCount = 0;
    int gesturePressCounter = 0;
    int gesturePointerTotal = 0;
    Vector gestureStartPoint;
    int gestureTrackedIndex = -1;
    double gestureStartTime = 0.0;
    PointerPosition gestureRecords[kGestureRecords];
    bool popGestureBusy = false;
    bool viewSwipePossible = false;

    std::unique_ptr<EngineMessageTipControl> messageTip;
    std::unique_ptr<AnimationManager> animationManager;
    std::unique_ptr<FrameRateCounter> frameRateCounter;
    std::unique_ptr<BreloWaitIndicator> waitIndicator;
    std::unique_ptr<ClipboardManager> clipboardManager;
    std::unique_ptr<ScreenInformation> screenInformation;
    bool shareDialogShown = false;
    FileShareDialogEventListener* shareListener = nullptr;
    std::unique_ptr<MediaManager> mediaManager;
    std::unique_ptr<PermissionManager> permissionManager;
    bool errorShown = false;
    std::unique_ptr<AlertBox> errorAlert;
    bool inputEnabled = true;
    int activeHeldPointers = 0;
    std::unordered_map<int, PointerPosition> heldPointers;
    std::unordered_map<int, KeyRecord> keysDown;
    bool pointerEventBusy = false;
    bool keyEventBusy = false;
    int cacheSuppressionCounter = 0;
    int extraInsetFlag = 1;
    int auxiliaryValue = -1;
};

}  // namespace brelo

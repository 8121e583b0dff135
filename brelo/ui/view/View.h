#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "brelo/component/ComponentView.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/runtime/EngineView.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/ControlFocusHost.h"
#include "brelo/ui/control/EditableTextHost.h"
#include "brelo/component/GestureTouchEventListener.h"
#include "brelo/ui/view/CommandListener.h"
#include "brelo/ui/view/KeyCodeType.h"
#include "brelo/ui/view/TitleBarEventListener.h"
#include "brelo/ui/view/ViewData.h"
#include "brelo/ui/view/ViewWindow.h"

namespace brelo {

class CommandManager;
class PointerInformation;
class Timer;
class Toolbar;
class ViewCommandSelector;
class ViewKeyEventListener;

// What the screen keeps of one tracked pointer slot; it outlives the pointer until the
// slot is reused or a new gesture begins, so that deferred releases and clicks still
// find their data.
struct PointerRecord {
    static constexpr int kButtonCount = 5;

    int orderIndex = -1;
    bool active = false;
    // The sample being dispatched while a handler runs for this pointer.
    const PointerPosition* currentPosition = nullptr;
    double lastEventTime = 0.0;
    double beginPositionTime = 0.0;
    int pressRank = -1;
    int lastPressRank = -1;
    std::array<Weak<Component>, kButtonCount> clickTargets;
    std::array<double, kButtonCount> clickTimes{};
    Vector tapPressLocation{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    Vector tapReleaseLocation{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    double tapPressTime = 0.0;
    double tapReleaseTime = 0.0;
    bool releaseDeferred = false;
    PointerPosition endPosition;
    PointerPosition lastPosition;

    void reset() { *this = PointerRecord(); }
};

// The root control of one screen. The engine stacks views and drives the current one: it
// hands it pointer batches, keys and lifecycle calls and draws it each frame. A view owns
// its children, windows, animation manager, long-press timer and command manager; it
// tracks up to ten pointers, delivers pointer events along the component chain under the
// pointing pointer and touch events to one touch target per touch sequence, recognises
// taps, double taps, multi-finger taps and long presses, keeps the keyboard focus and
// saves and restores the screen's state. Main thread only.
//
// Every component the view points to without owning it (pointer targets, focus
// candidates) is held weakly and repaired when it leaves the view.
class View : public Control,
             public ComponentView,
             public EngineView,
             public ControlFocusHost,
             public EditableTextHost,
             public TitleBarEventListener,
             public TimerEventListener,
             public GestureTouchEventListener,
             public CommandListener {
public:
    static constexpr int kMaxPointers = 10;
    static constexpr int kLongPressTimerId = 1;
    static constexpr int kPrimaryButtonBit = 0x1;
    static constexpr int kButtonBits = 0x1F;

    // Touch and tap limits, in seconds and points.
    static constexpr double kMultiFingerTapInterval = 0.3;
    static constexpr float kMultiFingerTapSlop = 7.5f;
    static constexpr int kMultiFingerTapMaxPresses = 10;
    static constexpr double kDoubleTapInterval = 0.5;
    static constexpr float kDragHandOffSlop = 5.0f;
    static constexpr float kTwoFingerCloseDistance = 100.0f;
    static constexpr int kDragVertical = 1;
    static constexpr int kDragHorizontal = 2;

    // Lifecycle states.
    static constexpr int kStateStopped = 0;
    static constexpr int kStateStarted = 1;
    static constexpr int kStateForeground = 2;

    // Built-in commands and the framework's conditions.
    static constexpr int kCommandExit = -1;
    static constexpr int kCommandBack = -2;
    static constexpr int kCommandCancel = -3;
    static constexpr int kCommandDone = -4;
    static constexpr int kCommandLeaveFocus = -6;
    static constexpr int kCommandMoveFocusNext = -7;
    static constexpr int kCommandMoveFocusPrevious = -8;
    static constexpr int kCommandEditEndDone = -9;
    static constexpr int kCommandEditEndNext = -10;
    static constexpr int kConditionAlways = -1;
    static constexpr int kConditionCancel = -2;
    static constexpr int kConditionDone = -3;
    static constexpr int kConditionBack = -4;
    static constexpr int kConditionFocus = -5;
    static constexpr int kConditionPopupTable = -6;

    // Theme metrics of the title bar.
    static constexpr int kThemeTitleBarHeight = 100001;
    static constexpr int kThemeTitleBarHeightLandscape = 100002;

    View();
    ~View() override;

    // Component, Control and screen operations.
    void drawCore() override;
    void setAlpha(float value) override;
    AnimationManager* getAnimationManager() const override;
    Component* findComponentAt(const PointerPosition& position, bool multiTouch) override;
    int32_t getLayoutDirection() const override { return layoutDirection; }
    void getAbsolutePosition(Vector& out, float* outRotation) const override;
    float getAbsoluteRotation() const override { return getRotation(); }
    void onThemeChanged(ThemeValueTable* table) override;
    void onLayoutDirectionChanged(int32_t direction) override;
    void drawAfterChildren() override;
    void layoutSubComponents() override;
    Component* getComponent() override { return this; }
    void onComponentRemoved(Component* component) override { onComponentDetached(component); }
    BreloEngine* getEngine() const override { return engine; }
    using Control::getBackgroundColor;

    // Screen structure.
    virtual float getTitleBarHeight();
    // Spacers of a toolbar whose items form a grid of columns, or one column stacked top to
    // bottom when columns is not positive; a null toolbar gets nothing.
    virtual void addToolbarGap(Toolbar* toolbar, int columns, int index, float itemSize, float gap);
    virtual void addToolbarFlexibleSpace(Toolbar* toolbar);
    virtual bool executeAnimations();
    virtual void clearAnimations();
    virtual bool moveFocus(int step);
    virtual void onComponentDetached(Component* component);

    // Per-pointer handlers; slots are record slots, not order indexes.
    virtual void handlePointerBegin(int slot, const PointerPosition& position, double time);
    virtual void handlePointerMove(int slot, const PointerPosition& position, int movedCount, double time);
    virtual void handleTwoPointerMove(const PointerInformation& info, const std::array<int, kMaxPointers>& map,
                                      int order0, int order1, double time);
    virtual void handleOnePointerOfTwoMove(const PointerInformation& info, const std::array<int, kMaxPointers>& map,
                                           int order0, int order1, double time);
    virtual void handlePointerUpdate(int slot, const PointerPosition& position, double time);
    virtual void handlePointerScroll(int slot, const PointerPosition& position, const Vector& delta, double time);
    virtual void releasePointerButtons(int slot, const PointerPosition& position, double time);
    virtual void cancelPointerButtons(int slot, const PointerPosition& position, double time);
    virtual void removeEndedPointers(const std::array<int, kMaxPointers>& orderMap, double time, bool notify);
    virtual void handlePointerPress(int slot, const PointerPosition& position, PointerButtonType button, double time);
    virtual void handlePointerRelease(int slot, const PointerPosition& position, PointerButtonType button,
                                      double time);
    virtual void handlePointerCancel(int slot, const PointerPosition& position, PointerButtonType button,
                                     double time);

    // Windows.
    virtual ViewWindow* findOutsideTapWindow(const Vector& point);
    virtual bool closeOutsideTapWindow(const Vector& point);
    virtual bool canCloseByOutsideTap(ViewWindow* window, const Vector& point) { return true; }
    virtual void handleComponentRemoved(Component* component);
    virtual void deleteAllWindows();
    virtual void detachAllComponents();
    virtual void layoutWindow(ViewWindow* window);
    virtual bool canSaveWindow(ViewWindow* window) = 0;
    virtual String getWindowClassName(ViewWindow* window) = 0;
    virtual std::unique_ptr<ViewWindow> createWindow(const String& className) = 0;
    virtual void onWindowRestored(ViewWindow* window) {}
    virtual bool cancelWindow(ViewWindow* window, bool animated);
    virtual bool doneWindow(ViewWindow* window, bool animated);
    virtual std::unique_ptr<ViewData> createViewData(int type) = 0;
    // The wait indicator class lives with the windows; screens supply it.
    virtual std::unique_ptr<ViewWaitIndicator> createWaitIndicator() { return nullptr; }
    // The title bar class lives with the composite controls; screens supply it.
    virtual std::unique_ptr<Control> createTitleBarControl() { return nullptr; }

    // Change hooks.
    virtual void onSafeAreaInsetsChanged() {}
    virtual void onEngineFlagChanged() {}
    virtual void onFocusCandidateAdded(Control* control) {}
    virtual void onFocusCandidateRemoved(Control* control) {}
    virtual void onWebViewControlRegistered(Control* control) {}
    virtual void onWebViewControlUnregistered(Control* control) {}

    // Commands.
    virtual void setUpCommands();
    virtual std::unique_ptr<ViewCommandSelector> createCommandSelector();
    virtual int getCommandStateOverride(int command, int condition, int trigger) { return 0; }
    virtual bool executeCommandOverride(int command, int condition, int trigger) { return false; }
    virtual void executeCommand(int command, int condition, int trigger);
    virtual int getExitCommandState();
    virtual void executeExitCommand();
    virtual int getBackCommandState();
    virtual void executeBackCommand();
    virtual int getCancelCommandState();
    virtual void executeCancelCommand();
    virtual int getDoneCommandState();
    virtual void executeDoneCommand();
    virtual int getFocusCommandState(int command, int condition);
    virtual void executeFocusCommand(int command, int condition);

    virtual PointerPosition getPointerPosition(const PointerPosition* array, int index) const { return array[index]; }
    virtual bool allowsLongPress(const PointerPosition& position) { return true; }
    virtual void stopLongPressTimer();
    virtual bool keepsLongPressState(const PointerPosition& position, int remainingPresses) {
        return remainingPresses != 0;
    }

    // Engine and screen state.
    bool beginDraw() override;
    void endDraw() override;
    virtual void setEngine(BreloEngine* value) override { engine = value; }
    virtual CommandManager* getCommandManager() const { return commandManager.get(); }
    virtual Control* getContentControl() const;
    virtual void setContentControl(std::unique_ptr<Control> control);
    virtual void setLayoutDirection(int direction);
    virtual bool getEngineFlag() const { return engineFlag; }
    virtual void setEngineFlag(bool value);
    virtual bool isInputReady() const { return inputReady; }
    virtual void setInputReady(bool value) { inputReady = value; }
    virtual bool isInForeground() const { return lifecycleState == kStateForeground; }
    virtual int getLifecycleState() const { return lifecycleState; }
    virtual bool isDrawingEnabled() const { return drawingEnabled; }
    virtual bool isAttached() const { return attached; }
    virtual bool isFinishing() const { return finishing; }
    virtual void finish(int code, std::unique_ptr<ViewData> data);
    virtual bool hasFailed() const { return failed; }
    virtual ViewData* getViewData() const { return viewData.get(); }
    virtual void setViewData(std::unique_ptr<ViewData> data);
    virtual std::unique_ptr<ViewData> takeViewData() { return std::move(viewData); }
    virtual ViewData* getResultData() const { return resultData.get(); }
    virtual std::unique_ptr<ViewData> takeResultData() { return std::move(resultData); }
    virtual int getResultCode() const { return resultCode; }
    virtual void onBeforeFrame() {}
    virtual void onAfterFrame() {}

    // Title bar and safe area.
    virtual void createTitleBar(std::unique_ptr<Component> item);
    virtual void removeTitleBar();
    virtual Control* getTitleBar() const;
    virtual float getSafeAreaInset(int edge) const;
    void setSafeAreaInsets(float top, float right, float bottom, float left) override;
    virtual void setSafeAreaInsets(float top, float horizontal, float bottom);
    virtual void setSafeAreaInsets(float vertical, float horizontal);
    virtual void setSafeAreaInsets(float all);
    virtual void setSafeAreaInset(int edge, float value);
    virtual Rectangle getSafeAreaRectangle();

    // Windows.
    virtual void setModalWindow(std::unique_ptr<ViewWindow> window, int animationType);
    virtual ViewWindow* getModalWindow() const { return modalWindow.get(); }
    ViewWindow* openWindow(std::unique_ptr<ViewWindow> window, int animationType) override;
    virtual std::unique_ptr<ViewWindow> closeTopWindow(bool animated);
    std::unique_ptr<ViewWindow> removeWindow(ViewWindow* window) override;
    virtual void closeAllWindows(bool animated);
    virtual void bringFloatingWindowToFront(ViewWindow* window);
    virtual ViewWindow* getTopWindow() const;
    virtual Rectangle getSafeContentRectangle();
    virtual float getSafeContentWidth();
    virtual float getSafeContentHeight();
    virtual bool hasWindow();
    virtual void cancelTopWindow(bool animated);
    virtual void doneTopWindow(bool animated);
    virtual bool isWaitIndicatorShown() const;
    virtual ViewWaitIndicator* showWaitIndicator(bool delayed);
    virtual void closeWaitIndicator(ViewWaitIndicator* window, bool animated);
    virtual void layoutWindows();
    virtual void layoutFloatingWindows();
    // The area that holds floating windows; screens without floating windows keep it empty.
    virtual Rectangle getFloatingWindowArea() { return Rectangle(); }
    // The area a floating window of that size may move in.
    virtual Rectangle getFloatingWindowAreaFor(Component* window, const Vector& size) {
        return getFloatingWindowArea();
    }

    // Pointer batches from the engine.
    virtual void resetPointers();
    void beginPointers(const PointerInformation& info, double time) override;
    void movePointers(const PointerInformation& info, double time) override;
    void updatePointers(const PointerInformation& info, double time) override;
    void scrollPointers(const PointerInformation& info, const Vector& delta, double time) override;
    void endPointers(const PointerInformation& info, double time) override;
    void cancelPointers(const PointerInformation& info, double time) override;
    // Cancels every tracked pointer; inside a batch the cancellation waits for its end.
    void cancelCurrentPointers() override;

    // Keys.
    virtual bool isKeyInputBlocked(KeyCodeType key, double time);
    virtual bool keyDown(KeyCodeType key, double time);
    virtual bool keyPress(KeyCodeType key, int repeatCount, double time);
    virtual bool keyUp(KeyCodeType key, int repeatCount, double time);
    virtual bool keyCancel(KeyCodeType key, int repeatCount, double time);
    virtual void clearPressedKeys();

    // State and lifecycle.
    void restoreState(DataInputStream* in) override;
    virtual void closeAllWindowsForTermination();
    virtual void onStateRestored(DataInputStream* in);
    virtual void prepareToSaveState();
    void saveState(DataOutputStream* out) override;
    virtual void onDrawingStarted();
    virtual void onDrawingStopped();
    void onEnteredBackground() override;
    virtual void onStopped();
    virtual void onStarted();
    void onEnteredForeground() override;
    virtual void onAttached();
    virtual void onDetached();
    virtual bool canStartPopViewGesture(const Vector& point);
    virtual void onFatalError(const Exception& exception) { failed = true; }
    virtual bool isLargeScreenSize(const Vector& size) const;
    bool isLargeScreen() const override { return isLargeScreenSize(getSize()); }

    // Focus and web views.
    void addFocusCandidate(Control* control) override;
    void removeFocusCandidate(Control* control) override;
    virtual void registerWebViewControl(Control* control);
    virtual void unregisterWebViewControl(Control* control);
    virtual int getWebViewControlCount() const { return static_cast<int>(webViewControls.size()); }
    void setFocusedControl(Control* control) override;
    void clearFocusedControl(Control* control) override;
    Control* getFocusedControl() const override;
    virtual void updateTopWindowMarks();
    virtual void onFloatingWindowsChanged() {}

    // Commands and listeners.
    virtual bool isCommandAllowed(int command, int condition, int trigger);
    virtual int getCommandState(int command, int condition, int trigger);
    virtual bool isConditionMet(int condition, bool* unrecognised);
    virtual void addViewListener(ViewKeyEventListener* listener);
    // Keys that an editing text box keeps from the screen reach its commands here.
    bool executeKeyCommand(int keyCombination, int trigger) override;
    void releaseCommandKey(KeyCodeType key, int repeatCount, double time) override;
    virtual void removeViewListener(ViewKeyEventListener* listener);
    virtual Color getClearColor() const { return Color(191, 191, 191, 255); }
    virtual Color getEngineColor() const { return Color(0, 0, 0, 255); }

    // The listeners the view is: its long-press timer, its multi-finger taps, its commands.
    void onTimerStart(Timer* timer) override {}
    void onTimerStop(Timer* timer) override {}
    void onTimerElapsed(Timer* timer) override;
    bool onGestureTouch(int gesture) override;
    void onCommand(CommandManager* manager, int commandId, int condition, int trigger) override;
    CommandState getCommandState(CommandManager* manager, int commandId, int condition, int trigger) override;

    // The engine's names for the screen's operations.
    void getBackgroundColor(Color* out) const override { *out = getClearColor(); }
    void setRightToLeft(bool rightToLeft) override { setLayoutDirection(rightToLeft ? 1 : 0); }
    void setViewFlag(bool on) override { setEngineFlag(on); }
    void getContentInsets(Rectangle* out) override { *out = getSafeAreaRectangle(); }
    void refreshLayout() override { relayoutStackWindows(); }
    int getForegroundState() const override { return lifecycleState; }
    void onEnteringForeground() override { onStarted(); }
    void onEnteringBackground() override;
    bool isDrawStarted() const override { return drawingEnabled; }
    void onDrawStart() override { onDrawingStarted(); }
    void onDrawEnd() override { onDrawingStopped(); }
    bool isShown() const override { return attached; }
    void onAppear() override { onAttached(); }
    void onDisappear() override { onDetached(); }
    void onKeyDown(KeyCodeType key, double time) override { keyDown(key, time); }
    bool onKeyPress(KeyCodeType key, int value, double time) override { return keyPress(key, value, time); }
    bool onKeyUp(KeyCodeType key, int value, double time) override { return keyUp(key, value, time); }
    void onKeyCancel(KeyCodeType key, int value, double time) override { keyCancel(key, value, time); }
    void initializeState(DataInputStream* state, bool restoring) override;
    void prepareStateSave() override { prepareToSaveState(); }
    void closeWindows() override { closeAllWindowsForTermination(); }
    bool canStartBackSwipe(const Vector& location) override { return canStartPopViewGesture(location); }
    void onException(const Exception& exception) override { onFatalError(exception); }
    void requestClose(int result) override { finish(result, nullptr); }
    bool isReadyForShareResult() const override { return true; }

    // Component chains and the notifications built on them.
    using Notification = std::function<bool(Component*, int, const PointerPosition&, double)>;
    static void buildComponentChain(Component* target, std::vector<Component*>& chain, std::vector<Vector>& offsets);
    void notifyFromTargetToRoot(Component* target, int slot, const PointerPosition& position, double time,
                                Component* stop, const Notification& notification);
    void notifyFromRootToTarget(Component* target, int slot, const PointerPosition& position, double time,
                                Component* stop, const Notification& notification);
    static Component* findCommonAncestor(Component* a, Component* b);
    void notifyPointerEnter(Component* target, int slot, const PointerPosition& position, double time,
                            Component* stop);
    void notifyPointerLeave(Component* target, int slot, const PointerPosition& position, double time,
                            Component* stop);
    void notifyTouchEnter(Component* target, const PointerPosition& position, double time, Component* stop);
    void notifyTouchLeave(Component* target, const PointerPosition& position, double time, Component* stop);
    void notifyPointerPressToPointedTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                           double time);
    void notifyPointerReleaseToPointedTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                             double time);
    void notifyPointerClickToPointedTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                           double time);
    void notifyPointerDoubleClickToTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                          double time);
    void notifyPointerCancelToPointedTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                            double time);
    void notifyPointerMoveToPointedTarget(int slot, const PointerPosition& position, double time);
    void notifyPointerUpdateToPointedTarget(int slot, const PointerPosition& position, double time);
    void notifyPointerScrollToPointedTarget(int slot, const PointerPosition& position, const Vector& delta,
                                            double time);
    void updatePointedTarget(const PointerPosition& position, double time);
    void updateEnteredComponent(Component* newTarget, const PointerPosition& position, double time);

    // Touch sequence helpers; screens call the three touch-target operations too.
    void pressTouchTarget(const PointerPosition& position, double time, uint64_t count);
    void cancelTouchTarget(const PointerPosition& position, double time, uint64_t count);
    void moveTouchTarget(const PointerPosition& position, double time);
    bool isMultiFingerTapPending() const;
    static double getMultiFingerTapInterval() { return kMultiFingerTapInterval; }
    int matchPointerIds(const PointerInformation& info, int count, int expectedCount,
                        const std::array<PointerPosition, kMaxPointers>& known,
                        std::array<int, kMaxPointers>& out) const;

    // Windows and focus beyond the virtual operations.
    bool isWindowAvailable(ViewWindow* window) const override;
    bool hasWindowOtherThan(ViewWindow* window) const;
    bool hasOpenWindow(ViewWindow* window) const;
    bool isAnyWindowBlocking() const;
    std::unique_ptr<ViewWindow> closeWindowNow(ViewWindow* window);
    ViewWindow* getLastWindow() const;
    ViewWindow* getTopNonDismissableWindow() const;
    ViewWindow* getTopModalBarWindow() const;
    std::unique_ptr<ViewWindow> recreateWindow(ViewWindow* window,
                                               const std::function<std::unique_ptr<ViewWindow>()>& factory,
                                               bool skipCheck, bool keepOld);
    void collectFocusableControls(std::vector<Control*>& out, Control* focused);
    void relayoutStackWindows();
    const std::vector<Control*> getFocusCandidates() const;
    size_t getWindowCount() const { return windowStack.size(); }
    size_t getFloatingWindowCount() const { return floatingWindows.size(); }
    ViewWaitIndicator* getWaitIndicator() const { return waitIndicator.get(); }
    ViewCommandSelector* getCommandSelector() const { return commandSelector.get(); }

    // Read access for the screens and the tests.
    int getPointerCount() const { return pointerCount; }
    int getPressCount() const { return pressCount; }
    int getBegunCount() const { return begunCount; }
    int getPointingSlot() const { return pointingSlot; }
    int getPrimarySlot() const { return primarySlot; }
    int getButtonPressCount() const { return buttonPressCount; }
    int getSlotOfOrder(int order) const { return slotOfOrder[static_cast<size_t>(order)]; }
    const PointerRecord& getRecord(int slot) const { return records[static_cast<size_t>(slot)]; }
    const PointerPosition& getStoredPosition(int order) const { return positions[static_cast<size_t>(order)]; }
    Component* getPointedTarget() const { return pointedTarget.get(); }
    Component* getTouchTarget() const { return touchTarget.get(); }
    Component* getTouchEnteredComponent() const { return touchEnteredComponent.get(); }
    bool getIsMultiTouch() const { return isMultiTouch; }
    bool getIsLongPressFired() const { return isLongPressFired; }
    int getDragDirection() const { return dragDirection; }
    Timer* getLongPressTimer() const { return longPressTimer.get(); }
    double getLastDrawTime() const { return lastDrawTime; }

private:
    // Marks a slot's sample in flight while its handlers run, on every path out.
    struct InFlightScope {
        InFlightScope(PointerRecord& record, const PointerPosition* sample) : record(record) {
            record.currentPosition = sample;
        }
        InFlightScope(const InFlightScope&) = delete;
        InFlightScope& operator=(const InFlightScope&) = delete;
        ~InFlightScope() { record.currentPosition = nullptr; }
        PointerRecord& record;
    };

    static Weak<Component> weakOf(Component* component) {
        return component != nullptr ? component->getWeak<Component>() : Weak<Component>();
    }
    PointerPosition storedSample(int slot) const;
    PointerPosition translatedTo(const PointerPosition& sample, Component* target) const;
    PointerPosition withPrimary(PointerPosition sample, bool on) const;
    // The sample of a slot for enter and leave walks; false when the slot gives none.
    bool sampleForSlot(int slot, const PointerPosition* argument, PointerPosition& out) const;
    void abandonTap(double sampleTime, double time);
    bool recognizeMultiFingerTap(int slot, const PointerPosition& position, double time);
    void flushDeferredReleases(double sampleTime, double time);
    void updateTouchEnteredComponent(const PointerPosition& position, double time);
    bool handOffDrag(const PointerPosition& position, double time, const PointerPosition& pressSample,
                     double lastEventTime, Vector& origin, bool keepEnteredComponents);
    void handleLongPressTimer();
    void twoPointerMove(const PointerInformation& info, const std::array<int, kMaxPointers>& map, int order0,
                        int order1, double time, bool bothInBatch);
    void finishBatch();
    void endOrCancelPointers(const PointerInformation& info, double time, bool cancel);
    Component* hitWindow(ViewWindow* window, const Vector& point, bool multiTouch);
    void forEachWindow(const std::function<void(ViewWindow*)>& action);
    void restoreFields(DataInputStream* in);
    bool isAffected(Component* reference, Component* removed) const;
    Component* receivingComponent() const;

    // Engine and lifecycle.
    BreloEngine* engine = nullptr;
    int lifecycleState = kStateStopped;
    bool attached = false;
    bool drawingEnabled = false;
    bool inDraw = false;
    double lastDrawTime = 0.0;
    bool finishing = false;
    int resultCode = -1;
    std::unique_ptr<ViewData> resultData;
    std::unique_ptr<ViewData> viewData;
    bool failed = false;
    bool inputReady = false;
    int layoutDirection = 0;
    bool engineFlag = false;
    bool destroying = false;

    // Screen layout.
    std::unique_ptr<std::array<float, 4>> safeAreaInsets;
    Weak<Component> titleBar;
    Weak<Component> contentControl;

    std::unique_ptr<AnimationManager> animationManager;

    // Pointers.
    std::array<PointerPosition, kMaxPointers> positions{};
    std::array<int, kMaxPointers> slotOfOrder{};
    std::array<PointerRecord, kMaxPointers> records{};
    int pointerCount = 0;
    int pressCount = 0;
    int begunCount = 0;
    int pointingSlot = -1;
    Weak<Component> pointedTarget;
    bool cancelRequested = false;
    bool cancelling = false;

    // Touches.
    Weak<Component> touchTarget;
    int dragDirection = 0;
    Weak<Component> touchEnteredComponent;
    bool isMultiTouch = false;
    bool isDragDecided = false;
    Vector pressOrigin;
    int primarySlot = -1;
    Weak<Component> lastTapTarget;
    double lastTapTime = 0.0;
    std::unique_ptr<Timer> longPressTimer;
    bool isLongPressFired = false;
    bool isTapPending = false;
    double tapStartTime = 0.0;
    int tapPressCount = 0;
    int tapReleaseCount = 0;
    Weak<Component> outsideTapWindow;
    Weak<Component> firstHitComponent;
    int buttonPressCount = 0;

    // Windows, focus and web views.
    std::vector<std::unique_ptr<ViewWindow>> windowStack;
    std::vector<std::unique_ptr<ViewWindow>> floatingWindows;
    std::unique_ptr<ViewWindow> modalWindow;
    std::unique_ptr<ViewWaitIndicator> waitIndicator;
    std::deque<std::unique_ptr<ViewWaitIndicator>> waitingIndicators;
    std::vector<Weak<Component>> focusCandidates;
    Weak<Component> focusedControl;
    std::vector<Weak<Component>> webViewControls;

    // Keys and commands.
    std::unique_ptr<CommandManager> commandManager;
    std::unique_ptr<ViewCommandSelector> commandSelector;
    std::vector<ViewKeyEventListener*> viewListeners;
};

}  // namespace brelo

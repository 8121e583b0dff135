#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/component/AnimationListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/PanelWindow.h"
#include "brelo/ui/view/ViewWindow.h"
#include "brelo/ui/window/AbsWindowEventListener.h"

namespace brelo {

class Animation;
class View;

// The base of every window. A window is a control outside the component tree of its
// screen: the screen owns it in one of its window lists, lays it out, draws it over its own
// controls and routes touches to it. The window adds its opening and closing animations
// and closing state, the listeners that hear about its life, the flags by which the screen
// decides who receives touches, a content control and its saved state. Main thread only.
class AbsWindow : public Control, public AnimationListener, public virtual ViewWindow, public PanelWindow {
public:
    // Window bits of the component flags word.
    // A touch that begins outside the top window is given to it (popups close on it).
    static constexpr uint32_t kFlagOutsideTouch = 0x200000;
    // Cleared at construction; no window behaviour reads it.
    static constexpr uint32_t kFlagSpare = 0x400000;
    // Skipped as top window, by the animated close-all and by the floating-window hit test.
    static constexpr uint32_t kFlagExcluded = 0x800000;
    // While the top window has it, a touch outside the top window reaches nothing.
    static constexpr uint32_t kFlagModal = 0x1000000;
    static constexpr uint32_t kFlagMessageStyle = 0x2000000;

    // Animation types of showWindow and of the close animation.
    static constexpr int kAnimationSlide = kShowMove;
    static constexpr int kAnimationFade = kShowFade;
    static constexpr int kAnimationRiseAndFade = kShowMoveAndFade;
    // Durations are the single-precision values, widened.
    static constexpr double kMoveDuration = static_cast<double>(0.1f);
    static constexpr double kFadeDuration = static_cast<double>(0.2f);
    static constexpr float kRiseDistance = 32.0f;
    static constexpr double kMoveEaseParameter = 1.25;
    // A saved state whose geometry is not made of numbers.
    static constexpr uint64_t kErrorDamagedState = 0x0001000200000000ULL;

    explicit AbsWindow(View* view);
    AbsWindow(View* view, int32_t id);
    ~AbsWindow() override;

    // Listeners are held weakly; a listener is in the list at most once.
    void addEventListener(const Weak<AbsWindowEventListener>& listener);
    void removeEventListener(const Weak<AbsWindowEventListener>& listener);
    // Appends without the duplicate test: hands a window's listeners to its replacement.
    void addEventListeners(const std::vector<Weak<AbsWindowEventListener>>& listeners);
    const std::vector<Weak<AbsWindowEventListener>>& getEventListeners() const { return eventListeners; }
    void fitToOwnView();
    // Replaces (and deletes) the content control; empty when none is given.
    Weak<Control> setContentControl(std::unique_ptr<Control> control);
    Control* getContentControl() const { return contentControl.get(); }
    int getOpenAnimationType() const { return openAnimationType; }

    virtual double getOpenAnimationDuration(int type);
    virtual double getCloseAnimationDuration(int type);
    // Null for a type without closing animation.
    virtual std::unique_ptr<Animation> createCloseAnimation();
    virtual void fitToView(View* view);
    // Application windows size themselves to the view's window area here.
    virtual bool fitToSize(Vector size) { return false; }
    // Mode 1 keeps the window inside the area's right edge, mode 2 inside its left edge;
    // an empty area is filled with the view's usable rectangle.
    virtual void fitHorizontally(int mode, float margin, Vector& position, Vector& size, Rectangle& area);
    virtual bool getIsViewPortrait() const;
    virtual bool getIsCancelable() const { return true; }
    virtual bool getIsBlockingFloatingWindows() const { return true; }
    virtual bool getIsMessageStyle() const { return hasFlag(kFlagMessageStyle); }
    virtual void setIsMessageStyle(bool value) { setFlag(kFlagMessageStyle, value); }
    virtual bool getIsClosing() const { return closing; }
    // The screen takes the window out of its lists and hands back its ownership.
    std::unique_ptr<Component> detachFromView() override;
    // The handler answers the window's gesture-touch questions; held weakly.
    virtual void setGestureHandler(const Weak<GestureTouchEventListener>& handler) { gestureHandler = handler; }
    virtual bool onKeyDown(int keyCode, double time) { return false; }
    virtual bool onKeyPress(int keyCode, int value, double time) { return false; }
    virtual bool onKeyUp(int keyCode, int value, double time) { return false; }
    // Each window class computes its own size and position here.
    virtual void updateLayout() {}
    virtual void requestLayout() { setNeedsLayout(true); }
    virtual void setCloseAnimationType(int type) { closeAnimationType = type; }
    virtual int getCloseAnimationType() const { return closeAnimationType; }
    void notifyClose() override;
    virtual void notifyFinishOpening();
    virtual void notifyFinishClosing();
    // Hands the window back when it is out of its screen by the time this returns; empty
    // while an animation will delete it, or when nothing happened.
    std::unique_ptr<ViewWindow> close(bool animated) override;
    void showWindow(int type) override;
    virtual void notifyAddedToView();
    virtual void onOpenAnimationFinished(int type) {}
    virtual void onCloseAnimationFinished(int type) {}
    virtual bool getIsOpenAnimationRunning() const;
    virtual bool getIsCloseAnimationRunning() const;
    void notifyForcedToClose() override;
    // Throws the framework's Exception for a record cut short or one whose geometry is not
    // finite; the window is then left as it was.
    virtual void restoreState(DataInputStream* in);
    void saveState(DataOutputStream* out) override;

    // Control, Component and listener operations.
    bool isWindow() const override { return true; }
    void clearEventListeners() override { eventListeners.clear(); }
    void onAnimationEnded(Animation* animation) override;
    bool onGestureTouch(int gesture) override;

    // The screen's view of the window.
    Control* getControl() override { return this; }
    bool isClosedByOutsideTap() const override { return hasFlag(kFlagOutsideTouch); }
    bool isPassive() const override { return hasFlag(kFlagExcluded); }
    bool isInputBlocking() const override { return hasFlag(kFlagModal); }
    bool isFloating() const override { return false; }
    void onOpened() override { notifyAddedToView(); }
    bool isClosing() const override { return getIsClosing(); }
    bool isCloseAnimationRunning() const override { return getIsCloseAnimationRunning(); }
    void notifyFinish() override { notifyFinishClosing(); }
    bool canUserClose() const override { return getIsCancelable(); }
    bool isBlocking() const override { return getIsBlockingFloatingWindows(); }
    void layoutWindow() override { updateLayout(); }
    bool onWindowKeyDown(KeyCodeType key, double time) override { return onKeyDown(key, time); }
    bool onWindowKeyPress(KeyCodeType key, int repeatCount, double time) override {
        return onKeyPress(key, repeatCount, time);
    }
    bool onWindowKeyUp(KeyCodeType key, int repeatCount, double time) override {
        return onKeyUp(key, repeatCount, time);
    }
    // Rebuilt or restored with its screen, a window reads the same state.
    void restoreState(DataInputStream* in, bool rebuilt) override { restoreState(in); }

    // What a panel asks of the window it is the content of: the base window has no layout
    // types of its own.
    int getLayoutType(ComponentView* view) override { return kLayoutTypeNone; }
    ComponentView* getWindowView() const override { return getView(); }

protected:
    // Tells every live listener, in order; a listener may change the list meanwhile.
    template <typename Notification>
    void forEachListener(Notification notify);
    // The view as the screen it is; null without one.
    View* getScreen() const;
    // For closes whose end a subclass's own animation completes.
    void setIsClosing(bool value) { closing = value; }
    // The window handed back as the screen's kind of window.
    static std::unique_ptr<ViewWindow> asViewWindow(std::unique_ptr<Component> window);

private:
    void initializeWindow(View* view);
    std::unique_ptr<Animation> createOpenAnimation(int type);
    // The animation of a type, towards the window's place when opening, away from it when
    // closing; null for a type without one.
    std::unique_ptr<Animation> createWindowAnimation(int type, double duration, bool opening);
    // Both directions take the same time for a type.
    static double getAnimationDuration(int type);
    // The height the slide animations move from and to: the view's, or the window's own y.
    float getSlideHeight() const;

    std::vector<Weak<AbsWindowEventListener>> eventListeners;
    bool closing = false;
    int openAnimationType = 0;
    int closeAnimationType = kAnimationSlide;
    Weak<Control> contentControl;
    Weak<GestureTouchEventListener> gestureHandler;
};

template <typename Notification>
void AbsWindow::forEachListener(Notification notify) {
    const std::vector<Weak<AbsWindowEventListener>> listeners = eventListeners;
    for (const Weak<AbsWindowEventListener>& entry : listeners) {
        if (WeakLock<AbsWindowEventListener> listener = entry.lock()) {
            notify(listener.get());
        }
    }
}

}  // namespace brelo

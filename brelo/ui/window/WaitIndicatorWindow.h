#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/thread/TaskObject.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/view/ViewWindow.h"
#include "brelo/ui/window/AbsWindow.h"
#include "brelo/ui/window/WaitIndicatorWindowListener.h"

namespace brelo {

class Animation;
class Button;
class Label;
class NinePatchControl;
class ProgressBar;
class Timer;
class VerticalLayout;
class View;
class WaitIndicator;

// The modal wait window: it covers the whole view, blocks touches to everything below it
// and shows a small dark pane in the middle with a spinner and, on request, a message, a
// progress bar and a cancel button. The view opens it, keeps one current indicator and
// queues further ones. Its setters may be called from any thread: off the main thread
// they post their effect to the main thread in call order. A post that meets the window's
// destruction is dropped, never left queued for a deleted window.
class WaitIndicatorWindow : public AbsWindow,
                            public ViewWaitIndicator,
                            public ButtonBaseEventListener,
                            public TaskObject,
                            public TimerEventListener {
public:
    // Task codes of the setters.
    static constexpr int kTaskMessage = 1;
    static constexpr int kTaskShowMessage = 2;
    static constexpr int kTaskProgressMin = 3;
    static constexpr int kTaskProgressMax = 4;
    static constexpr int kTaskProgressValue = 5;
    static constexpr int kTaskShowProgress = 6;
    static constexpr int kTaskStepProgress = 7;
    static constexpr int kTaskAddProgress = 8;
    static constexpr int kTaskCancelText = 9;
    static constexpr int kTaskShowCancel = 10;
    static constexpr int kTaskCancel = 11;
    static constexpr int kTaskCancelEnabled = 12;

    static constexpr int32_t kIdAppearAnimation = 8192;
    static constexpr int32_t kPaneSprite = 80;
    static constexpr float kPanePadding = 3.0f;
    static constexpr float kSpinnerSize = 48.0f;
    static constexpr float kContentWidth = 108.0f;
    static constexpr float kLineHeight = 24.0f;
    static constexpr float kProgressHeight = 4.0f;
    static constexpr float kCancelHeight = 24.0f;
    static constexpr float kSpinnerSideExtra = 30.0f;
    static constexpr double kAppearFadeDuration = static_cast<double>(0.2f);
    static constexpr double kAppearMoveDuration = static_cast<double>(0.1f);

    // The visible pane: spinner, message, progress bar and cancel button stacked.
    class IndicatorPane : public Control {
    public:
        explicit IndicatorPane(ButtonBaseEventListener* buttonListener);
        ~IndicatorPane() override;

        void updateSize();
        // Wraps a long message over lines as wide as the view allows.
        void fitMessage(float usableWidth);
        void layoutSubComponents() override;

        VerticalLayout* getContentLayout() const { return contentLayout; }
        NinePatchControl* getBackground() const { return background; }
        WaitIndicator* getSpinner() const { return spinner; }
        Label* getMessageLabel() const { return messageLabel; }
        ProgressBar* getProgressBar() const { return progressBar; }
        Button* getCancelButton() const { return cancelButton; }
        bool getIsMultilineMessage() const { return isMultilineMessage; }
        void setIsMultilineMessage(bool value) { isMultilineMessage = value; }

    private:
        void setBottomMargin(Component* child, float value);

        ButtonBaseEventListener* buttonListener;
        VerticalLayout* contentLayout = nullptr;
        NinePatchControl* background = nullptr;
        WaitIndicator* spinner = nullptr;
        Label* messageLabel = nullptr;
        ProgressBar* progressBar = nullptr;
        Button* cancelButton = nullptr;
        bool isMultilineMessage = false;
    };

    explicit WaitIndicatorWindow(View* view);
    ~WaitIndicatorWindow() override;

    // Opening and closing go through the view.
    static Weak<WaitIndicatorWindow> show(View* view, bool delayed);
    static void closeAndReset(Weak<WaitIndicatorWindow>& window);
    static void closeAndRelease(Weak<WaitIndicatorWindow>& window);

    void setEventListener(const Weak<WaitIndicatorWindowListener>& listener) { eventListener = listener; }

    // Any thread.
    void setMessage(const String& text);
    void setIsShowMessage(bool value);
    void setProgressBarMinValue(int value);
    void setProgressBarMaxValue(int value);
    void setProgressBarValue(int value);
    void setIsShowProgressBar(bool value);
    void stepProgressBar();
    void addProgressBarValue(int value);
    void setCancelButtonText(const String& text);
    void setIsShowCancelButton(bool value);
    void setIsCancelButtonEnabled(bool value);

    // Main thread only.
    void setIsMultilineMessage(bool value);
    virtual int getAppearAnimationType() const { return appearAnimationType; }
    void setAppearAnimationType(int type) override { appearAnimationType = type; }
    bool getIsShowCancelButton() const;
    double getAppearDelay() const { return appearDelay; }
    IndicatorPane* getPane() const { return pane; }
    VerticalLayout* getOuterLayout() const { return outerLayout; }
    Timer* getAppearTimer() const { return appearTimer.get(); }

    // The view's wait indicator.
    bool showsCancelButton() const override { return getIsShowCancelButton(); }
    void cancelWait() override;
    void setShowDelay(double seconds) override { appearDelay = seconds; }

    // Window, control and listener operations.
    void updateLayout() override;
    void layoutSubComponents() override;
    void notifyClose() override;
    void notifyFinishClosing() override;
    void showWindow(int type) override;
    void onAnimationEnded(Animation* animation) override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    void onTimerStart(Timer* timer) override {}
    void onTimerStop(Timer* timer) override {}
    void onTimerElapsed(Timer* timer) override;
    void runTask(int code, void* parameter) override;

private:
    // Applies a setter's effect on the main thread, or posts it there.
    void apply(int code, void* parameter);
    void applyNow(int code, void* parameter);
    static void deleteParameter(int code, void* parameter);
    // Drops a text task's parameter from the pending list and frees it.
    void forgetText(int code, void* parameter);
    float usableWidth() const;

    Weak<WaitIndicatorWindowListener> eventListener;
    VerticalLayout* outerLayout = nullptr;
    IndicatorPane* pane = nullptr;
    double appearDelay = 0.0;
    std::unique_ptr<Timer> appearTimer;
    int appearAnimationType = 0;
    Animation* appearAnimation = nullptr;
};

}  // namespace brelo

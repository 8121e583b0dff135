#pragma once

#include <cstdint>
#include <memory>

#include "brelo/component/AnimationListener.h"
#include "brelo/engine/String.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/NinePatchControl.h"

namespace brelo {

class MessageTipBaseListener;
class Timer;

// A short text shown over a screen for a while and then faded out: the timing, the
// placement on the screen and the show and hide states. Subclasses own the text component.
class MessageTipBase : public NinePatchControl, public AnimationListener, public TimerEventListener {
public:
    static constexpr int32_t kDisplayTimerOffset = 100;
    static constexpr int32_t kFadeInOffset = 101;
    static constexpr int32_t kPersistentFadeInOffset = 102;
    static constexpr int32_t kFadeOutOffset = 103;
    static constexpr float kDefaultPadding = 10.0f;
    static constexpr float kDefaultMinimumMargin = 40.0f;
    static constexpr float kSmallDeviceSideMargin = 20.0f;
    static constexpr double kDefaultFadeTime = 0.2;
    static constexpr double kDefaultDisplayTime = 2.0;
    static constexpr int32_t kFrameFirstSpriteId = 303;
    static constexpr float kFrameCornerSize = 12.0f;
    static constexpr float kFrameAlpha = 0.7f;

    enum Position : int {
        kTopCenter = 0,
        kRightCenter = 1,
        kBottomCenter = 2,
        kLeftCenter = 3,
        kCenter = 4,
        kTopLeft = 5,
        kTopRight = 6,
        kBottomLeft = 7,
        kBottomRight = 8,
    };

    explicit MessageTipBase(int suspendsTextureNotification);
    ~MessageTipBase() override;

    virtual void createTextComponent(const String& text) = 0;
    virtual Component* getTextComponent() = 0;
    virtual Vector getTextSize() = 0;
    // False without a screen; otherwise the screen's size and, when asked, its safe area.
    virtual bool getViewBounds(Vector* size, Rectangle* safeArea);
    virtual float getTextWidth() = 0;
    virtual float getTextHeight() = 0;

    void setAlpha(float value) override;
    void drawContent() override;
    void onChangeScreenScale() override;

    void showMessage(const String& text, double fadeInTime, double displayTime, double fadeOutTime, int position);
    void showPersistentMessage(const String& text, double fadeInTime, int position);
    void updateMessage(const String& text, int position);
    void hideMessage(double fadeOutTime);
    void hideImmediately();
    void setMinimumTopMargin(float margin);
    void layoutMessage();

    void onAnimationEnded(Animation* animation) override;
    void onTimerStart(Timer* timer) override {}
    void onTimerStop(Timer* timer) override {}
    void onTimerElapsed(Timer* timer) override;

    float getTipPadding() const { return tipPadding; }
    float getMinimumSideMargin() const { return minimumSideMargin; }
    double getFadeInTime() const { return fadeInTime; }
    double getDisplayTime() const { return displayTime; }
    double getFadeOutTime() const { return fadeOutTime; }
    int getMessagePosition() const { return position; }
    Timer* getDisplayTimer() const { return displayTimer.get(); }

    // Told when the tip starts to hide; not owned.
    MessageTipBaseListener* listener = nullptr;

protected:
    // Runs the steps of construction that call the text component's subclass.
    void initializeMessageTip();

private:
    void endCurrentAnimation();
    void startFade(float from, float to, double duration, int32_t offset);
    void startDisplayTimer();
    void stopDisplayTimer();
    void hide();
    void continueShowing();

    std::unique_ptr<Timer> displayTimer;
    float tipPadding = kDefaultPadding;
    float minimumTopMargin = kDefaultMinimumMargin;
    float minimumBottomMargin = kDefaultMinimumMargin;
    float minimumSideMargin = kDefaultMinimumMargin;
    double fadeInTime = kDefaultFadeTime;
    double displayTime = kDefaultDisplayTime;
    double fadeOutTime = kDefaultFadeTime;
    int position = kTopCenter;
    bool suspendsTextureNotification = false;
};

}  // namespace brelo

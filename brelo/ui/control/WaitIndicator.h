#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class Sprite;
class Timer;

// The small spinning busy control: twelve spinner frames shown in turn, twelve per second.
class WaitIndicator : public Control, public TimerEventListener {
public:
    static constexpr int32_t kFirstFrameSpriteId = 1096;
    static constexpr int kFrameCount = 12;
    static constexpr int kThemeFrameColor = 200001;

    WaitIndicator();
    ~WaitIndicator() override;

    // The indicator's own animation is its spinning, in place of a component animation.
    void startAnimation() override;
    void stopAnimation() override;
    bool isAnimating() const override;
    void setColor(const Color& value);
    Color getColor() const { return color; }

    void layoutSubComponents() override;
    void onTimerStart(Timer* timer) override {}
    void onTimerStop(Timer* timer) override {}
    void onTimerElapsed(Timer* timer) override;

    using Component::getFrame;
    Sprite* getFrame(int index) const { return frames[static_cast<size_t>(index)]; }
    int getCurrentFrame() const { return currentFrame; }
    Timer* getTimer() const { return timer.get(); }

private:
    // Children of the indicator, which owns them through its child list.
    std::array<Sprite*, kFrameCount> frames{};
    int currentFrame = 0;
    Color color;
    std::unique_ptr<Timer> timer;
};

}  // namespace brelo

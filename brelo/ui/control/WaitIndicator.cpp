#include "brelo/ui/control/WaitIndicator.h"

#include <algorithm>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/Timer.h"
#include "brelo/gl/GlState.h"
#include "brelo/sprite/Sprite.h"

namespace brelo {

WaitIndicator::WaitIndicator() {
    ThemeValueTable::getInstance()->getColor(color, kThemeFrameColor);
    for (int i = 0; i < kFrameCount; ++i) {
        auto frame = std::make_unique<Sprite>(kFirstFrameSpriteId + i);
        frame->setVisible(false, false);
        frame->setColor(color);
        frames[static_cast<size_t>(i)] = frame.get();
        addChild(std::move(frame));
    }
    timer = std::make_unique<Timer>(1.0 / kFrameCount, true);
    timer->listener = getWeak<TimerEventListener>();
}

WaitIndicator::~WaitIndicator() {
    while (getChildCount() > 0) {
        removeChild(getChildCount() - 1);
    }
    frames.fill(nullptr);
    timer->stop();
    timer->listener = Weak<TimerEventListener>();
    timer.reset();
}

void WaitIndicator::startAnimation() {
    if (!timer->isRunning()) {
        timer->start();
    }
}

void WaitIndicator::stopAnimation() { timer->stop(); }

bool WaitIndicator::isAnimating() const { return timer && timer->isRunning(); }

void WaitIndicator::setColor(const Color& value) {
    if (value == color) {
        return;
    }
    color = value;
    for (Sprite* frame : frames) {
        frame->setColor(color);
    }
}

void WaitIndicator::onTimerElapsed(Timer* elapsed) {
    if (elapsed != timer.get()) {
        return;
    }
    for (int i = 0; i < kFrameCount; ++i) {
        frames[static_cast<size_t>(i)]->setVisible(i == currentFrame, true);
    }
    currentFrame = (currentFrame + 1) % kFrameCount;
    if (GlState::hasInstance()) {
        GlState::getInstance()->requestRender(1);
    }
}

void WaitIndicator::layoutSubComponents() {
    Control::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    for (Sprite* frame : frames) {
        const float w = frame->getWidth();
        const float h = frame->getHeight();
        // A frame missing from the sprite table has no size to scale.
        if (w <= 0.0f || h <= 0.0f) {
            continue;
        }
        const float scale = std::min(width / w, height / h);
        frame->setSize(w * scale, h * scale, true);
        frame->setPosition((getContentWidth() - w * scale) / 2.0f, (getContentHeight() - h * scale) / 2.0f, true);
    }
}

}  // namespace brelo

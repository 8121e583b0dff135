#include "brelo/runtime/Transition.h"

#include "brelo/runtime/FadeTransition.h"
#include "brelo/runtime/HorizontalCoverTransition.h"
#include "brelo/runtime/HorizontalSlideTransition.h"
#include "brelo/runtime/VerticalCoverTransition.h"
#include "brelo/runtime/VerticalSlideTransition.h"

namespace brelo {

Transition::Transition() = default;

Transition::~Transition() = default;

std::unique_ptr<Transition> Transition::create(int32_t type) {
    switch (type) {
        case kHorizontalSlide:
            return std::make_unique<HorizontalSlideTransition>();
        case kVerticalSlide:
            return std::make_unique<VerticalSlideTransition>();
        case kHorizontalCover:
            return std::make_unique<HorizontalCoverTransition>();
        case kVerticalCover:
            return std::make_unique<VerticalCoverTransition>();
        case kFade:
            return std::make_unique<FadeTransition>();
        default:
            return nullptr;
    }
}

bool Transition::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    if (elapsed >= getDuration()) {
        applyProgress(progressRange.max);
        return true;
    }
    const float p = calculateProgress(elapsed);
    applyProgress((1.0f - p) * progressRange.min + p * progressRange.max);
    return false;
}

void Transition::start(double now) { Animation::start(now); }

void Transition::setProgress(float value) { applyProgress(value); }

void Transition::setRect(const Rectangle& value) {
    if (value == rect) {
        return;
    }
    rect = value;
    onRectChanged(rect);
}

}  // namespace brelo

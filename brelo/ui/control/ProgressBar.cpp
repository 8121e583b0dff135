#include "brelo/ui/control/ProgressBar.h"

#include <algorithm>
#include <limits>

namespace brelo {

ProgressBar::ProgressBar(int32_t id) : Control(id) { initializeProgressBar(); }

ProgressBar::ProgressBar(int32_t id, float x, float y, float width, float height) : Control(id, x, y, width, height) {
    initializeProgressBar();
}

ProgressBar::ProgressBar() { initializeProgressBar(); }

ProgressBar::~ProgressBar() = default;

void ProgressBar::initializeProgressBar() {
    for (int i = 0; i < kPieceCount; ++i) {
        track[static_cast<size_t>(i)].setSpriteId(kTrackFirstSpriteId + i);
        fill[static_cast<size_t>(i)].setSpriteId(kFillFirstSpriteId + i);
    }
    setNeedsLayout(true);
}

void ProgressBar::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    Control::setView(view);
    for (Pieces* pieces : {&track, &fill}) {
        for (Sprite& sprite : *pieces) {
            sprite.setView(view);
        }
    }
}

void ProgressBar::setAlpha(float value) {
    if (value == getAlpha()) {
        return;
    }
    Control::setAlpha(value);
    for (Pieces* pieces : {&track, &fill}) {
        for (Sprite& sprite : *pieces) {
            sprite.setAlpha(getAlpha());
        }
    }
}

void ProgressBar::setIsEnabled(bool enabled) {
    if (enabled == isEnabled()) {
        return;
    }
    Control::setIsEnabled(enabled);
    for (Pieces* pieces : {&track, &fill}) {
        for (Sprite& sprite : *pieces) {
            sprite.setVertexColors(enabled ? nullptr : getDisabledColors().data());
        }
    }
}

void ProgressBar::drawContent() {
    for (Pieces* pieces : {&track, &fill}) {
        for (Sprite& sprite : *pieces) {
            sprite.drawWithCache();
        }
    }
}

void ProgressBar::layoutSubComponents() {
    Control::layoutSubComponents();
    layoutPieces(track, getContentWidth());
    updateFill();
}

void ProgressBar::layoutPieces(Pieces& pieces, float width) {
    const float height = getContentHeight();
    if (width >= 2.0f * kCapWidth) {
        pieces[0].setSize(kCapWidth, height, true);
        pieces[1].setX(kCapWidth, true);
        pieces[1].setSize(width - 2.0f * kCapWidth, height, true);
        pieces[2].setX(width - kCapWidth, true);
        pieces[2].setSize(kCapWidth, height, true);
    } else {
        const float half = width / 2.0f;
        pieces[0].setSize(half, height, true);
        pieces[1].setSize(0.0f, 0.0f, true);
        pieces[2].setX(half, true);
        pieces[2].setSize(width - half, height, true);
    }
}

void ProgressBar::updateFill() {
    // An empty range has no share to show; the fill stays empty rather than dividing by zero.
    const float range = static_cast<float>(maxValue) - static_cast<float>(minValue);
    const float width =
        range > 0.0f ? (static_cast<float>(value) - static_cast<float>(minValue)) * getContentWidth() / range : 0.0f;
    layoutPieces(fill, width);
}

void ProgressBar::setValue(int v) {
    if (v == value) {
        return;
    }
    value = std::max(minValue, std::min(v, maxValue));
    updateFill();
}

void ProgressBar::setMinValue(int v) {
    if (v == minValue) {
        return;
    }
    minValue = std::min(v, maxValue);
    updateFill();
}

void ProgressBar::setMaxValue(int v) {
    if (v == maxValue) {
        return;
    }
    maxValue = std::max(v, minValue);
    updateFill();
}

void ProgressBar::addValue(int n) {
    if (value >= maxValue) {
        return;
    }
    // Widened so that a large step cannot overflow; a negative one may pass below the minimum.
    const long long sum = static_cast<long long>(value) + n;
    value = static_cast<int>(std::max<long long>(std::numeric_limits<int>::min(), std::min<long long>(maxValue, sum)));
    updateFill();
}

void ProgressBar::stepValue() { addValue(step); }

}  // namespace brelo

#include "brelo/ui/control/NinePatchControl.h"

#include <algorithm>
#include <cmath>

namespace brelo {

NinePatchControl::NinePatchControl(int32_t firstSpriteId) : NinePatchControl(firstSpriteId, kDefaultCornerSize) {}

NinePatchControl::NinePatchControl(int32_t firstSpriteId, float cornerSize) {
    for (int i = 0; i < kSpriteCount; ++i) {
        sprites[static_cast<size_t>(i)].setSpriteId(firstSpriteId + i);
    }
    cornerSizes.fill(cornerSize);
}

NinePatchControl::NinePatchControl(const int32_t spriteIds[kSpriteCount], float cornerSize) {
    for (int i = 0; i < kSpriteCount; ++i) {
        sprites[static_cast<size_t>(i)].setSpriteId(spriteIds[i]);
    }
    cornerSizes.fill(cornerSize);
}

NinePatchControl::~NinePatchControl() = default;

void NinePatchControl::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    Control::setView(view);
    for (Sprite& sprite : sprites) {
        sprite.setView(view);
    }
}

void NinePatchControl::setAlpha(float value) {
    Control::setAlpha(value);
    applySpriteAlpha();
}

void NinePatchControl::applySpriteAlpha() {
    for (Sprite& sprite : sprites) {
        sprite.setAlpha(frameAlpha * getAlpha());
    }
}

void NinePatchControl::setIsEnabled(bool value) {
    if (value == isEnabled()) {
        return;
    }
    Control::setIsEnabled(value);
    for (Sprite& sprite : sprites) {
        sprite.setVertexColors(value ? nullptr : getDisabledColors().data());
    }
}

void NinePatchControl::drawContent() {
    for (Sprite& sprite : sprites) {
        sprite.drawWithCache();
    }
}

void NinePatchControl::layoutSubComponents() {
    Control::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    float top = cornerSizes[kSideTop];
    float right = cornerSizes[kSideRight];
    float bottom = cornerSizes[kSideBottom];
    float left = cornerSizes[kSideLeft];
    if (limitsCornersToHalfSide) {
        const float half = std::min(width / 2.0f, height / 2.0f);
        top = std::min(top, half);
        right = std::min(right, half);
        bottom = std::min(bottom, half);
        left = std::min(left, half);
    } else {
        if (width < left + right) {
            left = std::floor(width / (left + right) * left);
            right = width - left;
        }
        if (height < top + bottom) {
            top = std::floor(height / (top + bottom) * top);
            bottom = height - top;
        }
    }
    const std::array<float, 3> columnX{0.0f, left, width - right};
    const std::array<float, 3> columnWidth{left, width - left - right, right};
    const std::array<float, 3> rowY{0.0f, top, height - bottom};
    const std::array<float, 3> rowHeight{top, height - top - bottom, bottom};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            Sprite& sprite = sprites[row * 3 + column];
            sprite.setPosition(columnX[column], rowY[row], true);
            sprite.setSize(columnWidth[column], rowHeight[row], true);
        }
    }
}

float NinePatchControl::getCornerSize(int side) const {
    if (side < kSideTop || side > kSideLeft) {
        return 0.0f;
    }
    return cornerSizes[static_cast<size_t>(side)];
}

void NinePatchControl::setCornerSize(float size) {
    bool changed = false;
    for (float& corner : cornerSizes) {
        changed = changed || corner != size;
        corner = size;
    }
    if (changed) {
        setNeedsLayout(true);
    }
}

void NinePatchControl::setCornerSize(int side, float size) {
    if (side < kSideTop || side > kSideLeft || cornerSizes[static_cast<size_t>(side)] == size) {
        return;
    }
    cornerSizes[static_cast<size_t>(side)] = size;
    setNeedsLayout(true);
}

void NinePatchControl::setFrameAlpha(float value) {
    if (value == frameAlpha) {
        return;
    }
    frameAlpha = value;
    applySpriteAlpha();
}

void NinePatchControl::setColor(const Color& color) {
    for (Sprite& sprite : sprites) {
        sprite.setColor(color);
    }
}

void NinePatchControl::setIsCenterHidden(bool hidden) {
    sprites[kCenterSprite].setVisible(!hidden, true);
}

void NinePatchControl::setSpriteIds(const int32_t spriteIds[kSpriteCount], float cornerSize) {
    for (int i = 0; i < kSpriteCount; ++i) {
        sprites[static_cast<size_t>(i)].setSpriteId(spriteIds[i]);
    }
    if (cornerSize != kKeepCornerSize) {
        cornerSizes.fill(cornerSize);
    }
    setNeedsLayout(true);
}

}  // namespace brelo

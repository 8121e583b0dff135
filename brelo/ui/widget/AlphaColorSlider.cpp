#include "brelo/ui/widget/AlphaColorSlider.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "brelo/component/UiBlendScope.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/shader/ClippingGradationShader.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/sprite/SpriteDrawing.h"

namespace brelo {

namespace {

// Every value of a vertical slider runs from the bottom, so the ramp built along x turns:
// x along the ramp becomes height above its bottom end.
Vector alphaRampTurned(const Vector& along, const Rectangle& ramp) {
    return Vector(along.y, 2.0f * ramp.y + ramp.height - along.x);
}

}  // namespace

AlphaColorSlider::AlphaColorSlider() : Slider() {
    // The ramp takes the place of the plain track.
    for (Sprite* sprite : {getFilledStartCap(), getFilledBody(), getUnfilledBody(), getUnfilledEndCap()}) {
        sprite->setVisible(false, true);
    }
}

AlphaColorSlider::AlphaColorSlider(int32_t id) : Slider(id) {
    for (Sprite* sprite : {getFilledStartCap(), getFilledBody(), getUnfilledBody(), getUnfilledEndCap()}) {
        sprite->setVisible(false, true);
    }
}

AlphaColorSlider::AlphaColorSlider(int32_t id, float x, float y, float width, float height)
    : Slider(id, x, y, width, height) {
    for (Sprite* sprite : {getFilledStartCap(), getFilledBody(), getUnfilledBody(), getUnfilledEndCap()}) {
        sprite->setVisible(false, true);
    }
}

AlphaColorSlider::~AlphaColorSlider() = default;

void AlphaColorSlider::setColor(const Color& color) {
    startColor = color;
}

void AlphaColorSlider::setBackgroundColor(const Color& color) {
    endColor = color;
}

Color AlphaColorSlider::greyed(const Color& color, uint8_t alpha) {
    Color theme;
    ThemeValueTable::getInstance()->getColor(theme, kThemeDisabledRampColor);
    const int y = (19436 * color.r + 38144 * color.g + 7443 * color.b) / 65025;
    return Color(static_cast<uint8_t>(theme.r * y / 255), static_cast<uint8_t>(theme.g * y / 255),
                 static_cast<uint8_t>(theme.b * y / 255), static_cast<uint8_t>(theme.a * alpha / 255));
}

bool AlphaColorSlider::fitsButtons(float length) const {
    // A ramp track keeps its buttons down to exactly the room they take.
    return getIsVertical() ? length > kReservedWithButtons : length >= kReservedWithButtons;
}

void AlphaColorSlider::layoutSubComponents() {
    const Rectangle before = rampRect;
    Slider::layoutSubComponents();
    if (before.x != rampRect.x || before.y != rampRect.y || before.width != rampRect.width ||
        before.height != rampRect.height) {
        rampDirty = true;
    }
}

void AlphaColorSlider::layoutHorizontally() {
    Slider::layoutHorizontally();
    // The travel is the track length plus 8; the ramp's caps reach 4 past each end of it.
    const float length = getKnobTravel() - 8.0f;
    const float height = SpriteManager::getInstance()->getSpriteHeight(kRampSpriteId);
    Rectangle ramp(getTrackOrigin().x, getTrackOrigin().y, 2.0f * kRampCap + length, height);
    if (ramp.width < 0.0f) {
        ramp.x += ramp.width;
        ramp.width = -ramp.width;
    }
    rampRect = ramp;
}

void AlphaColorSlider::layoutVertically() {
    Slider::layoutVertically();
    const float length = getKnobTravel() - 10.0f;
    const float width = SpriteManager::getInstance()->getSpriteHeight(kRampSpriteId);
    Rectangle ramp(getTrackOrigin().x, getTrackOrigin().y, width, 2.0f * kRampCap + length);
    if (ramp.height < 0.0f) {
        ramp.y += ramp.height;
        ramp.height = -ramp.height;
    }
    rampRect = ramp;
}

void AlphaColorSlider::buildRamp() {
    rampPositions.clear();
    rampTexCoords.clear();
    rampColorPositions.clear();
    const SpriteInfo* info = SpriteManager::getInstance()->getSpriteInfo(kRampSpriteId);
    if (info == nullptr || info->texture == nullptr) {
        return;
    }
    const float tw = static_cast<float>(info->texture->getWidth());
    const float th = static_cast<float>(info->texture->getHeight());
    if (!(tw > 0.0f) || !(th > 0.0f)) {
        return;
    }
    const bool vertical = getIsVertical();
    const Rectangle along =
        vertical ? Rectangle(rampRect.y, rampRect.x, rampRect.height, rampRect.width) : rampRect;
    const float top = along.y;
    const float bottom = along.y + along.height;
    const float v0 = info->y * info->scale / th;
    const float v1 = (info->y + info->height) * info->scale / th;
    auto quad = [&](float x0, float x1, float column0, float column1, float position0, float position1) {
        const float u0 = (info->x + column0) * info->scale / tw;
        const float u1 = (info->x + column1) * info->scale / tw;
        for (const auto& [x, u, c] : {std::tuple{x0, u0, position0}, std::tuple{x1, u1, position1}}) {
            rampPositions.emplace_back(x, top);
            rampTexCoords.emplace_back(u, v0);
            rampColorPositions.push_back(c);
            rampPositions.emplace_back(x, bottom);
            rampTexCoords.emplace_back(u, v1);
            rampColorPositions.push_back(c);
        }
    };
    const float x = along.x;
    const float middle = along.width - 2.0f * kRampCap;
    const int slices = static_cast<int>(std::ceil(std::max(0.0f, middle) / kRampCap));
    quad(x, x + kRampCap, 0.0f, kRampCap, 0.0f, 0.0f);
    float end = x + kRampCap + kRampEndCapTexture - kRampCap;
    if (slices >= 1) {
        float covered = 0.0f;
        while (covered < middle) {
            const float step = std::min(kRampCap, middle - covered);
            quad(x + kRampCap + covered, x + kRampCap + covered + step, kRampCap, 2.0f * kRampCap,
                 covered / middle, (covered + step) / middle);
            covered += step;
        }
        end = x + kRampCap + middle;
    }
    quad(end, end + kRampCap, kRampEndCapTexture, kRampEndCapTexture + kRampCap, 1.0f, 1.0f);
    if (vertical) {
        for (Vector& point : rampPositions) {
            point = alphaRampTurned(point, rampRect);
        }
    }
}

void AlphaColorSlider::drawContent() {
    if (rampDirty) {
        buildRamp();
        rampDirty = false;
    }
    const SpriteInfo* info = SpriteManager::getInstance()->getSpriteInfo(kRampSpriteId);
    GlState* gl = GlState::hasInstance() ? GlState::getInstance() : nullptr;
    if (gl != nullptr && info != nullptr && info->texture != nullptr && !rampPositions.empty()) {
        Color start = startColor;
        Color end = endColor;
        if (!isEnabled()) {
            start = greyed(start, start.a);
            end = greyed(end, end.a);
        }
        const int32_t form = UiBlendScope::getCurrentMode() == UiBlendScope::kModePremultiplied ? 0 : 1;
        const uint64_t key = ShaderId(ClippingGradationShader::kKind).getValue() |
                             (static_cast<uint64_t>(form) << ClippingGradationShader::kColorFormShift);
        auto* shader =
            dynamic_cast<ClippingGradationShader*>(gl->getShaderManager()->getShader(ShaderId::fromValue(key)));
        if (shader != nullptr) {
            BlendScope blend(UiBlendScope::getCurrentConfiguration());
            TextureParameterScope parameters(info->texture,
                                             getSpriteParameterMap(info->texture, info->magFilter, info->minFilter));
            shader->drawArrays(GlState::kModeTriangleStrip, info->texture, rampPositions.data(),
                               rampTexCoords.data(), rampColorPositions.data(), start, end, getAlpha(),
                               static_cast<int32_t>(rampPositions.size()));
        }
    }
    Slider::drawContent();
}

}  // namespace brelo

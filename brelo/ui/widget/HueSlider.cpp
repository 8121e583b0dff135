#include "brelo/ui/widget/HueSlider.h"

#include <algorithm>
#include <cmath>

#include "brelo/engine/Color.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/component/UiBlendScope.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/sprite/SpriteDrawing.h"
#include "brelo/ui/widget/AlphaColorSlider.h"

namespace brelo {

namespace {

Vector hueRampTurned(const Vector& along, const Rectangle& ramp) {
    return Vector(along.y, 2.0f * ramp.y + ramp.height - along.x);
}

}  // namespace

HueSlider::HueSlider() : Slider() {
    // The ramp takes the place of the plain track.
    for (Sprite* sprite : {getFilledStartCap(), getFilledBody(), getUnfilledBody(), getUnfilledEndCap()}) {
        sprite->setVisible(false, true);
    }
}

HueSlider::HueSlider(int32_t id, float x, float y, float width, float height) : Slider(id, x, y, width, height) {
    for (Sprite* sprite : {getFilledStartCap(), getFilledBody(), getUnfilledBody(), getUnfilledEndCap()}) {
        sprite->setVisible(false, true);
    }
}

HueSlider::~HueSlider() = default;

bool HueSlider::fitsButtons(float length) const {
    return getIsVertical() ? length > kReservedWithButtons : length >= kReservedWithButtons;
}

void HueSlider::layoutSubComponents() {
    const Rectangle before = rampRect;
    Slider::layoutSubComponents();
    if (before.x != rampRect.x || before.y != rampRect.y || before.width != rampRect.width ||
        before.height != rampRect.height) {
        rampDirty = true;
    }
}

void HueSlider::layoutHorizontally() {
    Slider::layoutHorizontally();
    const SpriteManager* sprites = SpriteManager::getInstance();
    const float length = getKnobTravel() - 8.0f;
    Rectangle ramp(getTrackOrigin().x, getTrackOrigin().y,
                   sprites->getSpriteWidth(kStartCapSpriteId) + length + sprites->getSpriteWidth(kEndCapSpriteId),
                   sprites->getSpriteHeight(kStartCapSpriteId));
    if (ramp.width < 0.0f) {
        ramp.x += ramp.width;
        ramp.width = -ramp.width;
    }
    rampRect = ramp;
}

void HueSlider::layoutVertically() {
    Slider::layoutVertically();
    const SpriteManager* sprites = SpriteManager::getInstance();
    const float length = getKnobTravel() - 10.0f;
    const float top = getTrackOrigin().y;
    // The hue caps are longer than the plain track's, so the knob stops short of them.
    setKnobTravel(top + length + 9.0f, top + 3.0f);
    Rectangle ramp(getTrackOrigin().x, top, sprites->getSpriteHeight(kEndCapSpriteId),
                   sprites->getSpriteWidth(kEndCapSpriteId) + length + sprites->getSpriteWidth(kStartCapSpriteId));
    if (ramp.height < 0.0f) {
        ramp.y += ramp.height;
        ramp.height = -ramp.height;
    }
    rampRect = ramp;
}

void HueSlider::buildRamp() {
    capPositions.fill(Vector());
    capTexCoords.fill(Vector());
    stripPositions.clear();
    stripHues.clear();
    const SpriteInfo* start = SpriteManager::getInstance()->getSpriteInfo(kStartCapSpriteId);
    const SpriteInfo* end = SpriteManager::getInstance()->getSpriteInfo(kEndCapSpriteId);
    if (start == nullptr || end == nullptr || start->texture == nullptr || end->texture == nullptr) {
        return;
    }
    const bool vertical = getIsVertical();
    const Rectangle along =
        vertical ? Rectangle(rampRect.y, rampRect.x, rampRect.height, rampRect.width) : rampRect;
    auto cap = [](const SpriteInfo& info, float x, float y, Vector* positions, Vector* coords) {
        const float tw = static_cast<float>(info.texture->getWidth());
        const float th = static_cast<float>(info.texture->getHeight());
        const float u0 = tw > 0.0f ? info.x * info.scale / tw : 0.0f;
        const float u1 = tw > 0.0f ? (info.x + info.width) * info.scale / tw : 0.0f;
        const float v0 = th > 0.0f ? info.y * info.scale / th : 0.0f;
        const float v1 = th > 0.0f ? (info.y + info.height) * info.scale / th : 0.0f;
        positions[0] = Vector(x, y);
        positions[1] = Vector(x, y + info.height);
        positions[2] = Vector(x + info.width, y);
        positions[3] = Vector(x + info.width, y + info.height);
        coords[0] = Vector(u0, v0);
        coords[1] = Vector(u0, v1);
        coords[2] = Vector(u1, v0);
        coords[3] = Vector(u1, v1);
    };
    cap(*start, along.x, along.y, &capPositions[0], &capTexCoords[0]);
    const float right = along.x + along.width;
    cap(*end, right - end->width, along.y, &capPositions[6], &capTexCoords[6]);
    // Two repeated vertices join the caps without drawing between them.
    capPositions[4] = capPositions[3];
    capTexCoords[4] = capTexCoords[3];
    capPositions[5] = capPositions[6];
    capTexCoords[5] = capTexCoords[6];

    const float room = along.width - start->width - end->width;
    if (room > 0.0f) {
        const float u = along.x + start->width;
        const float step = std::ceil(room / 6.0f);
        const float e = right - end->width;
        const float top = along.y + (start->height - kStripHeight) / 2.0f;
        float stops[kStopCount];
        for (int k = 0; k < kStopCount - 1; ++k) {
            // A strip of a few points rounds its sixths up; the stops never pass its end.
            stops[k] = std::min(u + static_cast<float>(k) * step, e);
        }
        stops[kStopCount - 1] = e;
        for (int k = 0; k + 1 < kStopCount; ++k) {
            for (int side = 0; side < 2; ++side) {
                const float x = stops[k + side];
                const float hue = 60.0f * static_cast<float>(k + side);
                stripPositions.emplace_back(x, top);
                stripPositions.emplace_back(x, top + kStripHeight);
                stripHues.push_back(hue);
                stripHues.push_back(hue);
            }
        }
    }
    if (vertical) {
        for (Vector& point : capPositions) {
            point = hueRampTurned(point, rampRect);
        }
        for (Vector& point : stripPositions) {
            point = hueRampTurned(point, rampRect);
        }
    }
}

void HueSlider::drawContent() {
    if (rampDirty) {
        buildRamp();
        rampDirty = false;
    }
    const SpriteInfo* start = SpriteManager::getInstance()->getSpriteInfo(kStartCapSpriteId);
    GlState* gl = GlState::hasInstance() ? GlState::getInstance() : nullptr;
    if (gl != nullptr && start != nullptr && start->texture != nullptr) {
        const auto alpha = static_cast<uint8_t>(std::clamp(255.0f * getAlpha(), 0.0f, 255.0f));
        const bool enabled = isEnabled();
        auto hueColor = [alpha, enabled](float hue) {
            Color color = Color::fromHue(hue);
            return enabled ? Color(color.r, color.g, color.b, alpha) : AlphaColorSlider::greyed(color, alpha);
        };
        BlendScope blend(UiBlendScope::getCurrentConfiguration());
        {
            Color colors[kCapVertexCount];
            for (int i = 0; i < kCapVertexCount; ++i) {
                colors[i] = hueColor(i < kCapVertexCount / 2 ? 0.0f : 360.0f);
            }
            TextureScope textureScope(start->texture, 0, Texture::Sample);
            TextureParameterScope parameters(start->texture,
                                             getSpriteParameterMap(start->texture, start->magFilter, start->minFilter));
            gl->drawTexturedVerticesWithColors(GlState::kModeTriangleStrip, capPositions.data(), colors,
                                               capTexCoords.data(), kCapVertexCount);
        }
        if (!stripPositions.empty()) {
            std::vector<Color> colors;
            colors.reserve(stripHues.size());
            for (float hue : stripHues) {
                colors.push_back(hueColor(hue));
            }
            gl->drawVerticesWithColors(GlState::kModeTriangleStrip, stripPositions.data(), colors.data(),
                                       static_cast<int32_t>(stripPositions.size()));
        }
    }
    Slider::drawContent();
}

}  // namespace brelo

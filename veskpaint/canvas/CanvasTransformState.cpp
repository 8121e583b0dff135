#include "veskpaint/canvas/CanvasTransformState.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "brelo/geometry/CompatibilityFlags.h"
#include "veskpaint/canvas/Canvas.h"

namespace veskpaint {

using brelo::Vector;

namespace {

float normalise(float degrees) {
    float f = std::fmod(degrees, 360.0f);
    if (f < 0.0f) {
        f += 360.0f;
    }
    return f == 360.0f ? 0.0f : f;
}

}  // namespace

void CanvasTransformState::interpolate(float t, const CanvasTransformState& from, const CanvasTransformState& to,
                                       CanvasTransformState* out) {
    if (out == nullptr) {
        return;
    }
    *out = from;
    const float u = 1.0f - t;
    out->zoom = u * from.zoom + t * to.zoom;
    out->x = u * from.x + t * to.x;
    out->y = u * from.y + t * to.y;
    out->width = u * from.width + t * to.width;
    out->height = u * from.height + t * to.height;
    const float d = to.rotation - from.rotation;
    float rotation = from.rotation;
    if (d != 0.0f) {
        float f = std::fmod(d, 360.0f);
        if (f < 0.0f) {
            f += 360.0f;
        }
        if ((brelo::CompatibilityFlags::getInstance().load() & brelo::CompatibilityFlags::kLegacy) != 0 &&
            f == 360.0f) {
            f = 0.0f;
        }
        rotation = f <= 180.0f ? from.rotation + f * t : from.rotation - (360.0f - f) * t;
    }
    out->rotation = rotation != 0.0f ? normalise(rotation) : 0.0f;
}

void CanvasTransformState::applyToCanvas(Canvas* canvas) const {
    if (canvas == nullptr) {
        return;
    }
    canvas->setZoom(zoom, false, true);
    canvas->setRotation(rotation, true);
    canvas->setSize(width, height, true);
    canvas->setPosition(Vector(x, y), true);
}

void CanvasTransformState::changeQuarterTurns(const Vector& targetFrame, int32_t target) {
    float px = x + width / 2.0f;
    float py = y + height / 2.0f;
    const float w = frameWidth;
    const float h = frameHeight;
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1: std::tie(px, py) = std::pair<float, float>(h - py, px); break;
    case 2: std::tie(px, py) = std::pair<float, float>(w - px, h - py); break;
    case 3: std::tie(px, py) = std::pair<float, float>(py, w - px); break;
    default: break;
    }
    const float tw = targetFrame.x;
    const float th = targetFrame.y;
    switch (((target % 4) + 4) % 4) {
    case 1: std::tie(px, py) = std::pair<float, float>(py, th - px); break;
    case 2: std::tie(px, py) = std::pair<float, float>(tw - px, th - py); break;
    case 3: std::tie(px, py) = std::pair<float, float>(tw - py, px); break;
    default: break;
    }
    if ((((quarterTurns - target + 4) % 4) + 4) % 4 % 2 == 1) {
        std::swap(width, height);
    }
    x = px - width / 2.0f;
    y = py - height / 2.0f;
}

}  // namespace veskpaint

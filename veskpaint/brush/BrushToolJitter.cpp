// Random variation of the stamps: every draw comes from the channel of the tool's
// generators that belongs to the varied value.
#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/brush/BrushTool.h"

namespace veskpaint {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Hsb {
    double hue;  // degrees; NaN when undefined (grey)
    double saturation;
    double brightness;
};

Hsb toHsb(const brelo::Color& c) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double maximum = std::max({r, g, b});
    const double minimum = std::min({r, g, b});
    const double delta = maximum - minimum;
    Hsb out{std::nan(""), maximum > 0.0 ? delta / maximum : 0.0, maximum};
    if (delta > 0.0) {
        double h = 0.0;
        if (maximum == r) {
            h = std::fmod((g - b) / delta, 6.0);
        } else if (maximum == g) {
            h = (b - r) / delta + 2.0;
        } else {
            h = (r - g) / delta + 4.0;
        }
        h *= 60.0;
        out.hue = h < 0.0 ? h + 360.0 : h;
    }
    return out;
}

brelo::Color fromHsb(const Hsb& hsb, uint8_t alpha) {
    const double v = hsb.brightness;
    const double s = std::isnan(hsb.hue) ? 0.0 : hsb.saturation;
    const double h = std::isnan(hsb.hue) ? 0.0 : hsb.hue / 60.0;
    const double c = v * s;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0.0, g = 0.0, b = 0.0;
    switch (static_cast<int>(h) % 6) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    const double m = v - c;
    auto byte = [&](double value) {
        return static_cast<uint8_t>(std::clamp(std::lround((value + m) * 255.0), 0L, 255L));
    };
    return {byte(r), byte(g), byte(b), alpha};
}

}  // namespace

brelo::Color BrushTool::applyColorJitter(const brelo::Color& colour) {
    const BrushParameterSubChunk& p = drawingParameter;
    Hsb hsb = toHsb(colour);
    if (p.JitterHue > 0.0f) {
        const double g = random.nextBitReversedFloat(BrushToolRandom::kHue);
        hsb.hue = std::fmod(hsb.hue + 360.5 + (g - 0.5) * 360.0 * p.JitterHue, 360.0);
        if (std::isnan(hsb.hue)) {
            hsb.saturation = 0.0;
        }
    }
    if (p.JitterSaturation > 0.0f) {
        const double g = random.nextBitReversedFloat(BrushToolRandom::kSaturation);
        hsb.saturation = std::clamp(hsb.saturation + (g - 0.5) * 2.0 * p.JitterSaturation, 0.0, 1.0);
        if (hsb.saturation <= 0.0) {
            hsb.hue = std::nan("");
        }
    }
    if (p.JitterBrightness != 0.0f) {
        const double g = random.nextBitReversedFloat(BrushToolRandom::kBrightness);
        hsb.brightness = std::clamp(hsb.brightness + g * p.JitterBrightness, 0.0, 1.0);
    }
    return fromHsb(hsb, colour.a);
}

brelo::Color BrushTool::getJitteredStampColor(const brelo::Color& colour) {
    const BrushParameterSubChunk& p = drawingParameter;
    if ((passKind != 1 && passKind != 3 && passKind != 4) || !p.hasColorJitter()) {
        return colour;
    }
    switch (p.getJitterColor()) {
        case 0:  // every stamp
            return applyColorJitter(colour);
        case 2:  // once per stroke
            if (!strokeColorChosen) {
                strokeColor = applyColorJitter(colour);
                strokeColorChosen = true;
            }
            return {strokeColor.r, strokeColor.g, strokeColor.b, colour.a};
        default:
            return colour;
    }
}

void BrushTool::calculateScatterOffset(float size, float angle, brelo::Vector* centre) {
    const BrushParameterSubChunk& p = drawingParameter;
    if (p.JitterPosition <= 0.0f) {
        return;
    }
    const double distance = static_cast<double>(random.nextFloat(BrushToolRandom::kScatter)) * size * p.JitterPosition;
    double direction = 0.0;
    if ((p.Flag2 & BrushParameterSubChunk::kJitterPositionRestrectedVertically) != 0) {
        const bool up = random.nextFloat(BrushToolRandom::kScatter) <= 0.5f;
        direction = static_cast<double>(angle) - p.InitialAngle + (up ? 90.0 : -90.0);
    } else {
        direction = static_cast<double>(random.nextFloat(BrushToolRandom::kScatter)) * 360.0;
    }
    const double radians = direction * kPi / 180.0;
    centre->x += static_cast<float>(distance * std::cos(radians));
    centre->y += static_cast<float>(distance * std::sin(radians));
}

void BrushTool::shiftAlongPath(const std::vector<BrushPoint>& centres, int32_t index, float fraction,
                               brelo::Vector* centre) {
    const auto n = static_cast<int32_t>(centres.size());
    if (n < 2 || index < 0 || index >= n || fraction == 0.0f) {
        return;
    }
    const brelo::Vector here(centres[static_cast<size_t>(index)].x, centres[static_cast<size_t>(index)].y);
    brelo::Vector neighbour;
    const int32_t next = fraction > 0.0f ? index + 1 : index - 1;
    if (next >= 0 && next < n) {
        neighbour = brelo::Vector(centres[static_cast<size_t>(next)].x, centres[static_cast<size_t>(next)].y);
    } else {
        // Past an end: the inner neighbour mirrored through the stamp.
        const int32_t inner = fraction > 0.0f ? index - 1 : index + 1;
        const brelo::Vector in(centres[static_cast<size_t>(inner)].x, centres[static_cast<size_t>(inner)].y);
        neighbour = brelo::Vector(2.0f * here.x - in.x, 2.0f * here.y - in.y);
    }
    const float f = std::fabs(fraction);
    *centre = brelo::Vector((1.0f - f) * centre->x + f * neighbour.x, (1.0f - f) * centre->y + f * neighbour.y);
}

}  // namespace veskpaint

// Colour pickup of mixing brushes: each stamp samples the canvas along its outline and mixes
// what it finds with the colour it carries and the brush colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/MixingState.h"

namespace veskpaint {

namespace {

using Homography = std::array<double, 9>;

// The map taking the unit square's corners (0,0), (1,0), (0,1), (1,1) to q0..q3.
bool squareToQuad(const brelo::Vector* q, Homography* h) {
    const double x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y;
    const double x2 = q[3].x, y2 = q[3].y, x3 = q[2].x, y3 = q[2].y;  // around the square
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    double g = 0.0, k = 0.0;
    if (sx != 0.0 || sy != 0.0) {
        const double den = dx1 * dy2 - dx2 * dy1;
        if (den == 0.0) {
            return false;
        }
        g = (sx * dy2 - dx2 * sy) / den;
        k = (dx1 * sy - sx * dy1) / den;
    }
    *h = {x1 - x0 + g * x1, x3 - x0 + k * x3, x0, y1 - y0 + g * y1, y3 - y0 + k * y3, y0, g, k, 1.0};
    const double det = (*h)[0] * ((*h)[4] * (*h)[8] - (*h)[5] * (*h)[7]) -
                       (*h)[1] * ((*h)[3] * (*h)[8] - (*h)[5] * (*h)[6]) +
                       (*h)[2] * ((*h)[3] * (*h)[7] - (*h)[4] * (*h)[6]);
    return det != 0.0 && std::isfinite(det);
}

bool invert(const Homography& m, Homography* out) {
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    *out = {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
            (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
            (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
    return true;
}

// False for a point at infinity.
bool apply(const Homography& m, double x, double y, brelo::Vector* out) {
    const double w = m[6] * x + m[7] * y + m[8];
    if (w == 0.0 || !std::isfinite(w)) {
        return false;
    }
    out->x = static_cast<float>((m[0] * x + m[1] * y + m[2]) / w);
    out->y = static_cast<float>((m[3] * x + m[4] * y + m[5]) / w);
    return std::isfinite(out->x) && std::isfinite(out->y);
}

int64_t roundedFactor(double value) { return std::llround(value * 255.0 * 255.0); }

}  // namespace

int32_t BrushTool::getMixingFactor(float value) {
    return static_cast<int32_t>(roundedFactor(std::cbrt(static_cast<double>(value))));
}

int32_t BrushTool::getWetnessFactor(float wetness) {
    const double w = wetness;
    return static_cast<int32_t>(roundedFactor(w * w * w));
}

int64_t BrushTool::calculateWetAlpha(int64_t wet, int64_t pickedAlpha, int64_t carriedAlpha, int64_t dragging) {
    const int64_t d = (255 - carriedAlpha) * dragging / 255 / 255;
    const int64_t y = 65025 - wet + wet * pickedAlpha / 255 - 255 * d;
    // Much wetness and dragging over thin paint could take the alpha below nothing; it stays
    // at nothing rather than wrapping round to opaque.
    return y < 0 ? 0 : y;
}

bool BrushTool::buildTextureContour(const MixingState& state, const brelo::Vector* corners, brelo::Vector* centre,
                                    std::vector<brelo::Vector>* contour, std::array<double, 9>* inverse) {
    contour->clear();
    const brelo::Vector mean = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    Homography h;
    if (!squareToQuad(corners, &h) || !invert(h, inverse)) {
        *centre = mean;
        return false;
    }
    if (!apply(h, 0.5, 0.5, centre)) {
        *centre = mean;
    }
    double startAngle = 0.0;
    if (state.hasPreviousCenter) {
        brelo::Vector m;
        if (apply(*inverse, state.previousCenter.x, state.previousCenter.y, &m)) {
            startAngle = std::atan2(0.5 - m.y, 0.5 - m.x);
        }
    }
    contour->reserve(510);
    for (int i = 0; i < 510; ++i) {
        const double angle = startAngle + i * 3.14159265358979323846 / 255.0;
        brelo::Vector p;
        if (apply(h, 0.5 + 0.5 * std::cos(angle), 0.5 + 0.5 * std::sin(angle), &p)) {
            contour->push_back(p);
        }
    }
    return true;
}

void BrushTool::sampleMixingColorOfStamp(const brelo::Rectangle& area, MixingState& record, const uint32_t* buffer,
                                         int32_t x0, int32_t y0, int32_t width, int32_t height,
                                         int32_t colourMixFactor, int32_t draggingFactor, int32_t wetnessFactor,
                                         const brelo::Vector* corners, uint32_t inputColor, uint32_t* firstOut,
                                         uint32_t* secondOut) const {
    const bool premultiplied = (drawingParameter.Flag2 & BrushParameterSubChunk::kWatercolorCorrect) != 0;
    brelo::Vector centre;
    std::vector<brelo::Vector> contour;
    std::array<double, 9> inverse{};
    const bool hasTransform = buildTextureContour(record, corners, &centre, &contour, &inverse);

    int64_t count = 0, alphaSum = 0;
    std::array<int64_t, 3> sums{};
    for (const brelo::Vector& p : contour) {
        if (!(area.x < p.x && p.x < area.x + area.width && area.y < p.y && p.y < area.y + area.height)) {
            continue;
        }
        if (record.hasStampTransform) {
            brelo::Vector m;
            if (apply(record.stampTransform, p.x, p.y, &m) && std::hypot(m.x - 0.5, m.y - 0.5) <= 0.5) {
                continue;  // already under the previous stamp
            }
        }
        const int32_t px = static_cast<int32_t>(p.x) - x0;
        const int32_t row = y0 + height - 1 - static_cast<int32_t>(p.y);
        if (px < 0 || px >= width || row < 0 || row >= height) {
            continue;
        }
        const uint32_t pixel = buffer[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(px)];
        const int64_t alpha = pixel >> 24;
        ++count;
        alphaSum += alpha;
        for (int c = 0; c < 3; ++c) {
            sums[static_cast<size_t>(c)] += static_cast<int64_t>((pixel >> (8 * c)) & 0xFF) * alpha;
        }
    }
    if (count > 0) {
        for (int c = 0; c < 3; ++c) {
            record.pickedColor[static_cast<size_t>(c)] =
                alphaSum > 0 ? static_cast<uint32_t>(sums[static_cast<size_t>(c)] / count) : 0;
        }
        record.pickedAlpha = alphaSum > 0 ? static_cast<uint32_t>(alphaSum / count) : 0;
        record.hasPickedColor = true;
    } else if (!record.hasPickedColor) {
        record.pickedColor = {};
        record.pickedAlpha = 0;
        record.hasPickedColor = true;
    }
    const int64_t pa = record.pickedAlpha;

    const bool first = !record.hasCarriedColor;
    if (first) {
        record.hasCarriedColor = true;
        for (int c = 0; c < 3; ++c) {
            record.carriedColor[static_cast<size_t>(c)] = ((inputColor >> (8 * c)) & 0xFF) * 255;
        }
        record.carriedAlpha = 255;
    }
    const int64_t u = record.carriedAlpha;
    std::array<int64_t, 3> picked{};
    int64_t p = pa;
    for (int c = 0; c < 3; ++c) {
        picked[static_cast<size_t>(c)] = record.pickedColor[static_cast<size_t>(c)];
    }
    if (!first) {
        p >>= 1;
        for (int64_t& value : picked) {
            value >>= 1;
        }
    }
    const int64_t cmf = colourMixFactor;
    const int64_t dragging = draggingFactor;
    std::array<int64_t, 3> pc{};
    std::array<int64_t, 3> cc{};
    int64_t h = 0;
    if (premultiplied) {
        h = (p * cmf + 32512) / 65025;
        const double s = h == 0 ? 0.0 : static_cast<double>(h) / static_cast<double>(p);
        for (int c = 0; c < 3; ++c) {
            pc[static_cast<size_t>(c)] = std::llround(static_cast<double>(picked[static_cast<size_t>(c)]) * s);
        }
        if (!first) {
            const int64_t h2 = (h * (65025 - dragging) + 32512) / 65025;
            const double s2 = h2 == 0 ? 0.0 : static_cast<double>(h2) / static_cast<double>(h);
            for (int64_t& value : pc) {
                value = std::llround(static_cast<double>(value) * s2);
            }
            h = h2;
        }
        for (int c = 0; c < 3; ++c) {
            cc[static_cast<size_t>(c)] = record.carriedColor[static_cast<size_t>(c)];
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            pc[static_cast<size_t>(c)] = p != 0 ? picked[static_cast<size_t>(c)] / p : picked[static_cast<size_t>(c)];
            cc[static_cast<size_t>(c)] = u != 0 ? record.carriedColor[static_cast<size_t>(c)] / u
                                                : record.carriedColor[static_cast<size_t>(c)];
        }
        h = p * cmf / 65025;
        if (!first) {
            h = h * (65025 - dragging) / 65025;
        }
    }
    const int64_t j = 255 - h;
    const int64_t k = (u - 255) * j + 65025;
    std::array<int64_t, 3> m{};
    int64_t ma = 0;
    if (k != 0) {
        for (int c = 0; c < 3; ++c) {
            const size_t i = static_cast<size_t>(c);
            m[i] = premultiplied ? (j * cc[i] + 255 * pc[i] + 127) / 255 : (j * u * cc[i] + 255 * h * pc[i]) / k;
        }
        ma = premultiplied ? (k + 127) / 255 : k / 255;
    }
    int64_t brushWeight = (65025 - cmf) / 255;
    if (!first) {
        brushWeight = (65025 - dragging) * brushWeight / 65025;
    }
    std::array<int64_t, 3> r{};
    int64_t ra = 0;
    if (premultiplied) {
        const int64_t q = (brushWeight - 255) * (255 - ma) + 65025;
        if (q != 0) {
            for (int c = 0; c < 3; ++c) {
                const int64_t input = (inputColor >> (8 * c)) & 0xFF;
                r[static_cast<size_t>(c)] =
                    ((255 - brushWeight) * m[static_cast<size_t>(c)] + 255 * brushWeight * input + 127) / 255;
            }
            ra = (q + 127) / 255;
        }
    } else {
        const int64_t q = 65025 - (255 - brushWeight) * (255 - ma);
        if (q != 0) {
            ra = q / 255;
            for (int c = 0; c < 3; ++c) {
                const int64_t input = (inputColor >> (8 * c)) & 0xFF;
                r[static_cast<size_t>(c)] =
                    ((255 - brushWeight) * ma * m[static_cast<size_t>(c)] + 255 * brushWeight * input) / q * ra;
            }
        }
    }
    if (ra != 0) {
        const int64_t wet =
            first ? wetnessFactor : static_cast<int64_t>(wetnessFactor) * (65025 - dragging) / 65025;
        const int64_t y = calculateWetAlpha(wet, pa, u, dragging);
        if (premultiplied) {
            const int64_t a = (y + 127) / 255;
            const double scale = static_cast<double>(a) / static_cast<double>(ra);
            for (int64_t& value : r) {
                value = std::llround(static_cast<double>(value) * scale);
            }
            ra = a;
        } else {
            const int64_t a = y / 255;
            for (int64_t& value : r) {
                value = value / ra * a;
            }
            ra = a;
        }
    }
    for (int c = 0; c < 3; ++c) {
        record.carriedColor[static_cast<size_t>(c)] = static_cast<uint32_t>(std::max<int64_t>(0, r[static_cast<size_t>(c)]));
    }
    record.carriedAlpha = static_cast<uint32_t>(std::max<int64_t>(0, ra));
    std::array<uint32_t, 3> out{};
    for (int c = 0; c < 3; ++c) {
        const int64_t value = ra != 0 ? r[static_cast<size_t>(c)] / ra : r[static_cast<size_t>(c)];
        out[static_cast<size_t>(c)] = static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255));
    }
    const uint32_t alphaOut = static_cast<uint32_t>(std::clamp<int64_t>(ra, 0, 255));
    const uint32_t top = inputColor & 0xFF000000u;
    for (int v = 0; v < 6; ++v) {
        firstOut[v] = top | (alphaOut << 16) | (out[2] << 8) | out[1];
        secondOut[v] = top | (alphaOut << 16) | out[0];
    }
    record.hasPreviousCenter = true;
    record.previousCenter = centre;
    record.hasStampTransform = hasTransform;
    record.stampTransform = inverse;
}

}  // namespace veskpaint

#include "brelo/ui/widget/HistogramGraph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "brelo/component/Component.h"
#include "brelo/component/UiBlendScope.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/CorrectVertexScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"

namespace brelo {

namespace {

constexpr float kSmallestNormal = 1.1754944e-38f;
constexpr int32_t kBarBlendType = 1;

// A count that is not a number, or infinite, would poison the maximum and the rounding.
float finiteCount(float count) { return std::isfinite(count) ? count : 0.0f; }

// Bytewise a + b, each byte held at 255 instead of wrapping (bars of several channels may
// add past it). Four bytes at once so that the loop over a bar vectorises.
uint32_t saturatedAdd(uint32_t a, uint32_t b) {
    constexpr uint32_t kHigh = 0x80808080u;
    const uint32_t low = (a & ~kHigh) + (b & ~kHigh);
    const uint32_t carried = ((a & b) | ((a | b) & low)) & kHigh;
    const uint32_t sum = low ^ ((a ^ b) & kHigh);
    return sum | (carried | (carried - (carried >> 7)));
}

// The rectangle (x0, y0)-(x1, y1) with its extents turned non-negative.
void normalized(float* x0, float* y0, float* x1, float* y1) {
    if (*x1 < *x0) {
        std::swap(*x0, *x1);
    }
    if (*y1 < *y0) {
        std::swap(*y0, *y1);
    }
}

}  // namespace

HistogramGraph::HistogramGraph(int32_t id, float width, float height) : Control(id) {
    curves.max_load_factor(1.0f);
    Control::setSize(width, height, true);
    setNeedsLayout(true);
}

HistogramGraph::~HistogramGraph() = default;

void HistogramGraph::fillBars(const std::vector<HistogramChannel>& channels, int32_t minimumBin, int32_t width,
                              int32_t height, uint8_t* pixels) {
    std::fill_n(pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4, uint8_t{0});
    const int64_t lastBin = static_cast<int64_t>(minimumBin) + height - 1;
    float maximum = kSmallestNormal;
    for (const HistogramChannel& channel : channels) {
        for (const auto& [bin, count] : channel.counts) {
            if (bin >= minimumBin && bin <= lastBin) {
                maximum = std::max(maximum, finiteCount(count));
            }
        }
    }
    if (maximum == kSmallestNormal) {
        return;
    }
    for (const HistogramChannel& channel : channels) {
        for (const auto& [bin, count] : channel.counts) {
            const int64_t row = static_cast<int64_t>(bin) - minimumBin;
            if (row < 0 || row >= height) {
                continue;
            }
            // count <= maximum, so the bar never passes the width; a negative count gives none.
            const long bar = std::lround(finiteCount(count) / maximum * static_cast<float>(width));
            const int32_t columns = static_cast<int32_t>(std::clamp<long>(bar, 0, width));
            uint8_t* pixel = pixels + static_cast<size_t>(row) * static_cast<size_t>(width) * 4;
            // Alpha 255 added with saturation sets the alpha to 255, so one add serves all four bytes.
            const uint8_t bytes[4] = {channel.color.r, channel.color.g, channel.color.b, 255};
            uint32_t add = 0;
            std::memcpy(&add, bytes, sizeof(add));
            for (int32_t i = 0; i < columns; ++i, pixel += 4) {
                uint32_t value = 0;
                std::memcpy(&value, pixel, sizeof(value));
                value = saturatedAdd(value, add);
                std::memcpy(pixel, &value, sizeof(value));
            }
        }
    }
}

void HistogramGraph::setHistogram(const std::vector<HistogramChannel>& channels) {
    if (!image) {
        // A graph without height or a bin range ending below its start leaves no room for an
        // image: none is made (a later histogram tries again) instead of one of zero or
        // negative size.
        const float height = getHeight();
        const int64_t columns = std::isfinite(height) && height >= 1.0f
                                    ? static_cast<int64_t>(std::min(height, 1.0e9f))
                                    : 0;
        const int64_t rows = static_cast<int64_t>(maximumBin) - minimumBin + 1;
        if (columns <= 0 || rows <= 0 ||
            columns * rows > std::numeric_limits<int32_t>::max() / PlainImageInnerBase::kBytesPerPixel) {
            return;
        }
        image = std::make_unique<PlainImageInner<true>>(static_cast<int32_t>(columns), static_cast<int32_t>(rows),
                                                        PixelDataFormat::RGBA8bit);
    }
    const int32_t width = static_cast<int32_t>(image->getSize().x);
    const int32_t height = static_cast<int32_t>(image->getSize().y);
    uint8_t* pixels = image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    fillBars(channels, minimumBin, width, height, pixels);
    const Vector size(static_cast<float>(width), static_cast<float>(height));
    if (texture) {
        if (texture->isGenerated()) {
            texture->writeSubImage(Rectangle(0.0f, 0.0f, size.x, size.y), pixels);
        }
        // An ungenerated pixel texture reads the image's pixels when it is first bound.
    } else if (GlState::hasInstance()) {
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(pixels, size);
    }
}

void HistogramGraph::setCurve(int32_t id, const Polyline& curve, const Color& color) {
    CurveRecord& record = curves[id];
    record.curve = curve;
    record.color = color;
}

void HistogramGraph::drawContent() {
    if (!GlState::hasInstance()) {
        return;
    }
    GlState* gl = GlState::getInstance();
    CorrectVertexScope correct(CorrectVertexScope::kModeRoundCaps);
    const float width = getWidth();
    const float height = getHeight();
    if (referenceComponent != nullptr) {
        float x0 = referenceComponent->getX() - getX();
        float y0 = referenceComponent->getY() - getY();
        float x1 = x0 + referenceComponent->getWidth();
        float y1 = y0 + referenceComponent->getHeight();
        normalized(&x0, &y0, &x1, &y1);
        const Vector frame[4] = {Vector(x0, y0), Vector(x1, y0), Vector(x1, y1), Vector(x0, y1)};
        Color color;
        ThemeValueTable::getInstance()->getColor(color, kThemeReferenceFrameColor);
        gl->setLineWidth(1.0f);
        BlendScope blend(UiBlendScope::getCurrentConfiguration());
        gl->drawVerticesWithColor(GlState::kModeLineLoop, frame, 4, color);
    }
    // Before the first histogram, and when it had no room, there are no bars to draw.
    if (texture) {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = width;
        float y1 = height;
        normalized(&x0, &y0, &x1, &y1);
        // Image columns (counts) run up from the bottom edge, image rows (bins) left to right.
        const Vector positions[4] = {Vector(x0, y0), Vector(x1, y0), Vector(x0, y1), Vector(x1, y1)};
        const Vector texCoords[4] = {Vector(1.0f, 0.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(0.0f, 1.0f)};
        BlendScope blend(BlendConfiguration::createForType(kBarBlendType));
        TextureScope textureScope(texture.get(), 0, Texture::Sample);
        TextureParameterScope parameters(texture.get(), TextureParameterMap::createNearestClamp());
        gl->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, positions, texCoords, 4,
                                          Color(255, 255, 255, barAlpha));
    }
    for (const auto& [id, record] : curves) {
        std::vector<Vector> points = record.curve.getPoints();
        if (points.empty()) {
            continue;
        }
        for (Vector& point : points) {
            point = Vector(point.x * width, (1.0f - point.y) * height);
        }
        gl->setLineWidth(1.0f);
        BlendScope blend(UiBlendScope::getCurrentConfiguration());
        gl->drawVerticesWithColor(GlState::kModeLineStrip, points.data(), static_cast<int32_t>(points.size()),
                                  record.color);
    }
}

}  // namespace brelo

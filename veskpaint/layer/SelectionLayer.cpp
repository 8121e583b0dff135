#include "veskpaint/layer/SelectionLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/PolylineUtil.h"

namespace veskpaint {

namespace {

// Step of a trace for each direction: up, right, down, left.
constexpr int32_t kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// Offsets (column, row) from a corner of the four pixels around it, seen in each direction.
constexpr int32_t kAheadLeft[4][2] = {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}};
constexpr int32_t kBehindLeft[4][2] = {{-1, 0}, {-1, -1}, {0, -1}, {0, 0}};
constexpr int32_t kAheadRight[4][2] = {{0, -1}, {0, 0}, {-1, 0}, {-1, -1}};
constexpr int32_t kBehindRight[4][2] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};

}  // namespace

SelectionLayer::SelectionLayer(LayerManager* owner, int32_t id, float layerWidth, float layerHeight, float layerScale)
    : Layer(owner, id, layerWidth, layerHeight, layerScale, true) {
    record.Alpha = 0.5f;
}

SelectionLayer::~SelectionLayer() = default;

bool SelectionLayer::updateSelectionPolylines(bool rebuild) {
    outline.clear();
    smoothedOutline.clear();
    outlineDashCoordinates.clear();
    smoothedDashCoordinates.clear();
    if (rebuild) {
        createSelectionPolylines(nullptr);
    }
    return outline.size() <= kMaxDrawnPolylines;
}

bool SelectionLayer::isOutlineDrawable() {
    if (outline.empty()) {
        createSelectionPolylines(nullptr);
    }
    return outline.size() <= kMaxDrawnPolylines;
}

void SelectionLayer::createSelectionPolylines(const uint8_t* pixels) {
    outline.clear();
    smoothedOutline.clear();
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    std::vector<uint8_t> read;
    if (pixels == nullptr) {
        read = readPixelsTopDown();
        pixels = read.data();
    }
    auto alphaAt = [pixels, w, h](int32_t c, int32_t r) -> uint8_t {
        if (c < 0 || r < 0 || c >= w || r >= h) {
            return 0;
        }
        return pixels[(static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)) * 4 + 3];
    };
    std::vector<uint8_t> visited(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1), 0);
    const float top = static_cast<float>(h);
    for (int32_t r = 0; r < h; ++r) {
        uint8_t previous = 0;
        for (int32_t c = 0; c < w; ++c) {
            const uint8_t alpha = alphaAt(c, r);
            const bool start = alpha != 0 && previous == 0 && visited[static_cast<size_t>(c + w * r)] == 0;
            previous = alpha;
            if (!start) {
                continue;
            }
            std::vector<brelo::Vector> points;
            int32_t x = c;
            int32_t y = r;
            int32_t d = 0;
            do {
                points.emplace_back(static_cast<float>(x), top - static_cast<float>(y));
                if (d == 0) {
                    visited[static_cast<size_t>(x + w * y)] = 1;
                }
                auto filled = [&](const int32_t (&offsets)[4][2]) {
                    return alphaAt(x + offsets[d][0], y + offsets[d][1]) != 0;
                };
                if (!filled(kBehindLeft) && filled(kAheadLeft)) {
                    d = (d + 3) % 4;
                } else if (!filled(kAheadLeft) && filled(kAheadRight)) {
                } else if (!filled(kAheadRight) && filled(kBehindRight)) {
                    d = (d + 1) % 4;
                } else {
                    break;
                }
                x += kStep[d][0];
                y += kStep[d][1];
            } while (x != c || y != r);
            points.emplace_back(static_cast<float>(x), top - static_cast<float>(y));
            outline.push_back(std::move(points));
        }
    }
    if (outline.empty()) {
        setIsAllClear(true);
        return;
    }
    for (const auto& polyline : outline) {
        std::vector<brelo::Vector> smoothed;
        smoothPolyline(polyline, &smoothed);
        smoothedOutline.push_back(std::move(smoothed));
    }
}

void SelectionLayer::smoothPolyline(const std::vector<brelo::Vector>& points, std::vector<brelo::Vector>* out) {
    out->clear();
    if (points.size() < 3) {
        *out = points;
        return;
    }
    out->push_back(points.front());
    for (size_t j = 1; j + 1 < points.size(); ++j) {
        const double turn = (static_cast<double>(points[j].y) - points[j + 1].y) *
                                (static_cast<double>(points[j].x) - points[j - 1].x) -
                            (static_cast<double>(points[j].y) - points[j - 1].y) *
                                (static_cast<double>(points[j].x) - points[j + 1].x);
        if (turn != 0.0) {
            out->push_back(points[j]);
        }
    }
    out->push_back(points.back());
    if (out->size() >= kSmoothedPointLimit) {
        brelo::Polyline simplified;
        brelo::simplifyOutline(1.0f, points, &simplified);
        *out = simplified.getPoints();
    }
}

void SelectionLayer::createSelectionTextureCoordinates() {
    outlineDashCoordinates.clear();
    smoothedDashCoordinates.clear();
    for (const auto& polyline : outline) {
        std::vector<brelo::Vector> coords;
        for (size_t j = 0; j < polyline.size(); ++j) {
            coords.emplace_back(static_cast<float>(j) * dashScale / kDashPeriod, 0.5f);
        }
        outlineDashCoordinates.push_back(std::move(coords));
    }
    for (const auto& polyline : smoothedOutline) {
        std::vector<brelo::Vector> coords;
        float length = 0.0f;
        for (size_t k = 0; k < polyline.size(); ++k) {
            if (k > 0) {
                length += std::hypot(polyline[k].x - polyline[k - 1].x, polyline[k].y - polyline[k - 1].y);
            }
            coords.emplace_back(length * dashScale / kDashPeriod, 0.5f);
        }
        smoothedDashCoordinates.push_back(std::move(coords));
    }
}

void SelectionLayer::setDashScale(float scale) {
    dashScale = scale;
    outlineDashCoordinates.clear();
    smoothedDashCoordinates.clear();
}

void SelectionLayer::selectFromLayer(Layer* source) {
    if (source == nullptr || source->getWidth() != width || source->getHeight() != height) {
        return;
    }
    std::vector<uint8_t> mask = readPixelsTopDown();
    const std::vector<uint8_t> from = source->readPixelsTopDown();
    const bool empty = getIsAllClear();
    const float opacity = source->getAlpha();
    for (size_t i = 3; i < mask.size(); i += 4) {
        if (empty || mask[i] != 0) {
            mask[i] = static_cast<uint8_t>(static_cast<int32_t>(from[i] * opacity));
        }
    }
    writePixelsTopDown(mask.data());
    updateIsAllClear();
    updateSelectionPolylines(true);
}

void SelectionLayer::mirrorPixels(bool horizontal) {
    std::vector<uint8_t> pixels = readPixelsTopDown();
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    std::vector<uint8_t> mirrored(pixels.size());
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const size_t from = horizontal ? (y * w + (w - 1 - x)) : ((h - 1 - y) * w + x);
            for (size_t b = 0; b < 4; ++b) {
                mirrored[(y * w + x) * 4 + b] = pixels[from * 4 + b];
            }
        }
    }
    writePixelsTopDown(mirrored.data());
}

void SelectionLayer::invertHorizontal() {
    mirrorPixels(true);
    for (Outline* set : {&outline, &smoothedOutline}) {
        for (auto& polyline : *set) {
            for (auto& p : polyline) {
                p.x = width - p.x;
            }
            std::reverse(polyline.begin(), polyline.end());
        }
    }
    outlineDashCoordinates.clear();
    smoothedDashCoordinates.clear();
}

void SelectionLayer::invertVertical() {
    mirrorPixels(false);
    for (Outline* set : {&outline, &smoothedOutline}) {
        for (auto& polyline : *set) {
            for (auto& p : polyline) {
                p.y = height - p.y;
            }
            std::reverse(polyline.begin(), polyline.end());
        }
    }
    outlineDashCoordinates.clear();
    smoothedDashCoordinates.clear();
}

void SelectionLayer::clear() {
    Layer::clear();
    outline.clear();
    smoothedOutline.clear();
    outlineDashCoordinates.clear();
    smoothedDashCoordinates.clear();
}

void SelectionLayer::fillMask(uint8_t alpha) {
    fillColor(brelo::Color(255, 255, 255, alpha));
    updateSelectionPolylines(false);
}

}  // namespace veskpaint

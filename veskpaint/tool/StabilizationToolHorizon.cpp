// Outlines of perspective-array copies cut where they cross the horizon, so that no piece
// folds back over it.
#include <cmath>

#include "brelo/geometry/HalfLine.h"
#include "brelo/geometry/Line.h"
#include "veskpaint/tool/StabilizationHost.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {

using brelo::Rectangle;
using brelo::Vector;

namespace {

constexpr float kBandLow = -5.5f;
constexpr float kBandHigh = 6.5f;
constexpr int32_t kCodeCount = 8;

// Corner of the border rectangle for the even codes 0, 2, 4, 6.
int cornerOfCode(int32_t code) {
    switch (code) {
        case 0:
            return 0;
        case 2:
            return 1;
        case 4:
            return 3;
        default:
            return 2;
    }
}

}  // namespace

int32_t StabilizationTool::getBorderCode(const Rectangle& border, const Vector& p) {
    const float left = border.x;
    const float right = border.x + border.width;
    const float top = border.y;
    const float bottom = border.y + border.height;
    if (p.y == top) {
        if (p.x == left) {
            return 0;
        }
        if (p.x == right) {
            return 2;
        }
        return (p.x > left && p.x < right) ? 1 : kNoBorderCode;
    }
    if (p.y == bottom) {
        if (p.x == right) {
            return 4;
        }
        if (p.x == left) {
            return 6;
        }
        return (p.x > left && p.x < right) ? 5 : kNoBorderCode;
    }
    if (p.y > top && p.y < bottom) {
        if (p.x == right) {
            return 3;
        }
        if (p.x == left) {
            return 7;
        }
    }
    return kNoBorderCode;
}

void StabilizationTool::splitSidedPoints(bool closed, const Rectangle& border, const std::vector<SidedPoint>& points,
                                         std::vector<std::vector<Vector>>* out) {
    const size_t start = out->size();
    std::vector<Vector> current;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const SidedPoint& point = points[i];
        const SidedPoint& previous = points[i == 0 ? n - 1 : i - 1];
        const Vector here(point.x, point.y);
        if (point.negative != previous.negative && (closed || i > 0)) {
            const Vector before(previous.x, previous.y);
            const float d = static_cast<float>(std::atan2(static_cast<double>(before.y - here.y),
                                                          static_cast<double>(before.x - here.x)) *
                                               180.0 / 3.14159265358979323846);
            brelo::Line segment;
            if (brelo::HalfLine(before, d).getSegmentInRectangle(border, &segment)) {
                current.push_back(segment.getEndPoint());
            }
            if (!current.empty()) {
                out->push_back(std::move(current));
                current.clear();
            }
            if (brelo::HalfLine(here, d + 180.0f).getSegmentInRectangle(border, &segment)) {
                current.push_back(segment.getEndPoint());
                current.push_back(segment.getStartPoint());
            }
        } else {
            current.push_back(here);
        }
    }
    if (out->size() > start && closed) {
        std::vector<Vector>& head = (*out)[start];
        current.insert(current.end(), head.begin(), head.end());
        head = std::move(current);
    } else {
        out->push_back(std::move(current));
    }
}

void StabilizationTool::closePieceAlongBorder(const Rectangle& border, std::vector<Vector>* piece) {
    const size_t n = piece->size();
    if (n == 0) {
        return;
    }
    const int32_t q = getBorderCode(border, piece->back());
    const int32_t f = getBorderCode(border, piece->front());
    // A piece whose ends are not on the border cannot be closed along it.
    if (q == f || q == kNoBorderCode || f == kNoBorderCode) {
        return;
    }
    double sum = 0.0;
    for (int k = -2; k < 2; ++k) {
        const Vector& a = (*piece)[static_cast<size_t>((k + static_cast<int>(n) * 4) % static_cast<int>(n))];
        const Vector& b = (*piece)[static_cast<size_t>((k + 1 + static_cast<int>(n) * 4) % static_cast<int>(n))];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    const int32_t step = sum >= 0.0 ? 1 : kCodeCount - 1;
    for (int32_t c = (q + step) % kCodeCount, guard = 0; c != f && guard < kCodeCount;
         c = (c + step) % kCodeCount, ++guard) {
        if (c % 2 == 0) {
            piece->push_back(border.getCornerPoint(cornerOfCode(c)));
        }
    }
}

void StabilizationTool::splitOutlineAtHorizon(bool closed, const std::vector<Vector>& points,
                                              std::vector<std::vector<Vector>>* out) const {
    const FigurePlane* plane = symmetryPlane();
    if (plane == nullptr || host == nullptr) {
        return;
    }
    const Vector canvas = host->getCanvasSize();
    Rectangle bounds(0.0f, 0.0f, canvas.x, canvas.y);
    std::vector<SidedPoint> sided;
    for (const Vector& p : points) {
        const bool inBand = p.x >= kBandLow * canvas.x && p.x < kBandHigh * canvas.x && p.y >= kBandLow * canvas.y &&
                            p.y < kBandHigh * canvas.y;
        Vector planePoint;
        if (!inBand || !plane->convertToPlanePoint(p, &planePoint)) {
            continue;
        }
        sided.push_back({p.x, p.y, std::signbit(plane->getHorizonSideValue(planePoint))});
        bounds.unionWithPoint(p);
    }
    const Rectangle border(bounds.x - bounds.width, bounds.y - bounds.height, 3.0f * bounds.width,
                           3.0f * bounds.height);
    const size_t start = out->size();
    splitSidedPoints(closed, border, sided, out);
    if (closed && out->size() - start >= 2) {
        for (size_t i = start; i < out->size(); ++i) {
            closePieceAlongBorder(border, &(*out)[i]);
        }
    }
}

}  // namespace veskpaint

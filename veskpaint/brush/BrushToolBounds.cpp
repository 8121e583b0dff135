// The area a stroke can touch and the offset of the frame shadow of "Double" brushes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "brelo/engine/Exception.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/StrokeStabilization.h"

namespace veskpaint {

namespace {

constexpr float kSqrt2 = 1.41421356f;
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr uint32_t kUseThicknessPressureGraph = BrushParameterSubChunk::kIsUseThicknessPressureGraph;

// The modes whose strokes the stabilization fits with curves; the others are straight pieces.
bool fitsCurves(int32_t mode) {
    return mode == 0 || mode == 1 || mode == 3 || mode == 4 || mode == 6 || mode == 8 || mode == 9 || mode == 10;
}

bool isClosedFigure(int32_t mode) { return mode == 3 || mode == 4 || mode == 9 || mode == 10; }

struct PieceBuilder {
    SegmentBounds piece;
    bool first = true;

    void add(float x, float y) {
        if (first) {
            piece.box = brelo::Rectangle(x, y, 0.0f, 0.0f);
            first = false;
        } else {
            piece.box.unionWithPoint(brelo::Vector(x, y));
        }
    }
    void add(const TouchPoint& p, bool withDynamics) {
        add(p.x, p.y);
        if (withDynamics) {
            addDynamics(p);
        }
    }
    bool hasDynamics = false;
    void addDynamics(const TouchPoint& p) {
        const float speed = std::clamp(p.speed, 500.0f, 2500.0f);
        if (!hasDynamics) {
            piece.minSpeed = piece.maxSpeed = speed;
            piece.minPressure = piece.maxPressure = p.pressure;
            hasDynamics = true;
            return;
        }
        piece.minSpeed = std::min(piece.minSpeed, speed);
        piece.maxSpeed = std::max(piece.maxSpeed, speed);
        piece.minPressure = std::min(piece.minPressure, p.pressure);
        piece.maxPressure = std::max(piece.maxPressure, p.pressure);
    }
};

}  // namespace

void BrushTool::buildSegmentBounds(const CenterPointsInfo& holder, const std::vector<brelo::Vector>& controlPoints,
                                   std::vector<SegmentBounds>* out) const {
    out->clear();
    const auto& p = holder.touchPoints.current();
    const size_t n = p.size();
    if (n < 2) {
        // Without a ruler a single point makes no piece.
        return;
    }
    auto mid = [&](size_t i, size_t j) {
        TouchPoint m;
        interpolateTouchPoint(&m, p[i], p[j], 0.5);
        return m;
    };
    if (!fitsCurves(drawingModeType)) {
        for (size_t i = 0; i + 1 < n; ++i) {
            PieceBuilder b;
            b.add(p[i], true);
            b.add(p[i + 1], true);
            out->push_back(b.piece);
        }
        return;
    }
    const int32_t curveKind = stabilizationTool().getCurveKind(drawingModeType);
    if (curveKind == 1 || curveKind == 2) {
        for (size_t i = 0; i + 1 < n; ++i) {
            PieceBuilder b;
            b.add(p[i], true);
            if (2 * i + 1 >= controlPoints.size()) {
                throw brelo::Exception(brelo::Exception::kStandardException,
                                       U"[BrushTool] the curve has fewer control points than its pieces need.");
            }
            b.add(controlPoints[2 * i].x, controlPoints[2 * i].y);
            b.add(controlPoints[2 * i + 1].x, controlPoints[2 * i + 1].y);
            b.add(p[i + 1], true);
            out->push_back(b.piece);
        }
        return;
    }
    const bool closed = isClosedFigure(drawingModeType) && n >= 3;
    // The first piece.
    {
        PieceBuilder b;
        if (closed) {
            b.add(mid(n - 1, 0), true);
            b.add(p[0], true);
        } else {
            b.add(p[0], true);
        }
        b.add(mid(0, 1), true);
        out->push_back(b.piece);
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        PieceBuilder b;
        b.add(mid(i - 1, i), true);
        b.add(p[i], true);
        b.add(mid(i, i + 1), true);
        out->push_back(b.piece);
    }
    // The last piece.
    {
        PieceBuilder b;
        b.add(mid(n - 2, n - 1), true);
        b.add(p[n - 1], true);
        if (closed) {
            b.add(mid(n - 1, 0), true);
        }
        out->push_back(b.piece);
    }
}

brelo::Rectangle BrushTool::calculateStrokeBounds(CenterPointsInfo* holder,
                                                  const std::vector<brelo::Vector>& controlPoints) {
    const brelo::Rectangle canvas = getCanvasRectangle();
    if (holder == nullptr || !canvasViewPresent || drawingVersion < 31 || holder->touchPoints.isPlane) {
        return canvas;
    }
    const BrushParameterSubChunk& p = drawingParameter;
    if (hasSpeedDynamics()) {
        calculatePointSpeeds(speedScale, 0, *holder);
    }
    std::vector<SegmentBounds> pieces;
    buildSegmentBounds(*holder, controlPoints, &pieces);
    const bool antialias = (p.Flag & BrushParameterSubChunk::kAntialis) != 0;
    const float shortSide = getCanvasShortSide();
    brelo::Rectangle bounds;
    for (const SegmentBounds& piece : pieces) {
        float size = std::max(1.0f, std::max(p.ThicknessOfStart, p.ThicknessOfEnd)) * p.Thickness;
        const float k = p.ThicknessToPressure * thicknessPressureMultiplier;
        if (k != 0.0f) {
            float largest = 0.0f;
            for (float pressure : {piece.minPressure, piece.maxPressure}) {
                // The thickness graph maps pressure once the pressure curves are wired; until
                // then pressure is linear.
                (void)kUseThicknessPressureGraph;
                const float candidate = pressure == 1.0f ? size : (1.0f - (1.0f - pressure) * k) * size;
                largest = std::max(largest, candidate);
            }
            size = std::max(kMinStampSize, largest);
        }
        const float g = p.ThicknessToSpeed;
        if (g != 0.0f) {
            float largest = -INFINITY;
            for (float speed : {piece.minSpeed, piece.maxSpeed}) {
                float c = std::max(0.0f, (speed - 500.0f) / 2000.0f);
                if (g > 0.0f) {
                    c -= 1.0f / (g + 1.0f);
                }
                c = std::clamp(c, -1.0f, 1.0f);
                largest = std::max(largest, c * size * g + size);
            }
            size = std::max(kMinStampSize, largest);
        }
        const float half = size * 0.5f;
        brelo::Rectangle box = piece.box;
        if (p.DiscreteRatio > 0.0f) {
            const float grow = kSqrt2 * half;
            box.expand(antialias ? grow : std::max(1.0f, grow));
        }
        if (p.JitterPosition > 0.0f) {
            box.expand(size * p.JitterPosition);
        }
        float extent = size;
        if ((p.Flag & BrushParameterSubChunk::kScatter) != 0) {
            box.expand(kSqrt2 * (p.ParticleDeviation >= 0.0f ? half : size));
            extent = p.getParticleSizeFor(size, shortSide);
        }
        brelo::Rectangle second;
        if (p.BrushAlgorithm == static_cast<int16_t>(BrushAlgorithmType::Double)) {
            second = box;
            second.expand(2.0f * p.getFrameShadowSizeFor(size, shortSide) + extent);
            second.expand(kSqrt2 * getAnchorOffsetLength(brelo::Vector(extent, extent), 0.0f, 1.0f));
            second.expand(0.708f);
            second.roundOut();
            second.expand(1.0f);
            if (!antialias) {
                second.expand(1.0f);
            }
        }
        box.expand(kSqrt2 * extent);
        box.expand(0.708f);
        box.roundOut();
        if (!antialias) {
            box.expand(1.0f);
        }
        if (second.state != brelo::Rectangle::kStateEmpty) {
            box.unionWith(second);
        }
        bounds.unionWith(box);
        if (bounds.containsRectangle(canvas)) {
            break;
        }
    }
    return bounds.getIntersection(canvas);
}

void BrushTool::calculateTextureOffset(brelo::Vector* out, const brelo::Vector& point, const brelo::Vector& u,
                                       const brelo::Vector& v, float angle, float squeeze) const {
    const BrushParameterSubChunk& p = drawingParameter;
    const bool absolute = (p.Flag & BrushParameterSubChunk::kAbsoluteFrameSize) != 0;
    const float brushAngle = p.InitialAngle * kDegreesToRadians;
    const double a = 1.0 / u.getLength();
    const double b = 1.0 / v.getLength();
    const double stampAngle = angle * kDegreesToRadians;
    float shadowSize = p.FrameShadowSize;
    float shadowDistance = p.FrameShadowDistance;
    if (absolute) {
        shadowSize = p.getFrameShadowSizeFor(p.Thickness, getCanvasShortSide());
        shadowDistance = p.getFrameShadowDistanceFor(p.Thickness, getCanvasShortSide());
    }
    const double shadowAngle = frameShadowAngle * kDegreesToRadians;
    // The stamp's axes in pixels: the brush's own axes, squeezed, turned to the stamp angle.
    auto axis = [&](double x, double y) {
        const double length = std::hypot(x, y);
        x /= length;
        y /= length;
        const double turn = stampAngle - brushAngle;
        return std::pair<double, double>(x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn));
    };
    const auto e1 = axis(std::cos(brushAngle), squeeze * std::sin(brushAngle));
    const auto e2 = axis(-std::sin(brushAngle), squeeze * std::cos(brushAngle));
    // Columns e1 / a and e2 / b; w solves C w = (cos A, sin A).
    const double c11 = e1.first / a;
    const double c21 = e1.second / a;
    const double c12 = e2.first / b;
    const double c22 = e2.second / b;
    const double det = c11 * c22 - c12 * c21;
    const double rx = std::cos(shadowAngle);
    const double ry = std::sin(shadowAngle);
    const double wx = (c22 * rx - c12 * ry) / det;
    const double wy = (-c21 * rx + c11 * ry) / det;
    const double alpha = std::atan2(wy, wx);
    const double cx = point.x - 0.5;
    const double cy = point.y - 0.5;
    double k = 0.0;
    double shift = 0.0;
    if (absolute) {
        k = 2.0 * shadowSize * std::min(a, b) + 1.0;
        shift = shadowDistance * std::hypot(wx, wy);
    } else {
        k = 2.0 * shadowSize + 1.0;
        const double n = std::hypot(std::cos(brushAngle + alpha), squeeze * std::sin(brushAngle + alpha));
        shift = shadowDistance / n;
    }
    out->x = static_cast<float>(0.5 + k * cx + shift * std::cos(alpha));
    out->y = static_cast<float>(0.5 + k * cy + shift * std::sin(alpha));
}

float BrushTool::getAnchorOffsetLength(const brelo::Vector& size, float angle, float squeeze) const {
    brelo::Vector o;
    calculateTextureOffset(&o, brelo::Vector(0.5f, 0.5f), brelo::Vector(size.x, 0.0f), brelo::Vector(0.0f, size.y),
                           angle, squeeze);
    return brelo::Vector((0.5f - o.x) * size.x, (0.5f - o.y) * size.y).getLength();
}

void BrushTool::adjustTextureForTransform(const brelo::Vector* positions, const brelo::Vector* texCoords,
                                          float* angle, float* distance) const {
    if (drawingVersion < 27 || (drawingParameter.Flag & BrushParameterSubChunk::kAntialis) != 0 || passKind != 2) {
        return;
    }
    // The two maps between the drawn corners and the texture corners must both exist.
    const brelo::Vector d1 = positions[2] - positions[1];
    const brelo::Vector d2 = positions[3] - positions[1];
    const brelo::Vector t1 = texCoords[2] - texCoords[1];
    const brelo::Vector t2 = texCoords[3] - texCoords[1];
    const double drawnDet = static_cast<double>(d1.x) * d2.y - static_cast<double>(d1.y) * d2.x;
    const double textureDet = static_cast<double>(t1.x) * t2.y - static_cast<double>(t1.y) * t2.x;
    if (drawnDet == 0.0 || textureDet == 0.0 || !std::isfinite(drawnDet) || !std::isfinite(textureDet)) {
        return;
    }
    const double radians = static_cast<double>(*angle) * 3.14159265358979323846 / 180.0;
    const double x = *distance * std::cos(radians);
    const double y = *distance * std::sin(radians);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    *angle = (x == 0.0 && y == 0.0) ? 0.0f : static_cast<float>(std::atan2(y, x) * 180.0 / 3.14159265358979323846);
    *distance = static_cast<float>(std::hypot(x, y));
}

}  // namespace veskpaint

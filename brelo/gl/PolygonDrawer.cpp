#include "brelo/gl/PolygonDrawer.h"

#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/CorrectVertexScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/LineWidthScope.h"

namespace brelo {

namespace {

constexpr int32_t kPolygonCorrectVertexMode = 1;
constexpr int32_t kTriangleVertexCount = 3;
constexpr float kDebugPointHalfSize = 1.0f;
const Color kDebugLineColor(0x33, 0x33, 0x33, 0xBE);
const Color kDebugPointColor(0xFF, 0x00, 0x00, 0xBE);

void drawTriangleList(const std::vector<Vector>& triangles, const Color& color) {
    const int32_t count = static_cast<int32_t>(triangles.size()) / kTriangleVertexCount * kTriangleVertexCount;
    GlState::getInstance()->drawVerticesWithColor(GlState::kModeTriangles, triangles.data(), count, color);
}

}  // namespace

PolygonDrawer::PolygonDrawer(Polyline* polygonValue) : polygon(polygonValue) {}

PolygonDrawer::~PolygonDrawer() = default;

bool PolygonDrawer::hasDrawableOutline() const {
    if (polygon == nullptr || polygon->getPointCount() == 0) {
        return false;
    }
    const Rectangle bounds = polygon->getBoundingBox();
    return bounds.state == Rectangle::kStateInfinite ||
           (bounds.state == Rectangle::kStateNormal && bounds.width > 0.0f && bounds.height > 0.0f);
}

void PolygonDrawer::buildInsetPolygons() {
    if (polygon == nullptr) {
        return;
    }
    insetPolygons.clear();
    if (!hasDrawableOutline()) {
        return;
    }
    polygon->offset(-borderWidth, &insetPolygons, joinType, arcTolerance, miterLimit);
}

void PolygonDrawer::buildBorderTriangles() {
    if (polygon == nullptr) {
        return;
    }
    borderTriangles.clear();
    if (!hasDrawableOutline()) {
        return;
    }
    std::vector<const Polyline*> holes;
    holes.reserve(insetPolygons.size());
    for (const std::unique_ptr<Polyline>& inset : insetPolygons) {
        holes.push_back(inset.get());
    }
    polygon->triangulate(holes, &borderTriangles);
}

void PolygonDrawer::buildInsideTriangles() {
    insideTriangles.clear();
    for (const std::unique_ptr<Polyline>& inset : insetPolygons) {
        if (inset->getPointCount() > 0) {
            inset->triangulate(&insideTriangles);
        }
    }
}

void PolygonDrawer::setBorderWidth(float value) {
    if (value != borderWidth) {
        borderWidth = value;
        dirty = true;
    }
}

void PolygonDrawer::setBorderColor(const Color& value) {
    if (!(value == borderColor)) {
        borderColor = value;
        dirty = true;
    }
}

void PolygonDrawer::setJoinType(int32_t value) {
    if (value != joinType) {
        joinType = value;
        dirty = true;
    }
}

void PolygonDrawer::setArcTolerance(float value) {
    if (value != arcTolerance) {
        arcTolerance = value;
        dirty = true;
    }
}

void PolygonDrawer::setMiterLimit(float value) {
    if (value != miterLimit) {
        miterLimit = value;
        dirty = true;
    }
}

void PolygonDrawer::setInsideColor(const Color& value) { insideColor = value; }

void PolygonDrawer::update() {
    if (!dirty) {
        return;
    }
    buildInsetPolygons();
    buildBorderTriangles();
    buildInsideTriangles();
    dirty = false;
}

void PolygonDrawer::draw(const BlendConfiguration& blend, bool withInside, bool useGivenColor,
                         const Color* givenColor) {
    update();
    BlendScope blendScope(blend);
    CorrectVertexScope correctScope(kPolygonCorrectVertexMode);
    if (withInside && insideTriangles.size() >= kTriangleVertexCount && insideColor.a != 0) {
        drawTriangleList(insideTriangles, insideColor);
    }
    // The border colour's own alpha decides, also when another colour is drawn.
    if (borderTriangles.size() >= kTriangleVertexCount && borderColor.a != 0) {
        drawTriangleList(borderTriangles, useGivenColor && givenColor != nullptr ? *givenColor : borderColor);
    }
}

void PolygonDrawer::drawFilled() {
    draw(BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kEquationAdd,
                            BlendConfiguration::kFactorSrcAlpha, BlendConfiguration::kFactorOneMinusSrcAlpha,
                            BlendConfiguration::kFactorSrcAlpha, BlendConfiguration::kFactorOneMinusSrcAlpha),
         true, false, nullptr);
}

void PolygonDrawer::drawFilledOver() {
    draw(BlendConfiguration::createForType(2), true, false, nullptr);
}

void PolygonDrawer::drawBorderWithColor(const Color& color) {
    draw(BlendConfiguration::createForType(2), false, true, &color);
}

void PolygonDrawer::drawPolylineDebug(Polyline* polyline) {
    if (polyline == nullptr) {
        return;
    }
    LineWidthScope lineWidthScope(1.0f, false);
    CorrectVertexScope correctScope(kPolygonCorrectVertexMode);
    GlState* state = GlState::getInstance();
    const std::vector<Vector>& points = polyline->getPoints();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector line[2] = {points[i], points[(i + 1) % n]};
        state->drawVerticesWithColor(GlState::kModeLines, line, 2, kDebugLineColor);
        const Vector& p = points[i];
        const float h = kDebugPointHalfSize;
        const Vector square[4] = {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x - h, p.y + h}, {p.x + h, p.y + h}};
        state->drawVerticesWithColor(GlState::kModeTriangleStrip, square, 4, kDebugPointColor);
    }
}

}  // namespace brelo

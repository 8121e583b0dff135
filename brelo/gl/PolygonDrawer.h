#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"

namespace brelo {

class BlendConfiguration;
class Polyline;

// Fills a closed outline as a border band along its inside and the area the band encloses.
// Both regions are offset and triangulated on the CPU only when a geometry parameter or the
// border colour changed, then drawn as cached coloured triangles.
class PolygonDrawer {
public:
    static constexpr int32_t kDefaultJoinType = 2;
    static constexpr float kDefaultArcTolerance = 0.25f;
    static constexpr float kDefaultMiterLimit = 2.0f;

    // The outline is borrowed and may be null; callers that move its points call setDirty.
    explicit PolygonDrawer(Polyline* polygon);
    PolygonDrawer(const PolygonDrawer&) = delete;
    PolygonDrawer& operator=(const PolygonDrawer&) = delete;

    virtual void buildInsetPolygons();
    virtual void buildBorderTriangles();
    virtual void buildInsideTriangles();
    virtual void drawPolylineDebug(Polyline* polyline);
    virtual ~PolygonDrawer();
    virtual float getBorderWidth() const { return borderWidth; }
    virtual void setBorderWidth(float value);
    virtual Color getBorderColor() const { return borderColor; }
    virtual void setBorderColor(const Color& value);
    virtual int32_t getJoinType() const { return joinType; }
    virtual void setJoinType(int32_t value);
    virtual float getArcTolerance() const { return arcTolerance; }
    virtual void setArcTolerance(float value);
    virtual float getMiterLimit() const { return miterLimit; }
    virtual void setMiterLimit(float value);
    virtual Color getInsideColor() const { return insideColor; }
    // The inside is drawn from its colour at draw time, so no rebuild follows.
    virtual void setInsideColor(const Color& value);
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool value) { dirty = value; }
    virtual void update();
    virtual void draw(const BlendConfiguration& blend, bool withInside, bool useGivenColor, const Color* givenColor);
    virtual void drawFilled();
    virtual void drawFilledOver();
    virtual void drawBorderWithColor(const Color& color);

    const std::vector<std::unique_ptr<Polyline>>& getInsetPolygons() const { return insetPolygons; }
    const std::vector<Vector>& getBorderTriangles() const { return borderTriangles; }
    const std::vector<Vector>& getInsideTriangles() const { return insideTriangles; }

private:
    bool hasDrawableOutline() const;

    Polyline* polygon = nullptr;
    float borderWidth = 0.0f;
    Color borderColor;
    int32_t joinType = kDefaultJoinType;
    float arcTolerance = kDefaultArcTolerance;
    float miterLimit = kDefaultMiterLimit;
    Color insideColor;
    std::vector<std::unique_ptr<Polyline>> insetPolygons;
    std::vector<Vector> borderTriangles;
    std::vector<Vector> insideTriangles;
    bool dirty = true;
};

}  // namespace brelo

#include "brelo/gl/CurveDrawer.h"

#include <cmath>

#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/QuarterRingShader.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/image/Color.h"

namespace brelo {

void CurveDrawer::drawQuarterArc(const Vector& from, const Vector& to, float width, const Color& color,
                                 bool colorIsPremultiplied) {
    const Vector d(to.x - from.x, to.y - from.y);
    const Vector center(from.x + d.x / 2.0f - d.y / 2.0f, from.y + d.y / 2.0f + d.x / 2.0f);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float radius = length / std::sqrt(2.0f);
    // Equal end points span no ring; the quad would be made of infinities.
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        return;
    }
    const float t = (width / 2.0f + radius) / radius;
    const Vector a(center.x + t * (from.x - center.x), center.y + t * (from.y - center.y));
    const Vector b(center.x + t * (to.x - center.x), center.y + t * (to.y - center.y));
    const Vector quad[4] = {center, a, b, Vector(a.x + b.x - center.x, a.y + b.y - center.y)};

    GlState* state = GlState::getInstance();
    const float scale = state->getScreenScale();
    const Matrix& modelView = state->getMatrixStack()->current;
    const Rectangle viewport = state->getViewport();
    const Vector windowCenter(center.x * scale + modelView.m02,
                              viewport.height - (center.y * scale + modelView.m12));
    const uint64_t key = kQuarterRingShaderKey | (colorIsPremultiplied ? 0 : kPremultiplyColorVariant);
    auto* shader = state->getShaderManager()->getShaderAs<QuarterRingShader>(ShaderId::fromValue(key));
    shader->drawRing(quad, windowCenter, radius * scale, width * scale, color);
}

}  // namespace brelo

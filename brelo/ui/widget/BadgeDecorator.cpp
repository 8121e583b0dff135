#include "brelo/ui/widget/BadgeDecorator.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/shader/AntiAliasedCircleShader.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/Label.h"

namespace brelo {

namespace {

// The box's place in a frame of fw × fh for one placement code.
Vector placeInFrame(int32_t placement, float fw, float fh, float bw, float bh) {
    const float centreX = (fw - bw) / 2.0f;
    const float middleY = (fh - bh) / 2.0f;
    switch (placement) {
        case BadgeDecorator::kCentreTop:
            return Vector(centreX, 0.0f);
        case BadgeDecorator::kRightMiddle:
            return Vector(fw - bw, middleY);
        case BadgeDecorator::kCentreBottom:
            return Vector(centreX, fh - bh);
        case BadgeDecorator::kLeftMiddle:
            return Vector(0.0f, middleY);
        case BadgeDecorator::kCentre:
            return Vector(centreX, middleY);
        case BadgeDecorator::kLeftTop:
            return Vector(0.0f, 0.0f);
        case BadgeDecorator::kRightTop:
            return Vector(fw - bw, 0.0f);
        case BadgeDecorator::kLeftBottom:
            return Vector(0.0f, fh - bh);
        case BadgeDecorator::kRightBottom:
            return Vector(fw - bw, fh - bh);
        default:
            return Vector();
    }
}

}  // namespace

BadgeDecorator::BadgeDecorator(float diameter, const Color& fill, float outlineWidthValue,
                               const Color& outlineColorValue, float margin, int32_t placementValue)
    : radius(diameter / 2.0f),
      fillColor(fill),
      outlineWidth(outlineWidthValue),
      outlineColor(outlineColorValue),
      boxWidth(diameter + outlineWidthValue + 2.0f * margin),
      boxHeight(diameter + outlineWidthValue + 2.0f * margin),
      placement(placementValue) {}

BadgeDecorator::BadgeDecorator(float diameter, const Color& fill, float margin, int32_t placementValue)
    : BadgeDecorator(diameter, fill, 0.0f, Color(255, 255, 255, 0), margin, placementValue) {}

BadgeDecorator::~BadgeDecorator() = default;

int32_t BadgeDecorator::mirrored(int32_t value) {
    switch (value) {
        case kRightMiddle:
            return kLeftMiddle;
        case kLeftMiddle:
            return kRightMiddle;
        case kLeftTop:
            return kRightTop;
        case kRightTop:
            return kLeftTop;
        case kLeftBottom:
            return kRightBottom;
        case kRightBottom:
            return kLeftBottom;
        default:
            return value;
    }
}

Vector BadgeDecorator::computePosition(Control& control) const {
    Vector at;
    if (auto* label = dynamic_cast<Label*>(&control)) {
        const Vector text = label->getTextSize();
        at = placeInFrame(placement, text.x, text.y, boxWidth, boxHeight);
        // Beside a label's text the badge stands outside the text, not over its ends.
        switch (placement) {
            case kLeftMiddle:
            case kLeftTop:
            case kLeftBottom:
                at.x = -boxWidth;
                break;
            case kRightMiddle:
            case kRightTop:
            case kRightBottom:
                at.x = text.x;
                break;
            default:
                break;
        }
        at = at + label->getTextPosition();
    } else {
        at = placeInFrame(placement, control.getWidth(), control.getHeight(), boxWidth, boxHeight);
    }
    return at + offset;
}

void BadgeDecorator::decorate(Control* control) {
    if (!visible || control == nullptr) {
        return;
    }
    if (firstDrawPending && mirrorsForRightToLeft && control->getLayoutDirection() == kRightToLeft) {
        placement = mirrored(placement);
    }
    position = computePosition(*control);
    firstDrawPending = false;
    if (!GlState::hasInstance()) {
        return;
    }
    GlState* gl = GlState::getInstance();
    auto* shader =
        dynamic_cast<AntiAliasedCircleShader*>(gl->getShaderManager()->getShader(ShaderId(AntiAliasedCircleShader::kKind)));
    if (shader == nullptr) {
        return;
    }
    const Vector quad[4] = {position, Vector(position.x + boxWidth, position.y),
                            Vector(position.x, position.y + boxHeight),
                            Vector(position.x + boxWidth, position.y + boxHeight)};
    const float scale = gl->getScreenScale();
    // The shader measures from the fragment's window position, so the centre goes to
    // framebuffer pixels: y counts up from the viewport's bottom.
    const Vector centre = gl->getMatrixStack()->current.transformPoint(
        Vector(position.x + boxWidth / 2.0f, position.y + boxHeight / 2.0f));
    const Rectangle viewport = gl->getViewport();
    Color fill = fillColor;
    fill.a = static_cast<uint8_t>(std::lround(fill.a * std::clamp(control->getAlpha(), 0.0f, 1.0f)));
    shader->drawCircle(quad, Vector(centre.x, viewport.height - centre.y), fill, radius * scale, outlineColor,
                       outlineWidth * scale);
}

}  // namespace brelo

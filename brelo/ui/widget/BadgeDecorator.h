#pragma once

#include <cstdint>

#include "brelo/engine/WeakProvider.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "brelo/ui/control/ControlDecorator.h"

namespace brelo {

class Control;

// A filled, optionally outlined circle drawn at one of nine places of the decorated
// control, or beside the text of a decorated label (left or right of the text, not inside).
// Owners change the placement, the flags and the offset directly.
class BadgeDecorator : public ControlDecorator, public WeakProvider {
public:
    static constexpr int32_t kCentreTop = 0;
    static constexpr int32_t kRightMiddle = 1;
    static constexpr int32_t kCentreBottom = 2;
    static constexpr int32_t kLeftMiddle = 3;
    static constexpr int32_t kCentre = 4;
    static constexpr int32_t kLeftTop = 5;
    static constexpr int32_t kRightTop = 6;
    static constexpr int32_t kLeftBottom = 7;
    static constexpr int32_t kRightBottom = 8;
    static constexpr int32_t kRightToLeft = 1;

    BadgeDecorator(float diameter, const Color& fill, float outlineWidth, const Color& outlineColor, float margin,
                   int32_t placement);
    BadgeDecorator(float diameter, const Color& fill, float margin, int32_t placement);
    ~BadgeDecorator() override;

    void decorate(Control* control) override;

    // The badge box's top-left corner in the control for the current placement and offset.
    Vector computePosition(Control& control) const;
    // The placement mirrored left for right (1 and 3, 5 and 6, 7 and 8 swap).
    static int32_t mirrored(int32_t placement);

    float radius = 0.0f;
    Color fillColor = Color(0, 0, 0, 255);
    float outlineWidth = 0.0f;
    Color outlineColor = Color(0, 0, 0, 255);
    Vector position;
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    int32_t placement = kRightTop;
    bool mirrorsForRightToLeft = false;
    bool visible = true;
    Vector offset;
    bool firstDrawPending = true;
};

}  // namespace brelo

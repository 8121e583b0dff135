#pragma once

#include <cstdint>

#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class Button;
class ButtonBaseEventListener;

// A cross of four arrow buttons (up, down, left, right) centred in the control, used to
// nudge a value step by step. The listener hears the buttons under the ids given.
class DirectionButton : public Control {
public:
    static constexpr float kButtonSize = 36.0f;
    static constexpr float kCrossSize = 3.0f * kButtonSize;
    static constexpr int32_t kUpSprite = 934;
    static constexpr int32_t kDownSprite = 931;
    static constexpr int32_t kLeftSprite = 932;
    static constexpr int32_t kRightSprite = 933;
    static constexpr int32_t kButtonBackgroundSprite = 13;

    // The two floats are accepted for the callers' sake and not used: the cross has one size.
    DirectionButton(int32_t upId, int32_t downId, int32_t leftId, int32_t rightId, float unusedWidth,
                    float unusedHeight, ButtonBaseEventListener* listener);
    ~DirectionButton() override;

    void layoutSubComponents() override;

    Button* getUpButton() const;
    Button* getDownButton() const;
    Button* getLeftButton() const;
    Button* getRightButton() const;
    // The cross's top-left corner, whole units, as of the last layout.
    Vector getCrossOrigin() const { return Vector(originX, originY); }

private:
    Weak<Component> up;
    Weak<Component> down;
    Weak<Component> left;
    Weak<Component> right;
    float originX = 0.0f;
    float originY = 0.0f;
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/animation/MultiAnimation.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class FadeAnimation;
class MoveAnimation;

// Moves and fades a target together: how windows open and close.
class MoveFadeAnimation : public MultiAnimation {
public:
    MoveFadeAnimation(Weak<Component> target, double duration);

    void setStartPosition(const Vector& position);
    void setStartPosition(float x, float y) { setStartPosition(Vector(x, y)); }
    void setEndPosition(const Vector& position);
    void setEndPosition(float x, float y) { setEndPosition(Vector(x, y)); }
    void setHideOnEnd(bool value);
    // The run uses the easing of the whole animation, so these set it there as well as on
    // the move.
    void setMoveEaseType(int32_t type);
    void setMoveEaseParameter(double parameter);
    void setStartAlpha(float alpha);
    void setEndAlpha(float alpha);

    MoveAnimation* getMoveAnimation() const { return moveAnimation; }
    FadeAnimation* getFadeAnimation() const { return fadeAnimation; }

private:
    MoveAnimation* moveAnimation = nullptr;
    FadeAnimation* fadeAnimation = nullptr;
};

}  // namespace brelo

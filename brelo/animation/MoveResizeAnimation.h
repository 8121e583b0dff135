#pragma once

#include <cstdint>

#include "brelo/animation/MultiAnimation.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class MoveAnimation;
class Rectangle;
class ResizeAnimation;

// Moves and resizes a target together, from one frame to another.
class MoveResizeAnimation : public MultiAnimation {
public:
    MoveResizeAnimation(Weak<Component> target, double duration);

    void setStartPosition(const Vector& position);
    void setStartPosition(float x, float y) { setStartPosition(Vector(x, y)); }
    void setEndPosition(const Vector& position);
    void setEndPosition(float x, float y) { setEndPosition(Vector(x, y)); }
    void setHideOnEnd(bool value);
    // The run uses the easing of the whole animation, so these set it there as well as on
    // the move.
    void setMoveEaseType(int32_t type);
    void setMoveEaseParameter(double parameter);
    void setStartSize(const Vector& size);
    void setStartSize(float width, float height) { setStartSize(Vector(width, height)); }
    void setEndSize(const Vector& size);
    void setEndSize(float width, float height) { setEndSize(Vector(width, height)); }
    void setStartFrame(const Rectangle& frame);
    void setEndFrame(const Rectangle& frame);
    Vector getEndPosition() const;
    Vector getEndSize() const;

    MoveAnimation* getMoveAnimation() const { return moveAnimation; }
    ResizeAnimation* getResizeAnimation() const { return resizeAnimation; }

private:
    MoveAnimation* moveAnimation = nullptr;
    ResizeAnimation* resizeAnimation = nullptr;
};

}  // namespace brelo

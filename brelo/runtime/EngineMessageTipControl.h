#pragma once

namespace brelo {

class AnimationManager;
class Component;
class Rectangle;
class Vector;

// The engine's message line, drawn over every screen. The composite controls implement it
// and install an EngineMessageTipFactory; without one the engine runs without a tip.
class EngineMessageTipControl {
public:
    virtual ~EngineMessageTipControl() = default;

    // The tip as drawn: its tag, visibility and cache drawing.
    virtual Component* getComponent() = 0;
    // The engine's own manager; null before the tip is deleted.
    virtual void setAnimationManager(AnimationManager* manager) = 0;
    // The content size and the area the tip places itself in.
    virtual void setContentArea(const Vector& size, const Rectangle& area) = 0;
    // After a change of its area, while visible.
    virtual void layout() = 0;
    virtual void closeWithoutAnimation() = 0;
};

}  // namespace brelo

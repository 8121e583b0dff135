#pragma once

#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/runtime/EngineMessageTipControl.h"
#include "brelo/ui/control/MessageTip.h"

namespace brelo {

// The engine's own message line: a message tip that takes its screen bounds and its
// animation manager from the engine rather than from a screen.
class EngineMessageTip : public MessageTip, public EngineMessageTipControl {
public:
    EngineMessageTip();
    ~EngineMessageTip() override;

    // Makes every engine created from now on own one of these tips.
    static void installFactory();
    static void uninstallFactory();

    bool getViewBounds(Vector* size, Rectangle* safeArea) override;
    AnimationManager* getAnimationManager() const override;

    Component* getComponent() override { return this; }
    void setAnimationManager(AnimationManager* manager) override { animationManager = manager; }
    void setContentArea(const Vector& size, const Rectangle& area) override;
    void layout() override { layoutMessage(); }
    void closeWithoutAnimation() override { hideImmediately(); }

private:
    AnimationManager* animationManager = nullptr;
    bool hasContentArea = false;
    Vector contentSize;
    Rectangle contentArea;
};

}  // namespace brelo

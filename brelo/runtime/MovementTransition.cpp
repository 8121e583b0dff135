#include "brelo/runtime/MovementTransition.h"

#include "brelo/component/Component.h"
#include "brelo/geometry/Vector.h"
#include "brelo/runtime/EngineView.h"

namespace brelo {

void MovementTransition::applyProgress(float value) {
    if (getFromView() == nullptr || getToView() == nullptr) {
        return;
    }
    Vector fromStart;
    Vector fromEnd;
    Vector toStart;
    Vector toEnd;
    getFromPositions(&fromStart, &fromEnd);
    getToPositions(&toStart, &toEnd);
    const float rest = 1.0f - value;
    getFromView()->getComponent()->setPosition(
        Vector(rest * fromStart.x + value * fromEnd.x, rest * fromStart.y + value * fromEnd.y), true);
    getToView()->getComponent()->setPosition(
        Vector(rest * toStart.x + value * toEnd.x, rest * toStart.y + value * toEnd.y), true);
}

}  // namespace brelo

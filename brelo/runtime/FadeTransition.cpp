#include "brelo/runtime/FadeTransition.h"

#include "brelo/component/Component.h"
#include "brelo/runtime/EngineView.h"

namespace brelo {

void FadeTransition::applyProgress(float value) {
    if (getFromView() == nullptr || getToView() == nullptr) {
        return;
    }
    if (getIsForward()) {
        getToView()->getComponent()->setAlpha(value);
    } else {
        getFromView()->getComponent()->setAlpha(1.0f - value);
    }
}

}  // namespace brelo

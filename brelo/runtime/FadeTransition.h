#pragma once

#include "brelo/runtime/Transition.h"

namespace brelo {

// The upper view fades: in over the old one on a push, out over the new one on a pop.
class FadeTransition : public Transition {
public:
    void applyProgress(float value) override;
    int32_t getTransitionType() const override { return kFade; }
};

}  // namespace brelo

#pragma once

#include "brelo/component/Animation.h"

namespace brelo {

// Fades a component's alpha linearly between two values.
class AlphaFadeAnimation : public Animation {
public:
    AlphaFadeAnimation(Component* component, float from, float to, double duration);

    bool update(double elapsed) override;

private:
    float from;
    float to;
};

}  // namespace brelo

#pragma once

namespace brelo {

class Control;

// Drawing added over a control after its children (badges, focus rings); the control owns
// its decorators.
class ControlDecorator {
public:
    virtual ~ControlDecorator() = default;
    virtual void decorate(Control* control) = 0;
};

}  // namespace brelo

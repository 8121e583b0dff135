#pragma once

namespace brelo {

// What the screen asks of a focused edit field when Enter ends the editing.
class ViewEditField {
public:
    // The return key that moves on to the next field.
    static constexpr int kReturnKeyNext = 3;

    virtual ~ViewEditField() = default;
    virtual int getReturnKeyType() const = 0;
};

}  // namespace brelo

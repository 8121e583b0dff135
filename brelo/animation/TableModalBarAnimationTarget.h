#pragma once

namespace brelo {

class Component;

// What a table modal bar offers its animation: the table it scrolls and the height its
// layout gives to its content.
class TableModalBarAnimationTarget {
public:
    virtual ~TableModalBarAnimationTarget() = default;

    // The bar's table, a scrollable container; null when it has none.
    virtual Component* getTable() const = 0;
    virtual float getContentHeight() const = 0;
    virtual void setContentHeight(float height) = 0;
};

}  // namespace brelo

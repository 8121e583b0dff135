#pragma once

namespace brelo {

class Component;
class Rectangle;

// What a popup window with a table, or a panel with a table in a host popup, offers its
// animation.
class TableWindowAnimationTarget {
public:
    virtual ~TableWindowAnimationTarget() = default;

    // The table, a scrollable container; null when there is none.
    virtual Component* getTable() const = 0;
    // The rectangle in which the layout places the header, the table and the footer.
    virtual Rectangle getContentArea() const = 0;
    virtual void setContentArea(const Rectangle& area) = 0;
    // The window whose frame and centring offset move: a panel's host window; null for
    // a window that moves itself.
    virtual Component* getHostWindow() const { return nullptr; }
};

}  // namespace brelo

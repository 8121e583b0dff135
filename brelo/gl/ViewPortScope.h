#pragma once

namespace brelo {

class Rectangle;
class Vector;

// A viewport for one block.
class ViewPortScope {
public:
    explicit ViewPortScope(const Rectangle& rectangle);
    ViewPortScope(const Vector& position, const Vector& size);
    ViewPortScope(const ViewPortScope&) = delete;
    ViewPortScope& operator=(const ViewPortScope&) = delete;
    virtual ~ViewPortScope();
};

}  // namespace brelo

#include "brelo/gl/ViewPortScope.h"

#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/GlState.h"

namespace brelo {

ViewPortScope::ViewPortScope(const Rectangle& rectangle) { GlState::getInstance()->pushViewport(rectangle); }

ViewPortScope::ViewPortScope(const Vector& position, const Vector& size)
    : ViewPortScope(Rectangle(position, size)) {}

ViewPortScope::~ViewPortScope() { GlState::getInstance()->popViewport(); }

}  // namespace brelo

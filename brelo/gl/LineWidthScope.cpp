#include "brelo/gl/LineWidthScope.h"

#include "brelo/gl/GlState.h"

namespace brelo {

LineWidthScope::LineWidthScope(float width, bool isPixelWidth) {
    GlState::getInstance()->pushLineWidth(width, isPixelWidth);
}

LineWidthScope::~LineWidthScope() { GlState::getInstance()->popLineWidth(); }

}  // namespace brelo

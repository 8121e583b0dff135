#include "brelo/gl/ClippingScope.h"

#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/GlState.h"

namespace brelo {

ClippingScope::ClippingScope() : didPush(true) { GlState::getInstance()->pushUnboundedClipping(); }

ClippingScope::ClippingScope(const Rectangle& rectangle) {
    if (rectangle.state != Rectangle::kStateInfinite) {
        didPush = GlState::getInstance()->pushClipping(rectangle);
    }
}

ClippingScope::~ClippingScope() {
    if (didPush) {
        GlState::getInstance()->popClipping();
    }
}

}  // namespace brelo

#include "brelo/gl/RoundedClippingScope.h"

#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/gl/GlState.h"

namespace brelo {

RoundedClippingScope::RoundedClippingScope(const RoundedRectangle& rectangle)
    : didPush(GlState::getInstance()->pushRoundedClipping(rectangle)) {}

RoundedClippingScope::~RoundedClippingScope() {
    if (didPush) {
        GlState::getInstance()->popRoundedClipping();
    }
}

}  // namespace brelo

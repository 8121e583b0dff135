#include "brelo/ui/gesture/TapGesture.h"

#include "brelo/ui/gesture/TapGestureListener.h"

namespace brelo {

void TapGesture::onTap(const Vector& position, double time) {
    if (isEnabled() && listener != nullptr) {
        listener->onTap(this, position);
    }
}

}  // namespace brelo

#include "brelo/gl/Renderer.h"

#include "brelo/engine/Exception.h"

namespace brelo {

Renderer::Callback* Renderer::requireCallback() const {
    if (callback == nullptr) {
        throw Exception(kCallbackNotSetCode, U"Callback is not set");
    }
    return callback;
}

void Renderer::requestRender(int32_t count) {
    Callback* target = requireCallback();
    if (count != 0) {
        target->requestRender(count);
    }
}

double Renderer::getRenderValue() { return requireCallback()->getRenderValue(); }

void Renderer::setRenderValue(double value) { requireCallback()->setRenderValue(value); }

}  // namespace brelo

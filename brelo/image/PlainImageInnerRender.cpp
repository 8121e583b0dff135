#include "brelo/engine/Exception.h"
#include "brelo/image/ImageComponentRenderer.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {

void PlainImageInnerBase::renderComponent(Component* component) {
    requireRgba();
    if (component == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const ImageComponentRenderer* renderer = ImageComponentRenderer::getInstalled();
    if (renderer == nullptr) {
        throw Exception(kErrorInvalidParameter, U"No component renderer is installed.");
    }
    renderer->render(*this, component);
}

}  // namespace brelo

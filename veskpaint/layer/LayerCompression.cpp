#include "brelo/gl/Framebuffer.h"
#include "veskpaint/layer/Layer.h"

// Block compression of a layer's pixels.
namespace veskpaint {

bool Layer::canCompress() const { return false; }

bool Layer::compress(const brelo::Vector&) { return false; }

void Layer::decompress() {}

}  // namespace veskpaint

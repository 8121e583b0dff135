#include "brelo/component/ComponentImageDrawing.h"

#include <cstdint>
#include <memory>

#include "brelo/component/Component.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/image/Color.h"
#include "brelo/image/ImageComponentRenderer.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {

namespace {
// The arguments a component's cache framebuffer is made with.
constexpr Color kImageFramebufferInitialColor(255, 255, 255, 0);
constexpr uint32_t kImageFramebufferClearMask = 0xFF000000u;
constexpr Color kImageBackground(255, 255, 255, 255);

class GlComponentImageRenderer final : public ImageComponentRenderer {
public:
    void render(PlainImageInnerBase& image, Component* component) const override { drawComponent(image, component); }
};

const GlComponentImageRenderer glComponentImageRenderer;
}  // namespace

void drawComponent(PlainImageInnerBase& image, Component* component) {
    if (component == nullptr) {
        return;
    }
    uint8_t* pixels = image.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    if (pixels == nullptr || image.width <= 0 || image.height <= 0) {
        return;
    }
    std::unique_ptr<Framebuffer> target = GlState::getInstance()->getTextureManager()->createFramebuffer(
        image.getSize(), nullptr, 0, kImageFramebufferInitialColor, kImageFramebufferClearMask, false);
    target->setIsRoundedClippingEnabled(true);
    FramebufferScope scope(target.get());
    target->clearWithColor(kImageBackground);
    component->drawWithCache();
    target->readPixels(pixels, image.getByteLength(), false, nullptr, true);
}

bool installComponentImageRenderer() {
    ImageComponentRenderer::install(&glComponentImageRenderer);
    return true;
}

}  // namespace brelo

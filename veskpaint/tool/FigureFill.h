#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"

namespace brelo {
class Framebuffer;
class Texture;
}  // namespace brelo

namespace veskpaint {

// How a fill is put over its layer: the selection that limits it (null when none does), the
// layer's alpha lock, and whether the figure is final (while it is still being edited an
// empty selection does not hide it).
struct FillComposeOptions {
    brelo::Texture* selection = nullptr;
    bool alphaLocked = false;
    bool final = true;
};

// Draws the fill of a figure on the GPU: the fill strip into a coverage texture (optionally
// anti-aliased by 4 x 4 sub-pixel passes), then composed into or erased from a layer.
class FigureFill {
public:
    // Sixteen passes of this alpha sum to a full pixel.
    static constexpr uint8_t kPassAlpha = 16;
    static constexpr int kSubSamples = 4;
    // The smallest framebuffer side the GL layer hands out.
    static constexpr float kMinimumFramebufferSide = 1.0f;

    // Curves, polylines and speech bubbles may cross themselves: they fill even-odd.
    static bool usesEvenOddFill(int32_t mode);
    // The strip's bounding box cut to the layer; invalid (empty) when nothing is left.
    static brelo::Rectangle getFillBox(const std::vector<brelo::Vector>& strip, const brelo::Vector& layerSize);
    static void drawFigureFillStrip(brelo::Framebuffer* target, int32_t mode, const std::vector<brelo::Vector>& strip,
                                    const brelo::Color& color);
    static std::unique_ptr<brelo::Framebuffer> createFigureFillFramebuffer(int32_t mode, const brelo::Vector& size,
                                                                         const std::vector<brelo::Vector>& strip,
                                                                         const brelo::Color& color);
    // Coverage in working (a canvas-sized framebuffer) at the box; strip relative to the box.
    static void drawAntialiasedFillCoverage(brelo::Framebuffer* working, int32_t mode, const brelo::Rectangle& box,
                                            const std::vector<brelo::Vector>& strip, const brelo::Color& color);
    // Draws coverage (its part texCoords: top-left, top-right, bottom-left, bottom-right) over
    // the box of layer: alpha-blended in colour, or, erasing, taking coverage x opacity of alpha.
    static void composeFillIntoLayer(brelo::Framebuffer* layer, brelo::Texture* coverage,
                                     const std::vector<brelo::Vector>& texCoords, const brelo::Rectangle& box,
                                     const brelo::Color& color);
    // The same over the layer through the overlay-normal programs, which honour the
    // selection and the alpha lock.
    static void composeFillOverlay(brelo::Framebuffer* layer, brelo::Texture* coverage,
                                   const std::vector<brelo::Vector>& texCoords, const brelo::Rectangle& box,
                                   const brelo::Color& color, const FillComposeOptions& options);
    static uint64_t getOverlayShaderKey(const FillComposeOptions& options);
    static void eraseFillFromLayer(brelo::Framebuffer* layer, brelo::Texture* coverage,
                                   const std::vector<brelo::Vector>& texCoords, const brelo::Rectangle& box,
                                   const brelo::Color& color);
    // The whole fill of a strip into layer with fillColor (its alpha the opacity); false
    // when nothing was drawn.
    static bool fill(brelo::Framebuffer* layer, int32_t mode, const std::vector<brelo::Vector>& strip,
                     const brelo::Color& fillColor, bool antialias, bool erase);
    // A fill composed through the overlay-normal programs (erasing as above).
    static bool fill(brelo::Framebuffer* layer, int32_t mode, const std::vector<brelo::Vector>& strip,
                     const brelo::Color& fillColor, bool antialias, bool erase, const FillComposeOptions& options);

private:
    // Kind 24 of the overlay-normal programs with the neutral variant bits.
    static constexpr uint64_t kOverlayKey = 0xFC0018ULL;

    static bool fill(brelo::Framebuffer* layer, int32_t mode, const std::vector<brelo::Vector>& strip,
                     const brelo::Color& fillColor, bool antialias, bool erase, const FillComposeOptions* overlay);
};

}  // namespace veskpaint

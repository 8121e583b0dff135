#include "compat/text/CanvasTextLayout.h"

#include "compat/text/CanvasFontFace.h"
#include "compat/text/CanvasTextFormat.h"
#include "compat/text/FontEngine.h"

namespace Microsoft::Graphics::Canvas::Text {

CanvasTextLayout::CanvasTextLayout(const std::shared_ptr<CanvasDevice>&, const std::u16string& text,
                                   const CanvasTextFormat& format, float, float) {
    const auto face = format.resolveFace();
    if (!face) {
        return;
    }
    float width = 0;
    for (const auto& run : compat::text::FontEngine::shape(text, *face, format.FontSize, format.Direction)) {
        width += run.width;
    }
    bounds.Width = width;
    bounds.Height = (face->Ascent() + face->Descent() + face->LineGap()) * format.FontSize;
}

}  // namespace Microsoft::Graphics::Canvas::Text

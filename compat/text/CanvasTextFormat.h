#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Microsoft::Graphics::Canvas::Text {

class CanvasFontFace;

// Option bits and enumerations of a text format (the platform's values).
constexpr int32_t kCanvasDrawTextOptionsEnableColorFont = 4;
constexpr int32_t kCanvasWordWrappingNoWrap = 1;
constexpr int32_t kCanvasTextDirectionLeftToRight = 0;
constexpr int32_t kCanvasTextDirectionRightToLeft = 1;

// How text is laid out and drawn: the family is resolved against the installed fonts with
// the weight, style and stretch; a format made for an installed font file names its face.
class CanvasTextFormat {
public:
    std::u16string FontFamily;
    float FontSize = 20.0f;
    int32_t FontStretch = 5;
    int32_t FontStyle = 0;
    uint16_t FontWeight = 400;
    int32_t Options = 0;
    int32_t WordWrapping = 0;
    int32_t Direction = kCanvasTextDirectionLeftToRight;
    // A face of an application font set; when set, the family is not looked up.
    std::shared_ptr<CanvasFontFace> FontFace;

    // The face the format draws with: the named one, else the installed family's closest
    // face, else the system's default sans-serif face.
    std::shared_ptr<CanvasFontFace> resolveFace() const;
};

}  // namespace Microsoft::Graphics::Canvas::Text

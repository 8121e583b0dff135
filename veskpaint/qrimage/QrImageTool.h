#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {
class ByteArrayOutputStream;
class Component;
class Label;
}  // namespace brelo

namespace veskpaint {

// The base of the composers of the pictures that share a brush or a palette as a QR code:
// a header with the application's icon and name, the kind icon and the title, the code
// itself with an optional preview beside it, and a tag line. The subclass supplies the
// picture's size, the bytes to encode, the texts and the icon; the base lays them out and
// names the file. A composer serves one export and keeps no state between calls.
class QrImageTool {
public:
    static constexpr int32_t kNameLengthLimit = 50;
    // Sprite ids of the application icon and the kind icons of the two subclasses.
    static constexpr int32_t kApplicationIconSpriteId = 850;
    static constexpr int32_t kBrushIconSpriteId = 851;
    static constexpr int32_t kPaletteIconSpriteId = 852;
    static constexpr int32_t kCodeSide = 416;
    static constexpr int32_t kCodeTop = 158;
    static constexpr int32_t kLayoutRightToLeft = 1;

    QrImageTool() = default;
    QrImageTool(const QrImageTool&) = delete;
    QrImageTool& operator=(const QrImageTool&) = delete;
    virtual ~QrImageTool();

    // Width and height of the picture, in pixels.
    virtual brelo::Vector getImageSize() = 0;
    // Drawn beside the code; none by default.
    virtual std::unique_ptr<brelo::Component> createPreviewComponent();
    virtual std::unique_ptr<brelo::ByteArrayOutputStream> createQrData() = 0;
    virtual int32_t getIconSpriteId() = 0;
    virtual brelo::String getTagText() = 0;
    virtual brelo::String getTitle() = 0;

    void setLayoutDirection(int32_t direction) { layoutDirection = direction; }
    int32_t getLayoutDirection() const { return layoutDirection; }

    // Null when no code can be made of the data (none, or more than one symbol holds).
    std::unique_ptr<brelo::PlainImageInner<true>> createQrImage();
    // The cleaned title, the local time and ".png".
    brelo::String getFileName();

    static brelo::String limitNameLength(const brelo::String& name);
    // Black text of the size's height on opaque white, sized to size.
    static std::unique_ptr<brelo::Label> createLabel(const brelo::String& text, const brelo::Vector& size);

private:
    int32_t layoutDirection = 0;
};

}  // namespace veskpaint

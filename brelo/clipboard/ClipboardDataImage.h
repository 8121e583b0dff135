#pragma once

#include "brelo/image/PlainImageInner.h"
#include "brelo/clipboard/ClipboardData.h"

namespace brelo {

// An RGBA image (rows bottom row first) with its resolution, given as PNG or as a
// device-independent bitmap with a version 5 header. It converts only when its type is
// kImageTypeIdentifier.
class ClipboardDataImage : public ClipboardData {
public:
    static constexpr const char32_t* kImageTypeIdentifier = U"com.brelo.image";
    static constexpr int32_t kDibHeaderSize = 124;

    explicit ClipboardDataImage(String type);
    ~ClipboardDataImage() override;

    int32_t getKind() const override { return kKindImage; }
    // The PNG form; the image is released afterwards, whether or not encoding succeeded.
    std::unique_ptr<Buffer> getData(String* error) override;
    // Decodes image bytes when the type is the image type; other types ignore them.
    void setData(std::unique_ptr<Buffer> data) override;
    bool hasData() const override { return image != nullptr; }

    // The PNG form, keeping the image: image row 0 becomes the bottom row of the PNG.
    std::unique_ptr<Buffer> getPngData(String* error);
    // The bitmap form: pixels as B, G, R, 255, translucent ones composited over white.
    std::unique_ptr<Buffer> getDibData(String* error);
    // Decodes a bitmap; one it cannot accept leaves the payload unchanged.
    void setDibData(std::unique_ptr<Buffer> data);
    void setImage(std::unique_ptr<PlainImageInner<1>> newImage, uint16_t newResolution);

    PlainImageInner<1>* getImage() const { return image.get(); }
    uint16_t getResolution() const { return resolution; }

private:
    bool isImageType() const;
    // The held image, checked for the RGBA format; null without an image.
    const PlainImageInner<1>* checkedImage() const;

    std::unique_ptr<PlainImageInner<1>> image;
    uint16_t resolution = 0;
};

}  // namespace brelo

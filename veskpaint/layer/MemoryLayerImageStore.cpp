#include "veskpaint/layer/MemoryLayerImageStore.h"

#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageIO.h"
#include "brelo/io/FileOutputStream.h"
#include "veskpaint/layer/LayerImage.h"
#include "veskpaint/layer/LayerImageBuffer.h"

namespace veskpaint {

namespace {

class MemoryLayerImageBuffer : public LayerImageBuffer {
public:
    explicit MemoryLayerImageBuffer(const brelo::PlainImageInner<true>* held) : image(held) {}
    const brelo::PlainImageInner<true>* getImage() const override { return image; }

private:
    const brelo::PlainImageInner<true>* image;
};

class MemoryLayerImage : public LayerImage {
public:
    explicit MemoryLayerImage(std::unique_ptr<brelo::PlainImageInner<true>> held) : image(std::move(held)) {}
    std::unique_ptr<LayerImageBuffer> getImageBuffer() override {
        return std::make_unique<MemoryLayerImageBuffer>(image.get());
    }

private:
    std::unique_ptr<brelo::PlainImageInner<true>> image;
};

}  // namespace

std::unique_ptr<LayerImage> MemoryLayerImageStore::storeImage(std::unique_ptr<brelo::PlainImageInner<true>> image) {
    return std::make_unique<MemoryLayerImage>(std::move(image));
}

bool MemoryLayerImageStore::writeLayerImage(const brelo::PlainImageInner<true>& image, const brelo::String& path) {
    if (image.pixels == nullptr || image.format != brelo::PixelDataFormat::RGBA8bit) {
        return false;
    }
    try {
        brelo::FileOutputStream out(path);
        const bool written = brelo::ImageIO::saveAsPng(out, image.width, image.height, image.pixels, nullptr, true);
        out.close();
        return written;
    } catch (const brelo::Exception&) {
        return false;
    }
}

MemoryLayerImageStore* MemoryLayerImageStore::getShared() {
    // Holds no state of its own, so one instance serves every thread.
    static MemoryLayerImageStore shared;
    return &shared;
}

}  // namespace veskpaint

#include "veskpaint/layer/MemoryLayerImageStore.h"

#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageIO.h"
#include "brelo/io/FileInputStream.h"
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

std::unique_ptr<brelo::PlainImageInner<true>> MemoryLayerImageStore::loadLayerImage(const brelo::String& path) {
    try {
        brelo::FileInputStream in(path);
        int32_t w = 0;
        int32_t h = 0;
        uint8_t* pixels = nullptr;
        const bool loaded = brelo::ImageIO::loadPng(in, &w, &h, &pixels, nullptr);
        std::unique_ptr<uint8_t[]> owned(pixels);
        if (!loaded || owned == nullptr || w <= 0 || h <= 0) {
            return nullptr;
        }
        auto image = std::make_unique<brelo::PlainImageInner<true>>();
        image->width = w;
        image->height = h;
        image->format = brelo::PixelDataFormat::RGBA8bit;
        image->pixels = owned.release();
        return image;
    } catch (const brelo::Exception&) {
        return nullptr;
    }
}

MemoryLayerImageStore* MemoryLayerImageStore::getShared() {
    // Holds no state of its own, so one instance serves every thread.
    static MemoryLayerImageStore shared;
    return &shared;
}

}  // namespace veskpaint

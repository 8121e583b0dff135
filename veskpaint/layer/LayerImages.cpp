#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerManager.h"

// Layer images of the drawing file and the images a layer gives for files and the clipboard.
namespace veskpaint {

namespace {

brelo::Rectangle normalised(brelo::Rectangle r) {
    if (r.state != brelo::Rectangle::kStateNormal) {
        return r;
    }
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

// The quarter turns that bring an image stored in imageDirection back upright.
int32_t turnsBack(int32_t imageDirection, int32_t layerWidth, int32_t layerHeight, int32_t imageWidth,
                  int32_t imageHeight) {
    int32_t d = ((4 - imageDirection) % 4 + 4) % 4;
    if (imageWidth != imageHeight) {
        const bool portraitLayer = layerHeight >= layerWidth;
        const bool portraitImage = imageWidth < imageHeight;
        const bool x = portraitLayer != portraitImage;
        if ((d % 2 == 1) != x) {
            d = (d + 3) % 4;
        }
    }
    return d;
}

}  // namespace

std::unique_ptr<uint8_t[]> Layer::createImageDataFromImageChunk(const ImageChunk& chunk, int32_t imageDirection,
                                                                brelo::Rectangle* content,
                                                                brelo::Rectangle* box) const {
    const auto layerWidth = static_cast<int32_t>(width);
    const auto layerHeight = static_cast<int32_t>(height);
    std::unique_ptr<brelo::PlainImageInner<true>> image = std::make_unique<brelo::PlainImageInner<true>>();
    brelo::Rectangle contentArea;
    brelo::Rectangle boxArea;
    int32_t fullWidth = 0;
    int32_t fullHeight = 0;
    if (chunk.Format == static_cast<int32_t>(brelo::ImageFormat::RlePng)) {
        if (!chunk.Image.hasData() || chunk.Image.length <= 0) {
            return nullptr;
        }
        brelo::Rectangle region;
        const float limit = std::max(width, height);
        // Only the content and a pixel around it is decoded: a mostly empty layer costs
        // little memory. An image larger than the layer is refused before anything is made.
        const brelo::ImageIO::RectangleChooser chooser = [&region, limit](const brelo::Rectangle& whole,
                                                                          const brelo::Rectangle& stored) {
            if (whole.width > limit || whole.height > limit) {
                region = brelo::Rectangle();
                return brelo::Rectangle(-1.0f, -1.0f, 0.0f, 0.0f);
            }
            if (stored.width <= 0.0f || stored.height <= 0.0f) {
                // One pixel is the least a decoder makes; the empty content says there is nothing.
                region = brelo::Rectangle(0.0f, 0.0f, 1.0f, 1.0f);
                return region;
            }
            brelo::Rectangle expanded(stored.x - 1.0f, stored.y - 1.0f, stored.width + 2.0f, stored.height + 2.0f);
            expanded.intersectWith(whole);
            region = expanded;
            return expanded;
        };
        brelo::ByteArrayInputStream in(chunk.Image.data.get(), chunk.Image.length);
        uint8_t* decoded = nullptr;
        brelo::Rectangle stored;
        bool loaded = false;
        try {
            loaded = brelo::ImageIO::loadRlePng(in, &fullWidth, &fullHeight, &decoded, &stored, &chooser);
        } catch (const brelo::Exception&) {
            loaded = false;
        }
        std::unique_ptr<uint8_t[]> owned(decoded);
        if (!loaded) {
            return nullptr;
        }
        if (stored.width <= 0.0f || stored.height <= 0.0f) {
            contentArea = brelo::Rectangle();
            boxArea = brelo::Rectangle();
            if (content != nullptr) {
                *content = contentArea;
            }
            if (box != nullptr) {
                *box = boxArea;
            }
            return nullptr;
        }
        // The decoder counts rows from the bottom, as its pixel block does; areas of a layer
        // count them from the top.
        const auto fromTop = [fullHeight](brelo::Rectangle r) {
            r.y = static_cast<float>(fullHeight) - (r.y + r.height);
            return r;
        };
        boxArea = fromTop(region);
        contentArea = static_cast<int32_t>(region.width) == layerWidth &&
                              static_cast<int32_t>(region.height) == layerHeight
                          ? boxArea
                          : fromTop(stored);
        image->width = static_cast<int32_t>(region.width);
        image->height = static_cast<int32_t>(region.height);
        image->pixels = owned.release();
    } else {
        try {
            if (!chunk.decodeImage(layerWidth, layerHeight, image.get())) {
                return nullptr;
            }
        } catch (const brelo::Exception&) {
            return nullptr;
        }
        fullWidth = image->width;
        fullHeight = image->height;
        contentArea = brelo::Rectangle(0.0f, 0.0f, static_cast<float>(image->width), static_cast<float>(image->height));
        boxArea = contentArea;
    }
    if (image->pixels == nullptr || image->format != brelo::PixelDataFormat::RGBA8bit) {
        return nullptr;
    }
    const int32_t d = turnsBack(imageDirection, layerWidth, layerHeight, fullWidth, fullHeight);
    if (d != 0) {
        // A turned image is placed whole, so its areas need no turning of their own.
        brelo::PlainImageInner<true> whole(fullWidth, fullHeight, brelo::PixelDataFormat::RGBA8bit);
        whole.fillRgba(255, 255, 255, 0);
        whole.copyFrom(static_cast<int32_t>(boxArea.x), static_cast<int32_t>(boxArea.y), *image, 0, 0, image->width,
                       image->height);
        auto turned = std::make_unique<brelo::PlainImageInner<true>>();
        turned->format = brelo::PixelDataFormat::RGBA8bit;
        if (!turned->rotateFrom(whole, d)) {
            return nullptr;
        }
        image = std::move(turned);
        boxArea = brelo::Rectangle(0.0f, 0.0f, static_cast<float>(image->width), static_cast<float>(image->height));
        contentArea = boxArea;
    }
    // An image that does not fit the layer would be written past the texture.
    if (!brelo::Rectangle(0.0f, 0.0f, width, height).containsRectangle(boxArea) ||
        static_cast<int32_t>(boxArea.width) != image->width || static_cast<int32_t>(boxArea.height) != image->height) {
        return nullptr;
    }
    if (content != nullptr) {
        *content = contentArea;
    }
    if (box != nullptr) {
        *box = boxArea;
    }
    std::unique_ptr<uint8_t[]> pixels(image->pixels);
    image->pixels = nullptr;
    return pixels;
}

void Layer::restoreFromImageChunk(const ImageChunk& chunk, int32_t imageDirection, bool viaTask) {
    const bool hasImage = chunk.Image.hasData() && chunk.Image.length > 0;
    if (!hasImage && !viaTask) {
        return;
    }
    // Stays infinite when decoding fails; an image without content leaves it empty.
    brelo::Rectangle content = brelo::Rectangle::infinite();
    brelo::Rectangle box;
    std::unique_ptr<uint8_t[]> pixels;
    bool isAllClear = true;
    if (hasImage) {
        pixels = createImageDataFromImageChunk(chunk, imageDirection, &content, &box);
        if (pixels == nullptr && content.state != brelo::Rectangle::kStateEmpty) {
            throw brelo::Exception(kMissingStateCode, U"Failed to create image data from image chunk.");
        }
        if (content.state == brelo::Rectangle::kStateEmpty || content.width <= 0.0f || content.height <= 0.0f) {
            isAllClear = true;
            pixels.reset();
        } else if (chunk.Format == static_cast<int32_t>(brelo::ImageFormat::RlePng)) {
            isAllClear = false;
        } else {
            isAllClear = true;
            const int64_t count = static_cast<int64_t>(box.width) * static_cast<int64_t>(box.height);
            for (int64_t i = 0; i < count; ++i) {
                if (pixels[static_cast<size_t>(i * 4 + 3)] != 0) {
                    isAllClear = false;
                    break;
                }
            }
        }
    }
    if (viaTask) {
        auto task = std::make_unique<TaskParameter>();
        task->pixels = std::move(pixels);
        task->isAllClear = isAllClear;
        task->rectangle = normalised(box);
        task->sourceRectangle = normalised(content);
        brelo::ThreadManager* threads = brelo::ThreadManager::getInstance();
        if (threads == nullptr) {
            throw brelo::Exception(kMissingStateCode, U"[Layer] no main thread for the task.");
        }
        TaskParameter* raw = task.release();
        if (!threads->dispatchMainThreadTask(this, kTaskRestoreImage, raw, true, false)) {
            delete raw;
        }
        return;
    }
    restoreImage(isAllClear, box, content, std::move(pixels));
}

void Layer::restoreImage(bool isAllClear, const brelo::Rectangle& box, const brelo::Rectangle&,
                         std::unique_ptr<uint8_t[]> pixels) {
    if (isCompressed()) {
        decompressFramebuffer(true);
    }
    // Framebuffers are kept at the layer's size, so an empty image gets a cleared one, and a
    // framebuffer outside the box holds nothing of the image.
    if (framebuffer == nullptr) {
        createFramebuffer(false);
    } else if (pixels == nullptr || box.state != brelo::Rectangle::kStateNormal ||
               !box.containsRectangle(brelo::Rectangle(0.0f, 0.0f, width, height))) {
        clear();
    }
    if (pixels != nullptr && box.state == brelo::Rectangle::kStateNormal) {
        writeSubPixels(box, pixels.get());
    }
    setIsAllClear(isAllClear);
    markWholeAreaChanged();
}

std::unique_ptr<brelo::PlainImageInner<true>> Layer::createImageToSaveFile(const brelo::PlainImageInner<true>* mask,
                                                                           int32_t fileType, int32_t direction,
                                                                           bool fillTransparentColors) {
    std::unique_ptr<brelo::PlainImageInner<true>> image = readSubPixels(brelo::Rectangle(0.0f, 0.0f, width, height));
    if (mask != nullptr) {
        const uint8_t outside[4] = {255, 255, 255, static_cast<uint8_t>(fileType == 1 ? 255 : 0)};
        brelo::Rectangle bounds;
        image->maskWith(*mask, outside, &bounds);
        if (bounds.state == brelo::Rectangle::kStateNormal && bounds.width > 0.0f && bounds.height > 0.0f) {
            auto region = std::make_unique<brelo::PlainImageInner<true>>();
            region->format = brelo::PixelDataFormat::RGBA8bit;
            region->cropFrom(*image, static_cast<int32_t>(bounds.x), static_cast<int32_t>(bounds.y),
                             static_cast<int32_t>(bounds.width), static_cast<int32_t>(bounds.height));
            image = std::move(region);
        }
    }
    if (direction % 4 != 0) {
        auto turned = std::make_unique<brelo::PlainImageInner<true>>();
        turned->format = brelo::PixelDataFormat::RGBA8bit;
        turned->rotateFrom(*image, ((direction % 4) + 4) % 4);
        image = std::move(turned);
    }
    if (fillTransparentColors) {
        image->fillTransparentColors();
    }
    return image;
}

bool Layer::saveImage(brelo::OutputStream& stream, int32_t format, bool readFresh, int32_t direction) {
    return saveImageWithRectangle(brelo::Rectangle(0.0f, 0.0f, width, height), stream, format, readFresh, direction);
}

bool Layer::saveImageWithRectangle(const brelo::Rectangle& area, brelo::OutputStream& stream, int32_t format, bool,
                                   int32_t direction) {
    std::unique_ptr<brelo::PlainImageInner<true>> image = readSubPixels(area);
    const brelo::Rectangle frame(0.0f, 0.0f, static_cast<float>(image->width), static_cast<float>(image->height));
    try {
        return image->save(stream, static_cast<brelo::ImageFormat>(format), frame, direction);
    } catch (const brelo::Exception&) {
        return false;
    }
}

void Layer::getImageToClipboard(const brelo::PlainImageInner<true>* mask, int32_t direction,
                                std::unique_ptr<brelo::PlainImageInner<true>>* out, brelo::Vector* position) {
    std::unique_ptr<brelo::PlainImageInner<true>> image = readSubPixels(brelo::Rectangle(0.0f, 0.0f, width, height));
    brelo::Vector at(0.0f, 0.0f);
    if (mask != nullptr) {
        brelo::Rectangle bounds;
        image->maskWith(*mask, &bounds);
        if (bounds.state == brelo::Rectangle::kStateNormal && bounds.width > 0.0f && bounds.height > 0.0f) {
            auto region = std::make_unique<brelo::PlainImageInner<true>>();
            region->format = brelo::PixelDataFormat::RGBA8bit;
            region->cropFrom(*image, static_cast<int32_t>(bounds.x), static_cast<int32_t>(bounds.y),
                             static_cast<int32_t>(bounds.width), static_cast<int32_t>(bounds.height));
            image = std::move(region);
            at = brelo::Vector(bounds.x, height - (bounds.y + bounds.height));
        }
    }
    image->fillTransparentColors();
    if (direction % 4 != 0) {
        auto turned = std::make_unique<brelo::PlainImageInner<true>>();
        turned->format = brelo::PixelDataFormat::RGBA8bit;
        turned->rotateFrom(*image, ((direction % 4) + 4) % 4);
        image = std::move(turned);
    }
    if (out != nullptr) {
        *out = std::move(image);
    }
    if (position != nullptr) {
        *position = at;
    }
}

brelo::Vector Layer::getImageOffsetForDirection(brelo::Vector p, int32_t direction, brelo::Vector canvas,
                                                brelo::Vector image) {
    switch (direction) {
        case 1: return brelo::Vector(p.y, canvas.y - image.y - p.x);
        case 2: return brelo::Vector(canvas.x - image.x - p.x, canvas.y - image.y - p.y);
        case 3: return brelo::Vector(canvas.x - image.x - p.y, p.x);
        default: return p;
    }
}

brelo::String Layer::getClipboardFilePath(const brelo::String& directory, int32_t n) {
    brelo::String path = directory;
    path.append(U"/");
    path.append(brelo::String::fromInt(n));
    path.append(U".dat");
    return path;
}

}  // namespace veskpaint

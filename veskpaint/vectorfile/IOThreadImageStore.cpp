#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/image/DifferenceImageInputStream.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/io/RleInputStream.h"
#include "brelo/io/RleOutputStream.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/Condition.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/IOThreadImageObject.h"

namespace veskpaint {

namespace {

constexpr int32_t kImageFileMask = static_cast<int32_t>(0xFFFFFFFFu);

std::unique_ptr<brelo::PlainImageInner<true>> readRleImage(const brelo::String& path, uint32_t transparentColor,
                                                           int32_t* width, int32_t* height) {
    auto file = std::make_unique<brelo::FileInputStream>(path);
    brelo::DataInputStream data(file.get(), false);
    *width = data.readInt();
    *height = data.readInt();
    if (*width < 0 || *height < 0 || static_cast<int64_t>(*width) * *height > INT32_MAX / 4) {
        throw brelo::Exception(IOThread::kImageStoreState, brelo::String(U"An image size is invalid."));
    }
    auto image = std::make_unique<brelo::PlainImageInner<true>>(*width, *height, brelo::PixelDataFormat::RGBA8bit);
    const int32_t fill = static_cast<int32_t>(transparentColor);
    brelo::RleInputStream pixels(std::move(file), fill);
    uint8_t* target = image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const int32_t total = image->getByteLength();
    int32_t filled = 0;
    while (filled < total) {
        const int32_t count = pixels.read(target, filled, total - filled);
        if (count <= 0) {
            break;
        }
        filled += count;
    }
    // A file that ends early stands for pixels of the transparent colour.
    for (int32_t at = filled; at + 4 <= total; at += 4) {
        std::memcpy(target + at, &fill, 4);
    }
    return image;
}

}  // namespace

void IOThread::wakeWorker() {
    // Under the condition's lock: the worker tests its work and starts to sleep under it, so
    // a notification between the two would be lost and the worker would sleep on work.
    brelo::LockScope wait(condition.get());
    condition->notifyAll();
}

brelo::String IOThread::getImageFilePath(int32_t imageId) const {
    return imageDirectory + U"/" + brelo::String::fromUtf8Text(std::to_string(imageId) + ".dat");
}

IOThread::ImageObject* IOThread::findImage(int32_t imageId) {
    auto entry = images.find(imageId);
    return entry != images.end() ? entry->second.get() : nullptr;
}

int32_t IOThread::getNextImageId() {
    brelo::LockScope scope(imageMapLock.get());
    int64_t candidate = lastImageId;
    for (int64_t tries = 0; tries < INT32_MAX; ++tries) {
        ++candidate;
        if (candidate > INT32_MAX) {
            candidate -= INT32_MAX;
        }
        if (images.find(static_cast<int32_t>(candidate)) == images.end()) {
            return static_cast<int32_t>(candidate);
        }
    }
    throw brelo::Exception(kImageStoreState, brelo::String(U"Can't get the next image id."));
}

IOThreadImageId IOThread::createImage(int32_t width, int32_t height, uint32_t transparentColor, const ImageFill& fill) {
    int32_t id = -1;
    {
        brelo::LockScope scope(imageMapLock.get());
        id = getNextImageId();
        auto image = std::make_unique<ImageObject>();
        image->imageId = id;
        image->width = width;
        image->height = height;
        image->pixels = std::make_unique<brelo::PlainImageInner<true>>(width, height, brelo::PixelDataFormat::RGBA8bit);
        if (fill) {
            fill(image->pixels.get());
        }
        image->idHeld = true;
        image->transparentColor = transparentColor;
        images.emplace(id, std::move(image));
        lastImageId = id;
    }
    wakeWorker();
    return IOThreadImageId(this, id);
}

IOThreadImageBuffer IOThread::getImageBuffer(const IOThreadImageId& id) {
    brelo::LockScope scope(imageMapLock.get());
    ImageObject* image = findImage(id.getImageId());
    if (image == nullptr) {
        throw brelo::Exception(kImageStoreState, brelo::String(U"An imageId is not set."));
    }
    if (!image->pixels) {
        int32_t width = 0;
        int32_t height = 0;
        std::unique_ptr<brelo::PlainImageInner<true>> pixels =
            readRleImage(getImageFilePath(image->imageId), image->transparentColor, &width, &height);
        if (width != image->width || height != image->height) {
            throw brelo::Exception(kImageStoreState, brelo::String(U"An image size is invalid."));
        }
        image->pixels = std::move(pixels);
    }
    ++image->bufferCount;
    return IOThreadImageBuffer(this, image->imageId);
}

brelo::PlainImageInner<true>* IOThread::getBufferImage(const IOThreadImageBuffer& buffer) {
    brelo::LockScope scope(imageMapLock.get());
    ImageObject* image = findImage(buffer.getImageId());
    return image != nullptr ? image->pixels.get() : nullptr;
}

void IOThread::releaseImageBuffer(int32_t imageId) {
    {
        brelo::LockScope scope(imageMapLock.get());
        ImageObject* image = findImage(imageId);
        if (image == nullptr) {
            return;
        }
        if (--image->bufferCount == 0) {
            if (!image->writing && !image->idHeld) {
                removeImage(imageId);
            } else if (image->saved) {
                // The file holds the pixels; memory goes back until they are asked for again.
                image->pixels.reset();
            }
        }
    }
    wakeWorker();
}

void IOThread::releaseImageId(int32_t imageId) {
    brelo::LockScope scope(imageMapLock.get());
    ImageObject* image = findImage(imageId);
    if (image == nullptr) {
        return;
    }
    image->idHeld = false;
    if (image->bufferCount == 0 && !image->writing) {
        removeImage(imageId);
    }
}

void IOThread::removeImage(int32_t imageId) {
    brelo::LockScope scope(imageMapLock.get());
    ImageObject* image = findImage(imageId);
    if (image == nullptr) {
        return;
    }
    if (image->saved) {
        try {
            brelo::FileUtil::removeItem(getImageFilePath(imageId));
        } catch (const brelo::Exception&) {
            // A stray file in the private folder harms nothing; the next id reuse overwrites it.
        }
    }
    images.erase(imageId);
}

bool IOThread::isImageStored(int32_t imageId) {
    brelo::LockScope scope(imageMapLock.get());
    return findImage(imageId) != nullptr;
}

bool IOThread::isImageSaved(int32_t imageId) {
    brelo::LockScope scope(imageMapLock.get());
    ImageObject* image = findImage(imageId);
    return image != nullptr && image->saved;
}

bool IOThread::isImageInMemory(int32_t imageId) {
    brelo::LockScope scope(imageMapLock.get());
    ImageObject* image = findImage(imageId);
    return image != nullptr && image->pixels != nullptr;
}

std::unique_ptr<brelo::PlainImageInner<true>> IOThread::readImageFile(const brelo::String& path) {
    brelo::LockScope scope(imageMapLock.get());
    if (!brelo::FileUtil::exists(path)) {
        return nullptr;
    }
    int32_t width = 0;
    int32_t height = 0;
    return readRleImage(path, 0xffffff, &width, &height);
}

void IOThread::setUnsavedMemoryLimit(int64_t bytes) {
    {
        brelo::LockScope scope(imageMapLock.get());
        unsavedMemoryLimit = bytes;
    }
    imageSaveFailed.store(false);
    wakeWorker();
}

int64_t IOThread::getUnsavedMemorySize() {
    brelo::LockScope scope(imageMapLock.get());
    int64_t total = 0;
    for (const auto& entry : images) {
        const ImageObject& image = *entry.second;
        if (!image.saved && image.bufferCount == 0) {
            total += static_cast<int64_t>(image.width) * image.height * 4;
        }
    }
    return total;
}

IOThread::ImageObject* IOThread::findImageToSave() {
    brelo::LockScope scope(imageMapLock.get());
    int64_t sum = 0;
    ImageObject* largest = nullptr;
    for (const auto& entry : images) {
        ImageObject* image = entry.second.get();
        if (!image->pixels || image->saved) {
            continue;
        }
        sum += image->getMemorySize();
        if (image->bufferCount == 0 && (largest == nullptr || image->getMemorySize() > largest->getMemorySize())) {
            largest = image;
        }
    }
    return sum > unsavedMemoryLimit ? largest : nullptr;
}

void IOThread::writeImageFile(ImageObject& image, const brelo::String& path) {
    const brelo::PlainImageInner<true>& pixels = *image.pixels;
    const uint8_t* bytes = pixels.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    auto file = std::make_unique<brelo::FileOutputStream>(path);
    {
        brelo::DataOutputStream header(file.get(), false);
        header.writeInt(image.width);
        header.writeInt(image.height);
        header.flush();
    }
    brelo::RleOutputStream encoded(std::move(file), true, static_cast<int32_t>(image.transparentColor), kImageFileMask);
    encoded.write(bytes, 0, pixels.getByteLength());
    encoded.close();
}

bool IOThread::saveNextImage() {
    brelo::LockScope scope(imageMapLock.get());
    ImageObject* image = findImageToSave();
    if (image == nullptr) {
        return false;
    }
    const int32_t id = image->imageId;
    if (!image->saved) {
        // While writing is set no end of an id or buffer removes the image or drops its
        // pixels, and waiters still count it as work to do.
        image->writing = true;
        scope.unlock();
        std::unique_ptr<brelo::Exception> failure;
        try {
            writeImageFile(*image, getImageFilePath(id));
        } catch (const brelo::Exception& error) {
            failure = std::make_unique<brelo::Exception>(error);
        }
        scope.lock();
        image->writing = false;
        if (failure) {
            // The image stays in memory; the files of the history come first.
            throw *failure;
        }
        image->saved = true;
    }
    if (image->bufferCount == 0) {
        image->pixels.reset();
        if (!image->idHeld) {
            removeImage(id);
        }
    }
    return true;
}

void IOThread::addListener(IOThreadListener* listener) {
    brelo::LockScope scope(listenersLock.get());
    listeners.push_back(listener);
}

void IOThread::removeListener(IOThreadListener* listener) {
    brelo::LockScope scope(listenersLock.get());
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

std::unique_ptr<brelo::InputStream> IOThread::openTaskImageStream(IOThreadData& task, std::vector<IOThreadImageBuffer>& holds) {
    if (task.image) {
        return std::make_unique<brelo::ByteArrayInputStream>(task.image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit),
                                                             task.image->getByteLength());
    }
    if (!task.imageId || task.imageId->getImageId() == -1) {
        return nullptr;
    }
    auto streamOf = [this, &holds](const IOThreadImageId& id) {
        holds.push_back(getImageBuffer(id));
        brelo::PlainImageInner<true>* pixels = getBufferImage(holds.back());
        return std::make_pair(std::make_unique<brelo::ByteArrayInputStream>(
                                  pixels->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit), pixels->getByteLength()),
                              pixels);
    };
    auto image = streamOf(*task.imageId);
    if (!task.baseImageId || task.baseImageId->getImageId() == -1) {
        return std::move(image.first);
    }
    auto base = streamOf(*task.baseImageId);
    return std::make_unique<brelo::DifferenceImageInputStream>(
        std::move(base.first), base.second->width, base.second->height, std::move(image.first), task.offsetX, task.offsetY,
        image.second->width, image.second->height, static_cast<brelo::TransparentColorType>(task.differenceType));
}

}  // namespace veskpaint

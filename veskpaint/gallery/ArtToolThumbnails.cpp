#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/image/ImageIO.h"
#include "brelo/io/File.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileSystem.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"

namespace veskpaint {

namespace {

constexpr char32_t kPngWriteFailure[] = U"Failed to save a thumbnail image as PNG.";

using OwnedImage = brelo::PlainImageInner<true>;

float roundAway(float value) {
    return std::round(value);
}

void storeThumbnailError(brelo::String* error, const brelo::String& text) {
    if (error != nullptr) {
        *error = text;
    }
}

float primaryMonitorScale() {
    try {
        const float scale = brelo::DeviceInformation::getMonitorScale(brelo::DeviceInformation::getPrimaryMonitorIndex());
        return scale > 0.0f ? scale : 1.0f;
    } catch (const brelo::Exception&) {
        // Without a monitor (a service run) thumbnails are made for the plain scale.
        return 1.0f;
    }
}

}  // namespace

brelo::Vector ArtTool::getThumbnailImageSize(float width, float height) {
    return getThumbnailImageSize(width, height, primaryMonitorScale());
}

brelo::Vector ArtTool::getThumbnailImageSize(float width, float height, float scale) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return brelo::Vector(0.0f, 0.0f);
    }
    const float longer = std::max(width, height);
    if (longer <= kThumbnailMaxSize * scale) {
        return brelo::Vector(width, height);
    }
    const float factor = kThumbnailMaxSize / longer;
    const float w = std::max(1.0f, roundAway(factor * width));
    const float h = std::max(1.0f, roundAway(factor * height));
    return brelo::Vector(roundAway(w * scale), roundAway(h * scale));
}

brelo::String ArtTool::getListThumbnailFilePath(const brelo::File& folder, const brelo::String& artName,
                                               int32_t storage) const {
    if (!isSafeName(artName)) {
        return brelo::String();
    }
    const brelo::String directory = getThumbnailDirectoryPath(folder, storage);
    if (directory.empty()) {
        return brelo::String();
    }
    return joinName(directory, brelo::String(kListThumbnailPrefix) + artName + kPngFileExtension);
}

bool ArtTool::writeThumbnailPng(const brelo::String& path, const brelo::PlainImageInnerBase& image,
                                brelo::String* error) const {
    const brelo::String temporary = path + kTemporaryFileExtension;
    const uint8_t* pixels = image.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    bool written = false;
    try {
        brelo::FileOutputStream out{brelo::File(temporary)};
        written = brelo::ImageIO::saveAsPng(out, image.width, image.height, pixels, nullptr, true);
        if (written) {
            out.close();
        }
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(temporary.toUtf8()), ignored);
        throw;
    }
    std::error_code failure;
    if (written) {
        // Replaces the old thumbnail in one step: a reader sees the old image or the new one.
        std::filesystem::rename(std::filesystem::path(temporary.toUtf8()), std::filesystem::path(path.toUtf8()),
                                failure);
    }
    if (!written || failure) {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(temporary.toUtf8()), ignored);
        storeThumbnailError(error, kPngWriteFailure);
        return false;
    }
    return true;
}

bool ArtTool::saveThumbnailImageFromFile(const brelo::PlainImageInnerBase& image, PaintVectorFile* file,
                                         int32_t rotation, bool fit, int32_t storage, brelo::String* error) {
    if (file == nullptr) {
        storeThumbnailError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
        return false;
    }
    try {
        const brelo::File* folder = file->getArtListDirectory();
        const brelo::File folderValue = folder != nullptr ? *folder : getRootDirectory();
        if (!prepareThumbnailDirectory(folderValue, storage, error, nullptr)) {
            return false;
        }
        MetaInfoChunk* meta = file->getMetaInfoChunk();
        if (meta == nullptr) {
            storeThumbnailError(error, brelo::StringUtil::localize(U"Download_Error_File_Damaged"));
            return false;
        }
        brelo::String artName = meta->ArtName;
        std::shared_ptr<ArtInfoSubChunk> record = file->getArtInformation();
        if (record) {
            artName = record->getArtName();
        }
        const brelo::String path = getListThumbnailFilePath(folderValue, artName, storage);
        if (path.empty()) {
            storeThumbnailError(error, brelo::FileSystem::getStorageUnavailableMessage(storage));
            return false;
        }
        const brelo::PlainImageInnerBase* sized = &image;
        OwnedImage premultiplied;
        OwnedImage resized;
        brelo::Vector target(0.0f, 0.0f);
        bool wasPremultiplied = false;
        if (fit) {
            target = getThumbnailImageSize(static_cast<float>(meta->Width), static_cast<float>(meta->Height));
            const brelo::PlainImageInnerBase* source = &image;
            if (meta->getCanvasBackground().type != -1) {
                // Transparent pixels must not bleed their colour into their neighbours.
                image.premultiplyAlphaInto(&premultiplied);
                source = &premultiplied;
                wasPremultiplied = true;
            }
            if (!resized.resizeFrom(*source, static_cast<int32_t>(target.x), static_cast<int32_t>(target.y), false)) {
                throw brelo::Exception(brelo::PlainImageInnerBase::kErrorInvalidParameter,
                                       brelo::PlainImageInnerBase::kFormatMismatch);
            }
            sized = &resized;
        }
        OwnedImage turned;
        const brelo::PlainImageInnerBase* finalImage = sized;
        if (rotation >= 1 && rotation <= 3) {
            const bool done = rotation == 1   ? turned.rotate90From(*sized)
                              : rotation == 2 ? turned.rotate180From(*sized)
                                              : turned.rotate270From(*sized);
            if (!done) {
                throw brelo::Exception(brelo::PlainImageInnerBase::kErrorInvalidParameter,
                                       brelo::PlainImageInnerBase::kFormatMismatch);
            }
            finalImage = &turned;
        } else {
            sized->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
        }
        if (wasPremultiplied) {
            const_cast<brelo::PlainImageInnerBase*>(finalImage)->unpremultiplyAlpha();
        }
        if (!writeThumbnailPng(path, *finalImage, error)) {
            return false;
        }
        if (record) {
            record->setThumbnailWidth(static_cast<int32_t>(target.x));
            record->setThumbnailHeight(static_cast<int32_t>(target.y));
        }
        return true;
    } catch (const brelo::Exception& e) {
        storeThumbnailError(error, brelo::ErrorUtil::getExceptionMessage(e));
        return false;
    } catch (const std::bad_alloc& e) {
        storeThumbnailError(error, brelo::ErrorUtil::getExceptionMessage(brelo::Exception(e)));
        return false;
    }
}

bool ArtTool::saveThumbnailImage(const brelo::PlainImageInnerBase& image, PaintVectorFile* file, int32_t rotation,
                                 brelo::String* error) {
    return saveThumbnailImageFromFile(image, file, rotation, true, storageIndex, error);
}

bool ArtTool::saveBlankThumbnailImage(const brelo::File& folder, const brelo::String& artName, float width,
                                      float height, int32_t artDirection, const uint8_t color[4], int32_t storage,
                                      brelo::Vector* thumbnailSize, brelo::String* error) {
    if (artName.empty() || !(width > 0.0f) || !(height > 0.0f)) {
        storeThumbnailError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
        return false;
    }
    try {
        if (!prepareThumbnailDirectory(folder, storage, error, nullptr)) {
            return false;
        }
        const brelo::String path = getListThumbnailFilePath(folder, artName, storage);
        if (path.empty()) {
            storeThumbnailError(error, brelo::FileSystem::getStorageUnavailableMessage(storage));
            return false;
        }
        const brelo::Vector size = getThumbnailImageSize(width, height);
        int32_t w = static_cast<int32_t>(size.x);
        int32_t h = static_cast<int32_t>(size.y);
        if (artDirection == 1 || artDirection == 3) {
            std::swap(w, h);
        }
        OwnedImage image(w, h, brelo::PixelDataFormat::RGBA8bit);
        image.fillRgba(color[0], color[1], color[2], color[3]);
        if (!writeThumbnailPng(path, image, error)) {
            return false;
        }
        if (thumbnailSize != nullptr) {
            *thumbnailSize = size;
        }
        return true;
    } catch (const brelo::Exception& e) {
        storeThumbnailError(error, brelo::ErrorUtil::getExceptionMessage(e));
        return false;
    } catch (const std::bad_alloc& e) {
        storeThumbnailError(error, brelo::ErrorUtil::getExceptionMessage(brelo::Exception(e)));
        return false;
    }
}

}  // namespace veskpaint

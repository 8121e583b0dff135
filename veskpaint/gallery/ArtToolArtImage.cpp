#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/image/ResizeImageToSmallOutputStream.h"
#include "brelo/io/FileSystem.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/gallery/ArtCanvasImageWriter.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileManager.h"
#include "veskpaint/vectorfile/PaintVectorFileScope.h"

namespace veskpaint {

namespace {

// The canvas size a thumbnail is made for when the drawing's own is unknown.
constexpr float kDefaultCanvasWidth = 768.0f;
constexpr float kDefaultCanvasHeight = 1024.0f;

void setArtImageError(brelo::String* error, const brelo::String& text) {
    if (error != nullptr) {
        *error = text;
    }
}

}  // namespace

void ArtTool::getBlankThumbnailColor(int32_t canvasBackgroundType, uint8_t color[4]) {
    const auto value = static_cast<uint32_t>(MetaInfoChunk::normalizeCanvasBackgroundType(canvasBackgroundType));
    color[0] = static_cast<uint8_t>(value >> 24);
    color[1] = static_cast<uint8_t>(value >> 16);
    color[2] = static_cast<uint8_t>(value >> 8);
    color[3] = static_cast<uint8_t>(value);
}

std::unique_ptr<brelo::PlainImageInner<true>> ArtTool::createArtImage(PaintVectorFile* file, bool flip, int32_t width,
                                                                      int32_t height, bool* result,
                                                                      brelo::String* error) {
    if (file == nullptr) {
        if (result != nullptr) {
            *result = false;
        }
        setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
        return nullptr;
    }
    const MetaInfoChunk* meta = file->getMetaInfoChunk();
    if (meta == nullptr || file->getStateCode() == PaintVectorFile::kStateLastChunkDamaged) {
        if (result != nullptr) {
            *result = false;
        }
        setArtImageError(error, brelo::StringUtil::localize(U"Download_Error_File_Damaged"));
        return nullptr;
    }
    try {
        const int32_t canvasWidth = meta->Width;
        const int32_t canvasHeight = meta->Height;
        if (canvasWidth <= 0 || canvasHeight <= 0 || artCanvasImageWriter == nullptr) {
            setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_Data_Image"));
            return nullptr;
        }
        const bool reduce = width != -1 && height != -1 && canvasWidth > width && canvasHeight > height && width > 0 &&
                            height > 0;
        const int32_t finalWidth = reduce ? width : canvasWidth;
        const int32_t finalHeight = reduce ? height : canvasHeight;
        auto bytes = std::make_unique<brelo::ByteArrayOutputStream>();
        brelo::ByteArrayOutputStream* collected = bytes.get();
        collected->ensureCapacity(finalWidth * finalHeight * 4);
        std::unique_ptr<brelo::OutputStream> out;
        if (reduce) {
            out = std::make_unique<brelo::ResizeImageToSmallOutputStream>(std::move(bytes), canvasWidth, canvasHeight,
                                                                          finalWidth, finalHeight);
        } else {
            out = std::move(bytes);
        }
        bool flipped = false;
        bool empty = false;
        if (!artCanvasImageWriter->writeCanvasImage(*file, *out, &flipped, &empty)) {
            setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_Data_Image"));
            return nullptr;
        }
        out->flush();
        auto image = std::make_unique<brelo::PlainImageInner<true>>(finalWidth, finalHeight,
                                                                    brelo::PixelDataFormat::RGBA8bit);
        if (empty) {
            image->fillRgba(255, 255, 255, 0);
            return image;
        }
        // A short stream is a canvas that could not be composed whole.
        if (collected->getLength() != image->getByteLength()) {
            setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_Data_Image"));
            return nullptr;
        }
        std::memcpy(image->pixels, collected->getBuffer(), static_cast<size_t>(image->getByteLength()));
        if (flip != flipped) {
            image->reverseRows();
        }
        return image;
    } catch (const brelo::Exception& e) {
        setArtImageError(error, brelo::ErrorUtil::getExceptionMessage(e));
    } catch (const std::bad_alloc&) {
        setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Memory"));
    }
    return nullptr;
}

bool ArtTool::createThumbnailFromFile(PaintVectorFile* file, int32_t fixType, bool makeBlank, int32_t storage,
                                      brelo::String* error) {
    if (file == nullptr) {
        setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
        return false;
    }
    try {
        reportFileRepair(file, fixType);
        const brelo::File* listed = file->getArtListDirectory();
        const brelo::File folder = listed != nullptr ? *listed : getRootDirectory();
        std::shared_ptr<ArtInfoSubChunk> record = file->getArtInformation();
        auto writeBlank = [&](float width, float height) {
            if (!makeBlank || !record) {
                return;
            }
            uint8_t color[4];
            getBlankThumbnailColor(record->getCanvasBackgroundType(), color);
            brelo::Vector size;
            brelo::String ignored;
            if (saveBlankThumbnailImage(folder, record->getArtName(), width, height, record->getArtDirection(), color,
                                        storage, &size, &ignored)) {
                record->setThumbnailWidth(static_cast<int32_t>(size.x));
                record->setThumbnailHeight(static_cast<int32_t>(size.y));
            }
        };
        const MetaInfoChunk* meta = file->getMetaInfoChunk();
        if (meta == nullptr) {
            writeBlank(kDefaultCanvasWidth, kDefaultCanvasHeight);
            setArtImageError(error, brelo::StringUtil::localize(U"Download_Error_File_Damaged"));
            return false;
        }
        const brelo::Vector target =
            getThumbnailImageSize(static_cast<float>(meta->Width), static_cast<float>(meta->Height));
        const bool smaller = target.x < static_cast<float>(meta->Width) && target.y < static_cast<float>(meta->Height);
        brelo::String drawError;
        std::unique_ptr<brelo::PlainImageInner<true>> image =
            createArtImage(file, false, smaller ? static_cast<int32_t>(target.x) : -1,
                           smaller ? static_cast<int32_t>(target.y) : -1, nullptr, &drawError);
        if (image) {
            return saveThumbnailImageFromFile(*image, file, 0, false, storage, error);
        }
        writeBlank(static_cast<float>(meta->Width), static_cast<float>(meta->Height));
        setArtImageError(error, drawError);
        return false;
    } catch (const brelo::Exception& e) {
        reportFileException(e, fixType);
        setArtImageError(error, brelo::ErrorUtil::getExceptionMessage(e));
    } catch (const std::bad_alloc& e) {
        setArtImageError(error, brelo::ErrorUtil::getExceptionMessage(brelo::Exception(e)));
    }
    return false;
}

bool ArtTool::createThumbnailFromFile(PaintVectorFile* file, int32_t fixType, bool makeBlank, brelo::String* error) {
    return createThumbnailFromFile(file, fixType, makeBlank, storageIndex, error);
}

bool ArtTool::updateThumbnail(const brelo::File& folder, std::shared_ptr<ArtInfoSubChunk> artInfo, int32_t fixType,
                              bool makeBlank, int32_t storage, brelo::String* error) {
    if (!artInfo) {
        setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
        return false;
    }
    if ((artInfo->getArtFlag() & kArtFlagNotDownloaded) != 0) {
        // Only in the cloud: there is no drawing file to draw from.
        uint8_t color[4];
        getBlankThumbnailColor(artInfo->getCanvasBackgroundType(), color);
        brelo::Vector size;
        if (saveBlankThumbnailImage(folder, artInfo->getArtName(), kDefaultCanvasWidth, kDefaultCanvasHeight,
                                    artInfo->getArtDirection(), color, storage, &size, error)) {
            artInfo->setThumbnailWidth(static_cast<int32_t>(size.x));
            artInfo->setThumbnailHeight(static_cast<int32_t>(size.y));
        }
        return true;
    }
    const brelo::String directory = getDirectoryPath(folder, storage);
    const brelo::String path = isSafeName(artInfo->getArtName())
                                   ? joinName(directory, artInfo->getArtName() + kZefFileExtension)
                                   : brelo::String();
    if (path.empty()) {
        setArtImageError(error, brelo::FileSystem::getStorageUnavailableMessage(storage));
        return false;
    }
    if (storage < 0 || storage >= brelo::FileSystem::getStorageCount() ||
        brelo::FileSystem::getStorageState(storage) != brelo::FileSystem::kStateWritable) {
        setArtImageError(error, brelo::FileSystem::getStorageReadOnlyMessage(storage));
        return false;
    }
    if (paintVectorFileManager == nullptr) {
        setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_File_Open"));
        return false;
    }
    try {
        PaintVectorFileScope opened =
            paintVectorFileManager->requestOpen(storage == storageIndex ? this : nullptr, &folder, path, artInfo,
                                                static_cast<PaintVectorFileFixType>(fixType), nullptr);
        if (!opened) {
            setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_File_Open"));
            return false;
        }
        return createThumbnailFromFile(opened.get(), fixType, makeBlank, storage, error);
    } catch (const brelo::Exception& e) {
        reportFileException(e, fixType);
        setArtImageError(error, brelo::ErrorUtil::getExceptionMessage(e));
    } catch (const std::bad_alloc&) {
        setArtImageError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Memory"));
    }
    return false;
}

bool ArtTool::updateThumbnail(const brelo::File& folder, std::shared_ptr<ArtInfoSubChunk> artInfo, int32_t fixType,
                              bool makeBlank, brelo::String* error) {
    return updateThumbnail(folder, std::move(artInfo), fixType, makeBlank, storageIndex, error);
}

void ArtTool::updateBulkAddedThumbnails(const std::function<void()>& step) {
    brelo::LockScope scope(fileInfoListLock.get());
    for (const auto& [folder, count] : bulkAddCounts) {
        if (count <= 0) {
            continue;
        }
        FileInfoList* list = getFileInfoListPointer(folder, true);
        if (list == nullptr) {
            continue;
        }
        // Entries added in bulk stand at the front of the list.
        const size_t added = std::min(static_cast<size_t>(count), list->size());
        for (size_t i = 0; i < added; ++i) {
            std::shared_ptr<ArtInfoSubChunk> art = (*list)[i] ? (*list)[i]->getArtInfo() : nullptr;
            if (!art) {
                continue;
            }
            brelo::String ignored;
            updateThumbnail(folder, art, 0, true, &ignored);
            if (step) {
                step();
            }
        }
    }
}

}  // namespace veskpaint

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Lock.h"
#include "brelo/util/Sha256Hash.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptSettingsSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/gallery/ArtFileReporter.h"
#include "veskpaint/gallery/ArtImportResult.h"
#include "veskpaint/gallery/ArtStoreSettings.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileManager.h"
#include "veskpaint/vectorfile/PaintVectorFileScope.h"

namespace veskpaint {

namespace {

constexpr int32_t kNewFileFormatVersion = 1400;
constexpr int32_t kNewFileNeedVersion = 140000;
constexpr int32_t kNewFileMovieType = 2;
constexpr int32_t kExceptionReportType = 10;
constexpr int32_t kHashBufferSize = 1024;

// Halves away from zero, never below one.
int32_t scaledSide(float box, float side, float longSide) {
    const double value = std::round(static_cast<double>(box) * side / longSide);
    return value < 1.0 ? 1 : static_cast<int32_t>(value);
}

void storeRegisterError(brelo::String* error, const brelo::String& text) {
    if (error != nullptr) {
        *error = text;
    }
}

}  // namespace

void ArtTool::createCanvasInFile(ArtInfoSubChunk* artInfo, PaintVectorFile* file, float width, float height,
                                 uint16_t dpi, int32_t dpiUnitType, float outputWidth, float outputHeight,
                                 ArtType artType, int32_t colorModeType,
                                 std::unique_ptr<MangaManuscriptSettingsSubChunk> manuscript,
                                 std::unique_ptr<AnimationSettingsSubChunk> animation,
                                 std::unique_ptr<BrushParameterSubChunk> brushParameters) {
    // The owned records die with this frame whatever happens; only what is handed over lives on.
    if (artInfo == nullptr || file == nullptr || file->getFilePosition() != 0) {
        return;
    }
    const brelo::String artId = createArtId();
    const brelo::String artistName = settings != nullptr ? settings->getArtistName() : brelo::String();
    file->createCanvas(brelo::SystemClock::getCurrentTime(), kNewFileFormatVersion, static_cast<int32_t>(width),
                       static_cast<int32_t>(height), artId, artInfo->getArtName(), artistName, kNewFileNeedVersion,
                       kNewFileNeedVersion, artType, std::move(animation), std::move(brushParameters));
    if (MetaInfoChunk* meta = file->getMetaInfoChunk()) {
        meta->MovieType = kNewFileMovieType;
        meta->ArtDpi = static_cast<int16_t>(dpi);
        meta->DpiUnitType = dpiUnitType;
        meta->OutputCanvasWidth = std::min(outputWidth, outputHeight);
        meta->OutputCanvasHeight = std::max(outputWidth, outputHeight);
        meta->setColorModeType(colorModeType);
        meta->setMangaManuscriptSettings(std::move(manuscript));
    }
    const float box = static_cast<float>(thumbnailBoxSize);
    if (width > height) {
        artInfo->setThumbnailWidth(thumbnailBoxSize);
        artInfo->setThumbnailHeight(scaledSide(box, height, width));
    } else {
        artInfo->setThumbnailWidth(height > 0.0f ? scaledSide(box, width, height) : 1);
        artInfo->setThumbnailHeight(thumbnailBoxSize);
    }
}

void ArtTool::createCanvasInFile(ArtInfoSubChunk* artInfo, PaintVectorFile* file, float width, float height,
                                 std::unique_ptr<AnimationSettingsSubChunk> animation) {
    createCanvasInFile(artInfo, file, width, height, 0, 0, 0.0f, 0.0f, ArtType::Animation, 0, nullptr,
                       std::move(animation), nullptr);
}

void ArtTool::createCanvasInFile(ArtInfoSubChunk* artInfo, PaintVectorFile* file, float width, float height,
                                 ArtType artType, std::unique_ptr<BrushParameterSubChunk> brushParameters) {
    createCanvasInFile(artInfo, file, width, height, 0, 0, 0.0f, 0.0f, artType, 0, nullptr, nullptr,
                       std::move(brushParameters));
}

void ArtTool::createCanvasInFile(ArtInfoSubChunk* artInfo, PaintVectorFile* file, float width, float height,
                                 uint16_t dpi, int32_t dpiUnitType, float outputWidth, float outputHeight,
                                 int32_t colorModeType, std::unique_ptr<MangaManuscriptSettingsSubChunk> manuscript) {
    createCanvasInFile(artInfo, file, width, height, dpi, dpiUnitType, outputWidth, outputHeight,
                       ArtType::Illustration, colorModeType, std::move(manuscript), nullptr, nullptr);
}

bool ArtTool::isReportableException(const brelo::Exception& exception) {
    switch (exception.getCode()) {
        case 0x0001000300000000ULL:
        case 0x0001000400000000ULL:
        case 0x0001000500000000ULL:
        case brelo::Exception::kStorageFull:
            return false;
        default:
            return true;
    }
}

bool ArtTool::isGeneralFailure(const brelo::Exception& exception) {
    const uint64_t code = exception.getCode();
    return code == 0x0001000300000000ULL || code == 0x0001000400000000ULL || code == 0x0001000500000000ULL;
}

void ArtTool::reportFileRepair(PaintVectorFile* file, int32_t fixType) {
    if (fixType == 0 || file == nullptr || artFileReporter == nullptr) {
        return;
    }
    const int32_t code = file->getStateCode();
    // States that only describe a readable file, or a repair nobody needs to hear of.
    if (code == 0 || (code >= 51 && code <= 104 && code != 100 && code != 101) || code == 118) {
        return;
    }
    artFileReporter->report(code, file->getHistoryLog());
}

void ArtTool::reportFileException(const brelo::Exception& exception, int32_t fixType) {
    if (fixType == 0 || exception.getMessage().empty() || !isReportableException(exception) ||
        artFileReporter == nullptr) {
        return;
    }
    artFileReporter->report(kExceptionReportType, exception.getMessage());
}

std::shared_ptr<ArtInfoSubChunk> ArtTool::registerImportedArt(const brelo::String& path, const brelo::File& folder,
                                                              int32_t fixType, double downloadTime,
                                                              const ArtImportResult& result) {
    std::shared_ptr<FileInfoSubChunk> added;
    try {
        const brelo::File file(path);
        if (!file.exists()) {
            result.report(brelo::StringUtil::localize(U"Brelo_Error_File_Open"), false, false, false, false);
            return nullptr;
        }
        if (file.getLength() == 0) {
            result.report(brelo::StringUtil::localize(U"Download_Error_File_Damaged"), true, false, false, false);
            file.remove();
            return nullptr;
        }
        // A folder outside the gallery never gets an entry, whatever the caller passes.
        if (!isSafeFolder(folder) || paintVectorFileManager == nullptr) {
            result.report(brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"), false, false, false,
                          false);
            return nullptr;
        }
        // The name the drawing file itself answers to, so that the entry leads back to its file
        // and the name the file's meta information is given below is the same.
        auto record = std::make_shared<ArtInfoSubChunk>();
        record->setArtName(brelo::FileUtil::getFileNameWithoutExtension(path), true);
        const double now = brelo::SystemClock::getCurrentTime();
        const bool downloads = isInDownloadsDirectory(folder);
        if (downloads) {
            record->setDownloadTime(now);
        } else {
            record->setStartDate(now, true);
        }
        added = addFileInfo(folder, FileInfoSubChunk::createWithArtInfo(record));
        if (added && added->getArtInfo()) {
            record = added->getArtInfo();
        }
        record->setArtInfoSaveListener(this);
        {
            const brelo::File directory = folder;
            PaintVectorFileScope opened = paintVectorFileManager->requestOpen(
                this, &directory, path, record, static_cast<PaintVectorFileFixType>(fixType), nullptr);
            if (!opened) {
                throw brelo::Exception(PaintVectorFileManager::kInvalidState,
                                       brelo::StringUtil::localize(U"Brelo_Error_File_Open"));
            }
            reportFileRepair(opened.get(), fixType);
            if (opened->getMetaInfoChunk() == nullptr) {
                opened->open(path, static_cast<PaintVectorFileFixType>(4));
            }
            MetaInfoChunk* meta = opened->getMetaInfoChunk();
            if (meta == nullptr) {
                opened->setArtInformation(nullptr);
                removeFileInfo(folder, added.get());
                return nullptr;
            }
            record->updateFromMetaInfoChunk();
            if (opened->fixArtNameAndArtIdInMetaInfo(*meta)) {
                opened->saveMetaInfo(meta);
            }
        }
        if (downloads) {
            record->setDownloadTime(downloadTime);
        } else {
            brelo::Sha256Hash hash;
            brelo::FileInputStream in(path);
            uint8_t buffer[kHashBufferSize];
            for (int32_t count; (count = in.read(buffer, 0, kHashBufferSize)) > 0;) {
                hash.update(buffer, count);
            }
            uint8_t digest[brelo::Sha256Hash::kDigestLength];
            hash.finish(digest);
            record->setHash(digest, brelo::Sha256Hash::kDigestLength);
        }
        countBulkAddition(folder);
        return record;
    } catch (const brelo::Exception& e) {
        reportFileException(e, fixType);
        result.report(brelo::ErrorUtil::getExceptionMessage(e), !e.getMessage().empty(), isGeneralFailure(e), false,
                      e.getCode() == brelo::Exception::kStorageFull);
    } catch (const std::bad_alloc& e) {
        result.report(brelo::ErrorUtil::getExceptionMessage(brelo::Exception(e)), false, true, false, false);
    }
    if (added) {
        removeFileInfo(folder, added.get());
    }
    return nullptr;
}

bool ArtTool::editArtMetaInfo(const brelo::File& folder, const ArtInfoSubChunk* artInfo,
                              const std::function<bool(MetaInfoChunk*)>& edit, int32_t fixType, brelo::String* error,
                              bool lock) {
    if (artInfo == nullptr) {
        storeRegisterError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
        return false;
    }
    if (!isCurrentStorageWritable()) {
        storeRegisterError(error, isCurrentStorageReadable() ? getStorageReadOnlyMessage() : getStorageUnavailableMessage());
        return false;
    }
    const brelo::String path = getZefFilePath(folder, artInfo->getArtName());
    if (path.empty() || paintVectorFileManager == nullptr) {
        storeRegisterError(error, brelo::StringUtil::localize(U"Brelo_Error_File_No_Open"));
        return false;
    }
    try {
        auto copy = std::make_shared<ArtInfoSubChunk>(*artInfo);
        const brelo::File directory = folder;
        PaintVectorFileScope opened = paintVectorFileManager->requestOpen(
            this, &directory, path, copy, static_cast<PaintVectorFileFixType>(fixType), nullptr);
        if (!opened) {
            storeRegisterError(error, brelo::StringUtil::localize(U"Brelo_Error_File_Open"));
            return false;
        }
        reportFileRepair(opened.get(), fixType);
        MetaInfoChunk* meta = opened->getMetaInfoChunk();
        if (meta == nullptr) {
            storeRegisterError(error, brelo::StringUtil::localize(U"Download_Error_File_Damaged"));
            return false;
        }
        if (edit && edit(meta)) {
            opened->saveMetaInfo(meta);
        }
    } catch (const brelo::Exception& e) {
        reportFileException(e, fixType);
        storeRegisterError(error, brelo::ErrorUtil::getExceptionMessage(e));
        return false;
    } catch (const std::bad_alloc&) {
        storeRegisterError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Memory"));
        return false;
    }
    auto entry = FileInfoSubChunk::createWithArtInfo(std::make_shared<ArtInfoSubChunk>(*artInfo));
    return updateFileInfo(folder, entry.get(), error, lock);
}

int32_t ArtTool::getWeightedLength(const brelo::String& text) {
    int32_t length = 0;
    for (const char32_t c : text) {
        const bool narrow = c <= 0x10FF || (c >= 0x2000 && c <= 0x200D) || (c >= 0x2010 && c <= 0x201F) ||
                            (c >= 0x2032 && c <= 0x2037);
        length += narrow ? 1 : 2;
    }
    return length;
}

}  // namespace veskpaint

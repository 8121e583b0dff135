#include "veskpaint/vectorfile/PaintVectorFileRepair.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/ImageIO.h"
#include "brelo/io/File.h"
#include "brelo/io/FileUtil.h"
#include "brelo/stream/Buffer.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/ManageLayerChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/vectorfile/ArtFileLocator.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileFixer.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {

namespace {

constexpr int32_t kEndEditChunkId = EndEditChunk::kChunkId;
constexpr uint64_t kCodeWrappedStandard = 0x0001000300000000ULL;
constexpr uint64_t kCodeOutOfResources = 0x0001000400000000ULL;
constexpr uint64_t kCodeOutOfMemory = 0x0001000500000000ULL;
constexpr uint64_t kCodeStorageFull = 0x1001002900000000ULL;
constexpr int64_t kMaximumMetaInfoFileBytes = 16 * 1024 * 1024;

brelo::String number(int64_t value) {
    return brelo::String::fromUtf8Text(std::to_string(value));
}

brelo::String printed(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return brelo::String::fromUtf8Text(text);
}

brelo::String hexId(int32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32, static_cast<uint32_t>(id));
    return brelo::String::fromUtf8Text(text);
}

// The date text and the seconds, left open for the closing text.
brelo::String dateOf(double seconds) {
    return brelo::SystemClock::formatDateTime(seconds) + U"(" + printed(seconds, "%f");
}

bool isLastStateChunk(int32_t id) {
    return id == Chunk::kImageChunkId || id == Chunk::kMetaInfoChunkId || id == Chunk::kUndoCacheChunkId ||
           id == Chunk::kVectorInfoChunkId;
}

bool isAutoAddLayerCommand(int32_t type) {
    return type == 6 || type == 7 || type == 11 || type == 13;
}

bool isEditStartChunk(const Chunk& chunk) {
    const int32_t id = chunk.getChunkId();
    if (id == Chunk::kAddCanvasChunkId || id == Chunk::kStartEditChunkId) {
        return true;
    }
    const int32_t command = chunk.getLayerCommandType();
    return id == Chunk::kManageLayerChunkId && (command == 6 || command == 13);
}

int32_t appVersionNumber(const brelo::String& version) {
    int a = 0;
    int b = 0;
    int c = 0;
    std::sscanf(version.toUtf8().c_str(), "%d.%d.%d", &a, &b, &c);
    return a * 10000 + b * 100 + c;
}

// The current chunk, or null when it cannot be read; the walk ends there.
Chunk* readCurrent(PaintVectorFile& file, ChunkReadStopPositionType stop = ChunkReadStopPositionType::StopBeforeData) {
    if (file.getFilePosition() <= 0) {
        return nullptr;
    }
    try {
        return file.getCurrentChunk(stop, true);
    } catch (const brelo::Exception&) {
        return nullptr;
    }
}

// Steps back one chunk; false at the first chunk or when the step fails.
bool stepBack(PaintVectorFile& file) {
    if (file.isPointingFirstChunk()) {
        return false;
    }
    try {
        file.backToPreviousChunk();
    } catch (const brelo::Exception&) {
        return false;
    }
    return file.getFilePosition() > 0;
}

// Steps forward one chunk; false at the end or when the step fails.
bool stepForward(PaintVectorFile& file) {
    if (file.isPointingLastChunk()) {
        return false;
    }
    try {
        file.moveToNextChunk();
    } catch (const brelo::Exception&) {
        return false;
    }
    return true;
}

void saveArtInformation(PaintVectorFile& file) {
    const auto art = file.getArtInformation();
    const brelo::File* folder = file.getArtListDirectory();
    if (art && folder != nullptr) {
        art->save(*folder);
    }
}

bool isFatal(const brelo::Exception& e) {
    const uint64_t code = e.getCode();
    return code == kCodeWrappedStandard || code == kCodeOutOfResources || code == kCodeOutOfMemory;
}

}  // namespace

PaintVectorFileHistory::PaintVectorFileHistory() = default;
PaintVectorFileHistory::~PaintVectorFileHistory() = default;

bool PaintVectorFileRepair::isReportedResultCode(int32_t code) {
    return !(code == 0 || (code >= 51 && code <= 99) || code == kCodeOverSize || code == kCodeNeedsNewerVersion ||
             code == kCodeUndoCacheStage || code == kCodeCrashedBefore);
}

void PaintVectorFileRepair::startFixDamage(PaintVectorFile& file, PaintVectorFileFixType fixType) {
    const int32_t fix = static_cast<int32_t>(fixType);
    const auto art = file.getArtInformation();
    if (art && (art->getRestoreFlag() & ArtInfoSubChunk::kRestoreFlagRestoringAutomatic) != 0) {
        file.logRepair("startFixDamage", U"The previous automatic restoration may have crashed.");
        file.setStateCode(kCodeCrashedBefore);
        const bool restoredMeta = (art->getRestoreFlag() & ArtInfoSubChunk::kRestoreFlagRestoredMetaInfo) != 0;
        if (((art->getWidth() != 0 || art->getHeight() != 0) && file.getMetaInfoChunk() != nullptr) ||
            (fixType == PaintVectorFileFixType::Restoration && !restoredMeta)) {
            file.logRepair("startFixDamage", U"The art information is not empty, cancel the automatic restoration.");
            return;
        }
    }
    file.notifyFixDamageState(true);
    if (art) {
        art->setRestoreFlag(art->getRestoreFlag() | ArtInfoSubChunk::kRestoreFlagRestoringAutomatic);
        saveArtInformation(file);
    }
    try {
        fixDamage(file, fix);
    } catch (...) {
        // The mark stays, so the next open knows this repair never finished.
        file.notifyFixDamageState(false);
        throw;
    }
    if (art && file.getStateCode() != kCodeCrashedBefore) {
        art->setRestoreFlag(art->getRestoreFlag() &
                            ~(ArtInfoSubChunk::kRestoreFlagRestoringAutomatic | ArtInfoSubChunk::kRestoreFlagRestoredMetaInfo));
        saveArtInformation(file);
    }
    file.notifyFixDamageState(false);
}

void PaintVectorFileRepair::restoreMetaInfo(PaintVectorFile& file, PaintVectorFileHistory& history) {
    auto log = [&file](const brelo::String& text) { file.logRepair("fixDamage", text); };
    ArtFileLocator* tool = file.getArtTool();
    const brelo::File& folder = *file.getArtListDirectory();
    if (file.getMetaInfoChunk() == nullptr) {
        // The meta information of the edit session, kept beside the drawing while it was
        // open: the side file, its copy being written, and the working folder's copy.
        auto logTemporary = [&file](const brelo::String& text) { file.logRepair("fixMetaInfoFromTemporaryMetaInfoFile", text); };
        const brelo::String base = file.getFileBaseName();
        const brelo::String candidates[] = {base.empty() ? brelo::String() : tool->getEditingMetaInfoFilePath(folder, base, false),
                                            base.empty() ? brelo::String() : tool->getEditingMetaInfoFilePath(folder, base, true),
                                            base.empty() ? brelo::String() : tool->getCacheMetaInfoFilePath(folder, base)};
        for (const brelo::String& path : candidates) {
            if (path.empty() || !brelo::FileUtil::exists(path)) {
                logTemporary(brelo::String(U"Temporary meta info file does not exist: ") + path + U"\n");
                continue;
            }
            logTemporary(brelo::String(U"Temporary meta info file path:") + path + U"\n");
            logTemporary(U"Read chunk from temporary meta info file...\n");
            try {
                // A meta information is a few kilobytes; a side file far beyond that is not one.
                if (brelo::FileUtil::getLength(path) > kMaximumMetaInfoFileBytes) {
                    logTemporary(U"!Temporary meta info file is too large.\n");
                    continue;
                }
                brelo::Buffer bytes = brelo::FileUtil::readFile(path);
                if (bytes.getSize() == 0) {
                    continue;
                }
                brelo::ByteArrayInputStream in(bytes.getData(), static_cast<int32_t>(bytes.getSize()));
                ChunkInputStream reader(&in, static_cast<int64_t>(bytes.getSize()), false);
                std::unique_ptr<Chunk> chunk(VectorFile::createTopLevelChunk(reader, ChunkReadStopPositionType::StopAtEnd));
                if (chunk && chunk->getChunkId() == Chunk::kMetaInfoChunkId) {
                    logTemporary(U"Chunk is Meta Info.\n");
                    file.setMetaInfoChunk(std::unique_ptr<MetaInfoChunk>(static_cast<MetaInfoChunk*>(chunk.release())));
                    logTemporary(brelo::String(U"Read chunk from temporary meta info file OK:\n") +
                                 file.getMetaInfoChunk()->toString() + U"\n");
                } else {
                    logTemporary(brelo::String(U"Chunk is not Meta Info: 0x") + hexId(chunk ? chunk->getChunkId() : 0) + U"\n");
                }
            } catch (const brelo::Exception& e) {
                logTemporary(brelo::String(U"!Exception occurred: ") + e.getMessage() + U"\n");
            }
            if (file.getMetaInfoChunk() != nullptr) {
                break;
            }
        }
        if (file.getMetaInfoChunk() == nullptr) {
            logTemporary(U"Can't read meta info from all temporary meta info files.\n");
        }
    }
    if (file.getMetaInfoChunk() != nullptr) {
        return;
    }
    history.playAllUndoCache = true;
    // Built from the canvas creation that opens every drawing file.
    const int64_t remembered = file.getFilePosition();
    std::unique_ptr<AddCanvasChunk> canvas;
    try {
        file.moveChunkPositionTop();
        Chunk* first = readCurrent(file, ChunkReadStopPositionType::StopAtEnd);
        if (first != nullptr && first->getChunkId() == Chunk::kAddCanvasChunkId) {
            canvas = std::make_unique<AddCanvasChunk>(*static_cast<AddCanvasChunk*>(first));
        }
    } catch (const brelo::Exception&) {
        canvas.reset();
    }
    file.setFilePosition(std::min(remembered, file.getFileLength()));
    if (!canvas || canvas->CanvasWidth <= 0 || canvas->CanvasHeight <= 0) {
        return;
    }
    auto meta = std::make_unique<MetaInfoChunk>();
    meta->ArtID = canvas->ArtID;
    meta->artType = canvas->artType;
    meta->Width = canvas->CanvasWidth;
    meta->Height = canvas->CanvasHeight;
    meta->ArtDirection = canvas->CanvasWidth > canvas->CanvasHeight ? 1 : 0;
    meta->StartDate = canvas->getOperationTime();
    meta->LastUpdate = canvas->getOperationTime();
    meta->InitialCanvasWidth = canvas->CanvasWidth;
    meta->InitialCanvasHeight = canvas->CanvasHeight;
    const auto art = file.getArtInformation();
    auto logArt = [&file](const brelo::String& text) { file.logRepair("fixMetaInfoFromArtInfo", text); };
    if (!art || (art->getWidth() == 0 && art->getHeight() == 0)) {
        logArt(U"The Art Information is nullptr or empty.\n");
    } else {
        meta->setArtInfoSubChunk(art.get(), false);
        meta->updateFromArtInfo();
        meta->MovieType = 2;
        logArt(brelo::String(U"Restore Meta Info from Art Info OK:\n") + meta->toString() + U"\n");
    }
    // Marked as rebuilt, here and in the gallery's entry.
    meta->Flag |= MetaInfoChunk::kFlagLeadToRestoration;
    if (art) {
        art->setIsLeadToRestoration(true, false);
    }
    if (meta->artType != canvas->artType) {
        log(U"Art type is inconsistent. Update from Add Canvas chunk.\n");
        meta->artType = canvas->artType;
    }
    if (meta->artType == ArtType::Animation && !meta->getAnimationSettings()) {
        meta->setAnimationSettings(std::make_unique<AnimationSettingsSubChunk>());
    }
    file.setMetaInfoChunk(std::move(meta));
}

void PaintVectorFileRepair::fixDamage(PaintVectorFile& file, int32_t fixType) {
    ArtFileLocator* tool = file.getArtTool();
    if (tool == nullptr) {
        throw brelo::Exception(0x0001000200000000ULL, brelo::String(U"An art tool class is not set."));
    }
    if (file.getArtListDirectory() == nullptr) {
        throw brelo::Exception(0x0001000200000000ULL, brelo::String(U"The art list directory is not set."));
    }
    const brelo::File& folder = *file.getArtListDirectory();
    auto log = [&file](const brelo::String& text) { file.logRepair("fixDamage", text); };
    log(U"Start fixDamage\n");

    const auto art = file.getArtInformation();
    const brelo::String directoryName = art && !art->getArtName().empty() ? art->getArtName() : file.getFileBaseName();
    const brelo::String cacheDirectory = tool->getCacheDirectoryPath(folder, directoryName);
    const brelo::String editingDirectory = tool->getEditingDirectoryPath(folder, directoryName);
    struct Listed {
        const brelo::String& path;
        const char32_t* found;
        const char32_t* missing;
    };
    for (const Listed& listed : {Listed{cacheDirectory, U"File list of cache directory: ", U"Cache directory does not exist: "},
                                 Listed{editingDirectory, U"File list of editing directory: ",
                                        U"Editing directory does not exist: "}}) {
        if (!listed.path.empty() && brelo::FileUtil::exists(listed.path)) {
            log(brelo::String(listed.found) + listed.path + U"\n");
            for (const brelo::String& name : brelo::FileUtil::listFileNames(listed.path, brelo::FileFilterType::All, true)) {
                log(brelo::String(U" ") + name + U"\n");
            }
        } else {
            log(brelo::String(listed.missing) + listed.path + U"\n");
        }
    }

    PaintVectorFileHistory history;
    history.lastChunkOperationTime = 0.0;
    log(U"Restore Meta Info chunk...\n");
    restoreMetaInfo(file, history);
    MetaInfoChunk* meta = file.getMetaInfoChunk();
    if (meta == nullptr) {
        log(U"Couldn't restore Meta Info chunk.\n");
        file.setStateCode(kCodeNoMetaInfo);
        return;
    }

    if (art) {
        if (art->getWidth() == 0 && art->getHeight() == 0) {
            log(U"The art information is empty. Update from Meta Info chunk.\n");
            if (!art->getArtName().empty() && art->getArtName() != meta->ArtName) {
                meta->ArtName = art->getArtName();
            }
            art->setWidth(meta->Width, false);
            art->setHeight(meta->Height, false);
            art->setArtDirection(meta->ArtDirection, false);
            art->setArtType(meta->artType, false);
        }
        art->setRestoreFlag(art->getRestoreFlag() | ArtInfoSubChunk::kRestoreFlagRestoredMetaInfo);
        saveArtInformation(file);
    } else {
        const brelo::String base = file.getFileBaseName();
        if (!base.empty() && base != meta->ArtName) {
            meta->ArtName = base;
        }
    }
    // Times written from here on must not fall behind the drawing's last update; the clock
    // itself refuses a damaged date far in the future.
    if (meta->LastUpdate > brelo::SystemClock::getCurrentTime()) {
        brelo::SystemClock::setCurrentTime(meta->LastUpdate);
    }
    history.lastEditDate = meta->LastEditDate;
    history.foundChunkAtLastEditDate = false;

    auto endRefused = [&file]() {
        file.moveChunkPositionLast();
        file.addOrUpdateMetaInfo();
    };
    if (file.getStateCode() == kCodeCrashedBefore) {
        log(U"Restoration is impossible: The previous automatic restoration has may crashed.\n");
        endRefused();
        return;
    }
    if (fixType == kFixTypeMetaInfoOnly) {
        log(U"Restoration is only for Meta Info chunk.\n");
        file.raiseFormatVersions();
        endRefused();
        return;
    }
    log(U"Check whether restoration is possible...\n");
    log(brelo::String(U"Need version for edit: ") + number(meta->NeedVersionForEdit) + U"\n");
    if (ApplicationUtil::getVersionNumber() < meta->NeedVersionForEdit) {
        log(U"Restoration is impossible: Unsupported version.\n");
        file.setStateCode(kCodeNeedsNewerVersion);
        endRefused();
        return;
    }
    log(brelo::String(U"Art size: ") + printed(meta->Width, "%g") + U"x" + printed(meta->Height, "%g") + U"\n");
    // A canvas this device cannot hold, or that the layer buffers cannot address (a
    // nonsense size from a damaged meta information), is not rebuilt here.
    bool supported = meta->Width > 0 && meta->Height > 0 && static_cast<int64_t>(meta->Width) * meta->Height * 4 <= INT32_MAX;
    if (supported && ApplicationUtil::isGpuInformationAvailable()) {
        supported = ApplicationUtil::canCreateCanvas(
            brelo::Vector(static_cast<float>(meta->Width), static_cast<float>(meta->Height)), false);
    }
    if (!supported) {
        log(U"Restoration is impossible: Over size.\n");
        file.setStateCode(kCodeOverSize);
        endRefused();
        return;
    }

    if (!analyseHistory(file, history)) {
        return;
    }

    file.notifyProgress(0.1f, false);
    const brelo::String artName = file.getFileBaseName();
    file.setStateCode(kCodeUndoCacheStage);
    const int32_t storage = tool->getStorage();
    auto exists = [&](int32_t version) {
        try {
            return UndoCacheFile::existsUndoCacheFiles(tool, folder, storage, artName, version);
        } catch (const brelo::Exception&) {
            return false;
        }
    };
    auto attempt = [&](int32_t version, int32_t code) {
        const std::string v = std::to_string(version);
        log(brelo::String::fromUtf8Text("Fix damage with undo cache version " + v + "...\n"));
        file.setStateCode(code);
        if (!fixDamageWithUndoCache(file, fixType, version, artName, history)) {
            return false;
        }
        log(brelo::String::fromUtf8Text("Fix damage with undo cache version " + v + " OK.\n"));
        return true;
    };
    if (exists(5)) {
        if (attempt(5, kCodeUndoCacheVersion5)) {
            return;
        }
    } else if (exists(4) && attempt(4, kCodeUndoCacheVersion4)) {
        return;
    }
    if (exists(3) && attempt(3, kCodeUndoCacheVersion3)) {
        return;
    }
    if (exists(2) && attempt(2, kCodeUndoCacheVersion2)) {
        return;
    }
    if (exists(1)) {
        if (attempt(1, kCodeUndoCacheVersion1)) {
            return;
        }
        file.setStateCode(kCodeUndoCacheVersion1Failed);
    }
    fixWithoutUndoCache(file, history);
}

std::unique_ptr<PaintVectorFileFixer> PaintVectorFileRepair::createFixer(PaintVectorFile& file, UndoCacheFile& undoCache,
                                                                        int32_t fixType, const PaintVectorFileHistory& history) {
    auto fixer = std::make_unique<PaintVectorFileFixer>(file, &undoCache, history.playAllUndoCache);
    fixer->setGlRestorationEnabled(fixType != 3);
    return fixer;
}

bool PaintVectorFileRepair::fixDamageWithUndoCacheVersion4(PaintVectorFile& /*file*/, UndoCacheFile& /*undoCache*/,
                                                           const brelo::String& /*artName*/, PaintVectorFileHistory& /*history*/) {
    return false;
}

bool PaintVectorFileRepair::fixDamageWithUndoCache(PaintVectorFile& file, int32_t fixType, int32_t version,
                                                   const brelo::String& artName, PaintVectorFileHistory& history) {
    auto log = [&file](const brelo::String& text) { file.logRepair("fixDamageWithUndoCacheFile", text); };
    const int32_t failedCode = version == 4 ? kCodeUndoCacheVersion4 : kCodeUndoCacheVersion5;
    std::unique_ptr<UndoCacheFile> cache;
    // The cache is always closed before this returns; its files stay unless the repair
    // succeeded.
    auto closeCache = [&cache](bool removeFiles) {
        if (!cache) {
            return;
        }
        try {
            cache->setRemoveFilesOnDestroy(removeFiles);
            cache->close();
        } catch (const brelo::Exception&) {
        }
        cache.reset();
    };
    log(brelo::String(U"PaintVectorFile::fixDamageWithUndoCacheLaterVersion4 version") + number(version) + U"\n");
    try {
        log(U"Open undo cache file...\n");
        const brelo::File* folder = file.getArtListDirectory();
        if (folder == nullptr) {
            log(U"Open undo cache file NG.\n");
            file.setStateCode(failedCode);
            return false;
        }
        cache = std::make_unique<UndoCacheFile>(file.getArtTool(), *folder, artName, nullptr, version);
        cache->setRemoveFilesOnDestroy(false);
        log(U"Open undo cache file OK.\n");
        log(brelo::String(U"Undo cache file size:") + number(cache->getTotalLength()) + U"\n");
        if (cache->getHasDamagedFile()) {
            log(U"Undo cache file is damaged.\n");
            const MetaInfoChunk* meta = file.getMetaInfoChunk();
            int64_t bufferSize = 0;
            if (meta != nullptr && meta->Width > 0 && meta->Height > 0) {
                bufferSize = static_cast<int64_t>(meta->Width) * meta->Height * 4;
            } else if (const auto art = file.getArtInformation(); art && art->getWidth() > 0 && art->getHeight() > 0) {
                bufferSize = static_cast<int64_t>(art->getWidth()) * art->getHeight() * 4;
            }
            bufferSize = std::min<int64_t>(bufferSize, std::numeric_limits<int32_t>::max());
            log(brelo::String(U"Buffer size:") + number(bufferSize) + U"\n");
            if (!cache->truncateDamagedChunks(static_cast<int32_t>(bufferSize))) {
                log(U"Fix damage in undo cache file NG.\n");
                closeCache(false);
                file.setStateCode(failedCode);
                return false;
            }
            log(U"Fix damage in undo cache file OK.\n");
            cache->updateFormerIsZero();
            log(U"Update file order of undo cache file OK.\n");
        }
        if (cache->isHeadOutOfOrder()) {
            log(U"The order of the time of the head file of the undo cache file is invalid.\n");
            log(cache->sortHeadByOperationTime()
                    ? U"Fix order of the time of the head file of the undo cache file is OK.\n"
                    : U"Fix order of the time of the head file of the undo cache file is NG.\n");
        }
        cache->moveChunkPositionLast();
        log(brelo::String(U"Now position: ") + number(cache->getPosition()) + U"\n");
    } catch (const brelo::Exception& e) {
        log(brelo::String(U"!Exception occurred: ") + e.getMessage() + U"\n");
        file.setStateCode(failedCode);
        closeCache(false);
        if (isFatal(e)) {
            throw;
        }
        return false;
    } catch (const std::bad_alloc& e) {
        log(brelo::String(U"!Memory error occurred: ") + brelo::String::fromUtf8Text(e.what()) + U"\n");
        file.setStateCode(failedCode);
        closeCache(false);
        throw;
    }

    bool result = false;
    try {
        log(U"Fix damage with undo cache file...\n");
        if (version == 5) {
            std::unique_ptr<PaintVectorFileFixer> fixer = createFixer(file, *cache, fixType, history);
            result = fixer->fixDamage(history);
            if (result) {
                file.markFixed();
                file.setStateCode(fixer->getFixResultCode());
                const brelo::String implicitPath = file.getImportUndoTemporaryFilePath();
                if (!implicitPath.empty() && brelo::FileUtil::exists(implicitPath)) {
                    brelo::FileUtil::removeItem(implicitPath);
                }
            } else {
                file.setStateCode(kCodeFixerFailed);
            }
        } else if (version == 4) {
            result = fixDamageWithUndoCacheVersion4(file, *cache, artName, history);
        }
        log(brelo::String(U"Fix damage with undo cache file: ") + (result ? U"true" : U"false") + U"\n");
    } catch (const brelo::Exception& e) {
        log(brelo::String(U"!Exception occurred: ") + e.getMessage() + U"\n");
        file.setStateCode(failedCode);
        if (isFatal(e) || e.getCode() == kCodeStorageFull) {
            closeCache(false);
            throw;
        }
        result = false;
    } catch (const std::bad_alloc& e) {
        log(brelo::String(U"!Memory error occurred: ") + brelo::String::fromUtf8Text(e.what()) + U"\n");
        closeCache(false);
        throw;
    }
    closeCache(result);
    if (!history.foundChunkAtLastEditDate) {
        file.setStateCode(kCodeNoChunkAtLastEditDate);
    }
    return result && file.getIsFixed() && !file.isLastChunkDamagedFlag();
}

bool PaintVectorFileRepair::analyseHistory(PaintVectorFile& file, PaintVectorFileHistory& h) {
    auto log = [&file](const brelo::String& text) { file.logRepair("fixDamage", text); };
    MetaInfoChunk* meta = file.getMetaInfoChunk();
    // An ordinary failure ends the repair with the meta information written back; a fatal
    // one goes on to open.
    auto handle = [&](const brelo::Exception& e) {
        log(brelo::String(U"!Exception occurred: ") + e.getMessage() + U"\n");
        file.setStateCode(kCodeHistoryException);
        if (isFatal(e)) {
            throw brelo::Exception(e.getCode(), e.getCustomCode(), e.getMessage(), e.getDetail());
        }
        file.moveChunkPositionLast();
        file.addOrUpdateMetaInfo();
    };

    // A. The device direction the drawing started in.
    int64_t secondChunkPosition = -1;
    try {
        log(U"Get first Start Edit chunk...\n");
        h.openingRotation = 0;
        file.moveChunkPositionTop();
        if (stepForward(file)) {
            log(brelo::String(U"Tail position of second chunk: ") + number(file.getFilePosition()) + U"\n");
            Chunk* second = readCurrent(file, ChunkReadStopPositionType::StopAtEnd);
            if (second != nullptr && second->getChunkId() == Chunk::kStartEditChunkId) {
                log(U"Second chunk is Start Edit.\n");
                secondChunkPosition = file.getFilePosition();
                auto* start = static_cast<StartEditChunk*>(second);
                h.firstStartEditChunk = std::make_unique<StartEditChunk>(*start);
                h.firstDeviceDirection = start->StartDeviceDirection;
                h.storedFirstDeviceDirection = start->StartDeviceDirection;
                h.firstStartArtDirection = start->StartArtDirection;
            } else if (second != nullptr) {
                log(brelo::String(U"Second chunk is not Start Edit: 0x") + hexId(second->getChunkId()) + U"\n");
            } else {
                log(U"Couldn't read second chunk.\n");
            }
            log(U"First device direction is unknown.\n");
            while (stepForward(file)) {
                Chunk* chunk = readCurrent(file);
                if (chunk == nullptr) {
                    log(brelo::String(U"Couldn't read chunk at ") + number(file.getFilePosition()) + U"\n");
                    break;
                }
                if (chunk->getChunkId() == Chunk::kManageLayerChunkId && isAutoAddLayerCommand(chunk->getLayerCommandType())) {
                    // The layers a new canvas gets carry the direction the device was held in.
                    if (const auto* manage = dynamic_cast<const ManageLayerChunk*>(chunk)) {
                        h.autoAddLayerDeviceDirection = manage->DeviceDirection;
                        if (h.storedFirstDeviceDirection == -1) {
                            h.firstDeviceDirection = manage->DeviceDirection;
                            log(brelo::String(U"First device direction: ") + number(h.firstDeviceDirection) + U"\n");
                        }
                    }
                    break;
                }
            }
        }
        h.lastResortDeviceDirection = h.firstDeviceDirection;
        file.raiseFormatVersions();
    } catch (const brelo::Exception& e) {
        handle(e);
        return false;
    }

    try {
        // B. The chunk of the meta information's last edit date.
        file.moveChunkPositionLast();
        if (Chunk* last = readCurrent(file)) {
            log(brelo::String(U"Last chunk ID: 0x") + hexId(last->getChunkId()) + U"\n");
            if (isLastStateChunk(last->getChunkId())) {
                log(brelo::String(U"Last chunk is last state chunk: 0x") + hexId(last->getChunkId()) + U"\n");
            } else {
                h.lastChunkOperationTime = last->getOperationTime();
                log(brelo::String(U"Last chunk operation time: ") + dateOf(h.lastChunkOperationTime) + U")\n");
            }
        } else {
            log(U"Couldn't read last chunk.\n");
        }
        double best = 0.0;
        double bestDistance = std::numeric_limits<double>::max();
        double headTime = 0.0;
        bool headMet = false;
        while (file.getFilePosition() > 0) {
            Chunk* chunk = readCurrent(file);
            if (chunk == nullptr) {
                break;
            }
            const bool editStart = isEditStartChunk(*chunk);
            if (!editStart && headMet) {
                break;
            }
            if (editStart || chunk->isUndoable()) {
                const double t = chunk->getOperationTime();
                if (t == h.lastEditDate) {
                    h.foundChunkAtLastEditDate = true;
                    break;
                }
                if (t < h.lastEditDate && h.lastEditDate - t < bestDistance) {
                    best = t;
                    bestDistance = h.lastEditDate - t;
                }
                if (editStart && !headMet) {
                    headMet = true;
                    headTime = t;
                }
            }
            if (!stepBack(file)) {
                break;
            }
        }
        if (!h.foundChunkAtLastEditDate) {
            log(U"Not found the chunk at last edit date.\n");
            if (best != 0.0) {
                h.lastEditDate = best;
            } else {
                log(U"Not found the chunk before last edit date.\n");
                if (headTime == 0.0) {
                    log(U"Not found the head chunk.\n");
                }
                h.lastEditDate = headTime;
            }
        }

        // C. The last edit session.
        bool startMet = false;
        bool endMet = false;
        bool timedMet = false;
        double firstOperationTime = 0.0;
        file.moveChunkPositionLast();
        while (file.getFilePosition() > 0) {
            Chunk* chunk = readCurrent(file, ChunkReadStopPositionType::StopAtEnd);
            if (chunk == nullptr) {
                log(brelo::String(U"Couldn't read chunk at ") + number(file.getFilePosition()) + U"\n");
                break;
            }
            const int32_t id = chunk->getChunkId();
            const double t = chunk->getOperationTime();
            if (id == Chunk::kStartEditChunkId) {
                auto* start = static_cast<StartEditChunk*>(chunk);
                const int32_t v = appVersionNumber(start->AppVersion);
                if (h.lastEditAppVersionType == 0) {
                    h.lastEditAppVersionType = v < 30600 ? 1 : (v < 30700 ? 2 : 3);
                }
                if (!startMet && file.getFilePosition() == secondChunkPosition && h.storedFirstDeviceDirection != -1) {
                    h.hasOpeningRotation = true;
                    if (v >= 30600) {
                        h.openingRotation = ((h.storedFirstDeviceDirection - 2) % 4 + 4) % 4;
                    } else {
                        static constexpr int32_t kOblong[4] = {2, 0, 0, 2};
                        static constexpr int32_t kSquare[4] = {2, 3, 0, 1};
                        const int32_t d = h.firstDeviceDirection & 3;
                        h.openingRotation = meta->Width != meta->Height ? kOblong[d] : kSquare[d];
                    }
                    h.firstDeviceDirection = -1;
                }
                if (h.startTime == 0.0) {
                    h.startTime = t;
                    h.isEdited = !endMet;
                } else {
                    h.isEdited = true;
                }
                if (!startMet) {
                    h.lastStartEditChunk = std::make_unique<StartEditChunk>(*start);
                }
                startMet = true;
                log(brelo::String(U"Found Start Edit chunk at ") + number(file.getFilePosition()) + U". startTime:" +
                    dateOf(h.startTime) + U") isEdited:" + (h.isEdited ? U"true" : U"false") + U"\n");
                if (h.endTime == 0.0) {
                    h.endTime = t;
                }
                if (endMet) {
                    break;
                }
            } else if (id == kEndEditChunkId) {
                if (!endMet) {
                    if (timedMet) {
                        if (firstOperationTime == 0.0) {
                            firstOperationTime = t;
                        }
                        if (h.startTime == 0.0) {
                            h.startTime = firstOperationTime;
                        }
                    }
                    const double total = static_cast<EndEditChunk*>(chunk)->TotalTime;
                    h.lastTotalTimeTemp = total;
                    log(brelo::String(U"Found End Edit chunk at ") + number(file.getFilePosition()) + U". OperationTime:" +
                        dateOf(t) + U") Total time:" + printed(total, "%f") + U"\n");
                    endMet = true;
                    if (h.endTime == 0.0) {
                        h.endTime = t;
                        h.endTimeFromEndEdit = true;
                    }
                }
            } else if (!isLastStateChunk(id) && t != 0.0) {
                timedMet = true;
                if (h.endTime == 0.0) {
                    h.endTime = t;
                }
                if (!endMet) {
                    firstOperationTime = t;
                }
            }
            if ((startMet && endMet) || !stepBack(file)) {
                break;
            }
        }

        // D. A file that holds nothing but its canvas creation.
        file.moveChunkPositionLast();
        if (!startMet && !endMet && file.isPointingFirstChunk()) {
            Chunk* only = readCurrent(file);
            if (only != nullptr && only->getChunkId() == Chunk::kAddCanvasChunkId) {
                meta->setNodeList(MetaInfoChunk::NodeList());
                file.setStateCode(kCodeLastImage);
                file.addMetaInfo();
                h.firstStartEditChunk.reset();
                h.lastStartEditChunk.reset();
                file.markFixed();
                file.setStateCode(kCodeFixedWithoutUndoCache);
                return false;
            }
        }
    } catch (const brelo::Exception& e) {
        handle(e);
        return false;
    }

    try {
        // E. The trailing state chunks, which the repairs rebuild.
        file.moveChunkPositionLast();
        const int64_t end = file.getFilePosition();
        bool metaMet = false;
        while (file.getFilePosition() > 0) {
            Chunk* chunk = readCurrent(file);
            if (chunk == nullptr) {
                break;
            }
            const int32_t id = chunk->getChunkId();
            if (id == Chunk::kImageChunkId) {
                log(brelo::String(U"Found Image chunk at ") + number(file.getFilePosition()) + U"\n");
            } else if (id == Chunk::kVectorInfoChunkId) {
                log(brelo::String(U"Found Vector Info chunk at ") + number(file.getFilePosition()) + U"\n");
            } else if (id == Chunk::kMetaInfoChunkId) {
                log(brelo::String(U"Found Meta Info chunk at ") + number(file.getFilePosition()) + U"\n");
                metaMet = true;
            } else {
                break;
            }
            if (!stepBack(file)) {
                break;
            }
        }
        if (file.getFilePosition() != end) {
            if (metaMet) {
                file.saveMetaInfo(nullptr);
            }
            const brelo::String at = number(file.getFilePosition());
            log(brelo::String(U"Truncate at ") + at + U"...\n");
            file.truncateNowPosition();
            log(brelo::String(U"Truncate at ") + at + U" OK.\n");
        }
    } catch (const brelo::Exception& e) {
        handle(e);
        return false;
    }
    return true;
}

void PaintVectorFileRepair::fixWithoutUndoCache(PaintVectorFile& file, PaintVectorFileHistory& h) {
    auto log = [&file](const brelo::String& text) { file.logRepair("fixDamage", text); };
    h.firstDeviceDirection = h.lastResortDeviceDirection;
    log(U"This vector file couldn't fix damage by auto restoration.\n");
    file.moveChunkPositionLast();
    log(brelo::String(U"Now position: ") + number(file.getFilePosition()) + U"\n");
    while (file.getFilePosition() > 0) {
        Chunk* chunk = readCurrent(file);
        if (chunk == nullptr) {
            log(brelo::String(U"Couldn't read chunk at ") + number(file.getFilePosition()) + U"\n");
            break;
        }
        if (!isLastStateChunk(chunk->getChunkId())) {
            log(brelo::String(U"Found chunk other than last state chunk at ") + number(file.getFilePosition()) + U"\n");
            break;
        }
        if (file.isPointingFirstChunk()) {
            log(U"Reach first chunk.\n");
            break;
        }
        if (!stepBack(file)) {
            break;
        }
    }
    const brelo::String at = number(file.getFilePosition());
    log(brelo::String(U"Truncate at ") + at + U"...\n");
    file.truncateNowPosition();
    log(brelo::String(U"Truncate at ") + at + U" OK.\n");

    fixTotalTime(file, h, h.endTimeFromEndEdit ? h.lastTotalTimeTemp : h.lastTotalTimeTemp + (h.endTime - h.startTime));

    // A layer added by the canvas set-up means the layers exist without their images; the
    // file opens and draws them from its history.
    file.moveChunkPositionTop();
    while (stepForward(file)) {
        Chunk* chunk = readCurrent(file);
        if (chunk == nullptr) {
            log(brelo::String(U"Couldn't read chunk at ") + number(file.getFilePosition()) + U"\n");
            break;
        }
        if (chunk->getChunkId() == Chunk::kManageLayerChunkId && isAutoAddLayerCommand(chunk->getLayerCommandType())) {
            log(brelo::String(U"Found Mange Layer chunk(Auto Add) at ") + number(file.getFilePosition()) + U"\n");
            file.moveChunkPositionLast();
            file.addMetaInfo();
            return;
        }
    }

    file.moveChunkPositionLast();
    file.setStateCode(kCodeLastImage);
    log(U"Mange Layer chunk(Auto Add) doesn't exist, Fix OK.\n");
    log(U"Create and save last image...\n");
    MetaInfoChunk* meta = file.getMetaInfoChunk();
    int32_t width = meta->Width;
    int32_t height = meta->Height;
    if (h.firstDeviceDirection == -1 && width > height) {
        std::swap(width, height);
    }
    log(brelo::String(U"Last image size: ") + number(width) + U"x" + number(height) + U"\n");
    std::vector<uint8_t> white(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    fixLastCompleteImageChunk(file, h, width, height, white.data());
    log(U"Create and save last image OK.\n");
    meta->LastUpdate = brelo::SystemClock::getCurrentTime();
    log(brelo::String(U"Last update: ") + printed(meta->LastUpdate, "%f") + U"\n");
    file.markFixed();
    file.setStateCode(kCodeFixedWithoutUndoCache);
    file.addMetaInfo();
}

void PaintVectorFileRepair::fixTotalTime(PaintVectorFile& file, PaintVectorFileHistory& h, double lastTotalTime) {
    auto log = [&file](const brelo::String& text) { file.logRepair("fixTotalTime", text); };
    MetaInfoChunk* meta = file.getMetaInfoChunk();
    h.lastTotalTimeTemp = lastTotalTime;
    log(brelo::String(U"isEdited: ") + (h.isEdited ? U"true" : U"false") + U"\n");
    log(brelo::String(U"startTime: ") + dateOf(h.startTime) + U")\n");
    log(brelo::String(U"endTime: ") + dateOf(h.endTime) + U")\n");
    log(brelo::String(U"lastTotalTimeTemp: ") + printed(h.lastTotalTimeTemp, "%f") + U"\n");
    Chunk* current = readCurrent(file, ChunkReadStopPositionType::StopAtEnd);
    double total = h.lastTotalTimeTemp;
    bool addEnd = false;
    auto takeLastChunkTime = [&](const Chunk& chunk) {
        log(brelo::String(U"Last chunk end time: ") + dateOf(chunk.getOperationTime()) + U")\n");
        if (chunk.getOperationTime() > h.endTime) {
            log(U"End time is updated by last chunk time.\n");
            h.endTime = chunk.getOperationTime();
        }
    };
    if (h.isEdited) {
        if (current != nullptr) {
            takeLastChunkTime(*current);
            total = h.lastTotalTimeTemp + std::max(h.endTime - h.startTime, 0.0);
        } else {
            log(brelo::String(U"!Couldn't read chunk at ") + number(file.getFilePosition()) + U"\n");
        }
        addEnd = true;
    } else if (current != nullptr && current->getChunkId() == kEndEditChunkId) {
        log(U"Last chunk is End Edit chunk.\n");
        if (meta != nullptr) {
            meta->Time = PaintVectorFile::toWholeSeconds(static_cast<EndEditChunk*>(current)->TotalTime);
            log(brelo::String(U"Total time: ") + number(meta->Time) + U"\n");
        }
    } else if (h.endTime < h.startTime) {
        log(U"!Start time is after than end time.\n");
        addEnd = true;
    } else if (current == nullptr) {
        log(brelo::String(U"!Couldn't read chunk at ") + number(file.getFilePosition()) + U"\n");
        addEnd = true;
    } else {
        takeLastChunkTime(*current);
        log(U"Search last End Edit chunk...\n");
        while (true) {
            Chunk* chunk = readCurrent(file, ChunkReadStopPositionType::StopAtEnd);
            if (chunk == nullptr) {
                break;
            }
            if (chunk->getChunkId() == kEndEditChunkId) {
                h.lastTotalTimeTemp = static_cast<EndEditChunk*>(chunk)->TotalTime;
                log(brelo::String(U"Last End Edit chunk was found at ") + number(file.getFilePosition()) +
                    U" byte, lastTotalTimeTemp: " + printed(h.lastTotalTimeTemp, "%f") + U"\n");
                break;
            }
            if (chunk->getChunkId() == Chunk::kStartEditChunkId) {
                h.startTime = chunk->getOperationTime();
                log(brelo::String(U"Start Edit chunk was found at ") + number(file.getFilePosition()) +
                    U" byte, startTime is updated: " + dateOf(h.startTime) + U")\n");
            }
            if (file.isPointingFirstChunk()) {
                log(U"End Edit chunk was not found.\n");
                h.lastTotalTimeTemp = 0.0;
                break;
            }
            if (!stepBack(file)) {
                break;
            }
        }
        total = h.lastTotalTimeTemp + std::max(h.endTime - h.startTime, 0.0);
        addEnd = true;
    }
    if (addEnd) {
        log(brelo::String(U"Total time: ") + printed(total, "%f") + U"\n");
        if (meta != nullptr) {
            meta->Time = PaintVectorFile::toWholeSeconds(total);
        }
    }
    file.moveChunkPositionLast();
    if (addEnd) {
        EndEditChunk end;
        end.setOperationTime(h.endTime);
        end.TotalTime = total;
        log(U"Add End Edit chunk...\n");
        file.addChunk(&end, true);
        log(U"Add End Edit chunk OK.\n");
    }
    log(brelo::String(U"Now position of vector file: ") + number(file.getFilePosition()) + U"\n");
}

void PaintVectorFileRepair::fixLastCompleteImageChunk(PaintVectorFile& file, const PaintVectorFileHistory& h, int32_t width,
                                                      int32_t height, const uint8_t* pixels) {
    if (pixels == nullptr) {
        return;
    }
    auto log = [&file](const brelo::String& text) { file.logRepair("fixLastCompleteImageChunk", text); };
    log(U"Create Image chunk of last image...\n");
    MetaInfoChunk* meta = file.getMetaInfoChunk();
    ImageChunk chunk;
    chunk.setOperationTime(brelo::SystemClock::getCurrentTime());
    chunk.Type = PaintVectorFile::kImageTypeLastComplete;
    chunk.Format = static_cast<int32_t>(brelo::ImageFormat::Png);
    chunk.LayerID = -1;
    chunk.DeviceDirection = 0;
    chunk.Direction = 0;
    chunk.OpeningRotation = 0;
    const int32_t w = meta->Width;
    const int32_t ht = meta->Height;
    const int32_t direction = meta->ArtDirection;
    const int32_t rotation = ((ht >= w && (direction & 1) != 0) || (w > ht && (direction & 1) == 0)) ? 3 : 0;
    if (h.hasOpeningRotation) {
        chunk.OpeningRotation = rotation;
    }
    // The image in the canvas's own orientation: turned a quarter when the two disagree.
    std::vector<uint8_t> turned;
    const uint8_t* source = pixels;
    int32_t outWidth = width;
    int32_t outHeight = height;
    if ((w > ht) != (width > height)) {
        turned.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // A quarter turn clockwise: (x, y) goes to (height - 1 - y, x).
                const size_t to = (static_cast<size_t>(x) * height + (height - 1 - y)) * 4;
                const size_t from = (static_cast<size_t>(y) * width + x) * 4;
                std::copy(pixels + from, pixels + from + 4, turned.begin() + static_cast<std::ptrdiff_t>(to));
            }
        }
        source = turned.data();
        std::swap(outWidth, outHeight);
    }
    const auto art = file.getArtInformation();
    if (art) {
        art->setArtDirection(direction, true);
        if ((art->getThumbnailWidth() > art->getThumbnailHeight()) != (w > ht)) {
            const int32_t thumbnailWidth = art->getThumbnailWidth();
            art->setThumbnailWidth(art->getThumbnailHeight());
            art->setThumbnailHeight(thumbnailWidth);
        }
        art->setWidth(w, true);
        art->setHeight(ht, true);
    }
    brelo::ByteArrayOutputStream bytes;
    brelo::ImageIO::saveImage(bytes, brelo::ImageFormat::Png, outWidth, outHeight, source, 0, 0.0f);
    chunk.Image = Binary::copyOf(bytes.getBuffer(), bytes.getLength());
    file.addChunk(&chunk, true);
    log(U"Create Image chunk of last image OK.\n");
}

}  // namespace veskpaint

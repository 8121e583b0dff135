#include "veskpaint/gallery/ArtRenameTool.h"

#include <new>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/gallery/ArtRemoveTool.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileManager.h"
#include "veskpaint/vectorfile/PaintVectorFileScope.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {

namespace {

constexpr uint64_t kInvalidStateCode = 0x0001000200000000ULL;

brelo::String formatReport(const char32_t* key, const brelo::String& detail) {
    brelo::String format = brelo::StringUtil::localize(key);
    for (size_t at = format.find(U"%@"); at != brelo::String::npos; at = format.find(U"%@", at + 3)) {
        format.replace(at, 2, U"%ls");
    }
    if (format.find(U'%') == brelo::String::npos) {
        // A text without a place for the detail still carries it.
        return detail.empty() ? format : format + U"\n" + detail;
    }
    return brelo::StringUtil::format(format, detail.c_str());
}

bool isLinkItem(const brelo::String& path) {
    try {
        return brelo::FileUtil::isSymbolicLink(path);
    } catch (const brelo::Exception&) {
        return false;
    }
}

}  // namespace

struct ArtRenameTool::Place {
    brelo::File fromFolder;
    brelo::String fromName;
    brelo::File toFolder;
    brelo::String toName;
    int32_t storage;
};

ArtRenameTool::ArtRenameTool(ArtTool* artTool, PaintVectorFileManager* fileManager)
    : artTool(artTool), fileManager(fileManager), removeTool(std::make_unique<ArtRemoveTool>(artTool)) {}

ArtRenameTool::~ArtRenameTool() = default;

bool ArtRenameTool::moveLayerImageFiles(const Place& place, brelo::String* errorMessage) {
    try {
        const brelo::String cache = artTool->getCacheDirectoryPath(place.fromFolder, place.fromName);
        if (!cache.empty() && (isLinkItem(cache) || cache == artTool->getCacheDirectoryPath(place.toFolder, place.toName))) {
            return true;
        }
        std::vector<brelo::String> files;
        artTool->getLayerImageFilePaths(place.fromFolder, place.fromName, &files, true, true);
        if (files.empty()) {
            return true;
        }
        const brelo::String destination = artTool->getCacheDirectoryPath(place.toFolder, place.toName);
        if (destination.empty()) {
            *errorMessage = brelo::FileSystem::getStorageUnavailableMessage(place.storage);
            return false;
        }
        for (const brelo::String& file : files) {
            const brelo::String name = brelo::FileUtil::getFileName(file);
            if (!artTool->moveFile(file, destination + U"/" + name, true, errorMessage)) {
                return false;
            }
        }
        return true;
    } catch (const brelo::Exception& e) {
        *errorMessage = brelo::ErrorUtil::getExceptionMessage(e);
        return false;
    }
}

bool ArtRenameTool::moveVectorFile(const Place& place, bool acceptsDamagedFile, brelo::String* errorMessage) {
    const brelo::String source = artTool->getZefFilePath(place.fromFolder, place.fromName);
    const brelo::String destination = artTool->getZefFilePath(place.toFolder, place.toName);
    if (source.empty() || destination.empty()) {
        *errorMessage = brelo::FileSystem::getStorageUnavailableMessage(place.storage);
        return false;
    }
    if (!brelo::FileUtil::exists(source) && !isLinkItem(source)) {
        return true;
    }
    if (!artTool->moveFile(source, destination, true, errorMessage)) {
        return false;
    }
    if (place.fromName == place.toName) {
        return true;
    }
    if (fileManager == nullptr || isLinkItem(destination)) {
        if (acceptsDamagedFile) {
            return true;
        }
        *errorMessage = brelo::StringUtil::localize(U"Download_Error_File_Damaged");
        return false;
    }
    brelo::LockScope scope(artTool->getFileInfoListLock());
    try {
        const brelo::File folder = place.toFolder;
        PaintVectorFileScope file =
            fileManager->requestOpen(artTool, &folder, destination, nullptr, PaintVectorFileFixType::None, nullptr);
        MetaInfoChunk* meta = file ? file->getMetaInfoChunk() : nullptr;
        if (meta == nullptr) {
            if (acceptsDamagedFile) {
                return true;
            }
            *errorMessage = brelo::StringUtil::localize(U"Download_Error_File_Damaged");
            return false;
        }
        meta->setArtName(place.toName, true);
        file->saveMetaInfo(meta);
        file->close();
        return true;
    } catch (const brelo::Exception& e) {
        *errorMessage = brelo::ErrorUtil::getExceptionMessage(e);
    } catch (const std::bad_alloc&) {
        *errorMessage = brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Memory");
    }
    return false;
}

void ArtRenameTool::moveArtFiles(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                                 const brelo::String& toName, int32_t storage, bool acceptsDamagedFile,
                                 const ErrorHandler& onError) {
    if (fromName.empty() || toName.empty() || storage < 0 || storage >= brelo::FileSystem::getStorageCount()) {
        onError(brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
        return;
    }
    const int32_t state = brelo::FileSystem::getStorageState(storage);
    if (state != brelo::FileSystem::kStateWritable || storage != artTool->getStorage()) {
        onError(state == brelo::FileSystem::kStateReadOnly ? brelo::FileSystem::getStorageReadOnlyMessage(storage)
                                                           : brelo::FileSystem::getStorageUnavailableMessage(storage));
        return;
    }
    const Place place{fromFolder, fromName, toFolder, toName, storage};
    const bool downloads = ArtTool::isInDownloadsDirectory(fromFolder) || ArtTool::isInDownloadsDirectory(toFolder);
    brelo::String detail;
    auto run = [&](const char32_t* key, bool result) {
        if (!result) {
            const brelo::String report = formatReport(key, detail);
            detail.clear();
            onError(report);
        }
        detail.clear();
    };
    // Both ends of one item, or no path when either leaves the store or passes a linked folder.
    auto ends = [&](auto pathOf, brelo::String* from, brelo::String* to) {
        *from = pathOf(fromFolder, fromName);
        *to = pathOf(toFolder, toName);
        if (from->empty() || to->empty() || !artTool->isReachedWithoutLinks(*from) || !artTool->isReachedWithoutLinks(*to)) {
            detail = brelo::FileSystem::getStorageUnavailableMessage(storage);
            return false;
        }
        return true;
    };
    auto moveItem = [&](auto pathOf) {
        brelo::String from;
        brelo::String to;
        return ends(pathOf, &from, &to) && artTool->moveFile(from, to, true, &detail);
    };
    auto listThumbnail = [&](const brelo::File& f, const brelo::String& n) { return artTool->getListThumbnailFilePath(f, n); };
    auto cloudThumbnail = [&](const brelo::File& f, const brelo::String& n) {
        return artTool->getCloudThumbnailFilePath(f, n);
    };
    auto editing = [&](const brelo::File& f, const brelo::String& n) { return artTool->getEditingDirectoryPath(f, n); };
    auto cache = [&](const brelo::File& f, const brelo::String& n) { return artTool->getCacheDirectoryPath(f, n); };
    auto redo = [&](const brelo::File& f, const brelo::String& n) { return artTool->getRedoFilePath(f, n); };
    auto movie = [&](const brelo::File& f, const brelo::String& n) { return artTool->getMovieFilePath(f, n); };
    auto meta = [&](const brelo::File& f, const brelo::String& n) { return artTool->getEditingMetaInfoFilePath(f, n, false); };
    auto metaTemporary = [&](const brelo::File& f, const brelo::String& n) {
        return artTool->getEditingMetaInfoFilePath(f, n, true);
    };
    auto createFolder = [&](auto pathOf) {
        brelo::String from;
        brelo::String to;
        return !downloads && ends(pathOf, &from, &to) &&
               artTool->prepareDestinationDirectory(from, to, &detail, nullptr);
    };
    auto moveTree = [&](auto pathOf) {
        brelo::String from;
        brelo::String to;
        return !downloads && ends(pathOf, &from, &to) && artTool->moveDirectory(from, to, true, &detail);
    };

    {
        brelo::String thumbnails = artTool->getThumbnailDirectoryPath(toFolder);
        run(U"Property_RenameError_Thumbnail",
            !thumbnails.empty() && artTool->isReachedWithoutLinks(thumbnails + U"/x") &&
                artTool->prepareThumbnailDirectory(toFolder, storage, &detail, nullptr));
    }
    run(U"Property_RenameError_Thumbnail", moveItem(listThumbnail));
    run(U"Property_RenameError_Thumbnail", moveItem(cloudThumbnail));
    if (!ArtTool::isInDownloadsDirectory(fromFolder)) {
        run(U"Property_RenameError_CreateEditingFolder", createFolder(editing));
        run(U"Property_RenameError_CreateCacheFolder", createFolder(cache));
        run(U"Property_RenameError_RedoFile", !downloads && moveItem(redo));
        {
            brelo::String from;
            brelo::String to;
            bool moved = ends(editing, &from, &to) && ends(cache, &from, &to);
            moved = moved && !isLinkItem(artTool->getEditingDirectoryPath(fromFolder, fromName)) &&
                    !isLinkItem(artTool->getCacheDirectoryPath(fromFolder, fromName));
            // The undo cache lies in the editing or the cache directory; a linked one is
            // moved as a link by the directory steps below.
            if (moved) {
                moved = UndoCacheFile::moveUndoCacheFiles(artTool, storage, fromFolder, fromName, toFolder, toName, &detail);
            } else {
                moved = true;
                detail.clear();
            }
            run(U"Property_RenameError_UndoFile", moved);
        }
        run(U"Property_RenameError_LayerImageFile", !downloads && moveLayerImageFiles(place, &detail));
        run(U"Property_RenameError_EditingDirectory", moveTree(editing));
        run(U"Property_RenameError_CacheDirectory", moveTree(cache));
        run(U"Property_RenameError_Movie", !downloads && moveItem(movie));
        run(U"Property_RenameError_TemporaryMetaInfo", !downloads && moveItem(meta) && moveItem(metaTemporary));
    }
    {
        brelo::String from;
        brelo::String to;
        run(U"Property_RenameError_VectorFile",
            ends([&](const brelo::File& f, const brelo::String& n) { return artTool->getZefFilePath(f, n); }, &from, &to) &&
                moveVectorFile(place, acceptsDamagedFile, &detail));
    }
    // What both names share (the cache directory of a same-named artwork in another folder)
    // now belongs to the moved artwork.
    std::vector<brelo::String> shared;
    const brelo::String fromCache = artTool->getCacheDirectoryPath(fromFolder, fromName);
    if (!fromCache.empty() && fromCache == artTool->getCacheDirectoryPath(toFolder, toName)) {
        shared.push_back(fromCache);
    }
    run(U"Property_RenameError_RemovePrevious", removeTool->removeArtKeeping(fromFolder, fromName, storage, shared, &detail));
}

bool ArtRenameTool::moveArt(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                            const brelo::String& toName, int32_t storage, bool acceptsDamagedFile,
                            brelo::String* errorMessage) {
    if (artTool == nullptr) {
        return false;
    }
    // A missing drawing file is no artwork to move: the move fails before anything moves.
    const brelo::String drawing = artTool->getZefFilePath(fromFolder, fromName);
    bool present = false;
    try {
        present = !drawing.empty() && brelo::FileUtil::exists(drawing) && !brelo::FileUtil::isSymbolicLink(drawing) &&
                  brelo::FileUtil::isFile(drawing);
    } catch (const brelo::Exception&) {
        // An item that cannot be seen is no drawing file.
    }
    if (!present && !fromName.empty() && !toName.empty() && storage == artTool->getStorage()) {
        if (errorMessage != nullptr) {
            *errorMessage =
                formatReport(U"Property_RenameError_VectorFile", brelo::StringUtil::localize(U"MyGallery_Error_ArtNotFound"));
        }
        return false;
    }
    try {
        moveArtFiles(fromFolder, fromName, toFolder, toName, storage, acceptsDamagedFile, [](const brelo::String& report) {
            throw brelo::Exception(kInvalidStateCode, kMoveFailure, report, brelo::String());
        });
    } catch (const brelo::Exception& e) {
        if (e.getCustomCode() != kMoveFailure) {
            throw;
        }
        if (errorMessage != nullptr) {
            *errorMessage = e.getMessage();
        }
        return false;
    }
    return true;
}

bool ArtRenameTool::moveArt(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                            const brelo::String& toName, bool acceptsDamagedFile, brelo::String* errorMessage) {
    return artTool != nullptr &&
           moveArt(fromFolder, fromName, toFolder, toName, artTool->getStorage(), acceptsDamagedFile, errorMessage);
}

bool ArtRenameTool::renameArt(const brelo::File& folder, const brelo::String& oldName, const brelo::String& newName,
                              bool acceptsDamagedFile, brelo::String* errorMessage) {
    return moveArt(folder, oldName, folder, newName, acceptsDamagedFile, errorMessage);
}

void ArtRenameTool::rollbackMoveArt(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                                    const brelo::String& toName, int32_t storage, bool acceptsDamagedFile) {
    if (artTool == nullptr) {
        return;
    }
    moveArtFiles(toFolder, toName, fromFolder, fromName, storage, acceptsDamagedFile, [](const brelo::String&) {});
}

void ArtRenameTool::rollbackMoveArt(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                                    const brelo::String& toName, bool acceptsDamagedFile) {
    if (artTool != nullptr) {
        rollbackMoveArt(fromFolder, fromName, toFolder, toName, artTool->getStorage(), acceptsDamagedFile);
    }
}

void ArtRenameTool::rollbackRenameArt(const brelo::File& folder, const brelo::String& oldName, const brelo::String& newName,
                                      bool acceptsDamagedFile) {
    rollbackMoveArt(folder, oldName, folder, newName, acceptsDamagedFile);
}

}  // namespace veskpaint

#include "veskpaint/gallery/ArtRemoveTool.h"

#include <algorithm>
#include <new>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {

namespace {

void append(brelo::String* collected, const brelo::String& message) {
    if (!collected->empty()) {
        collected->push_back(U'\n');
    }
    *collected += message;
}

}  // namespace

bool ArtRemoveTool::checkRemoveParameters(const brelo::File& folder, const brelo::String& artName, int32_t storage,
                                          bool forbidsDownloads, brelo::String* errorMessage) const {
    if (artName.empty() || (forbidsDownloads && ArtTool::isInDownloadsDirectory(folder))) {
        if (errorMessage != nullptr) {
            *errorMessage = brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter");
        }
        return false;
    }
    const bool exists = storage >= 0 && storage < brelo::FileSystem::getStorageCount();
    const int32_t state = exists ? brelo::FileSystem::getStorageState(storage) : brelo::FileSystem::kStateNotStorage;
    if (state == brelo::FileSystem::kStateWritable) {
        return true;
    }
    if (errorMessage != nullptr) {
        *errorMessage = state == brelo::FileSystem::kStateReadOnly ? brelo::FileSystem::getStorageReadOnlyMessage(storage)
                                                                   : brelo::FileSystem::getStorageUnavailableMessage(storage);
    }
    return false;
}

bool ArtRemoveTool::removePath(const brelo::String& path, bool directory, int32_t storage, brelo::String* errorMessage) {
    // A path reached through a linked folder leads outside the store: nothing is removed there.
    if (path.empty() || !artTool->isReachedWithoutLinks(path)) {
        *errorMessage = brelo::FileSystem::getStorageUnavailableMessage(storage);
        return false;
    }
    return directory ? artTool->removeDirectory(path, true, errorMessage) : artTool->removeFile(path, errorMessage);
}

bool ArtRemoveTool::removeLayerImageFiles(const brelo::File& folder, const brelo::String& artName,
                                          brelo::String* errorMessage) {
    std::vector<brelo::String> files;
    try {
        const brelo::String cache = artTool->getCacheDirectoryPath(folder, artName);
        if (cache.empty() || !artTool->isReachedWithoutLinks(cache) ||
            (brelo::FileUtil::exists(cache) && brelo::FileUtil::isSymbolicLink(cache))) {
            return true;
        }
        artTool->getLayerImageFilePaths(folder, artName, &files, true, true);
    } catch (const brelo::Exception& e) {
        *errorMessage = brelo::ErrorUtil::getExceptionMessage(e);
        return false;
    }
    bool done = true;
    brelo::String collected;
    for (const brelo::String& file : files) {
        brelo::String message;
        if (!artTool->removeFile(file, &message)) {
            done = false;
            append(&collected, message);
        }
    }
    if (!done) {
        *errorMessage = collected;
    }
    return done;
}

bool ArtRemoveTool::removeArt(const brelo::File& folder, const brelo::String& artName, brelo::String* errorMessage) {
    return artTool != nullptr && removeArt(folder, artName, artTool->getStorage(), errorMessage);
}

bool ArtRemoveTool::removeArt(const brelo::File& folder, const brelo::String& artName, int32_t storage,
                              brelo::String* errorMessage) {
    return removeArtKeeping(folder, artName, storage, {}, errorMessage);
}

bool ArtRemoveTool::removeArtKeeping(const brelo::File& folder, const brelo::String& artName, int32_t storage,
                                     const std::vector<brelo::String>& keptPaths, brelo::String* errorMessage) {
    if (artTool == nullptr || !checkRemoveParameters(folder, artName, storage, false, errorMessage)) {
        return false;
    }
    if (storage != artTool->getStorage()) {
        if (errorMessage != nullptr) {
            *errorMessage = brelo::FileSystem::getStorageUnavailableMessage(storage);
        }
        return false;
    }
    brelo::String collected;
    bool done = true;
    auto step = [&](bool result, brelo::String& message) {
        if (!result) {
            done = false;
            append(&collected, message);
        }
        message.clear();
    };
    auto kept = [&keptPaths](const brelo::String& path) {
        return std::find(keptPaths.begin(), keptPaths.end(), path) != keptPaths.end();
    };
    const bool cacheKept = kept(artTool->getCacheDirectoryPath(folder, artName));
    auto removeUnlessKept = [&](const brelo::String& path, bool directory, brelo::String* message) {
        return kept(path) || removePath(path, directory, storage, message);
    };
    brelo::String message;
    step(removePath(artTool->getListThumbnailFilePath(folder, artName), false, storage, &message), message);
    step(removePath(artTool->getCloudThumbnailFilePath(folder, artName), false, storage, &message), message);
    step(removePath(artTool->getRedoFilePath(folder, artName), false, storage, &message), message);
    {
        const brelo::String editing = artTool->getEditingDirectoryPath(folder, artName);
        const brelo::String cache = artTool->getCacheDirectoryPath(folder, artName);
        // The undo cache lies in those two directories; through a link it would lie elsewhere.
        bool safe = !editing.empty() && !cache.empty() && artTool->isReachedWithoutLinks(editing) &&
                    artTool->isReachedWithoutLinks(cache);
        try {
            safe = safe && !(brelo::FileUtil::exists(editing) && brelo::FileUtil::isSymbolicLink(editing)) &&
                   !(brelo::FileUtil::exists(cache) && brelo::FileUtil::isSymbolicLink(cache));
        } catch (const brelo::Exception&) {
            safe = false;
        }
        if (safe && !cacheKept) {
            step(UndoCacheFile::removeUndoCacheFiles(artTool, folder, storage, artName, &message), message);
        }
    }
    if (!cacheKept) {
        step(removeLayerImageFiles(folder, artName, &message), message);
    }
    {
        const bool first = removePath(artTool->getEditingMetaInfoFilePath(folder, artName, false), false, storage, &message);
        brelo::String second;
        const bool next = removePath(artTool->getEditingMetaInfoFilePath(folder, artName, true), false, storage, &second);
        if (!next) {
            message = second;
        }
        step(first && next, message);
    }
    step(removePath(artTool->getEditingDirectoryPath(folder, artName), true, storage, &message), message);
    if (folder != ArtTool::getDownloadsDirectory()) {
        step(removePath(artTool->getMovieFilePath(folder, artName), false, storage, &message), message);
    }
    step(removeUnlessKept(artTool->getCacheDirectoryPath(folder, artName), true, &message), message);
    step(removePath(artTool->getZefFilePath(folder, artName), false, storage, &message), message);
    if (!done && errorMessage != nullptr) {
        *errorMessage = collected;
    }
    return done;
}

bool ArtRemoveTool::removeMovie(const brelo::File& folder, const brelo::String& artName, brelo::String* errorMessage) {
    if (artTool == nullptr || !checkRemoveParameters(folder, artName, artTool->getStorage(), true, errorMessage)) {
        return false;
    }
    brelo::String message;
    if (!removePath(artTool->getMovieFilePath(folder, artName), false, artTool->getStorage(), &message)) {
        if (errorMessage != nullptr) {
            *errorMessage = message;
        }
        return false;
    }
    return true;
}

}  // namespace veskpaint

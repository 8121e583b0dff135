#include <memory>
#include <new>
#include <string>
#include <unordered_set>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileFixType.h"
#include "veskpaint/vectorfile/PaintVectorFileManager.h"
#include "veskpaint/vectorfile/PaintVectorFileScope.h"

namespace veskpaint {

namespace {

bool report(brelo::String* error, const char32_t* key) {
    if (error != nullptr) {
        *error = brelo::StringUtil::localize(key);
    }
    return false;
}

bool reportException(brelo::String* error, const brelo::Exception& e) {
    if (error != nullptr) {
        *error = brelo::ErrorUtil::getExceptionMessage(e);
    }
    return false;
}

bool reportOutOfMemory(brelo::String* error) {
    return reportException(error, brelo::Exception(brelo::Exception::kOutOfMemory, U"Out of memory."));
}

// Nothing at the path is no link.
bool isLink(const brelo::String& path) {
    try {
        return brelo::FileUtil::isSymbolicLink(path);
    } catch (const brelo::Exception&) {
        return false;
    }
}

// A real directory: a link to one is not.
bool isRealDirectory(const brelo::String& path) {
    return !isLink(path) && brelo::FileUtil::isDirectory(path);
}

// Something at the path, a dangling link included.
bool existsItem(const brelo::String& path) {
    return brelo::FileUtil::exists(path) || isLink(path);
}

brelo::String childPath(const brelo::String& directory, const brelo::String& name) {
    return brelo::File(directory + U"/").getChild(name).toString();
}

}  // namespace

bool ArtTool::isReachedWithoutLinks(const brelo::String& path) const {
    if (path.empty()) {
        return false;
    }
    for (const brelo::String& base : {getUserDirectoryPath(), getApplicationDataDirectoryPath()}) {
        if (base.empty()) {
            continue;
        }
        brelo::String root = base;
        while (root.size() > 1 && root.back() == U'/') {
            root.pop_back();
        }
        if (path.compare(0, root.size() + 1, root + U"/") != 0) {
            continue;
        }
        // Every directory below the base down to the item's parent.
        brelo::String walked = root;
        const brelo::String rest = path.substr(root.size() + 1);
        size_t start = 0;
        for (size_t slash = rest.find(U'/'); slash != brelo::String::npos; slash = rest.find(U'/', start)) {
            walked += U"/" + rest.substr(start, slash - start);
            start = slash + 1;
            try {
                if (existsItem(walked) && isLink(walked)) {
                    return false;
                }
            } catch (const brelo::Exception&) {
                return false;
            }
        }
        return true;
    }
    return false;
}

bool ArtTool::copyFile(const brelo::String& source, const brelo::String& destination, bool overwrite,
                       bool keepModificationTime, brelo::String* error, std::vector<brelo::String>* created) const {
    if (source.empty() || destination.empty()) {
        return report(error, U"Brelo_Error_General_Invalid_Parameter");
    }
    try {
        const brelo::File from(source);
        const brelo::File to(destination);
        if (!existsItem(source)) {
            return true;
        }
        // A link's target is not the artwork's to copy.
        if (isLink(source)) {
            return true;
        }
        if (from == to) {
            return true;
        }
        if (existsItem(destination)) {
            if (!overwrite) {
                return report(error, U"Brelo_Error_File_Copy");
            }
            brelo::FileUtil::removeItem(destination);
        }
        from.copyFileTo(to);
        if (created != nullptr) {
            created->push_back(destination);
        }
        if (keepModificationTime) {
            to.setLastModifiedTime(from.getLastModifiedTime());
        }
        return true;
    } catch (const brelo::Exception& e) {
        return reportException(error, e);
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(error);
    }
}

bool ArtTool::copyDirectory(const brelo::String& source, const brelo::String& destination, bool overwrite,
                            bool keepModificationTime, brelo::String* error, std::vector<brelo::String>* created) const {
    if (source.empty() || destination.empty()) {
        return report(error, U"Brelo_Error_General_Invalid_Parameter");
    }
    try {
        if (!existsItem(source) || isLink(source)) {
            return true;
        }
        if (!brelo::FileUtil::exists(destination) && !prepareDestinationDirectory(source, destination, error, created)) {
            return false;
        }
        // A destination that is a link would take the copy elsewhere.
        if (isLink(destination)) {
            return report(error, U"Brelo_Error_File_Copy");
        }
        std::vector<brelo::String> names;
        try {
            names = brelo::FileUtil::listFileNames(source, brelo::FileFilterType::All, false);
        } catch (const brelo::Exception&) {
            return report(error, U"Brelo_Error_File_Open");
        }
        bool done = true;
        for (const brelo::String& name : names) {
            const brelo::String from = childPath(source, name);
            const brelo::String to = childPath(destination, name);
            if (isLink(from)) {
                continue;
            }
            const bool copied = brelo::FileUtil::isDirectory(from)
                                    ? copyDirectory(from, to, overwrite, keepModificationTime, error, created)
                                    : copyFile(from, to, overwrite, keepModificationTime, error, created);
            if (!copied) {
                done = false;
                if (overwrite) {
                    return false;
                }
            }
        }
        return done;
    } catch (const brelo::Exception& e) {
        return reportException(error, e);
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(error);
    }
}

int64_t ArtTool::getArtDataSize(const brelo::File& folder, const brelo::String& artName, int32_t storage,
                                brelo::String* error) const {
    if (storage < 0 || storage >= brelo::FileSystem::getStorageCount() || artName.empty()) {
        report(error, U"Brelo_Error_General_Invalid_Parameter");
        return -1;
    }
    try {
        auto fileSize = [&](const brelo::String& path) -> int64_t {
            if (path.empty() || isLink(path)) {
                return 0;
            }
            return getFileLength(storage, path, error);
        };
        auto treeSize = [&](const brelo::String& path) -> int64_t {
            if (path.empty() || !existsItem(path) || isLink(path)) {
                return 0;
            }
            return brelo::File(path).getTotalLength(nullptr, true);
        };
        int64_t total = 0;
        for (const brelo::String& path : {getZefFilePath(folder, artName), getListThumbnailFilePath(folder, artName)}) {
            const int64_t size = fileSize(path);
            if (size < 0) {
                return -1;
            }
            total += size;
        }
        if (folder != getDownloadsDirectory()) {
            const int64_t movie = fileSize(getMovieFilePath(folder, artName));
            if (movie < 0) {
                return -1;
            }
            total += movie + treeSize(getCacheDirectoryPath(folder, artName)) +
                     treeSize(getEditingDirectoryPath(folder, artName));
        }
        return total;
    } catch (const brelo::Exception& e) {
        reportException(error, e);
    } catch (const std::bad_alloc&) {
        reportOutOfMemory(error);
    }
    return -1;
}

bool ArtTool::moveFile(const brelo::String& source, const brelo::String& destination, bool overwrite,
                       brelo::String* error) const {
    if (source.empty() || destination.empty()) {
        return report(error, U"Brelo_Error_General_Invalid_Parameter");
    }
    // An item moved onto itself stays; removing the destination first would lose it.
    if (brelo::File(source) == brelo::File(destination)) {
        return true;
    }
    try {
        if (!existsItem(source)) {
            return true;
        }
        if (existsItem(destination)) {
            if (!overwrite) {
                return report(error, U"Brelo_Error_File_Move");
            }
            brelo::FileUtil::removeItem(destination);
        }
        // The platform's rename moves a link as itself.
        brelo::FileUtil::moveItem(source, destination);
        return true;
    } catch (const brelo::Exception& e) {
        return reportException(error, e);
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(error);
    }
}

bool ArtTool::moveDirectory(const brelo::String& source, const brelo::String& destination, bool overwrite,
                            brelo::String* error) const {
    if (source.empty() || destination.empty()) {
        return false;
    }
    if (brelo::File(source) == brelo::File(destination)) {
        return true;
    }
    try {
        if (!existsItem(source)) {
            return true;
        }
        // A linked directory is moved as the link; what it leads to stays where it is.
        if (isLink(source)) {
            return moveFile(source, destination, overwrite, error);
        }
        if (!brelo::FileUtil::exists(destination) && !prepareDestinationDirectory(source, destination, error, nullptr)) {
            return false;
        }
        if (isLink(destination) || !brelo::FileUtil::isDirectory(destination)) {
            if (error != nullptr) {
                *error = U"The destination path is not a directory.";
            }
            return false;
        }
        std::vector<brelo::String> names;
        try {
            names = brelo::FileUtil::listFileNames(source, brelo::FileFilterType::All, false);
        } catch (const brelo::Exception&) {
            return report(error, U"Brelo_Error_File_Open");
        }
        bool done = true;
        for (const brelo::String& name : names) {
            const brelo::String from = childPath(source, name);
            const brelo::String to = childPath(destination, name);
            const bool moved =
                isRealDirectory(from) ? moveDirectory(from, to, overwrite, error) : moveFile(from, to, overwrite, error);
            if (!moved) {
                done = false;
                if (overwrite) {
                    return false;
                }
            }
        }
        return done;
    } catch (const brelo::Exception& e) {
        return reportException(error, e);
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(error);
    }
}

bool ArtTool::removeDirectory(const brelo::String& path, bool recursive, brelo::String* error) const {
    if (path.empty()) {
        return report(error, U"Brelo_Error_General_Invalid_Parameter");
    }
    try {
        if (!existsItem(path)) {
            return true;
        }
        // A link standing for a directory goes as itself.
        if (isLink(path)) {
            brelo::FileUtil::removeItem(path);
            return true;
        }
        if (!brelo::FileUtil::isDirectory(path)) {
            return report(error, U"Brelo_Error_General_Invalid_Parameter");
        }
        if (!recursive) {
            return brelo::FileUtil::removeDirectoryIfEmpty(path);
        }
        const bool contents = removeDirectoryContents(path, false, nullptr, error);
        brelo::FileUtil::removeItem(path);
        return contents;
    } catch (const brelo::Exception& e) {
        return reportException(error, e);
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(error);
    }
}

bool ArtTool::removeDirectoryContents(const brelo::String& path, bool checkPath, const std::vector<brelo::String>* keptNames,
                                      brelo::String* error) const {
    try {
        if (checkPath) {
            if (path.empty()) {
                return report(error, U"Brelo_Error_General_Invalid_Parameter");
            }
            if (!existsItem(path)) {
                return true;
            }
            if (!isRealDirectory(path)) {
                return report(error, U"Brelo_Error_General_Invalid_Parameter");
            }
        }
        // The contents of what a link leads to are never the store's to remove.
        if (isLink(path)) {
            return report(error, U"Brelo_Error_General_Invalid_Parameter");
        }
        const std::vector<brelo::String> names = brelo::FileUtil::listFileNames(path, brelo::FileFilterType::All, false);
        std::unordered_set<brelo::String> kept;
        if (keptNames != nullptr) {
            kept.insert(keptNames->begin(), keptNames->end());
        }
        bool done = true;
        for (const brelo::String& name : names) {
            if (name == U"." || name == U".." || kept.count(name) != 0) {
                continue;
            }
            const brelo::String child = path + U"/" + name;
            const bool removed = isRealDirectory(child) ? removeDirectory(child, true, error) : removeFile(child, error);
            done = done && removed;
        }
        return done;
    } catch (const brelo::Exception& e) {
        return reportException(error, e);
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(error);
    }
}

bool ArtTool::removeFile(const brelo::String& path, brelo::String* error) const {
    if (path.empty()) {
        return report(error, U"Brelo_Error_General_Invalid_Parameter");
    }
    try {
        if (!existsItem(path)) {
            return true;
        }
        if (isLink(path) || brelo::FileUtil::isFile(path)) {
            brelo::FileUtil::removeItem(path);
            return true;
        }
        return report(error, U"Brelo_Error_General_Invalid_Parameter");
    } catch (const brelo::Exception& e) {
        return reportException(error, e);
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(error);
    }
}

}  // namespace veskpaint

namespace veskpaint {

namespace {

bool cannotCheck(bool* canCheck, brelo::String* error, const brelo::String& text) {
    if (canCheck != nullptr) {
        *canCheck = false;
    }
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

}  // namespace

bool ArtTool::isZefFileNeedRestore(const brelo::File& folder, int32_t storage, const brelo::String& path,
                                   std::shared_ptr<ArtInfoSubChunk> artInfo, bool deepCheck, bool* canCheck,
                                   brelo::String* error) {
    if (artInfo && (artInfo->getArtFlag() & kArtFlagNotDownloaded) != 0) {
        return false;
    }
    if (storage < 0 || storage >= brelo::FileSystem::getStorageCount() || path.empty()) {
        return cannotCheck(canCheck, error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
    }
    const int32_t state = brelo::FileSystem::getStorageState(storage);
    if (state == brelo::FileSystem::kStateReadOnly) {
        return cannotCheck(canCheck, error, brelo::FileSystem::getStorageReadOnlyMessage(storage));
    }
    if (state != brelo::FileSystem::kStateWritable) {
        return cannotCheck(canCheck, error, brelo::FileSystem::getStorageUnavailableMessage(storage));
    }
    if (paintVectorFileManager == nullptr) {
        return cannotCheck(canCheck, error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_State"));
    }
    try {
        const brelo::File directory = folder;
        PaintVectorFileScope file =
            paintVectorFileManager->requestOpen(storage == storageIndex ? this : nullptr, &directory, path, artInfo,
                                                PaintVectorFileFixType::None, nullptr);
        if (!file) {
            return cannotCheck(canCheck, error, brelo::StringUtil::localize(U"Brelo_Error_File_Open"));
        }
        return file->getStateCode() == PaintVectorFile::kStateLastChunkDamaged || file->getMetaInfoChunk() == nullptr ||
               (deepCheck && !file->isTrailingChunksComplete());
    } catch (const brelo::Exception& e) {
        return cannotCheck(canCheck, error, brelo::ErrorUtil::getExceptionMessage(e));
    } catch (const std::bad_alloc&) {
        return cannotCheck(canCheck, error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Memory"));
    }
}

bool ArtTool::isArtNeedRestore(const brelo::File& folder, std::shared_ptr<ArtInfoSubChunk> artInfo, bool deepCheck,
                               bool* canCheck, brelo::String* error) {
    if (!artInfo) {
        return cannotCheck(canCheck, error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
    }
    const brelo::String path = getZefFilePath(folder, artInfo->getArtName());
    if (path.empty()) {
        return cannotCheck(canCheck, error, brelo::FileSystem::getStorageUnavailableMessage(storageIndex));
    }
    return isZefFileNeedRestore(folder, storageIndex, path, std::move(artInfo), deepCheck, canCheck, error);
}

}  // namespace veskpaint

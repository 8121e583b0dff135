#include <climits>
#include <new>
#include <string>
#include <utility>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/Random.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/FolderInfoSubChunk.h"
#include "veskpaint/gallery/ArtStoreSettings.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint {

namespace {

constexpr int32_t kArtIdLength = 10;
constexpr int32_t kTagLimitBase = 119;

// The number is what makes an untitled name unique: a localised text without one gets it
// appended, or the search could never find a free name.
brelo::String numberedFormat(const char32_t* key) {
    brelo::String format = brelo::StringUtil::localize(key);
    if (format.find(U'%') == brelo::String::npos) {
        format += U" %d";
    }
    return format;
}

brelo::String outOfMemoryMessage() {
    return brelo::ErrorUtil::getExceptionMessage(brelo::Exception(brelo::Exception::kOutOfMemory, U"Out of memory."));
}

// The first numbered name after *number that is free: its path can be formed, nothing lies there and the folder's
// list does not hold it; *number takes its number. Empty when no path can be formed or every number was tried (a
// name met again).
template <typename PathOf, typename ListNameOf>
brelo::String findFreeNumberedName(const brelo::String& format, int32_t* number, const ArtTool::FileInfoMap* map,
                                   PathOf pathOf, ListNameOf listNameOf) {
    int32_t n = *number;
    brelo::String first;
    for (;;) {
        n = n == INT_MAX ? 1 : n + 1;
        const brelo::String name = brelo::StringUtil::format(format, n);
        if (name == first) {
            return brelo::String();
        }
        if (first.empty()) {
            first = name;
        }
        const brelo::String path = pathOf(name);
        if (path.empty()) {
            return brelo::String();
        }
        if (brelo::FileUtil::exists(path)) {
            continue;
        }
        if (map != nullptr && map->count(listNameOf(name)) != 0) {
            continue;
        }
        *number = n;
        return name;
    }
}

}  // namespace

int32_t ArtTool::readUntitledNumber(bool folder) const {
    if (settings != nullptr) {
        return folder ? settings->getLastUntitledFolderNumber() : settings->getLastUntitledArtNumber();
    }
    return folder ? lastUntitledFolderNumber : lastUntitledArtNumber;
}

void ArtTool::storeUntitledNumber(bool folder, int32_t number) {
    if (settings == nullptr) {
        (folder ? lastUntitledFolderNumber : lastUntitledArtNumber) = number;
        return;
    }
    if (folder) {
        settings->setLastUntitledFolderNumber(number);
    } else {
        settings->setLastUntitledArtNumber(number);
    }
    settings->save(false);
}

brelo::String ArtTool::createUntitledArtName(const brelo::File& folder) {
    if (folder == getDownloadsDirectory() || !isCurrentStorageReadable()) {
        return brelo::String();
    }
    int32_t n = readUntitledNumber(false);
    const brelo::String name = findFreeNumberedName(
        numberedFormat(U"MyGallery_Untitled"), &n, getFileInfoMap(folder, true),
        [&](const brelo::String& candidate) { return getZefFilePath(folder, candidate); },
        [](const brelo::String& candidate) { return FileInfoSubChunk::getArtFileName(candidate); });
    if (!name.empty()) {
        storeUntitledNumber(false, n);
    }
    return name;
}

brelo::String ArtTool::createUntitledFolderName(const brelo::File& parent, bool saveNumber, int32_t* number) {
    if (!isCurrentStorageReadable()) {
        return brelo::String();
    }
    int32_t n = readUntitledNumber(true);
    const brelo::String name = findFreeNumberedName(
        numberedFormat(U"MyGallery_Untitled_Folder"), &n, getFileInfoMap(parent, true),
        [&](const brelo::String& candidate) { return getSubDirectoryPath(parent, candidate); },
        [](const brelo::String& candidate) { return FileInfoSubChunk::getFolderFileName(candidate); });
    if (name.empty()) {
        return name;
    }
    if (saveNumber) {
        storeUntitledNumber(true, n);
    }
    if (number != nullptr) {
        *number = n;
    }
    return name;
}

brelo::String ArtTool::createPlayRestoredArtName(const brelo::File& folder, const brelo::String& sourceName) {
    brelo::String format = brelo::StringUtil::localize(U"MyGallery_PlayRestoredArtNameFormat");
    // The name comes first and a marker follows; a text without the name gets it in front.
    if (format.find(U'%') == brelo::String::npos) {
        format = U"%ls " + format;
    }
    brelo::String name = brelo::StringUtil::format(format, sourceName.c_str());
    // The marker is what the format adds behind the name; a format that does not append
    // one leaves nothing to strip.
    const bool marked = name.size() > sourceName.size() && name.compare(0, sourceName.size(), sourceName) == 0;
    if (marked) {
        const brelo::String suffix = name.substr(sourceName.size());
        brelo::String base = sourceName;
        size_t i = sourceName.size();
        while (i > 0) {
            if (sourceName[i - 1] >= U'0' && sourceName[i - 1] <= U'9') {
                --i;
            } else if (i >= suffix.size() && sourceName.compare(i - suffix.size(), suffix.size(), suffix) == 0) {
                i -= suffix.size();
                base = sourceName.substr(0, i);
            } else {
                break;
            }
        }
        if (!base.empty() && base.size() < sourceName.size()) {
            name = brelo::StringUtil::format(format, base.c_str());
        }
    }
    const brelo::String path = getZefFilePath(folder, name);
    if (path.empty()) {
        return brelo::String();
    }
    if (!isArtPathUsed(folder, path)) {
        return name;
    }
    const brelo::String unique = createUniqueIdentifierZefFilePath(
        folder, path, [](const brelo::String&, const brelo::String&, const brelo::String&) { return true; });
    return unique.empty() ? brelo::String() : brelo::FileUtil::getFileNameWithoutExtension(unique);
}

brelo::String ArtTool::createUniqueIdentifierFolderDirectoryPath(const brelo::File& folder, const brelo::String& basePath,
                                                                 FolderPathAcceptor accept) {
    const FileInfoMap* map = getFileInfoMap(folder, true);
    return ApplicationUtil::createUniquePath(
        basePath,
        [&](const brelo::String& path, const brelo::String& name, const brelo::String&) {
            if (!accept(path, name)) {
                return false;
            }
            return map == nullptr || map->count(FileInfoSubChunk::getFolderFileName(name)) == 0;
        },
        true);
}

brelo::String ArtTool::createUniqueIdentifierZefFilePath(const brelo::File& folder, const brelo::String& basePath,
                                                         ZefPathAcceptor accept) {
    const FileInfoMap* map = getFileInfoMap(folder, true);
    return ApplicationUtil::createUniquePath(
        basePath,
        [&](const brelo::String& path, const brelo::String& name, const brelo::String& extension) {
            if (!accept(path, name, extension)) {
                return false;
            }
            return map == nullptr || map->count(FileInfoSubChunk::getArtFileName(name)) == 0;
        },
        false);
}

brelo::String ArtTool::createArtId() {
    brelo::Random random;
    brelo::String id;
    for (int32_t i = 0; i < kArtIdLength; ++i) {
        const uint32_t v = static_cast<uint32_t>(random.next(32)) % 36;
        id.push_back(v < 10 ? static_cast<char32_t>(U'0' + v) : static_cast<char32_t>(U'A' + v - 10));
    }
    return id;
}

brelo::String ArtTool::getFolderDisplayName(const brelo::String& folderName) {
    if (folderName.empty()) {
        return brelo::StringUtil::localize(U"Title_MyGallery");
    }
    if (folderName == kDownloadsDirectoryName) {
        return brelo::StringUtil::localize(U"MyGallery_FolderName_Downloads");
    }
    return folderName;
}

brelo::String ArtTool::normalizeTagList(const brelo::String& tags) {
    if (tags.empty()) {
        return tags;
    }
    brelo::String result;
    size_t start = 0;
    for (;;) {
        const size_t comma = tags.find(U',', start);
        const brelo::String piece =
            brelo::StringUtil::trim(tags.substr(start, comma == brelo::String::npos ? brelo::String::npos : comma - start));
        if (!piece.empty()) {
            if (!result.empty()) {
                result.push_back(U',');
            }
            result += piece;
        }
        if (comma == brelo::String::npos) {
            return result;
        }
        start = comma + 1;
    }
}

int32_t ArtTool::getMaxTagLength() {
    // Before the application has given its name the product's own name stands in.
    const brelo::String& name = ApplicationUtil::getApplicationName();
    return kTagLimitBase - static_cast<int32_t>(name.empty() ? brelo::String(kApplicationName).size() : name.size());
}

bool ArtTool::createDirectory(const brelo::String& path, brelo::String* error, std::vector<brelo::String>* created) const {
    if (path.empty()) {
        if (error != nullptr) {
            *error = brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter");
        }
        return false;
    }
    try {
        const brelo::File file(path);
        if (!file.exists()) {
            file.createDirectories();
            if (created != nullptr) {
                created->push_back(path);
            }
            return true;
        }
        if (file.isDirectory()) {
            return true;
        }
        if (error != nullptr) {
            *error = brelo::StringUtil::localize(U"Brelo_Error_File_Create_Directory");
        }
    } catch (const brelo::Exception& e) {
        if (error != nullptr) {
            *error = brelo::ErrorUtil::getExceptionMessage(e);
        }
    } catch (const std::bad_alloc&) {
        if (error != nullptr) {
            *error = outOfMemoryMessage();
        }
    }
    return false;
}

bool ArtTool::prepareDestinationDirectory(const brelo::String& source, const brelo::String& destination,
                                          brelo::String* error, std::vector<brelo::String>* created) const {
    if (source.empty() || destination.empty()) {
        if (error != nullptr) {
            *error = brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter");
        }
        return false;
    }
    try {
        if (!brelo::FileUtil::exists(source)) {
            return true;
        }
        const brelo::File target(destination);
        if (!target.exists()) {
            target.createDirectories();
            if (created != nullptr) {
                created->push_back(destination);
            }
            return true;
        }
        if (target.isDirectory()) {
            return true;
        }
        if (error != nullptr) {
            *error = U"The destination path is not a directory.";
        }
    } catch (const brelo::Exception& e) {
        if (error != nullptr) {
            *error = e.getMessage();
        }
    }
    return false;
}

bool ArtTool::createFolderDirectory(const brelo::File& parent, const FolderInfoSubChunk* folderInfo,
                                    brelo::String* error) const {
    const brelo::String path = folderInfo != nullptr ? getSubDirectoryPath(parent, folderInfo->folderName) : brelo::String();
    if (path.empty()) {
        if (error != nullptr) {
            *error = getStorageUnavailableMessage();
        }
        return false;
    }
    brelo::String local;
    const bool done = createDirectory(path, &local, nullptr);
    if (!done && error != nullptr) {
        *error = local;
    }
    return done;
}

bool ArtTool::prepareThumbnailDirectory(const brelo::File& folder, brelo::String* error,
                                        std::vector<brelo::String>* created) const {
    return prepareThumbnailDirectory(folder, storageIndex, error, created);
}

bool ArtTool::prepareThumbnailDirectory(const brelo::File& folder, int32_t storage, brelo::String* error,
                                        std::vector<brelo::String>* created) const {
    const brelo::String path = getThumbnailDirectoryPath(folder, storage);
    if (path.empty()) {
        if (error != nullptr) {
            *error = brelo::FileSystem::getStorageUnavailableMessage(storage);
        }
        return false;
    }
    if (!createDirectory(path, error, created)) {
        return false;
    }
    return validateStorageAndName(storage, path, error);
}

}  // namespace veskpaint

#include "veskpaint/gallery/ArtTool.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Lock.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/FolderInfoSubChunk.h"
#include "veskpaint/gallery/ArtStoreSettings.h"
#include "veskpaint/gallery/ArtToolListener.h"
#include "veskpaint/gallery/FileListManager.h"

namespace veskpaint {

const char32_t* const ArtTool::kReservedDirectoryNames[7] = {U"brushes", U"downloads", U"fonts",    U"materials",
                                                             U"settings", U"trash",     U"*_editing"};
const int64_t ArtTool::kDataSizeThresholds[13] = {128,  256,   512,   1024,  2048,   4096,  8192,
                                                  16384, 32768, 65536, 131072, 262144, 524288};

ArtTool::ArtTool(ArtStoreSettings* settings) : ArtTool(0, settings) {
    if (settings != nullptr) {
        const int32_t saved = settings->getSaveStorage();
        if (saved != storageIndex && saved >= 0 && saved < brelo::FileSystem::getStorageCount()) {
            storageIndex = saved;
            fileListManager->updateStorage();
        }
    }
}

ArtTool::ArtTool(int32_t storage, ArtStoreSettings* settings)
    : fileInfoListLock(std::make_unique<brelo::Lock>(true, brelo::String(kFileInfoListLockName))),
      storageIndex(storage),
      settings(settings) {
    fileListManager = std::make_unique<FileListManager>(this);
    rootFolderFileInfo = FileInfoSubChunk::createWithFolderInfo(std::make_shared<FolderInfoSubChunk>());
    auto downloads = std::make_shared<FolderInfoSubChunk>();
    downloads->folderName = kDownloadsDirectoryName;
    downloadsFolderFileInfo = FileInfoSubChunk::createWithFolderInfo(downloads);
}

ArtTool::~ArtTool() {
    artToolListener = nullptr;
    bulkAddCounts.clear();
    downloadsFolderFileInfo.reset();
    rootFolderFileInfo.reset();
    fileListManager.reset();
    fileInfoListLock.reset();
}

void ArtTool::setStorageIndex(int32_t index) {
    if (index == storageIndex || index < 0 || index >= brelo::FileSystem::getStorageCount()) {
        return;
    }
    storageIndex = index;
    fileListManager->updateStorage();
}

void ArtTool::setArtToolListener(ArtToolListener* listener) {
    artToolListener = listener;
}

brelo::File ArtTool::getDownloadsDirectory() {
    return brelo::File(brelo::String(kDownloadsDirectoryName));
}

bool ArtTool::isInDownloadsDirectory(const brelo::File& folder) {
    return folder.startsWith(getDownloadsDirectory());
}

std::vector<int32_t> ArtTool::getStorageIndexes() {
    if (brelo::FileSystem::getStorageCount() <= 1) {
        return {0};
    }
    return {0, 1};
}

bool ArtTool::isSafeName(const brelo::String& name) {
    if (name.empty() || name == U"." || name == U"..") {
        return false;
    }
    for (char32_t c : name) {
        if (c == U'/' || c == U'\0') {
            return false;
        }
    }
    return true;
}

bool ArtTool::isSafeFolder(const brelo::File& folder) {
    // An absolute folder starts with a separator, one that climbs up with "..".
    const brelo::String text = folder.toPathString();
    if (!text.empty() && (text.front() == U'/' || text.compare(0, 2, U"..") == 0)) {
        return false;
    }
    for (const brelo::String& component : folder.getComponents()) {
        if (!isSafeName(component)) {
            return false;
        }
    }
    return true;
}

brelo::String ArtTool::getUserDirectoryPath() const {
    return brelo::FileSystem::getUserDirectoryPath(storageIndex);
}

brelo::String ArtTool::getApplicationDataDirectoryPath() const {
    return brelo::FileSystem::getApplicationDataDirectoryPath(storageIndex);
}

brelo::String ArtTool::getUserDirectoryPath(int32_t storage) const {
    return storage == storageIndex ? getUserDirectoryPath() : brelo::FileSystem::getUserDirectoryPath(storage);
}

brelo::String ArtTool::getApplicationDataDirectoryPath(int32_t storage) const {
    return storage == storageIndex ? getApplicationDataDirectoryPath()
                                   : brelo::FileSystem::getApplicationDataDirectoryPath(storage);
}

brelo::String ArtTool::joinName(const brelo::String& directory, const brelo::String& name) {
    if (directory.empty()) {
        return brelo::String();
    }
    return directory + U"/" + name;
}

namespace {

brelo::String withoutTrailingSeparator(brelo::String path) {
    while (path.size() > 1 && path.back() == U'/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

brelo::File ArtTool::getFolderDirectory(const brelo::File& folder) {
    brelo::File directory = getRootDirectory();
    for (const brelo::String& component : folder.getComponents()) {
        directory = directory.getChild(encodeDirectoryName(component));
    }
    return directory;
}

brelo::String ArtTool::getDirectoryPath(const brelo::File& folder, int32_t storage) const {
    if (!isSafeFolder(folder)) {
        return brelo::String();
    }
    const brelo::String user = getUserDirectoryPath(storage);
    if (user.empty()) {
        return brelo::String();
    }
    brelo::File directory{user};
    directory.appendPath(getFolderDirectory(folder));
    return withoutTrailingSeparator(directory.toString());
}

brelo::String ArtTool::getDirectoryPath(const brelo::File& folder) const {
    return getDirectoryPath(folder, storageIndex);
}

brelo::String ArtTool::getSubDirectoryPath(const brelo::File& folder, const brelo::String& childName) const {
    if (!isSafeName(childName)) {
        return brelo::String();
    }
    return joinName(getDirectoryPath(folder), encodeDirectoryName(childName));
}

brelo::String ArtTool::getZefFilePath(const brelo::File& folder, const brelo::String& artName) const {
    if (!isSafeName(artName)) {
        return brelo::String();
    }
    return joinName(getDirectoryPath(folder), artName + kZefFileExtension);
}

brelo::String ArtTool::getMovieFilePath(const brelo::File& folder, const brelo::String& artName) const {
    if (!isSafeName(artName)) {
        return brelo::String();
    }
    return joinName(getDirectoryPath(folder), artName + kMovieFileExtension);
}

brelo::String ArtTool::getThumbnailDirectoryPath(const brelo::File& folder, int32_t storage) const {
    return joinName(getDirectoryPath(folder, storage), kThumbnailDirectoryName);
}

brelo::String ArtTool::getThumbnailDirectoryPath(const brelo::File& folder) const {
    return getThumbnailDirectoryPath(folder, storageIndex);
}

brelo::String ArtTool::getListThumbnailFilePath(const brelo::File& folder, const brelo::String& artName) const {
    if (!isSafeName(artName)) {
        return brelo::String();
    }
    return joinName(getThumbnailDirectoryPath(folder), brelo::String(kListThumbnailPrefix) + artName + kPngFileExtension);
}

brelo::String ArtTool::getCloudThumbnailFilePath(const brelo::File& folder, const brelo::String& artName) const {
    if (!isSafeName(artName)) {
        return brelo::String();
    }
    return joinName(getThumbnailDirectoryPath(folder), brelo::String(kCloudThumbnailPrefix) + artName + kPngFileExtension);
}

brelo::String ArtTool::getCacheDirectoryPath(const brelo::File& folder, const brelo::String& artName) const {
    if (!isSafeName(artName) || !isSafeFolder(folder)) {
        return brelo::String();
    }
    const brelo::String prefix = isInDownloadsDirectory(folder) ? kDownloadsCacheDirectoryPrefix : kCacheDirectoryPrefix;
    return joinName(withoutTrailingSeparator(getApplicationDataDirectoryPath()), prefix + artName);
}

brelo::String ArtTool::getEditingDirectoryPath(const brelo::File& folder, const brelo::String& artName) const {
    if (!isSafeName(artName)) {
        return brelo::String();
    }
    return joinName(getDirectoryPath(folder), artName + kEditingDirectorySuffix);
}

brelo::String ArtTool::getDownloadsDirectoryPath() const {
    return joinName(withoutTrailingSeparator(getUserDirectoryPath()), kDownloadsDirectoryName);
}

brelo::String ArtTool::getFixedLayerFilePath(const brelo::File& folder, const brelo::String& artName,
                                             int32_t layerNumber) const {
    return joinName(getEditingDirectoryPath(folder, artName), brelo::StringUtil::format(kFixedLayerFileFormat, layerNumber));
}

brelo::String ArtTool::getRedoFilePath(const brelo::File& folder, const brelo::String& artName) const {
    return joinName(getEditingDirectoryPath(folder, artName), kRedoFileName);
}

brelo::String ArtTool::getEditingMetaInfoFilePath(const brelo::File& folder, const brelo::String& artName,
                                                  bool temporary) const {
    return joinName(getEditingDirectoryPath(folder, artName), temporary ? kMetaInfoTemporaryFileName : kMetaInfoFileName);
}

brelo::String ArtTool::getLayerFilePath(const brelo::File& folder, const brelo::String& artName, int32_t layerNumber,
                                        bool temporary) const {
    const brelo::String name = brelo::String(kLayerFilePrefix) + brelo::String::fromUtf8Text(std::to_string(layerNumber)) +
                               (temporary ? kTemporaryFileExtension : kImageFileExtension);
    return joinName(getCacheDirectoryPath(folder, artName), name);
}

brelo::String ArtTool::getCacheMetaInfoFilePath(const brelo::File& folder, const brelo::String& artName) const {
    return joinName(getCacheDirectoryPath(folder, artName), kMetaInfoFileName);
}

brelo::String ArtTool::getCacheMovieFilePath(const brelo::File& folder, const brelo::String& artName) const {
    return joinName(getCacheDirectoryPath(folder, artName), artName + kMovieFileExtension);
}

brelo::String ArtTool::getUndoCacheFilePath(const brelo::File& folder, const brelo::String& artName,
                                            const brelo::String& cacheName, int32_t version, bool temporary) const {
    // The part name comes from the undo cache itself, never from outside, but it still may
    // not lead into another directory.
    for (char32_t c : cacheName) {
        if (c == U'/' || c == U'\0') {
            return brelo::String();
        }
    }
    const brelo::String directory =
        version < 4 ? getCacheDirectoryPath(folder, artName) : getEditingDirectoryPath(folder, artName);
    const brelo::String extension = temporary ? kTemporaryFileExtension : kImageFileExtension;
    const brelo::String name = version == 1 || version == 4
                                   ? brelo::String(U"undo") + cacheName + extension
                                   : brelo::String(U"undo_v") + brelo::String::fromUtf8Text(std::to_string(version)) +
                                         U"_" + cacheName + extension;
    return joinName(directory, name);
}

brelo::String ArtTool::getUploadDirectoryPath(const brelo::File& folder) const {
    const brelo::String data = getApplicationDataDirectoryPath();
    if (data.empty() || !isSafeFolder(folder)) {
        return brelo::String();
    }
    brelo::File directory{withoutTrailingSeparator(data) + U"/" + kUploadDirectoryName};
    directory.appendPath(getFolderDirectory(folder));
    return withoutTrailingSeparator(directory.toString());
}

brelo::String ArtTool::getUploadMovieFilePath(const brelo::File& folder, const brelo::String& artName) const {
    if (!isSafeName(artName)) {
        return brelo::String();
    }
    return joinName(getUploadDirectoryPath(folder), artName + kMovieFileExtension);
}

brelo::String ArtTool::getReconstructDirectoryPath() const {
    return joinName(withoutTrailingSeparator(getApplicationDataDirectoryPath()), kReconstructDirectoryName);
}

brelo::String ArtTool::getReconstructZefFilePath(const brelo::String& artName) const {
    // The name is not required here, but it still may not leave the directory.
    if (!artName.empty() && !isSafeName(artName)) {
        return brelo::String();
    }
    const brelo::String directory = getReconstructDirectoryPath();
    if (!directory.empty()) {
        const brelo::File file(directory);
        if (!file.exists()) {
            file.createDirectories();
        }
    }
    return joinName(directory, artName + kZefFileExtension);
}

brelo::String ArtTool::getReferencesDirectoryPath() const {
    return joinName(withoutTrailingSeparator(getUserDirectoryPath()), kReferencesDirectoryName);
}

bool ArtTool::isReservedDirectoryName(const brelo::String& name) {
    brelo::String lower = name;
    for (char32_t& c : lower) {
        if (c >= U'A' && c <= U'Z') {
            c = c - U'A' + U'a';
        }
    }
    for (const char32_t* pattern : kReservedDirectoryNames) {
        const brelo::String text(pattern);
        if (!text.empty() && text.front() == U'*') {
            const brelo::String rest = text.substr(1);
            if (lower.size() >= rest.size() && lower.compare(lower.size() - rest.size(), rest.size(), rest) == 0) {
                return true;
            }
        } else if (!text.empty() && text.back() == U'*') {
            const brelo::String start = text.substr(0, text.size() - 1);
            if (lower.compare(0, start.size(), start) == 0) {
                return true;
            }
        } else if (lower == text) {
            return true;
        }
    }
    return false;
}

int32_t ArtTool::getLayerNumberFromFileName(const brelo::String& path) {
    if (path.empty()) {
        return INT_MIN;
    }
    const brelo::String last = path.substr(path.rfind(U'/') == brelo::String::npos ? 0 : path.rfind(U'/') + 1);
    const brelo::String base = last.substr(0, last.find(U'.'));
    const size_t prefix = brelo::String(kLayerFilePrefix).size();
    if (base.size() <= prefix) {
        return INT_MIN;
    }
    const std::string digits = brelo::String(base.substr(prefix)).toUtf8();
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // A rest without a number, or one beyond 32 bits, is no layer image file.
    if (end == digits.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return INT_MIN;
    }
    return static_cast<int32_t>(value);
}

void ArtTool::getLayerImageFilePaths(const brelo::File& folder, const brelo::String& artName,
                                     std::vector<brelo::String>* out, bool images, bool temporaries) const {
    if (out == nullptr) {
        return;
    }
    const brelo::String directory = getCacheDirectoryPath(folder, artName);
    if (directory.empty() || !brelo::FileUtil::exists(directory)) {
        return;
    }
    const brelo::String prefix(kLayerFilePrefix);
    const brelo::String image(kImageFileExtension);
    const brelo::String temporary(kTemporaryFileExtension);
    auto endsWith = [](const brelo::String& text, const brelo::String& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (const brelo::String& name : brelo::FileUtil::listFileNames(directory, brelo::FileFilterType::All, false)) {
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const brelo::String path = directory + U"/" + name;
        // A link is never taken for a layer image, wherever it leads.
        if (brelo::FileUtil::isSymbolicLink(path) || !brelo::FileUtil::isFile(path)) {
            continue;
        }
        if ((images && endsWith(name, image)) || (temporaries && endsWith(name, temporary))) {
            out->push_back(path);
        }
    }
}

int64_t ArtTool::getFileLength(int32_t storage, const brelo::String& path, brelo::String* error) const {
    if (storage < 0 || storage >= brelo::FileSystem::getStorageCount() || path.empty()) {
        if (error != nullptr) {
            *error = brelo::FileSystem::getStorageUnavailableMessage(storage);
        }
        return -1;
    }
    try {
        const brelo::File file(path);
        return file.exists() ? file.getLength() : 0;
    } catch (const brelo::Exception& e) {
        if (error != nullptr) {
            *error = brelo::ErrorUtil::getExceptionMessage(e);
        }
    } catch (const std::bad_alloc&) {
        if (error != nullptr) {
            *error = brelo::ErrorUtil::getExceptionMessage(brelo::Exception(brelo::Exception::kOutOfMemory, U"Out of memory."));
        }
    }
    return -1;
}

brelo::String ArtTool::getStorageReadOnlyMessage() const {
    return brelo::FileSystem::getStorageReadOnlyMessage(storageIndex);
}

brelo::String ArtTool::getStorageUnavailableMessage() const {
    return brelo::FileSystem::getStorageUnavailableMessage(storageIndex);
}

bool ArtTool::isCurrentStorageReadable() const {
    return storageIndex >= 0 && storageIndex < brelo::FileSystem::getStorageCount() &&
           brelo::FileSystem::isStorageReadable(storageIndex);
}

bool ArtTool::isCurrentStorageWritable() const {
    return storageIndex >= 0 && storageIndex < brelo::FileSystem::getStorageCount() &&
           brelo::FileSystem::getStorageState(storageIndex) == brelo::FileSystem::kStateWritable;
}

}  // namespace veskpaint

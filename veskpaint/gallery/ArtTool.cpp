#include "veskpaint/gallery/ArtTool.h"

#include <string>

#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"

namespace veskpaint {

ArtTool::ArtTool(int32_t storage) : storage(storage) {}

brelo::String ArtTool::getUserDirectoryPath() const {
    return brelo::FileSystem::getUserDirectoryPath(storage);
}

brelo::String ArtTool::getApplicationDataDirectoryPath() const {
    return brelo::FileSystem::getApplicationDataDirectoryPath(storage);
}

brelo::String ArtTool::joinName(const brelo::String& directory, const brelo::String& name) {
    if (directory.empty()) {
        return brelo::String();
    }
    return directory + U"/" + name;
}

bool ArtTool::isInDownloadsDirectory(const brelo::File& folder) {
    return folder.startsWith(brelo::File(brelo::String(kDownloadsDirectoryName)));
}

brelo::String ArtTool::getDirectoryPath(const brelo::File& folder) const {
    const brelo::String user = getUserDirectoryPath();
    if (user.empty()) {
        return brelo::String();
    }
    brelo::File directory{user};
    directory.appendPath(folder);
    brelo::String path = directory.toString();
    while (path.size() > 1 && path.back() == U'/') {
        path.pop_back();
    }
    return path;
}

brelo::String ArtTool::getZefFilePath(const brelo::File& folder, const brelo::String& artName) const {
    if (artName.empty()) {
        return brelo::String();
    }
    return joinName(getDirectoryPath(folder), artName + kZefFileExtension);
}

brelo::String ArtTool::getCacheDirectoryPath(const brelo::File& folder, const brelo::String& artName) const {
    if (artName.empty()) {
        return brelo::String();
    }
    const brelo::String prefix = isInDownloadsDirectory(folder) ? kDownloadsCacheDirectoryPrefix : kCacheDirectoryPrefix;
    return joinName(getApplicationDataDirectoryPath(), prefix + artName);
}

brelo::String ArtTool::getEditingDirectoryPath(const brelo::File& folder, const brelo::String& artName) const {
    if (artName.empty()) {
        return brelo::String();
    }
    return joinName(getDirectoryPath(folder), artName + kEditingDirectorySuffix);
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

brelo::String ArtTool::getUndoCacheFilePath(const brelo::File& folder, const brelo::String& artName,
                                            const brelo::String& cacheName, int32_t version, bool temporary) const {
    const brelo::String directory =
        version < 4 ? getCacheDirectoryPath(folder, artName) : getEditingDirectoryPath(folder, artName);
    const brelo::String extension = temporary ? kTemporaryFileExtension : kImageFileExtension;
    const brelo::String name = version == 1 || version == 4
                                   ? brelo::String(U"undo") + cacheName + extension
                                   : brelo::String(U"undo_v") + brelo::String::fromUtf8Text(std::to_string(version)) +
                                         U"_" + cacheName + extension;
    return joinName(directory, name);
}

}  // namespace veskpaint

#include "veskpaint/gallery/ArtCopyTool.h"

#include "brelo/engine/Exception.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint {

void ArtCopyTool::setArtTool(ArtTool* tool) {
    if (tool != nullptr && tool != artTool) {
        artTool = tool;
    }
}

bool ArtCopyTool::checkCopyParameters(const brelo::File& fromFolder, const brelo::String& fromName, int32_t fromStorage,
                                      const brelo::File& toFolder, const brelo::String& toName, int32_t toStorage,
                                      bool forbidsDownloads, brelo::String* errorMessage) const {
    const int32_t count = brelo::FileSystem::getStorageCount();
    bool valid = !fromName.empty() && !toName.empty() && fromStorage >= 0 && fromStorage < count && toStorage >= 0 &&
                 toStorage < count;
    if (valid && fromFolder == toFolder && fromName == toName && fromStorage == toStorage) {
        valid = false;
    }
    if (valid && forbidsDownloads &&
        (ArtTool::isInDownloadsDirectory(fromFolder) || ArtTool::isInDownloadsDirectory(toFolder))) {
        valid = false;
    }
    if (!valid && errorMessage != nullptr) {
        *errorMessage = brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter");
    }
    return valid;
}

brelo::String ArtCopyTool::pathOf(Item item, const brelo::File& folder, const brelo::String& name) const {
    switch (item) {
        case Item::ListThumbnail:
            return artTool->getListThumbnailFilePath(folder, name);
        case Item::CloudThumbnail:
            return artTool->getCloudThumbnailFilePath(folder, name);
        case Item::Movie:
            return artTool->getMovieFilePath(folder, name);
        case Item::EditingDirectory:
            return artTool->getEditingDirectoryPath(folder, name);
        case Item::CacheDirectory:
            return artTool->getCacheDirectoryPath(folder, name);
        case Item::VectorFile:
            return artTool->getZefFilePath(folder, name);
    }
    return brelo::String();
}

bool ArtCopyTool::copyItem(Item item, const brelo::File& fromFolder, const brelo::String& fromName, int32_t fromStorage,
                           const brelo::File& toFolder, const brelo::String& toName, int32_t toStorage,
                           brelo::String* errorMessage, std::vector<brelo::String>* createdPaths) {
    // Paths of a storage other than the store's own have no base directories here.
    const brelo::String source = fromStorage == artTool->getStorage() ? pathOf(item, fromFolder, fromName) : brelo::String();
    if (source.empty() || !artTool->isReachedWithoutLinks(source)) {
        if (errorMessage != nullptr) {
            *errorMessage = brelo::FileSystem::getStorageUnavailableMessage(fromStorage);
        }
        return false;
    }
    const brelo::String destination = toStorage == artTool->getStorage() ? pathOf(item, toFolder, toName) : brelo::String();
    if (destination.empty() || !artTool->isReachedWithoutLinks(destination)) {
        if (errorMessage != nullptr) {
            *errorMessage = brelo::FileSystem::getStorageUnavailableMessage(toStorage);
        }
        return false;
    }
    // The same item on both sides (the cache directory of a same-named artwork in another
    // folder) is already where it belongs: removing the destination would lose the source.
    if (source == destination) {
        return true;
    }
    const bool directory = item == Item::EditingDirectory || item == Item::CacheDirectory;
    return directory ? artTool->copyDirectory(source, destination, true, true, errorMessage, createdPaths)
                     : artTool->copyFile(source, destination, true, true, errorMessage, createdPaths);
}

bool ArtCopyTool::copyArt(const brelo::File& fromFolder, const brelo::String& fromName, int32_t fromStorage,
                          const brelo::File& toFolder, const brelo::String& toName, int32_t toStorage,
                          brelo::String* errorMessage, std::vector<brelo::String>* createdPaths) {
    if (artTool == nullptr) {
        return false;
    }
    if (!checkCopyParameters(fromFolder, fromName, fromStorage, toFolder, toName, toStorage, false, errorMessage)) {
        return false;
    }
    // Without its drawing file there is no artwork to copy: that is a failure, not an
    // empty success, and nothing is made at the destination.
    const brelo::String drawing = fromStorage == artTool->getStorage() ? artTool->getZefFilePath(fromFolder, fromName)
                                                                       : brelo::String();
    if (drawing.empty() || !artTool->isReachedWithoutLinks(drawing)) {
        if (errorMessage != nullptr) {
            *errorMessage = brelo::FileSystem::getStorageUnavailableMessage(fromStorage);
        }
        return false;
    }
    bool present = false;
    try {
        present = brelo::FileUtil::exists(drawing) && !brelo::FileUtil::isSymbolicLink(drawing) &&
                  brelo::FileUtil::isFile(drawing);
    } catch (const brelo::Exception&) {
        // An item that cannot be seen is no drawing file.
    }
    if (!present) {
        if (errorMessage != nullptr) {
            *errorMessage = brelo::StringUtil::localize(U"MyGallery_Error_ArtNotFound");
        }
        return false;
    }
    if (!artTool->prepareThumbnailDirectory(toFolder, toStorage, errorMessage, nullptr)) {
        return false;
    }
    const bool downloads = ArtTool::isInDownloadsDirectory(fromFolder) || ArtTool::isInDownloadsDirectory(toFolder);
    for (Item item : {Item::ListThumbnail, Item::CloudThumbnail, Item::Movie, Item::EditingDirectory,
                      Item::CacheDirectory, Item::VectorFile}) {
        if (item == Item::Movie && downloads) {
            continue;
        }
        if (!copyItem(item, fromFolder, fromName, fromStorage, toFolder, toName, toStorage, errorMessage, createdPaths)) {
            return false;
        }
    }
    return true;
}

}  // namespace veskpaint

#include "veskpaint/gallery/ArtListViewState.h"

#include "brelo/engine/Exception.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint {

ArtListViewState::ArtListViewState(int32_t initialFolderKind)
    : currentFolder(initialFolderKind == 1 ? ArtTool::getDownloadsDirectory() : ArtTool::getRootDirectory()),
      initialFolderKind(initialFolderKind) {}

brelo::File ArtListViewState::getInitialFolder() const {
    return initialFolderKind == 1 ? ArtTool::getDownloadsDirectory() : ArtTool::getRootDirectory();
}

void ArtListViewState::write(brelo::DataOutputStream* out) const {
    out->writeBoolean(thumbnailCheckResult);
    out->writeInt(pendingPermissionRequest);
}

void ArtListViewState::read(brelo::DataInputStream* in) {
    try {
        bool check = in->readBoolean();
        int32_t permission = in->readInt();
        if (permission != 0 && (permission < kFirstPermissionRequest || permission > kLastPermissionRequest)) {
            // A request the screen never makes would be put to the user on restore.
            thumbnailCheckResult = false;
            pendingPermissionRequest = 0;
            return;
        }
        thumbnailCheckResult = check;
        pendingPermissionRequest = permission;
    } catch (const brelo::Exception&) {
        thumbnailCheckResult = false;
        pendingPermissionRequest = 0;
    }
}

void ArtListViewState::writeFolder(brelo::DataOutputStream* out) const {
    // The top folder's path is empty, which a reader could not tell from a damaged record.
    const brelo::String path = currentFolder.toPathString();
    out->writeUTF(path.empty() ? ArtTool::getRootDirectoryPath() : path);
}

void ArtListViewState::readFolder(brelo::DataInputStream* in,
                                  const std::function<bool(const brelo::File&)>& folderExists) {
    currentFolder = getInitialFolder();
    brelo::String path;
    try {
        path = in->readUTF();
    } catch (const brelo::Exception&) {
        return;
    }
    if (!isGalleryFolderPath(path)) {
        return;
    }
    brelo::File folder(path);
    // The screen creates the folder it shows when it is missing, so a folder that has gone must not
    // come back from an old state.
    if (path != U"." && !folderExists(folder)) {
        return;
    }
    currentFolder = folder;
}

bool ArtListViewState::isGalleryFolderPath(const brelo::String& path) {
    if (path == U".") {
        return true;
    }
    if (path.empty()) {
        return false;
    }
    size_t start = 0;
    while (true) {
        size_t end = path.find(U'/', start);
        brelo::String component = path.substr(start, end == brelo::String::npos ? brelo::String::npos : end - start);
        if (!ArtTool::isSafeName(component)) {
            return false;
        }
        if (end == brelo::String::npos) {
            return true;
        }
        start = end + 1;
    }
}

}  // namespace veskpaint

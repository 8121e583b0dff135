#pragma once

#include <cstdint>
#include <functional>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

namespace brelo {
class DataInputStream;
class DataOutputStream;
}  // namespace brelo

namespace veskpaint {

// What the gallery screen keeps across a restart of the process, after the base screen's state:
// the thumbnail check's result, a permission request still waiting for its answer, and the folder
// shown. Saved states come from disk, so what is read back is checked: a folder that would leave
// the gallery or no longer exists gives way to the screen's first folder, and a cut record or an
// unknown permission restores the defaults.
class ArtListViewState {
public:
    static constexpr int32_t kFirstPermissionRequest = 200;
    static constexpr int32_t kLastPermissionRequest = 206;

    // initialFolderKind 1 starts in the downloads folder, any other value in the top folder.
    explicit ArtListViewState(int32_t initialFolderKind);

    bool thumbnailCheckResult = false;
    int32_t pendingPermissionRequest = 0;
    brelo::File currentFolder;

    brelo::File getInitialFolder() const;

    // The early part: the thumbnail check and the permission request.
    void write(brelo::DataOutputStream* out) const;
    void read(brelo::DataInputStream* in);
    // The late part: the folder. folderExists answers for a folder that stays inside the gallery.
    void writeFolder(brelo::DataOutputStream* out) const;
    void readFolder(brelo::DataInputStream* in, const std::function<bool(const brelo::File&)>& folderExists);

    // A saved folder path that names a folder inside the gallery: "." or relative names, none empty,
    // "." or "..".
    static bool isGalleryFolderPath(const brelo::String& path);

private:
    int32_t initialFolderKind;
};

}  // namespace veskpaint

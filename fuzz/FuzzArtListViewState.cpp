#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "veskpaint/gallery/ArtListViewState.h"

using namespace veskpaint;

// The gallery screen's saved state: any bytes restore a folder inside the gallery and a
// permission request the screen knows, or the defaults; reading never throws or crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    brelo::ByteArrayInputStream source(data, static_cast<int32_t>(size));
    brelo::DataInputStream in(&source, false);
    ArtListViewState state(size % 2 == 0 ? 0 : 1);
    state.read(&in);
    state.readFolder(&in, [](const brelo::File&) { return true; });
    const int32_t permission = state.pendingPermissionRequest;
    if (permission != 0 && (permission < ArtListViewState::kFirstPermissionRequest ||
                            permission > ArtListViewState::kLastPermissionRequest)) {
        std::abort();
    }
    const brelo::String folder = state.currentFolder.toPathString();
    if (!folder.empty() && !ArtListViewState::isGalleryFolderPath(folder)) {
        std::abort();
    }
    return 0;
}

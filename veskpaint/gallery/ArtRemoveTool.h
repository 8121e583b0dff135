#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

namespace veskpaint {

class ArtTool;

// Removes everything that belongs to one artwork, best effort: every item is tried and the
// messages of all failures come back joined by line feeds. Files only: the folder lists are
// the caller's. Links are removed as themselves; a folder reached through a link is refused.
class ArtRemoveTool {
public:
    explicit ArtRemoveTool(ArtTool* artTool) : artTool(artTool) {}
    virtual ~ArtRemoveTool() = default;

    bool removeArt(const brelo::File& folder, const brelo::String& artName, int32_t storage, brelo::String* errorMessage);
    bool removeArt(const brelo::File& folder, const brelo::String& artName, brelo::String* errorMessage);
    // The same, leaving the items at the kept paths alone (and with a kept cache directory
    // the undo cache and layer images in it): a move under the same name to another folder
    // shares the cache directory between the old and the new place.
    bool removeArtKeeping(const brelo::File& folder, const brelo::String& artName, int32_t storage,
                          const std::vector<brelo::String>& keptPaths, brelo::String* errorMessage);
    bool removeMovie(const brelo::File& folder, const brelo::String& artName, brelo::String* errorMessage);
    bool checkRemoveParameters(const brelo::File& folder, const brelo::String& artName, int32_t storage,
                               bool forbidsDownloads, brelo::String* errorMessage) const;

private:
    bool removePath(const brelo::String& path, bool directory, int32_t storage, brelo::String* errorMessage);
    bool removeLayerImageFiles(const brelo::File& folder, const brelo::String& artName, brelo::String* errorMessage);

    ArtTool* artTool;
};

}  // namespace veskpaint

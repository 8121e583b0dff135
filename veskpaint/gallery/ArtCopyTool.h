#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

namespace veskpaint {

class ArtTool;

// Copies one artwork with everything that belongs to it (thumbnails, movie, editing and cache
// directories, drawing file) to another folder, name or storage. Files only: the folder
// lists are the caller's. Nothing is undone on failure; createdPaths names what was made.
class ArtCopyTool {
public:
    explicit ArtCopyTool(ArtTool* artTool) : artTool(artTool) {}
    virtual ~ArtCopyTool() = default;

    void setArtTool(ArtTool* tool);

    bool copyArt(const brelo::File& fromFolder, const brelo::String& fromName, int32_t fromStorage,
                 const brelo::File& toFolder, const brelo::String& toName, int32_t toStorage, brelo::String* errorMessage,
                 std::vector<brelo::String>* createdPaths);
    bool checkCopyParameters(const brelo::File& fromFolder, const brelo::String& fromName, int32_t fromStorage,
                             const brelo::File& toFolder, const brelo::String& toName, int32_t toStorage,
                             bool forbidsDownloads, brelo::String* errorMessage) const;

private:
    enum class Item { ListThumbnail, CloudThumbnail, Movie, EditingDirectory, CacheDirectory, VectorFile };

    brelo::String pathOf(Item item, const brelo::File& folder, const brelo::String& name) const;
    bool copyItem(Item item, const brelo::File& fromFolder, const brelo::String& fromName, int32_t fromStorage,
                  const brelo::File& toFolder, const brelo::String& toName, int32_t toStorage, brelo::String* errorMessage,
                  std::vector<brelo::String>* createdPaths);

    ArtTool* artTool;
};

}  // namespace veskpaint

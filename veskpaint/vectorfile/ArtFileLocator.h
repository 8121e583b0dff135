#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {
class File;
}

namespace veskpaint {

// Where a drawing file's side files lie: the drawing file asks the art store that owns it,
// which sits above this folder and implements this. An empty path means no path.
class ArtFileLocator {
public:
    static constexpr char32_t kZefFileExtension[] = U".zef";

    virtual ~ArtFileLocator() = default;

    virtual int32_t getStorage() const = 0;
    virtual brelo::String getZefFilePath(const brelo::File& folder, const brelo::String& artName) const = 0;
    virtual brelo::String getCacheDirectoryPath(const brelo::File& folder, const brelo::String& artName) const = 0;
    virtual brelo::String getEditingDirectoryPath(const brelo::File& folder, const brelo::String& artName) const = 0;
    virtual brelo::String getEditingMetaInfoFilePath(const brelo::File& folder, const brelo::String& artName,
                                                     bool temporary) const = 0;
    // The copy of the meta information kept in the artwork's cache folder.
    virtual brelo::String getCacheMetaInfoFilePath(const brelo::File& folder, const brelo::String& artName) const = 0;
    virtual brelo::String getUndoCacheFilePath(const brelo::File& folder, const brelo::String& artName,
                                               const brelo::String& cacheName, int32_t version, bool temporary) const = 0;
};

}  // namespace veskpaint

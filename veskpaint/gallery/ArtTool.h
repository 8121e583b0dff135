#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "veskpaint/vectorfile/ArtFileLocator.h"

namespace brelo {
class File;
}

namespace veskpaint {

// The art file store of one storage: every path of an artwork, its gallery folder and its
// side files is formed here and nowhere else. An empty result means no path (an empty art
// name, or a storage without the base directory); nothing here touches the disk.
class ArtTool : public ArtFileLocator {
public:
    // The file names of the store, in one table.
    static constexpr char32_t kEditingDirectorySuffix[] = U"_editing";
    static constexpr char32_t kRedoFileName[] = U"redo.zredo";
    static constexpr char32_t kMetaInfoFileName[] = U"meta_info.zinfo";
    static constexpr char32_t kMetaInfoTemporaryFileName[] = U"meta_info.zinfo.tmp";
    static constexpr char32_t kLayerFilePrefix[] = U"layer_";
    static constexpr char32_t kImageFileExtension[] = U".img";
    static constexpr char32_t kTemporaryFileExtension[] = U".tmp";
    static constexpr char32_t kDownloadsDirectoryName[] = U"Downloads";
    static constexpr char32_t kCacheDirectoryPrefix[] = U"art_";
    static constexpr char32_t kDownloadsCacheDirectoryPrefix[] = U"local_";

    explicit ArtTool(int32_t storage);
    ArtTool(const ArtTool&) = delete;
    ArtTool& operator=(const ArtTool&) = delete;
    ~ArtTool() override = default;

    int32_t getStorage() const override { return storage; }

    static brelo::String getZefFileExtension() { return kZefFileExtension; }
    static bool isInDownloadsDirectory(const brelo::File& folder);

    brelo::String getDirectoryPath(const brelo::File& folder) const;
    brelo::String getZefFilePath(const brelo::File& folder, const brelo::String& artName) const override;
    brelo::String getCacheDirectoryPath(const brelo::File& folder, const brelo::String& artName) const override;
    brelo::String getEditingDirectoryPath(const brelo::File& folder, const brelo::String& artName) const override;
    brelo::String getRedoFilePath(const brelo::File& folder, const brelo::String& artName) const;
    brelo::String getEditingMetaInfoFilePath(const brelo::File& folder, const brelo::String& artName, bool temporary) const override;
    brelo::String getLayerFilePath(const brelo::File& folder, const brelo::String& artName, int32_t layerNumber,
                                   bool temporary) const;
    brelo::String getCacheMetaInfoFilePath(const brelo::File& folder, const brelo::String& artName) const;
    // Versions below 4 keep the parts in the cache directory, later ones in the editing
    // directory; versions 1 and 4 use the old file names.
    brelo::String getUndoCacheFilePath(const brelo::File& folder, const brelo::String& artName, const brelo::String& cacheName,
                                       int32_t version, bool temporary) const override;

protected:
    // The storage's base directories from the file system; empty for a storage without one.
    virtual brelo::String getUserDirectoryPath() const;
    virtual brelo::String getApplicationDataDirectoryPath() const;

private:
    static brelo::String joinName(const brelo::String& directory, const brelo::String& name);

    int32_t storage;
};

}  // namespace veskpaint

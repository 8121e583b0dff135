#pragma once

namespace brelo {
class File;
}  // namespace brelo

namespace veskpaint {

class ArtInfoSubChunk;

// The store of a gallery folder's file list (the art file store of a storage): told to put
// a record into the list of its folder and write that list.
class ArtInfoSaveListener {
public:
    virtual ~ArtInfoSaveListener() = default;

    virtual void onArtInfoSaveRequested(const brelo::File& folder, const ArtInfoSubChunk& artInfo) = 0;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

// The settings the art store keeps in the application's configuration: the storage it saves
// to and the last numbers given to untitled artworks and folders. The configuration lies
// above the store and implements this; each accessor takes the configuration's own lock.
class ArtStoreSettings {
public:
    virtual ~ArtStoreSettings() = default;

    virtual int32_t getSaveStorage() const = 0;
    virtual int32_t getLastUntitledArtNumber() const = 0;
    virtual void setLastUntitledArtNumber(int32_t number) = 0;
    virtual int32_t getLastUntitledFolderNumber() const = 0;
    virtual void setLastUntitledFolderNumber(int32_t number) = 0;
    // The artist name that new drawings are signed with.
    virtual brelo::String getArtistName() const { return brelo::String(); }
    // Writes the configuration; without force only when a value changed.
    virtual void save(bool force) = 0;
};

}  // namespace veskpaint

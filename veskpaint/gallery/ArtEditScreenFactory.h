#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

namespace veskpaint {

class ArtEditScreen;

// What the gallery needs of the layers above it to open the editing screen: the screen itself for a
// mode and folder, and a new artwork's file in the store. The application implements it.
class ArtEditScreenFactory {
public:
    virtual ~ArtEditScreenFactory() = default;

    virtual std::unique_ptr<ArtEditScreen> createEditScreen(int32_t mode, const brelo::File& folder) = 0;
    // Makes a new artwork's name and file entry in folder and answers the name; an empty name means
    // no name could be made; a failure to create the file throws the store's Exception.
    virtual brelo::String createNewArt(const brelo::File& folder) = 0;
};

}  // namespace veskpaint

#include "brelo/gl/BoxTextureInfo.h"

#include "brelo/gl/BoxTexture.h"
#include "brelo/gl/Texture.h"

namespace brelo {

namespace {

Texture* remapFlagHolder(const BoxTexture* box) {
    if (box == nullptr) {
        return nullptr;
    }
    return box->rawTexture != nullptr ? box->rawTexture : box->positionTexture;
}

}  // namespace

BoxTextureInfo::BoxTextureInfo(Texture* textureValue, const Vector** place, int32_t index)
    : texture(textureValue),
      coordinatesPlace(place),
      savedCoordinates(place != nullptr ? *place : nullptr),
      savedRemapNeeded(textureValue != nullptr && textureValue->isCoordinateRemapNeeded()),
      uniformIndex(index) {}

BoxTextureInfo::BoxTextureInfo(BoxTexture* boxValue, const Vector** place, int32_t index)
    : boxTexture(boxValue),
      coordinatesPlace(place),
      savedCoordinates(place != nullptr ? *place : nullptr),
      savedRemapNeeded(remapFlagHolder(boxValue) != nullptr && remapFlagHolder(boxValue)->isCoordinateRemapNeeded()),
      uniformIndex(index) {}

BoxTextureInfo::BoxTextureInfo(BoxTextureInfo&& other) noexcept
    : texture(other.texture),
      boxTexture(other.boxTexture),
      coordinatesPlace(other.coordinatesPlace),
      savedCoordinates(other.savedCoordinates),
      savedRemapNeeded(other.savedRemapNeeded),
      uniformIndex(other.uniformIndex) {
    other.texture = nullptr;
    other.boxTexture = nullptr;
    other.coordinatesPlace = nullptr;
    other.savedCoordinates = nullptr;
    other.uniformIndex = -1;
}

BoxTextureInfo::~BoxTextureInfo() {
    if (coordinatesPlace != nullptr) {
        *coordinatesPlace = savedCoordinates;
    }
    if (holdsTexture()) {
        setIsCoordinateRemapNeeded(savedRemapNeeded);
    }
}

Texture* BoxTextureInfo::getTexture() const {
    if (texture != nullptr) {
        return texture;
    }
    return boxTexture != nullptr ? boxTexture->rawTexture : nullptr;
}

bool BoxTextureInfo::isCompressed() const {
    return texture == nullptr && boxTexture != nullptr && boxTexture->rawTexture == nullptr &&
           boxTexture->positionTexture != nullptr;
}

bool BoxTextureInfo::holdsTexture() const { return getTexture() != nullptr || isCompressed(); }

Vector BoxTextureInfo::getTextureSize() const {
    if (isCompressed()) {
        return boxTexture->size;
    }
    Texture* held = getTexture();
    return held != nullptr ? held->getTextureSize() : Vector();
}

Rectangle BoxTextureInfo::getImageRectangle() const {
    if (isCompressed()) {
        // Copies make negative extents positive.
        return Rectangle(boxTexture->rawRectangle);
    }
    Texture* held = getTexture();
    return held != nullptr ? held->getImageRectangle() : Rectangle();
}

bool BoxTextureInfo::isImageSizeDifferent() const {
    if (isCompressed()) {
        const Rectangle raw = getImageRectangle();
        return raw.width != boxTexture->size.x || raw.height != boxTexture->size.y;
    }
    Texture* held = getTexture();
    return held != nullptr && held->isImageSizeDifferent();
}

bool BoxTextureInfo::isCoordinateRemapNeeded() const {
    if (isCompressed()) {
        return boxTexture->positionTexture->isCoordinateRemapNeeded();
    }
    Texture* held = getTexture();
    return held != nullptr && held->isCoordinateRemapNeeded();
}

void BoxTextureInfo::setIsCoordinateRemapNeeded(bool value) {
    if (isCompressed()) {
        boxTexture->positionTexture->setIsCoordinateRemapNeeded(value);
        if (boxTexture->imageTexture != nullptr) {
            boxTexture->imageTexture->setIsCoordinateRemapNeeded(value);
        }
        return;
    }
    if (Texture* held = getTexture()) {
        held->setIsCoordinateRemapNeeded(value);
    }
}

}  // namespace brelo

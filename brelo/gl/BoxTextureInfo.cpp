#include "brelo/gl/BoxTextureInfo.h"

#include "brelo/gl/Texture.h"

namespace brelo {

BoxTextureInfo::BoxTextureInfo(Texture* textureValue, const Vector** place, int32_t index)
    : texture(textureValue),
      coordinatesPlace(place),
      savedCoordinates(place != nullptr ? *place : nullptr),
      savedRemapNeeded(textureValue != nullptr && textureValue->isCoordinateRemapNeeded()),
      uniformIndex(index) {}

BoxTextureInfo::BoxTextureInfo(BoxTextureInfo&& other) noexcept
    : texture(other.texture),
      coordinatesPlace(other.coordinatesPlace),
      savedCoordinates(other.savedCoordinates),
      savedRemapNeeded(other.savedRemapNeeded),
      uniformIndex(other.uniformIndex) {
    other.texture = nullptr;
    other.coordinatesPlace = nullptr;
    other.savedCoordinates = nullptr;
    other.uniformIndex = -1;
}

BoxTextureInfo::~BoxTextureInfo() {
    if (coordinatesPlace != nullptr) {
        *coordinatesPlace = savedCoordinates;
    }
    if (texture != nullptr) {
        texture->setIsCoordinateRemapNeeded(savedRemapNeeded);
    }
}

Vector BoxTextureInfo::getTextureSize() const { return texture != nullptr ? texture->getTextureSize() : Vector(); }

Rectangle BoxTextureInfo::getImageRectangle() const {
    return texture != nullptr ? texture->getImageRectangle() : Rectangle();
}

bool BoxTextureInfo::isImageSizeDifferent() const { return texture != nullptr && texture->isImageSizeDifferent(); }

bool BoxTextureInfo::isCoordinateRemapNeeded() const {
    return texture != nullptr && texture->isCoordinateRemapNeeded();
}

void BoxTextureInfo::setIsCoordinateRemapNeeded(bool value) {
    if (texture != nullptr) {
        texture->setIsCoordinateRemapNeeded(value);
    }
}

}  // namespace brelo

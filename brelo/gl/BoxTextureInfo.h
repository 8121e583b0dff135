#pragma once

#include <cstdint>

#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

struct BoxTexture;
class Texture;

// One texture a draw samples, with the place where the draw keeps that texture's
// coordinate array. A box texture scope may point the place at adjusted coordinates and
// clear the texture's remap flag for one draw; the info puts both back when it ends.
class BoxTextureInfo {
public:
    // uniformIndex: the first of the two shader uniforms that receive the stored box
    // (position, then size); -1 for none. coordinatesPlace may be null.
    BoxTextureInfo(Texture* texture, const Vector** coordinatesPlace, int32_t uniformIndex);
    // A layer's record: its raw texture, or the position and image textures of the
    // block-compressed form with the record's full size and raw rectangle.
    BoxTextureInfo(BoxTexture* boxTexture, const Vector** coordinatesPlace, int32_t uniformIndex);
    BoxTextureInfo(BoxTextureInfo&& other) noexcept;
    BoxTextureInfo(const BoxTextureInfo&) = delete;
    BoxTextureInfo& operator=(const BoxTextureInfo&) = delete;
    BoxTextureInfo& operator=(BoxTextureInfo&&) = delete;
    virtual ~BoxTextureInfo();

    // The plain texture held, or the record's raw texture; null for block-compressed content.
    Texture* getTexture() const;
    BoxTexture* getBoxTexture() const { return boxTexture; }
    // Whether the info stands for any texture, compressed content included.
    bool holdsTexture() const;
    const Vector** getCoordinatesPlace() const { return coordinatesPlace; }
    bool hasCoordinates() const { return coordinatesPlace != nullptr && *coordinatesPlace != nullptr; }
    int32_t getUniformIndex() const { return uniformIndex; }

    // Answers for the texture held; (0, 0), empty and false without one.
    Vector getTextureSize() const;
    Rectangle getImageRectangle() const;
    bool isImageSizeDifferent() const;
    bool isCoordinateRemapNeeded() const;
    void setIsCoordinateRemapNeeded(bool value);

private:
    bool isCompressed() const;

    Texture* texture = nullptr;
    BoxTexture* boxTexture = nullptr;
    const Vector** coordinatesPlace = nullptr;
    const Vector* savedCoordinates = nullptr;
    bool savedRemapNeeded = false;
    int32_t uniformIndex = -1;
};

// Coordinates given, no uniforms.
class BoxTextureInfoNoUniform : public BoxTextureInfo {
public:
    BoxTextureInfoNoUniform(Texture* texture, const Vector** coordinatesPlace)
        : BoxTextureInfo(texture, coordinatesPlace, -1) {}
    BoxTextureInfoNoUniform(BoxTexture* boxTexture, const Vector** coordinatesPlace)
        : BoxTextureInfo(boxTexture, coordinatesPlace, -1) {}
};

class BoxTextureInfoUniform : public BoxTextureInfo {
public:
    using BoxTextureInfo::BoxTextureInfo;
};

// Uniforms and coordinates.
class BoxTextureInfoUniformAll : public BoxTextureInfoUniform {
public:
    BoxTextureInfoUniformAll(Texture* texture, const Vector** coordinatesPlace, int32_t uniformIndex)
        : BoxTextureInfoUniform(texture, coordinatesPlace, uniformIndex) {}
    BoxTextureInfoUniformAll(BoxTexture* boxTexture, const Vector** coordinatesPlace, int32_t uniformIndex)
        : BoxTextureInfoUniform(boxTexture, coordinatesPlace, uniformIndex) {}
};

// Uniforms only.
class BoxTextureInfoUniformNoCoord : public BoxTextureInfoUniform {
public:
    BoxTextureInfoUniformNoCoord(Texture* texture, int32_t uniformIndex)
        : BoxTextureInfoUniform(texture, nullptr, uniformIndex) {}
    BoxTextureInfoUniformNoCoord(BoxTexture* boxTexture, int32_t uniformIndex)
        : BoxTextureInfoUniform(boxTexture, nullptr, uniformIndex) {}
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/component/Component.h"
#include "brelo/engine/Color.h"

namespace brelo {

class Texture;

// A component that fills its area with a texture repeated at its natural screen size:
// one texel per screen-scale units.
class TileTexture : public Component {
public:
    explicit TileTexture(Texture* texture);
    ~TileTexture() override;

    // Keeps the geometry: the next size change computes it for the new texture.
    void setTexture(Texture* value) { texture = value; }
    Texture* getTexture() const { return texture; }
    // Four colours the caller keeps alive (top-left, top-right, bottom-left, bottom-right);
    // null draws in white.
    void setVertexColors(const Color* colors) { vertexColors = colors; }

    void setWidth(float width, bool notify) override;
    void setHeight(float height, bool notify) override;
    void setSize(const Vector& value, bool notify) override;
    void setSize(float width, float height, bool notify) override;
    void drawCore() override;

    const Vector* getPositions() const { return positions; }
    const Vector* getTexCoords() const { return texCoords; }

    int32_t blendType = 0;
    int32_t magFilter = 1;
    int32_t minFilter = 1;

private:
    void calculateGeometry();

    Texture* texture = nullptr;
    Vector positions[4];
    Vector texCoords[4];
    const Color* vertexColors = nullptr;
};

}  // namespace brelo

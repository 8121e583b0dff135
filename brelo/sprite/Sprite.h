#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "brelo/component/Component.h"
#include "brelo/engine/Color.h"

namespace brelo {

struct SpriteInfo;
class Texture;

// The texture rectangle of a sprite-table entry, in texture coordinates (v not flipped:
// top is the rectangle's upper edge in the image).
struct SpriteTexCoords {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    static SpriteTexCoords of(const SpriteInfo& info);
};

// A component that draws one entry of the sprite table stretched over its size.
class Sprite : public Component {
public:
    static constexpr int32_t kNoSprite = -1;

    Sprite();
    // Starts at the entry's natural size; an id without entry leaves an empty sprite.
    explicit Sprite(int32_t spriteId);
    ~Sprite() override;

    // Switching keeps the size; an id without entry only forgets the id.
    void setSpriteId(int32_t spriteId);
    int32_t getSpriteId() const { return spriteId; }
    // The table size of the current entry, zero without one.
    Vector getSpriteSize() const;
    // One colour for all four vertices.
    void setColor(const Color& color);
    // Four colours (top-left, top-right, bottom-left, bottom-right), or null to drop them.
    void setVertexColors(const Color* colors);
    void setAlpha(float value) override;
    void drawCore() override;

    Texture* getTexture() const { return texture; }
    bool hasTexCoords() const { return texCoordsSet; }
    const SpriteTexCoords& getTexCoords() const { return texCoords; }
    int32_t getBlendType() const { return blendType; }
    int32_t getMagFilter() const { return magFilter; }
    int32_t getMinFilter() const { return minFilter; }
    // Null until colours are set.
    const Color* getBaseColors() const { return baseColors ? baseColors->data() : nullptr; }
    const Color* getEffectiveColors() const { return effectiveColors ? effectiveColors->data() : nullptr; }

private:
    void takeEntry(const SpriteInfo& info);
    void updateEffectiveColors();

    int32_t spriteId = kNoSprite;
    Texture* texture = nullptr;
    SpriteTexCoords texCoords;
    bool texCoordsSet = false;
    int32_t blendType = 0;
    int32_t magFilter = 1;
    int32_t minFilter = 1;
    std::unique_ptr<std::array<Color, 4>> baseColors;
    std::unique_ptr<std::array<Color, 4>> effectiveColors;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Vector.h"

namespace brelo {

class Texture;

// One small image: a rectangle of a texture, in the texture's point units (y down).
struct SpriteInfo {
    Texture* texture = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int32_t blendType = 0;
    int32_t magFilter = 1;
    int32_t minFilter = 1;
    // Point units to the texture's pixels.
    float scale = 1.0f;
};

// The process-wide table of sprites by id, and the first sprite id of each bitmap font.
class SpriteManager {
public:
    static constexpr int32_t kInitialSlots = 2105;
    static constexpr int32_t kFontKindCount = 6;
    static constexpr uint64_t kInvalidIdCode = 0x0001000100000000ULL;

    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;
    virtual ~SpriteManager();

    static SpriteManager* getInstance();
    static void destroyInstance();
    static Vector getSpriteSizeOf(int32_t spriteId);

    // Null for a negative id, an id past the end or an empty slot.
    SpriteInfo* getSpriteInfo(int32_t spriteId) const;
    float getSpriteWidth(int32_t spriteId) const;
    float getSpriteHeight(int32_t spriteId) const;
    Vector getSpriteSize(int32_t spriteId) const;
    void registerSprite(int32_t spriteId, Texture* texture, float x, float y, float width, float height,
                        int32_t blendType, int32_t magFilter, int32_t minFilter, float scale);
    // count sprites cut from a grid of columns x rows cells separated by gap; a negative
    // count takes every cell.
    void registerSpriteGrid(int32_t firstId, Texture* texture, float x, float y, float width, float height,
                            int32_t columns, int32_t rows, int32_t count, float gap, int32_t blendType,
                            int32_t magFilter, int32_t minFilter, float scale);
    // The pieces of a stretchable frame, row by row.
    void registerNinePatch(int32_t firstId, Texture* texture, float x, float y, float width, float height, float left,
                           float top, float right, float bottom, int32_t blendType, int32_t magFilter,
                           int32_t minFilter, float scale);
    void removeSprite(int32_t spriteId);
    void setFontBaseSpriteIds(int32_t kind0, int32_t kind1, int32_t kind2, int32_t kind3, int32_t kind4,
                              int32_t kind5);
    // -1 for a kind outside 0..5.
    int32_t getFontBaseSpriteId(int32_t fontKind) const;

private:
    SpriteManager();

    std::vector<std::unique_ptr<SpriteInfo>> sprites;
    int32_t fontBaseSpriteIds[kFontKindCount] = {-1, -1, -1, -1, -1, -1};
};

}  // namespace brelo

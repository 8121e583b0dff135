#include "brelo/gl/SpriteManager.h"

#include <algorithm>

#include "brelo/engine/Exception.h"

namespace brelo {

namespace {
std::unique_ptr<SpriteManager> spriteManagerInstance;
}  // namespace

SpriteManager::SpriteManager() : sprites(kInitialSlots) {}

SpriteManager::~SpriteManager() = default;

SpriteManager* SpriteManager::getInstance() {
    if (!spriteManagerInstance) {
        spriteManagerInstance.reset(new SpriteManager());
    }
    return spriteManagerInstance.get();
}

void SpriteManager::destroyInstance() { spriteManagerInstance.reset(); }

Vector SpriteManager::getSpriteSizeOf(int32_t spriteId) { return getInstance()->getSpriteSize(spriteId); }

SpriteInfo* SpriteManager::getSpriteInfo(int32_t spriteId) const {
    if (spriteId < 0 || static_cast<size_t>(spriteId) >= sprites.size()) {
        return nullptr;
    }
    return sprites[spriteId].get();
}

float SpriteManager::getSpriteWidth(int32_t spriteId) const {
    const SpriteInfo* info = getSpriteInfo(spriteId);
    return info != nullptr ? info->width : 0.0f;
}

float SpriteManager::getSpriteHeight(int32_t spriteId) const {
    const SpriteInfo* info = getSpriteInfo(spriteId);
    return info != nullptr ? info->height : 0.0f;
}

Vector SpriteManager::getSpriteSize(int32_t spriteId) const {
    return {getSpriteWidth(spriteId), getSpriteHeight(spriteId)};
}

void SpriteManager::registerSprite(int32_t spriteId, Texture* texture, float x, float y, float width, float height,
                                   int32_t blendType, int32_t magFilter, int32_t minFilter, float scale) {
    auto info = std::make_unique<SpriteInfo>();
    info->texture = texture;
    info->x = x;
    info->y = y;
    info->width = width;
    info->height = height;
    info->blendType = blendType;
    info->magFilter = magFilter;
    info->minFilter = minFilter;
    info->scale = scale;
    if (spriteId < 0) {
        throw Exception(kInvalidIdCode, U"spriteId < 0");
    }
    if (static_cast<size_t>(spriteId) >= sprites.size()) {
        sprites.resize(static_cast<size_t>(spriteId) + 1);
    }
    sprites[spriteId] = std::move(info);
}

void SpriteManager::registerSpriteGrid(int32_t firstId, Texture* texture, float x, float y, float width,
                                       float height, int32_t columns, int32_t rows, int32_t count, float gap,
                                       int32_t blendType, int32_t magFilter, int32_t minFilter, float scale) {
    const float cellWidth = (width + gap) / static_cast<float>(columns) - gap;
    const float cellHeight = (height + gap) / static_cast<float>(rows) - gap;
    const int32_t total = count < 0 ? columns * rows : count;
    for (int32_t k = 0; k < total; ++k) {
        registerSprite(firstId + k, texture, x + static_cast<float>(k % columns) * (cellWidth + gap),
                       y + static_cast<float>(k / columns) * (cellHeight + gap), cellWidth, cellHeight, blendType,
                       magFilter, minFilter, scale);
    }
}

void SpriteManager::registerNinePatch(int32_t firstId, Texture* texture, float x, float y, float width, float height,
                                      float left, float top, float right, float bottom, int32_t blendType,
                                      int32_t magFilter, int32_t minFilter, float scale) {
    const float columnWidths[3] = {left, width - (left + right), right};
    const float rowHeights[3] = {top, height - (top + bottom), bottom};
    const bool sides = left > 0.0f && right > 0.0f;
    const bool ends = top > 0.0f && bottom > 0.0f;
    if (sides && ends) {
        int32_t id = firstId;
        float rowY = y;
        for (float rowHeight : rowHeights) {
            float columnX = x;
            for (float columnWidth : columnWidths) {
                registerSprite(id++, texture, columnX, rowY, columnWidth, rowHeight, blendType, magFilter, minFilter,
                               scale);
                columnX += columnWidth;
            }
            rowY += rowHeight;
        }
    } else if (sides && top == 0.0f && bottom == 0.0f) {
        float columnX = x;
        for (int32_t i = 0; i < 3; ++i) {
            registerSprite(firstId + i, texture, columnX, y, columnWidths[i], height, blendType, magFilter, minFilter,
                           scale);
            columnX += columnWidths[i];
        }
    } else if (ends && left == 0.0f && right == 0.0f) {
        float rowY = y;
        for (int32_t i = 0; i < 3; ++i) {
            registerSprite(firstId + i, texture, x, rowY, width, rowHeights[i], blendType, magFilter, minFilter,
                           scale);
            rowY += rowHeights[i];
        }
    } else {
        registerSprite(firstId, texture, x, y, width, height, blendType, magFilter, minFilter, scale);
    }
}

void SpriteManager::removeSprite(int32_t spriteId) {
    if (spriteId >= 0 && static_cast<size_t>(spriteId) < sprites.size()) {
        sprites[spriteId].reset();
    }
}

void SpriteManager::setFontBaseSpriteIds(int32_t kind0, int32_t kind1, int32_t kind2, int32_t kind3, int32_t kind4,
                                         int32_t kind5) {
    const int32_t ids[kFontKindCount] = {kind0, kind1, kind2, kind3, kind4, kind5};
    std::copy(ids, ids + kFontKindCount, fontBaseSpriteIds);
}

int32_t SpriteManager::getFontBaseSpriteId(int32_t fontKind) const {
    return fontKind >= 0 && fontKind < kFontKindCount ? fontBaseSpriteIds[fontKind] : -1;
}

}  // namespace brelo

#include <cstdio>
#include <initializer_list>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "veskpaint/texture/BrushTextureSizeSource.h"
#include "veskpaint/texture/UiSpriteTables.h"
#include "veskpaint/texture/UiTextureLoader.h"

namespace veskpaint {

using brelo::SpriteManager;
using brelo::Texture;
using brelo::TextureManager;

namespace {

constexpr int32_t kNearest = 0;
constexpr int32_t kLinear = 1;
constexpr int32_t kLinearMipmapLinear = 5;
constexpr int32_t kStraightBlend = 1;
constexpr int32_t kPremultipliedBlend = 3;

constexpr int32_t kGlyphTexture = 0;
constexpr int32_t kAtlasTexture = 1;
constexpr int32_t kGlyphSetBases[SpriteManager::kFontKindCount] = {1289, 1386, 1483, 1580, 1677, 1774};

// The frame widths of the side panels (ids 171, 182, 193, 204) come from the theme.
constexpr int kPanelEdgeKey = 100003;
constexpr int kPanelGapKey = 100004;
constexpr int kPanelMiddleKey = 100005;

// Sprite 660 would show texture 253, the repeated charcoal pencil entry.
constexpr int32_t kSkippedBrushSprite = 660;

constexpr UiSpriteRectangle kParts2[] = {
    {557, 557, 1, 125, 125}, {556, 683, 1, 210, 210}, {1074, 1, 1, 18, 18},  {1079, 315, 1, 120, 120},
    {1080, 436, 1, 120, 120}, {1095, 39, 1, 68, 68},  {1076, 108, 1, 68, 68}, {1078, 177, 1, 68, 68},
    {1077, 246, 1, 68, 68},   {1075, 20, 1, 18, 18},
};

bool isOneOf(int32_t id, std::initializer_list<int32_t> ids) {
    for (int32_t candidate : ids) {
        if (candidate == id) {
            return true;
        }
    }
    return false;
}

// The sprite writes of one registration pass: texture, blend and scale stay, filters vary.
class SpriteWriter {
public:
    SpriteWriter(SpriteManager* sprites, Texture* texture, float scale)
        : sprites(sprites), texture(texture), scale(scale) {}

    void one(int32_t id, float x, float y, float w, float h, int32_t mag = kLinear, int32_t min = kLinear) const {
        sprites->registerSprite(id, texture, x, y, w, h, kStraightBlend, mag, min, scale);
    }

    void sliced(int32_t id, float x, float y, float w, float h, float left, float top, float right, float bottom,
                int32_t mag = kLinear, int32_t min = kLinear) const {
        sprites->registerNinePatch(id, texture, x, y, w, h, left, top, right, bottom, kStraightBlend, mag, min,
                                   scale);
    }

    void slicedAll(int32_t id, const UiSpriteRectangle& r, float inset) const {
        sliced(id, r.x, r.y, r.width, r.height, inset, inset, inset, inset);
    }

    // Five columns, each three pieces stacked with a third of the height at either end.
    void fiveStackedColumns(const UiSpriteRectangle& r) const {
        const float columnWidth = r.width / 5.0f;
        for (int32_t c = 0; c < 5; ++c) {
            sliced(r.id + 3 * c, r.x + static_cast<float>(c) * columnWidth, r.y, columnWidth, r.height, 0.0f,
                   r.height / 3.0f, 0.0f, r.height / 3.0f);
        }
    }

    // A panel: a three-piece top bar, a three-piece rule below it and five body pieces.
    void panel(const UiSpriteRectangle& r, float topHeight, float ruleHeight, float bodyY, float bodyHeight,
               float edge, float gap, float middle) const {
        sliced(r.id, r.x, r.y, r.width, topHeight, edge, 0.0f, edge, 0.0f);
        sliced(r.id + 3, r.x, r.y + topHeight, r.width, ruleHeight, edge, 0.0f, edge, 0.0f);
        one(r.id + 6, r.x, bodyY, edge, bodyHeight);
        one(r.id + 7, r.x + edge, bodyY, gap, bodyHeight);
        one(r.id + 8, r.x + edge + gap, bodyY, middle, bodyHeight);
        one(r.id + 9, r.x + r.width - gap - edge, bodyY, gap, bodyHeight);
        one(r.id + 10, r.x + r.width - edge, bodyY, edge, bodyHeight);
    }

private:
    SpriteManager* sprites;
    Texture* texture;
    float scale;
};

void registerAtlasEntry(const SpriteWriter& write, const UiSpriteRectangle& r) {
    const int32_t id = r.id;
    const float x = r.x;
    const float y = r.y;
    const float w = r.width;
    const float h = r.height;
    if (isOneOf(id, {44, 53, 62, 98, 303, 518, 527, 546, 884})) {
        write.sliced(id, x, y, w, h, w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f);
    } else if (isOneOf(id, {71, 80, 89})) {
        write.sliced(id, x, y, w, h, w * 0.475f, h * 0.475f, w * 0.475f, h * 0.475f);
    } else if (isOneOf(id, {428, 437, 446, 455, 464, 473, 482, 491, 500, 509})) {
        write.sliced(id, x, y, w, h, w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f);
    } else if (id == 1206) {
        write.sliced(id, x, y, w, h, w * 0.45f, h * 0.45f, w * 0.45f, h * 0.45f);
    } else if (id == 419) {
        write.slicedAll(id, r, 23.0f);
    } else if (isOneOf(id, {537, 1951, 1963, 1972, 1981, 2058})) {
        write.slicedAll(id, r, 8.0f);
    } else if (id == 1159) {
        write.slicedAll(id, r, 9.0f);
    } else if (id == 1177) {
        write.slicedAll(id, r, 15.0f);
    } else if (id == 1186) {
        write.slicedAll(id, r, 18.0f);
    } else if (id == 1195) {
        write.slicedAll(id, r, 21.0f);
    } else if (id == 2076) {
        write.slicedAll(id, r, 4.0f);
    } else if (isOneOf(id, {1150, 2067})) {
        write.slicedAll(id, r, 6.0f);
    } else if (id == 1168) {
        write.slicedAll(id, r, 12.0f);
    } else if (id == 2085) {
        write.slicedAll(id, r, 2.0f);
    } else if (isOneOf(id, {1990, 1999})) {
        write.sliced(id, x, y, w, h, 32.0f, 16.0f, 2.0f, 16.0f);
    } else if (isOneOf(id, {1873, 1882})) {
        write.sliced(id, x, y, w, h, 1.0f, 1.0f, 1.0f, 1.0f, kNearest, kLinear);
    } else if (isOneOf(id, {128, 594, 597, 600, 1215})) {
        write.sliced(id, x, y, w, h, w / 3.0f, 0.0f, w / 3.0f, 0.0f, kNearest, kNearest);
    } else if (id == 273) {
        write.sliced(id, x, y, w, h, 0.0f, w / 2.0f, 0.0f, w / 2.0f);
    } else if (isOneOf(id, {118, 122})) {
        write.one(id, x, y, 6.0f, h, kNearest, kNearest);
        write.one(id + 1, x + 5.0f, y, 3.0f, h, kNearest, kNearest);
        write.one(id + 3, x + 10.0f, y, 3.0f, h, kNearest, kNearest);
        write.one(id + 2, x + 12.0f, y, 6.0f, h, kNearest, kNearest);
    } else if (id == 126) {
        write.one(126, x, y, 8.0f, h, kNearest, kNearest);
        write.one(127, x + 8.0f, y, 12.0f, h, kNearest, kNearest);
    } else if (id == 155) {
        const float columnWidth = w / 3.0f;
        for (int32_t i = 0; i < 3; ++i) {
            const float cx = x + static_cast<float>(i) * columnWidth;
            write.one(id + i, cx, y, columnWidth, 5.0f, kNearest, kNearest);
            write.one(id + 3 + i, cx, y + 5.0f, columnWidth, 4.0f, kNearest, kNearest);
            write.one(id + 6 + i, cx, y + h / 3.0f, columnWidth, h / 3.0f, kNearest, kNearest);
            write.one(id + 9 + i, cx, y + 2.0f * h / 3.0f, columnWidth, 4.0f, kNearest, kNearest);
            write.one(id + 12 + i, cx, y + 2.0f * h / 3.0f + 4.0f, columnWidth, 5.0f, kNearest, kNearest);
        }
    } else if (isOneOf(id, {346, 361, 395})) {
        write.fiveStackedColumns(r);
    } else if (id == 380) {
        write.slicedAll(410, r, 12.0f);
        write.fiveStackedColumns(r);
    } else if (isOneOf(id, {171, 182, 193, 204})) {
        const brelo::ThemeValueTable* theme = brelo::ThemeValueTable::getInstance();
        const float a = theme->getFloat(kPanelEdgeKey);
        const float b = theme->getFloat(kPanelGapKey);
        const float c = theme->getFloat(kPanelMiddleKey);
        write.panel(r, h * 15.0f / 43.0f, h * 2.0f / 43.0f, y + h * 17.0f / 43.0f, h * 26.0f / 43.0f, a, b, c);
    } else if (isOneOf(id, {215, 226, 237, 248})) {
        write.panel(r, 38.0f, 2.0f, y + 40.0f, 50.0f, 38.0f, 2.0f, 24.0f);
    } else {
        write.one(id, x, y, w, h);
    }
}

}  // namespace

void UiTextureLoader::registerSprites(bool brushSprites) {
    if (spritesRegistered) {
        return;
    }
    spritesRegistered = true;
    TextureManager* manager = brelo::GlState::getInstance()->getTextureManager();
    const bool tabletGroup = (brelo::DeviceInformation::getDeviceTypeGroup() & 1) != 0;
    registerAtlasSprites(manager, tabletGroup);
    registerFixedSprites(manager);
    if (brushSprites) {
        registerBrushSprites(manager);
    }
}

void UiTextureLoader::registerAtlasSprites(TextureManager* manager, bool tabletGroup) {
    SpriteManager* sprites = SpriteManager::getInstance();
    const SpriteWriter atlas(sprites, manager->getTexture(kAtlasTexture), textureScale);
    for (const UiSpriteRectangle& entry :
         tabletGroup ? UiSpriteTables::getTabletAtlas() : UiSpriteTables::getPhoneAtlas()) {
        registerAtlasEntry(atlas, entry);
    }
    sprites->setFontBaseSpriteIds(kGlyphSetBases[0], kGlyphSetBases[1], kGlyphSetBases[2], kGlyphSetBases[3],
                                  kGlyphSetBases[4], kGlyphSetBases[5]);
    const SpriteWriter glyphs(sprites, manager->getTexture(kGlyphTexture), textureScale);
    for (const UiSpriteRectangle& glyph : UiSpriteTables::getGlyphs()) {
        glyphs.one(glyph.id, glyph.x, glyph.y, glyph.width, glyph.height);
    }
}

void UiTextureLoader::registerFixedSprites(TextureManager* manager) {
    SpriteManager* sprites = SpriteManager::getInstance();
    const float s = textureScale;
    auto whole = [&](int32_t spriteId, int32_t textureId, float w, float h, int32_t filter) {
        sprites->registerSprite(spriteId, manager->getTexture(textureId), 0.0f, 0.0f, w, h, kStraightBlend, filter,
                                filter, s);
    };
    for (int32_t k = 0; k < 3; ++k) {
        whole(607 + k, 2 + k, 16.0f, 16.0f, kNearest);
    }
    for (int32_t k = 0; k < 4; ++k) {
        whole(844 + k, 6 + k, 100.0f, 100.0f, kLinear);
    }
    // Fixed-size pictures shown at their own pixels in every tier.
    whole(850, 12, 180.0f / s, 180.0f / s, kLinear);
    whole(851, 13, 80.0f / s, 80.0f / s, kLinear);
    whole(852, 14, 80.0f / s, 80.0f / s, kLinear);
    whole(1073, 19, 424.0f, 110.0f, kLinear);
    const SpriteWriter parts2(sprites, manager->getTexture(20), s);
    for (const UiSpriteRectangle& entry : kParts2) {
        parts2.one(entry.id, entry.x, entry.y, entry.width, entry.height);
    }
    whole(1081, 25, 76.0f, 300.0f, kLinear);
    whole(1082, 26, 141.0f, 172.0f, kLinear);
    sprites->registerSpriteGrid(1226, manager->getTexture(83), 0.0f, 0.0f, 1292.0f, 1460.0f, 4, 6, 24, 4.0f,
                                kStraightBlend, kLinear, kLinear, 1.0f);
}

void UiTextureLoader::registerBrushSprites(TextureManager* manager) {
    SpriteManager* sprites = SpriteManager::getInstance();
    auto tip = [&](int32_t spriteId, int32_t textureId, float side, int32_t blend, int32_t mag, int32_t min) {
        sprites->registerSprite(spriteId, manager->getTexture(textureId), 0.0f, 0.0f, side, side, blend, mag, min,
                                1.0f);
    };
    tip(610, 203, 128.0f, kStraightBlend, kLinear, kLinearMipmapLinear);
    tip(611, 204, 256.0f, kStraightBlend, kNearest, kNearest);
    for (int32_t k = 0; k < 16; ++k) {
        tip(612 + k, 205 + k, 128.0f, kStraightBlend, kLinear, kLinearMipmapLinear);
    }
    for (int32_t spriteId = 628; spriteId <= 749; ++spriteId) {
        if (spriteId != kSkippedBrushSprite) {
            tip(spriteId, spriteId - 628 + 221, 256.0f, kStraightBlend, kLinear, kLinearMipmapLinear);
        }
    }
    for (int32_t spriteId = 750; spriteId <= 843; ++spriteId) {
        const int32_t textureId = spriteId - 750 + 343;
        int32_t size = 0;
        bool premultiplied = false;
        if (brushTextureSizeSource != nullptr &&
            brushTextureSizeSource->findBrushTextureSize(textureId, &size, &premultiplied)) {
            tip(spriteId, textureId, static_cast<float>(size), premultiplied ? kPremultipliedBlend : kStraightBlend,
                kLinear, kLinearMipmapLinear);
            continue;
        }
        Texture* texture = manager->getTexture(textureId);
        if (texture == nullptr) {
            std::fprintf(stderr, "registerSprites: brush sprite %d has no texture %d.\n", spriteId, textureId);
            continue;
        }
        try {
            size = static_cast<int32_t>(texture->getWidth());
        } catch (const brelo::Exception& e) {
            // A tip whose picture cannot be read used to end the start-up step here and leave
            // every later tip without a sprite; it now stays empty alone, as 660 does.
            std::fprintf(stderr, "registerSprites: brush sprite %d stays empty: %s\n", spriteId,
                         e.getMessage().toUtf8().c_str());
            continue;
        }
        const int32_t mode = texture->getColorTreatment();
        const bool premultipliedMode = mode == Texture::None || mode == Texture::Premultiply;
        tip(spriteId, textureId, static_cast<float>(size), premultipliedMode ? kPremultipliedBlend : kStraightBlend,
            kLinear, kLinearMipmapLinear);
    }
}

}  // namespace veskpaint

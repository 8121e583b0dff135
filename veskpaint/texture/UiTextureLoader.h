#pragma once

#include <cstdint>
#include <map>

#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {
class Texture;
class TextureManager;
}  // namespace brelo

namespace veskpaint {

class BrushTextureSizeSource;

// The one table of the application's own pictures: it gives every interface, brush, paper,
// blur, pattern and sample picture its fixed texture id, picks the resolution tier of the
// interface pictures from the display, and cuts the sprite table from those textures.
// Registering records names and parameters only; a picture loads on first use.
class UiTextureLoader {
public:
    // Texture ids 0..436.
    static constexpr int32_t kTextureIdCount = 437;
    static constexpr int32_t kFirstPatternTextureId = 27;
    static constexpr int32_t kPatternKindCount = 10;
    static constexpr int32_t kPatternSizeCount = 5;
    static constexpr int32_t kNoisePatternKind = 9;

    struct Tier {
        float textureScale;
        // Appended to a tier picture's base name before ".png".
        const char32_t* suffix;
        bool isSuper;
    };

    UiTextureLoader(const UiTextureLoader&) = delete;
    UiTextureLoader& operator=(const UiTextureLoader&) = delete;
    ~UiTextureLoader();

    static UiTextureLoader* getInstance();
    static void destroyInstance();

    // The GL state's texture manager must be sized for kTextureIdCount ids.
    void registerTextures(bool uiTextures, bool brushTextures);
    // Once per process; after registerTextures with the interface pictures.
    void registerSprites(bool brushSprites);

    // Loads "pattern_<kind>_<size>.png" into out (rows bottom-up, as CPU images keep them)
    // when both indices are in range; otherwise out stays untouched.
    static void loadPatternImage(int32_t sizeIndex, int32_t kindIndex, brelo::PlainImageInner<true>* out);
    // The pattern textures' ids and file names; ids the map holds already are kept.
    static void collectPatternTextureNames(std::map<int32_t, brelo::String>* names);

    // tabletGroup: the device type group marks a large-screen device.
    static Tier chooseTier(bool tabletGroup, float screenScale, int32_t maxTextureSize);

    float getTextureScale() const { return textureScale; }
    bool getSpritesRegistered() const { return spritesRegistered; }
    // The built-in brush tables' tip sizes, which spare the start-up an image load per tip;
    // without it every tip of ids 343..436 is measured from its image.
    void setBrushTextureSizeSource(const BrushTextureSizeSource* source) { brushTextureSizeSource = source; }

private:
    UiTextureLoader() = default;

    void registerTierTextures(brelo::TextureManager* manager);
    void registerBrushTextures(brelo::TextureManager* manager);
    void registerAtlasSprites(brelo::TextureManager* manager, bool tabletGroup);
    void registerFixedSprites(brelo::TextureManager* manager);
    void registerBrushSprites(brelo::TextureManager* manager);

    bool spritesRegistered = false;
    float textureScale = 0.0f;
    const BrushTextureSizeSource* brushTextureSizeSource = nullptr;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <span>

namespace veskpaint {

// One sprite's rectangle of an atlas, in points from the atlas's top left corner.
struct UiSpriteRectangle {
    int32_t id;
    float x;
    float y;
    float width;
    float height;
};

// The rectangles of the shipped atlas pictures, written by tools/uitextures with them: the
// phone and tablet UI atlases (same ids in the same order) and the bitmap-font glyphs.
class UiSpriteTables {
public:
    static constexpr int32_t kAtlasEntryCount = 707;
    static constexpr int32_t kGlyphEntryCount = 582;

    static std::span<const UiSpriteRectangle> getPhoneAtlas();
    static std::span<const UiSpriteRectangle> getTabletAtlas();
    static std::span<const UiSpriteRectangle> getGlyphs();
};

}  // namespace veskpaint

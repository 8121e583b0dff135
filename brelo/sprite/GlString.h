#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/component/Component.h"
#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"

namespace brelo {

struct SpriteInfo;

// A short line of text drawn with a bitmap font whose glyphs are sprites of one texture,
// as one triangle strip.
class GlString : public Component {
public:
    // The theme's integer key of the default font kind.
    static constexpr int kThemeFontKindKey = 1;
    static constexpr char32_t kFirstPrintable = 32;
    static constexpr char32_t kLastPrintable = 126;
    static constexpr char32_t kDegreeSign = 176;
    static constexpr char32_t kInfinitySign = 8734;
    static constexpr int32_t kDegreeGlyph = 95;
    static constexpr int32_t kInfinityGlyph = 96;
    // 0.9 x 0.9 as the float product, then one half.
    static constexpr float kOpticalHeightFactor = 0.80999994f;

    GlString();
    explicit GlString(const String& text);
    GlString(const String& text, int32_t fontKind);
    explicit GlString(int32_t fontKind);
    ~GlString() override;

    // Each rebuilds the glyphs, keeps the scale and sizes the component to scale x the
    // text's natural size.
    void setText(const String& text);
    void setTextWithFont(const String& text, int32_t fontKind);
    void setTextAscii(const char* text);
    void setTextAsciiWithFont(const std::string& text, int32_t fontKind);

    // Returns the new width.
    float setScale(float value);
    float getScale() const { return scale; }
    void setMagFilter(int32_t value) { magFilter = value; }
    int32_t getFontKind() const { return fontKind; }
    // One colour for the whole text; null is opaque white.
    void setColor(const Color& color);
    void setColor(const Color* color);
    // One colour per glyph; the last colour serves glyphs beyond the list.
    void setGlyphColors(const std::vector<Color>& colors);
    float getHalfGlyphHeight() const;
    int32_t getGlyphCount() const { return static_cast<int32_t>(glyphs.size()); }
    Vector getNaturalSize() const { return {naturalWidth, naturalHeight}; }

    // The size of the text in the theme's font, without building it.
    static Vector measureText(const String& text);
    static float measureTextWidth(const String& text);
    // The glyph sprite id of a character in a font whose glyphs start at baseId.
    static int32_t getGlyphSpriteId(int32_t baseId, char32_t character);

    void drawCore() override;

private:
    void setGlyphs(std::vector<SpriteInfo*> list, int32_t length);
    void rebuildGeometry();

    std::vector<SpriteInfo*> glyphs;
    int32_t textLength = 0;
    float naturalWidth = 0.0f;
    float naturalHeight = 0.0f;
    float scale = 1.0f;
    int32_t fontKind = 0;
    int32_t magFilter = 1;
    int32_t minFilter = 0;
    std::vector<Vector> positions;
    std::vector<Vector> texCoords;
    bool needsRebuild = false;
    bool isSingleColor = true;
    Color color{255, 255, 255, 255};
    std::vector<Color> glyphColors;
};

}  // namespace brelo

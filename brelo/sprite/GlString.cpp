#include "brelo/sprite/GlString.h"

#include <algorithm>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/sprite/SpriteDrawing.h"

namespace brelo {

namespace {

constexpr Color kGlStringWhite(255, 255, 255, 255);

int32_t themeFontKind() { return ThemeValueTable::getInstance()->getInt(GlString::kThemeFontKindKey); }

// The glyphs of a font for each unit of a text; units without a table entry are skipped.
// A font kind without glyphs registered gives none: its base id is no sprite of the font.
template <typename Units, typename Map>
std::vector<SpriteInfo*> collectGlyphs(int32_t fontKind, const Units& units, Map mapToSpriteId) {
    std::vector<SpriteInfo*> list;
    if (units.empty()) {
        return list;
    }
    SpriteManager* table = SpriteManager::getInstance();
    const int32_t baseId = table->getFontBaseSpriteId(fontKind);
    if (baseId < 0) {
        return list;
    }
    list.reserve(units.size());
    for (auto unit : units) {
        SpriteInfo* info = table->getSpriteInfo(mapToSpriteId(baseId, unit));
        if (info != nullptr) {
            list.push_back(info);
        }
    }
    return list;
}

std::vector<SpriteInfo*> glyphsOfText(int32_t fontKind, const String& text) {
    return collectGlyphs(fontKind, text,
                         [](int32_t baseId, char32_t c) { return GlString::getGlyphSpriteId(baseId, c); });
}

std::vector<SpriteInfo*> glyphsOfBytes(int32_t fontKind, const std::string& text) {
    return collectGlyphs(fontKind, text, [](int32_t baseId, char c) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= GlString::kFirstPrintable && byte <= GlString::kLastPrintable) {
            return baseId + static_cast<int32_t>(byte - GlString::kFirstPrintable);
        }
        return baseId;
    });
}

Vector naturalSizeOf(const std::vector<SpriteInfo*>& list) {
    Vector size;
    for (const SpriteInfo* info : list) {
        size.x += info->width;
        size.y = std::max(size.y, info->height);
    }
    return size;
}

}  // namespace

int32_t GlString::getGlyphSpriteId(int32_t baseId, char32_t character) {
    if (character >= kFirstPrintable && character <= kLastPrintable) {
        return baseId + static_cast<int32_t>(character - kFirstPrintable);
    }
    if (character == kDegreeSign) {
        return baseId + kDegreeGlyph;
    }
    if (character == kInfinitySign) {
        return baseId + kInfinityGlyph;
    }
    return baseId;
}

GlString::GlString() : GlString(String(), themeFontKind()) {}

GlString::GlString(const String& text) : GlString(text, themeFontKind()) {}

GlString::GlString(int32_t kind) : GlString(String(), kind) {}

GlString::GlString(const String& text, int32_t kind) { setTextWithFont(text, kind); }

GlString::~GlString() = default;

void GlString::setText(const String& text) { setTextWithFont(text, fontKind); }

void GlString::setTextWithFont(const String& text, int32_t kind) {
    fontKind = kind;
    setGlyphs(glyphsOfText(kind, text), static_cast<int32_t>(text.size()));
}

void GlString::setTextAscii(const char* text) {
    setTextAsciiWithFont(text == nullptr ? std::string() : text, fontKind);
}

void GlString::setTextAsciiWithFont(const std::string& text, int32_t kind) {
    fontKind = kind;
    setGlyphs(glyphsOfBytes(kind, text), static_cast<int32_t>(text.size()));
}

void GlString::setGlyphs(std::vector<SpriteInfo*> list, int32_t length) {
    glyphs = std::move(list);
    textLength = length;
    const Vector natural = naturalSizeOf(glyphs);
    naturalWidth = natural.x;
    naturalHeight = natural.y;
    if (!glyphs.empty()) {
        magFilter = glyphs.back()->magFilter;
        minFilter = glyphs.back()->minFilter;
    }
    needsRebuild = true;
    setSize(scale * naturalWidth, scale * naturalHeight, false);
}

float GlString::setScale(float value) {
    scale = value;
    setSize(scale * naturalWidth, scale * naturalHeight, false);
    return getWidth();
}

void GlString::setColor(const Color& value) {
    color = value;
    isSingleColor = true;
}

void GlString::setColor(const Color* value) { setColor(value == nullptr ? kGlStringWhite : *value); }

void GlString::setGlyphColors(const std::vector<Color>& colors) {
    glyphColors = colors;
    isSingleColor = false;
}

float GlString::getHalfGlyphHeight() const { return getHeight() * kOpticalHeightFactor * 0.5f; }

Vector GlString::measureText(const String& text) { return naturalSizeOf(glyphsOfText(themeFontKind(), text)); }

float GlString::measureTextWidth(const String& text) { return measureText(text).x; }

void GlString::rebuildGeometry() {
    positions.clear();
    texCoords.clear();
    float x = 0.0f;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const SpriteInfo& info = *glyphs[k];
        const SpriteTexCoords coords = SpriteTexCoords::of(info);
        const float right = x + info.width;
        const Vector quad[4] = {{x, info.height}, {right, info.height}, {x, 0.0f}, {right, 0.0f}};
        const Vector quadCoords[4] = {{coords.left, coords.bottom},
                                      {coords.right, coords.bottom},
                                      {coords.left, coords.top},
                                      {coords.right, coords.top}};
        if (k > 0) {
            // Two degenerate triangles join this quad to the previous one in the one strip.
            positions.push_back(positions.back());
            texCoords.push_back(texCoords.back());
            positions.push_back(quad[0]);
            texCoords.push_back(quadCoords[0]);
        }
        positions.insert(positions.end(), quad, quad + 4);
        texCoords.insert(texCoords.end(), quadCoords, quadCoords + 4);
        x = right;
    }
    needsRebuild = false;
}

void GlString::drawCore() {
    if (!isVisible() || glyphs.empty()) {
        return;
    }
    if (needsRebuild) {
        rebuildGeometry();
    }
    const SpriteInfo& first = *glyphs.front();
    Texture* texture = first.texture;
    if (texture == nullptr) {
        return;
    }
    BlendScope blend(getSpriteBlendConfiguration(first.blendType));
    TextureScope textureScope(texture, 0, Texture::Sample);
    TextureParameterScope parameterScope(texture, getSpriteParameterMap(texture, magFilter, minFilter));
    MatrixStackScope matrixScope;
    GlState* gl = GlState::getInstance();
    MatrixStack* stack = gl->getMatrixStack();
    stack->translate(getX(), getY());
    stack->rotate(getRotation());
    stack->translate(getPivotX(), getPivotY());
    stack->scale(scale, scale);
    const auto count = static_cast<int32_t>(positions.size());
    if (isSingleColor) {
        gl->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, positions.data(), texCoords.data(), count,
                                          multiplyAlpha(color, getAlpha()));
        return;
    }
    std::vector<Color> colors;
    colors.reserve(positions.size());
    auto glyphColor = [this](size_t k) {
        if (glyphColors.empty()) {
            return multiplyAlpha(kGlStringWhite, getAlpha());
        }
        return multiplyAlpha(glyphColors[std::min(k, glyphColors.size() - 1)], getAlpha());
    };
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const Color c = glyphColor(k);
        if (k > 0) {
            colors.push_back(colors.back());
            colors.push_back(c);
        }
        colors.insert(colors.end(), 4, c);
    }
    gl->drawTexturedVerticesWithColors(GlState::kModeTriangleStrip, positions.data(), colors.data(), texCoords.data(),
                                       count);
}

}  // namespace brelo

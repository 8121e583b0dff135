#pragma once

#include <cstdint>
#include <memory>

#include "brelo/image/PlainImageInner.h"
#include "brelo/ui/control/ImageBox.h"

namespace brelo {

class Component;
class Rectangle;
class Texture;

// An image box whose background and image are cut twice: to the box's own rectangle, and
// to the rounded outline of an ancestor, the clip component, whose outline is the alpha of a
// nine-piece frame stretched over it. Hit testing follows the clip component. The image can
// be shown turned by quarter turns.
class RoundImageBox : public ImageBox {
public:
    // The frame's nine sprites follow each other from this id, row by row, as adjacent
    // pieces of one image.
    static constexpr int32_t kFrameFirstSpriteId = 1206;
    static constexpr int32_t kFrameStripVertexCount = 22;
    static constexpr int32_t kMaskSize = 8;
    static constexpr uint64_t kMaskShaderId = 0xFC00C6;
    // Set for images whose colours are not premultiplied: the frame then scales alpha only.
    static constexpr uint64_t kStraightAlphaShaderBit = 1ULL << 28;
    static constexpr int32_t kWrapRepeat = 6;
    static constexpr int kNoBackgroundSprite = -1;

    RoundImageBox(Texture* image, bool ownsImage);
    ~RoundImageBox() override;

    // Only an ancestor of the box is taken; anything else clears the clip component.
    void setClipComponent(Component* component);
    Component* getClipComponent() const { return clipComponent; }
    void setHitTestsClipOnly(bool value) { hitTestsClipOnly = value; }
    bool getHitTestsClipOnly() const { return hitTestsClipOnly; }
    // Top, right, bottom and left band widths of the frame.
    const float* getFrameInsets() const { return frameInsets; }
    const PlainImageInner<true>& getMaskImage() const { return *maskImage; }
    Texture* getMaskTexture() const { return maskTexture.get(); }

    // Draws texture through the frame over the quad's rectangle and through the rectangle
    // mask of maskSize at origin turned by angle degrees.
    void drawMasked(const Vector quad[4], const Vector& origin, const Vector& textureSize, const Vector& maskSize,
                    float angle, Texture* texture, bool flipped, bool premultiplied, float alpha, float insetScale);
    // Fills the triangle strip of a nine-piece frame over rect; insets are top, right,
    // bottom, left. Returns the vertex count.
    static int buildFrameStrip(int32_t firstSpriteId, Vector texCoords[kFrameStripVertexCount],
                               Vector positions[kFrameStripVertexCount], const Rectangle& rect,
                               const float insets[4]);
    // Corners in the order (left, top), (left, bottom), (right, top), (right, bottom); null
    // for a sprite without table entry.
    static Texture* getSpriteTextureCoordinates(int32_t spriteId, Vector texCoords[4], Vector* centre);
    static int32_t getFrameBlendType();

    bool containsPoint(const Vector& point) const override;
    bool containsRelativePoint(const Vector& offset) const override;
    void drawTileTexture() override;
    void drawImage() override;
    // The round box shows neither a pressed state nor a slash.
    void drawPressedOverlay() override {}
    void drawSlash() override {}

    // Owners assign these directly.
    int imageQuarterTurns = 0;
    int backgroundSpriteId = kNoBackgroundSprite;

private:
    struct Placement {
        Vector position;
        float rotation = 0.0f;
        Vector targetSize;
    };
    Placement beginMaskedDrawing() const;
    void drawPlaced(const Placement& placement, const Vector& origin, const Vector& textureSize,
                    const Vector& maskSize, float angle, Texture* texture);

    float frameInsets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Component* clipComponent = nullptr;
    // The texture reads these pixels when first used; declared after them, it is destroyed first.
    std::unique_ptr<PlainImageInner<true>> maskImage;
    std::unique_ptr<Texture> maskTexture;
    bool hitTestsClipOnly = true;
};

}  // namespace brelo

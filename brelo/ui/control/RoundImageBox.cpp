#include "brelo/ui/control/RoundImageBox.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/shader/MaskShader.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/sprite/TileTexture.h"

namespace brelo {

namespace {

constexpr float kRoundBoxQuarterTurn = 90.0f;
// The mask's rectangle covers its texels 1..6 of 8; the transparent ring and the clamped
// edge give alpha 0 beyond it.
constexpr float kRoundBoxMaskInnerScale = 0.75f;
constexpr int kRoundBoxQuarterTurnCount = 4;

bool roundBoxHasArea(const Vector& size) {
    return size.x > 0.0f && size.y > 0.0f;
}

}  // namespace

RoundImageBox::RoundImageBox(Texture* image, bool ownsImage) : ImageBox(image, ownsImage) {
    if (const SpriteInfo* corner = SpriteManager::getInstance()->getSpriteInfo(kFrameFirstSpriteId)) {
        frameInsets[0] = corner->height;
        frameInsets[1] = corner->width;
        frameInsets[2] = corner->height;
        frameInsets[3] = corner->width;
    }
    maskImage = std::make_unique<PlainImageInner<true>>(kMaskSize, kMaskSize, PixelDataFormat::RGBA8bit);
    maskImage->fillRgba(255, 255, 255, 255);
    uint8_t* pixels = maskImage->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    for (int y = 0; y < kMaskSize; ++y) {
        for (int x = 0; x < kMaskSize; ++x) {
            if (x == 0 || y == 0 || x == kMaskSize - 1 || y == kMaskSize - 1) {
                pixels[(y * kMaskSize + x) * PlainImageInnerBase::kBytesPerPixel + 3] = 0;
            }
        }
    }
    maskTexture = GlState::getInstance()->getTextureManager()->createPixelTexture(
        pixels, Vector(static_cast<float>(kMaskSize), static_cast<float>(kMaskSize)));
}

RoundImageBox::~RoundImageBox() = default;

void RoundImageBox::setClipComponent(Component* component) {
    if (component == clipComponent) {
        return;
    }
    clipComponent = component != nullptr && isDescendantOf(component) ? component : nullptr;
}

// The frame.

Texture* RoundImageBox::getSpriteTextureCoordinates(int32_t spriteId, Vector texCoords[4], Vector* centre) {
    const SpriteInfo* info = SpriteManager::getInstance()->getSpriteInfo(spriteId);
    if (info == nullptr) {
        return nullptr;
    }
    const SpriteTexCoords coords = SpriteTexCoords::of(*info);
    texCoords[0] = Vector(coords.left, coords.top);
    texCoords[1] = Vector(coords.left, coords.bottom);
    texCoords[2] = Vector(coords.right, coords.top);
    texCoords[3] = Vector(coords.right, coords.bottom);
    if (centre != nullptr) {
        *centre = Vector((coords.left + coords.right) * 0.5f, (coords.top + coords.bottom) * 0.5f);
    }
    return info->texture;
}

int32_t RoundImageBox::getFrameBlendType() {
    const SpriteInfo* info = SpriteManager::getInstance()->getSpriteInfo(kFrameFirstSpriteId);
    return info != nullptr ? info->blendType : 0;
}

int RoundImageBox::buildFrameStrip(int32_t firstSpriteId, Vector texCoords[kFrameStripVertexCount],
                                   Vector positions[kFrameStripVertexCount], const Rectangle& rect,
                                   const float insets[4]) {
    constexpr int kPieces = 9;
    Vector c[kPieces][4];
    for (int k = 0; k < kPieces; ++k) {
        getSpriteTextureCoordinates(firstSpriteId + k, c[k], nullptr);
    }
    const float x0 = rect.x;
    const float x1 = rect.x + insets[3];
    const float x2 = rect.x + rect.width - insets[1];
    const float x3 = rect.x + rect.width;
    const float y0 = rect.y;
    const float y1 = rect.y + insets[0];
    const float y2 = rect.y + rect.height - insets[2];
    const float y3 = rect.y + rect.height;
    struct StripVertex {
        float x;
        float y;
        int piece;
        int corner;
    };
    // Top row left to right, the right band, the centre, the left band, then the bottom row;
    // the two turns between bands add triangles without area.
    const StripVertex strip[kFrameStripVertexCount] = {
        {x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x2, y0, 2, 0}, {x2, y1, 2, 1},
        {x3, y0, 2, 2}, {x3, y1, 2, 3}, {x3, y2, 5, 3}, {x2, y1, 5, 0}, {x2, y2, 5, 1}, {x1, y1, 4, 0},
        {x1, y2, 4, 1}, {x0, y1, 3, 0}, {x0, y2, 3, 1}, {x0, y3, 6, 1}, {x1, y2, 7, 0}, {x1, y3, 7, 1},
        {x2, y2, 8, 0}, {x2, y3, 8, 1}, {x3, y2, 8, 2}, {x3, y3, 8, 3},
    };
    for (int i = 0; i < kFrameStripVertexCount; ++i) {
        positions[i] = Vector(strip[i].x, strip[i].y);
        texCoords[i] = c[strip[i].piece][strip[i].corner];
    }
    return kFrameStripVertexCount;
}

// Drawing.

void RoundImageBox::drawMasked(const Vector quad[4], const Vector& origin, const Vector& textureSize,
                               const Vector& maskSize, float angle, Texture* texture, bool flipped,
                               bool premultiplied, float alpha, float insetScale) {
    // A texture or mask without area has no texel scale.
    if (texture == nullptr || !roundBoxHasArea(textureSize) || !roundBoxHasArea(maskSize)) {
        return;
    }
    Vector frameCoords[4];
    Texture* frameTexture = getSpriteTextureCoordinates(kFrameFirstSpriteId, frameCoords, nullptr);
    // Without the frame there is no outline to cut by.
    if (frameTexture == nullptr) {
        return;
    }
    GlState* gl = GlState::getInstance();
    const uint64_t shaderBits = kMaskShaderId | (premultiplied ? 0 : kStraightAlphaShaderBit);
    auto* shader = gl->getShaderManager()->getShaderAs<MaskShader>(ShaderId::fromValue(shaderBits));
    const TextureParameterMap nearestClamped(ImageBox::kFilterNearest, ImageBox::kFilterNearest,
                                             ImageBox::kWrapClampToEdge, ImageBox::kWrapClampToEdge);
    TextureParameterScope maskParameters(maskTexture.get(), nearestClamped);
    TextureParameterScope frameParameters(frameTexture, nearestClamped);

    Matrix textureMatrix;
    textureMatrix.translate(-origin.x, -origin.y);
    textureMatrix.rotate(-angle);
    textureMatrix.scale(1.0f / textureSize.x, 1.0f / textureSize.y);
    if (flipped) {
        textureMatrix.scale(1.0f, -1.0f);
        textureMatrix.translate(0.0f, 1.0f);
    }
    Matrix maskMatrix;
    maskMatrix.translate(-origin.x, -origin.y);
    maskMatrix.rotate(-angle);
    maskMatrix.scale(1.0f / maskSize.x, 1.0f / maskSize.y);
    maskMatrix.translate(-0.5f, -0.5f);
    maskMatrix.scale(kRoundBoxMaskInnerScale, kRoundBoxMaskInnerScale);
    maskMatrix.translate(0.5f, 0.5f);

    const float left = std::min(quad[0].x, quad[3].x);
    const float top = std::min(quad[0].y, quad[3].y);
    const Rectangle frame(left, top, std::fabs(quad[3].x - quad[0].x), std::fabs(quad[3].y - quad[0].y));
    const float insets[4] = {frameInsets[0] * insetScale, frameInsets[1] * insetScale, frameInsets[2] * insetScale,
                             frameInsets[3] * insetScale};
    Vector positions[kFrameStripVertexCount];
    Vector frameTexCoords[kFrameStripVertexCount];
    const int count = buildFrameStrip(kFrameFirstSpriteId, frameTexCoords, positions, frame, insets);
    Vector texCoords[kFrameStripVertexCount];
    Vector maskCoords[kFrameStripVertexCount];
    for (int i = 0; i < count; ++i) {
        texCoords[i] = textureMatrix.transformPoint(positions[i]);
        maskCoords[i] = maskMatrix.transformPoint(positions[i]);
    }
    shader->drawArrays(GlState::kModeTriangleStrip, positions, texture, texCoords, frameTexture, frameTexCoords,
                       maskTexture.get(), maskCoords, count, alpha, premultiplied);
}

RoundImageBox::Placement RoundImageBox::beginMaskedDrawing() const {
    Placement placement;
    // Without a clip component the box is its own outline.
    if (clipComponent == nullptr) {
        placement.targetSize = getSize();
        return placement;
    }
    placement.targetSize = clipComponent->getSize();
    getPositionInAncestor(placement.position, clipComponent, &placement.rotation, true);
    return placement;
}

void RoundImageBox::drawPlaced(const Placement& placement, const Vector& origin, const Vector& textureSize,
                               const Vector& maskSize, float angle, Texture* texture) {
    GlState* gl = GlState::getInstance();
    MatrixStackScope matrixScope;
    // From the clip component's frame into the box's: undo the turn, then the offset.
    gl->getMatrixStack()->rotate(-placement.rotation);
    gl->getMatrixStack()->translate(-placement.position.x, -placement.position.y);
    const Vector s = placement.targetSize;
    const Vector quad[4] = {{0.0f, 0.0f}, {0.0f, s.y}, {s.x, 0.0f}, {s.x, s.y}};
    const bool premultiplied = texture->getColorTreatment() == kPremultipliedImage;
    BlendScope blend(BlendConfiguration::createForType(premultiplied ? kPremultipliedBlendType : kStraightBlendType));
    drawMasked(quad, origin, textureSize, maskSize, angle, texture, isTextureFlipped, premultiplied, getAlpha(), 1.0f);
}

void RoundImageBox::drawTileTexture() {
    Texture* texture = nullptr;
    Vector textureSize;
    TextureParameterMap parameters;
    TileTexture* tile = getTileTexture();
    if (tile != nullptr && tile->getTexture() != nullptr) {
        texture = tile->getTexture();
        parameters = TextureParameterMap(tile->magFilter, tile->minFilter, kWrapRepeat, kWrapRepeat);
        const float screenScale = GlState::getInstance()->getScreenScale();
        textureSize = texture->getSize() * (1.0f / screenScale);
    } else {
        if (backgroundSpriteId == kNoBackgroundSprite) {
            return;
        }
        const SpriteInfo* info = SpriteManager::getInstance()->getSpriteInfo(backgroundSpriteId);
        if (info == nullptr || info->texture == nullptr) {
            return;
        }
        texture = info->texture;
        parameters = TextureParameterMap(kFilterNearest, kFilterNearest, kWrapClampToEdge, kWrapClampToEdge);
        textureSize = getSize();
    }
    TextureParameterScope parameterScope(texture, parameters);
    const Placement placement = beginMaskedDrawing();
    drawPlaced(placement, placement.position, textureSize, getSize(), placement.rotation, texture);
}

void RoundImageBox::drawImage() {
    Texture* image = getTexture();
    if (image == nullptr || isContentHidden()) {
        return;
    }
    TextureParameterScope parameterScope(image, TextureParameterMap(getMagnificationFilter(), getMinificationFilter(),
                                                                    kWrapClampToEdge, kWrapClampToEdge));
    const Placement placement = beginMaskedDrawing();
    const Vector b = getSize();
    const int turns = ((imageQuarterTurns % kRoundBoxQuarterTurnCount) + kRoundBoxQuarterTurnCount) %
                      kRoundBoxQuarterTurnCount;
    // The corner of the box where the turned image starts.
    const Vector corners[kRoundBoxQuarterTurnCount] = {{0.0f, 0.0f}, {b.x, 0.0f}, {b.x, b.y}, {0.0f, b.y}};
    const Vector o = corners[turns];
    const Vector origin = placement.position + turnedByDegrees(o, placement.rotation);
    const Vector size = turns % 2 == 1 ? Vector(b.y, b.x) : b;
    drawPlaced(placement, origin, size, size, static_cast<float>(turns) * kRoundBoxQuarterTurn + placement.rotation,
               image);
}

// Hit testing.

bool RoundImageBox::containsRelativePoint(const Vector& offset) const {
    if (clipComponent == nullptr) {
        return ImageBox::containsRelativePoint(offset);
    }
    Vector position;
    getPositionInAncestor(position, clipComponent, nullptr, true);
    if (!clipComponent->containsRelativePoint(offset + position)) {
        return false;
    }
    return hitTestsClipOnly || ImageBox::containsRelativePoint(offset);
}

bool RoundImageBox::containsPoint(const Vector& point) const {
    if (clipComponent == nullptr) {
        return ImageBox::containsPoint(point);
    }
    Vector position;
    getPositionInAncestor(position, clipComponent, nullptr, true);
    if (!clipComponent->containsPoint(point + (position - getPosition()) + clipComponent->getPosition())) {
        return false;
    }
    return hitTestsClipOnly || ImageBox::containsPoint(point);
}

}  // namespace brelo

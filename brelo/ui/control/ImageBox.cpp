#include "brelo/ui/control/ImageBox.h"

#include <cmath>
#include <memory>

#include "brelo/component/UiBlendScope.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/CorrectVertexScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/LineWidthScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/sprite/TileTexture.h"
#include "brelo/ui/control/ImageBoxEventListener.h"

namespace brelo {

namespace {

constexpr int32_t kSlashVertexCorrection = 2;

uint8_t imageBoxAlpha(uint8_t alpha, float factor) {
    return static_cast<uint8_t>(std::trunc(static_cast<float>(alpha) * factor));
}

const Vector kImageBoxUnitQuad[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
const Vector kImageBoxFlippedTexCoords[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};

}  // namespace

ImageBox::ImageBox(int32_t id, const Vector& textureSize, TextureEventListener* imageSource) : Control(id) {
    if (imageSource != nullptr) {
        std::unique_ptr<Texture> texture =
            GlState::getInstance()->getTextureManager()->createCustomTexture(textureSize, imageSource, false);
        image = texture.release();
    }
}

ImageBox::ImageBox(Texture* image, bool ownsImage) : ownsImage(ownsImage), image(image) {}

ImageBox::~ImageBox() {
    tileTexture.reset();
    if (ownsImage) {
        delete image;
    }
    image = nullptr;
}

void ImageBox::setImage(Texture* value) {
    if (value == image) {
        return;
    }
    if (image != nullptr && ownsImage) {
        delete image;
    }
    image = value;
}

// Drawing.

void ImageBox::setTileTexture(Texture* texture, int32_t blendType, int32_t minFilter, int32_t magFilter) {
    if (!tileTexture) {
        if (texture == nullptr) {
            return;
        }
        tileTexture = std::make_unique<TileTexture>(texture);
        tileTexture->setAlpha(getAlpha());
        tileTexture->setView(getView());
        setNeedsLayout(true);
    } else if (texture == nullptr) {
        tileTexture.reset();
        return;
    } else if (texture != tileTexture->getTexture()) {
        tileTexture->setTexture(texture);
    }
    tileTexture->blendType = blendType;
    tileTexture->minFilter = minFilter;
    tileTexture->magFilter = magFilter;
}

void ImageBox::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    Control::setView(view);
    if (tileTexture) {
        tileTexture->setView(view);
    }
    if (pressedOverlaySprite) {
        pressedOverlaySprite->setView(view);
    }
}

void ImageBox::setTextureValue(int32_t value) {
    if (image != nullptr) {
        image->setValue(value);
    }
}

void ImageBox::setPressedOverlaySprite(int32_t spriteId) {
    if (spriteId == -1) {
        pressedOverlaySprite.reset();
        return;
    }
    pressedOverlaySprite = std::make_unique<Sprite>(spriteId);
    pressedOverlaySprite->setView(getView());
    pressedOverlaySprite->setAlpha(getAlpha());
}

void ImageBox::setAlpha(float value) {
    if (value == getAlpha()) {
        return;
    }
    Control::setAlpha(value);
    if (tileTexture) {
        tileTexture->setAlpha(value);
    }
    if (pressedOverlaySprite) {
        pressedOverlaySprite->setAlpha(value);
    }
}

void ImageBox::layoutSubComponents() {
    Control::layoutSubComponents();
    if (tileTexture) {
        tileTexture->setSize(getContentSize(), true);
    }
}

void ImageBox::drawContent() {
    drawTileTexture();
    drawImage();
    drawSlash();
    drawPressedOverlay();
}

void ImageBox::drawTileTexture() {
    if (tileTexture) {
        tileTexture->drawWithCache();
    }
}

void ImageBox::drawImage() {
    if (image == nullptr || isContentHidden()) {
        return;
    }
    GlState* gl = GlState::getInstance();
    MatrixStackScope matrixScope;
    gl->getMatrixStack()->scale(getWidth(), getHeight());
    BlendScope blend(BlendConfiguration::createForType(
        image->getColorTreatment() == kPremultipliedImage ? kPremultipliedBlendType : kStraightBlendType));
    TextureScope textureScope(image, 0, Texture::Sample);
    TextureParameterScope parameters(
        image, TextureParameterMap(magnificationFilter, minificationFilter, kWrapClampToEdge, kWrapClampToEdge));
    Color color = imageColor;
    color.a = imageBoxAlpha(imageColor.a, getAlpha());
    gl->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, kImageBoxUnitQuad,
                                      isTextureFlipped ? kImageBoxFlippedTexCoords : kImageBoxUnitQuad, 4, color);
}

void ImageBox::drawPressedOverlay() {
    if (!isPressed() || !isEnabled()) {
        return;
    }
    if (pressedOverlaySprite) {
        pressedOverlaySprite->setSize(getSize(), false);
        pressedOverlaySprite->drawWithCache();
    }
    if (pressedOverlayColor.a == 0) {
        return;
    }
    GlState* gl = GlState::getInstance();
    MatrixStackScope matrixScope;
    gl->getMatrixStack()->scale(getWidth(), getHeight());
    BlendScope blend(BlendConfiguration::createForType(kStraightBlendType));
    Color color = pressedOverlayColor;
    color.a = imageBoxAlpha(pressedOverlayColor.a, getAlpha());
    gl->drawVerticesWithColor(GlState::kModeTriangleStrip, kImageBoxUnitQuad, 4, color);
}

void ImageBox::drawSlash() {
    if (!isSlashVisible) {
        return;
    }
    LineWidthScope lineWidth(1.0f, false);
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    CorrectVertexScope correct(kSlashVertexCorrection);
    const Vector line[2] = {{getWidth(), 0.0f}, {0.0f, getHeight()}};
    GlState::getInstance()->drawVerticesWithColor(GlState::kModeLines, line, 2,
                                                  Color(0, 0, 0, imageBoxAlpha(255, getAlpha())));
}

// Events.

void ImageBox::handleTwoFingerTouchBegan() {
    Control::handleTwoFingerTouchBegan();
    if (listener != nullptr) {
        listener->onImageBoxMultiTouchMoving(this);
    }
}

void ImageBox::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchPressed(position, time, touchCount);
    if (listener != nullptr) {
        listener->onImageBoxPress(this, position, touchCount);
    }
}

void ImageBox::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchReleased(position, time, touchCount);
    if (listener != nullptr) {
        listener->onImageBoxRelease(this, position, touchCount);
    }
}

void ImageBox::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchCancelled(position, time, touchCount);
    if (listener != nullptr) {
        listener->onImageBoxCancel(this, position, touchCount);
    }
}

void ImageBox::onTap(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::onTap(position, time);
    if (listener != nullptr) {
        listener->onImageBoxTap(this, position);
    }
}

void ImageBox::handleTouchMoved(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::handleTouchMoved(position, time);
    if (listener != nullptr) {
        listener->onImageBoxMove(this, position);
    }
}

void ImageBox::handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second, double time,
                                         bool close) {
    if (isTouchEventRefused(2)) {
        return;
    }
    Control::handleTwoFingerTouchMoved(first, second, time, close);
    if (listener != nullptr) {
        listener->onImageBoxTwoTouchesMove(this, first, second, close);
    }
}

void ImageBox::handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool close) {
    if (isTouchEventRefused(2)) {
        return;
    }
    Control::handleTwoFingerRotated(degrees, centre, time, close);
    if (listener != nullptr) {
        listener->onImageBoxTwoTouchesRotate(this, degrees, centre, close);
    }
}

void ImageBox::handleTwoFingerCenterMoved(const PointerPosition& centre, double time, bool close) {
    if (isTouchEventRefused(2)) {
        return;
    }
    Control::handleTwoFingerCenterMoved(centre, time, close);
    if (listener != nullptr) {
        listener->onImageBoxTwoTouchesCentreMove(this, centre, close);
    }
}

void ImageBox::onLongPress(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    if (listener != nullptr) {
        listener->onImageBoxLongPress(this, position);
    }
}

void ImageBox::onFocusChanged(bool focused) {
    if (listener != nullptr) {
        listener->onImageBoxFocusChanged(this, focused);
    }
}

}  // namespace brelo

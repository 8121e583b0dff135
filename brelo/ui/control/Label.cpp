#include "brelo/ui/control/Label.h"

#include <cmath>

#include "brelo/component/UiBlendScope.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/ui/control/LabelTextureGenerator.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

namespace {

// The premultiplied blend the label's texture is drawn with.
constexpr int32_t kLabelBlendType = 3;

float labelScreenScale() {
    GlState* state = GlState::getMainInstance();
    return state != nullptr ? state->getScreenScale() : 1.0f;
}

uint8_t labelAlpha(uint8_t alpha, float factor) {
    const double scaled = std::trunc(static_cast<double>(alpha) * static_cast<double>(factor));
    return static_cast<uint8_t>(std::max(0.0, std::min(255.0, scaled)));
}

// The label's default size: an odd whole part moves up to the next even size.
float evenFontSize(float size) {
    const auto whole = static_cast<int64_t>(size);
    return whole % 2 != 0 ? size + 1.0f : size;
}

}  // namespace

Label::Label() { initializeLabel(); }

Label::Label(const String& text) {
    initializeLabel();
    setText(text);
}

Label::Label(const String& text, float size) {
    initializeLabel();
    TextControlBase::setFontSize(size);
    actualFontSize = size;
    setText(text);
}

Label::Label(const String& text, float x, float y) {
    initializeLabel();
    setPosition(x, y, false);
    setText(text);
}

Label::Label(const String& text, const Color& color, float size) {
    initializeLabel();
    TextControlBase::setTextColor(color);
    TextControlBase::setFontSize(size);
    actualFontSize = size;
    setText(text);
}

Label::~Label() = default;

void Label::initializeLabel() {
    setFlag(kFlagIgnoringHits, true);
    setFlag(kFlagChildHitTestDisabled, true);
    Color color;
    TextControlBase::setTextColor(ThemeValueTable::getInstance()->getColor(color, kThemeTextColor));
    ThemeValueTable::getInstance()->getColor(disabledTextColor, kThemeDisabledTextColor);
    const float size = evenFontSize(getDefaultFontSize());
    TextControlBase::setFontSize(size);
    actualFontSize = size;
    TextControlBase::setFontName(getDefaultFontName());
    TextControlBase::setHorizontalAlignment(kHorizontalAlignmentLeft);
    effectiveAlignment = kHorizontalAlignmentLeft;
    TextControlBase::setVerticalAlignment(kVerticalAlignmentMiddle);
    TextControlBase::setLabelType(kLabelTypeSmall);
    textureScale = 1.0f;
    textureDirty = true;
}

bool Label::isColorInTexture() const { return containsEmoji() || isTextColorInTexture(); }

void Label::refreshEffectiveAlignment(bool markDirtyOnChange) {
    const int alignment = getDrawingHorizontalAlignment();
    if (alignment != effectiveAlignment) {
        effectiveAlignment = alignment;
        if (markDirtyOnChange) {
            markTextureDirty();
        }
    }
}

void Label::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    TextControlBase::setView(view);
    refreshEffectiveAlignment(true);
}

void Label::onLayoutDirectionChanged(int32_t direction) {
    TextControlBase::onLayoutDirectionChanged(direction);
    refreshEffectiveAlignment(true);
}

void Label::setWidth(float width, bool notify) {
    if (width <= 0.0f || width == getWidth()) {
        return;
    }
    TextControlBase::setWidth(width, notify);
    markTextureDirty();
}

void Label::setHeight(float height, bool notify) {
    if (height <= 0.0f || height == getHeight()) {
        return;
    }
    TextControlBase::setHeight(height, notify);
    markTextureDirty();
}

void Label::setSize(const Vector& value, bool notify) {
    const bool widthChanges = value.x > 0.0f && value.x != getWidth();
    const bool heightChanges = value.y > 0.0f && value.y != getHeight();
    if (widthChanges && heightChanges) {
        TextControlBase::setSize(value, notify);
    } else if (widthChanges) {
        TextControlBase::setWidth(value.x, notify);
    } else if (heightChanges) {
        TextControlBase::setHeight(value.y, notify);
    } else {
        return;
    }
    markTextureDirty();
}

void Label::setSize(float width, float height, bool notify) { setSize(Vector(width, height), notify); }

void Label::onChangeScreenScale() {
    TextControlBase::onChangeScreenScale();
    textureScale = labelScreenScale();
}

void Label::setText(String value) {
    if (value == getText()) {
        return;
    }
    TextControlBase::setText(std::move(value));
    markTextureDirty();
}

void Label::setIsEnabled(bool value) {
    if (value == isEnabled()) {
        return;
    }
    TextControlBase::setIsEnabled(value);
    if (isColorInTexture()) {
        markTextureDirty();
    }
}

void Label::setTextColor(const Color& color) {
    if (color == getTextColor()) {
        return;
    }
    TextControlBase::setTextColor(color);
    if (isColorInTexture()) {
        markTextureDirty();
    }
}

void Label::setDisabledTextColor(const Color& color) {
    if (color == disabledTextColor) {
        return;
    }
    disabledTextColor = color;
    if (isColorInTexture()) {
        markTextureDirty();
    }
}

void Label::setFontName(const String& name) {
    if (name == getFontName()) {
        return;
    }
    TextControlBase::setFontName(name);
    markTextureDirty();
}

void Label::setFontSize(float size) {
    if (!(size > 0.0f) || size == getFontSize()) {
        return;
    }
    TextControlBase::setFontSize(size);
    markTextureDirty();
}

void Label::setHorizontalAlignment(int alignment) {
    if (alignment == getHorizontalAlignment()) {
        return;
    }
    TextControlBase::setHorizontalAlignment(alignment);
    refreshEffectiveAlignment(false);
    markTextureDirty();
}

void Label::setVerticalAlignment(int alignment) {
    if (alignment == getVerticalAlignment()) {
        return;
    }
    TextControlBase::setVerticalAlignment(alignment);
    markTextureDirty();
}

void Label::setLabelType(int type) {
    if (type == getLabelType()) {
        return;
    }
    TextControlBase::setLabelType(type);
    markTextureDirty();
}

void Label::setLineSpacing(float spacing) {
    if (spacing == getLineSpacing()) {
        return;
    }
    TextControlBase::setLineSpacing(spacing);
    markTextureDirty();
}

void Label::setIsTextColorInTexture(bool value) {
    if (value == isTextColorInTexture()) {
        return;
    }
    TextControlBase::setIsTextColorInTexture(value);
    markTextureDirty();
}

void Label::setIsAutoMirroring(bool value) {
    if (value == isAutoMirroring()) {
        return;
    }
    TextControlBase::setIsAutoMirroring(value);
    refreshEffectiveAlignment(false);
    markTextureDirty();
}

std::unique_ptr<PlainImageInner<true>> Label::createTextureImage(Texture*) {
    textureScale = labelScreenScale();
    const auto transparent = [] {
        auto image = std::make_unique<PlainImageInner<true>>(1, 1, PixelDataFormat::RGBA8bit);
        image->fillRgba(0, 0, 0, 0);
        return image;
    };
    if (getText().empty()) {
        return transparent();
    }
    actualFontSize = getFontSize();
    auto generator = LabelTextureGenerator::createGenerator(getLabelType());
    generator->setCanvasDevice(getSharedCanvasDevice());
    generator->setText(getText());
    const Color white(255, 255, 255, 255);
    generator->setTextColor(isColorInTexture() && isEnabled() ? getTextColor() : white);
    generator->setFontName(getFontName());
    generator->setFontSize(getFontSize());
    generator->setHorizontalAlignment(effectiveAlignment);
    generator->setVerticalAlignment(getVerticalAlignment());
    generator->setLineSpacing(getLineSpacing());
    // A label without a size is not bounded: its text decides the texture's extent.
    const Vector area = getWidth() > 0.0f && getHeight() > 0.0f ? getContentSize()
                                                                 : Vector(kUnboundedExtent, kUnboundedExtent);
    Vector textSize;
    std::unique_ptr<PlainImageInner<true>> image;
    try {
        image = generator->create(area, &textSize);
    } catch (const winrt::hresult_error& error) {
        String message("Failed to create the texture of the label: ");
        message += ErrorUtil::getStringFromHresultError(error);
        throw Exception(kErrorTexture, message);
    }
    textPixelSize = textSize;
    if (!image) {
        return transparent();
    }
    if (getLabelType() == kLabelTypeSmall) {
        actualFontSize = generator->getActualFontSize();
    }
    return image;
}

void Label::regenerateTexture() {
    if (texture) {
        if (texture->getBindCount() > 0) {
            throw Exception(kErrorTexture, String("The texture was delete during creation."));
        }
        texture.reset();
    }
    textPixelSize = Vector();
    if (getText().empty()) {
        texturePixelSize = Vector();
    } else {
        texture = TextureManager::getInstance()->createCustomTexture(Vector(), this, false);
        // A custom texture keeps the size it was made with; the image itself tells the size.
        const auto image = texture->getImage();
        texturePixelSize = image ? image->getSize() : Vector();
    }
    textureDirty = false;
}

void Label::regenerateIfDirty() {
    if (textureDirty) {
        regenerateTexture();
    }
}

float Label::getTextWidth() {
    regenerateIfDirty();
    return std::ceil(textPixelSize.x / textureScale);
}

float Label::getTextHeight() {
    regenerateIfDirty();
    return std::ceil(textPixelSize.y / textureScale);
}

Vector Label::getTextSize() {
    regenerateIfDirty();
    textureScale = labelScreenScale();
    return Vector(std::ceil(textPixelSize.x / textureScale), std::ceil(textPixelSize.y / textureScale));
}

Vector Label::textureOrigin() const {
    Vector origin = getContentOrigin();
    const float textureWidth = texturePixelSize.x / textureScale;
    const float textureHeight = texturePixelSize.y / textureScale;
    if (getWidth() > 0.0f) {
        if (effectiveAlignment == kHorizontalAlignmentCenter) {
            origin.x += std::trunc((getContentWidth() - textureWidth) * 0.5f);
        } else if (effectiveAlignment == kHorizontalAlignmentRight) {
            origin.x += std::trunc(getContentWidth() - textureWidth);
        }
    }
    if (getHeight() > 0.0f) {
        if (getVerticalAlignment() == kVerticalAlignmentMiddle) {
            origin.y += std::trunc((getContentHeight() - textureHeight) * 0.5f);
        } else if (getVerticalAlignment() == kVerticalAlignmentBottom) {
            origin.y += std::trunc(getContentHeight() - textureHeight);
        }
    }
    return origin;
}

Vector Label::getTextPosition() {
    regenerateIfDirty();
    textureScale = labelScreenScale();
    return textureOrigin();
}

void Label::drawContent() {
    if (!isVisible() || getText().empty()) {
        return;
    }
    regenerateIfDirty();
    if (!texture) {
        return;
    }
    TextureScope textureScope(texture.get(), 0, Texture::Sample);
    TextureParameterScope parameters(texture.get(), TextureParameterMap::createLinearClamp());
    MatrixStackScope matrixScope;
    regenerateIfDirty();
    textureScale = labelScreenScale();
    const Vector origin = textureOrigin();
    MatrixStack* stack = MatrixStackScope::getCurrentStack();
    if (stack != nullptr) {
        stack->translate(origin.x, origin.y);
        stack->scale(texturePixelSize.x / textureScale, texturePixelSize.y / textureScale);
    }
    Color tint = isEnabled() ? (isColorInTexture() ? Color(255, 255, 255, 255) : getTextColor()) : disabledTextColor;
    tint.a = labelAlpha(tint.a, getAlpha());
    tint.r = static_cast<uint8_t>(tint.r * tint.a / 255);
    tint.g = static_cast<uint8_t>(tint.g * tint.a / 255);
    tint.b = static_cast<uint8_t>(tint.b * tint.a / 255);
    static const Vector kUnitQuad[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    BlendScope blend(BlendConfiguration::createForType(kLabelBlendType));
    GlState::getInstance()->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, kUnitQuad, kUnitQuad, 4, tint);
}

void Label::drawBackground() {
    if (!isBackgroundFitToText()) {
        TextControlBase::drawBackground();
        return;
    }
    Color fill = getBackgroundColor();
    if (fill.a == 0) {
        return;
    }
    layoutIfNeeded();
    regenerateIfDirty();
    const float w = texturePixelSize.x / textureScale;
    float x = 0.0f;
    if (effectiveAlignment == kHorizontalAlignmentCenter) {
        x = (getWidth() - w) * 0.5f;
    } else if (effectiveAlignment == kHorizontalAlignmentRight) {
        x = getWidth() - w;
    }
    if (!isEnabled()) {
        fill = toDisabledColor(fill);
    }
    fill.a = labelAlpha(fill.a, getAlpha());
    const Vector quad[4] = {{x, 0.0f}, {x + w, 0.0f}, {x, getHeight()}, {x + w, getHeight()}};
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    GlState::getInstance()->drawVerticesWithColor(GlState::kModeTriangleStrip, quad, 4, fill);
}

void Label::sizeToFit(float width) {
    if (!textureDirty) {
        return;
    }
    setWidth(width, true);
    setHeight(kUnboundedExtent, true);
    regenerateTexture();
    textureScale = labelScreenScale();
    setSize(std::ceil(textPixelSize.x / textureScale), std::ceil(textPixelSize.y / textureScale), true);
    textureDirty = false;
}

bool Label::shrinkFontToFit(float startSize, float width, float height, float minimumSize) {
    setSize(width, height, true);
    float size = startSize;
    for (int step = 0; step < kMaximumShrinkSteps && size > minimumSize; ++step) {
        setFontSize(size);
        regenerateTexture();
        if (std::ceil(textPixelSize.y / textureScale) <= height) {
            setVerticalAlignment(kVerticalAlignmentMiddle);
            return true;
        }
        size -= 1.0f;
    }
    setVerticalAlignment(kVerticalAlignmentTop);
    return false;
}

float Label::getFontSizeForLines(int lines, float height, float minimumSize) {
    const float d = height - getLineSpacing() * static_cast<float>(lines);
    float size = std::floor(d * 0.5f);
    while (size > minimumSize) {
        float lineHeight = 0.0f;
        getFontMetrics(getFontName(), size, nullptr, nullptr, nullptr, &lineHeight, nullptr, nullptr);
        if (d > static_cast<float>(lines) * lineHeight) {
            return size;
        }
        size -= 1.0f;
    }
    return size;
}

void Label::releaseTexture() {
    if (texture && texture->getBindCount() == 0) {
        texture.reset();
        textureDirty = true;
    }
}

}  // namespace brelo

#include "brelo/ui/control/Button.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/TextControlBase.h"

namespace brelo {

namespace {

constexpr Color kButtonFallbackTextColor(0, 0, 0, 255);
constexpr Color kButtonNoImageColor(0, 0, 0, 0);
// A one-letter sample measures the height of one line of the button's font.
const char32_t* const kButtonLineSample = U"a";

Color buttonThemeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

// Label alignment (horizontal, vertical) of a text button by content position.
constexpr std::array<std::pair<int, int>, 9> kButtonTextAlignments{{
    {1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 1}, {0, 0}, {2, 0}, {0, 2}, {2, 2},
}};

}  // namespace

Button::Button() { initializeButton(); }

Button::Button(int32_t id) : ButtonBase(id) { initializeButton(); }

Button::Button(int32_t id, float x, float y, float width, float height) : ButtonBase(id, x, y, width, height) {
    initializeButton();
}

Button::Button(float x, float y, float width, float height) : ButtonBase(x, y, width, height) { initializeButton(); }

Button::~Button() = default;

void Button::initializeButton() {
    textColor = buttonThemeColor(kThemeTextColor);
    pressedTextColor = buttonThemeColor(kThemePressedTextColor);
    disabledTextColor = buttonThemeColor(kThemeDisabledTextColor);
    selectedColor = buttonThemeColor(kThemePressedTextColor);
    unselectedColor = buttonThemeColor(kThemeTextColor);
    imageColor = buttonThemeColor(kThemeTextColor);
    fontSize = TextControlBase::getDefaultFontSize();
    fontName = TextControlBase::getDefaultFontName();
    imageSize = getSize();
    resetTextMargins();
    setNeedsLayout(true);
}

template <typename Operation>
void Button::forEachLabel(Operation operation) {
    for (Label* part : {label.get(), pressedLabel.get()}) {
        if (part != nullptr) {
            operation(*part);
        }
    }
}

template <typename Operation>
void Button::forEachPart(Operation operation) {
    for (Component* part : {static_cast<Component*>(background.get()), static_cast<Component*>(pressedBackground.get()),
                            static_cast<Component*>(label.get()), static_cast<Component*>(pressedLabel.get()),
                            static_cast<Component*>(image.get()), static_cast<Component*>(pressedImage.get()),
                            static_cast<Component*>(backgroundImage.get())}) {
        if (part != nullptr) {
            operation(*part);
        }
    }
}

// Parts.

std::unique_ptr<NinePatchControl> Button::createBackground(int32_t spriteId, float cornerSize) const {
    auto frame = std::make_unique<NinePatchControl>(spriteId, cornerSize);
    frame->setIsEnabled(isEnabled());
    frame->setAlpha(getAlpha());
    frame->setView(getView());
    return frame;
}

std::unique_ptr<Label> Button::createLabel(const String& text, const Color& color) const {
    auto part = std::make_unique<Label>(text);
    part->setTextColor(color);
    part->setFontSize(fontSize);
    part->setFontName(fontName);
    part->setLabelType(textLayoutMode);
    part->setIsTextColorInTexture(isTextColorInTexture());
    part->setView(getView());
    return part;
}

std::unique_ptr<Sprite> Button::createSprite(int32_t spriteId) const {
    auto sprite = std::make_unique<Sprite>(spriteId);
    sprite->setView(getView());
    sprite->setAlpha(getAlpha());
    return sprite;
}

void Button::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    ButtonBase::setView(view);
    forEachPart([view](Component& part) { part.setView(view); });
}

void Button::setAlpha(float value) {
    ButtonBase::setAlpha(value);
    const float alpha = getAlpha();
    forEachPart([alpha](Component& part) { part.setAlpha(alpha); });
}

void Button::onTap(const PointerPosition& position, double time) {
    if (!isTouchEventRefused(1) && toggleMode) {
        selected = !selected;
    }
    ButtonBase::onTap(position, time);
}

// Text.

void Button::setText(String value) {
    if (value == getText()) {
        return;
    }
    ButtonBase::setText(value);
    if (getText().empty()) {
        label.reset();
        pressedLabel.reset();
    } else {
        const bool enabled = isEnabled();
        if (label) {
            label->setText(getText());
        } else {
            label = createLabel(getText(), enabled ? schemeTextColor() : schemeDisabledTextColor());
        }
        if (pressedLabel) {
            pressedLabel->setText(getText());
        } else {
            pressedLabel = createLabel(getText(), enabled ? schemePressedTextColor() : schemeDisabledTextColor());
        }
    }
    setNeedsLayout(true);
}

Color Button::schemeTextColor() const {
    switch (colorScheme) {
        case kSchemePlain:
            return buttonThemeColor(kThemeTextColor);
        case kSchemeTheme:
            return buttonThemeColor(kThemeSchemeTextColor);
        case kSchemeCustom:
            return textColor;
        default:
            return kButtonFallbackTextColor;
    }
}

Color Button::schemePressedTextColor() const {
    switch (colorScheme) {
        case kSchemePlain:
            return buttonThemeColor(kThemeTextColor);
        case kSchemeTheme:
            return buttonThemeColor(kThemeSchemeTextColor);
        case kSchemeCustom:
            return pressedTextColor;
        default:
            return kButtonFallbackTextColor;
    }
}

Color Button::schemeDisabledTextColor() const {
    switch (colorScheme) {
        case kSchemePlain:
        case kSchemeTheme:
            return buttonThemeColor(kThemeDisabledTextColor);
        case kSchemeCustom:
            return disabledTextColor;
        default:
            return kButtonFallbackTextColor;
    }
}

void Button::applyLabelColors() {
    const bool enabled = isEnabled();
    if (label) {
        label->setTextColor(enabled ? schemeTextColor() : schemeDisabledTextColor());
    }
    if (pressedLabel) {
        pressedLabel->setTextColor(enabled ? schemePressedTextColor() : schemeDisabledTextColor());
    }
}

void Button::setIsEnabled(bool value) {
    if (value == isEnabled()) {
        return;
    }
    ButtonBase::setIsEnabled(value);
    if (pressedBackground) {
        pressedBackground->setIsEnabled(value);
        if (value && pressedBackgroundTintSet) {
            pressedBackground->setColor(pressedBackgroundTint);
        }
    }
    applyImageTint();
    applyLabelColors();
}

// Images.

void Button::applyImageColor() {
    if (!image) {
        return;
    }
    if (imageColor == kButtonNoImageColor) {
        image->setVertexColors(nullptr);
        return;
    }
    const std::array<Color, 4> colors{imageColor, imageColor, imageColor, imageColor};
    image->setVertexColors(colors.data());
}

void Button::applyImageTint() {
    if (!image) {
        return;
    }
    if (isEnabled()) {
        applyImageColor();
    } else {
        image->setVertexColors(getDisabledColors().data());
    }
}

int Button::getImageSpriteId() const { return image ? image->getSpriteId() : -1; }

void Button::setImage(int32_t spriteId, const Color& color) {
    imageColor = color;
    image.reset();
    if (spriteId == -1) {
        return;
    }
    image = createSprite(spriteId);
    imageSize = image->getSize();
    applyImageTint();
    setNeedsLayout(true);
}

void Button::setImageSpriteId(int32_t spriteId) { setImage(spriteId, imageColor); }

void Button::setImageColor(const Color& color) {
    if (color == imageColor) {
        return;
    }
    imageColor = color;
    if (isEnabled()) {
        applyImageColor();
    }
}

int Button::getPressedImageSpriteId() const { return pressedImage ? pressedImage->getSpriteId() : -1; }

void Button::setPressedImageSpriteId(int32_t spriteId) {
    if (spriteId == getPressedImageSpriteId()) {
        return;
    }
    pressedImage.reset();
    if (spriteId == -1) {
        return;
    }
    pressedImage = createSprite(spriteId);
    pressedImage->setColor(pressedImageColor);
    setNeedsLayout(true);
}

void Button::setPressedImageColor(const Color& color) {
    if (color == pressedImageColor) {
        return;
    }
    pressedImageColor = color;
    if (pressedImage) {
        pressedImage->setColor(color);
    }
}

int Button::getBackgroundImageSpriteId() const { return backgroundImage ? backgroundImage->getSpriteId() : -1; }

void Button::setBackgroundImageSpriteId(int32_t spriteId) {
    backgroundImage.reset();
    backgroundImageSize = Vector();
    if (spriteId == -1) {
        return;
    }
    backgroundImage = createSprite(spriteId);
    backgroundImageSize = backgroundImage->getSize();
    setNeedsLayout(true);
}

// Backgrounds and colours.

void Button::setColorScheme(int scheme) {
    if (scheme == colorScheme) {
        return;
    }
    colorScheme = scheme;
    background.reset();
    pressedBackground.reset();
    int32_t normalSprite = -1;
    int32_t pressedSprite = -1;
    float cornerSize = 0.0f;
    if (scheme == kSchemeTheme) {
        normalSprite = ThemeValueTable::getInstance()->getInt(kThemeBackgroundSprite);
        pressedSprite = normalSprite;
        cornerSize = kThemeBackgroundCornerSize;
    } else if (scheme == kSchemeCustom) {
        normalSprite = backgroundSpriteId;
        pressedSprite = pressedBackgroundSpriteId;
        cornerSize = backgroundCornerSize;
    }
    if (normalSprite != -1) {
        background = createBackground(normalSprite, cornerSize);
    }
    if (pressedSprite != -1) {
        pressedBackground = createBackground(pressedSprite, cornerSize);
    }
    applyLabelColors();
    setNeedsLayout(true);
}

void Button::rebuildCustomBackground(std::unique_ptr<NinePatchControl>& target, int32_t spriteId) {
    if (colorScheme != kSchemeCustom) {
        return;
    }
    target.reset();
    if (spriteId != -1) {
        target = createBackground(spriteId, backgroundCornerSize);
    }
    setNeedsLayout(true);
}

void Button::setBackgroundSpriteId(int32_t spriteId) {
    if (spriteId == backgroundSpriteId) {
        return;
    }
    backgroundSpriteId = spriteId;
    rebuildCustomBackground(background, spriteId);
}

void Button::setBackgroundTint(const Color& color) {
    if (background) {
        background->setColor(color);
    }
}

void Button::setPressedBackgroundSpriteId(int32_t spriteId) {
    if (spriteId == pressedBackgroundSpriteId) {
        return;
    }
    pressedBackgroundSpriteId = spriteId;
    rebuildCustomBackground(pressedBackground, spriteId);
}

void Button::setPressedBackgroundTint(const Color& color) {
    if (!pressedBackground) {
        return;
    }
    pressedBackgroundTint = color;
    pressedBackgroundTintSet = true;
    pressedBackground->setColor(color);
}

void Button::setBackgroundCornerSize(float size) {
    if (size == backgroundCornerSize) {
        return;
    }
    backgroundCornerSize = size;
    if (colorScheme != kSchemeCustom) {
        return;
    }
    if (background) {
        background = createBackground(backgroundSpriteId, size);
    }
    if (pressedBackground) {
        pressedBackground = createBackground(pressedBackgroundSpriteId, size);
    }
    setNeedsLayout(true);
}

void Button::setTextColor(const Color& color) {
    if (color == textColor) {
        return;
    }
    textColor = color;
    if (colorScheme == kSchemeCustom && isEnabled() && label) {
        label->setTextColor(color);
    }
}

void Button::setPressedTextColor(const Color& color) {
    if (color == pressedTextColor) {
        return;
    }
    pressedTextColor = color;
    if (colorScheme == kSchemeCustom && isEnabled() && pressedLabel) {
        pressedLabel->setTextColor(color);
    }
}

void Button::setDisabledTextColor(const Color& color) {
    if (color == disabledTextColor) {
        return;
    }
    disabledTextColor = color;
    if (colorScheme == kSchemeCustom && !isEnabled() && label) {
        label->setTextColor(color);
    }
}

// Text settings.

void Button::setFontSize(float size) {
    if (size == fontSize) {
        return;
    }
    fontSize = size;
    forEachLabel([size](Label& part) { part.setFontSize(size); });
    setNeedsLayout(true);
}

void Button::setFontName(const String& name) {
    if (name == fontName) {
        return;
    }
    fontName = name;
    forEachLabel([&name](Label& part) { part.setFontName(name); });
    setNeedsLayout(true);
}

void Button::setTextLayoutMode(int mode) {
    if (mode == textLayoutMode) {
        return;
    }
    textLayoutMode = mode;
    forEachLabel([mode](Label& part) { part.setLabelType(mode); });
    setNeedsLayout(true);
}

bool Button::isTextColorInTexture() const { return hasFlag(TextControlBase::kFlagTextColorInTexture); }

void Button::setIsTextColorInTexture(bool value) {
    if (value == isTextColorInTexture()) {
        return;
    }
    setFlag(TextControlBase::kFlagTextColorInTexture, value);
    forEachLabel([value](Label& part) { part.setIsTextColorInTexture(value); });
}

void Button::setIsCenterImageAndText(bool value) {
    if (value == centerImageAndText) {
        return;
    }
    centerImageAndText = value;
    if (value) {
        forEachLabel([](Label& part) { part.setIsAutoMirroring(false); });
    }
    setNeedsLayout(true);
}

// Layout settings: each change lays the button out again.

namespace {

template <typename T>
bool buttonAssign(T& field, T value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

void Button::setButtonType(int type) {
    if (buttonAssign(buttonType, type)) {
        setNeedsLayout(true);
    }
}

void Button::setMinimumTextHeight(float height) {
    if (buttonAssign(minimumTextHeight, height)) {
        setNeedsLayout(true);
    }
}

void Button::setContentPosition(int position) {
    if (buttonAssign(contentPosition, position)) {
        setNeedsLayout(true);
    }
}

void Button::setSpacing(float value) {
    if (buttonAssign(spacing, value)) {
        setNeedsLayout(true);
    }
}

void Button::setTextHorizontalMargin(float margin) {
    if (buttonAssign(textHorizontalMargin, margin)) {
        setNeedsLayout(true);
    }
}

void Button::setTextVerticalMargin(float margin) {
    if (buttonAssign(textVerticalMargin, margin)) {
        setNeedsLayout(true);
    }
}

void Button::resetTextMargins() {
    textHorizontalMargin = kDefaultTextHorizontalMargin;
    textVerticalMargin = 0.0f;
}

void Button::setImageHorizontalMargin(float margin) {
    if (buttonAssign(imageHorizontalMargin, margin)) {
        setNeedsLayout(true);
    }
}

void Button::setImageVerticalMargin(float margin) {
    if (buttonAssign(imageVerticalMargin, margin)) {
        setNeedsLayout(true);
    }
}

void Button::clearImageMargins() {
    imageHorizontalMargin = 0.0f;
    imageVerticalMargin = 0.0f;
}

void Button::setImageScale(float scale) {
    if (buttonAssign(imageScale, scale)) {
        setNeedsLayout(true);
    }
}

void Button::setIsStretchBackgroundImage(bool value) {
    if (buttonAssign(stretchBackgroundImage, value)) {
        setNeedsLayout(true);
    }
}

void Button::setIsStretchImage(bool value) {
    if (buttonAssign(stretchImage, value)) {
        setNeedsLayout(true);
    }
}

void Button::setPressedImageScale(float scale) {
    if (buttonAssign(pressedImageScale, scale)) {
        setNeedsLayout(true);
    }
}

// Drawing.

void Button::drawContent() {
    const bool pressedLook = !noPressedLook && isPressed();
    const bool toggleColors = toggleMode && isEnabled();
    if (buttonType == kTypeText) {
        NinePatchControl* frame = pressedLook ? pressedBackground.get() : background.get();
        Label* text = pressedLook ? pressedLabel.get() : label.get();
        if (frame != nullptr) {
            frame->drawWithCache();
        }
        if (text != nullptr) {
            if (!pressedLook && toggleColors) {
                text->setTextColor(selected ? selectedColor : unselectedColor);
            }
            text->drawWithCache();
        }
    } else if (buttonType == kTypeImage) {
        if (background) {
            background->drawWithCache();
        }
        if (backgroundImage) {
            backgroundImage->drawWithCache();
        }
        if (image) {
            if (toggleColors) {
                image->setColor(selected ? selectedColor : unselectedColor);
            }
            image->drawWithCache();
        }
    } else if (buttonType == kTypeImageAndText) {
        if (toggleColors) {
            const Color color = selected ? pressedTextColor : textColor;
            if (image) {
                image->setColor(color);
            }
            if (label) {
                label->setTextColor(color);
            }
        }
        NinePatchControl* frame = pressedLook ? pressedBackground.get() : background.get();
        if (frame != nullptr) {
            frame->drawWithCache();
        }
        if (image) {
            image->drawWithCache();
        }
        Label* text = pressedLook ? pressedLabel.get() : label.get();
        if (text != nullptr) {
            text->drawWithCache();
        }
    }
    if (pressedLook && pressedImage && isEnabled()) {
        pressedImage->drawWithCache();
    }
}

// Layout.

void Button::layoutSubComponents() {
    ButtonBase::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    const float contentWidth = getContentWidth();
    const float contentHeight = getContentHeight();
    const float hm = textHorizontalMargin;
    const float vm = textVerticalMargin;
    Vector scaled = getScaledImageSize();
    float iw = scaled.x;
    float ih = scaled.y;

    for (NinePatchControl* frame : {background.get(), pressedBackground.get()}) {
        if (frame != nullptr) {
            frame->setSize(width, height, true);
        }
    }
    if (backgroundImage) {
        if (stretchBackgroundImage) {
            backgroundImage->setPosition(0.0f, 0.0f, true);
            backgroundImage->setSize(width, height, true);
        } else {
            backgroundImage->setPosition((width - backgroundImageSize.x) / 2.0f,
                                         (height - backgroundImageSize.y) / 2.0f, true);
            backgroundImage->setSize(backgroundImageSize, true);
        }
    }

    if (buttonType != kTypeText && fitImage) {
        const float freeWidth = std::fabs(width - 2.0f * imageHorizontalMargin);
        const float freeHeight = std::fabs(height - 2.0f * imageVerticalMargin);
        if (freeWidth < iw || freeHeight < ih) {
            const Vector fitted = Rectangle(0.0f, 0.0f, freeWidth, freeHeight).getAspectFitSize(Vector(iw, ih));
            iw = fitted.x;
            ih = fitted.y;
        }
    }

    float tx = 0.0f;
    float ty = 0.0f;
    float tw = 0.0f;
    float th = 0.0f;
    float ix = 0.0f;
    float iy = 0.0f;
    int horizontal = TextControlBase::kHorizontalAlignmentLeft;
    int vertical = TextControlBase::kVerticalAlignmentMiddle;
    if (buttonType == kTypeText) {
        tx = hm;
        ty = vm;
        tw = contentWidth - 2.0f * hm;
        th = std::max(contentHeight - 2.0f * vm, minimumTextHeight);
        if (contentPosition >= 0 && contentPosition < static_cast<int>(kButtonTextAlignments.size())) {
            horizontal = kButtonTextAlignments[static_cast<size_t>(contentPosition)].first;
            vertical = kButtonTextAlignments[static_cast<size_t>(contentPosition)].second;
        }
    } else if (buttonType == kTypeImage) {
        switch (contentPosition) {
            case kPositionTop: ix = (contentWidth - iw) / 2.0f; break;
            case kPositionRight: ix = contentWidth - iw; iy = (contentHeight - ih) / 2.0f; break;
            case kPositionBottom: ix = (contentWidth - iw) / 2.0f; iy = contentHeight - ih; break;
            case kPositionLeft: iy = (contentHeight - ih) / 2.0f; break;
            case kPositionCenter: ix = (width - iw) / 2.0f; iy = (height - ih) / 2.0f; break;
            case kPositionTopRight: ix = contentWidth - iw; break;
            case kPositionBottomLeft: iy = contentHeight - ih; break;
            case kPositionBottomRight: ix = width - iw; iy = height - ih; break;
            default: break;
        }
    } else if (buttonType == kTypeImageAndText) {
        if (contentPosition == kPositionTop || contentPosition == kPositionBottom) {
            float gap = 0.0f;
            if (textLayoutMode == kMultiLineTextLayoutMode) {
                const float lineHeight =
                    TextControlBase::getTextDrawingSize(String(kButtonLineSample), fontName, fontSize, 0.0f).y;
                th = std::max(static_cast<float>(maxLines) * lineHeight, minimumTextHeight);
                gap = std::max(0.0f, (contentHeight - ih - th - spacing) / 3.0f);
                vertical = TextControlBase::kVerticalAlignmentTop;
            } else {
                gap = std::max(0.0f, (contentHeight - ih - spacing - fontSize) / 3.0f);
                th = std::max(std::min(fontSize, contentHeight - 3.0f * gap - spacing), minimumTextHeight);
                vertical = TextControlBase::kVerticalAlignmentMiddle;
            }
            tw = contentWidth - 2.0f * hm;
            tx = hm;
            horizontal = TextControlBase::kHorizontalAlignmentCenter;
            ix = (contentWidth - iw) / 2.0f;
            if (contentPosition == kPositionTop) {
                ty = gap;
                iy = contentHeight - ih - gap;
            } else {
                iy = gap;
                ty = contentHeight - th - gap;
            }
        } else if (contentPosition == kPositionRight) {
            th = std::max(contentHeight - 2.0f * vm, minimumTextHeight);
            ty = vm;
            iy = (contentHeight - ih) / 2.0f;
            horizontal = TextControlBase::kHorizontalAlignmentRight;
            if (centerImageAndText) {
                tw = contentWidth - iw - spacing - hm;
                ix = (tw - (label ? label->getTextWidth() : 0.0f)) / 2.0f;
                tx = spacing + iw - ix;
            } else {
                tw = contentWidth - iw - spacing - 2.0f * hm;
                tx = spacing + iw + hm;
            }
        } else if (contentPosition == kPositionLeft) {
            th = std::max(contentHeight - 2.0f * vm, minimumTextHeight);
            tw = contentWidth - iw - spacing - 2.0f * hm;
            tx = hm;
            ty = vm;
            ix = contentWidth - iw;
            iy = (contentHeight - ih) / 2.0f;
        }
    }

    const Vector origin = getContentOrigin();
    tx += origin.x;
    ty += origin.y;
    ix += origin.x;
    iy += origin.y;
    const bool multiLine = textLayoutMode == kMultiLineTextLayoutMode;
    forEachLabel([&](Label& part) {
        part.setPosition(tx, ty, true);
        part.setSize(tw, th, true);
        part.setHorizontalAlignment(horizontal);
        part.setVerticalAlignment(vertical);
        if (multiLine) {
            part.setLineSpacing(0.0f);
        }
    });
    if (image) {
        image->setPosition(ix, iy, true);
        image->setSize(iw, ih, true);
    }
    if (pressedImage) {
        if (stretchImage) {
            const Vector size = getSize() * pressedImageScale;
            pressedImage->setPosition((width - size.x) / 2.0f, (height - size.y) / 2.0f, true);
            pressedImage->setSize(size, true);
        } else {
            const Vector size = Vector(iw, ih) * pressedImageScale;
            pressedImage->setPosition(ix + (iw - size.x) / 2.0f, iy + (ih - size.y) / 2.0f, true);
            pressedImage->setSize(size, true);
        }
    }
}

namespace ButtonUtil {

Vector addHorizontalMargin(const Vector& textSize) {
    return {textSize.x + 2.0f * Button::kDefaultTextHorizontalMargin, textSize.y};
}

}  // namespace ButtonUtil

}  // namespace brelo

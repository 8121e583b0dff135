#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/ButtonBase.h"

namespace brelo {

class Label;
class NinePatchControl;
class Sprite;

// The general push button: text, image or both, over a nine-patch or plain background,
// with a pressed look, an optional toggle state and three colour schemes.
class Button : public ButtonBase {
public:
    static constexpr int kTypeText = 0;
    static constexpr int kTypeImage = 1;
    static constexpr int kTypeImageAndText = 2;

    static constexpr int kPositionTop = 0;
    static constexpr int kPositionRight = 1;
    static constexpr int kPositionBottom = 2;
    static constexpr int kPositionLeft = 3;
    static constexpr int kPositionCenter = 4;
    static constexpr int kPositionTopLeft = 5;
    static constexpr int kPositionTopRight = 6;
    static constexpr int kPositionBottomLeft = 7;
    static constexpr int kPositionBottomRight = 8;

    // 0 theme colours without background, 1 theme nine-patch and colours, 2 custom ones.
    static constexpr int kSchemePlain = 0;
    static constexpr int kSchemeTheme = 1;
    static constexpr int kSchemeCustom = 2;

    static constexpr int kThemeTextColor = 200001;
    static constexpr int kThemePressedTextColor = 200010;
    static constexpr int kThemeDisabledTextColor = 200011;
    static constexpr int kThemeSchemeTextColor = 200013;
    static constexpr int kThemeBackgroundSprite = 2;
    static constexpr float kThemeBackgroundCornerSize = 18.0f;
    static constexpr float kDefaultTextHorizontalMargin = 4.0f;
    static constexpr int kDefaultTextLayoutMode = 1;
    static constexpr int kMultiLineTextLayoutMode = 2;
    static constexpr int kDefaultMaxLines = 2;

    Button();
    explicit Button(int32_t id);
    Button(int32_t id, float x, float y, float width, float height);
    Button(float x, float y, float width, float height);
    ~Button() override;

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void onTap(const PointerPosition& position, double time) override;
    void setText(String value) override;
    void setIsEnabled(bool value) override;
    void drawContent() override;
    void layoutSubComponents() override;

    virtual int getButtonType() const { return buttonType; }
    virtual void setButtonType(int type);
    virtual int getImageSpriteId() const;
    virtual void setImage(int32_t spriteId, const Color& color);
    virtual void setImageSpriteId(int32_t spriteId);
    virtual Color getImageColor() const { return imageColor; }
    virtual void setImageColor(const Color& color);
    virtual int getPressedImageSpriteId() const;
    virtual void setPressedImageSpriteId(int32_t spriteId);
    virtual Color getPressedImageColor() const { return pressedImageColor; }
    virtual void setPressedImageColor(const Color& color);
    virtual int getBackgroundImageSpriteId() const;
    virtual void setBackgroundImageSpriteId(int32_t spriteId);
    virtual int getColorScheme() const { return colorScheme; }
    virtual void setColorScheme(int scheme);
    virtual int getBackgroundSpriteId() const { return backgroundSpriteId; }
    virtual void setBackgroundSpriteId(int32_t spriteId);
    virtual void setBackgroundTint(const Color& color);
    virtual int getPressedBackgroundSpriteId() const { return pressedBackgroundSpriteId; }
    virtual void setPressedBackgroundSpriteId(int32_t spriteId);
    virtual void setPressedBackgroundTint(const Color& color);
    virtual float getBackgroundCornerSize() const { return backgroundCornerSize; }
    virtual void setBackgroundCornerSize(float size);
    virtual Color getTextColor() const { return textColor; }
    virtual void setTextColor(const Color& color);
    virtual Color getPressedTextColor() const { return pressedTextColor; }
    virtual void setPressedTextColor(const Color& color);
    virtual Color getDisabledTextColor() const { return disabledTextColor; }
    virtual void setDisabledTextColor(const Color& color);
    virtual void setSelectedColor(const Color& color) { selectedColor = color; }
    virtual void setUnselectedColor(const Color& color) { unselectedColor = color; }
    virtual float getFontSize() const { return fontSize; }
    virtual void setFontSize(float size);
    virtual String getFontName() const { return fontName; }
    virtual void setFontName(const String& name);
    virtual float getMinimumTextHeight() const { return minimumTextHeight; }
    virtual void setMinimumTextHeight(float height);
    virtual int getContentPosition() const { return contentPosition; }
    virtual void setContentPosition(int position);
    virtual float getSpacing() const { return spacing; }
    virtual void setSpacing(float value);
    virtual float getTextHorizontalMargin() const { return textHorizontalMargin; }
    virtual void setTextHorizontalMargin(float margin);
    virtual float getTextVerticalMargin() const { return textVerticalMargin; }
    virtual void setTextVerticalMargin(float margin);
    virtual void resetTextMargins();
    virtual float getImageHorizontalMargin() const { return imageHorizontalMargin; }
    virtual void setImageHorizontalMargin(float margin);
    virtual float getImageVerticalMargin() const { return imageVerticalMargin; }
    virtual void setImageVerticalMargin(float margin);
    virtual void clearImageMargins();
    virtual bool isFitImage() const { return fitImage; }
    virtual void setIsFitImage(bool value) { fitImage = value; }
    virtual void setIsSelected(bool value) { selected = value; }
    virtual bool isSelected() const { return selected; }
    virtual void setIsToggleMode(bool value) { toggleMode = value; }
    virtual bool isToggleMode() const { return toggleMode; }
    virtual bool isTextColorInTexture() const;
    virtual void setIsTextColorInTexture(bool value);
    virtual Vector getImageSize() const { return imageSize; }
    virtual float getImageScale() const { return imageScale; }
    virtual void setImageScale(float scale);
    virtual Vector getScaledImageSize() const { return imageSize * imageScale; }
    virtual bool isStretchBackgroundImage() const { return stretchBackgroundImage; }
    virtual void setIsStretchBackgroundImage(bool value);

    void setTextLayoutMode(int mode);
    int getTextLayoutMode() const { return textLayoutMode; }
    void setIsCenterImageAndText(bool value);
    void setIsStretchImage(bool value);
    void setPressedImageScale(float scale);
    void applyImageColor();
    void setMaxLines(int lines) { maxLines = lines; }
    void setIsNoPressedLook(bool value) { noPressedLook = value; }

    // The parts, for the owners that restyle them.
    NinePatchControl* getBackground() const { return background.get(); }
    NinePatchControl* getPressedBackground() const { return pressedBackground.get(); }
    Label* getLabel() const { return label.get(); }
    Label* getPressedLabel() const { return pressedLabel.get(); }
    Sprite* getImage() const { return image.get(); }
    Sprite* getPressedImage() const { return pressedImage.get(); }
    Sprite* getBackgroundImage() const { return backgroundImage.get(); }

private:
    void initializeButton();
    Color schemeTextColor() const;
    Color schemePressedTextColor() const;
    Color schemeDisabledTextColor() const;
    void applyLabelColors();
    void applyImageTint();
    std::unique_ptr<NinePatchControl> createBackground(int32_t spriteId, float cornerSize) const;
    std::unique_ptr<Label> createLabel(const String& text, const Color& color) const;
    std::unique_ptr<Sprite> createSprite(int32_t spriteId) const;
    void rebuildCustomBackground(std::unique_ptr<NinePatchControl>& target, int32_t spriteId);
    template <typename Operation>
    void forEachPart(Operation operation);
    template <typename Operation>
    void forEachLabel(Operation operation);

    int buttonType = kTypeText;
    std::unique_ptr<NinePatchControl> background;
    std::unique_ptr<NinePatchControl> pressedBackground;
    std::unique_ptr<Label> label;
    std::unique_ptr<Label> pressedLabel;
    int contentPosition = kPositionCenter;
    int textLayoutMode = kDefaultTextLayoutMode;
    int colorScheme = kSchemePlain;
    int32_t backgroundSpriteId = -1;
    int32_t pressedBackgroundSpriteId = -1;
    float backgroundCornerSize = 0.0f;
    Color pressedBackgroundTint{0, 0, 0, 255};
    // The default tint above is never applied until an owner chooses one.
    bool pressedBackgroundTintSet = false;
    Color textColor;
    Color pressedTextColor;
    Color disabledTextColor;
    Color selectedColor;
    Color unselectedColor;
    float fontSize = 0.0f;
    int maxLines = kDefaultMaxLines;
    float spacing = 0.0f;
    bool centerImageAndText = false;
    float textHorizontalMargin = kDefaultTextHorizontalMargin;
    float textVerticalMargin = 0.0f;
    String fontName;
    float minimumTextHeight = 0.0f;
    std::unique_ptr<Sprite> image;
    Color imageColor;
    std::unique_ptr<Sprite> pressedImage;
    Color pressedImageColor{255, 255, 255, 255};
    float pressedImageScale = 1.0f;
    std::unique_ptr<Sprite> backgroundImage;
    float imageScale = 1.0f;
    Vector imageSize;
    Vector backgroundImageSize;
    bool stretchBackgroundImage = true;
    float imageHorizontalMargin = 0.0f;
    float imageVerticalMargin = 0.0f;
    bool fitImage = true;
    bool selected = false;
    bool toggleMode = false;
    bool stretchImage = true;
    bool noPressedLook = false;
};

namespace ButtonUtil {

// The size of a text button around a measured text, with the default text margins.
Vector addHorizontalMargin(const Vector& textSize);

}  // namespace ButtonUtil

}  // namespace brelo

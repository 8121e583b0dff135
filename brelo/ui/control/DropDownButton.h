#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/ui/control/ButtonBase.h"

namespace brelo {

class Label;
class NinePatchControl;
class Sprite;

// A button showing a choice's current value and an arrow; its owner opens the choice list
// when it is tapped. The main text can shrink, truncate or wrap to two lines to fit.
class DropDownButton : public ButtonBase {
public:
    static constexpr int32_t kArrowSpriteId = 170;
    static constexpr int32_t kLargeCornerSpriteId = 2058;
    static constexpr float kLargeCornerSize = 8.0f;
    static constexpr int32_t kSmallCornerSpriteId = 2076;
    static constexpr float kSmallCornerSize = 4.0f;
    static constexpr int kThemeTextColor = 200005;
    static constexpr int kThemeMargin = 100010;
    static constexpr int kTextModeTwoLines = 5;
    static constexpr float kSmallestTwoLineFontSize = 8.0f;
    static constexpr float kTextLineExtra = 2.0f;

    DropDownButton();
    explicit DropDownButton(int32_t id);
    DropDownButton(int32_t id, float x, float y, float width, float height);
    ~DropDownButton() override;

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void setIsEnabled(bool value) override;
    void setText(String value) override;
    void drawContent() override;
    void layoutSubComponents() override;

    float getFontSize() const;
    void setFontSize(float size);
    int getTextMode() const { return textMode; }
    void setTextMode(int mode);
    void setPressedImageSpriteId(int32_t spriteId);
    void setSubText(const String& text, float subFontSize);
    void setIsSubTextVisible(bool visible);
    bool hasLargeCorners() const { return largeCorners; }
    void setHasLargeCorners(bool value);
    // An icon left of the arrow; −1 removes it.
    void setIconSpriteId(int32_t spriteId);

    Label* getLabel() const { return label.get(); }
    Label* getSubLabel() const { return subLabel.get(); }
    NinePatchControl* getBackground() const { return background.get(); }
    Sprite* getArrow() const { return arrow.get(); }
    Sprite* getPressedImage() const { return pressedImage.get(); }
    Sprite* getIcon() const { return icon.get(); }

private:
    void initializeDropDownButton();
    void buildBackground();
    std::unique_ptr<Label> createTextLabel() const;
    void applyTextMode();

    std::unique_ptr<Label> label;
    int textMode = 0;
    float fontSize = 0.0f;
    float lineSpacing = 0.0f;
    std::unique_ptr<Label> subLabel;
    std::unique_ptr<NinePatchControl> background;
    std::unique_ptr<Sprite> arrow;
    std::unique_ptr<Sprite> pressedImage;
    float pressedImageScale = 1.0f;
    std::unique_ptr<Sprite> icon;
    bool largeCorners = false;
};

}  // namespace brelo

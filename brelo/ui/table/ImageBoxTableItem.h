#pragma once

#include <memory>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/table/DisplaySelectedIconTableItem.h"

namespace brelo {

class ImageBox;
class Label;
class Texture;
class TextureEventListener;

// A row with a picture at the left or right and one or two lines of text: a title that can
// shrink, wrap onto two lines or stay on one, and an optional smaller second line. Instead
// of its own picture it can hold a whole inner image row, placed where the picture would be.
class ImageBoxTableItem : public DisplaySelectedIconTableItem {
public:
    static constexpr int32_t kImageLeft = 0;
    static constexpr int32_t kImageRight = 1;
    static constexpr int32_t kTextShrink = 0;
    static constexpr int32_t kTextPlain = 1;
    static constexpr int32_t kTextOneOrTwoLines = 2;
    static constexpr int32_t kTextTwoLines = 3;
    static constexpr int kThemeTextColor = 200001;
    static constexpr int kThemeDisabledTextColor = 200008;
    static constexpr float kMinimumFontSize = 8.0f;
    static constexpr int32_t kPressedOverlaySprite = 25;

    ImageBoxTableItem(int32_t imagePosition, bool isSelectable, int32_t id, TextureEventListener* imageListener,
                      Texture* texture, const Vector& imageSize, bool hasBackground, const String& text,
                      int32_t textMode, float fontSize, float width, float height, float margin);
    ImageBoxTableItem(int32_t imagePosition, bool isSelectable, int32_t id, std::unique_ptr<ImageBoxTableItem> inner,
                      bool hasBackground, const String& text, int32_t textMode, float fontSize, float width,
                      float height);

    using DisplaySelectedIconTableItem::setText;
    void setText(const String& text, int32_t textMode, float fontSize);
    void setSubText(const String& text, float fontSize);
    void setIsSubTextVisible(bool visible);
    // Null for an item that holds its own picture.
    ImageBoxTableItem* getInnerImageItem() const;
    void setImageTextureValue(int32_t value);

    ImageBox* getImageBox() const { return imageBox; }
    Label* getLabel() const { return label; }
    Label* getSubLabel() const { return subLabel; }
    bool getIsImageOwner() const { return isImageOwner; }

    void setIsEnabled(bool value) override;
    void layoutSubComponents() override;

private:
    void styleLabel(Label& target) const;
    Component* picture() const;

    int32_t imagePosition = kImageLeft;
    Label* label = nullptr;
    float fontSize = 16.0f;
    float lineSpacing = 0.0f;
    Label* subLabel = nullptr;
    int32_t textMode = kTextShrink;
    ImageBox* imageBox = nullptr;
    float margin = 0.0f;
    bool isImageOwner = true;
    bool hasBackground = false;
    ImageBoxTableItem* innerItem = nullptr;
};

}  // namespace brelo

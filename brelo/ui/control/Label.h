#pragma once

#include <cstdint>
#include <memory>

#include "brelo/gl/TextureEventListener.h"
#include "brelo/ui/control/TextControlBase.h"

namespace brelo {

class Texture;

// A text shown as one texture: rendered by the label texture generator of its label type,
// regenerated only after a change that alters the rendered text, and drawn as one quad
// tinted with the text colour. Labels are never hit-test targets. Main thread only.
class Label : public TextControlBase, public TextureEventListener {
public:
    static constexpr int kThemeTextColor = 200001;
    static constexpr int kThemeDisabledTextColor = 200008;
    static constexpr uint32_t kFlagBackgroundFitToText = 0x400000;
    static constexpr uint64_t kErrorTexture = 0x1000200000000ULL;
    static constexpr float kUnboundedExtent = 1.0e30f;
    static constexpr int kMaximumShrinkSteps = 8;

    Label();
    explicit Label(const String& text);
    Label(const String& text, float fontSize);
    Label(const String& text, float x, float y);
    Label(const String& text, const Color& textColor, float fontSize);
    ~Label() override;

    void setView(ComponentView* view) override;
    void setWidth(float width, bool notify) override;
    void setHeight(float height, bool notify) override;
    void setSize(const Vector& value, bool notify) override;
    void setSize(float width, float height, bool notify) override;
    void onChangeScreenScale() override;
    void onLayoutDirectionChanged(int32_t direction) override;
    void setText(String value) override;
    void setIsEnabled(bool value) override;
    void drawContent() override;
    void drawBackground() override;
    void setTextColor(const Color& color) override;
    void setFontName(const String& name) override;
    void setFontSize(float size) override;
    void setHorizontalAlignment(int alignment) override;
    void setVerticalAlignment(int alignment) override;
    void setLabelType(int type) override;
    float getActualFontSize() const override { return actualFontSize; }
    void setLineSpacing(float spacing) override;
    void setIsTextColorInTexture(bool value) override;
    void setIsAutoMirroring(bool value) override;
    virtual bool isBackgroundFitToText() const { return hasFlag(kFlagBackgroundFitToText); }
    virtual void setIsBackgroundFitToText(bool value) { setFlag(kFlagBackgroundFitToText, value); }

    std::unique_ptr<PlainImageInner<true>> createTextureImage(Texture* texture) override;

    void setDisabledTextColor(const Color& color);
    Color getDisabledTextColor() const { return disabledTextColor; }
    float getTextWidth();
    float getTextHeight();
    Vector getTextSize();
    Vector getTextPosition();
    void sizeToFit(float width);
    bool shrinkFontToFit(float startSize, float width, float height, float minimumSize);
    float getFontSizeForLines(int lines, float height, float minimumSize);
    void releaseTexture();
    bool isTextureDirty() const { return textureDirty; }
    int getEffectiveAlignment() const { return effectiveAlignment; }
    Texture* getTexture() const { return texture.get(); }

private:
    void initializeLabel();
    bool isColorInTexture() const;
    void markTextureDirty() { textureDirty = true; }
    void regenerateTexture();
    void regenerateIfDirty();
    void refreshEffectiveAlignment(bool markDirtyOnChange);
    Vector textureOrigin() const;

    int effectiveAlignment = kHorizontalAlignmentLeft;
    Color disabledTextColor;
    std::unique_ptr<Texture> texture;
    Vector textPixelSize;
    Vector texturePixelSize;
    float textureScale = 1.0f;
    bool textureDirty = true;
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/toolbar/BarItem.h"

namespace brelo {

class Button;

// A button that stands in a bar: the bar item holds one inner button of its own size and
// passes the button's state, image, background, text and arrangement operations on to it.
// What is not passed on is reached through getButton.
class BarButton : public BarItem {
public:
    explicit BarButton(int32_t id);
    BarButton(int32_t id, float x, float y, float width, float height);
    ~BarButton() override;

    Button* getButton() const { return button; }

    void layoutSubComponents() override;
    void setTag(int32_t value) override;

    // Component and control state of the inner button.
    double getHoldTime() const override;
    void setHoldTime(double seconds) override;
    String& getText() override;
    void setText(String value) override;
    bool isEnabled() const override;
    void setIsEnabled(bool value) override;
    bool isAcceptingEvents() const override;
    void setAcceptsEventsWhenDisabled(bool value) override;
    bool acceptsEventsWhenDisabled() const override;
    bool isPressed() const override;
    void setIsPressed(bool value) override;

    // Image.
    virtual Color getImageColor() const;
    virtual void setImageColor(const Color& color);
    virtual int getPressedImageSpriteId() const;
    virtual void setPressedImageSpriteId(int32_t spriteId);
    virtual Color getPressedImageColor() const;
    virtual void setPressedImageColor(const Color& color);
    virtual void setPressedImageScale(float scale);
    virtual Vector getImageSize() const;

    // Background.
    virtual int getBackgroundSpriteId() const;
    virtual void setBackgroundSpriteId(int32_t spriteId);
    virtual void setBackgroundTint(const Color& color);
    virtual int getPressedBackgroundSpriteId() const;
    virtual void setPressedBackgroundSpriteId(int32_t spriteId);
    virtual void setPressedBackgroundTint(const Color& color);
    virtual float getBackgroundCornerSize() const;
    virtual void setBackgroundCornerSize(float size);

    // Text.
    virtual Color getTextColor() const;
    virtual void setTextColor(const Color& color);
    virtual Color getPressedTextColor() const;
    virtual void setPressedTextColor(const Color& color);
    virtual float getFontSize() const;
    virtual void setFontSize(float size);
    virtual String getFontName() const;
    virtual void setFontName(const String& name);
    virtual float getMinimumTextHeight() const;
    virtual void setMinimumTextHeight(float height);

    // Arrangement.
    virtual int getContentPosition() const;
    virtual void setContentPosition(int position);
    virtual float getSpacing() const;
    virtual void setSpacing(float value);
    virtual float getTextHorizontalMargin() const;
    virtual void setTextHorizontalMargin(float margin);
    virtual float getTextVerticalMargin() const;
    virtual void setTextVerticalMargin(float margin);
    virtual void resetTextMargins();

private:
    // Owned as the bar button's only child.
    Button* button = nullptr;
};

}  // namespace brelo

#pragma once

#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/ui/control/MessageTipBase.h"

namespace brelo {

class ComponentView;
class Label;

// A message tip whose text is a label, word-wrapped to the width the screen margins leave.
class MessageTip : public MessageTipBase {
public:
    static constexpr float kTextFontSize = 14.0f;
    static constexpr float kTextLineSpacing = 2.0f;

    MessageTip(ComponentView* view, int suspendsTextureNotification);
    ~MessageTip() override;

    String& getText() override;
    void setText(String value) override;
    void createTextComponent(const String& text) override;
    Component* getTextComponent() override;
    Vector getTextSize() override;
    float getTextWidth() override;
    float getTextHeight() override;
    void layoutSubComponents() override;

    virtual Color getTextColor() const;
    virtual void setTextColor(const Color& color);
    virtual String getFontName() const;
    virtual void setFontName(const String& name);
    virtual float getFontSize() const;
    virtual void setFontSize(float size);
    virtual int getHorizontalAlignment() const;
    virtual void setHorizontalAlignment(int alignment);
    virtual int getVerticalAlignment() const;
    virtual void setVerticalAlignment(int alignment);
    virtual int getTextLayoutMode() const;
    virtual void setTextLayoutMode(int mode);

    Label* getLabel() const { return label.get(); }

private:
    std::unique_ptr<Label> label;
};

}  // namespace brelo

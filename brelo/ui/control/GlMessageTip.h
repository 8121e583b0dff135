#pragma once

#include <cstdint>
#include <memory>

#include "brelo/ui/control/MessageTipBase.h"

namespace brelo {

class ComponentView;
class GlString;

// A message tip whose text is one line of bitmap-font glyphs.
class GlMessageTip : public MessageTipBase {
public:
    static constexpr int32_t kTextFontKind = 3;

    GlMessageTip(ComponentView* view, int suspendsTextureNotification);
    ~GlMessageTip() override;

    void setText(String value) override;
    void createTextComponent(const String& text) override;
    Component* getTextComponent() override;
    Vector getTextSize() override;
    float getTextWidth() override;
    float getTextHeight() override;
    void layoutSubComponents() override;

private:
    std::unique_ptr<GlString> glyphs;
};

}  // namespace brelo

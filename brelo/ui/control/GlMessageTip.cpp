#include "brelo/ui/control/GlMessageTip.h"

#include <utility>

#include "brelo/sprite/GlString.h"

namespace brelo {

GlMessageTip::GlMessageTip(ComponentView* view, int suspendsTextureNotification)
    : MessageTipBase(suspendsTextureNotification) {
    setView(view);
    initializeMessageTip();
}

GlMessageTip::~GlMessageTip() = default;

void GlMessageTip::setText(String value) {
    glyphs->setText(value);
    MessageTipBase::setText(std::move(value));
}

void GlMessageTip::createTextComponent(const String& text) {
    glyphs = std::make_unique<GlString>(text, kTextFontKind);
}

Component* GlMessageTip::getTextComponent() { return glyphs.get(); }

Vector GlMessageTip::getTextSize() { return glyphs->getSize(); }

float GlMessageTip::getTextWidth() { return glyphs->getWidth(); }

float GlMessageTip::getTextHeight() { return glyphs->getHeight(); }

void GlMessageTip::layoutSubComponents() {
    MessageTipBase::layoutSubComponents();
    glyphs->setPosition(getTipPadding(), getTipPadding(), true);
    setNeedsLayout(false);
}

}  // namespace brelo

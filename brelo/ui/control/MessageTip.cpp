#include "brelo/ui/control/MessageTip.h"

#include <algorithm>
#include <utility>

#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/TextControlBase.h"

namespace brelo {

MessageTip::MessageTip(ComponentView* view, int suspendsTextureNotification)
    : MessageTipBase(suspendsTextureNotification) {
    setView(view);
    initializeMessageTip();
}

MessageTip::~MessageTip() = default;

String& MessageTip::getText() { return label->getText(); }

void MessageTip::setText(String value) { label->setText(std::move(value)); }

void MessageTip::createTextComponent(const String& text) {
    auto created = std::make_unique<Label>();
    created->setLabelType(TextControlBase::kLabelTypeLineBreak);
    created->setLineSpacing(kTextLineSpacing);
    created->setText(text);
    created->setFontSize(kTextFontSize);
    created->setTextColor(Color(255, 255, 255, 255));
    created->setVerticalAlignment(TextControlBase::kVerticalAlignmentMiddle);
    created->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentLeft);
    label = std::move(created);
}

Component* MessageTip::getTextComponent() { return label.get(); }

Vector MessageTip::getTextSize() {
    Vector viewSize;
    if (!getViewBounds(&viewSize, nullptr)) {
        return {};
    }
    const float sides = getBorderWidth(kSideLeft) + getBorderWidth(kSideRight) + getPadding(kSideLeft) +
                        getPadding(kSideRight);
    label->setWidth(viewSize.x - 2.0f * (getMinimumSideMargin() + getTipPadding()) - sides, true);
    label->sizeToFit(label->getWidth());
    if (label->getHeight() > viewSize.y) {
        label->setHeight(viewSize.y, true);
    }
    return label->getSize();
}

float MessageTip::getTextWidth() { return label->getTextWidth(); }

float MessageTip::getTextHeight() { return label->getTextHeight(); }

void MessageTip::layoutSubComponents() {
    MessageTipBase::layoutSubComponents();
    const float padding = getTipPadding();
    label->setPosition(padding, padding, true);
    label->setSize(std::max(0.0f, getContentWidth() - 2.0f * padding),
                   std::max(0.0f, getContentHeight() - 2.0f * padding), true);
    setNeedsLayout(false);
}

Color MessageTip::getTextColor() const { return label->getTextColor(); }
void MessageTip::setTextColor(const Color& color) { label->setTextColor(color); }
String MessageTip::getFontName() const { return label->getFontName(); }
void MessageTip::setFontName(const String& name) { label->setFontName(name); }
float MessageTip::getFontSize() const { return label->getFontSize(); }
void MessageTip::setFontSize(float size) { label->setFontSize(size); }
int MessageTip::getHorizontalAlignment() const { return label->getHorizontalAlignment(); }
void MessageTip::setHorizontalAlignment(int alignment) { label->setHorizontalAlignment(alignment); }
int MessageTip::getVerticalAlignment() const { return label->getVerticalAlignment(); }
void MessageTip::setVerticalAlignment(int alignment) { label->setVerticalAlignment(alignment); }
int MessageTip::getTextLayoutMode() const { return label->getLabelType(); }
void MessageTip::setTextLayoutMode(int mode) { label->setLabelType(mode); }

}  // namespace brelo

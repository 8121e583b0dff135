#include "brelo/ui/toolbar/BarButton.h"

#include <memory>
#include <utility>

#include "brelo/ui/control/Button.h"

namespace brelo {

BarButton::BarButton(int32_t id) : BarItem(id) {
    auto inner = std::make_unique<Button>(id);
    button = inner.get();
    addChild(std::move(inner));
}

BarButton::BarButton(int32_t id, float x, float y, float width, float height) : BarItem(id, x, y, width, height) {
    auto inner = std::make_unique<Button>(id, 0.0f, 0.0f, width, height);
    button = inner.get();
    addChild(std::move(inner));
}

BarButton::~BarButton() = default;

void BarButton::layoutSubComponents() {
    setNeedsLayout(false);
    button->setSize(getSize(), true);
}

void BarButton::setTag(int32_t value) {
    BarItem::setTag(value);
    button->setTag(value);
}

double BarButton::getHoldTime() const { return button->getHoldTime(); }
void BarButton::setHoldTime(double seconds) { button->setHoldTime(seconds); }
String& BarButton::getText() { return button->getText(); }
void BarButton::setText(String value) { button->setText(std::move(value)); }
bool BarButton::isEnabled() const { return button->isEnabled(); }
void BarButton::setIsEnabled(bool value) { button->setIsEnabled(value); }
bool BarButton::isAcceptingEvents() const { return button->isAcceptingEvents(); }
void BarButton::setAcceptsEventsWhenDisabled(bool value) { button->setAcceptsEventsWhenDisabled(value); }
bool BarButton::acceptsEventsWhenDisabled() const { return button->acceptsEventsWhenDisabled(); }
bool BarButton::isPressed() const { return button->isPressed(); }
void BarButton::setIsPressed(bool value) { button->setIsPressed(value); }

Color BarButton::getImageColor() const { return button->getImageColor(); }
void BarButton::setImageColor(const Color& color) { button->setImageColor(color); }
int BarButton::getPressedImageSpriteId() const { return button->getPressedImageSpriteId(); }
void BarButton::setPressedImageSpriteId(int32_t spriteId) { button->setPressedImageSpriteId(spriteId); }
Color BarButton::getPressedImageColor() const { return button->getPressedImageColor(); }
void BarButton::setPressedImageColor(const Color& color) { button->setPressedImageColor(color); }
void BarButton::setPressedImageScale(float scale) { button->setPressedImageScale(scale); }
Vector BarButton::getImageSize() const { return button->getImageSize(); }

int BarButton::getBackgroundSpriteId() const { return button->getBackgroundSpriteId(); }
void BarButton::setBackgroundSpriteId(int32_t spriteId) { button->setBackgroundSpriteId(spriteId); }
void BarButton::setBackgroundTint(const Color& color) { button->setBackgroundTint(color); }
int BarButton::getPressedBackgroundSpriteId() const { return button->getPressedBackgroundSpriteId(); }
void BarButton::setPressedBackgroundSpriteId(int32_t spriteId) { button->setPressedBackgroundSpriteId(spriteId); }
void BarButton::setPressedBackgroundTint(const Color& color) { button->setPressedBackgroundTint(color); }
float BarButton::getBackgroundCornerSize() const { return button->getBackgroundCornerSize(); }
void BarButton::setBackgroundCornerSize(float size) { button->setBackgroundCornerSize(size); }

Color BarButton::getTextColor() const { return button->getTextColor(); }
void BarButton::setTextColor(const Color& color) { button->setTextColor(color); }
Color BarButton::getPressedTextColor() const { return button->getPressedTextColor(); }
void BarButton::setPressedTextColor(const Color& color) { button->setPressedTextColor(color); }
float BarButton::getFontSize() const { return button->getFontSize(); }
void BarButton::setFontSize(float size) { button->setFontSize(size); }
String BarButton::getFontName() const { return button->getFontName(); }
void BarButton::setFontName(const String& name) { button->setFontName(name); }
float BarButton::getMinimumTextHeight() const { return button->getMinimumTextHeight(); }
void BarButton::setMinimumTextHeight(float height) { button->setMinimumTextHeight(height); }

int BarButton::getContentPosition() const { return button->getContentPosition(); }
void BarButton::setContentPosition(int position) { button->setContentPosition(position); }
float BarButton::getSpacing() const { return button->getSpacing(); }
void BarButton::setSpacing(float value) { button->setSpacing(value); }
float BarButton::getTextHorizontalMargin() const { return button->getTextHorizontalMargin(); }
void BarButton::setTextHorizontalMargin(float margin) { button->setTextHorizontalMargin(margin); }
float BarButton::getTextVerticalMargin() const { return button->getTextVerticalMargin(); }
void BarButton::setTextVerticalMargin(float margin) { button->setTextVerticalMargin(margin); }
void BarButton::resetTextMargins() { button->resetTextMargins(); }

}  // namespace brelo

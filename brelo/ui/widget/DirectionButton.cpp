#include "brelo/ui/widget/DirectionButton.h"

#include <cmath>
#include <memory>

#include "brelo/ui/control/Button.h"

namespace brelo {

DirectionButton::DirectionButton(int32_t upId, int32_t downId, int32_t leftId, int32_t rightId, float, float,
                                 ButtonBaseEventListener* listener)
    : Control() {
    const struct {
        int32_t id;
        int32_t sprite;
        Weak<Component>* slot;
    } arrows[] = {{upId, kUpSprite, &up}, {downId, kDownSprite, &down}, {leftId, kLeftSprite, &left},
                  {rightId, kRightSprite, &right}};
    for (const auto& arrow : arrows) {
        auto button = std::make_unique<Button>(arrow.id);
        button->setEventListener(listener);
        button->setImageSpriteId(arrow.sprite);
        button->setButtonType(Button::kTypeImage);
        button->setBackgroundSpriteId(kButtonBackgroundSprite);
        button->setIsEnabled(true);
        *arrow.slot = addChild(std::move(button));
    }
    setNeedsLayout(true);
}

DirectionButton::~DirectionButton() = default;

Button* DirectionButton::getUpButton() const { return dynamic_cast<Button*>(up.get()); }
Button* DirectionButton::getDownButton() const { return dynamic_cast<Button*>(down.get()); }
Button* DirectionButton::getLeftButton() const { return dynamic_cast<Button*>(left.get()); }
Button* DirectionButton::getRightButton() const { return dynamic_cast<Button*>(right.get()); }

void DirectionButton::layoutSubComponents() {
    Control::layoutSubComponents();
    originX = std::floor(getWidth() / 2.0f - kCrossSize / 2.0f);
    originY = std::floor(getHeight() / 2.0f - kCrossSize / 2.0f);
    const struct {
        Component* button;
        float x;
        float y;
    } places[] = {{up.get(), originX + kButtonSize, originY},
                  {down.get(), originX + kButtonSize, originY + 2.0f * kButtonSize},
                  {left.get(), originX, originY + kButtonSize},
                  {right.get(), originX + 2.0f * kButtonSize, originY + kButtonSize}};
    for (const auto& place : places) {
        if (place.button != nullptr) {
            place.button->setPosition(place.x, place.y, true);
            place.button->setSize(kButtonSize, kButtonSize, true);
        }
    }
}

}  // namespace brelo

#include "brelo/ui/widget/LayoutButton.h"

#include <utility>

#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/LayoutAlignment.h"
#include "brelo/ui/layout/FrameLayout.h"
#include "brelo/ui/layout/FrameLayoutInfo.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "brelo/ui/layout/HorizontalLayoutInfo.h"

namespace brelo {

LayoutButton::LayoutButton() : Button() {}

LayoutButton::LayoutButton(int32_t id) : Button(id) {}

LayoutButton::~LayoutButton() = default;

void LayoutButton::setLayout(std::unique_ptr<Layout> value) {
    if (dynamic_cast<HorizontalLayout*>(value.get()) == nullptr) {
        return;
    }
    layout = static_cast<HorizontalLayout*>(value.get());
    addChild(std::move(value));
}

void LayoutButton::addVersions(std::unique_ptr<Component> normal, std::unique_ptr<Component> pressed,
                               std::unique_ptr<HorizontalLayoutInfo> info, bool sprites) {
    if (layout == nullptr) {
        setLayout(std::make_unique<HorizontalLayout>());
    }
    auto frame = std::make_unique<FrameLayout>();
    auto stacked = [&frame](std::unique_ptr<Component> component) {
        auto frameInfo = std::make_unique<FrameLayoutInfo>();
        frameInfo->setAlignment(static_cast<int32_t>(LayoutAlignment::Center));
        frameInfo->setLayoutFlag(LayoutInfo::kMatchParentWidth | LayoutInfo::kMatchParentHeight, true);
        Component* raw = component.get();
        frame->addChild(std::move(component), std::move(frameInfo));
        return raw;
    };
    if (normal) {
        Component* raw = stacked(std::move(normal));
        if (sprites) {
            normalSprites.insert(static_cast<Sprite*>(raw));
        } else {
            normalComponents.insert(raw);
        }
    }
    if (pressed) {
        pressed->setVisible(showingPressed, true);
        Component* raw = stacked(std::move(pressed));
        if (sprites) {
            pressedSprites.insert(static_cast<Sprite*>(raw));
        } else {
            pressedComponents.insert(raw);
        }
    }
    frame->setVisible(sprites ? spriteItemsVisible : labelItemsVisible, true);
    frame->setView(getView());
    layout->addChild(std::move(frame), std::move(info));
    applyColors();
}

void LayoutButton::addItem(std::unique_ptr<Component> normal, std::unique_ptr<Component> pressed,
                           std::unique_ptr<HorizontalLayoutInfo> info) {
    addVersions(std::move(normal), std::move(pressed), std::move(info), false);
}

void LayoutButton::addLabelItem(std::unique_ptr<Label> label, std::unique_ptr<HorizontalLayoutInfo> info) {
    auto pressed = std::make_unique<Label>(label->getText());
    pressed->setTag(label->getTag());
    pressed->setVerticalAlignment(label->getVerticalAlignment());
    pressed->setHorizontalAlignment(label->getHorizontalAlignment());
    pressed->setFontName(label->getFontName());
    addItem(std::move(label), std::move(pressed), std::move(info));
}

void LayoutButton::addSpriteItem(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> pressed,
                                 std::unique_ptr<HorizontalLayoutInfo> info) {
    addVersions(std::move(normal), std::move(pressed), std::move(info), true);
}

void LayoutButton::addSpriteItem(std::unique_ptr<Sprite> sprite, std::unique_ptr<HorizontalLayoutInfo> info) {
    auto pressed = std::make_unique<Sprite>(sprite->getSpriteId());
    pressed->setTag(sprite->getTag());
    addSpriteItem(std::move(sprite), std::move(pressed), std::move(info));
}

Component* LayoutButton::findComponent(int32_t id) const {
    for (const auto* group : {&normalComponents, &pressedComponents}) {
        for (Component* component : *group) {
            if (component->getTag() == id) {
                return component;
            }
        }
    }
    for (const auto* group : {&normalSprites, &pressedSprites}) {
        for (Sprite* sprite : *group) {
            if (sprite->getTag() == id) {
                return sprite;
            }
        }
    }
    return nullptr;
}

void LayoutButton::setLabelText(int32_t id, const String& text, bool wholeItem) {
    auto* label = dynamic_cast<Label*>(findComponent(id));
    if (label == nullptr) {
        return;
    }
    if (!wholeItem) {
        if (label->getText() != text) {
            label->setText(text);
            layout->setNeedsLayout(true);
        }
        return;
    }
    auto* frame = dynamic_cast<Control*>(label->getParent());
    if (frame == nullptr) {
        return;
    }
    for (const Weak<Component>& child : frame->getChildrenWeak()) {
        auto* each = dynamic_cast<Label*>(child.get());
        if (each == nullptr) {
            return;
        }
        if (each->getText() != text) {
            each->setText(text);
        }
    }
    layout->setNeedsLayout(true);
}

void LayoutButton::setIsSpriteItemsVisible(bool value) {
    if (value == spriteItemsVisible) {
        return;
    }
    spriteItemsVisible = value;
    for (Sprite* sprite : normalSprites) {
        if (Component* frame = sprite->getParent()) {
            frame->setVisible(value, true);
        }
    }
}

LayoutInfo* LayoutButton::getLayoutInfo(Component* item) const {
    return layout != nullptr ? layout->getLayoutInfo(item) : nullptr;
}

void LayoutButton::showPressed(bool pressed) {
    showingPressed = pressed;
    for (Component* component : normalComponents) {
        component->setVisible(!pressed, true);
    }
    for (Sprite* sprite : normalSprites) {
        sprite->setVisible(!pressed, true);
    }
    for (Component* component : pressedComponents) {
        component->setVisible(pressed, true);
    }
    for (Sprite* sprite : pressedSprites) {
        sprite->setVisible(pressed, true);
    }
    if (layout != nullptr) {
        layout->setNeedsLayout(true);
    }
}

void LayoutButton::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Button::handleTouchPressed(position, time, touchCount);
    if (isEnabled()) {
        showPressed(true);
    }
}

void LayoutButton::handleTouchMoved(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Button::handleTouchMoved(position, time);
    if (isEnabled()) {
        const Vector& p = position.position;
        showPressed(p.x >= 0.0f && p.y >= 0.0f && p.x < getWidth() && p.y < getHeight());
    }
}

void LayoutButton::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Button::handleTouchCancelled(position, time, touchCount);
    if (isEnabled()) {
        showPressed(false);
    }
}

void LayoutButton::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Button::handleTouchReleased(position, time, touchCount);
    if (!isEnabled()) {
        return;
    }
    showPressed(false);
    if (isToggleMode()) {
        const Color color = isSelected() ? getPressedTextColor() : getTextColor();
        for (Component* component : normalComponents) {
            if (auto* label = dynamic_cast<Label*>(component)) {
                label->setTextColor(color);
            }
        }
        for (Sprite* sprite : normalSprites) {
            sprite->setColor(color);
        }
    }
}

void LayoutButton::applySpriteColor(Sprite& sprite) {
    if (!isEnabled()) {
        const Color grey[4] = {kDisabledSpriteColor, kDisabledSpriteColor, kDisabledSpriteColor,
                               kDisabledSpriteColor};
        sprite.setVertexColors(grey);
        return;
    }
    const Color* colors = sprite.getBaseColors();
    if (colors == nullptr || colors[0].r != 0 || colors[0].g != 0 || colors[0].b != 0 || colors[0].a != 0) {
        sprite.setColor(getImageColor());
    } else {
        sprite.setVertexColors(nullptr);
    }
}

void LayoutButton::applyColors() {
    const Color normal = isEnabled() ? getTextColor() : getDisabledTextColor();
    const Color pressed = isEnabled() ? getPressedTextColor() : getDisabledTextColor();
    for (Component* component : normalComponents) {
        if (auto* label = dynamic_cast<Label*>(component)) {
            label->setTextColor(normal);
        }
    }
    for (Component* component : pressedComponents) {
        if (auto* label = dynamic_cast<Label*>(component)) {
            label->setTextColor(pressed);
        }
    }
    for (auto* group : {&normalSprites, &pressedSprites}) {
        for (Sprite* sprite : *group) {
            applySpriteColor(*sprite);
        }
    }
}

void LayoutButton::setIsEnabled(bool value) {
    Button::setIsEnabled(value);
    applyColors();
}

void LayoutButton::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    Button::setView(view);
    for (auto* group : {&normalComponents, &pressedComponents}) {
        for (Component* component : *group) {
            component->setView(view);
        }
    }
}

void LayoutButton::layoutSubComponents() {
    if (layout != nullptr) {
        layout->setSize(getWidth(), getHeight(), true);
    }
    Button::layoutSubComponents();
}

}  // namespace brelo

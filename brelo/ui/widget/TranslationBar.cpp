#include "brelo/ui/widget/TranslationBar.h"

#include <algorithm>

#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/widget/TranslationBarListener.h"

namespace brelo {

TranslationBar::TranslationBar() : Control() {}

TranslationBar::TranslationBar(int32_t id) : Control(id) {}

TranslationBar::~TranslationBar() = default;

void TranslationBar::addTranslationBarListener(const Weak<TranslationBarListener>& listener) {
    TranslationBarListener* object = listener.get();
    if (object == nullptr) {
        return;
    }
    const bool present = std::any_of(listeners.begin(), listeners.end(),
                                     [object](const Weak<TranslationBarListener>& entry) { return entry.get() == object; });
    if (!present) {
        listeners.push_back(listener);
    }
}

void TranslationBar::setSprites(int32_t leftSpriteId, const Color& leftColor, int32_t rightSpriteId,
                                const Color& rightColor, int32_t middleSpriteId, const Color& middleColor) {
    const struct {
        int32_t id;
        const Color& color;
        std::unique_ptr<Sprite>& slot;
    } parts[] = {{leftSpriteId, leftColor, leftSprite},
                 {rightSpriteId, rightColor, rightSprite},
                 {middleSpriteId, middleColor, middleSprite}};
    for (const auto& part : parts) {
        if (part.id == -1) {
            part.slot.reset();
            continue;
        }
        auto sprite = std::make_unique<Sprite>(part.id);
        sprite->setView(getView());
        sprite->setAlpha(getAlpha());
        sprite->setColor(part.color);
        part.slot = std::move(sprite);
    }
    setNeedsLayout(true);
}

void TranslationBar::clearSprites() {
    leftSprite.reset();
    rightSprite.reset();
    middleSprite.reset();
}

void TranslationBar::setView(ComponentView* view) {
    for (Sprite* sprite : {leftSprite.get(), rightSprite.get(), middleSprite.get()}) {
        if (sprite != nullptr) {
            sprite->setView(view);
        }
    }
    Control::setView(view);
}

void TranslationBar::setVisible(bool value, bool notifyChange) {
    for (Sprite* sprite : {leftSprite.get(), rightSprite.get(), middleSprite.get()}) {
        if (sprite != nullptr) {
            sprite->setVisible(value, notifyChange);
        }
    }
    Control::setVisible(value, notifyChange);
}

void TranslationBar::layoutSubComponents() {
    setNeedsLayout(false);
    const Vector leftSize = leftSprite ? leftSprite->getSpriteSize() : Vector();
    const float a = leftSize.x;
    const float b = leftSize.y;
    const float c = rightSprite ? rightSprite->getSpriteSize().x : 0.0f;
    const float w = getWidth();
    const float h = getHeight();
    auto place = [](Sprite* sprite, float x, float y, float width, float height) {
        if (sprite != nullptr) {
            sprite->setPosition(x, y, true);
            sprite->setSize(width, height, true);
        }
    };
    // Strictly wider than the caps: a bar exactly as wide as both caps splits between them.
    if (w > a + c) {
        const float y = (h - b) * 0.5f;
        place(leftSprite.get(), 0.0f, y, a, b);
        place(rightSprite.get(), w - c, y, c, b);
        place(middleSprite.get(), a, y, w - a - c, b);
    } else {
        place(middleSprite.get(), 0.0f, 0.0f, 0.0f, 0.0f);
        place(leftSprite.get(), 0.0f, 0.0f, w * 0.5f, h);
        place(rightSprite.get(), w * 0.5f, 0.0f, w * 0.5f, h);
    }
}

void TranslationBar::drawContent() {
    for (Sprite* sprite : {leftSprite.get(), rightSprite.get(), middleSprite.get()}) {
        if (sprite != nullptr) {
            sprite->drawWithCache();
        }
    }
}

template <typename Call>
void TranslationBar::notify(Call call) {
    // A listener may add others while it is told: a copy of the list is walked.
    const std::vector<Weak<TranslationBarListener>> current = listeners;
    for (const Weak<TranslationBarListener>& entry : current) {
        if (TranslationBarListener* listener = entry.get()) {
            call(listener);
        }
    }
}

void TranslationBar::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    notify([&](TranslationBarListener* listener) {
        listener->onTranslationBarTouchPress(this, position, time, static_cast<int32_t>(touchCount));
    });
    Control::handleTouchPressed(position, time, touchCount);
}

void TranslationBar::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    notify([&](TranslationBarListener* listener) {
        listener->onTranslationBarTouchRelease(this, position, time, static_cast<int32_t>(touchCount));
    });
    Control::handleTouchReleased(position, time, touchCount);
}

void TranslationBar::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    notify([&](TranslationBarListener* listener) {
        listener->onTranslationBarTouchCancel(this, position, time, static_cast<int32_t>(touchCount));
    });
    Control::handleTouchCancelled(position, time, touchCount);
}

void TranslationBar::handleTouchMoved(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    notify([&](TranslationBarListener* listener) { listener->onTranslationBarTouchMove(this, position, time); });
    Control::handleTouchMoved(position, time);
}

void TranslationBar::onTap(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    notify([&](TranslationBarListener* listener) { listener->onTranslationBarTap(this, position.position, time); });
    Control::onTap(position, time);
}

}  // namespace brelo

#include "brelo/ui/widget/ModalBar.h"

#include <utility>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/NinePatchControl.h"

namespace brelo {

ModalBar::ModalBar() { setBackgroundStyle(kStyleTranslucent); }

ModalBar::ModalBar(int32_t id) : Toolbar(id) { setBackgroundStyle(kStyleTranslucent); }

ModalBar::ModalBar(int32_t id, float x, float y, float width, float height) : Toolbar(id, x, y, width, height) {
    setBackgroundStyle(kStyleTranslucent);
}

ModalBar::~ModalBar() = default;

void ModalBar::setBackgroundStyle(int style) {
    if (style == backgroundStyle && background) {
        return;
    }
    background.reset();
    backgroundStyle = style;
    if (style == kStyleTranslucent) {
        auto frame = std::make_unique<NinePatchControl>(
            kTranslucentFrameSprite, SpriteManager::getSpriteSizeOf(kTranslucentFrameSprite).x);
        frame->setAlpha(getAlpha() * kTranslucentAlpha);
        background = std::move(frame);
    } else if (style == kStyleThemeFrame) {
        const ThemeValueTable* theme = ThemeValueTable::getInstance();
        const int32_t spriteId = theme->getInt(kThemeFrameSprite);
        const float outset = theme->getFloat(kThemeFrameOutset);
        auto frame = std::make_unique<NinePatchControl>(spriteId, SpriteManager::getSpriteSizeOf(spriteId).x);
        frame->setPosition(-outset, -outset, false);
        frame->setAlpha(getAlpha());
        background = std::move(frame);
    }
    if (background) {
        background->setView(getView());
    }
    setNeedsLayout(true);
}

void ModalBar::setBackgroundSprite(std::unique_ptr<Sprite> sprite) {
    backgroundStyle = kStyleSprite;
    background.reset();
    if (!sprite) {
        return;
    }
    sprite->setAlpha(getAlpha());
    sprite->setView(getView());
    background = std::move(sprite);
    setNeedsLayout(true);
}

void ModalBar::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    Toolbar::setView(view);
    if (background) {
        background->setView(view);
    }
}

void ModalBar::setAlpha(float value) {
    Toolbar::setAlpha(value);
    if (background) {
        background->setAlpha(value * backgroundAlphaFactor());
    }
}

void ModalBar::drawBackground() {
    Toolbar::drawBackground();
    if (background && isVisible()) {
        background->drawWithCache();
    }
}

void ModalBar::layoutSubComponents() {
    if (background) {
        if (backgroundStyle == kStyleThemeFrame) {
            const float outset = ThemeValueTable::getInstance()->getFloat(kThemeFrameOutset);
            background->setSize(getWidth() + 2.0f * outset, getHeight() + 2.0f * outset, true);
        } else {
            background->setSize(getWidth(), getHeight(), true);
        }
    }
    Toolbar::layoutSubComponents();
}

}  // namespace brelo

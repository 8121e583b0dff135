#include "brelo/ui/window/Window.h"

#include <algorithm>

#include "brelo/engine/Color.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/TextControlBase.h"

namespace brelo {

namespace {

constexpr Color kTransparentBlack(0, 0, 0, 0);

Color dimColor(int alpha) {
    return Color(0, 0, 0, static_cast<uint8_t>(alpha));
}

// The dim panel's alpha at a window alpha; an alpha outside 0..1 (a damaged saved state)
// counts as the nearest end, and one that is not a number as 0.
Color scaledDimColor(int alpha, float windowAlpha) {
    const float share = windowAlpha >= 0.0f ? std::min(windowAlpha, 1.0f) : 0.0f;
    return dimColor(static_cast<int>(static_cast<float>(alpha) * share));
}

}  // namespace

Window::Window(View* view) : AbsWindow(view) {
    initializeBackground();
}

Window::Window(View* view, int32_t id) : AbsWindow(view, id) {
    initializeBackground();
}

Window::~Window() {
    titleLabel.reset();
    background.reset();
}

void Window::initializeBackground() {
    setBackgroundMode(kBackgroundModeFrame);
}

bool Window::hasFrameMode() const {
    return backgroundMode == kBackgroundModeFrame || backgroundMode == kBackgroundModeAlternativeFrame;
}

// Background.

void Window::clearBackground() {
    // A frame is the whole background; without one the plain look is taken away.
    if (background) {
        background.reset();
        return;
    }
    setBackgroundColor(kTransparentBlack);
    setBorderColor(kTransparentBlack);
    setBorderWidth(0.0f);
}

void Window::setBackgroundMode(int mode) {
    backgroundMode = mode;
    clearBackground();
    if (mode == kBackgroundModeDim) {
        setBackgroundColor(dimColor(kDimFillAlpha));
        setBorderColor(dimColor(kDimBorderAlpha));
        setBorderWidth(kDimBorderWidth);
    } else if (hasFrameMode()) {
        createBackground();
    }
}

void Window::setDefaultBackground() {
    isBackgroundDrawn = true;
    backgroundMode = kBackgroundModeFrame;
    clearBackground();
    createBackground();
}

int32_t Window::getFrameSprite() const {
    return ThemeValueTable::getInstance()->getInt(
        backgroundMode == kBackgroundModeAlternativeFrame ? kThemeAlternativeFrameSprite : kThemeFrameSprite);
}

void Window::createBackground() {
    const ThemeValueTable* theme = ThemeValueTable::getInstance();
    const int32_t sprite = getFrameSprite();
    const float cornerSize = SpriteManager::getInstance()->getSpriteWidth(sprite);
    background = std::make_unique<NinePatchControl>(sprite, cornerSize);
    const float outset = theme->getFloat(kThemeFrameOutset);
    background->setPosition(-outset, -outset, true);
    background->setAlpha(getAlpha());
    background->setView(getView());
    setNeedsLayout(true);
}

float Window::getFrameInset() {
    if (!hasFrameMode()) {
        return 0.0f;
    }
    const int32_t sprite = getFrameSprite();
    const float cornerSize = SpriteManager::getInstance()->getSpriteWidth(sprite);
    if (sprite == kFrameSpriteDark || sprite == kFrameSpriteLight || sprite == kFrameSpriteAlternative) {
        return cornerSize - kFrameShadowWidth;
    }
    return cornerSize;
}

// Title.

void Window::layoutTitle() {
    if (!titleLabel || !titleLabel->isVisible()) {
        return;
    }
    titleLabel->setPosition(kTitleLeft, kTitleTop, true);
    titleLabel->setSize(getContentWidth(), kTitleLabelHeight, true);
    titleLabel->setPadding(kTitlePadding);
}

String Window::getTitle() {
    return getText();
}

void Window::setTitle(const String& title) {
    setText(title);
    if (titleLabel) {
        titleLabel->setText(getText());
    } else {
        titleLabel = std::make_unique<Label>(getText(), kTitleFontSize);
        titleLabel->setView(getView());
        titleLabel->setFontName(TextControlBase::getDefaultBoldFontName());
        titleLabel->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentLeft);
        titleLabel->setVerticalAlignment(TextControlBase::kVerticalAlignmentMiddle);
        titleLabel->setPadding(kTitlePadding);
        // The new label has no place yet; a window laid out before would otherwise keep it
        // unplaced until its size changes.
        setNeedsLayout(true);
    }
    titleLabel->setVisible(true, true);
}

void Window::setTitleVisible(bool visible) {
    if (titleLabel) {
        titleLabel->setVisible(visible, true);
    }
}

float Window::getTitleHeight() {
    return titleLabel && titleLabel->isVisible() ? kTitleHeight : 0.0f;
}

bool Window::isTitleCovered() {
    if (!titleLabel) {
        return false;
    }
    // Rectangles that only touch the text do not cover it.
    const Rectangle text(titleLabel->getPosition() + titleLabel->getTextPosition(), titleLabel->getTextSize());
    const Vector contentOrigin = getContentOrigin();
    for (const Weak<Component>& weak : getChildrenWeak()) {
        const Component* child = weak.get();
        if (child != nullptr && child->isVisible() &&
            text.intersects(Rectangle(child->getPosition() + contentOrigin, child->getSize()))) {
            return true;
        }
    }
    return false;
}

// Control and window operations.

void Window::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    AbsWindow::setView(view);
    if (background) {
        background->setView(getView());
    }
    if (titleLabel) {
        titleLabel->setView(getView());
    }
}

void Window::setAlpha(float value) {
    AbsWindow::setAlpha(value);
    // A cached window applies its alpha when it draws the cache.
    const float passed = isCacheEnabled() ? 1.0f : value;
    if (background) {
        background->setAlpha(passed);
    } else if (backgroundMode == kBackgroundModeDim) {
        // The other frameless modes have no background to scale: they stay empty.
        setBackgroundColor(scaledDimColor(kDimFillAlpha, getAlpha()));
        setBorderColor(scaledDimColor(kDimBorderAlpha, getAlpha()));
    }
    if (titleLabel) {
        titleLabel->setAlpha(passed);
    }
}

void Window::onThemeChanged(ThemeValueTable* table) {
    if (table == nullptr) {
        return;
    }
    AbsWindow::onThemeChanged(table);
    if (titleLabel) {
        titleLabel->onThemeChanged(table);
        Color color;
        titleLabel->setTextColor(table->getColor(color, kThemeTitleColor));
    }
    if (hasFrameMode()) {
        createBackground();
    }
}

void Window::drawContent() {
    if (!isVisible()) {
        return;
    }
    if (background && isBackgroundDrawn) {
        background->drawWithCache();
    }
    if (titleLabel && (isTitleAlwaysDrawn || !isTitleCovered())) {
        titleLabel->drawWithCache();
    }
}

void Window::layoutSubComponents() {
    if (background) {
        const float outset = hasFrameMode() ? ThemeValueTable::getInstance()->getFloat(kThemeFrameOutset) : 0.0f;
        background->setSize(getWidth() + 2.0f * outset, getHeight() + 2.0f * outset, true);
    }
    layoutTitle();
    AbsWindow::layoutSubComponents();
}

void Window::restoreState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    AbsWindow::restoreState(in);
    setBackgroundMode(in->readByte());
}

void Window::saveState(DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    AbsWindow::saveState(out);
    out->write(backgroundMode & 0xFF);
}

}  // namespace brelo

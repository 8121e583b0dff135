#include "brelo/ui/widget/TitleBar.h"

#include <algorithm>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/runtime/EditInputValidator.h"
#include "brelo/thread/DelayedDeleteTask.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/toolbar/BarItem.h"
#include "brelo/ui/toolbar/Toolbar.h"
#include "brelo/ui/view/TitleBarEventListener.h"
#include "brelo/ui/view/View.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

constexpr int kDelayedDeleteWhat = 0;
constexpr float kToolbarInset = 4.0f;
constexpr float kButtonPadding = 6.0f;

Color titleBarThemeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

// Source over destination by the source's alpha, channel by channel; the destination keeps
// its own alpha.
Color composeOver(const Color& base, const Color& over) {
    const int a = over.a;
    auto mix = [a](uint8_t lower, uint8_t upper) {
        return static_cast<uint8_t>((static_cast<int>(lower) * (255 - a) + static_cast<int>(upper) * a) / 255);
    };
    return Color(mix(base.r, over.r), mix(base.g, over.g), mix(base.b, over.b), base.a);
}

const char* buttonLabelKey(int kind) {
    switch (kind) {
        case TitleBar::kKindBack:
            return "Back";
        case TitleBar::kKindDone:
            return "Done";
        case TitleBar::kKindSelect:
            return "Select";
        case TitleBar::kKindSelectAll:
            return "SelectAll";
        case TitleBar::kKindDeselectAll:
            return "DeselectAll";
        default:
            return nullptr;
    }
}

Component* firstChild(const Control* item) {
    return item != nullptr && item->getChildCount() > 0 ? item->getChild(0).get() : nullptr;
}

}  // namespace

TitleBar::TitleBar(float x, float y, float width, float height) : Control(x, y, width, height) { setUp(); }

TitleBar::~TitleBar() = default;

void TitleBar::setUp() {
    leftKind = kKindNone;
    rightKind = kKindNone;
    Control::setBackgroundColor(titleBarThemeColor(kThemeBackground));
    setBorderWidth(kSideBottom, 1.0f);
    setBorderColor(kBorderPositionTop + kSideBottom, titleBarThemeColor(kThemeBottomBorder));

    auto bar = std::make_unique<Toolbar>();
    toolbar = bar.get();
    addChild(std::move(bar));
    leftItem = toolbar->addBarItem(std::make_unique<BarItem>(BarItemKind::FixedSpace)).get();
    titleItem = toolbar->addBarItem(std::make_unique<BarItem>(BarItemKind::FlexibleSpace)).get();
    rightItem = toolbar->addBarItem(std::make_unique<BarItem>(BarItemKind::FixedSpace)).get();

    auto left = std::make_unique<Button>();
    leftButton = left.get();
    leftButton->setTag(kLeftButtonTag);
    leftButton->setEventListener(this);
    leftItem->addChild(std::move(left));
    configureButton(leftButton, leftKind);

    auto title = std::make_unique<Button>();
    titleButton = title.get();
    titleButton->setHoldTime(kTitleLongPressDelay);
    titleButton->setFontName(TextControlBase::getDefaultBoldFontName());
    titleButton->setFontSize(TextControlBase::getDefaultFontSize());
    titleButton->setTextColor(titleBarThemeColor(kThemeTitleText));
    titleButton->setTextLayoutMode(1);
    titleButton->setEventListener(this);
    titleItem->addChild(std::move(title));

    auto right = std::make_unique<Button>();
    rightButton = right.get();
    rightButton->setTag(kRightButtonTag);
    rightButton->setEventListener(this);
    rightItem->addChild(std::move(right));
    configureButton(rightButton, rightKind);

    layoutItems();
}

float TitleBar::getToolbarWidth() const { return std::max(0.0f, getContentWidth() - 2.0f * kToolbarInset); }

float TitleBar::getToolbarHeight() const { return getContentHeight(); }

BarItem* TitleBar::getLeftItem() const { return leftItem; }
BarItem* TitleBar::getTitleItem() const { return titleItem; }
BarItem* TitleBar::getRightItem() const { return rightItem; }
Button* TitleBar::getLeftButton() const { return leftButton; }
Button* TitleBar::getRightButton() const { return rightButton; }

void TitleBar::configureButton(Button* button, int kind) {
    if (button == nullptr) {
        return;
    }
    if (kind == kKindNone) {
        button->setVisible(false, false);
        button->setSize(0.0f, 0.0f, true);
        return;
    }
    button->setVisible(true, false);
    button->setIsFitImage(false);
    button->setPadding(kSideLeft, kButtonPadding);
    button->setPadding(kSideRight, kButtonPadding);
    button->setColorScheme(Button::kSchemeCustom);
    const Color color = titleBarThemeColor(kThemeButtonColor);
    button->setSelectedColor(color);
    button->setUnselectedColor(color);
    button->setImageColor(color);
    button->setBackgroundSpriteId(kButtonBackgroundSprite);
    if (kind == kKindBack) {
        button->setImageSpriteId(kBackImageSprite);
        button->setButtonType(Button::kTypeImageAndText);
        button->setContentPosition(Button::kPositionRight);
    } else {
        button->setImageSpriteId(-1);
        button->setButtonType(Button::kTypeText);
        button->setContentPosition(Button::kPositionCenter);
    }
    const char* key = buttonLabelKey(kind);
    button->setText(key != nullptr ? StringUtil::localize(String(key)) : String());
}

void TitleBar::sizeButton(Button* button) {
    if (button == nullptr) {
        return;
    }
    if (!button->isVisible()) {
        button->setSize(0.0f, 0.0f, true);
        return;
    }
    float width = TextControlBase::getTextDrawingSize(button->getText(), button->getFontName(), button->getFontSize(),
                                                      TextControlBase::kDefaultLineSpacing)
                      .x +
                  2.0f * kButtonPadding;
    if (button->getButtonType() == Button::kTypeImageAndText) {
        width += button->getScaledImageSize().x;
    }
    // The upper limit wins on a bar too narrow for both.
    width = std::min(std::max(width, kMinimumButtonWidth), getContentWidth() * 0.375f);
    button->setSize(width, std::max(0.0f, getToolbarHeight() - 8.0f), true);
}

float TitleBar::measureTitleWidth() const {
    return TextControlBase::getTextDrawingSize(titleButton->getText(), titleButton->getFontName(),
                                               titleButton->getFontSize(), TextControlBase::kDefaultLineSpacing)
        .x;
}

void TitleBar::layoutItems() {
    if (leftItem == nullptr || titleItem == nullptr || rightItem == nullptr) {
        return;
    }
    const float h = getToolbarHeight();
    if (firstChild(rightItem) == rightButton) {
        sizeButton(rightButton);
    }
    if (firstChild(leftItem) == leftButton) {
        sizeButton(leftButton);
    }
    titleButton->setVisible(!editing, false);
    if (editField != nullptr) {
        editField->setVisible(editing, false);
    }
    float titleWidth = measureTitleWidth() + kTitleMargin;
    if (editing) {
        titleWidth = std::max(titleWidth, kMinimumEditingTitleWidth);
    }

    auto sideWidth = [h](BarItem* item) {
        Component* child = firstChild(item);
        if (child == nullptr) {
            item->setSize(0.0f, 0.0f, true);
            return 0.0f;
        }
        child->setPosition(0.0f, (h - child->getHeight()) * 0.5f, true);
        return child->getWidth();
    };
    float leftWidth = sideWidth(leftItem);
    float rightWidth = sideWidth(rightItem);

    const float inner = toolbar->getContentWidth();
    float& narrower = leftWidth < rightWidth ? leftWidth : rightWidth;
    const float wider = std::max(leftWidth, rightWidth);
    if (inner >= 2.0f * wider + titleWidth) {
        narrower = wider;
    } else if (inner - wider - titleWidth > narrower) {
        narrower = inner - wider - titleWidth;
    }

    rightItem->setSize(rightWidth, h, true);
    leftItem->setSize(leftWidth, h, true);
    if (Component* child = firstChild(rightItem)) {
        child->setPosition(rightWidth - child->getWidth(), child->getY(), true);
    }

    toolbar->layoutBarItems();
    toolbar->setPosition(kToolbarInset, getContentHeight() - h, true);

    const Vector titleSize(titleItem->getWidth(), titleItem->getHeight());
    titleButton->setSize(titleSize, true);
    if (editField != nullptr) {
        editField->setSize(titleSize, true);
    }
}

void TitleBar::layoutSubComponents() {
    toolbar->setSize(getToolbarWidth(), getToolbarHeight(), true);
    layoutItems();
    setNeedsLayout(false);
}

String TitleBar::getTitle() const { return titleButton->getText(); }

void TitleBar::setTitle(String title) {
    if (titleButton->getText() == title) {
        return;
    }
    titleButton->setText(std::move(title));
    setNeedsLayout(true);
}

void TitleBar::setLeftButtonKind(int kind, bool makeDefault) {
    if (kind != leftKind) {
        leftKind = kind;
        configureButton(leftButton, kind);
        setNeedsLayout(true);
    }
    if (makeDefault) {
        defaultButton = leftButton;
    }
}

void TitleBar::setRightButtonKind(int kind, bool makeDefault) {
    if (kind != rightKind) {
        rightKind = kind;
        configureButton(rightButton, kind);
        setNeedsLayout(true);
    }
    if (makeDefault) {
        defaultButton = rightButton;
    }
}

void TitleBar::setRightControl(std::unique_ptr<Control> control) {
    if (!control) {
        return;
    }
    rightItem->insertChild(0, std::move(control));
    setNeedsLayout(true);
}

void TitleBar::pressDefaultButton() {
    if (listener == nullptr || defaultButton == nullptr) {
        return;
    }
    if (defaultButton == leftButton) {
        listener->onTitleBarLeftButtonTap(this);
    } else if (defaultButton == rightButton) {
        listener->onTitleBarRightButtonTap(this);
    }
}

void TitleBar::setTitleValidator(std::unique_ptr<EditInputValidator> validator) {
    titleValidator = std::move(validator);
    applyTitleValidator();
}

void TitleBar::applyTitleValidator() {
    if (editField == nullptr) {
        return;
    }
    editField->setInputValidator(titleValidator ? titleValidator->clone() : nullptr);
}

void TitleBar::createEditField() {
    if (editField != nullptr) {
        return;
    }
    auto field = std::make_unique<EditField>();
    field->setFontName(TextControlBase::getDefaultBoldFontName());
    field->setFontSize(TextControlBase::getDefaultFontSize());
    field->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentCenter);
    field->setVerticalAlignment(TextControlBase::kVerticalAlignmentMiddle);
    field->setTextColor(titleBarThemeColor(kThemeTitleText));
    field->setForceEditingWindow(true);
    field->setEventListener(this);
    editField = field.get();
    titleItem->addChild(std::move(field));
    applyTitleValidator();
    updateEditFieldColor();
}

void TitleBar::removeEditField() {
    if (editField == nullptr) {
        return;
    }
    EditField* field = editField;
    editField = nullptr;
    field->setEventListener(nullptr);
    std::unique_ptr<Component> removed = titleItem->removeChild(static_cast<Component*>(field));
    if (!removed) {
        return;
    }
    // The end of editing is reported from inside the field: it must outlive that call.
    if (ThreadManager::isInitialized()) {
        try {
            ThreadManager::getInstance()->dispatchMainThreadTaskAndDelete(
                std::make_unique<DelayedDeleteTask<Component>>(std::move(removed)), kDelayedDeleteWhat, false);
            return;
        } catch (const Exception&) {
            // Falls through: without a main-thread queue there is no later to wait for.
        }
    }
}

void TitleBar::beginTitleEditing(String text) {
    if (editing) {
        return;
    }
    createEditField();
    editField->setText(std::move(text));
    editing = true;
    layoutItems();
    if (!editField->requestFocus()) {
        endTitleEditing();
    }
}

void TitleBar::endTitleEditing() {
    if (!editing) {
        return;
    }
    editing = false;
    removeEditField();
    layoutItems();
}

void TitleBar::setEditFieldColor(const Color& color) {
    customEditFieldColor = true;
    editFieldColor = color;
    updateEditFieldColor();
}

void TitleBar::updateEditFieldColor() {
    Color base;
    if (customEditFieldColor) {
        base = editFieldColor;
    } else if (auto* view = dynamic_cast<View*>(getView())) {
        base = composeOver(view->getClearColor(), view->Control::getBackgroundColor());
    } else {
        base = Color(191, 191, 191, 255);
    }
    const Color result = composeOver(base, getBackgroundColor());
    if (editField != nullptr) {
        editField->setBackgroundColor(result);
    }
    if (!customEditFieldColor) {
        editFieldColor = result;
    }
}

void TitleBar::setView(ComponentView* view) {
    Control::setView(view);
    updateEditFieldColor();
}

void TitleBar::setBackgroundColor(const Color& color) {
    Control::setBackgroundColor(color);
    updateEditFieldColor();
}

void TitleBar::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (listener == nullptr) {
        return;
    }
    if (button == leftButton) {
        listener->onTitleBarLeftButtonTap(this);
    } else if (button == rightButton) {
        listener->onTitleBarRightButtonTap(this);
    }
}

void TitleBar::onButtonLongPress(ButtonBase* button, const PointerPosition& position) {
    if (listener != nullptr && button == titleButton) {
        listener->onTitleBarTitleLongPress(this);
    }
}

void TitleBar::onEditableTextEndEditing(EditableText* text) {
    if (!editing || editField == nullptr || text != static_cast<EditableText*>(editField)) {
        return;
    }
    editing = false;
    const String value = editField->getText();
    if (listener != nullptr) {
        listener->onTitleBarTitleEdited(this, value);
    }
    removeEditField();
    layoutItems();
}

}  // namespace brelo

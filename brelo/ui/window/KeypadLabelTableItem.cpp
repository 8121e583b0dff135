#include "brelo/ui/window/KeypadLabelTableItem.h"

#include <memory>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "brelo/ui/layout/HorizontalLayoutInfo.h"

namespace brelo {

namespace {

Color displayThemeColor(int key) {
    Color color;
    return ThemeValueTable::getInstance()->getColor(color, key);
}

constexpr int32_t kLabelAlignLeft = 3;
constexpr int32_t kHolderAlignRight = 1;

}  // namespace

KeypadLabelTableItem::KeypadLabelTableItem(int32_t id, float width, float height, Label** outLabel,
                                           Button** outClearButton)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    setIsSelectable(false);
    setBackgroundColor(Color(255, 255, 255, 0));
    auto panel = std::make_unique<NinePatchControl>(kPanelSprite, kPanelCornerSize);
    panel->setColor(displayThemeColor(kThemePanelColor));
    background = addChild(std::move(panel));
    auto outline = std::make_unique<NinePatchControl>(kFrameSprite, kPanelCornerSize);
    outline->setAlpha(1.0f);
    outline->setColor(Color(0, 0, 0, 0));
    outline->setIsCenterHidden(true);
    frame = addChild(std::move(outline));

    const float margin = ThemeValueTable::getInstance()->getFloat(kThemeMargin);
    auto row = std::make_unique<HorizontalLayout>();
    row->setSize(getContentSize(), true);
    row->setPadding(2.0f);
    row->setPadding(kSideLeft, margin);
    row->setPadding(kSideRight, margin - 5.0f);
    HorizontalLayout* layout = row.get();
    addChild(std::move(row));

    auto label = std::make_unique<Label>();
    label->setSize(layout->getContentWidth() - kClearButtonSize, layout->getContentHeight(), true);
    label->setPadding(kSideRight, 3.0f);
    label->setFontSize(kDisplayFontSize);
    label->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentRight);
    label->setVerticalAlignment(TextControlBase::kVerticalAlignmentMiddle);
    label->setTextColor(displayThemeColor(kThemeTextColor));
    if (outLabel != nullptr) {
        *outLabel = label.get();
    }
    auto labelInfo = std::make_unique<HorizontalLayoutInfo>();
    labelInfo->setAlignment(kLabelAlignLeft);
    layout->addChild(std::move(label), std::move(labelInfo));

    auto holder = std::make_unique<Control>(0.0f, 0.0f, kClearButtonSize, kClearButtonSize);
    auto circle = std::make_unique<Sprite>(kClearBackgroundSprite);
    circle->setColor(Color(153, 153, 153, 255));
    const float inset = (kClearButtonSize - kClearBackgroundSize) / 2.0f;
    circle->setSize(kClearBackgroundSize, kClearBackgroundSize, true);
    circle->setPosition(inset, inset, true);
    holder->addChild(std::move(circle));
    auto clear = std::make_unique<Button>();
    clear->setButtonType(Button::kTypeImage);
    clear->setImage(kClearButtonSprite, Color(224, 224, 224, 255));
    clear->setSize(kClearButtonSize, kClearButtonSize, true);
    clear->setImageScale(kClearButtonImageScale);
    if (outClearButton != nullptr) {
        *outClearButton = clear.get();
    }
    holder->addChild(std::move(clear));
    auto holderInfo = std::make_unique<HorizontalLayoutInfo>();
    holderInfo->setAlignment(kHolderAlignRight);
    layout->addChild(std::move(holder), std::move(holderInfo));
    setNeedsLayout(true);
}

KeypadLabelTableItem::~KeypadLabelTableItem() = default;

NinePatchControl* KeypadLabelTableItem::getBackground() const {
    return static_cast<NinePatchControl*>(background.get());
}

NinePatchControl* KeypadLabelTableItem::getFrameOutline() const {
    return static_cast<NinePatchControl*>(frame.get());
}

void KeypadLabelTableItem::setFrameColor(const Color& color) {
    if (NinePatchControl* outline = getFrameOutline()) {
        outline->setColor(color);
    }
}

void KeypadLabelTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    if (NinePatchControl* panel = getBackground()) {
        panel->setPosition(0.0f, 0.0f, true);
        panel->setSize(getSize(), true);
    }
    if (NinePatchControl* outline = getFrameOutline()) {
        outline->setSize(getContentSize(), true);
    }
    setNeedsLayout(false);
}

}  // namespace brelo

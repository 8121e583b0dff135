#include "brelo/ui/window/KeypadTableItem.h"

#include <memory>

#include "brelo/engine/String.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "brelo/ui/layout/HorizontalLayoutInfo.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "brelo/ui/layout/VerticalLayoutInfo.h"

namespace brelo {

namespace {

Color keyThemeColor(int key) {
    Color color;
    return ThemeValueTable::getInstance()->getColor(color, key);
}

constexpr int32_t kRowAlignTop = 0;
constexpr int32_t kCellAlignLeft = 3;
constexpr float kQuarter = 0.25f;

const int kGrid[4][4] = {
    {7, 8, 9, KeypadTableItem::kKeyBackspace},
    {4, 5, 6, KeypadTableItem::kEmptyCell},
    {1, 2, 3, KeypadTableItem::kKeyNextField},
    {0, KeypadTableItem::kKeyDecimalPoint, KeypadTableItem::kKeySign, KeypadTableItem::kKeyEnter},
};

std::unique_ptr<Button> makeKey(int index, float width, float height) {
    auto key = std::make_unique<Button>();
    key->setSize(width, height, true);
    key->setBackgroundCornerSize(KeypadTableItem::kKeyCornerSize);
    key->setBackgroundSpriteId(KeypadTableItem::kKeyBackgroundSprite);
    key->setPressedBackgroundSpriteId(KeypadTableItem::kKeyBackgroundSprite);
    const Color keyColor = keyThemeColor(KeypadTableItem::kThemeKeyColor);
    key->setBackgroundTint(keyColor);
    key->setPressedBackgroundTint(keyColor);
    const Color text = keyThemeColor(KeypadTableItem::kThemeTextColor);
    key->setTextColor(text);
    if (index <= 9) {
        key->setText(String::fromInt(index));
    } else if (index == KeypadTableItem::kKeyDecimalPoint) {
        key->setText(String(U"."));
    } else if (index == KeypadTableItem::kKeySign) {
        key->setText(String(U"+/-"));
    } else if (index == KeypadTableItem::kKeyBackspace) {
        key->setImage(KeypadTableItem::kBackspaceSprite, text);
    } else if (index == KeypadTableItem::kKeyNextField) {
        key->setImage(KeypadTableItem::kNextFieldSprite, text);
    } else {
        key->setImage(KeypadTableItem::kEnterSprite, Color(255, 255, 255, 255));
        key->setText(String(U"Enter"));
        const Color blue(41, 158, 255, 255);
        key->setBackgroundTint(blue);
        key->setPressedBackgroundTint(blue);
    }
    if (index >= KeypadTableItem::kKeyBackspace) {
        key->setButtonType(Button::kTypeImage);
    }
    return key;
}

std::unique_ptr<HorizontalLayoutInfo> cellInfo(bool layoutWhenInvisible) {
    auto info = std::make_unique<HorizontalLayoutInfo>();
    info->setMargins(KeypadTableItem::kKeyMargin);
    info->setWidthPercent(kQuarter);
    info->setLayoutFlag(LayoutInfo::kMatchParentHeight, true);
    info->setLayoutFlag(LayoutInfo::kLayoutWhenInvisible, layoutWhenInvisible);
    info->setAlignment(kCellAlignLeft);
    return info;
}

}  // namespace

const int (&KeypadTableItem::getGrid())[4][4] { return kGrid; }

KeypadTableItem::KeypadTableItem(int32_t id, uint8_t options, float width, float height, Button** outKeys)
    : TableItem(id, 0.0f, 0.0f, width, height), options(options) {
    setIsSelectable(false);
    setPadding(ThemeValueTable::getInstance()->getFloat(kThemeMargin) - 2.0f);
    setBackgroundColor(Color(255, 255, 255, 0));
    auto panel = std::make_unique<NinePatchControl>(kPanelSprite, kPanelCornerSize);
    panel->setColor(keyThemeColor(kThemePanelColor));
    panel->setPosition(-getPadding(kSideLeft), -getPadding(kSideTop), true);
    panel->setSize(width, height, true);
    background = addChild(std::move(panel));

    const float keyWidth = getContentWidth() * kQuarter;
    const float keyHeight = getContentHeight() * kQuarter;
    std::unique_ptr<Button> keys[kKeyCount];
    for (int i = 0; i < kKeyCount; ++i) {
        keys[i] = makeKey(i, keyWidth, keyHeight);
    }
    keys[kKeyDecimalPoint]->setVisible((options & kOptionDecimalPoint) != 0, true);
    keys[kKeySign]->setVisible((options & kOptionSign) != 0, true);

    auto column = std::make_unique<VerticalLayout>();
    column->setSize(getContentSize(), true);
    VerticalLayout* rows = column.get();
    addChild(std::move(column));
    for (const auto& cells : kGrid) {
        auto row = std::make_unique<HorizontalLayout>();
        row->setWidth(getContentWidth(), true);
        HorizontalLayout* line = row.get();
        auto rowInfo = std::make_unique<VerticalLayoutInfo>();
        rowInfo->setHeightPercent(kQuarter);
        rowInfo->setAlignment(kRowAlignTop);
        rows->addChild(std::move(row), std::move(rowInfo));
        for (int index : cells) {
            if (index == kEmptyCell) {
                line->addChild(std::make_unique<Control>(), cellInfo(false));
                continue;
            }
            if (outKeys != nullptr) {
                outKeys[index] = keys[index].get();
            }
            line->addChild(std::move(keys[index]), cellInfo(true));
        }
    }
}

KeypadTableItem::~KeypadTableItem() = default;

NinePatchControl* KeypadTableItem::getBackground() const { return static_cast<NinePatchControl*>(background.get()); }

}  // namespace brelo

#include "brelo/ui/table/GroupingTableItem.h"

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableLayout.h"

namespace brelo {

GroupingTableItem::GroupingTableItem(const String& title, float width, Weak<TableControl> ownerTable_,
                                     TableItemEventListener* listener) {
    ThemeValueTable* theme = ThemeValueTable::getInstance();
    const float padding = theme->getFloat(kThemePadding);
    setIsSelectable(false);
    setSize(width, kTitleHeight, true);
    setBackgroundColor(Color(0, 0, 0, 0));
    auto background = std::make_unique<NinePatchControl>(theme->getInt(kThemeFrameSprite), kFrameCornerSize);
    frame = dynamicWeakCast<NinePatchControl>(addChild(std::move(background)));
    frame.get()->setVisible(true, true);
    auto label = std::make_unique<Label>(title);
    label->setPadding(3, theme->getFloat(kThemeTitleGap));
    label->setHorizontalAlignment(0);
    label->setVerticalAlignment(1);
    titleLabel = dynamicWeakCast<Label>(addChild(std::move(label)));
    auto inner = std::make_unique<TableControl>();
    inner->setPadding(padding);
    inner->setIsScrollEnabled(false);
    TableControl* innerTable = inner.get();
    table = dynamicWeakCast<TableControl>(addChild(std::move(inner)));
    tableLayout = std::make_unique<TableLayout>(innerTable, width - 2.0f * padding, listener);
    ownerTable = std::move(ownerTable_);
    setEventListener(listener);
}

GroupingTableItem::~GroupingTableItem() { tableLayout.reset(); }

void GroupingTableItem::setTitle(const String& title) {
    if (Label* label = titleLabel.get(); label != nullptr) {
        label->setText(title);
    }
}

void GroupingTableItem::setWidth(float width, bool notify) {
    if (width == getWidth()) {
        return;
    }
    TableItem::setWidth(width, notify);
    if (NinePatchControl* background = frame.get(); background != nullptr) {
        background->setWidth(width, notify);
    }
    setNeedsLayout(true);
}

void GroupingTableItem::layoutSubComponents() {
    ThemeValueTable* theme = ThemeValueTable::getInstance();
    const float padding = theme->getFloat(kThemePadding);
    const float gap = theme->getFloat(kThemeTitleGap);
    const float contentWidth = getContentWidth();
    Label* label = titleLabel.get();
    TableControl* inner = table.get();
    NinePatchControl* background = frame.get();
    const bool hasTitle = label != nullptr && !label->getText().empty();
    float top = 0.0f;
    if (hasTitle) {
        label->setPosition(0.0f, 0.0f, true);
        label->setSize(contentWidth, kTitleHeight, true);
        top = kTitleHeight + gap;
    }
    if (inner != nullptr) {
        inner->setPosition(0.0f, top, true);
        if (background != nullptr) {
            background->setPosition(inner->getPosition(), true);
        }
        inner->layoutSubComponents();
        const float needed = inner->getScrollContentHeight() + 2.0f * padding;
        if (inner->getHeight() != needed || inner->getWidth() != contentWidth) {
            inner->setSize(contentWidth, needed, true);
            if (background != nullptr) {
                background->setSize(contentWidth, needed, true);
            }
            TableItem::setHeight(hasTitle ? needed + kTitleHeight + gap : needed, true);
            if (TableControl* owner = ownerTable.get(); owner != nullptr) {
                owner->setNeedsLayout(true);
            }
        }
    }
    TableItem::layoutSubComponents();
}

Label* GroupingTableItem::getTitleLabel() const { return titleLabel.get(); }

NinePatchControl* GroupingTableItem::getFrameControl() const { return frame.get(); }

TableControl* GroupingTableItem::getTable() const { return table.get(); }

}  // namespace brelo

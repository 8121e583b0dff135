#include "brelo/ui/window/DropDownTableItem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "brelo/engine/Color.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/ui/control/DropDownButton.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/table/MenuTableItem.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/DropDownTableItemEventListener.h"
#include "brelo/ui/window/TablePopupWindow.h"
#include "brelo/ui/window/WindowDisposal.h"

namespace brelo {

DropDownTableItem::DropDownTableItem(int32_t id, float itemWidth, float itemHeight, View* view, float popupWidth)
    : TableItem(id, 0.0f, 0.0f, itemWidth, itemHeight), view(view), popupWidth(popupWidth) {}

DropDownTableItem::DropDownTableItem(int32_t id, View* view, float buttonWidth, float buttonHeight, float itemWidth,
                                     float itemHeight, float popupWidth, DropDownTableItemEventListener* listener)
    : DropDownTableItem(id, itemWidth, itemHeight, view, popupWidth) {
    createButton(id, buttonWidth, buttonHeight, this);
    eventListener = listener;
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
    setNeedsLayout(true);
}

DropDownTableItem::DropDownTableItem(int32_t id, bool isLabelOnTop, const String& title, float fontSize, View* view,
                                     float buttonWidth, float buttonHeight, float itemWidth, float itemHeight,
                                     float popupWidth, ButtonBaseEventListener* buttonListener)
    : DropDownTableItem(id, itemWidth, itemHeight, view, popupWidth) {
    this->isLabelOnTop = isLabelOnTop;
    createButton(id, buttonWidth, buttonHeight, buttonListener);
    createTitle(title, fontSize, itemWidth);
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
    setNeedsLayout(true);
}

DropDownTableItem::DropDownTableItem(int32_t id, bool isLabelOnTop, const String& title, float fontSize, View* view,
                                     float buttonWidth, float buttonHeight, float itemWidth, float itemHeight,
                                     float popupWidth, DropDownTableItemEventListener* listener)
    : DropDownTableItem(id, itemWidth, itemHeight, view, popupWidth) {
    this->isLabelOnTop = isLabelOnTop;
    createButton(id, buttonWidth, buttonHeight, this);
    createTitle(title, fontSize, itemWidth);
    eventListener = listener;
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
    setNeedsLayout(true);
}

// An open popup holds the row as its listeners; it must not outlive them.
DropDownTableItem::~DropDownTableItem() { closePopup(); }

void DropDownTableItem::createButton(int32_t id, float width, float height, ButtonBaseEventListener* listener) {
    auto button = std::make_unique<DropDownButton>(id);
    button->setIconSpriteId(kButtonIconSpriteId);
    button->setSize(width, height, true);
    button->setEventListener(listener);
    dropDownButton = button.get();
    addChild(std::move(button));
}

void DropDownTableItem::createTitle(const String& title, float fontSize, float itemWidth) {
    if (title.empty()) {
        return;
    }
    auto label = std::make_unique<Label>(title, fontSize);
    label->setVerticalAlignment(1);
    if (isLabelOnTop) {
        label->setSize(itemWidth, fontSize * kTitleLineFactor, true);
    }
    titleLabel = label.get();
    addChild(std::move(label));
}

int DropDownTableItem::indexOfId(int id) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DropDownTableItem::setEntries(std::vector<DropDownEntry> value) { entries = std::move(value); }

void DropDownTableItem::setEntries(const std::vector<String>& texts) {
    entries.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        entries[i] = DropDownEntry{static_cast<int32_t>(i), texts[i]};
    }
}

void DropDownTableItem::clearEntries() {
    entries.clear();
    selectedIndex = -1;
}

void DropDownTableItem::addEntry(const DropDownEntry& entry) { setEntry(entry.id, entry.text); }

void DropDownTableItem::setEntry(int id, const String& text) {
    const int index = indexOfId(id);
    if (index >= 0) {
        entries[static_cast<size_t>(index)].text = text;
        if (index == selectedIndex) {
            dropDownButton->setText(text);
        }
        return;
    }
    entries.push_back(DropDownEntry{id, text});
    // Without a choice the button shows the latest entry as a hint of what the list holds.
    if (selectedIndex == -1) {
        dropDownButton->setText(text);
    }
}

void DropDownTableItem::setSelectedIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) {
        return;
    }
    selectedIndex = index;
    dropDownButton->setText(entries[static_cast<size_t>(index)].text);
}

void DropDownTableItem::setSelectedItemId(int id) {
    const int index = indexOfId(id);
    if (index >= 0) {
        setSelectedIndex(index);
    }
}

int DropDownTableItem::getSelectedItemId() const {
    if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= entries.size()) {
        return -1;
    }
    return entries[static_cast<size_t>(selectedIndex)].id;
}

void DropDownTableItem::setTitle(const String& text) {
    if (titleLabel != nullptr) {
        titleLabel->setText(text);
    }
}

void DropDownTableItem::setHorizontalInset(float value) {
    if (value != horizontalInset) {
        setNeedsLayout(true);
        horizontalInset = value;
    }
}

void DropDownTableItem::setIsButtonLargeCorner(bool value) { dropDownButton->setHasLargeCorners(value); }

void DropDownTableItem::closePopup() {
    if (popup == nullptr) {
        return;
    }
    TablePopupWindow* closing = popup;
    popup = nullptr;
    closing->setEventListener(nullptr);
    closing->removeEventListener(getWeak<AbsWindowEventListener>());
    // The row may go away inside the popup's own tap notification (a listener rebuilding its
    // table), with the popup's tapped row still in use up the stack.
    WindowDisposal::deleteLater(closing->close(false));
}

void DropDownTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    const float left = getBorderWidth(kSideLeft);
    const float right = getBorderWidth(kSideRight);
    const float buttonWidth = dropDownButton->getWidth();
    const float buttonHeight = dropDownButton->getHeight();
    const float x = width - right - horizontalInset - buttonWidth;
    if (isLabelOnTop) {
        if (titleLabel != nullptr) {
            titleLabel->setPosition(left + horizontalInset, 0.0f, true);
        }
        dropDownButton->setPosition(x, height - buttonHeight, true);
        return;
    }
    dropDownButton->setPosition(x, std::floor((height - buttonHeight) * 0.5f), true);
    if (titleLabel != nullptr) {
        titleLabel->setSize(std::max(1.0f, x - kTitleGap - (left + horizontalInset)), getContentHeight(), true);
        titleLabel->setPosition(left + horizontalInset, 0.0f, true);
    }
}

void DropDownTableItem::setIsEnabled(bool value) {
    TableItem::setIsEnabled(value);
    if (titleLabel != nullptr) {
        titleLabel->setIsEnabled(value);
    }
    dropDownButton->setIsEnabled(value);
}

void DropDownTableItem::clearEventListeners() {
    TableItem::clearEventListeners();
    eventListener = nullptr;
}

void DropDownTableItem::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (popup != nullptr) {
        // Still the current popup while it closes, so the listener hears it close before the
        // new one opens.
        std::unique_ptr<ViewWindow> closed = popup->close(false);
        popup = nullptr;
    }
    auto window = std::make_unique<TablePopupWindow>(view, kPopupWindowId, dropDownButton,
                                                     getWeak<AbsWindowEventListener>(), this, kPopupArrowDirection,
                                                     popupWidth);
    Color tableColor;
    window->getTable()->setBackgroundColor(ThemeValueTable::getInstance()->getColor(tableColor, kThemePopupTableColor));
    popup = window.get();
    if (getIsAlternativePopupFrame()) {
        window->setIsAlternativeFrame(true);
    }
    window->closeMode = popupCloseMode;
    TableLayout* rows = window->getTableLayout();
    float tableHeight = 0.0f;
    for (const DropDownEntry& entry : entries) {
        if (entry.id < 0) {
            rows->addGroupItem(entry.text);
            tableHeight += kGroupRowHeight;
            continue;
        }
        Weak<MenuTableItem> row = rows->addMenuItem(entry.id, entry.text, kMenuIndent, -1, -1, true, false);
        if (MenuTableItem* menu = row.get()) {
            menu->setIsDisplaySelectedIcon(getIsDisplaySelectedIcon() || isDisplaySelectedIconInList);
        }
        tableHeight += kMenuRowHeight;
    }
    if (selectedIndex >= 0) {
        window->scrollToItem(selectedIndex);
    }
    window->maximumTableHeight = tableHeight;
    window->setRowSpacing(1.0f);
    window->updateLayout();
    view->openWindow(std::move(window), kPopupOpenAnimation);
}

void DropDownTableItem::onTablePopupWindowItemTap(TablePopupWindow* window, TableItem* item, const Vector& position) {
    const int itemId = item->getTag();
    if (eventListener != nullptr) {
        eventListener->onDropDownTableItemBeforeSelect(dropDownButton->getTag(), itemId);
    }
    const int index = indexOfId(itemId);
    if (index >= 0) {
        setSelectedIndex(index);
        if (eventListener != nullptr) {
            eventListener->onDropDownTableItemSelect(dropDownButton->getTag(), itemId);
        }
    }
}

void DropDownTableItem::onWindowStartOpening(AbsWindow* window) {
    if (popup != nullptr && window == static_cast<AbsWindow*>(popup) && eventListener != nullptr) {
        eventListener->onDropDownTableItemOpen(dropDownButton->getTag());
    }
}

void DropDownTableItem::onWindowStartClosing(AbsWindow* window) {
    if (popup != nullptr && window == static_cast<AbsWindow*>(popup) && eventListener != nullptr) {
        eventListener->onDropDownTableItemClose(dropDownButton->getTag());
    }
}

// The code that closed the popup deletes it.
void DropDownTableItem::onWindowFinishClosing(AbsWindow* window) {
    if (popup != nullptr && window == static_cast<AbsWindow*>(popup)) {
        popup = nullptr;
    }
}

}  // namespace brelo

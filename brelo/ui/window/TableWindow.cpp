#include "brelo/ui/window/TableWindow.h"

#include <cmath>

#include "brelo/engine/Exception.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/table/LabelTableItem.h"
#include "brelo/ui/table/MenuTableItem.h"
#include "brelo/ui/table/SliderTableItem.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableRow.h"
#include "brelo/ui/window/WindowDisposal.h"

namespace brelo {

namespace {

float margin() { return ThemeValueTable::getInstance()->getFloat(TableWindow::kThemeMargin); }

}  // namespace

TableWindow::TableWindow(View* view) : Window(view) { initializeTableWindow(); }

TableWindow::TableWindow(View* view, int32_t id) : Window(view, id) { initializeTableWindow(); }

TableWindow::~TableWindow() = default;

void TableWindow::initializeTableWindow() {
    titleBarType = kTitleBarNone;
    applyTitleBarType(kTitleBarNone);
    setPadding(margin());
    auto made = std::make_unique<TableControl>(kIdTable);
    table = made.get();
    addChild(std::move(made));
    isClosingByButton = false;
}

void TableWindow::setTitleBarType(int type) {
    if (type != titleBarType) {
        titleBarType = type;
        applyTitleBarType(type);
    }
}

std::unique_ptr<Button> TableWindow::makeButton(int32_t id, int32_t sprite) {
    auto button = std::make_unique<Button>(id);
    button->setButtonType(1);
    Color tint;
    button->setImage(sprite, ThemeValueTable::getInstance()->getColor(tint, kThemeIconColor));
    button->setPressedImageSpriteId(kSpritePressedOverlay);
    button->setEventListener(this);
    return button;
}

void TableWindow::removeButton(Button*& button) {
    if (button != nullptr) {
        std::unique_ptr<Component> removed = removeChild(button);
        button = nullptr;
    }
}

void TableWindow::applyTitleBarType(int type) {
    setDefaultBackground();
    const int stored = titleBarType;
    if (stored == kTitleBarNone || stored == kTitleBarTitle) {
        setFlag(kFlagOutsideTouch, true);
    } else {
        setFlag(kFlagOutsideTouch, false);
    }
    if (stored != kTitleBarNone) {
        setTitle(String());
    }
    if (stored == kTitleBarClose || stored == kTitleBarCloseAndBack) {
        if (closeButton == nullptr) {
            closeButton = static_cast<Button*>(addChild(makeButton(kIdCloseButton, kSpriteClose)).get());
        }
    } else {
        removeButton(closeButton);
    }
    if (type == kTitleBarCloseAndBack) {
        if (backButton == nullptr) {
            backButton = static_cast<Button*>(addChild(makeButton(kIdBackButton, kSpriteBack)).get());
        }
    } else {
        removeButton(backButton);
    }
    setNeedsLayout(true);
}

// Layout.

void TableWindow::layoutSubComponents() {
    Window::layoutSubComponents();
    if (titleBarType != kTitleBarNone) {
        layoutTitleBar();
    }
    layoutTable();
}

void TableWindow::layoutTitleBar() {
    Label* title = getTitleLabel();
    if (titleBarType == kTitleBarNone || title == nullptr) {
        return;
    }
    const float m = margin();
    const float width = getContentWidth();
    const bool right = closeButton != nullptr && closeButton->isVisible();
    const bool left = backButton != nullptr && backButton->isVisible();
    title->setSize(width - (right ? kButtonTitleShare : 0.0f) - (left ? kButtonTitleShare : 0.0f), kTitleBarHeight,
                   true);
    title->setPosition((left ? kButtonTitleShare : 0.0f) + m, m, true);
    if (right) {
        closeButton->setPosition(width - kButtonSize + kButtonOutset, -kButtonOutset, true);
        closeButton->setSize(kButtonSize, kButtonSize, true);
    }
    if (left) {
        backButton->setPosition(-kButtonOutset, -kButtonOutset, true);
        backButton->setSize(kButtonSize, kButtonSize, true);
    }
}

void TableWindow::layoutTable() {
    if (table == nullptr) {
        return;
    }
    const float m = margin();
    const float bottom = getBottomHeight();
    float y = 0.0f;
    Label* title = getTitleLabel();
    if (titleBarType != kTitleBarNone) {
        y = m + kTitleBarHeight;
    } else if (title != nullptr) {
        y = title->getY() + title->getHeight() + m;
    }
    table->setPosition(0.0f, y, true);
    table->setSize(getContentWidth(), getContentHeight() - y - bottom, true);
}

void TableWindow::updateLayout() {
    const Rectangle frame = calculateFrame();
    setPosition(frame.x, frame.y, true);
    setSize(frame.width, frame.height, true);
}

void TableWindow::showWindow(int type) {
    if (needsLayout()) {
        layoutSubComponents();
        setNeedsLayout(false);
    }
    Window::showWindow(type);
}

// Rows.

Weak<TableItem> TableWindow::addItem(std::unique_ptr<TableItem> item) {
    if (!item) {
        return {};
    }
    auto row = std::make_unique<TableRow>(item->getTag(), 0.0f, 0.0f, item->getWidth(), item->getHeight());
    row->setSpacing(item->getRowSpacing());
    Weak<TableItem> added = row->addItem(std::move(item));
    table->addRow(std::move(row));
    return added;
}

Weak<LabelTableItem> TableWindow::addLabelItem(const String& text, float fontSize, const Vector& labelPosition,
                                               const Vector& labelSize, float width, float height) {
    return dynamicWeakCast<LabelTableItem>(
        addItem(std::make_unique<LabelTableItem>(text, fontSize, labelPosition, labelSize, width, height)));
}

Weak<MenuTableItem> TableWindow::addMenuItem(int32_t id, const String& text, float fontSize,
                                             const Vector& labelPosition, const Vector& labelSize, float width,
                                             float height) {
    return dynamicWeakCast<MenuTableItem>(addItem(std::make_unique<MenuTableItem>(
        id, text, fontSize, labelPosition, labelSize, width, height, -1, true, false)));
}

Weak<SliderTableItem> TableWindow::addSliderItem(int32_t id, const String& label, float fontSize, float labelWidth,
                                                 const String& unitText, float width, float height,
                                                 Weak<SliderListener> listener, bool isEditableValue) {
    return dynamicWeakCast<SliderTableItem>(addItem(std::make_unique<SliderTableItem>(
        id, label, fontSize, labelWidth, unitText, width, height, std::move(listener), isEditableValue)));
}

TableItem* TableWindow::getItem(int index) {
    if (index < 0 || index >= table->getRowCount()) {
        return nullptr;
    }
    TableRow* row = table->getRow(index);
    return row != nullptr && row->getItemCount() > 0 ? row->getItem(0) : nullptr;
}

void TableWindow::removeItemAt(int index) {
    if (index < 0 || index >= table->getRowCount()) {
        return;
    }
    std::unique_ptr<TableRow> row = table->removeRow(index, true);
}

bool TableWindow::removeItem(TableItem* item) {
    for (int i = 0; i < table->getRowCount(); ++i) {
        if (getItem(i) == item && item != nullptr) {
            removeItemAt(i);
            return true;
        }
    }
    return false;
}

int TableWindow::getItemCount() { return table->getRowCount(); }

Vector TableWindow::getTableContentOffset() { return table->getScrollOffset(); }

void TableWindow::setTableContentOffset(const Vector& offset) { table->setScrollOffset(offset, false, true); }

Vector TableWindow::getTableContentSize() { return table->getScrollContentSize(); }

void TableWindow::setTableContentSize(const Vector& size) { table->setScrollContentSize(size); }

// Title-bar buttons.

void TableWindow::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (button == nullptr) {
        return;
    }
    if (button->getTag() == kIdCloseButton) {
        closeByCloseButton(true);
    } else if (button->getTag() == kIdBackButton) {
        closeByBackButton(true);
    }
}

void TableWindow::closeByCloseButton(bool animated) {
    if (isClosingByButton || !getCanClose()) {
        return;
    }
    isClosingByButton = true;
    // The tapped button is on the stack until its tap returns.
    WindowDisposal::deleteLater(close(animated));
}

void TableWindow::closeByBackButton(bool animated) {
    if (isClosingByButton) {
        return;
    }
    onBackButton();
    std::unique_ptr<ViewWindow> closed = close(animated);
    isClosingByButton = true;
    WindowDisposal::deleteLater(std::move(closed));
}

// Saved state: the table's scroll state after the window's own.

void TableWindow::saveState(DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    Window::saveState(out);
    const Vector size = table->getScrollContentSize();
    const Vector offset = table->getScrollOffset();
    out->writeFloat(size.x);
    out->writeFloat(size.y);
    out->writeFloat(offset.x);
    out->writeFloat(offset.y);
}

void TableWindow::restoreState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    Window::restoreState(in);
    const float width = in->readFloat();
    const float height = in->readFloat();
    const float x = in->readFloat();
    const float y = in->readFloat();
    if (!(std::isfinite(width) && width >= 0.0f) || !(std::isfinite(height) && height >= 0.0f) ||
        !std::isfinite(x) || !std::isfinite(y)) {
        throw Exception(kErrorDamagedState, String(U"Damaged window state: geometry"));
    }
    table->setScrollContentSize(Vector(width, height));
    table->setScrollOffset(Vector(x, y), false, true);
}

}  // namespace brelo

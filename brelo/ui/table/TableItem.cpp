#include "brelo/ui/table/TableItem.h"

#include <algorithm>
#include <cmath>

#include "brelo/component/UiBlendScope.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItemEventListener.h"
#include "brelo/ui/table/TableRow.h"

namespace brelo {

namespace {

Color themeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

}  // namespace

TableItem::TableItem() {
    initialize();
}

TableItem::TableItem(int32_t id) : Control(id) {
    initialize();
}

TableItem::TableItem(int32_t id, float x, float y, float width, float height) : Control(id, x, y, width, height) {
    initialize();
}

TableItem::TableItem(float x, float y, float width, float height) : Control(x, y, width, height) {
    initialize();
}

TableItem::~TableItem() = default;

void TableItem::initialize() {
    inset = 0.0f;
    setBackgroundColor(themeColor(kThemeBackgroundColor));
    listener = nullptr;
    selected = false;
    horizontalAlignment = kAlignLeft;
    verticalAlignment = kAlignTop;
    row = nullptr;
    selectable = true;
    spansRow = false;
    dragPoint = Vector();
    tagData.reset();
    selectionColor = themeColor(kThemeSelectionColor);
    // Long tables draw only the items inside the viewport.
    setIsCullingOffscreen(true);
}

void TableItem::setIsSelected(bool value) {
    selected = selectable && value;
}

void TableItem::onTap(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::onTap(position, time);
    if (listener != nullptr) {
        listener->onTableItemTapBeforeSelect(this, position.position);
    }
    if (row != nullptr && row->getTableControl() != nullptr) {
        row->getTableControl()->onItemTap(this, position.position);
    }
    // Read again: the listener or the table may have changed it.
    if (listener != nullptr) {
        listener->onTableItemTap(this, position.position);
    }
}

void TableItem::onDoubleTap(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::onDoubleTap(position, time);
    if (listener != nullptr) {
        listener->onTableItemDoubleTap(this, position.position);
    }
}

void TableItem::handleTouchRetargeted(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::handleTouchRetargeted(position, time);
    onLongPress(position, time);
}

void TableItem::onLongPress(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    if (row != nullptr && row->getTableControl() != nullptr) {
        row->getTableControl()->onItemLongPress(this, position.position);
    }
    if (listener != nullptr) {
        listener->onTableItemLongPress(this, position.position);
    }
}

void TableItem::drawBackground() {
    Control::drawBackground();
    drawOverBackground();
}

void TableItem::drawOverBackground() {
    if (!selectable) {
        return;
    }
    Color fill;
    if (isPressed()) {
        fill = Color(255, 255, 255, 255);
    } else if (selected) {
        fill = selectionColor;
    } else {
        return;
    }
    fill.a = static_cast<uint8_t>(std::clamp(std::trunc(static_cast<double>(fill.a) * getAlpha()), 0.0, 255.0));
    const Vector quad[4] = {{0.0f, getHeight()}, {getWidth(), getHeight()}, {0.0f, 0.0f}, {getWidth(), 0.0f}};
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    GlState::getInstance()->drawVerticesWithColor(GlState::kModeTriangleStrip, quad, 4, fill);
}

bool TableItem::getIsDragging() const {
    return row != nullptr && row->getIsDragging();
}

bool TableItem::getCanDrag() const {
    return row != nullptr && row->getCanDrag();
}

Vector TableItem::handleOriginInView(Component* handle) const {
    Vector origin;
    handle->getAbsolutePosition(origin, nullptr);
    return origin;
}

bool TableItem::beginDrag(Component* handle, const PointerPosition& pointer) {
    if (handle == nullptr || row == nullptr) {
        return false;
    }
    if (row->getIsDragging()) {
        return true;
    }
    if (!getCanDrag()) {
        return false;
    }
    dragPoint = handleOriginInView(handle) + pointer.position;
    return row->beginDrag();
}

void TableItem::moveDrag(Component* handle, const PointerPosition& pointer) {
    if (handle == nullptr || row == nullptr || !row->getIsDragging()) {
        return;
    }
    const Vector p = handleOriginInView(handle);
    const Vector delta(p.x + pointer.position.x - dragPoint.x, p.y + pointer.position.y - dragPoint.y);
    bool outside = pointer.position.y < 0.0f || pointer.position.y > getHeight();
    // Outside the handle only counts while the row is held at an edge of the view.
    outside = outside && (row->getIsAutoScrollingUp() || row->getIsAutoScrollingDown() || row->getIsAtTopLimit() ||
                          row->getIsAtBottomLimit());
    row->moveDrag(delta, outside);
    dragPoint = p + pointer.position;
}

void TableItem::endDrag(Component* handle, const PointerPosition& pointer) {
    if (handle == nullptr || row == nullptr || row->getTableControl() == nullptr || !row->getIsDragging()) {
        return;
    }
    row->endDrag();
    dragPoint = Vector();
}

void TableItem::cancelDrag(Component* handle, const PointerPosition& pointer) {
    if (handle == nullptr || row == nullptr || row->getTableControl() == nullptr || !row->getIsDragging()) {
        return;
    }
    row->cancelDrag();
    dragPoint = Vector();
}

}  // namespace brelo

#include "brelo/ui/table/RoundedTableControl.h"

#include <memory>

#include "brelo/ui/table/TableControl.h"

namespace brelo {

RoundedTableControl::RoundedTableControl(int32_t id, int32_t tableId) : Control(id) {
    setIsClippingChildren(true);
    setIsClippingRounded(true);
    auto inner = std::make_unique<TableControl>(tableId);
    inner->setIsEqualColumnWidths(true);
    inner->setIsCullingOffscreen(true);
    table = addChild(std::move(inner));
}

RoundedTableControl::~RoundedTableControl() = default;

TableControl* RoundedTableControl::getTable() const { return dynamic_cast<TableControl*>(table.get()); }

Control* RoundedTableControl::getOverlay() const { return dynamic_cast<Control*>(overlay.get()); }

void RoundedTableControl::setOverlay(std::unique_ptr<Control> value) {
    if (Component* old = overlay.get()) {
        removeChild(old);
    }
    overlay = value ? addChild(std::move(value)) : Weak<Component>();
    setNeedsLayout(true);
}

void RoundedTableControl::setWidth(float width, bool notify) {
    Control::setWidth(width, notify);
    if (TableControl* inner = getTable()) {
        inner->setWidth(width, notify);
    }
}

void RoundedTableControl::setHeight(float height, bool notify) {
    Control::setHeight(height, notify);
    if (TableControl* inner = getTable()) {
        inner->setHeight(height, notify);
    }
}

void RoundedTableControl::setSize(const Vector& value, bool notify) {
    Control::setSize(value, notify);
    if (TableControl* inner = getTable()) {
        inner->setSize(value, notify);
    }
}

void RoundedTableControl::setSize(float width, float height, bool notify) {
    Control::setSize(width, height, notify);
    if (TableControl* inner = getTable()) {
        inner->setSize(width, height, notify);
    }
}

void RoundedTableControl::layoutSubComponents() {
    if (TableControl* inner = getTable()) {
        inner->layoutIfNeeded();
    }
    if (Component* cover = overlay.get()) {
        cover->setPosition(0.0f, 0.0f, true);
        cover->setSize(getWidth(), getHeight(), true);
    }
    setNeedsLayout(false);
}

}  // namespace brelo

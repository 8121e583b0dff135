#include "brelo/ui/window/TableFrameHolder.h"

#include <memory>

#include "brelo/ui/table/TableControl.h"

namespace brelo {

TableFrameHolder::TableFrameHolder(int32_t tableId) {
    table = addChild(std::make_unique<TableControl>(tableId));
}

TableFrameHolder::~TableFrameHolder() = default;

TableControl* TableFrameHolder::getTable() const {
    return static_cast<TableControl*>(table.get());
}

void TableFrameHolder::setWidth(float width, bool notify) {
    Control::setWidth(width, notify);
    passSizeOn();
}

void TableFrameHolder::setHeight(float height, bool notify) {
    Control::setHeight(height, notify);
    passSizeOn();
}

void TableFrameHolder::setSize(const Vector& value, bool notify) {
    Control::setSize(value, notify);
    passSizeOn();
}

void TableFrameHolder::setSize(float width, float height, bool notify) {
    Control::setSize(width, height, notify);
    passSizeOn();
}

void TableFrameHolder::passSizeOn() {
    if (TableControl* inner = getTable()) {
        inner->setSize(getSize(), true);
    }
}

}  // namespace brelo

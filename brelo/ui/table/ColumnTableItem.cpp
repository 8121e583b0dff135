#include "brelo/ui/table/ColumnTableItem.h"

#include <algorithm>
#include <cmath>

namespace brelo {

ColumnTableItem::ColumnTableItem(int32_t id) : TableItem(id) {
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
}

ColumnTableItem::ColumnTableItem(int32_t id, float width, float height) : TableItem(id, 0.0f, 0.0f, width, height) {
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
}

int ColumnTableItem::addColumn(std::unique_ptr<Component> control) {
    const int index = static_cast<int>(columns.size());
    setColumnControl(index, std::move(control));
    return index;
}

int ColumnTableItem::addColumn(std::unique_ptr<Component> control, float width, int32_t widthType) {
    const int index = static_cast<int>(columns.size());
    setColumnControl(index, std::move(control));
    Column& column = columns[static_cast<size_t>(index)];
    column.width = width;
    column.widthType = widthType;
    column.verticalAlignment = 0;
    setNeedsLayout(true);
    return index;
}

void ColumnTableItem::setColumnControl(int index, std::unique_ptr<Component> control) {
    if (index < 0) {
        return;
    }
    while (static_cast<int>(columns.size()) <= index) {
        columns.push_back(Column{});
    }
    Column& column = columns[static_cast<size_t>(index)];
    if (column.control == nullptr && control) {
        column.control = control.get();
        addChild(std::move(control));
        setNeedsLayout(true);
    }
}

void ColumnTableItem::setColumn(int index, std::unique_ptr<Component> control, float width, int32_t widthType) {
    if (index < 0) {
        return;
    }
    setColumnControl(index, std::move(control));
    Column& column = columns[static_cast<size_t>(index)];
    column.width = width;
    column.widthType = widthType;
    setNeedsLayout(true);
}

void ColumnTableItem::setColumnWidth(int index, float width, int32_t widthType) {
    if (index < 0 || index >= static_cast<int>(columns.size())) {
        return;
    }
    columns[static_cast<size_t>(index)].width = width;
    columns[static_cast<size_t>(index)].widthType = widthType;
    setNeedsLayout(true);
}

void ColumnTableItem::setColumnVerticalAlignment(int index, int32_t alignment) {
    if (index < 0 || index >= static_cast<int>(columns.size())) {
        return;
    }
    columns[static_cast<size_t>(index)].verticalAlignment = alignment;
    setNeedsLayout(true);
}

void ColumnTableItem::setIsMirroredInRightToLeft(bool value) {
    if (value != isMirroredInRightToLeft) {
        isMirroredInRightToLeft = value;
        setNeedsLayout(true);
    }
}

void ColumnTableItem::setVerticalMargin(float value) {
    if (value != verticalMargin) {
        verticalMargin = value;
        setNeedsLayout(true);
    }
}

void ColumnTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    float fixed = 0.0f;
    float weights = 0.0f;
    for (const Column& column : columns) {
        if (column.widthType == kFixedWidth) {
            fixed += column.width;
        } else if (column.widthType == kWeightedWidth) {
            weights += column.width;
        } else {
            return;
        }
    }
    const Vector content = getContentSize();
    const float free = content.x - fixed;
    const bool reversed = isMirroredInRightToLeft && getLayoutDirection() == 1;
    float x = 0.0f;
    const size_t count = columns.size();
    for (size_t n = 0; n < count; ++n) {
        const Column& column = columns[reversed ? count - 1 - n : n];
        float width = column.width;
        if (column.widthType == kWeightedWidth) {
            // A weight sum of 0 or no room left gives each weighted column one point.
            width = (free > 0.0f && weights > 0.0f) ? column.width / weights * free : 1.0f;
        }
        if (Component* control = column.control; control != nullptr) {
            control->setX(std::round(x), true);
            control->setWidth(std::round(width), true);
            if (column.verticalAlignment == 1) {
                control->setY((content.y - control->getHeight()) * 0.5f, true);
            } else {
                control->setY(verticalMargin, true);
                control->setHeight(std::max(0.0f, content.y - 2.0f * verticalMargin), true);
            }
        }
        x += width;
    }
}

}  // namespace brelo

#include <algorithm>
#include <cmath>
#include <limits>

#include "brelo/component/UiBlendScope.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/CorrectVertexScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/LineWidthScope.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableControlEventListener.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableRow.h"

namespace brelo {

namespace {

constexpr int32_t kBottomLineVertexCorrection = 2;

// Truncated toward zero; NaN and out-of-range sizes must not reach an integer conversion.
int32_t wholeUnits(float value) {
    if (!(value == value)) {
        return 0;
    }
    const double clamped = std::clamp(static_cast<double>(value), static_cast<double>(std::numeric_limits<int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(clamped);
}

uint8_t scaledChannel(uint8_t channel, float factor) {
    return static_cast<uint8_t>(std::clamp(std::trunc(static_cast<double>(channel) * factor), 0.0, 255.0));
}

// The row's rectangle on the view plane, turned rows by the box of their corners.
Rectangle rowScreenRectangle(const TableRow* row, const Vector& shift) {
    const Vector origin = row->getPosition() + shift + row->getPivot();
    const float rotation = row->getRotation();
    if (rotation == 0.0f) {
        return Rectangle(origin.x, origin.y, row->getWidth(), row->getHeight());
    }
    return Rectangle::boundsOfTurned(origin, row->getWidth(), row->getHeight(), rotation);
}

bool overlaps(const Rectangle& a, const Rectangle& b) {
    return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
           std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

}  // namespace

void TableControl::layoutSubComponents() {
    columnWidths.clear();
    rowHeights.clear();
    rowSpacings.clear();
    visibleRows.clear();
    visibleTops.clear();
    int32_t count = 0;
    for (TableRow* row : rows) {
        if (row->isVisible()) {
            count = std::max(count, row->getItemCount());
        }
    }
    columnCount = count;
    columnWidths.assign(static_cast<size_t>(columnCount), 0);
    for (TableRow* row : rows) {
        if (!row->isVisible()) {
            continue;
        }
        const std::vector<TableItem*>& items = row->getItems();
        float tallest = 0.0f;
        for (size_t j = 0; j < items.size(); ++j) {
            TableItem* item = items[j];
            if (!(item->getIsSpansRow() && items.size() == 1)) {
                columnWidths[j] = std::max(columnWidths[j], wholeUnits(item->getWidth()));
            }
            tallest = std::max(tallest, item->getHeight());
        }
        rowHeights.push_back(wholeUnits(tallest));
        rowSpacings.push_back(row->getSpacing());
    }
    if (!rowSpacings.empty()) {
        rowSpacings.back() = 0.0f;
    }
    const auto visibleCount = static_cast<float>(rowHeights.size());
    float contentWidth = (static_cast<float>(columnCount) - 1.0f) * separatorWidth;
    for (int32_t width : columnWidths) {
        contentWidth += static_cast<float>(width);
    }
    float contentHeight = (visibleCount - 1.0f) * separatorWidth;
    for (size_t k = 0; k < rowHeights.size(); ++k) {
        contentHeight += static_cast<float>(rowHeights[k]) + rowSpacings[k];
    }
    if (isBottomLineVisible) {
        contentHeight += 1.0f;
    }
    contentHeight += reservedHeight;
    // An empty table has no separators to take back.
    setScrollContentSize(std::max(contentWidth, 0.0f), std::max(contentHeight, 0.0f));
    ScrollableControl::layoutSubComponents();

    const float w = getContentWidth();
    const int tailIndex = getRowCount() - fixedTailRowCount - 1;
    float y = 0.0f;
    size_t k = 0;
    for (size_t index = 0; index < rows.size(); ++index) {
        TableRow* row = rows[index];
        if (!row->isVisible()) {
            continue;
        }
        const float height = static_cast<float>(rowHeights[k]);
        float x = 0.0f;
        const std::vector<TableItem*>& items = row->getItems();
        for (size_t j = 0; j < items.size(); ++j) {
            TableItem* item = items[j];
            const float column = static_cast<float>(columnWidths[j]);
            float itemX = x;
            switch (item->getHorizontalAlignment()) {
                case TableItem::kAlignLeft:
                    itemX = x + item->getInset();
                    break;
                case TableItem::kAlignCenter:
                    itemX = x + (column - item->getWidth()) * 0.5f;
                    break;
                case TableItem::kAlignRight:
                    itemX = x + column - item->getWidth() - item->getInset();
                    break;
                default:
                    break;
            }
            float itemY = 0.0f;
            if (item->getVerticalAlignment() == TableItem::kAlignMiddle) {
                itemY = (height - item->getHeight()) * 0.5f;
            } else if (item->getVerticalAlignment() == TableItem::kAlignBottom) {
                itemY = height - item->getHeight();
            }
            if (item->getIsSpansRow()) {
                itemX = 0.0f;
            }
            // An item already in place is left alone: nothing moved, nothing to redraw.
            if (item->getX() != itemX || item->getY() != itemY) {
                item->setPosition(itemX, itemY, true);
            }
            x += column + separatorWidth;
        }
        if (row->getX() != 0.0f || row->getY() != y) {
            row->setPosition(0.0f, y, true);
        }
        row->setSize(w, height, true);
        visibleRows.push_back(row);
        visibleTops.push_back(y);
        y += height + rowSpacings[k] + separatorWidth;
        if (static_cast<int>(index) == tailIndex) {
            y += reservedHeight;
        }
        ++k;
    }
    y -= separatorWidth;
    if (!rows.empty()) {
        Rectangle frame;
        rows.back()->getFrame(frame);
        bottomLine.setStartPoint(Vector(frame.x, y));
        bottomLine.setEndPoint(Vector(frame.x + frame.width + 1.0f, y));
    }
    if (getX() != std::trunc(getX()) || getY() != std::trunc(getY())) {
        ScrollableControl::setPosition(std::trunc(getX()), std::trunc(getY()), true);
    }
}

void TableControl::distributeColumnWidths() {
    if (!isEqualColumnWidths || rows.empty()) {
        return;
    }
    int n = 0;
    for (TableRow* row : rows) {
        n = std::max(n, row->getItemCount());
    }
    // Rows without items have no columns to share the width between.
    if (n == 0) {
        return;
    }
    const float w = getContentWidth();
    for (TableRow* row : rows) {
        if (!row->isVisible()) {
            continue;
        }
        row->setWidth(w, true);
        if (row->getItemCount() == 0) {
            continue;
        }
        const float e = w - static_cast<float>(n - 1) * separatorWidth;
        const float f = std::floor(e / static_cast<float>(n));
        const float g = std::floor(e - static_cast<float>(n - 1) * f);
        const std::vector<TableItem*>& items = row->getItems();
        for (size_t j = 0; j < items.size(); ++j) {
            items[j]->setWidth(static_cast<int>(j) == n - 1 ? g : f, true);
        }
    }
}

// Drawing.

void TableControl::drawBackground() {
    ScrollableControl::drawBackground();
    drawOverBackground();
}

void TableControl::drawOverBackground() {
    updateOnScreenRows();
    if (separatorWidth > 0.0f) {
        drawSeparators();
    }
}

bool TableControl::rowsStandAtLayoutPlaces() const {
    return !needsLayout() && draggedRow == nullptr && droppedRow == nullptr && dropTargetRow == nullptr &&
           !isAnimatingRows() && visibleRows.size() == rowHeights.size();
}

void TableControl::updateOnScreenRows() {
    const float left = getBorderWidth(kSideLeft);
    const float top = getBorderWidth(kSideTop);
    const Rectangle viewRect(left, top, std::max(getWidth() - left - getBorderWidth(kSideRight), 0.0f),
                             std::max(getHeight() - top - getBorderWidth(kSideBottom), 0.0f));
    const Vector shift(getContentLeft() - getScrollOffsetX(), getContentTop() - getScrollOffsetY());
    std::vector<Weak<TableRow>> now;
    std::vector<Weak<TableRow>> shown;
    auto consider = [&](TableRow* row) {
        if (!row->isVisible() || !overlaps(rowScreenRectangle(row, shift), viewRect)) {
            return false;
        }
        Weak<TableRow> weak = row->getWeak<TableRow>();
        now.push_back(weak);
        const bool wasOnScreen = std::any_of(onScreenRows.begin(), onScreenRows.end(),
                                             [row](const Weak<TableRow>& old) { return old.get() == row; });
        if (!wasOnScreen) {
            shown.push_back(weak);
        }
        return true;
    };
    onScreenFromLayout = rowsStandAtLayoutPlaces();
    if (onScreenFromLayout) {
        // Rows stand in order at their laid-out tops: only the run that meets the view is visited.
        const float viewTop = viewRect.y - shift.y;
        const float viewBottom = viewTop + viewRect.height;
        size_t low = 0;
        size_t high = visibleTops.size();
        while (low < high) {
            const size_t middle = (low + high) / 2;
            if (visibleTops[middle] + static_cast<float>(rowHeights[middle]) <= viewTop) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        onScreenIndices.clear();
        for (size_t k = low; k < visibleRows.size() && visibleTops[k] < viewBottom; ++k) {
            if (consider(visibleRows[k])) {
                onScreenIndices.push_back(k);
            }
        }
    } else {
        for (TableRow* row : rows) {
            consider(row);
        }
    }
    std::vector<Weak<TableRow>> hidden;
    for (const Weak<TableRow>& old : onScreenRows) {
        TableRow* row = old.get();
        if (row == nullptr) {
            continue;
        }
        const bool still =
            std::any_of(now.begin(), now.end(), [row](const Weak<TableRow>& current) { return current.get() == row; });
        if (!still && row->isVisible()) {
            hidden.push_back(old);
        }
    }
    onScreenRows = std::move(now);
    if (eventListener == nullptr) {
        return;
    }
    for (const Weak<TableRow>& weak : hidden) {
        if (TableRow* row = weak.get(); row != nullptr && eventListener != nullptr) {
            eventListener->onTableControlRowHidden(this, row);
        }
    }
    for (const Weak<TableRow>& weak : shown) {
        if (TableRow* row = weak.get(); row != nullptr && eventListener != nullptr) {
            eventListener->onTableControlRowShown(this, row);
        }
    }
}

void TableControl::drawSeparators() {
    const float alpha = getAlpha();
    const Color color(scaledChannel(separatorColor.r, alpha), scaledChannel(separatorColor.g, alpha),
                      scaledChannel(separatorColor.b, alpha), scaledChannel(separatorColor.a, alpha));
    GlState* gl = GlState::getInstance();
    MatrixStack* stack = gl->getMatrixStack();
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    const Vector unit[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    const float startX = getContentLeft() - getScrollOffsetX();
    const float startY = getContentTop() - getScrollOffsetY();
    const float horizontalInsets = getContentLeft() + getBorderWidth(kSideRight) + getPadding(kSideRight);
    const float verticalInsets = getContentTop() + getBorderWidth(kSideBottom) + getPadding(kSideBottom);
    {
        const float length = std::max(std::max(getWidth(), getScrollContentWidth()) - horizontalInsets, 0.0f);
        const int tailIndex = getRowCount() - fixedTailRowCount - 1;
        const std::vector<TableRow*> onScreen = getOnScreenRows();
        auto drawAt = [&](float y) {
            MatrixStackScope scope;
            stack->translate(startX, y);
            stack->scale(length, separatorWidth);
            gl->drawVerticesWithColor(GlState::kModeTriangleStrip, unit, 4, color);
        };
        if (onScreenFromLayout) {
            // The separator sits below the row's spacing, where the layout leaves its gap.
            for (size_t n = 0; n < onScreen.size() && n < onScreenIndices.size(); ++n) {
                const size_t k = onScreenIndices[n];
                if (k + 1 < visibleRows.size() && visibleRows[k] == onScreen[n]) {
                    drawAt(startY + visibleTops[k] + static_cast<float>(rowHeights[k]) + rowSpacings[k]);
                }
            }
        } else {
            int lastVisible = -1;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (rows[i]->isVisible()) {
                    lastVisible = static_cast<int>(i);
                }
            }
            size_t nextOnScreen = 0;
            float y = startY;
            size_t k = 0;
            for (int i = 0; i < lastVisible && k < rowHeights.size(); ++i) {
                TableRow* row = rows[static_cast<size_t>(i)];
                if (!row->isVisible()) {
                    continue;
                }
                y += static_cast<float>(rowHeights[k]) + rowSpacings[k];
                if (nextOnScreen < onScreen.size() && onScreen[nextOnScreen] == row) {
                    drawAt(y);
                    ++nextOnScreen;
                }
                y += separatorWidth;
                if (i == tailIndex) {
                    y += reservedHeight;
                }
                ++k;
            }
        }
    }
    const float length = std::max(std::max(getScrollContentHeight(), getHeight()) - verticalInsets, 0.0f);
    float x = startX;
    for (int j = 0; j + 1 < columnCount; ++j) {
        x += static_cast<float>(columnWidths[static_cast<size_t>(j)]);
        MatrixStackScope scope;
        stack->translate(x, startY);
        stack->scale(separatorWidth, length);
        gl->drawVerticesWithColor(GlState::kModeTriangleStrip, unit, 4, color);
        x += separatorWidth;
    }
}

void TableControl::drawChildren() {
    if (onScreenFromLayout) {
        // Nothing else moves: the rows on screen are all there is to draw.
        for (const Weak<TableRow>& weak : onScreenRows) {
            if (TableRow* row = weak.get()) {
                row->drawWithCache();
            }
        }
    } else {
        ScrollableControl::drawChildren();
    }
    if (isBottomLineVisible) {
        drawBottomLine();
    }
}

void TableControl::drawBottomLine() {
    // Drawn on the content plane, so the line follows the rows when the table scrolls.
    Color color = bottomLineColor;
    color.a = scaledChannel(color.a, getAlpha());
    LineWidthScope lineWidth(1.0f, false);
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    CorrectVertexScope correct(kBottomLineVertexCorrection);
    const Vector half(0.0f, 0.5f);
    const Vector line[2] = {bottomLine.getStartPoint() + half, bottomLine.getEndPoint() + half};
    GlState::getInstance()->drawVerticesWithColor(GlState::kModeLines, line, 2, color);
}

void TableControl::drawAfterChildren() {
    Control::drawAfterChildren();
    {
        MatrixStackScope scope;
        GlState::getInstance()->getMatrixStack()->translate(getContentLeft() - getScrollOffsetX(),
                                                            getContentTop() - getScrollOffsetY());
        drawLiftedRows();
    }
    ScrollableControl::drawAfterChildren();
}

void TableControl::drawLiftedRows() {
    for (const Weak<TableRow>& weak : onScreenRows) {
        if (TableRow* row = weak.get()) {
            row->drawLifted();
        }
    }
}

}  // namespace brelo

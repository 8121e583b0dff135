#include "brelo/ui/window/GridPopupWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "brelo/gl/SpriteManager.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/view/View.h"

namespace brelo {

namespace {

int ceilDivide(int n, int c) {
    return c > 0 ? (n + c - 1) / c : n;
}

}  // namespace

GridPopupWindow::GridPopupWindow(View* view, int columns, Component* anchor, int arrowDirection)
    : PopupWindow(view, 0, anchor, arrowDirection, false) {
    auto container = std::make_unique<ScrollableControl>();
    scrollContainer = container.get();
    addChild(std::move(container));
    columnCount = columns;
}

GridPopupWindow::GridPopupWindow(View* view, int columns, Vector point, int arrowDirection)
    : PopupWindow(view, 0, point, arrowDirection, false) {
    auto container = std::make_unique<ScrollableControl>();
    scrollContainer = container.get();
    addChild(std::move(container));
    columnCount = columns;
}

GridPopupWindow::~GridPopupWindow() {
    cells.clear();
}

Weak<Button> GridPopupWindow::addCell(std::unique_ptr<Button> cell, Vector size) {
    cellSize = Vector(std::ceil(std::max(cellSize.x, size.x)), std::ceil(std::max(cellSize.y, size.y)));
    cell->setSize(size, false);
    Button* added = cell.get();
    scrollContainer->addChild(std::move(cell));
    cells.push_back(added);
    setNeedsLayout(true);
    return added->getWeak<Button>();
}

Weak<Button> GridPopupWindow::addImageCell(int32_t id, int32_t spriteId, ButtonBaseEventListener* listener) {
    const SpriteManager* sprites = SpriteManager::getInstance();
    const Vector size(sprites->getSpriteWidth(spriteId), sprites->getSpriteHeight(spriteId));
    auto cell = std::make_unique<Button>(id);
    cell->setButtonType(Button::kTypeImage);
    cell->setImageSpriteId(spriteId);
    cell->setEventListener(listener);
    return addCell(std::move(cell), size);
}

Weak<Button> GridPopupWindow::addTextCell(int32_t id, int32_t spriteId, ButtonBaseEventListener* listener, String text,
                                          Vector size, int textLayoutMode) {
    auto cell = std::make_unique<Button>(id);
    cell->setButtonType(Button::kTypeImageAndText);
    cell->setImageSpriteId(spriteId);
    cell->setText(std::move(text));
    cell->setFontSize(kCellTextSize);
    cell->setContentPosition(Button::kPositionTop);
    cell->setEventListener(listener);
    cell->setTextLayoutMode(textLayoutMode);
    return addCell(std::move(cell), size);
}

bool GridPopupWindow::fitsGrid(int columns, float rows, const Rectangle& area, const Vector& reference,
                               const Vector& anchorSize) const {
    const int d = getCurrentArrowDirection();
    const float m = getArrowMargin();
    const float width = getWindowMargin(kSideLeft) + m + static_cast<float>(columns) * cellSize.x +
                        getWindowMargin(kSideRight) + m;
    const float height = getArrowLength() + getWindowMargin(kSideTop) + m + rows * cellSize.y +
                         getWindowMargin(kSideBottom) + m;
    if (width > area.width) {
        return false;
    }
    if (isBelowAnchorDirection(d)) {
        return height <= area.y + area.height - (reference.y + anchorSize.y);
    }
    if (isAboveAnchorDirection(d)) {
        return height <= reference.y - area.y;
    }
    if (d == kDirectionCentred) {
        return height <= area.height;
    }
    return false;
}

bool GridPopupWindow::computeGrid(Grid& grid) {
    Vector tip;
    if (!getArrowTipPoint(tip)) {
        return false;
    }
    const int d = getCurrentArrowDirection();
    View* view = getScreen();
    const float inset = isFlushDirection(d) ? kFlushInset : 0.0f;
    const float m = getArrowMargin();
    const float u = m + inset;
    const float top = getWindowMargin(kSideTop) - inset;
    const float left = getWindowMargin(kSideLeft) - inset;
    const float right = getWindowMargin(kSideRight) - inset;
    const float bottom = getWindowMargin(kSideBottom) - inset;
    const Rectangle windowArea = view != nullptr ? view->getSafeAreaRectangle() : Rectangle();
    Rectangle area = placementArea.state == Rectangle::kStateEmpty ? windowArea : placementArea;
    Vector reference;
    Vector anchorExtent = getAnchorSize();
    Component* anchor = getAnchorComponent();
    if (anchor == nullptr) {
        reference = Vector(tip.x, getAnchorPosition().y);
    } else if (anchor == view) {
        reference = Vector(area.x + area.width / 2.0f, area.y);
        anchorExtent = Vector(windowArea.width, windowArea.height);
    } else if (view == nullptr) {
        reference = getAnchorPosition() + Vector(anchorExtent.x / 2.0f, 0.0f);
    } else {
        reference = Vector(tip.x, anchorPositionInWindow().y - view->getY());
        anchorExtent = anchor->getSize();
    }
    const bool bounded = area.state == Rectangle::kStateNormal;
    const bool inside = !bounded || (reference.x >= area.x && reference.x <= area.x + area.width &&
                                     reference.y >= area.y && reference.y <= area.y + area.height);
    if (bounded) {
        reference.x = std::clamp(reference.x, area.x, std::max(area.x, area.x + area.width));
        reference.y = std::clamp(reference.y, area.y, std::max(area.y, area.y + area.height));
    }
    if (isFlushDirection(d)) {
        area = Rectangle(area.x - u, area.y - u, area.width + 2.0f * u, area.height + 2.0f * u);
    }
    const int n = static_cast<int>(cells.size());
    // A grid without cells, with cells of no width or with fewer than one column shows one
    // column sized to its margins.
    const bool degenerate = n == 0 || !(cellSize.x > 0.0f) || columnCount < 1;
    int columns = 1;
    float rows = 0.0f;
    int held = 0;
    bool fits = false;
    if (degenerate) {
        columns = 1;
        held = n;
        rows = static_cast<float>(n);
        fits = fitsGrid(columns, rows, area, reference, anchorExtent);
    } else if (!isFixedColumns) {
        for (int c = columnCount; c <= n; ++c) {
            held = ceilDivide(n, c);
            if (fitsGrid(c, static_cast<float>(held), area, reference, anchorExtent)) {
                columns = c;
                rows = static_cast<float>(held);
                fits = true;
                break;
            }
        }
        if (!fits) {
            columns = std::max(1, std::min(n, static_cast<int>(std::floor(area.width / cellSize.x))));
            held = ceilDivide(n, columns);
            rows = static_cast<float>(held);
        }
    } else {
        columns = columnCount;
        held = ceilDivide(n, columns);
        rows = static_cast<float>(held);
        while (!(fits = fitsGrid(columns, rows, area, reference, anchorExtent)) && rows > 1.5f) {
            rows = rows == static_cast<float>(held) ? rows - 0.5f : rows - 1.0f;
        }
    }
    const float length = getArrowLength();
    const float arrowParts = (isBelowAnchorDirection(d) ? length : 0.0f) + (isAboveAnchorDirection(d) ? length : 0.0f);
    Vector size(static_cast<float>(columns) * cellSize.x + left + right + 2.0f * u,
                rows * cellSize.y + top + bottom + 2.0f * u + arrowParts);
    if (isListMode) {
        size.y = std::min(static_cast<float>(n) * cellSize.y + top + bottom + 2.0f * u + arrowParts,
                          bounded ? area.height : std::numeric_limits<float>::max());
    }
    Vector position;
    if (inside && d != kDirectionRight && d != kDirectionLeft) {
        const auto clampX = [&](float x) {
            return bounded ? std::max(area.x, std::min(x, area.x + area.width - size.x)) : x;
        };
        if (isBelowAnchorDirection(d)) {
            position = Vector(clampX(reference.x - size.x / 2.0f), reference.y + anchorExtent.y);
        } else if (isAboveAnchorDirection(d)) {
            position = Vector(clampX(reference.x - size.x / 2.0f), reference.y - size.y);
        } else {
            float y = reference.y + anchorExtent.y / 2.0f - size.y / 2.0f;
            float x = reference.x - size.x / 2.0f;
            if (bounded) {
                y = std::max(area.y, std::min(y, area.y + area.height - size.y));
                if (x < area.x) {
                    x = area.x - kFlushInset;
                } else if (x + size.x > area.x + area.width) {
                    x = area.x + area.width - size.x + kFlushInset;
                }
            }
            position = Vector(x, y);
        }
    }
    grid.columns = columns;
    grid.rows = rows;
    grid.heldRows = held;
    grid.fits = fits;
    grid.size = size;
    grid.position = position;
    grid.reference = reference;
    grid.inset = inset;
    grid.u = u;
    shownColumns = columns;
    shownRows = rows;
    heldRows = held;
    return true;
}

void GridPopupWindow::updateLayout() {
    if (isFixedColumns) {
        return;
    }
    Grid grid;
    if (!computeGrid(grid) || grid.fits) {
        return;
    }
    const int before = getCurrentArrowDirection();
    int flipped = before;
    if (before == 1 || before == 2) {
        flipped = 3 - before;
    } else if (before == 3 || before == 4) {
        flipped = 7 - before;
    } else {
        return;
    }
    setCurrentArrowDirection(flipped);
    Grid other;
    if (!computeGrid(other) || !other.fits) {
        setCurrentArrowDirection(before);
    }
}

void GridPopupWindow::layoutSubComponents() {
    Grid grid;
    if (computeGrid(grid)) {
        setSize(grid.size, true);
        setPosition(grid.position, true);
        const int d = getCurrentArrowDirection();
        const float length = getArrowLength();
        const float inset = grid.inset;
        const float u = grid.u;
        const float top = getWindowMargin(kSideTop) - inset;
        const float left = getWindowMargin(kSideLeft) - inset;
        const float right = getWindowMargin(kSideRight) - inset;
        const float bottom = getWindowMargin(kSideBottom) - inset;
        const float arrowParts =
            (isBelowAnchorDirection(d) ? length : 0.0f) + (isAboveAnchorDirection(d) ? length : 0.0f);
        if (isContainerAlwaysLaidOut || !scrollContainer->isScrollAnimationRunning()) {
            scrollContainer->setSize(Vector(grid.size.x - left - right - 2.0f * u,
                                            grid.size.y - top - bottom - 2.0f * u - arrowParts),
                                     true);
            scrollContainer->setPosition(Vector(left + u, u + (isBelowAnchorDirection(d) ? length : 0.0f) + top),
                                         true);
            scrollContainer->setScrollContentSize(static_cast<float>(grid.columns) * cellSize.x,
                                                  static_cast<float>(grid.heldRows) * cellSize.y);
            for (size_t k = 0; k < cells.size(); ++k) {
                Button* cell = cells[k];
                const auto column = static_cast<float>(static_cast<int>(k) % grid.columns);
                const auto row = static_cast<float>(static_cast<int>(k) / grid.columns);
                cell->setPosition(Vector(std::floor((cellSize.x - cell->getWidth()) / 2.0f) +
                                             column * (cellSpacing + cellSize.x),
                                         std::floor((cellSize.y - cell->getHeight()) / 2.0f) +
                                             row * (cellSpacing + cellSize.y)),
                                  true);
            }
        }
        const int requested = getRequestedArrowDirection();
        if (requested >= 1 && requested <= 4) {
            const float x = grid.position.x;
            const float width = grid.size.x;
            setArrowShift(isBelowAnchorDirection(d) ? grid.reference.x - width / 2.0f - x
                                                    : x + width / 2.0f - grid.reference.x);
        }
    }
    PopupWindow::layoutSubComponents();
}

}  // namespace brelo

#include "brelo/ui/widget/GridControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "brelo/animation/MoveAnimation.h"
#include "brelo/animation/MoveResizeAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/component/Component.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/engine/Timer.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/sprite/TileTexture.h"
#include "brelo/ui/widget/GridControlEventListener.h"
#include "brelo/ui/widget/GridControlItemListener.h"

namespace brelo {

namespace {

// Line arithmetic on floats may meet huge or undefined values (an offset far outside the
// content, a zero slot); they are brought into int range before conversion.
int toIndex(double value) {
    constexpr double kLimit = 1.0e9;
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::max(-kLimit, std::min(kLimit, value)));
}

int clampIndex(long long value, int count) {
    return static_cast<int>(std::max(0LL, std::min(static_cast<long long>(count) - 1, value)));
}

bool allEqual(const std::vector<float>& sizes) {
    return std::all_of(sizes.begin(), sizes.end(), [&](float v) { return v == sizes.front(); });
}

// Starts of slots of the given sizes, relative to the first, each followed by the spacing.
std::vector<double> startsOf(const std::vector<float>& sizes, float spacing) {
    std::vector<double> starts(sizes.size());
    double sum = 0.0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        starts[i] = sum;
        sum += static_cast<double>(sizes[i]) + static_cast<double>(spacing);
    }
    return starts;
}

// Positive remainder into [0, period).
double wrapStart(double value, double period) {
    return value - std::floor(value / period) * period;
}

// Remainder into (0, period], so that an end exactly on the period stays there.
double wrapEnd(double value, double period) {
    return value - (std::ceil(value / period) - 1.0) * period;
}

}  // namespace

// The gather animation.

bool GridControl::GatherAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    const double d = getDuration();
    const bool atEnd = !(elapsed < d);
    float t = endProgress;
    float u = endAlphaProgress;
    if (!atEnd) {
        const double x = d > 0.0 ? elapsed / d : 1.0;
        t = startProgress + (endProgress - startProgress) * applyEase(getEaseType(), getEaseParameters(), x);
        u = startAlphaProgress + (endAlphaProgress - startAlphaProgress) * static_cast<float>(x);
    }
    if (auto* grid = dynamic_cast<GridControl*>(getComponent())) {
        if (t != grid->gatherProgress) {
            grid->gatherProgress = t;
            grid->setNeedsLayout(true);
        }
        grid->setGatherAlphaProgress(u);
    }
    return atEnd;
}

// Construction.

GridControl::GridControl() {
    initializeGridControl();
}

GridControl::GridControl(int32_t id) : ScrollableControl(id) {
    initializeGridControl();
}

void GridControl::initializeGridControl() {
    autoScrollTimer = std::make_unique<Timer>(kAutoScrollInterval, true);
    autoScrollTimer->listener = getWeak<TimerEventListener>();
    clearEdgeBlocks();
}

GridControl::~GridControl() {
    detachTrackedAnimations();
    // The timer tells its listener when it stops; this grid is no listener any more.
    autoScrollTimer->listener = Weak<TimerEventListener>();
    autoScrollTimer.reset();
    itemInfos.clear();
}

void GridControl::clearEdgeBlocks() {
    std::fill(std::begin(edgeBlocks), std::end(edgeBlocks), false);
}

void GridControl::trackBatch(Batch batch, Animation* animation) {
    batchEnds[batch] = animation;
}

void GridControl::detachTrackedAnimations() {
    AnimationManager* manager = getAnimationManager();
    auto detach = [&](Animation*& animation) {
        if (animation != nullptr && manager != nullptr && manager->contains(animation)) {
            animation->setListener(nullptr);
        }
        animation = nullptr;
    };
    for (Animation*& end : batchEnds) {
        detach(end);
    }
    Animation* gather = gatherAnimation;
    detach(gather);
    gatherAnimation = nullptr;
}

// Base operations.

void GridControl::setVisible(bool visible, bool notify) {
    if (visible == isVisible()) {
        return;
    }
    ScrollableControl::setVisible(visible, notify);
    setNeedsLayout(true);
}

void GridControl::setView(ComponentView* view) {
    if (view != getView()) {
        // Animations left in the old screen's manager must not call back into this grid.
        detachTrackedAnimations();
        shiftAnimating = false;
        moveAnimating = false;
        if (dropAnimating) {
            dropAnimating = false;
            finishDrag();
        }
    }
    ScrollableControl::setView(view);
}

bool GridControl::isTouchEventRefused(int32_t touchCount) const {
    return addRemovePhase != 0 || ScrollableControl::isTouchEventRefused(touchCount);
}

void GridControl::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    if (pointerHandOver) {
        setIsEdgeShadeForced(true);
        setIsScrollEnabled(false);
    }
    ScrollableControl::handleTouchPressed(position, time, touchCount);
}

void GridControl::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    ScrollableControl::handleTouchReleased(position, time, touchCount);
    if (touchCount == 1) {
        dropItem(position.position);
    }
}

void GridControl::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    ScrollableControl::handleTouchCancelled(position, time, touchCount);
    cancelDrag();
}

void GridControl::handleTouchMoved(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    moveDrag(position.previousPosition, position.position);
    ScrollableControl::handleTouchMoved(position, time);
}

void GridControl::handleTouchRetargeted(const PointerPosition& position, double time) {
    ScrollableControl::handleTouchRetargeted(position, time);
    if (userScrolling || isTouchEventRefused(1)) {
        return;
    }
    const int index = getIndexAt(getVisibleContentOrigin() + position.position);
    if (Component* item = getItemComponent(index)) {
        beginDrag(item, position.previousPosition);
        moveDrag(position.previousPosition, position.position);
    }
}

void GridControl::drawChildren() {
    Component* dragged = draggedItem;
    if (dragged != nullptr) {
        dragged->setVisible(false, true);
    }
    if (childrenMatrix.isIdentity()) {
        ScrollableControl::drawChildren();
    } else {
        MatrixStackScope scope;
        GlState::getInstance()->getMatrixStack()->multiply(childrenMatrix);
        ScrollableControl::drawChildren();
    }
    if (dragged != nullptr && dragged == draggedItem) {
        dragged->setVisible(true, true);
    }
}

void GridControl::drawAfterChildren() {
    ScrollableControl::drawAfterChildren();
    drawDraggedItem();
}

void GridControl::drawDraggedItem() {
    if (draggedItem == nullptr) {
        return;
    }
    MatrixStackScope scope;
    if (!userScrolling) {
        const Vector offset = getScrollOffset();
        GlState::getInstance()->getMatrixStack()->translate(getContentLeft() - offset.x, getContentTop() - offset.y);
    }
    draggedItem->drawWithCache();
}

void GridControl::layoutSubComponents() {
    if (addRemovePhase != 0) {
        finishAddRemoveAnimation();
    } else {
        updateLayoutForViewport();
        refreshItems();
    }
    if (header != nullptr) {
        header->setPosition(0.0f, 0.0f, true);
        header->setWidth(getContentWidth(), true);
    }
    ScrollableControl::layoutSubComponents();
}

void GridControl::clearEventListeners() {
    setItemListener(nullptr, true);
    setEventListener(nullptr);
}

void GridControl::notifyScrollInteractionStarted() {
    ScrollableControl::notifyScrollInteractionStarted();
    userScrolling = true;
    if (draggedItem != nullptr) {
        // Held in the grid's own coordinates while the user moves the content.
        const Vector offset = getScrollOffset();
        Vector p = draggedItem->getPosition() + Vector(getContentLeft() - offset.x, getContentTop() - offset.y);
        if (clampDraggedItem) {
            p = clampDragPosition(p);
        }
        draggedItem->setPosition(p, true);
    }
}

void GridControl::notifyScrollInteractionEnded(bool cancelled) {
    userScrolling = false;
    if (draggedItem != nullptr) {
        const Vector offset = getScrollOffset();
        Vector p = draggedItem->getPosition() + offset - Vector(getContentLeft(), getContentTop());
        if (clampDraggedItem) {
            p = clampDragPosition(p);
        }
        draggedItem->setPosition(p, true);
    }
    ScrollableControl::notifyScrollInteractionEnded(cancelled);
}

void GridControl::notifyScrollOffsetChanged(const Vector& oldOffset, const Vector& newOffset) {
    if (oldOffset == newOffset) {
        return;
    }
    if (draggedItem != nullptr) {
        const Vector delta = newOffset - oldOffset;
        draggedCentre += delta;
        // Automatic scrolling moves the content under a still finger: the floating item,
        // which lives in content coordinates then, moves along so that it stays there.
        if (!userScrolling) {
            draggedItem->setPosition(draggedItem->getPosition() + delta, true);
        }
    }
    ScrollableControl::notifyScrollOffsetChanged(oldOffset, newOffset);
    refreshItems();
}

void GridControl::onAnimationEnded(Animation* animation) {
    if (animation == nullptr) {
        return;
    }
    if (animation->getId() != 0) {
        ScrollableControl::onAnimationEnded(animation);
        return;
    }
    // Each batch is closed by its own last animation only: an earlier batch's animation
    // ending late, or one of another kind, must not end this one.
    if (animation == batchEnds[kBatchShift]) {
        batchEnds[kBatchShift] = nullptr;
        if (shiftAnimating) {
            onShiftAnimationEnded();
        }
    }
    if (animation == gatherAnimation) {
        onGatherAnimationEnded();
    }
    if (animation == batchEnds[kBatchDrop]) {
        batchEnds[kBatchDrop] = nullptr;
        if (dropAnimating) {
            onDropAnimationEnded();
        }
    }
    if (animation == batchEnds[kBatchMove]) {
        batchEnds[kBatchMove] = nullptr;
        if (moveAnimating) {
            onMoveAnimationEnded();
        }
    }
    if (animation == batchEnds[kBatchAddRemove]) {
        batchEnds[kBatchAddRemove] = nullptr;
        switch (addRemovePhase) {
            case 1:
                if (startFillAnimation()) {
                    addRemovePhase = 2;
                    break;
                }
                [[fallthrough]];
            case 2:
                if (startAddOrRemovePhase(true)) {
                    addRemovePhase = 3;
                } else {
                    finishAddRemoveAnimation();
                }
                break;
            case 3:
                finishAddRemoveAnimation();
                break;
            default:
                break;
        }
    }
}

void GridControl::onTimerStop(Timer* timer) {
    if (timer != autoScrollTimer.get()) {
        ScrollableControl::onTimerStop(timer);
        return;
    }
    if (draggedItem != nullptr && !dropAnimating) {
        updateDropTarget();
    }
}

void GridControl::onTimerElapsed(Timer* timer) {
    if (timer != autoScrollTimer.get()) {
        ScrollableControl::onTimerElapsed(timer);
        return;
    }
    if (draggedItem == nullptr || dropAnimating || shiftAnimating) {
        return;
    }
    if (!userScrolling) {
        draggedCentre = draggedItem->getPosition() + draggedItem->getSize() / 2.0f;
    }
    const Vector v = getAutoScrollVelocity();
    const bool still = v.x == 0.0f && v.y == 0.0f;
    if (!still && !userScrolling) {
        setScrollOffset(getScrollOffset() + v, true, true);
    } else if (still && userScrolling) {
        setScrollOffset(getScrollOffset(), false, false);
        updateDropTarget();
    }
    updateDropTarget();
}

// Lines.

const std::vector<float>& GridControl::lineSizes() const {
    return scrollDirection == kDirectionVertical ? rowHeights : columnWidths;
}

float GridControl::lineSpacing() const {
    return scrollDirection == kDirectionVertical ? rowSpacing : columnSpacing;
}

float GridControl::headerExtent() const {
    if (header == nullptr) {
        return 0.0f;
    }
    return scrollDirection == kDirectionVertical ? header->getHeight() : header->getWidth();
}

float GridControl::lineBase() const {
    return (scrollDirection == kDirectionVertical ? verticalMargin : horizontalMargin) + headerExtent();
}

int GridControl::firstVisibleLineOf(float begin) const {
    const std::vector<float>& sizes = lineSizes();
    const int n = static_cast<int>(sizes.size());
    if (n == 0) {
        return 0;
    }
    const std::vector<double>& starts = scrollDirection == kDirectionVertical ? rowStarts : columnStarts;
    const bool equal = scrollDirection == kDirectionVertical ? allRowsEqual : allColumnsEqual;
    double c = begin;
    if (isLooping()) {
        const double period = scrollDirection == kDirectionVertical ? getScrollContentHeight() : getScrollContentWidth();
        if (period > 0.0) {
            c = wrapStart(c, period);
        }
    }
    c -= lineBase();
    // The first line that ends after the coordinate.
    if (equal) {
        const double slot = static_cast<double>(sizes.front()) + lineSpacing();
        if (!(slot > 0.0)) {
            return 0;
        }
        const long long k = static_cast<long long>(toIndex(std::floor((c - sizes.front()) / slot))) + 1;
        if (k >= n && isLooping()) {
            return 0;
        }
        return clampIndex(k, n);
    }
    int low = 0;
    int high = n;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (starts[static_cast<size_t>(mid)] + sizes[static_cast<size_t>(mid)] > c) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    // Past the last line's end, a looping grid shows the next round's first line first.
    if (low == n && isLooping()) {
        return 0;
    }
    return clampIndex(low, n);
}

int GridControl::lastVisibleLineOf(float end) const {
    const std::vector<float>& sizes = lineSizes();
    const int n = static_cast<int>(sizes.size());
    if (n == 0) {
        return 0;
    }
    const std::vector<double>& starts = scrollDirection == kDirectionVertical ? rowStarts : columnStarts;
    const bool equal = scrollDirection == kDirectionVertical ? allRowsEqual : allColumnsEqual;
    double c = end;
    if (isLooping()) {
        const double period = scrollDirection == kDirectionVertical ? getScrollContentHeight() : getScrollContentWidth();
        if (period > 0.0) {
            c = wrapEnd(c, period);
        }
    }
    c -= lineBase();
    // The last line that starts before the coordinate.
    if (equal) {
        const double slot = static_cast<double>(sizes.front()) + lineSpacing();
        if (!(slot > 0.0)) {
            return 0;
        }
        const long long k = static_cast<long long>(toIndex(std::ceil(c / slot))) - 1;
        if (k < 0 && isLooping()) {
            return n - 1;
        }
        return clampIndex(k, n);
    }
    int low = 0;
    int high = n;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (starts[static_cast<size_t>(mid)] < c) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    // Before the first line's start, a looping grid ends with the previous round's last line.
    if (low == 0 && isLooping()) {
        return n - 1;
    }
    return clampIndex(low - 1, n);
}

int GridControl::getFirstVisibleLine() {
    return getFirstVisibleLine(getVisibleContentOrigin());
}

int GridControl::getFirstVisibleLine(const Vector& point) {
    return firstVisibleLineOf(scrollDirection == kDirectionVertical ? point.y : point.x);
}

int GridControl::getLastVisibleLine() {
    return getLastVisibleLine(getVisibleContentOrigin(), getPageSize());
}

int GridControl::getLastVisibleLine(const Vector& point, const Vector& size) {
    return lastVisibleLineOf(scrollDirection == kDirectionVertical ? point.y + size.y : point.x + size.x);
}

int GridControl::getFirstVisibleIndex() {
    return getFirstVisibleIndex(getVisibleContentOrigin());
}

int GridControl::getFirstVisibleIndex(const Vector& point) {
    if (itemCount <= 0) {
        return -1;
    }
    return clampIndex(static_cast<long long>(itemsPerLine) * getFirstVisibleLine(point), itemCount);
}

int GridControl::getLastVisibleIndex() {
    return getLastVisibleIndex(getVisibleContentOrigin(), getPageSize());
}

int GridControl::getLastVisibleIndex(const Vector& point, const Vector& size) {
    if (itemCount <= 0) {
        return -1;
    }
    return clampIndex((static_cast<long long>(getLastVisibleLine(point, size)) + 1) * itemsPerLine - 1, itemCount);
}

void GridControl::widenVisibleRange(int* first, int* last) {
    if (first == nullptr || last == nullptr || dragWidening == 0 || itemCount <= 0) {
        return;
    }
    const int w = itemsPerLine;
    const int n = itemCount;
    if (isLooping()) {
        const long long widenedLast = static_cast<long long>(*last) + w;
        if (*first < w) {
            *first = clampIndex(n - (n % w) - 1, n);
        } else {
            *first = clampIndex(static_cast<long long>(*first) - w, n);
        }
        *last = widenedLast >= n ? std::min(w, n - 1) : clampIndex(widenedLast, n);
        return;
    }
    *last = clampIndex(static_cast<long long>(*last) + w, n);
    *first = clampIndex(static_cast<long long>(*first) - w, n);
}

// Layout.

void GridControl::getCell(int index, int* column, int* row) {
    if (index < 0 || index >= itemCount || column == nullptr || row == nullptr) {
        return;
    }
    const int n = itemsPerLine;
    if (scrollDirection == kDirectionVertical) {
        *column = index % n;
        *row = index / n;
    } else {
        *column = index / n;
        *row = index % n;
    }
}

int GridControl::indexOfCell(int column, int row) const {
    const long long n = itemsPerLine;
    const long long index = scrollDirection == kDirectionVertical ? static_cast<long long>(row) * n + column
                                                                   : static_cast<long long>(column) * n + row;
    return static_cast<int>(std::min<long long>(index, std::numeric_limits<int>::max()));
}

void GridControl::computeLayout() {
    if (layoutSuspension > 0 || itemListener == nullptr) {
        return;
    }
    const int n = itemsPerLine;
    const int lines = itemCount > 0 ? (itemCount + n - 1) / n : 0;
    const bool vertical = scrollDirection == kDirectionVertical;
    columnWidths.assign(static_cast<size_t>(vertical ? n : lines), 0.0f);
    rowHeights.assign(static_cast<size_t>(vertical ? lines : n), 0.0f);
    for (int index = 0; index < itemCount; ++index) {
        const Vector size = itemListener->getGridItemSize(this, index);
        int column = 0;
        int row = 0;
        getCell(index, &column, &row);
        float& width = columnWidths[static_cast<size_t>(column)];
        float& height = rowHeights[static_cast<size_t>(row)];
        width = std::max(width, size.x);
        height = std::max(height, size.y);
    }
    allColumnsEqual = allEqual(columnWidths);
    allRowsEqual = allEqual(rowHeights);
    columnStarts = startsOf(columnWidths, columnSpacing);
    rowStarts = startsOf(rowHeights, rowSpacing);
    double totalWidth = 2.0 * horizontalMargin;
    for (float w : columnWidths) {
        totalWidth += static_cast<double>(w) + columnSpacing;
    }
    double totalHeight = 2.0 * verticalMargin;
    for (float h : rowHeights) {
        totalHeight += static_cast<double>(h) + rowSpacing;
    }
    if (vertical) {
        const double height = totalHeight - rowSpacing + (header != nullptr ? header->getHeight() : 0.0f);
        setScrollContentSize(getContentWidth(), static_cast<float>(std::max(0.0, height)));
    } else {
        const double width = totalWidth - columnSpacing + (header != nullptr ? header->getWidth() : 0.0f);
        setScrollContentSize(static_cast<float>(std::max(0.0, width)), getContentHeight());
    }
}

void GridControl::updateLayoutForViewport() {
    if (scrollDirection == kDirectionVertical) {
        if (getContentWidth() != getScrollContentWidth()) {
            computeLayout();
        }
    } else if (getContentHeight() != getScrollContentHeight()) {
        computeLayout();
    }
}

Vector GridControl::cellOriginOf(int column, int row) const {
    Vector origin(horizontalMargin, verticalMargin);
    if (header != nullptr) {
        if (scrollDirection == kDirectionVertical) {
            origin.y += header->getHeight();
        } else {
            origin.x += header->getWidth();
        }
    }
    if (static_cast<size_t>(column) < columnStarts.size()) {
        origin.x += static_cast<float>(columnStarts[static_cast<size_t>(column)]);
    }
    if (static_cast<size_t>(row) < rowStarts.size()) {
        origin.y += static_cast<float>(rowStarts[static_cast<size_t>(row)]);
    }
    return origin;
}

Vector GridControl::alignmentOffsetOf(const ItemInfo& info, int column, int row) const {
    const float cellWidth =
        static_cast<size_t>(column) < columnWidths.size() ? columnWidths[static_cast<size_t>(column)] : 0.0f;
    const float cellHeight = static_cast<size_t>(row) < rowHeights.size() ? rowHeights[static_cast<size_t>(row)] : 0.0f;
    const float dw = cellWidth - info.size.x;
    const float dh = cellHeight - info.size.y;
    switch (info.alignment) {
        case 0:
            return {dw * 0.5f, 0.0f};
        case 1:
            return {dw, dh * 0.5f};
        case 2:
            return {dw * 0.5f, dh};
        case 3:
            return {0.0f, dh * 0.5f};
        case 4:
            return {dw * 0.5f, dh * 0.5f};
        case 6:
            return {dw, 0.0f};
        case 7:
            return {0.0f, dh};
        case 8:
            return {dw, dh};
        default:
            return {};
    }
}

Vector GridControl::getCellOrigin(int index) {
    if (index < 0 || index >= itemCount) {
        return {};
    }
    int column = 0;
    int row = 0;
    getCell(index, &column, &row);
    return cellOriginOf(column, row);
}

Vector GridControl::getAlignmentOffset(int index, int offset) {
    const long long target = static_cast<long long>(index) + offset;
    if (target < 0 || target >= itemCount) {
        return {};
    }
    auto found = itemInfos.find(index);
    if (found == itemInfos.end()) {
        return {};
    }
    int column = 0;
    int row = 0;
    getCell(static_cast<int>(target), &column, &row);
    return alignmentOffsetOf(*found->second, column, row);
}

Vector GridControl::getItemPosition(int index, int offset) {
    const long long target = static_cast<long long>(index) + offset;
    if (target < 0 || target >= itemCount) {
        return {};
    }
    return getCellOrigin(static_cast<int>(target)) + getAlignmentOffset(index, offset);
}

Vector GridControl::applyGatherToPosition(const Vector& position) {
    const float t = gatherProgress;
    return position * (1.0f - t) + gatherTarget * t;
}

Vector GridControl::applyGatherToSize(const Vector& size) {
    const float t = gatherProgress;
    return size * (t * gatherSizeRatio + (1.0f - t));
}

float GridControl::applyGatherToAlpha(float alpha, int index) {
    const float u = gatherAlphaProgress;
    return alpha * (u * gatherAlphaRatio + (1.0f - u));
}

// Items.

void GridControl::handOverToListener(Component* item) {
    std::unique_ptr<Component> owned = removeChild(item);
    if (owned && itemListener != nullptr) {
        itemListener->onGridItemRemoved(this, owned);
    }
}

bool GridControl::isBatchEnd(const Animation* animation) const {
    return animation != nullptr &&
           std::find(std::begin(batchEnds), std::end(batchEnds), animation) != std::end(batchEnds);
}

void GridControl::removeAllItems() {
    // The batches whose last animation goes with the controls end here.
    for (auto& [index, info] : itemInfos) {
        Animation* animation = info->component != nullptr ? info->component->getAnimation() : nullptr;
        if (animation == nullptr) {
            continue;
        }
        if (animation == batchEnds[kBatchShift]) {
            batchEnds[kBatchShift] = nullptr;
            shiftAnimating = false;
        } else if (animation == batchEnds[kBatchMove]) {
            batchEnds[kBatchMove] = nullptr;
            moveAnimating = false;
        } else if (animation == batchEnds[kBatchAddRemove]) {
            batchEnds[kBatchAddRemove] = nullptr;
        } else {
            continue;
        }
        animation->setListener(nullptr);
    }
    std::vector<int> indices;
    indices.reserve(itemInfos.size());
    for (const auto& entry : itemInfos) {
        indices.push_back(entry.first);
    }
    std::sort(indices.begin(), indices.end());
    for (int index : indices) {
        auto found = itemInfos.find(index);
        if (found == itemInfos.end()) {
            continue;
        }
        Component* item = found->second->component;
        found->second->component = nullptr;
        if (item != nullptr) {
            handOverToListener(item);
        }
    }
    itemInfos.clear();
}

void GridControl::updateItems(const Vector& origin, const Vector& size) {
    if (layoutSuspension > 0) {
        return;
    }
    if (itemListener == nullptr || itemCount <= 0 || !isVisible()) {
        removeAllItems();
        return;
    }
    int first = getFirstVisibleIndex(origin);
    int last = getLastVisibleIndex(origin, size);
    widenVisibleRange(&first, &last);
    const bool wraps = isLooping() && last < first;
    auto inRange = [&](int index) {
        return wraps ? (index >= first || index <= last) : (index >= first && index <= last);
    };
    auto retained = [&](int index) {
        return std::find(retainedIndices.begin(), retainedIndices.end(), index) != retainedIndices.end();
    };

    // Scratch storage kept between steps, so that a scroll step allocates nothing.
    std::vector<int> leaving;
    leaving.swap(leavingScratch);
    leaving.clear();
    Pool pool;
    pool.items.swap(poolScratch);
    pool.items.clear();
    for (const auto& [index, info] : itemInfos) {
        // A control carrying the last animation of a batch stays until the batch has ended:
        // destroyed, it would take the batch's end with it.
        if (info->component != nullptr && isBatchEnd(info->component->getAnimation())) {
            continue;
        }
        if (info->component != nullptr && !inRange(index) && (wraps || !retained(index)) && isItemReleasable(index)) {
            leaving.push_back(index);
        }
    }
    // In index order, so that the controls are reused in a stable order.
    std::sort(leaving.begin(), leaving.end());
    for (int index : leaving) {
        auto found = itemInfos.find(index);
        pool.push_back(found->second->component);
        recycleInfo(std::move(found->second));
        itemInfos.erase(found);
    }

    const bool neededLayout = needsLayout();
    if (wraps) {
        for (int index = first; index < itemCount; ++index) {
            createItemIfNeeded(index, &pool);
        }
        for (int index = 0; index <= last; ++index) {
            createItemIfNeeded(index, &pool);
        }
    } else {
        for (int index = first; index <= last; ++index) {
            createItemIfNeeded(index, &pool);
        }
    }
    for (int index : retainedIndices) {
        if (!inRange(index) && index >= 0 && index < itemCount) {
            createItemIfNeeded(index, &pool);
        }
    }
    while (!pool.empty()) {
        Component* item = pool.front();
        pool.pop_front();
        handOverToListener(item);
    }
    setFlag(kFlagNeedsLayout, neededLayout);
    reloadPending = false;
    visibleRange = {origin, size, first, last, true};
    leavingScratch.swap(leaving);
    poolScratch.swap(pool.items);
}

void GridControl::recycleInfo(std::unique_ptr<ItemInfo> info) {
    constexpr size_t kSpareInfos = 64;
    if (info && spareInfos.size() < kSpareInfos) {
        *info = ItemInfo();
        spareInfos.push_back(std::move(info));
    }
}

std::unique_ptr<GridControl::ItemInfo> GridControl::takeInfo() {
    if (spareInfos.empty()) {
        return std::make_unique<ItemInfo>();
    }
    std::unique_ptr<ItemInfo> info = std::move(spareInfos.back());
    spareInfos.pop_back();
    return info;
}

void GridControl::createItemIfNeeded(int index, Pool* pool) {
    ItemInfo* info = nullptr;
    auto found = itemInfos.find(index);
    if (found == itemInfos.end()) {
        std::unique_ptr<ItemInfo> made = takeInfo();
        info = made.get();
        itemInfos.emplace(index, std::move(made));
    } else if (reloadPending) {
        info = found->second.get();
    } else {
        return;
    }
    Component* reusable = info->component;
    if (reusable == nullptr && pool != nullptr && !pool->empty()) {
        reusable = pool->front();
        pool->pop_front();
    }
    std::unique_ptr<Component> created = itemListener->createGridItem(this, index, reusable, false);
    if (created) {
        if (reusable != nullptr) {
            if (pool != nullptr) {
                pool->push_back(reusable);
            } else {
                std::unique_ptr<Component> dropped = removeChild(reusable);
            }
        }
        info->component = created.get();
        addChild(std::move(created));
    } else {
        info->component = reusable;
    }
    info->size = itemListener->getGridItemSize(this, index);
    if (Component* item = info->component) {
        item->setSize(applyGatherToSize(info->size), true);
        // A recycled control may have been a hidden placeholder.
        item->setVisible(index != dragIndex, true);
    }
    info->alignment = itemListener->getGridItemAlignment(this, index, info->component);
}

void GridControl::placeRun(int first, int last) {
    const bool vertical = scrollDirection == kDirectionVertical;
    const int n = itemsPerLine;
    for (int index = first; index <= last; ++index) {
        auto found = itemInfos.find(index);
        if (found == itemInfos.end()) {
            return;
        }
        // A cell without a control (a placeholder the listener did not give) is skipped.
        if (Component* item = found->second->component) {
            const int column = vertical ? index % n : index / n;
            const int row = vertical ? index / n : index % n;
            const Vector cell = cellOriginOf(column, row) + alignmentOffsetOf(*found->second, column, row);
            item->setSize(applyGatherToSize(found->second->size), true);
            item->setPosition(applyGatherToPosition(cell), true);
        }
    }
}

void GridControl::placeVisibleItems() {
    if (layoutSuspension > 0 || itemCount <= 0 || itemInfos.empty()) {
        return;
    }
    int first = 0;
    int last = 0;
    const Vector origin = getVisibleContentOrigin();
    const Vector size = getPageSize();
    // The range the item update of this same step computed, when it was for this viewport.
    if (placingAfterUpdate && visibleRange.valid && visibleRange.origin == origin && visibleRange.size == size) {
        first = visibleRange.first;
        last = visibleRange.last;
    } else {
        first = getFirstVisibleIndex(origin);
        last = getLastVisibleIndex(origin, size);
        widenVisibleRange(&first, &last);
    }
    visibleRange.valid = false;
    const bool wraps = isLooping() && last < first;
    if (wraps) {
        placeRun(first, itemCount - 1);
        placeRun(0, last);
    } else {
        placeRun(first, last);
    }
    for (int index : retainedIndices) {
        const bool inside = wraps ? (index >= first || index <= last) : (index >= first && index <= last);
        if (!inside) {
            placeRun(index, index);
        }
    }
}

void GridControl::refreshItems() {
    if (layoutSuspension > 0) {
        return;
    }
    visibleRange.valid = false;
    updateItems(getVisibleContentOrigin(), getPageSize());
    placingAfterUpdate = true;
    placeVisibleItems();
    placingAfterUpdate = false;
    visibleRange.valid = false;
}

void GridControl::reloadItems() {
    if (layoutSuspension > 0) {
        return;
    }
    if (itemListener == nullptr) {
        clearItems();
        return;
    }
    itemCount = std::max(0, itemListener->getGridItemCount(this));
    if (itemCount == 0) {
        clearItems();
    }
    computeLayout();
    setNeedsLayout(true);
    reloadPending = true;
}

void GridControl::clearItems() {
    dropAnimating = false;
    if (layoutSuspension > 0) {
        return;
    }
    itemCount = 0;
    columnWidths.clear();
    rowHeights.clear();
    columnStarts.clear();
    rowStarts.clear();
    allColumnsEqual = false;
    allRowsEqual = false;
    removeAllItems();
    cancelTrackedPresses();
    setScrollContentSize(0.0f, 0.0f);
    setScrollOffset(0.0f, 0.0f, false, true);
}

// Configuration.

void GridControl::setItemListener(GridControlItemListener* listener, bool reload) {
    if (listener == itemListener) {
        return;
    }
    itemListener = listener;
    if (reload) {
        reloadItems();
    }
}

void GridControl::setEventListener(GridControlEventListener* listener) {
    eventListener = listener;
}

void GridControl::setScrollDirection(int direction) {
    if (direction != scrollDirection) {
        scrollDirection = direction;
        setNeedsLayout(true);
    }
}

void GridControl::setItemsPerLine(int count) {
    if (count <= 0 || count == itemsPerLine) {
        return;
    }
    itemsPerLine = count;
    computeLayout();
    setNeedsLayout(true);
}

void GridControl::setRowSpacing(float spacing) {
    if (spacing != rowSpacing) {
        rowSpacing = spacing;
        setNeedsLayout(true);
    }
}

void GridControl::setColumnSpacing(float spacing) {
    if (spacing != columnSpacing) {
        columnSpacing = spacing;
        setNeedsLayout(true);
    }
}

void GridControl::setVerticalMargin(float margin) {
    if (margin != verticalMargin) {
        verticalMargin = margin;
        setNeedsLayout(true);
    }
}

void GridControl::setHorizontalMargin(float margin) {
    if (margin != horizontalMargin) {
        horizontalMargin = margin;
        setNeedsLayout(true);
    }
}

Weak<Control> GridControl::setHeaderControl(std::unique_ptr<Control> control) {
    if (header != nullptr || !control) {
        return {};
    }
    Control* raw = control.get();
    addChild(std::move(control));
    header = raw;
    raw->setVisible(headerVisible, true);
    setNeedsLayout(true);
    return raw->getWeak<Control>();
}

std::unique_ptr<Control> GridControl::removeHeaderControl() {
    if (header == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Component> detached = removeChild(header);
    header = nullptr;
    setNeedsLayout(true);
    if (auto* control = dynamic_cast<Control*>(detached.get())) {
        detached.release();
        return std::unique_ptr<Control>(control);
    }
    return nullptr;
}

void GridControl::setIsHeaderVisible(bool visible) {
    if (visible == headerVisible) {
        return;
    }
    headerVisible = visible;
    if (header != nullptr) {
        header->setVisible(visible, true);
    }
}

void GridControl::setIsDragEnabled(bool enabled) {
    if (enabled == dragEnabled) {
        return;
    }
    if (enabled) {
        setHoldTime(kDragHoldSeconds);
        setFlag(kFlagHoldTarget, true);
    } else {
        const bool dragging = draggedItem != nullptr;
        finishDrag();
        if (dragging) {
            // A drag cut short must not leave the grid unable to scroll.
            setIsScrollEnabled(true);
            setIsEdgeShadeForced(false);
        }
        setHoldTime(0.0);
        setFlag(kFlagHoldTarget, false);
    }
    dragEnabled = enabled;
}

Component* GridControl::getItemComponent(int index) const {
    if (index < 0 || index >= itemCount) {
        return nullptr;
    }
    return findItemComponent(index);
}

Component* GridControl::findItemComponent(int index) const {
    auto found = itemInfos.find(index);
    return found == itemInfos.end() ? nullptr : found->second->component;
}

int GridControl::getItemIndex(const Component* item) const {
    if (item == nullptr) {
        return -1;
    }
    for (const auto& [index, info] : itemInfos) {
        if (info->component == item) {
            return index;
        }
    }
    return -1;
}

int GridControl::slotAt(const std::vector<float>& sizes, const std::vector<double>& starts, bool equal, float base,
                        float spacing, float coordinate) {
    const int n = static_cast<int>(sizes.size());
    if (n == 0) {
        return 0;
    }
    // Each slot reaches half the spacing before and after its cell.
    const double c = static_cast<double>(coordinate) - base + spacing * 0.5;
    if (equal) {
        const double slot = static_cast<double>(sizes.front()) + spacing;
        if (!(slot > 0.0)) {
            return 0;
        }
        return clampIndex(toIndex(std::floor(c / slot)), n);
    }
    // The last slot starting at or before the coordinate.
    const auto after = std::upper_bound(starts.begin(), starts.end(), c);
    return clampIndex(static_cast<long long>(after - starts.begin()) - 1, n);
}

int GridControl::getRowAt(float y) {
    const float base = verticalMargin + (scrollDirection == kDirectionVertical ? headerExtent() : 0.0f);
    return slotAt(rowHeights, rowStarts, allRowsEqual, base, rowSpacing, y);
}

int GridControl::getIndexAt(const Vector& point) {
    if (itemCount <= 0) {
        return -1;
    }
    const float base = horizontalMargin + (scrollDirection == kDirectionHorizontal ? headerExtent() : 0.0f);
    const int column = slotAt(columnWidths, columnStarts, allColumnsEqual, base, columnSpacing, point.x);
    const int row = getRowAt(point.y);
    return std::min(itemCount - 1, indexOfCell(column, row));
}

void GridControl::fitBackgroundToViewport() {
    TileTexture* tile = getBackgroundTile();
    if (tile == nullptr) {
        return;
    }
    if (scrollDirection == kDirectionHorizontal) {
        if (tile->getWidth() < getContentWidth()) {
            tile->setWidth(getContentWidth(), true);
        }
    } else if (tile->getHeight() < getContentHeight()) {
        tile->setHeight(getContentHeight(), true);
    }
}

// Dragging.

Vector GridControl::edgeZone() const {
    return {std::min(getPageWidth() * kEdgeZoneShare, edgeZoneLimits.x),
            std::min(getPageHeight() * kEdgeZoneShare, edgeZoneLimits.y)};
}

void GridControl::blockAutoScrollEdges() {
    const Vector zone = edgeZone();
    const float w = getPageWidth();
    const float h = getPageHeight();
    const Vector& p = pointerPosition;
    edgeBlocks[kEdgeTop] = p.y < zone.y;
    edgeBlocks[kEdgeRight] = p.x > w - zone.x;
    edgeBlocks[kEdgeBottom] = p.y > h - zone.y;
    edgeBlocks[kEdgeLeft] = p.x < zone.x;
}

void GridControl::unblockAutoScrollEdges() {
    const Vector zone = edgeZone();
    const float w = getPageWidth();
    const float h = getPageHeight();
    const Vector& p = pointerPosition;
    if (p.y >= zone.y) {
        edgeBlocks[kEdgeTop] = false;
    }
    if (p.x <= w - zone.x) {
        edgeBlocks[kEdgeRight] = false;
    }
    if (p.y <= h - zone.y) {
        edgeBlocks[kEdgeBottom] = false;
    }
    if (p.x >= zone.x) {
        edgeBlocks[kEdgeLeft] = false;
    }
}

void GridControl::beginDrag(Component* item, const Vector& point) {
    if (draggedItem != nullptr || item == nullptr || itemListener == nullptr) {
        return;
    }
    const int index = getItemIndex(item);
    if (index < 0 || index < firstMovableIndex) {
        return;
    }
    pointerPosition = point;
    blockAutoScrollEdges();
    dragWidening = 1;
    draggedItem = item;
    dragStartIndex = index;
    dragIndex = index;
    retainedIndices = {index};
    targetChangeTime = SystemClock::getCurrentTime();
    draggedCentre = item->getPosition() + item->getSize() / 2.0f;
    itemListener->onGridItemDragStarted(this, item);
    ItemInfo* info = itemInfos.at(index).get();
    std::unique_ptr<Component> placeholder = itemListener->createGridItem(this, index, nullptr, true);
    info->component = placeholder.get();
    // A listener that gives no placeholder leaves the cell without a control.
    if (placeholder) {
        Component* raw = placeholder.get();
        addChild(std::move(placeholder));
        raw->setSize(info->size, true);
        raw->setPosition(item->getPosition(), true);
        raw->setVisible(false, true);
    }
}

void GridControl::moveDrag(const Vector& previous, const Vector& point) {
    if (draggedItem == nullptr || dropAnimating) {
        return;
    }
    pointerPosition = point;
    unblockAutoScrollEdges();
    Vector position = draggedItem->getPosition() + point - previous;
    if (clampDraggedItem) {
        position = clampDragPosition(position);
    }
    draggedItem->setPosition(position, true);
    if (!shiftAnimating && !userScrolling) {
        draggedCentre = draggedItem->getPosition() + draggedItem->getSize() / 2.0f;
        const Vector v = getAutoScrollVelocity();
        if (v.x == 0.0f && v.y == 0.0f) {
            updateDropTarget();
        }
    }
    if (draggedItem != nullptr && !autoScrollTimer->isRunning() && Timer::getTimerAdapter() != nullptr) {
        autoScrollTimer->start();
    }
}

Vector GridControl::getAutoScrollVelocity() {
    const float w = getPageWidth();
    const float h = getPageHeight();
    const Vector zone = edgeZone();
    const Vector o = getScrollOffset();
    const Vector m(std::max(0.0f, getScrollContentWidth() - getContentWidth()),
                   std::max(0.0f, getScrollContentHeight() - getContentHeight()));
    const Vector& p = pointerPosition;
    Vector v;
    if (zone.x > 0.0f) {
        if (p.x < zone.x && !edgeBlocks[kEdgeLeft]) {
            v.x = std::max(-o.x, -kAutoScrollSpeed * std::min((zone.x - p.x) / zone.x, 1.0f));
        } else if (p.x > w - zone.x && !edgeBlocks[kEdgeRight]) {
            v.x = std::min(m.x - o.x, kAutoScrollSpeed * std::min((p.x - (w - zone.x)) / zone.x, 1.0f));
        }
    }
    if (zone.y > 0.0f) {
        if (p.y < zone.y && !edgeBlocks[kEdgeTop]) {
            v.y = std::max(-o.y, -kAutoScrollSpeed * std::min((zone.y - p.y) / zone.y, 1.0f));
        } else if (p.y > h - zone.y && !edgeBlocks[kEdgeBottom]) {
            v.y = std::min(m.y - o.y, kAutoScrollSpeed * std::min((p.y - (h - zone.y)) / zone.y, 1.0f));
        }
    }
    return v;
}

void GridControl::stepAutoScroll() {
    const Vector v = getAutoScrollVelocity();
    if (v.x != 0.0f || v.y != 0.0f) {
        if (!userScrolling) {
            setScrollOffset(getScrollOffset() + v, true, true);
        }
    } else if (userScrolling) {
        setScrollOffset(getScrollOffset(), false, false);
        if (draggedItem != nullptr) {
            updateDropTarget();
        }
    }
}

void GridControl::notifyHoverEnded(int targetIndex) {
    if (itemListener != nullptr) {
        itemListener->onGridItemHoverEnded(this, targetIndex, dragIndex);
    }
}

std::pair<int, int> GridControl::hitTestDropTarget(const Vector& centre) {
    if (itemCount <= 0) {
        return {0, -1};
    }
    const float base = horizontalMargin + (scrollDirection == kDirectionHorizontal ? headerExtent() : 0.0f);
    const int columns = static_cast<int>(columnWidths.size());
    const int k = slotAt(columnWidths, columnStarts, allColumnsEqual, base, columnSpacing, centre.x);
    int mode = 0;
    int column = k;
    if (columns > 0) {
        const double slot = static_cast<double>(columnWidths[static_cast<size_t>(k)]) + columnSpacing;
        // Zero-width slots have no band to drop onto.
        if (slot > 0.0) {
            const double slotStart = base + columnStarts[static_cast<size_t>(k)] - columnSpacing * 0.5;
            const double d = std::min(slot, std::max(0.0, static_cast<double>(centre.x) - slotStart));
            const bool after = d > (overlapRatio + 1.0) * slot * 0.5;
            column = k + (after ? 1 : 0);
            mode = after || d < (1.0 - overlapRatio) * slot * 0.5 ? 0 : 1;
        }
    }
    int index = indexOfCell(column, getRowAt(centre.y));
    if (dragIndex < index && mode == 0) {
        --index;
    }
    if (index == dragIndex) {
        mode = 0;
    }
    if (index > itemCount - 1) {
        index = itemCount - 1;
        mode = 0;
    }
    return {mode, index};
}

void GridControl::updateDropTarget() {
    if (draggedItem == nullptr || itemCount <= 0) {
        return;
    }
    const double now = SystemClock::getCurrentTime();
    int mode = 0;
    int index = 0;
    if (overlapRatio != 0.0f) {
        std::tie(mode, index) = hitTestDropTarget(draggedCentre);
    } else {
        index = getIndexAt(draggedCentre);
    }
    if (index < firstMovableIndex) {
        index = std::min(firstMovableIndex, itemCount - 1);
        mode = 0;
    }
    const bool changed = mode != hoverMode || index != hoverTarget;
    if (hoverNotified && changed) {
        hoverNotified = false;
        notifyHoverEnded(hoverTarget);
    }
    if (changed) {
        targetChangeTime = now;
    }
    if (mode == 1) {
        if (!hoverNotified && now - targetChangeTime >= hoverDelay) {
            hoverNotified = true;
            if (itemListener != nullptr) {
                itemListener->onGridItemHoverStarted(this, index, dragIndex);
            }
        }
    } else if (index != dragIndex && now - targetChangeTime >= reorderDelay) {
        moveDraggedItemTo(index);
        dragIndex = index;
        retainedIndices = {index};
    }
    hoverTarget = index;
    hoverMode = mode;
}

void GridControl::moveDraggedItemTo(int index) {
    startShiftAnimation(dragIndex, index);
    if (itemListener != nullptr) {
        itemListener->onGridItemMoved(this, dragIndex, index);
    }
    std::unique_ptr<ItemInfo> info(shiftItemInfos(index));
    auto occupied = itemInfos.find(index);
    if (occupied != itemInfos.end()) {
        if (occupied->second->component != nullptr) {
            handOverToListener(occupied->second->component);
        }
        itemInfos.erase(occupied);
    }
    if (info) {
        Component* item = info->component;
        itemInfos.emplace(index, std::move(info));
        if (item != nullptr) {
            item->setPosition(applyGatherToPosition(getItemPosition(index, 0)), true);
        }
    } else if (itemListener != nullptr) {
        auto made = std::make_unique<ItemInfo>();
        made->size = itemListener->getGridItemSize(this, index);
        made->alignment = itemListener->getGridItemAlignment(this, index, nullptr);
        ItemInfo* raw = made.get();
        itemInfos.emplace(index, std::move(made));
        std::unique_ptr<Component> placeholder = itemListener->createGridItem(this, index, nullptr, true);
        if (placeholder) {
            Component* control = placeholder.get();
            raw->component = control;
            addChild(std::move(placeholder));
            control->setSize(applyGatherToSize(raw->size), true);
            control->setVisible(false, true);
            control->setPosition(applyGatherToPosition(getItemPosition(index, 0)), true);
        }
    }
    movedDuringDrag = true;
}

GridControl::ItemInfo* GridControl::shiftItemInfos(int toIndex) {
    ItemInfo* taken = nullptr;
    if (auto found = itemInfos.find(dragIndex); found != itemInfos.end()) {
        taken = found->second.release();
        itemInfos.erase(found);
    }
    const int step = toIndex > dragIndex ? 1 : -1;
    for (int index = dragIndex; index != toIndex; index += step) {
        auto next = itemInfos.find(index + step);
        if (next == itemInfos.end() || itemInfos.count(index) != 0) {
            continue;
        }
        std::unique_ptr<ItemInfo> moved = std::move(next->second);
        itemInfos.erase(next);
        itemInfos.emplace(index, std::move(moved));
    }
    return taken;
}

std::vector<std::unique_ptr<MoveAnimation>> GridControl::makeMoveAnimations(int first, int last, int offset) {
    std::vector<std::unique_ptr<MoveAnimation>> animations;
    for (int index = first; index <= last; ++index) {
        Component* item = findItemComponent(index);
        if (item == nullptr) {
            continue;
        }
        const Vector from = item->getPosition();
        item->stopAnimation();
        auto animation = std::make_unique<MoveAnimation>(item->getWeak<Component>(), kItemAnimationSeconds);
        animation->startPosition = from;
        animation->endPosition = getItemPosition(index, offset);
        animations.push_back(std::move(animation));
    }
    return animations;
}

bool GridControl::startShiftAnimation(int from, int to) {
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return false;
    }
    std::vector<std::unique_ptr<MoveAnimation>> animations =
        to < from ? makeMoveAnimations(to, from - 1, 1) : makeMoveAnimations(from + 1, to, -1);
    if (animations.empty()) {
        return false;
    }
    shiftAnimating = true;
    animations.back()->setListener(this);
    trackBatch(kBatchShift, animations.back().get());
    for (std::unique_ptr<MoveAnimation>& animation : animations) {
        manager->startAnimation(std::move(animation));
    }
    return true;
}

void GridControl::onShiftAnimationEnded() {
    shiftAnimating = false;
}

Vector GridControl::clampDragPosition(const Vector& position) {
    if (draggedItem == nullptr) {
        return position;
    }
    const Vector size = draggedItem->getSize();
    const float w = getPageWidth();
    const float h = getPageHeight();
    Vector low;
    if (!userScrolling) {
        low = getScrollOffset() - Vector(getPadding(kSideLeft), getPadding(kSideTop));
    }
    const Vector high = low + Vector(std::max(0.0f, w - size.x), std::max(0.0f, h - size.y));
    return {std::max(low.x, std::min(high.x, position.x)), std::max(low.y, std::min(high.y, position.y))};
}

void GridControl::dropItem(const Vector& point) {
    if (draggedItem == nullptr || dropAnimating) {
        return;
    }
    pointerPosition = point;
    setIsScrollEnabled(true);
    setIsEdgeShadeForced(false);
    autoScrollTimer->stop();
    updateDropTarget();
    if (hoverNotified) {
        hoverNotified = false;
        notifyHoverEnded(hoverTarget);
    }
    if (dragStartIndex == dragIndex) {
        movedDuringDrag = false;
    } else if (itemListener != nullptr) {
        itemListener->onGridItemDropped(this, dragStartIndex, dragIndex);
    }
    if (itemListener != nullptr) {
        itemListener->onGridItemDragEnded(this, draggedItem, true);
    }
    if (draggedItem != nullptr) {
        startDropAnimation(draggedItem, dragIndex);
    }
    dragWidening = 0;
    clearEdgeBlocks();
}

bool GridControl::startDropAnimation(Component* item, int index) {
    AnimationManager* manager = getAnimationManager();
    if (dropAnimating || manager == nullptr || item == nullptr) {
        return false;
    }
    auto animation = std::make_unique<MoveAnimation>(item->getWeak<Component>(), kItemAnimationSeconds);
    animation->startPosition = item->getPosition();
    animation->endPosition = getItemPosition(index, 0);
    animation->setListener(this);
    dropAnimating = true;
    trackBatch(kBatchDrop, animation.get());
    manager->startAnimation(std::move(animation));
    return true;
}

void GridControl::onDropAnimationEnded() {
    dropAnimating = false;
    if (Component* placeholder = findItemComponent(dragIndex)) {
        placeholder->setVisible(true, true);
    }
    finishDrag();
    // Also when the item came back to its start: the cell still holds the placeholder,
    // which the listener turns back into the item.
    reloadItems();
    movedDuringDrag = false;
    if (eventListener != nullptr) {
        eventListener->onGridDropAnimationEnded(this);
    }
}

void GridControl::cancelDrag() {
    if (draggedItem == nullptr || dropAnimating) {
        return;
    }
    setIsScrollEnabled(true);
    setIsEdgeShadeForced(false);
    autoScrollTimer->stop();
    if (dragStartIndex != dragIndex && itemListener != nullptr) {
        itemListener->onGridItemMoved(this, dragIndex, dragStartIndex);
    }
    finishDrag();
    const Vector offset = getScrollOffset();
    clearItems();
    reloadItems();
    setScrollOffset(offset, false, true);
    movedDuringDrag = false;
    dragWidening = 0;
    clearEdgeBlocks();
}

void GridControl::finishDrag() {
    if (Component* item = draggedItem) {
        if (Animation* animation = item->getAnimation()) {
            animation->setListener(nullptr);
            if (animation == batchEnds[kBatchDrop]) {
                batchEnds[kBatchDrop] = nullptr;
            }
        }
        if (itemListener != nullptr) {
            itemListener->onGridItemDragEnded(this, item, false);
        }
        draggedItem = nullptr;
        std::unique_ptr<Component> removed = removeChild(item);
    }
    if (hoverNotified) {
        hoverNotified = false;
        notifyHoverEnded(hoverTarget);
    }
    // Nothing floats any more: the edge steps would only burn frames.
    if (autoScrollTimer) {
        autoScrollTimer->stop();
    }
    dragStartIndex = -1;
    hoverTarget = -1;
    hoverMode = 0;
    dragIndex = -1;
    retainedIndices.clear();
}

bool GridControl::startMoveItemAnimation(int to, int from) {
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return false;
    }
    std::vector<std::unique_ptr<MoveAnimation>> animations =
        from < to ? makeMoveAnimations(from + 1, to, -1) : makeMoveAnimations(to, from - 1, 1);
    for (std::unique_ptr<MoveAnimation>& moving : makeMoveAnimations(from, from, to - from)) {
        animations.push_back(std::move(moving));
    }
    if (animations.empty()) {
        return false;
    }
    moveAnimating = true;
    animations.back()->setListener(this);
    trackBatch(kBatchMove, animations.back().get());
    for (std::unique_ptr<MoveAnimation>& animation : animations) {
        manager->startAnimation(std::move(animation));
    }
    return true;
}

void GridControl::onMoveAnimationEnded() {
    moveAnimating = false;
    finishDrag();
    reloadItems();
    movedDuringDrag = false;
    if (eventListener != nullptr) {
        eventListener->onGridMoveAnimationEnded(this);
    }
}

// Add/remove animation.

bool GridControl::startAddRemoveAnimation(const std::vector<int>* added, const std::vector<int>* removed) {
    const bool none = (added == nullptr || added->empty()) && (removed == nullptr || removed->empty());
    if (none || addRemovePhase != 0 || itemListener == nullptr) {
        return false;
    }
    stopScrolling();
    addRemovePhase = 1;
    itemCount = std::max(0, itemListener->getGridItemCount(this));
    computeLayout();
    if (eventListener != nullptr) {
        eventListener->onGridAddRemoveAnimationStarted(this, added, removed);
    }
    addRemoveEntries.clear();
    if (added != nullptr) {
        for (int index : *added) {
            addRemoveEntries.push_back({index, true});
        }
    }
    if (removed != nullptr) {
        for (int index : *removed) {
            addRemoveEntries.push_back({index, false});
        }
    }
    std::sort(addRemoveEntries.begin(), addRemoveEntries.end(), [](const AddRemoveEntry& a, const AddRemoveEntry& b) {
        return a.index != b.index ? a.index < b.index : (!a.added && b.added);
    });
    prepareFillAnimation();
    if (startAddOrRemovePhase(false)) {
        addRemovePhase = 1;
    } else if (startFillAnimation()) {
        addRemovePhase = 2;
    } else if (startAddOrRemovePhase(true)) {
        addRemovePhase = 3;
    } else {
        finishAddRemoveAnimation();
    }
    return true;
}

void GridControl::prepareFillAnimation() {
    fillMoves.clear();
    if (itemCount <= 0) {
        return;
    }
    const int first = getFirstVisibleIndex();
    const int last = getLastVisibleIndex();
    auto visible = [&](int position) { return position >= first && position <= last; };
    std::vector<std::pair<int, int>> visibleAdditions;
    std::vector<std::pair<int, int>> visibleRemovals;
    std::vector<FillMove> moves;
    int removedSeen = 0;
    int addedSeen = 0;
    for (size_t e = 0; e < addRemoveEntries.size(); ++e) {
        const AddRemoveEntry& entry = addRemoveEntries[e];
        if (entry.added) {
            const int newPosition = entry.index - removedSeen;
            ++addedSeen;
            if (visible(newPosition)) {
                visibleAdditions.emplace_back(entry.index, newPosition);
            }
        } else {
            const int oldPosition = entry.index - addedSeen;
            ++removedSeen;
            if (visible(oldPosition)) {
                visibleRemovals.emplace_back(entry.index, oldPosition);
            }
        }
        const int next = e + 1 < addRemoveEntries.size() ? addRemoveEntries[e + 1].index : itemCount;
        // Only indices whose old or new cell is visible matter.
        const int low = std::max(entry.index + 1, first + std::min(addedSeen, removedSeen));
        const int high = std::min(next - 1, last + std::max(addedSeen, removedSeen));
        for (int k = low; k <= high; ++k) {
            const int oldPosition = k - addedSeen;
            const int newPosition = k - removedSeen;
            if (visible(oldPosition) || visible(newPosition)) {
                moves.push_back({k, newPosition, oldPosition});
                if (removedSeen != addedSeen) {
                    fillMoves.push_back({k, newPosition, oldPosition});
                }
            }
        }
    }
    reloadPending = true;
    updateItems(getVisibleContentOrigin(), getPageSize());
    reloadPending = true;
    for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
        if (move->oldPosition == move->index) {
            continue;
        }
        auto found = itemInfos.find(move->index);
        if (found == itemInfos.end() || found->second->component == nullptr) {
            continue;
        }
        Component* item = found->second->component;
        item->setVisible(true, true);
        item->setSize(applyGatherToSize(found->second->size), true);
        item->setPosition(applyGatherToPosition(getItemPosition(move->index, move->oldPosition - move->index)), true);
    }
    for (const FillMove& move : fillMoves) {
        if (findItemComponent(move.index) != nullptr) {
            continue;
        }
        createItemIfNeeded(move.index, nullptr);
        auto found = itemInfos.find(move.index);
        if (found != itemInfos.end() && found->second->component != nullptr) {
            Component* item = found->second->component;
            item->setSize(applyGatherToSize(found->second->size), true);
            item->setPosition(applyGatherToPosition(getItemPosition(move.index, 0)), true);
        }
    }
    for (const auto& [index, newPosition] : visibleAdditions) {
        if (Component* item = findItemComponent(index)) {
            item->setSize(0.0f, 0.0f, true);
            item->setPosition(getItemPosition(index, newPosition - index), true);
        }
    }
    for (const auto& [index, oldPosition] : visibleRemovals) {
        if (Component* item = findItemComponent(index)) {
            item->setPosition(getItemPosition(index, oldPosition - index), true);
        }
    }
    reloadPending = false;
}

bool GridControl::startAddOrRemovePhase(bool added) {
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return false;
    }
    std::vector<std::unique_ptr<MoveResizeAnimation>> animations;
    for (const AddRemoveEntry& entry : addRemoveEntries) {
        if (entry.added != added) {
            continue;
        }
        auto found = itemInfos.find(entry.index);
        if (found == itemInfos.end() || found->second->component == nullptr) {
            continue;
        }
        Component* item = found->second->component;
        if (Animation* running = item->getAnimation(); running != nullptr && running->getListener() != this) {
            item->stopAnimation();
        }
        const Vector p = applyGatherToPosition(item->getPosition());
        const Vector s = applyGatherToSize(found->second->size);
        const Vector centre = p + s / 2.0f;
        auto animation = std::make_unique<MoveResizeAnimation>(item->getWeak<Component>(), kItemAnimationSeconds);
        if (added) {
            animation->setStartPosition(centre);
            animation->setStartSize(0.0f, 0.0f);
            animation->setEndPosition(p);
            animation->setEndSize(s);
        } else {
            animation->setStartPosition(p);
            animation->setStartSize(s);
            animation->setEndPosition(centre);
            animation->setEndSize(0.0f, 0.0f);
        }
        animations.push_back(std::move(animation));
    }
    if (animations.empty()) {
        return false;
    }
    animations.back()->setListener(this);
    trackBatch(kBatchAddRemove, animations.back().get());
    for (std::unique_ptr<MoveResizeAnimation>& animation : animations) {
        manager->startAnimation(std::move(animation));
    }
    return true;
}

bool GridControl::startFillAnimation() {
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr || fillMoves.empty()) {
        return false;
    }
    std::vector<std::unique_ptr<MoveAnimation>> animations;
    for (const FillMove& move : fillMoves) {
        Component* item = findItemComponent(move.index);
        if (item == nullptr) {
            continue;
        }
        if (Animation* running = item->getAnimation(); running != nullptr && running->getListener() != this) {
            item->stopAnimation();
        }
        auto animation = std::make_unique<MoveAnimation>(item->getWeak<Component>(), kItemAnimationSeconds);
        animation->startPosition = getItemPosition(move.index, move.oldPosition - move.index);
        animation->endPosition = getItemPosition(move.index, move.newPosition - move.index);
        animations.push_back(std::move(animation));
    }
    if (animations.empty()) {
        return false;
    }
    animations.back()->setListener(this);
    trackBatch(kBatchAddRemove, animations.back().get());
    for (std::unique_ptr<MoveAnimation>& animation : animations) {
        manager->startAnimation(std::move(animation));
    }
    return true;
}

void GridControl::finishAddRemoveAnimation() {
    if (addRemovePhase == 0) {
        return;
    }
    batchEnds[kBatchAddRemove] = nullptr;
    std::vector<Component*> items;
    forEachItem([&](int, ItemInfo*, Component* item) { items.push_back(item); });
    for (Component* item : items) {
        if (Animation* running = item->getAnimation()) {
            running->setListener(nullptr);
            item->stopAnimation();
        }
    }
    forEachItem([&](int index, ItemInfo* info, Component* item) {
        item->setVisible(true, true);
        item->setSize(applyGatherToSize(info->size), true);
        item->setPosition(applyGatherToPosition(getItemPosition(index, 0)), true);
    });
    addRemovePhase = 0;
    if (eventListener != nullptr) {
        std::vector<int> added;
        std::vector<int> removed;
        for (const AddRemoveEntry& entry : addRemoveEntries) {
            (entry.added ? added : removed).push_back(entry.index);
        }
        eventListener->onGridAddRemoveAnimationFinished(this, added, removed);
    }
    addRemoveEntries.clear();
    fillMoves.clear();
    dragWidening = 0;
    itemCount = itemListener != nullptr ? std::max(0, itemListener->getGridItemCount(this)) : 0;
    if (itemCount == 0) {
        clearItems();
    }
    computeLayout();
    reloadPending = true;
    layoutSubComponents();
    refreshItems();
}

// Gather animation.

void GridControl::addGatherExcludedIndex(int index) {
    gatherExcludedIndices.push_back(index);
}

bool GridControl::startGatherAnimation(bool reverse, const Vector& target, float sizeRatio, float alphaRatio,
                                       EaseType ease, const std::vector<double>& easeParameters,
                                       float startFraction) {
    if (gatherAnimation != nullptr) {
        onGatherAnimationEnded();
        return false;
    }
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return false;
    }
    gatherTarget = target;
    gatherSizeRatio = sizeRatio;
    gatherAlphaRatio = alphaRatio;
    const float end = reverse ? 0.0f : 1.0f;
    auto animation = std::make_unique<GatherAnimation>(getWeak<Component>(), kItemAnimationSeconds);
    animation->startProgress = Animation::applyEase(ease, easeParameters, startFraction);
    animation->endProgress = end;
    animation->startAlphaProgress = startFraction;
    animation->endAlphaProgress = end;
    animation->setEaseType(ease);
    animation->setEaseParameters(easeParameters);
    animation->setListener(this);
    gatherAnimation = animation.get();
    manager->startAnimation(std::move(animation));
    return true;
}

bool GridControl::startGatherAnimationToItem(bool reverse, int index, EaseType ease,
                                             const std::vector<double>& easeParameters, float startFraction) {
    return startGatherAnimation(reverse, getItemPosition(index, 0), 1.0f, 1.0f, ease, easeParameters, startFraction);
}

void GridControl::stopGatherAnimation() {
    AnimationManager* manager = getAnimationManager();
    if (gatherAnimation != nullptr && manager != nullptr && manager->contains(gatherAnimation)) {
        manager->stopAnimation(gatherAnimation);
    }
}

void GridControl::setGatherPosition(const Vector& target, float sizeRatio, float alphaRatio, EaseType ease,
                                    const std::vector<double>& easeParameters, float fraction) {
    if (gatherAnimation != nullptr) {
        return;
    }
    gatherTarget = target;
    gatherSizeRatio = sizeRatio;
    gatherAlphaRatio = alphaRatio;
    gatherProgress = Animation::applyEase(ease, easeParameters, fraction);
    setNeedsLayout(true);
    setGatherAlphaProgress(fraction);
}

void GridControl::setGatherAlphaProgress(float progress) {
    if (progress == gatherAlphaProgress) {
        return;
    }
    gatherAlphaProgress = progress;
    setNeedsLayout(true);
    const float own = getAlpha();
    forEachItem([&](int index, ItemInfo*, Component* item) {
        const bool excluded =
            std::find(gatherExcludedIndices.begin(), gatherExcludedIndices.end(), index) != gatherExcludedIndices.end();
        item->setAlpha(excluded ? own : applyGatherToAlpha(own, index));
    });
}

void GridControl::onGatherAnimationEnded() {
    gatherAnimation = nullptr;
    gatherExcludedIndices.clear();
    // A refresh now would release the controls an add/remove animation is moving; its
    // own end lays the items out again.
    if (addRemovePhase != 0) {
        return;
    }
    updateLayoutForViewport();
    refreshItems();
}

}  // namespace brelo

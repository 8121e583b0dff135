#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "brelo/animation/MoveAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableControlEventListener.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableRow.h"

namespace brelo {

namespace {

// The drop into a collapsed group that started no fold still ends through the animation
// handler, after the shortest duration there is.
constexpr double kInstantSeconds = std::numeric_limits<double>::min();

void resetRowAfterDrag(TableRow* row) {
    row->setPivot(0.0f, 0.0f, true);
    row->setDragState(TableRow::kDragNone);
    row->setIsLifted(false);
}

}  // namespace

bool TableControl::getIsRowDragActive() const {
    return draggedRow != nullptr || droppedRow != nullptr || dropTargetRow != nullptr;
}

bool TableControl::isAnimatingRows() const {
    return !dragCollapseAnimations.empty() || !dropAnimations.empty() || !groupAnimations.empty();
}

bool TableControl::getCanDragRow() const {
    return !getIsRowDragActive() && !isAnimatingRows();
}

TableRow* TableControl::getPreviousRow(TableRow* row, const std::unordered_set<TableRow*>& excluded) const {
    bool met = row == nullptr;
    for (int i = movableEnd() - 1; i >= movableBegin(); --i) {
        TableRow* candidate = rows[static_cast<size_t>(i)];
        if (!met) {
            met = candidate == row;
            continue;
        }
        if (excluded.count(candidate) == 0) {
            return candidate;
        }
    }
    return nullptr;
}

std::vector<TableRow*> TableControl::getRowsAfter(TableRow* row, const std::unordered_set<TableRow*>& excluded) const {
    std::vector<TableRow*> after;
    bool met = row == nullptr;
    for (int i = movableBegin(); i < movableEnd(); ++i) {
        TableRow* candidate = rows[static_cast<size_t>(i)];
        if (!met) {
            met = candidate == row;
            continue;
        }
        if (excluded.count(candidate) == 0) {
            after.push_back(candidate);
        }
    }
    return after;
}

void TableControl::startRowAnimation(TableRow* row, int32_t id, const Vector& from, const Vector& to,
                                     bool withListener, AnimationSet* set, double duration) {
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return;
    }
    auto animation = std::make_unique<MoveAnimation>(row->getWeak<Component>(), duration);
    animation->setId(id);
    animation->startPosition = from;
    animation->endPosition = to;
    if (withListener) {
        animation->setListener(this);
    }
    Animation* raw = animation.get();
    if (set != nullptr) {
        set->insert(raw);
    }
    manager->startAnimation(std::move(animation));
}

void TableControl::finishShiftAnimations() {
    for (TableRow* row : rows) {
        if (Animation* animation = row->getAnimation(); animation != nullptr && animation->getId() == kAnimationShift) {
            animation->stop();
        }
    }
}

void TableControl::removeFromAnimationSets(Animation* animation) {
    dragCollapseAnimations.erase(animation);
    dropAnimations.erase(animation);
    groupAnimations.erase(animation);
}

void TableControl::finishAnimations() {
    std::vector<Animation*> all;
    for (AnimationSet* set : {&dragCollapseAnimations, &dropAnimations, &groupAnimations}) {
        all.insert(all.end(), set->begin(), set->end());
    }
    const bool cutDrop = !dropAnimations.empty();
    dragCollapseAnimations.clear();
    dropAnimations.clear();
    groupAnimations.clear();
    std::vector<Weak<Component>> folded;
    for (Animation* animation : all) {
        animation->setListener(nullptr);
        if (animation->getId() == kAnimationFold) {
            if (Component* target = animation->getComponent()) {
                folded.push_back(target->getWeak<Component>());
            }
        }
        animation->stop();
    }
    // A fold cut short hides its rows as the ends of its animations would have.
    for (const Weak<Component>& weak : folded) {
        if (Component* target = weak.get()) {
            target->setVisible(false, true);
        }
    }
    // So does the drop into a collapsed group that it settled: otherwise no drag could begin again.
    if (cutDrop && droppedRow != nullptr) {
        TableRow* row = droppedRow;
        TableRow* target = dropTargetRow;
        droppedRow = nullptr;
        dropTargetRow = nullptr;
        resetRowAfterDrag(row);
        if (target != nullptr) {
            resetRowAfterDrag(target);
        }
        if (eventListener != nullptr) {
            eventListener->onTableControlRowMoved(this, row, target);
        }
    }
}

bool TableControl::beginRowDrag(TableRow* row) {
    if (row == nullptr) {
        return false;
    }
    if (row->getIsDragging()) {
        return true;
    }
    if (!getCanDragRow()) {
        return false;
    }
    layoutNow();
    row->setDragState(TableRow::kDragDragging);
    row->setLevelAtDragStart(row->getLevel());
    row->setIsLifted(true);
    draggedRow = row;
    if (row->getIsGroup() && row->getGroupState() == TableRow::kGroupExpanded) {
        collapseGroupRow(row, true, true, kFoldKindDrag);
    }
    setNeedsLayout(true);
    layoutNow();
    if (AnimationManager* manager = getAnimationManager()) {
        if (Animation* previous = manager->findAnimationById(kAnimationDrop);
            previous != nullptr && previous->isRunning()) {
            previous->stop();
        }
    }
    // Saved also without a screen: a cancel puts every row back at its origin.
    for (TableRow* each : rows) {
        each->saveDragOrigin();
    }
    if (eventListener != nullptr) {
        eventListener->onTableControlRowDragBegan(this);
    }
    // The layout above already put the rows at their final places: the fold moves them from
    // where they were.
    for (Animation* animation : dragCollapseAnimations) {
        auto* move = dynamic_cast<MoveAnimation*>(animation);
        if (move != nullptr && move->getComponent() != nullptr) {
            move->getComponent()->setPosition(move->startPosition, true);
        }
    }
    return true;
}

void TableControl::moveRowDrag(TableRow* row) {
    if (row == nullptr || row->getDragState() != TableRow::kDragDragging || !dragCollapseAnimations.empty()) {
        return;
    }
    const float t = row->getY() + row->getPivot().y - getScrollOffsetY();
    const float h = row->getHeight();
    const float s = row->getHeight() + row->getSpacing();
    const int begin = movableBegin();
    const int end = movableEnd();
    int k = -1;
    for (int i = begin; i < end; ++i) {
        if (rows[static_cast<size_t>(i)] == row) {
            k = i;
            break;
        }
    }
    if (k < 0 || getAnimationManager() == nullptr) {
        return;
    }
    int above = std::numeric_limits<int>::min();
    int below = std::numeric_limits<int>::max();
    bool moved = false;
    for (int i = begin; i < end; ++i) {
        if (i == k) {
            continue;
        }
        TableRow* r = rows[static_cast<size_t>(i)];
        const float y0 = r->getY();
        const Vector origin = r->getDragOrigin();
        const float c = origin.y + r->getHeight() * 0.5f - getScrollOffsetY();
        if (i < k) {
            if (c > t) {
                r->setY(origin.y + s, true);
                below = std::min(below, i);
            } else {
                r->setY(origin.y, true);
                above = std::max(above, i);
            }
        } else if (c > t + h) {
            r->setY(origin.y, true);
            below = std::min(below, i);
        } else {
            r->setY(origin.y - s, true);
            above = std::max(above, i);
        }
        if (r->getY() != y0) {
            moved = true;
            if (r->getAnimation() == nullptr) {
                startRowAnimation(r, kAnimationShift, Vector(r->getX(), y0), r->getPosition(), false, nullptr,
                                  kRowAnimationSeconds);
            }
        }
    }
    TableRow* rowBelow = below >= begin && below < end ? rows[static_cast<size_t>(below)] : nullptr;
    TableRow* rowAbove = above >= begin && above < end ? rows[static_cast<size_t>(above)] : nullptr;
    if (moved) {
        row->setRowAboveDrop(rowAbove);
    }
    row->updateDragLevel(rowAbove, rowBelow, moved);
}

void TableControl::endRowDrag(TableRow* row) {
    if (row == nullptr || row->getDragState() != TableRow::kDragDragging) {
        return;
    }
    draggedRow = nullptr;
    dropRow(row, nullptr);
    if (eventListener != nullptr) {
        eventListener->onTableControlRowDragEnded(this);
    }
}

void TableControl::cancelRowDrag(TableRow* row) {
    if (row == nullptr || row->getDragState() != TableRow::kDragDragging) {
        return;
    }
    finishShiftAnimations();
    for (TableRow* each : rows) {
        each->setPosition(each->getDragOrigin(), true);
    }
    row->stopAutoScroll();
    resetRowAfterDrag(row);
    draggedRow = nullptr;
    if (row->getGroupState() == TableRow::kGroupCollapsedForDrag) {
        expandGroupRow(row);
    }
    scrollToItem(selectedItem, false);
}

void TableControl::dropRow(TableRow* row, TableRow* neighbour) {
    if (row == nullptr) {
        return;
    }
    finishShiftAnimations();
    finishAnimations();
    const Vector origin = row->getDragOrigin();
    const bool levelKept = !row->getIsLevelEditable() || row->getLevel() == row->getLevelAtDragStart();
    if (std::fabs(row->getY() - origin.y) < kDropMoveThreshold && levelKept) {
        row->setPosition(origin, true);
        resetRowAfterDrag(row);
        if (selectedItem != nullptr && selectedItem->isEnabled()) {
            scrollToItem(selectedItem, false);
        }
        if (row->getGroupState() == TableRow::kGroupCollapsedForDrag) {
            expandGroupRow(row);
        }
        layoutSubComponents();
        setNeedsLayout(false);
        row->onDropped();
        return;
    }
    row->setDragState(TableRow::kDragDropping);
    TableRow* rowBelow = findRowBelow(row);
    Vector endPoint;
    if (rowBelow != nullptr) {
        rowBelow->setDragState(TableRow::kDragDropTarget);
        endPoint = Vector(row->getX(), rowBelow->getY() - row->getHeight() - row->getSpacing());
    } else {
        float tail = 0.0f;
        if (fixedTailRowCount > 0) {
            layoutNow();
            const int count = std::min(fixedTailRowCount, getRowCount());
            for (int i = getRowCount() - count; i < getRowCount(); ++i) {
                tail += rows[static_cast<size_t>(i)]->getHeight() + rows[static_cast<size_t>(i)]->getSpacing();
            }
        }
        const float bottom =
            std::min(getScrollContentHeight() - tail - reservedHeight, getScrollOffsetY() + getContentHeight());
        endPoint = Vector(row->getX(), bottom - row->getHeight() - row->getSpacing());
    }
    const Vector startPoint = row->getPosition();
    TableRow* groupAbove = rowBelow != nullptr ? getPreviousRow(rowBelow, {row}) : getPreviousRow(nullptr, {row});
    const bool intoCollapsedGroup = groupAbove != nullptr && groupAbove->getIsGroup() &&
                                    groupAbove->getGroupState() == TableRow::kGroupCollapsed &&
                                    row->getLevel() == groupAbove->getLevel() + 1;
    if (getAnimationManager() == nullptr) {
        return;
    }
    droppedRow = row;
    dropTargetRow = rowBelow;
    if (intoCollapsedGroup) {
        const bool started = foldRows(groupAbove, {row}, true, true, TableRow::kGroupCollapsed, &dropAnimations);
        if (row->getGroupState() == TableRow::kGroupCollapsedForDrag) {
            groupAbove->foldRows(row->takeFoldedRows(), TableRow::kGroupCollapsed);
        }
        if (!started) {
            startRowAnimation(row, kAnimationFold, startPoint, startPoint, true, &dropAnimations, kInstantSeconds);
        }
    } else {
        startRowAnimation(row, kAnimationDrop, startPoint, endPoint, true, nullptr, kRowAnimationSeconds);
    }
}

void TableControl::onAnimationEnded(Animation* animation) {
    ScrollableControl::onAnimationEnded(animation);
    const int32_t id = animation->getId();
    if (id == kAnimationFold) {
        if (Component* target = animation->getComponent()) {
            target->setVisible(false, true);
        }
    }
    if (id == kAnimationDrop || dropAnimations.count(animation) != 0) {
        dropAnimations.erase(animation);
        if (dropAnimations.empty()) {
            TableRow* row = droppedRow;
            TableRow* target = dropTargetRow;
            droppedRow = nullptr;
            dropTargetRow = nullptr;
            if (row != nullptr) {
                resetRowAfterDrag(row);
            }
            if (target != nullptr) {
                resetRowAfterDrag(target);
            }
            if (row != nullptr && row->getGroupState() == TableRow::kGroupCollapsedForDrag) {
                expandGroupRow(row);
            }
            if (row != nullptr && eventListener != nullptr) {
                eventListener->onTableControlRowMoved(this, row, target);
            }
        }
    } else if (dragCollapseAnimations.count(animation) != 0) {
        dragCollapseAnimations.erase(animation);
        if (dragCollapseAnimations.empty()) {
            if (TableRow* dragged = findRowByDragState(TableRow::kDragDragging)) {
                dragged->moveDrag(Vector(), false);
            }
        }
    }
    removeFromAnimationSets(animation);
}

void TableControl::collapseGroupRow(TableRow* row, bool animated, bool keepHeight, int32_t kind) {
    if (row == nullptr) {
        return;
    }
    std::vector<TableRow*> group;
    const int index = getRowIndex(row);
    if (index >= 0) {
        for (size_t i = static_cast<size_t>(index) + 1; i < rows.size(); ++i) {
            if (rows[i]->getLevel() <= row->getLevel()) {
                break;
            }
            group.push_back(rows[i]);
        }
    }
    AnimationSet* set = nullptr;
    if (kind == kFoldKindDrag) {
        set = &dragCollapseAnimations;
    } else if (kind == kFoldKindGroup) {
        set = &groupAnimations;
    }
    foldRows(row, group, animated, keepHeight, kind, set);
}

bool TableControl::foldRows(TableRow* groupRow, const std::vector<TableRow*>& list, bool animated,
                            bool keepHeight, int32_t state, AnimationSet* set) {
    finishAnimations();
    if (groupRow == nullptr || !groupRow->getIsGroup()) {
        return false;
    }
    if (TableItem* first = groupRow->getItem(0)) {
        first->setNeedsLayout(true);
    }
    const float d = getRowsHeight(list);
    const std::unordered_set<TableRow*> folding(list.begin(), list.end());
    const std::vector<TableRow*> following = getRowsAfter(groupRow, folding);
    const bool animate =
        animated && following.size() + list.size() <= kMaxAnimatedFoldRows && getAnimationManager() != nullptr;
    bool started = false;
    if (animate) {
        for (TableRow* row : list) {
            if (row->getAnimation() == nullptr) {
                startRowAnimation(row, kAnimationFold, row->getPosition(), Vector(row->getX(), groupRow->getY()),
                                  true, set, kRowAnimationSeconds);
                started = true;
            }
        }
        for (TableRow* row : following) {
            startRowAnimation(row, kAnimationSlide, row->getPosition(), Vector(row->getX(), row->getY() - d), true,
                              set, kRowAnimationSeconds);
            started = true;
        }
    } else {
        for (TableRow* row : list) {
            row->setVisible(false, true);
        }
    }
    if (keepHeight) {
        reservedHeight += d;
    }
    groupRow->foldRows(list, state);
    for (TableRow* row : list) {
        rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
        row->setIsLifted(false);
        // Folded rows stay children, drawn first, under the rows that slide over them.
        moveChild(row, 0);
    }
    if (animate) {
        setNeedsLayout(false);
    }
    return started;
}

void TableControl::expandGroupRow(TableRow* row) {
    finishAnimations();
    if (row == nullptr || !row->getIsGroup()) {
        return;
    }
    const int index = getRowIndex(row);
    // A group that is itself folded away keeps its rows until it is back in the table.
    if (index < 0) {
        return;
    }
    reservedHeight = std::max(reservedHeight - getFoldedRowsHeight(row), 0.0f);
    std::vector<TableRow*> folded = row->takeFoldedRows();
    for (size_t i = 0; i < folded.size(); ++i) {
        const int at = index + 1 + static_cast<int>(i);
        rows.insert(rows.begin() + at, folded[i]);
        folded[i]->setVisible(true, true);
        moveChild(folded[i], at);
    }
    setNeedsLayout(true);
}

}  // namespace brelo

#include <algorithm>
#include <cmath>
#include <limits>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Timer.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableRow.h"

namespace brelo {

namespace {

constexpr float kAutoScrollStep = 8.0f;
constexpr float kAutoScrollStepLarge = 16.0f;
// One nesting level per this much horizontal drag; a step happens half a level early.
constexpr float kLevelStepDistance = 16.0f;
constexpr float kLevelStepBias = 8.0f;

}  // namespace

bool TableRow::getCanDrag() const {
    return tableControl != nullptr && !getIsDragging() && tableControl->getCanDragRow();
}

bool TableRow::beginDrag() {
    if (tableControl == nullptr) {
        return false;
    }
    if (getIsDragging()) {
        return true;
    }
    if (!getCanDrag() || !tableControl->beginRowDrag(this)) {
        return false;
    }
    topLimit = tableControl->getHeadRowsHeight();
    bottomLimit = tableControl->getTailRowsHeight();
    return true;
}

void TableRow::moveDrag(const Vector& delta, bool outside) {
    if (tableControl == nullptr || !getIsDragging()) {
        return;
    }
    dragDistanceX += delta.x;
    dragDistanceY += delta.y;
    if (outside) {
        tableControl->moveRowDrag(this);
        return;
    }
    float dy = delta.y;
    const float o = getY();
    const float m = getHeight();
    const float e = tableControl->getScrollOffsetY();
    const float c = tableControl->getScrollContentHeight();
    const float v = tableControl->getContentHeight();
    if (topLimit > o + dy) {
        isAtTopLimit = true;
        isAutoScrollingUp = false;
        isAutoScrollingDown = false;
        isAtBottomLimit = false;
        dy = topLimit - o;
    } else if (o - e + dy < 0.0f) {
        isAutoScrollingUp = true;
        isAtTopLimit = false;
        isAutoScrollingDown = false;
        isAtBottomLimit = false;
        dy = e - o;
    } else {
        isAutoScrollingUp = false;
        isAtTopLimit = false;
        if (o + dy + m >= c - bottomLimit) {
            isAtBottomLimit = true;
            isAutoScrollingDown = false;
            dy = c - bottomLimit - (o + m);
        } else {
            isAtBottomLimit = false;
            if (o + m - e + dy >= v) {
                isAutoScrollingDown = true;
                dy = v - (o + m) + e;
            } else {
                isAutoScrollingDown = false;
            }
        }
    }
    setY(o + dy, true);
    tableControl->moveRowDrag(this);
    if (tableControl != nullptr && getY() - tableControl->getScrollOffsetY() < 0.0f) {
        tableControl->setScrollOffsetY(getY(), false, true);
    }
    if (isAutoScrollingUp || isAutoScrollingDown) {
        startAutoScroll();
    } else {
        stopAutoScroll();
    }
}

void TableRow::endDrag() {
    if (tableControl == nullptr || !getIsDragging()) {
        return;
    }
    stopAutoScroll();
    tableControl->endRowDrag(this);
    topLimit = 0.0f;
    bottomLimit = 0.0f;
}

void TableRow::cancelDrag() {
    if (tableControl == nullptr || !getIsDragging()) {
        return;
    }
    stopAutoScroll();
    tableControl->cancelRowDrag(this);
    topLimit = 0.0f;
    bottomLimit = 0.0f;
}

void TableRow::onTimerElapsed(Timer* timer) {
    if (tableControl == nullptr || timer == nullptr || timer->getId() != kAutoScrollTimerId) {
        return;
    }
    const float step = (DeviceInformation::getDeviceTypeGroup() & 0xFF) != 0 ? kAutoScrollStepLarge : kAutoScrollStep;
    TableControl* table = tableControl;
    if (isAutoScrollingUp) {
        const float y = std::max(table->getScrollOffsetY() - step, topLimit);
        table->setScrollOffsetY(y, false, true);
        setY(y, true);
        table->moveRowDrag(this);
    } else if (isAutoScrollingDown) {
        const float v = table->getContentHeight();
        const float y =
            std::min(table->getScrollContentHeight() - bottomLimit - v, table->getScrollOffsetY() + step);
        table->setScrollOffsetY(y, false, true);
        setY(v - getHeight() + y, true);
        table->moveRowDrag(this);
    }
}

void TableRow::updateDragLevel(TableRow* rowAbove, TableRow* rowBelow, bool moved) {
    if (!isLevelEditable) {
        return;
    }
    if (moved) {
        dragDistanceX = 0.0f;
        dragDistanceY = 0.0f;
    }
    if (tableControl == nullptr) {
        return;
    }
    int32_t base = level;
    if (moved) {
        base = 0;
        if (rowAbove != nullptr) {
            base = rowAbove->getLevel();
            if (rowAbove->getIsGroup() && rowAbove->getGroupState() == kGroupExpanded) {
                base += 1;
            }
        }
    }
    const double scaled = std::floor((static_cast<double>(dragDistanceX) + kLevelStepBias) / kLevelStepDistance);
    // A drag distance too large for a level count steps as far as a level can go.
    const auto steps = static_cast<int32_t>(
        std::clamp(scaled, static_cast<double>(std::numeric_limits<int32_t>::min() / 2),
                   static_cast<double>(std::numeric_limits<int32_t>::max() / 2)));
    if (steps != 0) {
        dragDistanceX = 0.0f;
        dragDistanceY = 0.0f;
    }
    const int32_t highest = rowAbove != nullptr ? rowAbove->getLevel() + (rowAbove->getIsGroup() ? 1 : 0) : 0;
    const int32_t lowest = rowAbove != nullptr && rowBelow != nullptr ? std::max(rowBelow->getLevel(), 0) : 0;
    const int64_t wanted = static_cast<int64_t>(base) + steps;
    const int64_t bounded = std::max<int64_t>(lowest, std::min<int64_t>(wanted, highest));
    setLevel(static_cast<int32_t>(bounded));
}

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class NinePatchControl;
class TableControl;
class TableItem;
class Timer;

// One row of a table: its items side by side (placed by the table), an optional accessory
// item laid over the row, and what the table needs for spacing, nesting, folding groups and
// dragging. Main thread only.
class TableRow : public Control, public TimerEventListener {
public:
    static constexpr int32_t kDragNone = 0;
    static constexpr int32_t kDragDragging = 1;
    static constexpr int32_t kDragDropping = 2;
    static constexpr int32_t kDragDropTarget = 3;
    static constexpr int32_t kGroupExpanded = 0;
    static constexpr int32_t kGroupCollapsed = 1;
    static constexpr int32_t kGroupCollapsedForDrag = 2;

    static constexpr int32_t kAutoScrollTimerId = 4096;
    static constexpr double kAutoScrollInterval = 0.016;
    static constexpr int32_t kShadowFirstSprite = 419;
    static constexpr float kShadowCornerSize = 16.0f;
    static constexpr float kShadowOpacity = 0.5f;
    static constexpr float kShadowOutset = 12.0f;

    TableRow();
    TableRow(int32_t id, float x, float y, float width, float height);
    TableRow(float x, float y, float width, float height);
    ~TableRow() override;

    virtual void startAutoScroll();
    virtual void stopAutoScroll();
    // Draws the row above the others, with its shadow, while it is lifted.
    virtual void drawLifted();
    virtual int32_t getDragState() const { return dragState; }
    virtual void setDragState(int32_t state);
    virtual bool getIsDragging() const { return dragState == kDragDragging; }
    virtual bool getIsDropping() const { return dragState == kDragDropping; }
    virtual bool getIsLifted() const { return shadow != nullptr; }
    virtual void setIsLifted(bool lifted);
    virtual Vector getDragOrigin() const { return dragOrigin; }
    virtual void saveDragOrigin() { dragOrigin = getPosition(); }
    virtual bool getIsAutoScrollingUp() const { return isAutoScrollingUp; }
    virtual bool getIsAutoScrollingDown() const { return isAutoScrollingDown; }
    virtual bool getIsAtTopLimit() const { return isAtTopLimit; }
    virtual bool getIsAtBottomLimit() const { return isAtBottomLimit; }
    virtual bool getCanDrag() const;
    virtual bool beginDrag();
    virtual void moveDrag(const Vector& delta, bool outside);
    virtual void endDrag();
    virtual void cancelDrag();
    virtual TableItem* getAccessoryItem() const { return accessoryItem; }
    virtual Weak<TableItem> setAccessoryItem(std::unique_ptr<TableItem> item);
    virtual void setRowAboveDrop(TableRow* row) { rowAboveDrop = row; }
    virtual void setGroupState(int32_t state);
    virtual void setLevel(int32_t value);
    // A drag ended without moving the row.
    virtual void onDropped() {}

    Weak<TableItem> addItem(std::unique_ptr<TableItem> item);
    TableItem* getItem(int index) const;
    int getItemCount() const { return static_cast<int>(items.size()); }
    const std::vector<TableItem*>& getItems() const { return items; }
    TableItem* findItemById(int32_t id) const;
    std::unique_ptr<TableItem> removeItem(int index);
    std::unique_ptr<TableItem> removeItem(TableItem* item);
    void removeAllItems();

    TableControl* getTableControl() const { return tableControl; }
    void setTableControl(TableControl* table);
    void setSpacing(float value) { spacing = value; }
    float getSpacing() const { return spacing; }
    void setIsGroup(bool value);
    bool getIsGroup() const { return isGroup; }
    int32_t getLevel() const { return level; }
    void setIsLevelEditable(bool value) { isLevelEditable = value; }
    bool getIsLevelEditable() const { return isLevelEditable; }
    int32_t getLevelAtDragStart() const { return levelAtDragStart; }
    void setLevelAtDragStart(int32_t value) { levelAtDragStart = value; }
    int32_t getGroupState() const { return groupState; }
    bool getIsCollapsed() const { return groupState != kGroupExpanded; }
    void foldRows(const std::vector<TableRow*>& rows, int32_t state);
    std::vector<TableRow*> takeFoldedRows();
    const std::vector<TableRow*>& getFoldedRows() const { return foldedRows; }
    void appendFoldedRows(std::vector<TableRow*>& out) const;
    TableRow* getRowAboveDrop() const { return rowAboveDrop; }
    float getDragDistanceX() const { return dragDistanceX; }
    float getDragDistanceY() const { return dragDistanceY; }
    // The level rule, run by the table after each movement of the dragged row.
    void updateDragLevel(TableRow* rowAbove, TableRow* rowBelow, bool moved);
    NinePatchControl* getShadow() const { return shadow.get(); }
    Timer* getAutoScrollTimer() const { return autoScrollTimer.get(); }

    void setView(ComponentView* view) override;
    void drawCore() override;
    void setAlpha(float value) override;
    void setIsEnabled(bool value) override;
    bool isAcceptingEvents() const override;
    void layoutSubComponents() override;
    void onTimerStart(Timer* timer) override {}
    void onTimerStop(Timer* timer) override {}
    void onTimerElapsed(Timer* timer) override;

private:
    void deleteAutoScrollTimer();

    std::vector<TableItem*> items;
    TableControl* tableControl = nullptr;
    TableItem* accessoryItem = nullptr;
    std::unique_ptr<NinePatchControl> shadow;
    int32_t dragState = kDragNone;
    Vector dragOrigin;
    std::unique_ptr<Timer> autoScrollTimer;
    float topLimit = 0.0f;
    float bottomLimit = 0.0f;
    bool isAutoScrollingUp = false;
    bool isAutoScrollingDown = false;
    bool isAtTopLimit = false;
    bool isAtBottomLimit = false;
    TableRow* rowAboveDrop = nullptr;
    bool isGroup = false;
    int32_t level = 0;
    int32_t levelAtDragStart = 0;
    int32_t groupState = kGroupExpanded;
    std::vector<TableRow*> foldedRows;
    float dragDistanceX = 0.0f;
    float dragDistanceY = 0.0f;
    bool isLevelEditable = false;
    float spacing = 0.0f;
};

}  // namespace brelo

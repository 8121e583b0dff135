#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "brelo/component/ComponentListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Line.h"
#include "brelo/image/Color.h"
#include "brelo/ui/control/ScrollableControl.h"

namespace brelo {

class Animation;
class TableControlEventListener;
class TableItem;
class TableRow;

// The scrolling list of rows most windows are built from: a vertical stack of rows whose
// items form columns as wide as their widest item, separators, one selected item, row
// dragging with nesting levels, foldable groups, and reports of rows scrolling into and out
// of view. Positions and sizes are whole units. Main thread only.
class TableControl : public ScrollableControl, public ComponentListener {
public:
    using AnimationSet = std::unordered_set<Animation*>;

    static constexpr int kThemeBottomLineColor = 200012;
    // Animation ids of row moves and folds.
    static constexpr int32_t kAnimationDrop = 4176;
    static constexpr int32_t kAnimationShift = 4177;
    static constexpr int32_t kAnimationFold = 4178;
    static constexpr int32_t kAnimationSlide = 4179;
    static constexpr double kRowAnimationSeconds = 0.1;
    // Folding more rows than this at once hides them without animation.
    static constexpr size_t kMaxAnimatedFoldRows = 30;
    // A drop closer than this to where the drag began puts the row back.
    static constexpr float kDropMoveThreshold = 10.0f;
    static constexpr int32_t kFoldKindGroup = 1;
    static constexpr int32_t kFoldKindDrag = 2;

    TableControl();
    explicit TableControl(int32_t id);
    TableControl(int32_t id, float x, float y, float width, float height);
    TableControl(float x, float y, float width, float height);
    ~TableControl() override;

    // Operations the drag, folding and layout machinery calls.
    virtual void dropRow(TableRow* row, TableRow* neighbour);
    virtual TableRow* findRowBelow(TableRow* row) const;
    virtual TableRow* findRowAbove(TableRow* row) const;
    virtual TableRow* findRowByDragState(int32_t state) const;
    virtual void removeAllRows();
    virtual bool getIsRowDragActive() const;
    virtual bool getCanDragRow() const;
    virtual bool beginRowDrag(TableRow* row);
    virtual void moveRowDrag(TableRow* row);
    virtual void endRowDrag(TableRow* row);
    virtual void cancelRowDrag(TableRow* row);
    virtual void expandGroupRow(TableRow* row);
    virtual void drawLiftedRows();
    virtual void distributeColumnWidths();
    virtual void onItemTap(TableItem* item, const Vector& position);
    virtual void onItemLongPress(TableItem* item, const Vector& position) {}
    virtual void deselectItem(TableItem* item);
    // Separators and on-screen tracking, drawn after the background and before the rows.
    virtual void drawOverBackground();

    // Configuration.
    void setEventListener(TableControlEventListener* value) { eventListener = value; }
    TableControlEventListener* getEventListener() const { return eventListener; }
    void clearEventListeners() override { eventListener = nullptr; }
    void setSeparatorWidth(float width);
    float getSeparatorWidth() const { return separatorWidth; }
    void setSeparatorColor(const Color& value) { separatorColor = value; }
    const Color& getSeparatorColor() const { return separatorColor; }
    void setBottomLineColor(const Color& value) { bottomLineColor = value; }
    void setIsBottomLineVisible(bool value) { isBottomLineVisible = value; }
    bool getIsBottomLineVisible() const { return isBottomLineVisible; }
    const Line& getBottomLine() const { return bottomLine; }
    void setIsEqualColumnWidths(bool value) { isEqualColumnWidths = value; }
    bool getIsEqualColumnWidths() const { return isEqualColumnWidths; }
    void setFixedHeadRowCount(int value) { fixedHeadRowCount = value; }
    int getFixedHeadRowCount() const { return fixedHeadRowCount; }
    void setFixedTailRowCount(int value) { fixedTailRowCount = value; }
    int getFixedTailRowCount() const { return fixedTailRowCount; }

    // Rows.
    Weak<TableRow> addRow(std::unique_ptr<TableRow> row);
    Weak<TableRow> insertRow(int index, std::unique_ptr<TableRow> row);
    std::unique_ptr<TableRow> removeRow(int index, bool removeItems);
    std::unique_ptr<TableRow> removeRow(TableRow* row, bool removeItems);
    std::unique_ptr<TableRow> removeRowByItemId(int32_t id);
    TableRow* getRow(int index) const;
    int getRowCount() const { return static_cast<int>(rows.size()); }
    const std::vector<TableRow*>& getRows() const { return rows; }
    int getRowIndex(const TableRow* row) const;
    int getRowIndexOfItem(const TableItem* item) const;
    TableItem* getItem(int itemIndex, int rowIndex) const;
    TableItem* findItemById(int32_t id) const;
    int getVisibleRowCount() const;
    std::vector<TableRow*> getAllRows() const;
    bool hasOnlySpacerRows() const;
    void resetOnScreenRows() { onScreenRows.clear(); }
    std::vector<TableRow*> getOnScreenRows() const;

    // Selection.
    TableItem* getSelectedItem() const { return selectedItem; }
    void setSelectedItem(TableItem* item, bool scroll, bool notify);
    TableItem* selectItemAt(int itemIndex, int rowIndex, bool scroll, bool notify);

    // Scrolling to items.
    void scrollToItem(TableItem* item, bool animated);
    void scrollToSelectedItem(bool animated);
    void scrollToCenterItem(TableItem* item, bool animated);
    bool isItemFullyVisible(TableItem* item) const;
    bool isSelectedItemFullyVisible() const { return isItemFullyVisible(selectedItem); }

    // Heights.
    float getRowsHeight(const std::vector<TableRow*>& list) const;
    float getFoldedRowsHeight(TableRow* row) const;
    float getHeadRowsHeight();
    float getTailRowsHeight();
    float getReservedHeight() const { return reservedHeight; }

    // Layout results.
    int getColumnCount() const { return columnCount; }
    const std::vector<int32_t>& getColumnWidths() const { return columnWidths; }
    const std::vector<int32_t>& getRowHeights() const { return rowHeights; }

    // Dragging and folding.
    bool isAnimatingRows() const;
    void collapseGroupRow(TableRow* row, bool animated, bool keepHeight, int32_t kind);
    bool foldRows(TableRow* groupRow, const std::vector<TableRow*>& list, bool animated, bool keepHeight,
                  int32_t state, AnimationSet* set);
    TableRow* getPreviousRow(TableRow* row, const std::unordered_set<TableRow*>& excluded) const;
    std::vector<TableRow*> getRowsAfter(TableRow* row, const std::unordered_set<TableRow*>& excluded) const;
    void finishAnimations();
    TableRow* getDraggedRow() const { return draggedRow; }
    TableRow* getDroppedRow() const { return droppedRow; }
    TableRow* getDropTargetRow() const { return dropTargetRow; }

    // Whole-unit geometry.
    void setX(float x, bool notify) override;
    void setY(float y, bool notify) override;
    void setPosition(const Vector& value, bool notify) override;
    void setPosition(float x, float y, bool notify) override;
    void setWidth(float width, bool notify) override;
    void setHeight(float height, bool notify) override;
    void setSize(const Vector& value, bool notify) override;
    void setSize(float width, float height, bool notify) override;

    // A table never repeats its content.
    void setIsLooping(bool value) override {}
    void layoutSubComponents() override;
    void drawBackground() override;
    void drawChildren() override;
    void drawAfterChildren() override;
    void onAnimationEnded(Animation* animation) override;
    void onComponentVisibilityChanged(Component* component, bool visible) override;

private:
    void initializeTable();
    int movableBegin() const;
    int movableEnd() const;
    void layoutNow();
    void forgetRow(TableRow* row);
    void updateOnScreenRows();
    bool rowsStandAtLayoutPlaces() const;
    void drawSeparators();
    void drawBottomLine();
    void startRowAnimation(TableRow* row, int32_t id, const Vector& from, const Vector& to, bool withListener,
                           AnimationSet* set, double duration);
    void finishShiftAnimations();
    void removeFromAnimationSets(Animation* animation);
    void detachAnimationListeners();

    bool isEqualColumnWidths = true;
    std::vector<TableRow*> rows;
    TableItem* selectedItem = nullptr;
    int32_t columnCount = 0;
    std::vector<int32_t> columnWidths;
    std::vector<int32_t> rowHeights;
    std::vector<float> rowSpacings;
    // The visible rows and their tops as the last layout placed them, in display order.
    std::vector<TableRow*> visibleRows;
    std::vector<float> visibleTops;
    // While rows stand where the layout put them, the rows on screen were found from the
    // layout's tops; these are their indexes among the visible rows.
    bool onScreenFromLayout = false;
    std::vector<size_t> onScreenIndices;
    float separatorWidth = 0.0f;
    Color separatorColor{0, 0, 0, 255};
    bool isBottomLineVisible = false;
    Line bottomLine;
    Color bottomLineColor;
    TableControlEventListener* eventListener = nullptr;
    int fixedHeadRowCount = 0;
    int fixedTailRowCount = 0;
    TableRow* draggedRow = nullptr;
    TableRow* droppedRow = nullptr;
    TableRow* dropTargetRow = nullptr;
    std::vector<Weak<TableRow>> onScreenRows;
    AnimationSet dragCollapseAnimations;
    AnimationSet dropAnimations;
    AnimationSet groupAnimations;
    float reservedHeight = 0.0f;
};

}  // namespace brelo

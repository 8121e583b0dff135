#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brelo/component/Animation.h"
#include "brelo/component/EaseType.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/ScrollableControl.h"

namespace brelo {

class Component;
class GridControlEventListener;
class GridControlItemListener;
class MoveAnimation;
class Timer;

// A scrolling grid of item controls. Items fill lines (rows when it scrolls vertically,
// columns when it scrolls horizontally), each line as large as its largest item. Controls
// exist only for the visible lines: those leaving are recycled for those entering, the
// surplus goes back to the item listener. Items can be dragged to reorder them, and
// additions, removals and a gather toward one point are animated. Main thread only.
class GridControl : public ScrollableControl {
public:
    static constexpr int kDirectionVertical = 0;
    static constexpr int kDirectionHorizontal = 1;
    static constexpr int kDefaultAlignment = 5;
    static constexpr double kDragHoldSeconds = 0.5;
    static constexpr double kAutoScrollInterval = 0.01;
    static constexpr double kItemAnimationSeconds = 0.2;
    static constexpr float kAutoScrollSpeed = 200.0f;
    static constexpr float kEdgeZoneShare = 0.2f;
    static constexpr float kDefaultEdgeZoneLimit = 40.0f;
    // Edge blocks, in the order top, right, bottom, left.
    static constexpr int kEdgeTop = 0;
    static constexpr int kEdgeRight = 1;
    static constexpr int kEdgeBottom = 2;
    static constexpr int kEdgeLeft = 3;

    class ItemInfo {
    public:
        virtual ~ItemInfo() = default;
        Vector size;
        Component* component = nullptr;
        int alignment = kDefaultAlignment;
    };

    // Moves every item from its cell toward the gather target and back.
    class GatherAnimation : public Animation {
    public:
        GatherAnimation(Weak<Component> grid, double duration) : Animation(std::move(grid), duration) {}
        ~GatherAnimation() override = default;
        bool update(double elapsed) override;

        float startProgress = 0.0f;
        float endProgress = 1.0f;
        float startAlphaProgress = 0.0f;
        float endAlphaProgress = 1.0f;
    };

    // One entry of an add/remove animation: an index of the combined sequence.
    struct AddRemoveEntry {
        int index = 0;
        bool added = false;
    };
    // A survivor that changes cell: its index in the combined sequence, new and old cell.
    struct FillMove {
        int index = 0;
        int newPosition = 0;
        int oldPosition = 0;
    };

    GridControl();
    explicit GridControl(int32_t id);
    ~GridControl() override;

    // Base operations.
    void setVisible(bool visible, bool notify) override;
    void setView(ComponentView* view) override;
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    // The long press handed over by the view.
    void handleTouchRetargeted(const PointerPosition& position, double time) override;
    // No input while an add/remove animation runs.
    bool isTouchEventRefused(int32_t touchCount) const override;
    void beginLongPressHandOver() override { pointerHandOver = true; }
    void endLongPressHandOver() override { pointerHandOver = false; }
    void drawChildren() override;
    void drawAfterChildren() override;
    void layoutSubComponents() override;
    void clearEventListeners() override;
    // The user's own scrolling (a finger or the wheel); the grid's automatic steps are not.
    void notifyScrollInteractionStarted() override;
    void notifyScrollInteractionEnded(bool cancelled) override;
    void notifyScrollOffsetChanged(const Vector& oldOffset, const Vector& newOffset) override;
    void onAnimationEnded(Animation* animation) override;
    void onTimerStop(Timer* timer) override;
    void onTimerElapsed(Timer* timer) override;

    // Layout and recycling.
    virtual void removeAllItems();
    virtual void computeLayout();
    virtual void updateLayoutForViewport();
    virtual bool isItemReleasable(int index) { return true; }
    virtual void updateItems(const Vector& origin, const Vector& size);
    virtual int getFirstVisibleLine();
    virtual int getFirstVisibleLine(const Vector& point);
    virtual int getFirstVisibleIndex();
    virtual int getFirstVisibleIndex(const Vector& point);
    virtual int getLastVisibleLine();
    virtual int getLastVisibleLine(const Vector& point, const Vector& size);
    virtual int getLastVisibleIndex();
    virtual int getLastVisibleIndex(const Vector& point, const Vector& size);
    virtual void widenVisibleRange(int* first, int* last);
    virtual void placeVisibleItems();
    virtual void refreshItems();
    virtual void getCell(int index, int* column, int* row);
    virtual Vector getItemPosition(int index, int offset);
    virtual Vector getCellOrigin(int index);
    virtual Vector getAlignmentOffset(int index, int offset);
    virtual Vector applyGatherToPosition(const Vector& position);
    virtual Vector applyGatherToSize(const Vector& size);
    virtual float applyGatherToAlpha(float alpha, int index);

    // Dragging and the item animations.
    virtual bool startAddOrRemovePhase(bool added);
    virtual void finishDrag();
    virtual void beginDrag(Component* item, const Vector& point);
    virtual void moveDrag(const Vector& previous, const Vector& point);
    virtual void dropItem(const Vector& point);
    virtual void cancelDrag();
    virtual ItemInfo* shiftItemInfos(int toIndex);
    virtual Vector clampDragPosition(const Vector& position);
    virtual void drawDraggedItem();

    // Configuration.
    virtual void setItemListener(GridControlItemListener* listener, bool reload);
    virtual void setEventListener(GridControlEventListener* listener);
    virtual int getScrollDirection() const { return scrollDirection; }
    virtual void setScrollDirection(int direction);
    virtual int getItemsPerLine() const { return itemsPerLine; }
    virtual void setItemsPerLine(int count);
    virtual float getRowSpacing() const { return rowSpacing; }
    virtual void setRowSpacing(float spacing);
    virtual float getColumnSpacing() const { return columnSpacing; }
    virtual void setColumnSpacing(float spacing);
    virtual void reloadItems();
    virtual void clearItems();
    virtual bool startAddRemoveAnimation(const std::vector<int>* added, const std::vector<int>* removed);
    virtual void finishAddRemoveAnimation();
    virtual bool isAddRemoveAnimating() const { return addRemovePhase != 0; }
    virtual bool startShiftAnimation(int from, int to);
    virtual void onShiftAnimationEnded();
    virtual void addGatherExcludedIndex(int index);
    virtual bool startGatherAnimation(bool reverse, const Vector& target, float sizeRatio, float alphaRatio,
                                      EaseType ease, const std::vector<double>& easeParameters, float startFraction);
    virtual bool startGatherAnimationToItem(bool reverse, int index, EaseType ease,
                                            const std::vector<double>& easeParameters, float startFraction);
    virtual void stopGatherAnimation();
    virtual void setGatherPosition(const Vector& target, float sizeRatio, float alphaRatio, EaseType ease,
                                   const std::vector<double>& easeParameters, float fraction);
    virtual void onGatherAnimationEnded();
    virtual bool startDropAnimation(Component* item, int index);
    virtual void onDropAnimationEnded();
    virtual void onMoveAnimationEnded();

    // Header, margins and lookups.
    Weak<Control> setHeaderControl(std::unique_ptr<Control> header);
    std::unique_ptr<Control> removeHeaderControl();
    Control* getHeaderControl() const { return header; }
    void setIsHeaderVisible(bool visible);
    bool isHeaderVisible() const { return headerVisible; }
    void setIsDragEnabled(bool enabled);
    bool isDragEnabled() const { return dragEnabled; }
    void setVerticalMargin(float margin);
    float getVerticalMargin() const { return verticalMargin; }
    void setHorizontalMargin(float margin);
    float getHorizontalMargin() const { return horizontalMargin; }
    Component* getItemComponent(int index) const;
    bool hasItemComponent(int index) const { return getItemComponent(index) != nullptr; }
    Component* findItemComponent(int index) const;
    int getItemIndex(const Component* item) const;
    template <typename F>
    void forEachItem(F&& f) {
        for (auto& [index, info] : itemInfos) {
            if (info->component != nullptr) {
                f(index, info.get(), info->component);
            }
        }
    }
    // Content coordinates to an index; -1 for an empty grid.
    int getIndexAt(const Vector& point);
    int getRowAt(float y);
    void fitBackgroundToViewport();
    int getItemCount() const { return itemCount; }
    const std::vector<float>& getColumnWidths() const { return columnWidths; }
    const std::vector<float>& getRowHeights() const { return rowHeights; }
    bool areAllColumnsEqual() const { return allColumnsEqual; }
    bool areAllRowsEqual() const { return allRowsEqual; }
    const Matrix& getChildrenMatrix() const { return childrenMatrix; }
    void setChildrenMatrix(const Matrix& matrix) { childrenMatrix = matrix; }
    void suspendLayout() { ++layoutSuspension; }
    void resumeLayout() { layoutSuspension = layoutSuspension > 0 ? layoutSuspension - 1 : 0; }
    bool isLayoutSuspended() const { return layoutSuspension > 0; }

    // Dragging state and settings.
    bool startMoveItemAnimation(int to, int from);
    void stepAutoScroll();
    void blockAutoScrollEdges();
    void unblockAutoScrollEdges();
    void notifyHoverEnded(int targetIndex);
    void updateDropTarget();
    Vector getAutoScrollVelocity();
    std::pair<int, int> hitTestDropTarget(const Vector& centre);
    void moveDraggedItemTo(int index);
    std::vector<std::unique_ptr<MoveAnimation>> makeMoveAnimations(int first, int last, int offset);
    Component* getDraggedItem() const { return draggedItem; }
    int getDragStartIndex() const { return dragStartIndex; }
    int getDragIndex() const { return dragIndex; }
    int getHoverTarget() const { return hoverTarget; }
    int getHoverMode() const { return hoverMode; }
    bool isHoverNotified() const { return hoverNotified; }
    void setHoverDelay(double seconds) { hoverDelay = seconds; }
    void setReorderDelay(double seconds) { reorderDelay = seconds; }
    void setOverlapRatio(float ratio) { overlapRatio = ratio; }
    void setFirstMovableIndex(int index) { firstMovableIndex = index; }
    int getFirstMovableIndex() const { return firstMovableIndex; }
    void setIsClampingDraggedItem(bool value) { clampDraggedItem = value; }
    void setEdgeZoneLimits(float horizontal, float vertical) { edgeZoneLimits = Vector(horizontal, vertical); }
    bool isAutoScrollEdgeBlocked(int edge) const { return edgeBlocks[static_cast<size_t>(edge & 3)]; }
    void setIsAutoScrollEdgeBlocked(int edge, bool value) { edgeBlocks[static_cast<size_t>(edge & 3)] = value; }
    Timer* getAutoScrollTimer() const { return autoScrollTimer.get(); }
    bool isShiftAnimating() const { return shiftAnimating; }
    bool isDropAnimating() const { return dropAnimating; }
    bool isMoveAnimating() const { return moveAnimating; }
    bool isUserScrolling() const { return userScrolling; }
    bool isPointerHandOver() const { return pointerHandOver; }
    const std::vector<int>& getRetainedIndices() const { return retainedIndices; }

    // Add/remove and gather state.
    void prepareFillAnimation();
    bool startFillAnimation();
    void setGatherAlphaProgress(float progress);
    int getAddRemovePhase() const { return addRemovePhase; }
    GatherAnimation* getGatherAnimation() const { return gatherAnimation; }
    float getGatherProgress() const { return gatherProgress; }
    float getGatherAlphaProgress() const { return gatherAlphaProgress; }

private:
    // The recycling pool: controls leave at the front and come back at the back. An empty
    // pool allocates nothing, which most scroll steps rely on.
    struct Pool {
        std::vector<Component*> items;
        size_t head = 0;
        bool empty() const { return head >= items.size(); }
        Component* front() const { return items[head]; }
        void pop_front() { ++head; }
        void push_back(Component* item) { items.push_back(item); }
    };
    // Which of the grid's own animation batches an ending animation closes.
    enum Batch { kBatchShift, kBatchDrop, kBatchMove, kBatchAddRemove, kBatchCount };

    void initializeGridControl();
    void createItemIfNeeded(int index, Pool* pool);
    void handOverToListener(Component* item);
    Vector cellOriginOf(int column, int row) const;
    Vector alignmentOffsetOf(const ItemInfo& info, int column, int row) const;
    void placeRun(int first, int last);
    // Lines along the scroll direction and the lines across it.
    const std::vector<float>& lineSizes() const;
    float lineSpacing() const;
    float headerExtent() const;
    float lineBase() const;
    int lineAtStart(float coordinate) const;
    int lineAtEnd(float coordinate) const;
    int firstVisibleLineOf(float begin) const;
    int lastVisibleLineOf(float end) const;
    // The slot of a coordinate among sizes starting at base with spacing s, each slot
    // widened by half the spacing on both sides; 0 for zero-size slots.
    static int slotAt(const std::vector<float>& sizes, const std::vector<double>& starts, bool equal, float base,
                      float spacing, float coordinate);
    int indexOfCell(int column, int row) const;
    Vector edgeZone() const;
    void trackBatch(Batch batch, Animation* animation);
    void detachTrackedAnimations();
    void clearEdgeBlocks();
    bool isBatchEnd(const Animation* animation) const;
    void recycleInfo(std::unique_ptr<ItemInfo> info);
    std::unique_ptr<ItemInfo> takeInfo();

    GridControlItemListener* itemListener = nullptr;
    GridControlEventListener* eventListener = nullptr;
    int scrollDirection = kDirectionVertical;
    Control* header = nullptr;
    bool headerVisible = true;
    int itemsPerLine = 1;
    float rowSpacing = 0.0f;
    float columnSpacing = 0.0f;
    int itemCount = 0;
    int layoutSuspension = 0;
    std::vector<float> columnWidths;
    bool allColumnsEqual = false;
    std::vector<float> rowHeights;
    bool allRowsEqual = false;
    // Starts of the columns and rows relative to the first, for lookups without summing.
    std::vector<double> columnStarts;
    std::vector<double> rowStarts;
    int dragWidening = 0;
    std::vector<int> retainedIndices;
    std::unordered_map<int, std::unique_ptr<ItemInfo>> itemInfos;
    bool reloadPending = false;
    int addRemovePhase = 0;
    std::vector<AddRemoveEntry> addRemoveEntries;
    std::vector<FillMove> fillMoves;
    bool shiftAnimating = false;
    bool dropAnimating = false;
    bool moveAnimating = false;
    GatherAnimation* gatherAnimation = nullptr;
    Vector gatherTarget;
    float gatherSizeRatio = 1.0f;
    float gatherAlphaRatio = 1.0f;
    float gatherProgress = 0.0f;
    float gatherAlphaProgress = 0.0f;
    std::vector<int> gatherExcludedIndices;
    Matrix childrenMatrix;
    bool dragEnabled = false;
    Vector edgeZoneLimits{kDefaultEdgeZoneLimit, kDefaultEdgeZoneLimit};
    bool clampDraggedItem = false;
    int firstMovableIndex = 0;
    bool userScrolling = false;
    Component* draggedItem = nullptr;
    int dragStartIndex = -1;
    int hoverMode = 0;
    int hoverTarget = 0;
    int dragIndex = -1;
    Vector pointerPosition;
    Vector draggedCentre;
    double targetChangeTime = 0.0;
    bool hoverNotified = false;
    double hoverDelay = 0.0;
    double reorderDelay = 0.0;
    float overlapRatio = 0.0f;
    bool movedDuringDrag = false;
    std::unique_ptr<Timer> autoScrollTimer;
    bool edgeBlocks[4] = {false, false, false, false};
    bool pointerHandOver = false;
    float verticalMargin = 0.0f;
    float horizontalMargin = 0.0f;
    // The last animation of each running batch: only its end closes the batch.
    Animation* batchEnds[kBatchCount] = {nullptr, nullptr, nullptr, nullptr};
    // The widened range of the last item update, for the placing that follows it at once.
    struct VisibleRange {
        Vector origin;
        Vector size;
        int first = 0;
        int last = 0;
        bool valid = false;
    };
    VisibleRange visibleRange;
    bool placingAfterUpdate = false;
    std::vector<int> leavingScratch;
    std::vector<Component*> poolScratch;
    std::vector<std::unique_ptr<ItemInfo>> spareInfos;
};

}  // namespace brelo

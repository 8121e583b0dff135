#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/window/PopupWindow.h"

namespace brelo {

class Button;
class ButtonBaseEventListener;
class ScrollableControl;
class View;

// A popup whose content is a grid of equal cells, each a button with an image or an image
// and a text, in a scrolling container. It picks the number of columns with which the grid
// fits beside its anchor (or keeps a fixed number and scrolls), sizes itself to the grid
// and flips to the other side of the anchor when the grid does not fit.
class GridPopupWindow : public PopupWindow {
public:
    static constexpr float kFlushInset = 9.0f;
    static constexpr float kCellTextSize = 12.0f;

    GridPopupWindow(View* view, int columnCount, Component* anchor, int arrowDirection);
    GridPopupWindow(View* view, int columnCount, Vector point, int arrowDirection);
    ~GridPopupWindow() override;

    Weak<Button> addImageCell(int32_t id, int32_t spriteId, ButtonBaseEventListener* listener);
    Weak<Button> addTextCell(int32_t id, int32_t spriteId, ButtonBaseEventListener* listener, String text,
                             Vector size, int textLayoutMode);

    const std::vector<Button*>& getCells() const { return cells; }
    int getColumnCount() const { return columnCount; }
    const Vector& getCellSize() const { return cellSize; }
    ScrollableControl* getScrollContainer() const { return scrollContainer; }
    // The columns and rows of the last computation.
    int getShownColumns() const { return shownColumns; }
    float getShownRows() const { return shownRows; }
    int getHeldRows() const { return heldRows; }

    void updateLayout() override;
    void layoutSubComponents() override;

    // Set by owners directly.
    Rectangle placementArea;
    bool isFixedColumns = false;
    float cellSpacing = 0.0f;
    bool isContainerAlwaysLaidOut = false;
    bool isListMode = false;

private:
    struct Grid {
        int columns = 1;
        float rows = 0.0f;
        int heldRows = 0;
        bool fits = false;
        Vector size;
        Vector position;
        Vector reference;
        float inset = 0.0f;
        float u = 0.0f;
    };
    bool computeGrid(Grid& grid);
    bool fitsGrid(int columns, float rows, const Rectangle& area, const Vector& reference, const Vector& anchorSize) const;
    Weak<Button> addCell(std::unique_ptr<Button> cell, Vector size);

    std::vector<Button*> cells;
    int columnCount = 1;
    Vector cellSize;
    ScrollableControl* scrollContainer = nullptr;
    int shownColumns = 1;
    float shownRows = 0.0f;
    int heldRows = 0;
};

}  // namespace brelo

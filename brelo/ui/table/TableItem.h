#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class TableItemEventListener;
class TableRow;

// One cell of a table row: a control with a selection highlight, a listener for taps, the
// placement data the table's column layout reads, and the drag operations through which a
// drag handle inside the item moves its whole row. Main thread only.
class TableItem : public Control {
public:
    static constexpr int kThemeBackgroundColor = 200017;
    static constexpr int kThemeSelectionColor = 200018;
    static constexpr float kDefaultRowSpacing = 12.0f;

    // Placement inside the column and the row.
    static constexpr int32_t kAlignLeft = 0;
    static constexpr int32_t kAlignCenter = 1;
    static constexpr int32_t kAlignRight = 2;
    static constexpr int32_t kAlignTop = 0;
    static constexpr int32_t kAlignMiddle = 1;
    static constexpr int32_t kAlignBottom = 2;

    TableItem();
    explicit TableItem(int32_t id);
    TableItem(int32_t id, float x, float y, float width, float height);
    TableItem(float x, float y, float width, float height);
    ~TableItem() override;

    virtual void endEditing() {}
    virtual bool getIsSelected() const { return selected; }
    // An unselectable item always stores false.
    virtual void setIsSelected(bool value);
    virtual bool getIsSelectable() const { return selectable; }
    virtual void setIsSelectable(bool value) { selectable = value; }
    // The application's opaque bytes; the component's own tag is the item's id.
    virtual const std::string* getTagData() const { return tagData.get(); }
    virtual void setTagData(std::unique_ptr<std::string> value) { tagData = std::move(value); }
    // The space a table window leaves below the item's row.
    virtual float getRowSpacing() const { return kDefaultRowSpacing; }
    virtual bool getIsDragging() const;
    virtual bool getCanDrag() const;
    virtual bool beginDrag(Component* handle, const PointerPosition& pointer);
    virtual void moveDrag(Component* handle, const PointerPosition& pointer);
    virtual void endDrag(Component* handle, const PointerPosition& pointer);
    virtual void cancelDrag(Component* handle, const PointerPosition& pointer);
    // The view's hold timer expired on the item.
    virtual void onLongPress(const PointerPosition& position, double time);
    // The highlight, drawn after the background and before the border and the children.
    virtual void drawOverBackground();

    void onTap(const PointerPosition& position, double time) override;
    void onDoubleTap(const PointerPosition& position, double time) override;
    // The view hands a held pointer over this way when its hold timer expires.
    void handleTouchRetargeted(const PointerPosition& position, double time) override;
    void drawBackground() override;
    void clearEventListeners() override { listener = nullptr; }

    void setTableRow(TableRow* value) { row = value; }
    TableRow* getTableRow() const { return row; }
    void setEventListener(TableItemEventListener* value) { listener = value; }
    TableItemEventListener* getEventListener() const { return listener; }
    bool getIsSpansRow() const { return spansRow; }
    void setIsSpansRow(bool value) { spansRow = value; }
    float getInset() const { return inset; }
    void setInset(float value) { inset = value; }
    const Color& getSelectionColor() const { return selectionColor; }
    void setSelectionColor(const Color& value) { selectionColor = value; }
    bool getIsSpacer() const { return isSpacer; }
    void setIsSpacer(bool value) { isSpacer = value; }
    int32_t getHorizontalAlignment() const { return horizontalAlignment; }
    void setHorizontalAlignment(int32_t value) { horizontalAlignment = value; }
    int32_t getVerticalAlignment() const { return verticalAlignment; }
    void setVerticalAlignment(int32_t value) { verticalAlignment = value; }
    const Vector& getDragPoint() const { return dragPoint; }

private:
    void initialize();
    Vector handleOriginInView(Component* handle) const;

    bool selectable = true;
    bool spansRow = false;
    std::unique_ptr<std::string> tagData;
    float inset = 0.0f;
    Color selectionColor{0, 0, 0, 255};
    bool isSpacer = false;
    TableItemEventListener* listener = nullptr;
    bool selected = false;
    int32_t horizontalAlignment = kAlignLeft;
    int32_t verticalAlignment = kAlignTop;
    TableRow* row = nullptr;
    Vector dragPoint;
};

}  // namespace brelo

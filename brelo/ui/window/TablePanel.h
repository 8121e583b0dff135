#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "brelo/animation/TableWindowAnimationTarget.h"
#include "brelo/component/AnimationListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/EditableTextEventListener.h"
#include "brelo/ui/control/Panel.h"
#include "brelo/ui/table/TableItemEventListener.h"
#include "brelo/ui/window/AbsWindowEventListener.h"

namespace brelo {

class PopupWindow;
class TableControl;
class TableLayout;
class TablePanelAnimation;
class View;

// A table with an optional header above it, either inside a popup window that it sizes,
// places and keeps above the on-screen keyboard, or as a plain table area in a bar whose
// owner sets its content rectangle. Main thread only.
class TablePanel : public Panel,
                   public TableItemEventListener,
                   public AbsWindowEventListener,
                   public AnimationListener,
                   public EditableTextEventListener,
                   public TableWindowAnimationTarget {
public:
    // Close modes: any tap closes the window; a tap on the selected item or a double tap
    // closes it; any other value never closes it.
    static constexpr int32_t kCloseOnTap = 0;
    static constexpr int32_t kCloseOnSelectedTap = 1;
    static constexpr float kDefaultHeaderGap = 8.0f;

    TablePanel(PopupWindow* window, View* view, int32_t id, float tableWidth);
    ~TablePanel() override;

    virtual void calculateFrame(bool withKeyboard, const Rectangle& keyboard, int preferredDirection,
                                Rectangle* frame, Rectangle* contentRect, float* arrowShift, int* direction);
    virtual void adjustFrameForKeyboard(bool withKeyboard, const Rectangle& keyboard, const Rectangle& area,
                                        const Vector& minimumContentSize, const Vector& contentSize,
                                        float headerHeight, Rectangle* frame, Rectangle* contentRect,
                                        float* arrowShift, int* direction);
    virtual bool isKeyboardLayoutChanged(const Rectangle& frame, const Rectangle& contentRect, float arrowShift);
    virtual void setEditingControl(Component* control);

    void setContentRect(const Vector& position, const Vector& size);
    const Rectangle& getContentRect() const { return contentRect; }
    void setTableWidth(float width);
    float getTableWidth() const { return tableWidth; }
    Weak<Control> setHeaderControl(std::unique_ptr<Control> control);
    Control* getHeaderControl() const { return headerControl; }
    Vector getTableContentOffset() const;
    void setTableContentOffset(const Vector& offset, bool animated);
    Vector getContentOffsetForEditingControl(const Rectangle& contentRect);
    void updateWindowFrame();
    void applyFrame(const Rectangle& keyboard, const Rectangle& frame, const Rectangle& contentRect, float arrowShift,
                    int direction, bool scroll, const Vector& contentOffset);
    PopupWindow* getWindow() const { return window; }
    TableControl* getTableControl() const { return table; }
    TableLayout* getTableLayout() const { return tableLayout.get(); }
    bool getIsKeyboardAnimating() const { return isKeyboardAnimating; }
    bool getIsKeyboardShown() const { return isKeyboardShown; }
    const Rectangle& getKeyboardRect() const { return keyboardRect; }
    TablePanelAnimation* getKeyboardAnimation() const { return keyboardAnimation; }
    Component* getEditingControl() const { return editingControl; }

    // Stored directly by owners and subclasses.
    float minimumTableWidth = 0.0f;
    float minimumTableHeight = 0.0f;
    int32_t closeMode = kCloseOnTap;
    float maximumTableHeight = std::numeric_limits<float>::max();
    float headerGap = kDefaultHeaderGap;
    float fixedTableHeight = 0.0f;
    bool isAvoidingKeyboard = false;

    // Control, animation and listener operations.
    void layoutSubComponents() override;
    void onTableItemTapBeforeSelect(TableItem* item, const Vector& position) override;
    void onTableItemTap(TableItem* item, const Vector& position) override;
    void onTableItemDoubleTap(TableItem* item, const Vector& position) override;
    void onTableItemLongPress(TableItem* item, const Vector& position) override {}
    void onAnimationEnded(Animation* animation) override;
    void onEditableTextStartEditing(EditableText* text) override;
    void onEditableTextEndEditing(EditableText* text) override;
    void onEditableTextTouchKeyboardShow(EditableText* text) override;
    void onEditableTextTouchKeyboardHide(EditableText* text) override;
    void onEditableTextTouchKeyboardFrameChanging(EditableText* text, const Rectangle& beginFrame,
                                                  const Rectangle& endFrame, double duration) override;
    void onEditableTextTouchKeyboardFrameChanged(EditableText* text, const Rectangle& endFrame) override;
    Component* getTable() const override;
    Rectangle getContentArea() const override { return contentRect; }
    void setContentArea(const Rectangle& area) override { contentRect = area; }
    Component* getHostWindow() const override;

private:
    float getHeaderHeight() const;
    float getTableHorizontalInset() const;
    float getTableVerticalInset() const;
    // Closes the host window from inside a notification of the panel's own table.
    void closeWindowFromItem();
    void calculateForWindow(const Rectangle& keyboard, Rectangle* frame, Rectangle* content, float* shift,
                            int* direction);

    PopupWindow* window = nullptr;
    TableControl* table = nullptr;
    std::unique_ptr<TableLayout> tableLayout;
    float tableWidth = 0.0f;
    Control* headerControl = nullptr;
    Rectangle contentRect;
    bool isKeyboardAnimating = false;
    bool isKeyboardShown = false;
    Component* editingControl = nullptr;
    Rectangle keyboardRect;
    TablePanelAnimation* keyboardAnimation = nullptr;
    int animationEndDirection = 0;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "brelo/animation/CenteringOffsetTarget.h"
#include "brelo/animation/TableWindowAnimationTarget.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/EditableTextEventListener.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItemEventListener.h"
#include "brelo/ui/window/AbsWindowEventListener.h"
#include "brelo/ui/window/PopupWindow.h"
#include "brelo/ui/window/TablePopupWindowEventListener.h"

namespace brelo {

class DataInputStream;
class DataOutputStream;
class TablePopupWindowAnimation;
class TableFrameHolder;
class TableItem;
class TableLayout;
class View;

// The list popup: a popup whose content is an optional header, a table in its frame and an
// optional footer. Its owner fills the table through the popup's table layout; the popup
// sizes itself to its rows, places itself next to its anchor and closes after a tap as its
// close mode says.
class TablePopupWindow : public PopupWindow,
                         public TableItemEventListener,
                         public EditableTextEventListener,
                         public TableWindowAnimationTarget,
                         public CenteringOffsetTarget {
public:
    // Close modes: any tap closes; a tap on the selected item or a double tap closes;
    // taps never close.
    static constexpr int32_t kCloseOnTap = 0;
    static constexpr int32_t kCloseOnSelectedTap = 1;
    static constexpr int32_t kCloseNever = 2;
    static constexpr float kDefaultSectionSpacing = 10.0f;
    static constexpr int kThemeSeparatorColor = 200012;
    // A saved state whose offset is not made of numbers.
    static constexpr uint64_t kErrorDamagedState = AbsWindow::kErrorDamagedState;

    TablePopupWindow(View* view, int32_t id, Component* anchor, Weak<AbsWindowEventListener> windowListener,
                     TablePopupWindowEventListener* listener, int preferredArrowDirection, float width);
    TablePopupWindow(View* view, int32_t id, const Vector& anchorPoint, Weak<AbsWindowEventListener> windowListener,
                     TablePopupWindowEventListener* listener, float width, int preferredArrowDirection);
    ~TablePopupWindow() override;

    // The frame in view coordinates, the content rectangle, arrow shift and direction.
    virtual void calculateFrame(bool withKeyboard, const Rectangle& keyboard, int arrowDirection, Rectangle* frame,
                                Rectangle* content, float* arrowShift, int* resultDirection);
    // Keeping the edited field above the on-screen keyboard.
    virtual void adjustFrameForKeyboard(bool enabled, const Rectangle& keyboard, const Rectangle& area,
                                        const Vector& minimumSize, const Vector& preferredSize, float headerHeight,
                                        Rectangle* frame, Rectangle* content, float* arrowShift, int* direction);
    virtual bool isKeyboardLayoutChanged(const Rectangle& frame, const Rectangle& content, float arrowShift);
    virtual void setEditingControl(Component* control);
    Vector getContentOffsetForEditingControl(const Rectangle& content);
    void applyFrame(const Rectangle& keyboard, const Rectangle& frame, const Rectangle& content, float arrowShift,
                    int direction, bool scroll, const Vector& contentOffset);
    Component* getEditingControl() const { return editingControl; }
    bool getIsKeyboardAnimating() const { return isKeyboardAnimating; }
    bool getIsKeyboardShown() const { return isKeyboardShown; }
    const Rectangle& getKeyboardRect() const { return keyboardRect; }
    TablePopupWindowAnimation* getKeyboardAnimation() const { return keyboardAnimation; }

    void setEventListener(TablePopupWindowEventListener* listener) { eventListener = listener; }
    TablePopupWindowEventListener* getEventListener() const { return eventListener; }
    Weak<Control> setHeaderControl(std::unique_ptr<Control> control);
    Weak<Control> setFooterControl(std::unique_ptr<Control> control);
    Control* getHeaderControl() const { return headerControl; }
    Control* getFooterControl() const { return footerControl; }
    int getItemCount() const;
    TableItem* getItem(int index) const;
    TableItem* getItemById(int32_t id) const;
    int getItemIndex(TableItem* item) const;
    TableItem* getSelectedItem() const;
    void removeAllRows();
    void clearSelection();
    // The table's scroll offset.
    Vector getTableContentOffset() const;
    void setTableContentOffset(const Vector& offset, bool animated);
    TableItem* scrollToItem(int index);
    TableItem* scrollToItemOf(TableItem* item);
    void scrollToSelectedItem(bool animated);
    void scrollRectToVisible(const Rectangle& rect, bool animated);
    Rectangle getLastRowFrame();
    void setRowSpacing(float spacing);
    void setMinimumTableHeight(float height);
    void setMinimumTableSize(float width, float height);
    void setIsScrollEnabled(bool value);
    void setIsTableGestureHandler(bool value);
    void setTableFrameFlag(bool value);

    TableControl* getTable() const override { return table; }
    TableLayout* getTableLayout() const { return tableLayout.get(); }
    TableFrameHolder* getTableFrame() const;
    float getRowWidth() const { return rowWidth; }
    const Rectangle& getContentRect() const { return contentRect; }
    float getSectionSpacing() const { return sectionSpacing; }

    // Window, control and listener operations.
    void layoutSubComponents() override;
    void clearEventListeners() override;
    void updateLayout() override;
    void saveState(DataOutputStream* out) override;
    void restoreState(DataInputStream* in) override;
    bool onKeyDown(int keyCode, double time) override;
    bool onKeyPress(int keyCode, int value, double time) override;
    bool onKeyUp(int keyCode, int value, double time) override;
    bool getIsBlockingFloatingWindows() const override { return false; }
    bool isPopupTable() const override { return true; }
    void onTableItemTapBeforeSelect(TableItem* item, const Vector& position) override;
    void onTableItemTap(TableItem* item, const Vector& position) override;
    void onTableItemDoubleTap(TableItem* item, const Vector& position) override;
    void onTableItemLongPress(TableItem* item, const Vector& position) override;
    void onEditableTextStartEditing(EditableText* text) override;
    void onEditableTextEndEditing(EditableText* text) override;
    void onEditableTextTouchKeyboardShow(EditableText* text) override;
    void onEditableTextTouchKeyboardHide(EditableText* text) override;
    void onEditableTextTouchKeyboardFrameChanging(EditableText* text, const Rectangle& beginFrame,
                                                  const Rectangle& endFrame, double duration) override;
    void onEditableTextTouchKeyboardFrameChanged(EditableText* text, const Rectangle& endFrame) override;
    void onAnimationEnded(Animation* animation) override;
    Rectangle getContentArea() const override { return contentRect; }
    void setContentArea(const Rectangle& area) override { contentRect = area; }
    void setCenteringOffset(float offset) override { setArrowShift(offset); }

    // Stored directly by users and subclasses.
    int32_t closeMode = kCloseOnTap;
    float maximumTableHeight = std::numeric_limits<float>::max();
    float minimumTableWidth = 0.0f;
    float minimumTableHeight = 0.0f;
    float fixedTableHeight = 0.0f;
    bool isAvoidingKeyboard = false;

protected:
    float getHeaderHeight() const;
    float getFooterHeight() const;
    float getTableHorizontalInset() const;
    float getTableVerticalInset() const;
    // Closes animated from inside a notification of the window's own table.
    void closeFromItem();

    bool isKeyboardAnimating = false;
    bool isKeyboardShown = false;
    Rectangle keyboardRect;
    Rectangle contentRect;
    Vector pendingContentOffset;
    Component* editingControl = nullptr;
    TablePopupWindowAnimation* keyboardAnimation = nullptr;

private:
    void createTable(int32_t id);
    template <typename Call>
    bool askListeners(Call call);

    TableControl* table = nullptr;
    std::unique_ptr<TableLayout> tableLayout;
    float rowWidth = 0.0f;
    TablePopupWindowEventListener* eventListener = nullptr;
    Control* headerControl = nullptr;
    Control* footerControl = nullptr;
    float sectionSpacing = kDefaultSectionSpacing;
    Weak<Component> tableFrame;
};

}  // namespace brelo

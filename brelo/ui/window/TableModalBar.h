#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "brelo/animation/TableModalBarAnimationTarget.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/EditableTextEventListener.h"
#include "brelo/ui/window/TableModalBarEventListener.h"
#include "brelo/ui/window/Window.h"

namespace brelo {

class Button;
class DataInputStream;
class DataOutputStream;
class EditField;
class TableControl;
class TableControlEventListener;
class TableFrameHolder;
class TableItem;
class TableLayout;
class TableModalBarAnimation;
class VerticalLayout;

// The settings sheet: a framed window holding a scrolling table in its frame, up to three
// icon buttons (OK, cancel and an extra one), an optional title row and an optional control
// under the table. It is anchored at one of nine places of its screen, as wide as asked and
// as tall as its rows need, and keeps the edited text field above the on-screen keyboard.
// Main thread only.
class TableModalBar : public Window,
                      public ButtonBaseEventListener,
                      public EditableTextEventListener,
                      public TableModalBarAnimationTarget {
public:
    // Ids of the parts the sheet makes.
    static constexpr int32_t kIdCancelButton = 10101;
    static constexpr int32_t kIdOkButton = 10102;
    static constexpr int32_t kIdTableFrame = 10103;
    static constexpr int32_t kIdExtraButton = 10104;
    static constexpr int32_t kIdBottomEditField = 10105;
    static constexpr int32_t kIdBottomButton = 10106;

    // Bottom control types.
    static constexpr int kBottomNone = 0;
    static constexpr int kBottomOkButton = 1;
    static constexpr int kBottomEditField = 2;
    // Button modes: a column at the right, one row, a title row.
    static constexpr int kButtonColumn = 0;
    static constexpr int kButtonRow = 1;
    static constexpr int kButtonTitleRow = 2;
    // Places (the layout alignments).
    static constexpr int kPlaceTop = 0;
    static constexpr int kPlaceRight = 1;
    static constexpr int kPlaceBottom = 2;
    static constexpr int kPlaceLeft = 3;
    static constexpr int kPlaceCenter = 4;
    static constexpr int kPlaceLeftTop = 5;
    static constexpr int kPlaceRightTop = 6;
    static constexpr int kPlaceLeftBottom = 7;
    static constexpr int kPlaceRightBottom = 8;
    // Keyboard avoidance: off, move the sheet, shrink the table first.
    static constexpr int kAvoidanceOff = 0;
    static constexpr int kAvoidanceMove = 1;
    static constexpr int kAvoidanceShrink = 2;

    static constexpr int32_t kSpriteOk = 951;
    static constexpr int32_t kSpriteCancel = 945;
    static constexpr int32_t kSpriteCancelAlternative = 1146;
    static constexpr int32_t kSpriteExtra = 1111;
    static constexpr int32_t kSpritePressed = 13;
    static constexpr int32_t kSpriteBottomButtonPressed = 25;
    static constexpr int kThemeMargin = 100009;
    static constexpr int kThemeSmallGap = 100010;
    static constexpr int kThemeIconColor = 200001;
    static constexpr float kButtonSize = 36.0f;
    static constexpr float kTitleRowHeight = 30.0f;
    static constexpr float kBottomControlHeight = 30.0f;
    static constexpr float kEdgeGap = 2.0f;
    // A sheet pulls icon buttons 3 points towards its edges.
    static constexpr float kButtonOutset = 3.0f;
    static constexpr float kButtonColumnGap = 18.0f;
    // A saved state that is not made of sizes.
    static constexpr uint64_t kErrorDamagedState = AbsWindow::kErrorDamagedState;

    TableModalBar(View* view, TableModalBarEventListener* listener, float width, float maxTableHeight,
                  int bottomControlType);
    ~TableModalBar() override;

    // Lays the sheet out and opens it on its screen; without a screen the sheet is deleted.
    static Weak<TableModalBar> open(std::unique_ptr<TableModalBar> bar, bool animated);

    // Keyboard avoidance.
    virtual void adjustFrameForKeyboard(const Rectangle& keyboard, const Rectangle& area, float titleHeight,
                                        Rectangle* frame, float* tableHeight, float* visibleTableHeight);
    virtual bool isKeyboardLayoutChanged(const Rectangle& frame, float tableHeight, bool compareOffset,
                                         const Vector& contentOffset);
    virtual Vector getContentOffsetForEditingControl(const Vector& viewportSize);

    virtual Vector getButtonSize() { return Vector(kButtonSize, kButtonSize); }
    virtual bool getIsOkButtonVisible();
    virtual bool getIsCancelButtonVisible();
    virtual void requestDone();
    virtual void requestCancel();
    virtual void setBarWidth(float width);
    virtual void setEventListener(TableModalBarEventListener* value) { listener = value; }
    virtual void updateTableLayout(bool force);
    // The frame in screen coordinates; either height output may be null.
    virtual void calculateFrame(bool withKeyboard, const Rectangle& keyboard, Rectangle* frame, float* tableHeight,
                                float* visibleTableHeight);
    virtual float getBarTitleHeight();
    // Subclasses that add to the sheet report the height they add.
    virtual float getExtraHeight() { return 0.0f; }
    virtual void done(bool animated);
    virtual void cancel(bool animated);
    virtual Button* getBottomButton();
    virtual void setEditingControl(Component* control);

    void setBarButtonMode(int mode);
    int getBarButtonMode() const { return barButtonMode; }
    void setIsCancelable(bool value);
    bool getIsCancelableSheet() const { return isCancelable; }
    void setHasCancel(bool value);
    bool getHasCancel() const { return hasCancel; }
    void setIsExtraButtonVisible(bool value);
    void setCancelButtonStyle(int style);
    int getCancelButtonStyle() const { return cancelButtonStyle; }
    void setIsBottomControlVisible(bool visible);
    void setIsOkButtonEnabled(bool value);
    void setIsButtonsStackedFromTop(bool value) { isButtonsStackedFromTop = value; }
    void setIsKeepPositionOffset(bool value);
    const Vector& getPositionOffset() const { return positionOffset; }
    // Returns the previous maximum.
    float setMaxTableHeight(float value);
    float getMaxTableHeight() const { return maxTableHeight; }
    void setMinTableHeight(float value) { minTableHeight = value; }
    void setTableEventListener(TableControlEventListener* value);
    void setTableContentOffset(const Vector& offset);
    void setTableFrameFlag(bool value);
    TableItem* getItemAt(int index) const;
    TableItem* getItemById(int32_t id) const;
    Vector getTablePosition() const;
    float getTableFrameWidth();
    float getTableWidth();
    EditField* getBottomEditField() const;
    void releaseItemListeners(int32_t minId, int32_t maxId);
    void releaseAllItemListeners();
    void removeItemById(int32_t id);
    void setBarPosition(int place) { barPosition = place; }
    int getBarPosition() const { return barPosition; }
    void setPlacementRect(const Rectangle& rect) { placementRect = rect; }
    void setKeyboardAvoidance(int mode) { keyboardAvoidance = mode; }
    int getKeyboardAvoidance() const { return keyboardAvoidance; }

    static float getSideMargin(int mode);
    static float getTopMargin();
    static float getEdgeGap() { return kEdgeGap; }
    static int32_t getCancelSprite(int style);

    TableControl* getTableControl() const { return table; }
    TableLayout* getTableLayout() const { return tableLayout.get(); }
    TableFrameHolder* getTableFrame() const;
    Button* getOkButton() const { return okButton; }
    Button* getCancelButton() const { return cancelButton; }
    Button* getExtraButton() const { return extraButton; }
    VerticalLayout* getBottomContainer() const { return bottomContainer; }
    TableModalBarEventListener* getEventListener() const { return listener; }
    float getBarWidth() const { return barWidth; }
    float getTableContentHeight() const { return tableContentHeight; }
    float getTableHeight() const { return tableHeight; }
    bool getIsClosingSheet() const { return isClosing; }
    bool getIsKeyboardAnimating() const { return isKeyboardAnimating; }
    bool getIsKeyboardShown() const { return isKeyboardShown; }
    const Rectangle& getKeyboardFrame() const { return keyboardFrame; }
    TableModalBarAnimation* getKeyboardAnimation() const { return keyboardAnimation; }
    Component* getEditingControl() const { return editingControl; }
    // The height of the OK, cancel and extra buttons stacked in mode 0.
    float getButtonColumnHeight();

    // Window, control and listener operations.
    void layoutSubComponents() override;
    void layoutTitle() override;
    void updateLayout() override;
    void onOpenAnimationFinished(int type) override;
    void clearEventListeners() override;
    void notifyFinishClosing() override;
    void notifyForcedToClose() override;
    std::unique_ptr<ViewWindow> close(bool animated) override;
    void setPosition(const Vector& value, bool notify) override;
    void setPosition(float x, float y, bool notify) override;
    void setX(float x, bool notify) override;
    void setY(float y, bool notify) override;
    using Window::restoreState;
    // Throws the framework's Exception for a state cut short or not made of sizes; the sheet
    // is then left as it was.
    void restoreState(DataInputStream* in) override;
    void saveState(DataOutputStream* out) override;
    bool isModalBar() const override { return true; }
    void onAnimationEnded(Animation* animation) override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    void onEditableTextStartEditing(EditableText* text) override;
    void onEditableTextEndEditing(EditableText* text) override;
    void onEditableTextTouchKeyboardShow(EditableText* text) override;
    void onEditableTextTouchKeyboardHide(EditableText* text) override;
    void onEditableTextTouchKeyboardFrameChanging(EditableText* text, const Rectangle& beginFrame,
                                                  const Rectangle& endFrame, double duration) override;
    void onEditableTextTouchKeyboardFrameChanged(EditableText* text, const Rectangle& endFrame) override;
    Component* getTable() const override;
    float getContentHeight() const override { return tableHeight; }
    void setContentHeight(float height) override { tableHeight = height; }

protected:
    // The area the sheet is placed in, in screen coordinates.
    Rectangle getPlacementArea() const;
    void applyFrame(const Rectangle& keyboard, const Rectangle& frame, float newTableHeight, bool scroll,
                    const Vector& contentOffset, bool animated);

    View* view = nullptr;

private:
    void applyThemeMargins();
    void applyBarButtonMode();
    void updateWidth();
    void updateBottomControl();
    void updateButtonVisibility();
    void recordPositionOffset(float x, float y);
    void closeAccepted(bool animated);
    void createBottomControl();
    bool isFrameAvoidingKeyboard() const;

    TableControl* table = nullptr;
    Button* cancelButton = nullptr;
    Button* okButton = nullptr;
    Button* extraButton = nullptr;
    VerticalLayout* bottomContainer = nullptr;
    TableModalBarEventListener* listener = nullptr;
    int bottomControlType = kBottomNone;
    float requestedWidth = 0.0f;
    float barWidth = 0.0f;
    float sideMargin = 8.0f;
    float topMargin = 8.0f;
    float innerGap = 8.0f;
    float reserveMargin = 8.0f;
    float edgeGap = kEdgeGap;
    float tableContentHeight = 0.0f;
    float minTableHeight = 0.0f;
    float maxTableHeight = std::numeric_limits<float>::infinity();
    float tableHeight = 0.0f;
    int barPosition = kPlaceBottom;
    std::unique_ptr<TableLayout> tableLayout;
    int barButtonMode = kButtonColumn;
    int reservedA = 0;
    int reservedB = 0;
    int cancelButtonStyle = 0;
    bool isCancelable = true;
    bool hasCancel = true;
    bool isExtraButtonVisible = false;
    bool isClosing = false;
    bool isClosed = false;
    bool isKeyboardAnimating = false;
    int keyboardAvoidance = kAvoidanceOff;
    bool isKeyboardShown = false;
    Component* editingControl = nullptr;
    Rectangle keyboardFrame;
    TableModalBarAnimation* keyboardAnimation = nullptr;
    bool isTableStatePending = false;
    Vector savedContentOffset;
    Vector savedContentSize;
    Rectangle placementRect = Rectangle::infinite();
    bool isKeyboardAnimationPending = false;
    Weak<Component> tableFrame;
    bool isButtonsStackedFromTop = false;
    bool isKeepPositionOffset = false;
    Vector positionOffset;
};

}  // namespace brelo

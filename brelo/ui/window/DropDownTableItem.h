#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/window/AbsWindowEventListener.h"
#include "brelo/ui/window/DropDownEntry.h"
#include "brelo/ui/window/TablePopupWindowEventListener.h"

namespace brelo {

class DropDownButton;
class DropDownTableItemEventListener;
class Label;
class TablePopupWindow;
class View;

// A settings row choosing one value from a list: an optional title and a drop-down button
// showing the current choice; a tap on the button opens the list in a popup beside it.
class DropDownTableItem : public TableItem,
                          public ButtonBaseEventListener,
                          public TablePopupWindowEventListener,
                          public AbsWindowEventListener {
public:
    static constexpr int32_t kButtonIconSpriteId = 13;
    static constexpr int32_t kPopupWindowId = 1000;
    static constexpr int kPopupArrowDirection = 1;
    static constexpr int kPopupOpenAnimation = 2;
    static constexpr int kThemePopupTableColor = 200025;
    static constexpr float kGroupRowHeight = 20.0f;
    static constexpr float kMenuRowHeight = 35.0f;
    static constexpr float kMenuIndent = 10.0f;
    static constexpr float kTitleGap = 5.0f;
    static constexpr float kTitleLineFactor = 1.2f;

    DropDownTableItem(int32_t id, View* view, float buttonWidth, float buttonHeight, float itemWidth,
                      float itemHeight, float popupWidth, DropDownTableItemEventListener* listener);
    // The button tells buttonListener of its taps; the row opens no list of its own.
    DropDownTableItem(int32_t id, bool isLabelOnTop, const String& title, float fontSize, View* view,
                      float buttonWidth, float buttonHeight, float itemWidth, float itemHeight, float popupWidth,
                      ButtonBaseEventListener* buttonListener);
    DropDownTableItem(int32_t id, bool isLabelOnTop, const String& title, float fontSize, View* view,
                      float buttonWidth, float buttonHeight, float itemWidth, float itemHeight, float popupWidth,
                      DropDownTableItemEventListener* listener);
    ~DropDownTableItem() override;

    virtual bool getIsDisplaySelectedIcon() const { return isDisplaySelectedIcon; }
    virtual void setIsDisplaySelectedIcon(bool value) { isDisplaySelectedIcon = value; }
    virtual bool getIsAlternativePopupFrame() const { return isAlternativePopupFrame; }
    virtual void setIsAlternativePopupFrame(bool value) { isAlternativePopupFrame = value; }
    // Neither keeps nor changes the choice or the button's text.
    virtual void setEntries(std::vector<DropDownEntry> value);
    // Entry i gets id i.
    virtual void setEntries(const std::vector<String>& texts);
    // The button keeps its last text.
    virtual void clearEntries();
    virtual void addEntry(const DropDownEntry& entry);
    virtual void setEntry(int id, const String& text);
    // An index outside the list changes nothing.
    virtual void setSelectedIndex(int index);
    virtual void setSelectedItemId(int id);
    virtual int getSelectedIndex() const { return selectedIndex; }
    // −1 without a choice.
    virtual int getSelectedItemId() const;

    void setEventListener(DropDownTableItemEventListener* listener) { eventListener = listener; }
    DropDownTableItemEventListener* getEventListener() const { return eventListener; }
    void setTitle(const String& text);
    void setHorizontalInset(float value);
    void setIsDisplaySelectedIconInList(bool value) { isDisplaySelectedIconInList = value; }
    void setIsButtonLargeCorner(bool value);
    int32_t getPopupCloseMode() const { return popupCloseMode; }
    // Closes the open popup at once, without animation; its memory goes on the next
    // main-thread turn.
    void closePopup();

    bool getIsLabelOnTop() const { return isLabelOnTop; }
    Label* getTitleLabel() const { return titleLabel; }
    DropDownButton* getDropDownButton() const { return dropDownButton; }
    const std::vector<DropDownEntry>& getEntries() const { return entries; }
    TablePopupWindow* getPopup() const { return popup; }
    float getPopupWidth() const { return popupWidth; }

    void layoutSubComponents() override;
    void setIsEnabled(bool value) override;
    void clearEventListeners() override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    void onTablePopupWindowItemTap(TablePopupWindow* window, TableItem* item, const Vector& position) override;
    void onWindowStartOpening(AbsWindow* window) override;
    void onWindowStartClosing(AbsWindow* window) override;
    void onWindowFinishClosing(AbsWindow* window) override;

private:
    DropDownTableItem(int32_t id, float itemWidth, float itemHeight, View* view, float popupWidth);
    void createButton(int32_t id, float width, float height, ButtonBaseEventListener* listener);
    void createTitle(const String& title, float fontSize, float itemWidth);
    int indexOfId(int id) const;

    bool isLabelOnTop = false;
    Label* titleLabel = nullptr;
    DropDownButton* dropDownButton = nullptr;
    std::vector<DropDownEntry> entries;
    DropDownTableItemEventListener* eventListener = nullptr;
    int32_t selectedIndex = -1;
    TablePopupWindow* popup = nullptr;
    int32_t popupCloseMode = 1;
    View* view = nullptr;
    bool isDisplaySelectedIcon = false;
    bool isAlternativePopupFrame = false;
    float horizontalInset = 0.0f;
    float popupWidth = 0.0f;
    bool isDisplaySelectedIconInList = false;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class BarButton;
class BarItem;
class ScrollableControl;
class TabBarEventListener;
class Toolbar;

// A strip of tabs, each a button with an image and an optional text, of which one or none
// is selected and drawn in the selected colour; it scrolls when the tabs do not fit and can
// run vertically. Every item's id is its index. Main thread only.
class TabBar : public Control, public ButtonBaseEventListener {
public:
    static constexpr int kKindTab = 0;
    static constexpr int kKindSpace = 1;
    static constexpr int kKindFlexibleSpace = 2;
    static constexpr int kDefaultMaxVisibleTabCount = 5;
    static constexpr int kThemeTextColor = 200001;
    static constexpr int kThemeSelectedTextColor = 200010;

    explicit TabBar(bool isPagingEnabled);
    ~TabBar() override;

    virtual TabBarEventListener* getTabBarEventListener() const { return listener; }
    virtual void setTabBarEventListener(TabBarEventListener* value) { listener = value; }
    virtual int getItemCount() const;
    virtual Weak<BarButton> addTab(const String& text, int32_t imageSpriteId, int32_t pressedOverlaySpriteId,
                                   float imageScale);
    virtual void addSpace();
    virtual void addFlexibleSpace();
    virtual int getItemKind(int index) const;
    virtual bool isTab(int index) const { return getItemKind(index) == kKindTab && index >= 0 && index < getItemCount(); }
    virtual bool isSpace(int index) const { return getItemKind(index) == kKindSpace; }
    virtual bool isFlexibleSpace(int index) const { return getItemKind(index) == kKindFlexibleSpace; }
    virtual String getTabText(int index) const;
    virtual void setTabText(int index, const String& text);
    virtual int32_t getTabImageSpriteId(int index) const;
    virtual void setTabImageSpriteId(int index, int32_t spriteId);
    virtual int32_t getTabPressedOverlaySprite(int index) const;
    virtual void setTabPressedOverlaySprite(int index, int32_t spriteId);
    virtual float getTabImageScale(int index) const;
    virtual void setTabImageScale(int index, float scale);
    virtual bool getIsItemSelectable(int index) const;
    virtual std::unique_ptr<BarItem> removeItemAt(int index);
    virtual void removeAllItems();
    virtual int getSelectedIndex() const { return selectedIndex; }
    virtual void setSelectedIndex(int index, bool animated, bool notify);
    virtual void scrollToSelectedTab(bool animated, bool centre);
    virtual int getMaxVisibleTabCount() const { return maxVisibleTabCount; }
    virtual void setMaxVisibleTabCount(int count);
    virtual float getTextSize() const { return textSize; }
    virtual void setTextSize(float value);
    virtual String getFontName() const { return fontName; }
    virtual void setFontName(const String& value);
    virtual Color getTextColor() const { return textColor; }
    virtual void setTextColor(const Color& value);
    virtual Color getSelectedTextColor() const { return selectedTextColor; }
    virtual void setSelectedTextColor(const Color& value);
    virtual Color getHighlightedTextColor() const { return highlightedTextColor; }
    virtual void setHighlightedTextColor(const Color& value);

    void setFixedTabWidth(float width);
    float getFixedTabWidth() const { return fixedTabWidth; }
    void setIsVertical(bool value);
    bool getIsVertical() const { return isVertical; }
    BarItem* getItem(int index) const;
    void applyScrollThemeMetric();
    ScrollableControl* getScrollControl() const { return scrollControl; }
    Toolbar* getToolbar() const { return toolbar; }

    void layoutSubComponents() override;
    void clearEventListeners() override { listener = nullptr; }
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    void onButtonLongPress(ButtonBase* button, const PointerPosition& position) override;

private:
    BarButton* getTab(int index) const;
    void addSpacer(int kind);
    void selectTappedTab(ButtonBase* button);

    TabBarEventListener* listener = nullptr;
    ScrollableControl* scrollControl = nullptr;
    Toolbar* toolbar = nullptr;
    int selectedIndex = -1;
    int maxVisibleTabCount = kDefaultMaxVisibleTabCount;
    float textSize;
    String fontName;
    Color textColor;
    Color selectedTextColor;
    Color highlightedTextColor;
    std::vector<int32_t> itemImageIds;
    std::vector<bool> itemSelectable;
    bool isVertical = false;
    float fixedTabWidth = 0.0f;
};

}  // namespace brelo

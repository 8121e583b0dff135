#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Weak.h"
#include "brelo/ui/toolbar/BarBase.h"

namespace brelo {

class BarItem;
class Sprite;
class ToolbarItemLayoutObserver;

// A strip of bar items placed one after the other, wrapped into further rows (or columns
// when vertical) where they do not fit. Flexible spaces share the room the other items of
// their row leave; a three-part background may be drawn behind the items.
class Toolbar : public BarBase {
public:
    Toolbar();
    explicit Toolbar(int32_t id);
    Toolbar(int32_t id, float x, float y, float width, float height);
    Toolbar(float x, float y, float width, float height);
    ~Toolbar() override;

    // The bar takes the item and lays out at once; a null item changes nothing.
    Weak<BarItem> addBarItem(std::unique_ptr<BarItem> item);
    // An index at or beyond the count appends.
    Weak<BarItem> insertBarItem(int index, std::unique_ptr<BarItem> item);
    int getBarItemCount() const { return static_cast<int>(items.size()); }
    // Null outside the list.
    BarItem* getBarItem(int index) const;
    // The first item whose component id is the id, else null.
    BarItem* getBarItemById(int32_t id) const;
    // -1 when absent.
    int getBarItemIndex(const BarItem* item) const;

    virtual void layoutItemsInRows();
    virtual void layoutItemsInColumns();

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void drawContent() override;
    void clearEventListeners() override { itemLayoutObserver = nullptr; }
    void layoutBarItems() override;

    // Background ends keep their own width and stretch to the bar's height; the centre fills
    // what lies between them. -1 leaves a part out.
    void setBackgroundSprites(int32_t leftId, int32_t centreId, int32_t rightId);
    Sprite* getLeftSprite() const { return leftSprite.get(); }
    Sprite* getCentreSprite() const { return centreSprite.get(); }
    Sprite* getRightSprite() const { return rightSprite.get(); }
    // Not owned; forgotten by clearEventListeners.
    void setItemLayoutObserver(ToolbarItemLayoutObserver* observer) { itemLayoutObserver = observer; }
    ToolbarItemLayoutObserver* getItemLayoutObserver() const { return itemLayoutObserver; }
    int getRowSpacing() const { return rowSpacing; }
    void setRowSpacing(int spacing);
    bool getIsVertical() const { return isVertical; }
    void setIsVertical(bool vertical);

private:
    void layoutItemsAlong(bool vertical);
    std::unique_ptr<Sprite> makeBackgroundSprite(int32_t spriteId) const;

    std::unique_ptr<Sprite> leftSprite;
    std::unique_ptr<Sprite> centreSprite;
    std::unique_ptr<Sprite> rightSprite;
    ToolbarItemLayoutObserver* itemLayoutObserver = nullptr;
    int rowSpacing = 0;
    bool isVertical = false;
};

}  // namespace brelo

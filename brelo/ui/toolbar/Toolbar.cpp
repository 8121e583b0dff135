#include "brelo/ui/toolbar/Toolbar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/sprite/Sprite.h"
#include "brelo/ui/toolbar/BarItem.h"
#include "brelo/ui/toolbar/ToolbarItemLayoutObserver.h"

namespace brelo {

namespace {

// One row (or column) of the flow layout as the measuring pass sees it: "across" is the
// extent of the largest item across the flow, "along" the sum of the item extents along it.
struct ToolbarLine {
    float across = 0.0f;
    float along = 0.0f;
    int flexibleGroups = 0;
    int itemCount = 0;
};

float toolbarAlong(const Component& item, bool vertical) { return vertical ? item.getHeight() : item.getWidth(); }

float toolbarAcross(const Component& item, bool vertical) { return vertical ? item.getWidth() : item.getHeight(); }

bool isToolbarFlexibleSpace(const BarItem* item) { return item->getItemKind() == BarItemKind::FlexibleSpace; }

}  // namespace

Toolbar::Toolbar() = default;

Toolbar::Toolbar(int32_t id) : BarBase(id) {}

Toolbar::Toolbar(int32_t id, float x, float y, float width, float height) : BarBase(id, x, y, width, height) {}

Toolbar::Toolbar(float x, float y, float width, float height) : BarBase(x, y, width, height) {}

Toolbar::~Toolbar() = default;

Weak<BarItem> Toolbar::addBarItem(std::unique_ptr<BarItem> item) {
    if (!item) {
        return {};
    }
    BarItem* added = item.get();
    getItemContainer()->addChild(std::move(item));
    items.push_back(added);
    layoutBarItems();
    return added->getWeak<BarItem>();
}

Weak<BarItem> Toolbar::insertBarItem(int index, std::unique_ptr<BarItem> item) {
    if (!item) {
        return {};
    }
    // The list and the container agree on the place: both append past their ends.
    const int at = std::max(index, 0);
    BarItem* inserted = item.get();
    getItemContainer()->insertChild(at, std::move(item));
    if (at >= static_cast<int>(items.size())) {
        items.push_back(inserted);
    } else {
        items.insert(items.begin() + at, inserted);
    }
    layoutBarItems();
    return inserted->getWeak<BarItem>();
}

BarItem* Toolbar::getBarItem(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return nullptr;
    }
    return items[static_cast<size_t>(index)];
}

BarItem* Toolbar::getBarItemById(int32_t id) const {
    for (BarItem* item : items) {
        if (item->getTag() == id) {
            return item;
        }
    }
    return nullptr;
}

int Toolbar::getBarItemIndex(const BarItem* item) const {
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void Toolbar::layoutBarItems() {
    if (itemLayoutObserver != nullptr) {
        itemLayoutObserver->onToolbarItemLayout(getTag());
    }
    if (isVertical) {
        layoutItemsInColumns();
    } else {
        layoutItemsInRows();
    }
}

void Toolbar::layoutItemsInRows() { layoutItemsAlong(false); }

void Toolbar::layoutItemsInColumns() { layoutItemsAlong(true); }

void Toolbar::layoutItemsAlong(bool vertical) {
    const float limit = vertical ? getContentHeight() : getContentWidth();

    // Measuring: an item that does not fit closes its line, even an empty one.
    std::vector<ToolbarLine> lines;
    ToolbarLine current;
    bool previousFlexible = false;
    for (BarItem* item : items) {
        if (isToolbarFlexibleSpace(item)) {
            ++current.itemCount;
            if (!previousFlexible) {
                ++current.flexibleGroups;
            }
            previousFlexible = true;
            continue;
        }
        const float along = toolbarAlong(*item, vertical);
        if (current.along + along > limit) {
            lines.push_back(current);
            current = ToolbarLine();
        }
        current.along += along;
        current.across = std::max(current.across, toolbarAcross(*item, vertical));
        ++current.itemCount;
        previousFlexible = false;
    }
    if (current.itemCount > 0) {
        lines.push_back(current);
    }
    if (lines.empty()) {
        return;
    }

    // Placing.
    size_t line = 0;
    float along = 0.0f;
    float across = 0.0f;
    float freeRoom = std::max(0.0f, limit - lines[0].along);
    int groupsLeft = lines[0].flexibleGroups;
    previousFlexible = false;
    for (BarItem* item : items) {
        if (isToolbarFlexibleSpace(item)) {
            float extent = 0.0f;
            if (groupsLeft > 0) {
                if (!previousFlexible) {
                    extent = std::floor(freeRoom / static_cast<float>(groupsLeft));
                    --groupsLeft;
                    freeRoom -= extent;
                }
            } else {
                extent = std::floor(freeRoom);
            }
            const float lastAcross = lines.back().across;
            if (vertical) {
                item->setSize(lastAcross, extent, true);
            } else {
                item->setSize(extent, lastAcross, true);
            }
            previousFlexible = true;
        } else {
            // Measuring and placing see the same lines; the bound only guards the index.
            if (along + toolbarAlong(*item, vertical) > limit && line + 1 < lines.size()) {
                across += static_cast<float>(rowSpacing) + lines[line].across;
                ++line;
                along = 0.0f;
                freeRoom = std::max(0.0f, limit - lines[line].along);
                groupsLeft = lines[line].flexibleGroups;
            }
            previousFlexible = false;
        }
        const float centring = (lines[line].across - toolbarAcross(*item, vertical)) * 0.5f;
        if (vertical) {
            item->setPosition(across + centring, along, true);
        } else {
            item->setPosition(along, across + centring, true);
        }
        along += toolbarAlong(*item, vertical);
    }
}

void Toolbar::setView(ComponentView* view) {
    BarBase::setView(view);
    for (Sprite* sprite : {leftSprite.get(), centreSprite.get(), rightSprite.get()}) {
        if (sprite != nullptr) {
            sprite->setView(view);
        }
    }
}

void Toolbar::setAlpha(float value) {
    BarBase::setAlpha(value);
    for (Sprite* sprite : {leftSprite.get(), centreSprite.get(), rightSprite.get()}) {
        if (sprite != nullptr) {
            sprite->setAlpha(value);
        }
    }
}

void Toolbar::drawContent() {
    const float width = getWidth();
    const float height = getHeight();
    float leftEnd = 0.0f;
    float rightEnd = 0.0f;
    if (leftSprite) {
        leftEnd = std::trunc(leftSprite->getWidth());
        leftSprite->setHeight(height, false);
        leftSprite->setPosition(0.0f, 0.0f, false);
        leftSprite->drawWithCache();
    }
    if (rightSprite) {
        rightEnd = std::trunc(rightSprite->getWidth());
        rightSprite->setHeight(height, false);
        rightSprite->setPosition(width - rightEnd, 0.0f, false);
        rightSprite->drawWithCache();
    }
    if (centreSprite) {
        centreSprite->setSize(width - leftEnd - rightEnd, height, false);
        centreSprite->setPosition(leftEnd, 0.0f, false);
        centreSprite->drawWithCache();
    }
}

std::unique_ptr<Sprite> Toolbar::makeBackgroundSprite(int32_t spriteId) const {
    if (spriteId == Sprite::kNoSprite) {
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>(spriteId);
    sprite->setView(getView());
    sprite->setAlpha(getAlpha());
    return sprite;
}

void Toolbar::setBackgroundSprites(int32_t leftId, int32_t centreId, int32_t rightId) {
    leftSprite = makeBackgroundSprite(leftId);
    centreSprite = makeBackgroundSprite(centreId);
    rightSprite = makeBackgroundSprite(rightId);
}

void Toolbar::setRowSpacing(int spacing) {
    if (spacing != rowSpacing) {
        rowSpacing = spacing;
        setNeedsLayout(true);
    }
}

void Toolbar::setIsVertical(bool vertical) {
    if (vertical != isVertical) {
        isVertical = vertical;
        setNeedsLayout(true);
    }
}

}  // namespace brelo

#pragma once

#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Sprite;

// A picture centred across the row, never selected; the row is as high as the picture.
class SpriteTableItem : public TableItem {
public:
    SpriteTableItem(int32_t id, int32_t spriteId, float width);

    Sprite* getSprite() const { return sprite; }

    void layoutSubComponents() override;

private:
    Sprite* sprite = nullptr;
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/ui/control/Control.h"

namespace brelo {

// What an item is to the bar's layout. Only flexible spaces are special: a fixed space is
// an ordinary item of its own size.
enum class BarItemKind : int {
    Normal = 0,
    FixedSpace = -1,
    FlexibleSpace = -2,
};

// The base of everything that stands in a bar: a control with its kind.
class BarItem : public Control {
public:
    BarItem();
    explicit BarItem(int32_t id);
    BarItem(int32_t id, float x, float y, float width, float height);
    BarItem(float x, float y, float width, float height);
    explicit BarItem(BarItemKind kind);

    BarItemKind getItemKind() const { return itemKind; }

private:
    BarItemKind itemKind = BarItemKind::Normal;
};

}  // namespace brelo

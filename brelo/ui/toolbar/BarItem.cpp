#include "brelo/ui/toolbar/BarItem.h"

namespace brelo {

BarItem::BarItem() = default;

BarItem::BarItem(int32_t id) : Control(id) {}

BarItem::BarItem(int32_t id, float x, float y, float width, float height) : Control(id, x, y, width, height) {}

BarItem::BarItem(float x, float y, float width, float height) : Control(x, y, width, height) {}

BarItem::BarItem(BarItemKind kind) : itemKind(kind) {}

}  // namespace brelo

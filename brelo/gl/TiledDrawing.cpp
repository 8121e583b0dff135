#include "brelo/gl/TiledDrawing.h"

#include <algorithm>

#include "brelo/geometry/Vector.h"
#include "brelo/gl/GlState.h"

namespace brelo {

void drawInTiles(int32_t tileWidth, int32_t tileHeight, const Vector& from, const Vector& to,
                 std::function<void(const Vector* positions, const Vector* texCoords)> draw) {
    const float width = to.x - from.x;
    const float height = to.y - from.y;
    const int32_t columns = (static_cast<int32_t>(width) + tileWidth - 1) / tileWidth;
    const int32_t rows = (static_cast<int32_t>(height) + tileHeight - 1) / tileHeight;
    if (static_cast<int32_t>(width) < 1 || static_cast<int32_t>(height) < 1) {
        return;
    }
    const int32_t tiles = columns * rows;
    for (int32_t i = 0; i < tiles; ++i) {
        const float x0 = static_cast<float>((i % columns) * tileWidth);
        const float x1 = std::min(x0 + static_cast<float>(tileWidth), width);
        const float y0 = static_cast<float>((i / columns) * tileHeight);
        const float y1 = std::min(y0 + static_cast<float>(tileHeight), height);
        const Vector positions[4] = {{from.x + x0, from.y + y0},
                                     {from.x + x1, from.y + y0},
                                     {from.x + x0, from.y + y1},
                                     {from.x + x1, from.y + y1}};
        const Vector texCoords[4] = {{x0 / width, (height - y0) / height},
                                     {x1 / width, (height - y0) / height},
                                     {x0 / width, (height - y1) / height},
                                     {x1 / width, (height - y1) / height}};
        draw(positions, texCoords);
        GlState::getInstance()->finish();
    }
}

}  // namespace brelo

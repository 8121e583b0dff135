#pragma once

#include <cstdint>
#include <functional>

namespace brelo {

class Vector;

// Draws a large area tile by tile and waits for the GPU after each, so at most one tile
// of work is queued at a time. draw receives four positions and four texture coordinates
// in triangle-strip order, v counted from the bottom of the area.
void drawInTiles(int32_t tileWidth, int32_t tileHeight, const Vector& from, const Vector& to,
                 std::function<void(const Vector* positions, const Vector* texCoords)> draw);

}  // namespace brelo

#include <GLES2/gl2.h>

#include <functional>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "brelo/engine/Exception.h"
#include "brelo/gl/TiledDrawing.h"
#include "tests/brelo/gl/GlTestFixture.h"

namespace brelo::test {
namespace {

struct DrawnTile {
    Vector positions[4];
    Vector texCoords[4];
};

std::vector<DrawnTile> collectTiles(int32_t tileWidth, int32_t tileHeight, const Vector& from, const Vector& to) {
    std::vector<DrawnTile> tiles;
    drawInTiles(tileWidth, tileHeight, from, to, [&tiles](const Vector* positions, const Vector* texCoords) {
        DrawnTile tile;
        std::copy(positions, positions + 4, tile.positions);
        std::copy(texCoords, texCoords + 4, tile.texCoords);
        tiles.push_back(tile);
    });
    return tiles;
}

using TiledDrawingTest = GlTest;

TEST_F(TiledDrawingTest, AreaIsCutIntoTilesLeftToRightWithBottomUpCoordinates) {
    const std::vector<DrawnTile> tiles = collectTiles(1024, 1024, Vector(0.0f, 0.0f), Vector(2500.0f, 1000.0f));
    ASSERT_EQ(3u, tiles.size());
    EXPECT_EQ(Vector(0.0f, 0.0f), tiles[0].positions[0]);
    EXPECT_EQ(Vector(1024.0f, 1000.0f), tiles[0].positions[3]);
    EXPECT_EQ(Vector(2048.0f, 0.0f), tiles[2].positions[0]);
    EXPECT_EQ(Vector(2500.0f, 1000.0f), tiles[2].positions[3]);
    EXPECT_EQ(Vector(0.0f, 1.0f), tiles[0].texCoords[0]);
    EXPECT_FLOAT_EQ(0.4096f, tiles[0].texCoords[3].x);
    EXPECT_FLOAT_EQ(0.0f, tiles[0].texCoords[3].y);

    const std::vector<DrawnTile> offset = collectTiles(100, 100, Vector(10.0f, 20.0f), Vector(110.0f, 220.0f));
    ASSERT_EQ(2u, offset.size());
    EXPECT_EQ(Vector(10.0f, 120.0f), offset[1].positions[0]);
    EXPECT_FLOAT_EQ(0.5f, offset[1].texCoords[0].y);

    EXPECT_EQ(1u, collectTiles(1024, 1024, Vector(0.0f, 0.0f), Vector(1024.0f, 1024.0f)).size());
    EXPECT_TRUE(collectTiles(1024, 1024, Vector(10.0f, 20.0f), Vector(10.5f, 520.0f)).empty());
}

TEST_F(TiledDrawingTest, GlErrorAfterATileStopsTheRest) {
    int drawn = 0;
    EXPECT_THROW(drawInTiles(10, 10, Vector(0.0f, 0.0f), Vector(30.0f, 10.0f),
                             [&drawn](const Vector*, const Vector*) {
                                 ++drawn;
                                 glEnable(0x1234);
                             }),
                 Exception);
    EXPECT_EQ(1, drawn);
    EXPECT_THROW(drawInTiles(10, 10, Vector(0.0f, 0.0f), Vector(30.0f, 10.0f), nullptr), std::bad_function_call);
}

}  // namespace
}  // namespace brelo::test

#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "veskpaint/layer/SelectionLayer.h"

namespace veskpaint::test {
namespace {

using brelo::Vector;

// A unit edge between two lattice corners, in the outline's coordinates, the lower end first.
using Edge = std::tuple<int, int, int, int>;

Edge edgeOf(const Vector& a, const Vector& b) {
    const int ax = static_cast<int>(a.x), ay = static_cast<int>(a.y);
    const int bx = static_cast<int>(b.x), by = static_cast<int>(b.y);
    return std::make_tuple(ax, ay, bx, by) < std::make_tuple(bx, by, ax, ay) ? Edge(ax, ay, bx, by)
                                                                             : Edge(bx, by, ax, ay);
}

Pixels maskOf(int width, int height, const std::vector<std::pair<int, int>>& selected) {
    Pixels out(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 3; i < out.size(); i += 4) {
        out[i] = 0;
    }
    for (const auto& [c, r] : selected) {
        out[(static_cast<size_t>(r) * width + c) * 4 + 3] = 200;
    }
    return out;
}

class SelectionOutlineTest : public LayerGlTest {
protected:
    SelectionLayer* selection(int width, int height) {
        makeManager(width, height);
        return manager->getSelectionLayer();
    }

    // Every edge between a selected and an unselected pixel (outside counts as unselected),
    // in outline coordinates: y up from the bottom of the layer.
    static std::multiset<Edge> boundaryEdges(const Pixels& mask, int width, int height) {
        auto on = [&](int c, int r) {
            return c >= 0 && r >= 0 && c < width && r < height &&
                   mask[(static_cast<size_t>(r) * width + c) * 4 + 3] != 0;
        };
        std::multiset<Edge> out;
        for (int r = 0; r <= height; ++r) {
            for (int c = 0; c <= width; ++c) {
                // The horizontal edge above pixel (c, r) and the vertical edge left of it.
                if (c < width && on(c, r - 1) != on(c, r)) {
                    out.insert(edgeOf(Vector(c, height - r), Vector(c + 1, height - r)));
                }
                if (r < height && on(c - 1, r) != on(c, r)) {
                    out.insert(edgeOf(Vector(c, height - r), Vector(c, height - r - 1)));
                }
            }
        }
        return out;
    }

    static std::multiset<Edge> tracedEdges(const SelectionLayer::Outline& outline) {
        std::multiset<Edge> out;
        for (const auto& polyline : outline) {
            for (size_t i = 1; i < polyline.size(); ++i) {
                out.insert(edgeOf(polyline[i - 1], polyline[i]));
            }
        }
        return out;
    }
};

TEST_F(SelectionOutlineTest, ShapesTraceTheirOutlines) {
    struct Case {
        const char* name;
        int width;
        int height;
        std::vector<std::pair<int, int>> selected;
        size_t outlines;
        std::vector<size_t> smoothedSizes;
    };
    const std::vector<Case> cases = {
        {"single pixel", 4, 3, {{1, 1}}, 1, {5}},
        {"rectangle", 6, 5, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}, 1, {5}},
        {"ring with a hole", 5, 5, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}, 2, {5, 5}},
        {"corner touch", 4, 4, {{1, 1}, {2, 2}}, 1, {9}},
        {"empty", 3, 3, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionLayer* layer = selection(c.width, c.height);
        const Pixels mask = maskOf(c.width, c.height, c.selected);
        layer->writePixelsTopDown(mask.data());
        layer->createSelectionPolylines(nullptr);
        ASSERT_EQ(layer->getOutline().size(), c.outlines);
        ASSERT_EQ(layer->getSmoothedOutline().size(), c.smoothedSizes.size());
        for (size_t i = 0; i < c.smoothedSizes.size(); ++i) {
            EXPECT_EQ(layer->getSmoothedOutline()[i].size(), c.smoothedSizes[i]);
            EXPECT_EQ(layer->getOutline()[i].front(), layer->getOutline()[i].back());
        }
        EXPECT_EQ(tracedEdges(layer->getOutline()), boundaryEdges(mask, c.width, c.height));
        EXPECT_EQ(layer->getIsAllClear(), c.outlines == 0);
    }
    // A single pixel: its four corners, clockwise on the screen, the first again at the end.
    SelectionLayer* single = selection(4, 3);
    const Pixels one = maskOf(4, 3, {{1, 1}});
    single->createSelectionPolylines(one.data());
    const std::vector<Vector> expected = {Vector(1, 2), Vector(2, 2), Vector(2, 1), Vector(1, 1), Vector(1, 2)};
    EXPECT_EQ(single->getOutline()[0], expected);
    single->setDashScale(3.0f);
    single->createSelectionTextureCoordinates();
    EXPECT_FLOAT_EQ(single->getOutlineDashCoordinates()[0][4].x, 4 * 3.0f / 30.0f);
    // Corner touch: the shared corner is passed twice.
    SelectionLayer* touch = selection(4, 4);
    const Pixels diagonal = maskOf(4, 4, {{1, 1}, {2, 2}});
    touch->createSelectionPolylines(diagonal.data());
    int shared = 0;
    for (const Vector& p : touch->getOutline()[0]) {
        shared += p == Vector(2, 2) ? 1 : 0;
    }
    EXPECT_EQ(shared, 2);
}

TEST_F(SelectionOutlineTest, EveryBoundaryEdgeLiesOnExactlyOneOutline) {
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const int width = std::uniform_int_distribution<int>(1, 24)(random);
        const int height = std::uniform_int_distribution<int>(1, 18)(random);
        const int density = std::uniform_int_distribution<int>(1, 9)(random);
        std::vector<std::pair<int, int>> selected;
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                if (std::uniform_int_distribution<int>(0, 9)(random) < density) {
                    selected.emplace_back(c, r);
                }
            }
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << width << " x " << height);
        SelectionLayer* layer = selection(width, height);
        const Pixels mask = maskOf(width, height, selected);
        layer->createSelectionPolylines(mask.data());
        ASSERT_EQ(tracedEdges(layer->getOutline()), boundaryEdges(mask, width, height));
        for (const auto& polyline : layer->getOutline()) {
            ASSERT_EQ(polyline.front(), polyline.back());
        }
    }
}

TEST_F(SelectionOutlineTest, MoreThan2000OutlinesAreKeptButNotDrawn) {
    // 2001 isolated pixels on a checkerboard of every other row and column.
    const int width = 2 * 41;
    const int height = 2 * 49;
    std::vector<std::pair<int, int>> selected;
    for (int r = 0; r < height && selected.size() < 2001; r += 2) {
        for (int c = 0; c < width && selected.size() < 2001; c += 2) {
            selected.emplace_back(c, r);
        }
    }
    SelectionLayer* layer = selection(width, height);
    const Pixels mask = maskOf(width, height, selected);
    layer->writePixelsTopDown(mask.data());
    EXPECT_FALSE(layer->updateSelectionPolylines(true));
    EXPECT_EQ(layer->getOutline().size(), 2001u);
    EXPECT_FALSE(layer->isOutlineDrawable());
    // One pixel fewer is drawn.
    selected.pop_back();
    const Pixels fewer = maskOf(width, height, selected);
    layer->writePixelsTopDown(fewer.data());
    EXPECT_TRUE(layer->updateSelectionPolylines(true));
}

TEST_F(SelectionOutlineTest, MirroringMovesTheOutlineWithoutTracing) {
    SelectionLayer* layer = selection(6, 4);
    const Pixels mask = maskOf(6, 4, {{0, 0}, {1, 0}, {0, 1}});
    layer->writePixelsTopDown(mask.data());
    layer->createSelectionPolylines(nullptr);
    layer->invertHorizontal();
    const Pixels mirrored = maskOf(6, 4, {{5, 0}, {4, 0}, {5, 1}});
    EXPECT_EQ(tracedEdges(layer->getOutline()), boundaryEdges(mirrored, 6, 4));
    EXPECT_EQ(layer->readPixelsTopDown(), mirrored);
    layer->fillMask(90);
    const Pixels filled = layer->readPixelsTopDown();
    EXPECT_EQ(filled[0], 255);
    EXPECT_EQ(filled[3], 90);
}

}  // namespace
}  // namespace veskpaint::test

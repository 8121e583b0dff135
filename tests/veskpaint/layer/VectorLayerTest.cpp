#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "brelo/engine/Exception.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/layer/VectorLayer.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 40;
constexpr int32_t kH = 48;

// A rectangle of one colour that replaces what lies under it: stacking shows in every pixel.
class BoxShape : public VectorShape {
public:
    BoxShape(int32_t id, int32_t group, brelo::Rectangle box, brelo::Color colour)
        : id(id), group(group), box(box), colour(colour) {}
    int32_t getShapeId() const override { return id; }
    int32_t getComposingGroupId() const override { return group; }
    brelo::Rectangle getRecordBounds() const override { return box; }
    brelo::Rectangle getDrawingBoundingBox() const override { return box; }
    bool needsRedraw() const override { return false; }
    void draw(Layer* target) override {
        ++draws;
        target->fillColor(box, colour);
    }
    static inline int draws = 0;

    int32_t id;
    int32_t group;
    brelo::Rectangle box;
    brelo::Color colour;
};

class VectorLayerTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        makeManager(kW, kH);
        LayerSubChunk record;
        record.LayerID = manager->takeNextLayerId();
        record.setKindShape();
        auto made = manager->createLayer(record, manager->getCanvasSize(), 1.0f, true, false);
        layer = dynamic_cast<VectorLayer*>(made.get());
        manager->getCanvasLayer()->appendChild(std::move(made));
    }

    std::vector<int32_t> ids() const {
        std::vector<int32_t> out;
        for (const auto& shape : layer->getShapes()) {
            out.push_back(shape->getShapeId());
        }
        return out;
    }
    VectorLayer::GroupMap groups() const {
        VectorLayer::GroupMap out;
        for (const auto& shape : layer->getShapes()) {
            out[shape->getShapeId()] = shape->getComposingGroupId();
        }
        return out;
    }

    VectorLayer* layer = nullptr;
};

TEST_F(VectorLayerTest, PartialRedrawEqualsAFullRedrawAfterRandomEdits) {
    ASSERT_NE(layer, nullptr);
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        layer->setShapes({});
        layer->redrawAllShapes();
        int32_t nextId = 0;
        int partialSteps = 0;
        auto randomBox = [&] {
            const float x = static_cast<float>(random() % (kW - 4));
            const float y = static_cast<float>(random() % (kH - 4));
            return brelo::Rectangle(x, y, static_cast<float>(1 + random() % 14), static_cast<float>(1 + random() % 14));
        };
        auto randomColour = [&] {
            return brelo::Color(static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                static_cast<uint8_t>(random()), 255);
        };
        for (int step = 0; step < 40; ++step) {
            const std::vector<int32_t> formerIds = ids();
            const VectorLayer::GroupMap formerGroups = groups();
            std::vector<const VectorShape*> changed;
            brelo::Rectangle area;
            const size_t count = layer->getShapes().size();
            const uint32_t op = count < 3 ? 0 : random() % 4;
            if (op == 0) {
                // Shapes of one composing group are drawn as one whatever their order, which
                // these boxes are not: they stay ungrouped.
                auto shape = std::make_unique<BoxShape>(nextId++, -1, randomBox(), randomColour());
                changed.push_back(shape.get());
                layer->addShape(std::move(shape));
            } else if (op == 1) {
                const int32_t id = layer->getShapes()[random() % count]->getShapeId();
                std::unique_ptr<VectorShape> gone = layer->removeShape(id);
                area = gone->getDrawingBoundingBox();
            } else if (op == 2) {
                auto* shape = static_cast<BoxShape*>(layer->getShapes()[random() % count].get());
                area = shape->box;
                shape->box = randomBox();
                shape->colour = randomColour();
                changed.push_back(shape);
            } else {
                const int32_t id = layer->getShapes()[random() % count]->getShapeId();
                layer->moveShape(id, random() % count);
            }
            BoxShape::draws = 0;
            layer->redrawChangedShapes(changed, area, formerIds, formerGroups);
            if (BoxShape::draws < static_cast<int>(layer->getShapes().size())) {
                ++partialSteps;
            }
            const Pixels partial = layer->readPixelsTopDown();
            layer->redrawAllShapes();
            ASSERT_EQ(partial, layer->readPixelsTopDown()) << "seed " << seed << " step " << step << " op " << op;
        }
        // Most edits touch a small part of the layer and draw only the shapes there.
        EXPECT_GT(partialSteps, 10) << "seed " << seed;
    }
}

TEST_F(VectorLayerTest, StackingQuestionsNeedEveryShapeInTheFormerGroups) {
    layer->addShape(std::make_unique<BoxShape>(1, -1, brelo::Rectangle(0, 0, 10, 10), brelo::Color(1, 2, 3, 255)));
    layer->addShape(std::make_unique<BoxShape>(2, -1, brelo::Rectangle(5, 5, 10, 10), brelo::Color(4, 5, 6, 255)));
    const VectorLayer::ShapeSet none;
    // Shape 2 was below shape 1 and is now above it: their overlap is redrawn.
    brelo::Rectangle area;
    EXPECT_TRUE(layer->isStackingChangedAbove(0, none, {2, 1}, {{1, -1}, {2, -1}}, &area));
    EXPECT_EQ(area.x, 5.0f);
    EXPECT_EQ(area.width, 5.0f);
    EXPECT_FALSE(layer->isStackingChangedAbove(0, none, {1, 2}, {{1, -1}, {2, -1}}, nullptr));
    EXPECT_FALSE(layer->isStackingChangedAbove(5, none, {1, 2}, {{1, -1}, {2, -1}}, nullptr));
    try {
        layer->isStackingChangedAbove(0, none, {1, 2}, {{2, -1}}, nullptr);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), VectorLayer::kMissingGroupCode);
    }
}

}  // namespace
}  // namespace veskpaint::test

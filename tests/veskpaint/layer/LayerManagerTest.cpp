#include <cstring>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Framebuffer.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "veskpaint/layer/LayerManagerListener.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/layer/WorkingLayerScope.h"

namespace veskpaint::test {
namespace {

using brelo::Color;
using brelo::Rectangle;
using brelo::Vector;

constexpr int32_t kSide = 16;

class RecordingListener : public LayerManagerListener {
public:
    void onCurrentLayerChanged(Layer* previous, Layer* current) override { changes.emplace_back(previous, current); }
    void onLayerReplaced(Layer* old, Layer* replacement) override { replaced.emplace_back(old, replacement); }
    std::vector<std::pair<Layer*, Layer*>> changes;
    std::vector<std::pair<Layer*, Layer*>> replaced;
};

Pixels filled(int32_t x0, int32_t x1, const Color& color) {
    Pixels p(static_cast<size_t>(kSide) * kSide * 4, 0);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            std::memcpy(&p[static_cast<size_t>(y * kSide + x) * 4], &color, 4);
        }
    }
    return p;
}

class LayerManagerTest : public LayerGlTest {
protected:
    void TearDown() override {
        if (manager != nullptr) {
            manager->removeListener(&listener);
        }
        LayerGlTest::TearDown();
    }

    std::vector<int32_t> ids(const std::vector<Layer*>& layers) {
        std::vector<int32_t> out;
        for (Layer* l : layers) {
            out.push_back(l->isFolder() && static_cast<LayerFolder*>(l)->getIsImplicit() ? -100 : l->getLayerId());
        }
        return out;
    }

    RecordingListener listener;
};

TEST_F(LayerManagerTest, InitializationAndSpecialLayers) {
    LayerManager empty;
    try {
        empty.initialize(0.0f, 0.0f);
        FAIL() << "a canvas of size (0,0) was made";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), LayerManager::kInvalidSizeCode);
        EXPECT_EQ(e.getMessage(), brelo::String(U"Invalid layer manager size: (0,0)"));
    }
    makeManager(kSide, 8);
    EXPECT_EQ(manager->getCanvasLayer()->getLayerId(), Layer::kCanvasLayerId);
    EXPECT_EQ(manager->getLayerById(-2), nullptr) << "looking up makes no layer";
    Layer* drawing = manager->getDrawingLayer();
    EXPECT_EQ(drawing->getLayerId(), Layer::kDrawingLayerId);
    EXPECT_EQ(manager->getLayerById(-2), drawing);
    EXPECT_EQ(manager->getSelectionLayer()->getAlpha(), 0.5f);
    EXPECT_FALSE(manager->getTemporaryLayer()->getIsVisible());
    EXPECT_EQ(manager->getLayerById(-11), nullptr);
    EXPECT_EQ(manager->getSize(true), Vector(8.0f, kSide));
    // A drawing layer of the canvas size stays; a discarded one is made anew and reported.
    manager->addListener(&listener);
    EXPECT_EQ(manager->prepareDrawingLayer(true, false, false), drawing);
    Layer* fresh = manager->prepareDrawingLayer(true, false, true);
    EXPECT_NE(fresh, drawing);
    ASSERT_EQ(listener.replaced.size(), 1u);
    EXPECT_EQ(listener.replaced[0].second, fresh);
}

TEST_F(LayerManagerTest, WorkingLayersAreLentResetAndKeptTwoAtMost) {
    makeManager(kSide, kSide);
    {
        WorkingLayerScope a;
        WorkingLayerScope b;
        manager->getWorkingLayer(&a);
        manager->getWorkingLayer(&b);
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(a->getLayerId(), Layer::kDetachedLayerId);
        a->setAlpha(0.3f);
        a->setOperator(9);
        a->setIsAlphaLocked(true);
        Layer* first = a.get();
        a.release();
        a.release();
        WorkingLayerScope again;
        manager->getWorkingLayer(&again);
        EXPECT_EQ(again.get(), first) << "an idle layer is lent again";
        EXPECT_EQ(again->getAlpha(), 1.0f);
        EXPECT_EQ(again->getOperator(), 0);
        EXPECT_FALSE(again->getIsAlphaLocked());
        // The pool grows while every layer is lent.
        WorkingLayerScope c;
        WorkingLayerScope d;
        manager->getWorkingLayer(&c);
        manager->getWorkingLayer(&d);
        EXPECT_EQ(manager->getWorkingLayerPoolSize(), 4u);
    }
    EXPECT_EQ(manager->getWorkingLayerPoolSize(), 2u);
}

TEST_F(LayerManagerTest, RemovingALayerChoosesTheNextCurrentLayer) {
    struct Case {
        const char* name;
        int32_t current;
        int32_t removed;
        int32_t expected;
    };
    // Tree: 0, folder 1 [2, 3], 4; the index order is 0, 2, 3, 1, 4.
    for (const Case c : {Case{"the layer below", 4, 4, 1}, Case{"below a removed folder", 3, 1, 0},
                         Case{"above when nothing is below", 0, 0, 2}, Case{"an unrelated removal", 4, 0, 4}}) {
        SCOPED_TRACE(c.name);
        makeManager(kSide, kSide);
        manager->addListener(&listener);
        listener.changes.clear();
        LayerFolder* root = manager->getCanvasLayer();
        addLayer(root, {});
        LayerFolder* folder = addFolder(root);
        addLayer(folder, {});
        addLayer(folder, {});
        addLayer(root, {});
        manager->setCurrentLayer(manager->getLayerById(c.current), false);
        ASSERT_TRUE(manager->removeLayerById(c.removed));
        ASSERT_NE(manager->getCurrentLayer(), nullptr);
        EXPECT_EQ(manager->getCurrentLayer()->getLayerId(), c.expected);
        EXPECT_EQ(manager->getLayerById(c.removed), nullptr);
        ASSERT_FALSE(listener.changes.empty());
        manager->removeListener(&listener);
    }
    EXPECT_FALSE(manager->removeLayerById(-1));
    EXPECT_FALSE(manager->removeLayer(99));
}

TEST_F(LayerManagerTest, RegroupingPartitionsRunsAroundTheCurrentLayer) {
    struct Case {
        const char* name;
        std::vector<Rectangle> boxes;  // one layer each, bottom first
        std::vector<LayerOperator> operators;
        std::vector<bool> clipped;
        int32_t current;
        std::vector<int32_t> rawChildren;  // ids, -100 for an implicit folder
    };
    const Rectangle left(0, 0, 4, 4);
    const Rectangle right(10, 10, 4, 4);
    const std::vector<Case> cases = {
        {"current at the bottom, apart boxes above stay apart", {left, left, right}, {0, 0, 0}, {false, false, false},
         0, {0, 1, 2}},
        {"equal boxes above share a folder", {left, left, left}, {0, 0, 0}, {false, false, false}, 0, {0, -100}},
        {"one layer below is not grouped", {left, left, left, left}, {0, 0, 0, 0}, {false, false, false, false}, 1,
         {0, 1, -100}},
        {"a blended group above is one folder", {left, left, left, right}, {0, 1, 0, 0}, {false, false, true, true},
         0, {0, -100}},
        {"blends below go into one folder", {left, right, left, left}, {0, 2, 0, 0}, {false, false, false, false}, 3,
         {-100, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeManager(kSide, kSide);
        LayerFolder* root = manager->getCanvasLayer();
        std::vector<Layer*> layers;
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            Layer* l = addLayer(root, {});
            l->fillColor(c.boxes[i], Color(10, 20, 30, 255));
            l->setOperator(c.operators[i]);
            if (c.clipped[i]) {
                l->setIsClipping(true);
            }
            layers.push_back(l);
        }
        manager->setCurrentLayer(layers[static_cast<size_t>(c.current)], false);
        manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
        EXPECT_EQ(ids(root->getRawChildren()), c.rawChildren);
        EXPECT_EQ(root->getChildren().size(), c.boxes.size()) << "the user's tree looks through implicit folders";
    }
}

TEST_F(LayerManagerTest, OlderArtworksReadTheirBlendNumbersAsTheyWereDrawn) {
    makeManager(kSide, kSide);
    struct Case {
        int32_t version;
        LayerOperator given;
        LayerOperator drawn;
    };
    for (const Case c : {Case{1219, 37, 33}, Case{1220, 33, 37}, Case{1219, 33, 33}, Case{1399, 42, 23},
                         Case{1400, 23, 42}, Case{1399, 39, 30}, Case{1400, 30, 39}, Case{1400, 43, 43},
                         Case{1399, 5, 5}}) {
        manager->setArtVersion(c.version);
        EXPECT_EQ(manager->mapBlendTypeForVersion(c.given), c.drawn) << c.version << " " << c.given;
    }
    // The carrier is composed with the mapped blend and keeps it as its operator.
    manager->setArtVersion(1219);
    LayerFolder* root = manager->getCanvasLayer();
    Layer* target = addLayer(root, filled(0, kSide, Color(200, 100, 50, 255)));
    std::unique_ptr<Layer> carrier =
        manager->createDetachedLayer(Vector(kSide, kSide), 1.0f, filled(0, 8, Color(20, 180, 90, 200)).data(), true);
    std::unique_ptr<Layer> reference =
        manager->createDetachedLayer(Vector(kSide, kSide), 1.0f, filled(0, kSide, Color(200, 100, 50, 255)).data(), true);
    carrier->setAlpha(0.4f);
    manager->composeWithBlendType(false, false, false, nullptr, 37, target, target, carrier.get(), nullptr, nullptr);
    EXPECT_EQ(carrier->getOperator(), 33);
    EXPECT_EQ(carrier->getAlpha(), 1.0f);
    carrier->setOperator(0);
    carrier->composeToLayer(reference.get(), reference.get(), nullptr, false, 0, 33);
    EXPECT_EQ(target->readPixelsTopDown(), reference->readPixelsTopDown());
}

TEST_F(LayerManagerTest, TheFactoryMakesALayerOfTheRecordsKind) {
    makeManager(kSide, kSide);
    LayerSubChunk folderRecord;
    folderRecord.markAsFolder();
    folderRecord.LayerID = 40;
    std::unique_ptr<Layer> folder = manager->createLayer(folderRecord, Vector(kSide, kSide), 1.0f, true, false);
    EXPECT_TRUE(folder->isFolder());
    EXPECT_EQ(manager->getNextLayerId(), 41);
    LayerSubChunk shapeRecord;
    shapeRecord.Flag |= LayerSubChunk::kFlagShapeLayer;
    std::unique_ptr<Layer> vector = manager->createLayer(shapeRecord, Vector(kSide, kSide), 1.0f, true, false);
    EXPECT_TRUE(vector->isVectorLayer());
    EXPECT_TRUE(vector->hasVectorContent());
    // An adjustment record makes a layer without pixels of its own.
    LayerSubChunk adjustmentRecord;
    adjustmentRecord.Flag2 |= LayerSubChunk::kFlag2AdjustmentLayer;
    std::unique_ptr<Layer> adjustment = manager->createLayer(adjustmentRecord, Vector(kSide, kSide), 1.0f, true, false);
    EXPECT_TRUE(adjustment->isAdjustmentLayer());
    EXPECT_FALSE(adjustment->hasOwnPixels());
    EXPECT_FALSE(adjustment->hasFramebuffer());
    std::unique_ptr<Layer> solid = manager->createSolidColorLayer(Color(10, 200, 30, 255));
    EXPECT_EQ(solid->getLayerId(), Layer::kDetachedLayerId);
    const Pixels pixel = solid->readPixelsTopDown();
    EXPECT_EQ(pixel[1], 200);
}

TEST_F(LayerManagerTest, AddingCopyingAndMergingLayers) {
    makeManager(kSide, kSide);
    manager->setCanvasBackgroundColor(Color(255, 255, 255, 255));
    Layer* bottom = manager->addNewLayer(nullptr);
    bottom->writePixelsTopDown(filled(0, 10, Color(200, 0, 0, 255)).data());
    manager->setCurrentLayer(bottom, false);
    Layer* top = manager->addNewLayer(nullptr);
    top->writePixelsTopDown(filled(6, 16, Color(0, 0, 200, 128)).data());
    EXPECT_EQ(manager->getCanvasLayer()->getChildren(), (std::vector<Layer*>{bottom, top}));
    LayerFolder* folder = manager->addNewFolder(top);
    EXPECT_EQ(manager->getFolderIdList(), std::vector<int32_t>{folder->getLayerId()});
    EXPECT_EQ(manager->getLayerIdList(), (std::vector<int32_t>{bottom->getLayerId(), top->getLayerId()}));
    EXPECT_EQ(manager->getParentIdMap().at(top->getLayerId()), Layer::kCanvasLayerId);

    manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
    const Pixels before = readCanvas();
    Layer* copy = manager->copyLayer(top, top, false, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLayerSubChunk().SourceLayerID, top->getLayerId());
    EXPECT_EQ(copy->readPixelsTopDown(), top->readPixelsTopDown());
    ASSERT_TRUE(manager->removeLayerById(copy->getLayerId()));

    // Merging down keeps the picture.
    manager->setCurrentLayer(top, false);
    manager->removeLayerById(folder->getLayerId());
    manager->setCurrentLayer(top, false);
    ASSERT_TRUE(manager->composeLayerDown(nullptr, 0));
    EXPECT_EQ(manager->getCurrentLayer(), bottom);
    EXPECT_EQ(manager->getLayerCount(), 1);
    manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
    const Pixels after = readCanvas();
    for (size_t i = 0; i < after.size(); ++i) {
        ASSERT_NEAR(after[i], before[i], 1) << i;
    }
    EXPECT_FALSE(manager->composeLayerDown(bottom, 0)) << "nothing below";
}

}  // namespace
}  // namespace veskpaint::test

namespace veskpaint::test {
namespace {

TEST_F(LayerManagerTest, MainThreadTasksMakeReadAndClearLayers) {
    makeManager(8, 8);
    Layer* existing = addLayer(manager->getCanvasLayer(), {});
    manager->setCurrentLayer(existing, false);
    LayerManager::TaskParameter made;
    made.record.LayerID = 30;
    made.size = Vector(8, 8);
    manager->runTask(LayerManager::kTaskCreateLayer, &made);
    ASSERT_NE(made.layer, nullptr);
    EXPECT_EQ(made.layer->getLayerId(), 30);
    EXPECT_EQ(manager->getNextLayerId(), 31);

    auto* read = new LayerManager::TaskParameter();
    read->source = existing;
    manager->runTask(LayerManager::kTaskReadPixels, read);

    manager->addListener(&listener);
    manager->runTask(LayerManager::kTaskClearLayers, nullptr);
    EXPECT_EQ(manager->getCurrentLayer(), nullptr);
    EXPECT_EQ(manager->getLayerCount(), 0);
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].second, nullptr);
    manager->runTask(999, nullptr);
}

}  // namespace
}  // namespace veskpaint::test

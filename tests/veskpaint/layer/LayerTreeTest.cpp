#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"

namespace veskpaint {
namespace {

using brelo::Rectangle;
using brelo::Vector;

constexpr float kSide = 8.0f;

// A tree of layers without pixels or manager: records, links and predicates only.
class LayerTreeTest : public ::testing::Test {
protected:
    LayerFolder* root() { return canvas.get(); }

    static Layer* add(LayerFolder* folder, int32_t id) {
        auto layer = std::make_unique<Layer>(nullptr, id, kSide, kSide, 1.0f, false);
        Layer* raw = layer.get();
        folder->appendChild(std::move(layer));
        return raw;
    }

    static LayerFolder* addFolder(LayerFolder* folder, int32_t id) {
        auto child = std::make_unique<LayerFolder>(false, nullptr, id, Vector(kSide, kSide), 1.0f, false);
        LayerFolder* raw = child.get();
        folder->appendChild(std::move(child));
        return raw;
    }

    static LayerFolder* addImplicit(LayerFolder* folder) {
        auto child = std::make_unique<LayerFolder>(true, nullptr, 0, Vector(kSide, kSide), 1.0f, false);
        LayerFolder* raw = child.get();
        folder->appendChild(std::move(child));
        return raw;
    }

    std::unique_ptr<LayerFolder> canvas =
        std::make_unique<LayerFolder>(false, nullptr, Layer::kCanvasLayerId, Vector(kSide, kSide), 1.0f, false);
};

TEST_F(LayerTreeTest, ConstructionChecksTheSizeAndAppliesTheScale) {
    try {
        Layer layer(nullptr, 1, 0.0f, 0.0f, 1.0f, false);
        FAIL() << "a layer of size (0,0) was made";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), Layer::kInvalidSizeCode);
        EXPECT_EQ(e.getMessage(), brelo::String(U"Invalid layer size: (0,0)"));
    }
    EXPECT_NO_THROW(Layer(nullptr, 1, 0.0f, 5.0f, 1.0f, false));

    struct Case {
        float scale;
        float width;
        bool scaleBit;
    };
    for (const Case c : {Case{0.0f, 10.0f, false}, Case{-1.0f, 10.0f, false}, Case{2.0f, 20.0f, true},
                         Case{1.0f, 10.0f, false}}) {
        SCOPED_TRACE(c.scale);
        Layer layer(nullptr, 3, 10.0f, 6.0f, c.scale, false);
        EXPECT_EQ(layer.getWidth(), c.width);
        EXPECT_EQ(layer.getHeight(), c.width * 0.6f);
        EXPECT_EQ(layer.getScale(), c.scale);
        EXPECT_EQ((layer.getLayerSubChunk().Flag2 & 0x20) != 0, c.scaleBit);
        EXPECT_EQ(layer.getFirstColor(), brelo::Color(255, 255, 255, 255));
        EXPECT_EQ(layer.getSecondColor(), brelo::Color(255, 255, 255, 255));
        EXPECT_FALSE(layer.getIsChanged());
        EXPECT_EQ(layer.getChangedArea().state, Rectangle::kStateEmpty);
    }
}

TEST_F(LayerTreeTest, KindAndStateNamesFollowTheIdAndTheRecord) {
    struct Case {
        int32_t id;
        const char32_t* name;
    };
    for (const Case c : {Case{-5, U"CanvasLayer"}, Case{-4, U"TemporaryLayer"}, Case{-3, U"NormalLayer"},
                         Case{-2, U"DrawingLayer"}, Case{-1, U"SelectionLayer"}, Case{7, U"NormalLayer"}}) {
        Layer layer(nullptr, c.id, 1.0f, 1.0f, 1.0f, false);
        EXPECT_EQ(layer.getKindName(), brelo::String(c.name)) << c.id;
    }
    Layer drawing(nullptr, Layer::kDrawingLayerId, 1.0f, 1.0f, 1.0f, false);
    EXPECT_EQ(drawing.getStateName(3), brelo::String(U"DrawingLayer_Specific"));
    EXPECT_EQ(drawing.getStateName(9), brelo::String(U"InvisibleParent"));
    EXPECT_EQ(drawing.getStateName(13), brelo::String(U"InvisibleParentClippingIndirect"));
    EXPECT_EQ(drawing.getStateName(14), brelo::String(U"DrawingLayer"));

    struct KindCase {
        uint8_t flag;
        int32_t flag2;
        LayerKind kind;
        int32_t content;
    };
    for (const KindCase c : {KindCase{0x01, 0, LayerKind::Normal, 0}, KindCase{0x05, 0, LayerKind::Text, 0},
                             KindCase{0x15, 0, LayerKind::Text, 0}, KindCase{0x11, 0, LayerKind::Frame, 0},
                             KindCase{0x21, 0, LayerKind::Shape, 1}, KindCase{0x01, 0x100, LayerKind::Adjustment, 2}}) {
        Layer layer(nullptr, 1, 1.0f, 1.0f, 1.0f, false);
        layer.getRecord().Flag = c.flag;
        layer.getRecord().Flag2 = c.flag2;
        EXPECT_EQ(layer.getLayerKind(), c.kind) << static_cast<int>(c.flag);
        EXPECT_EQ(layer.getLayerContentType(), c.content) << static_cast<int>(c.flag);
    }
    LayerFolder folder(false, nullptr, 2, Vector(1.0f, 1.0f), 1.0f, false);
    EXPECT_EQ(folder.getLayerKind(), LayerKind::Folder);
    EXPECT_EQ(folder.getLayerContentType(), 3);
    folder.getRecord().Flag2 |= LayerSubChunk::kFlag2AnimationFrame;
    EXPECT_EQ(folder.getLayerKind(), LayerKind::AnimationFrame);
    EXPECT_EQ(folder.getLayerSubChunk().getChunkId(), LayerSubChunk::kFolderChunkId);
}

TEST_F(LayerTreeTest, ParentLinksLookThroughImplicitFolders) {
    LayerFolder* user = addFolder(root(), 10);
    LayerFolder* implicit = addImplicit(user);
    Layer* inside = add(implicit, 11);
    Layer* bottom = add(root(), 12);
    EXPECT_EQ(inside->getParentFolder(), user);
    EXPECT_EQ(inside->getLayerSubChunk().ParentId, 10);
    EXPECT_EQ(inside->getRawParentFolder(), implicit);
    EXPECT_EQ(user->getChildren(), std::vector<Layer*>{inside});
    EXPECT_EQ(user->getRawChildren(), std::vector<Layer*>{implicit});
    EXPECT_EQ(root()->getDescendants(), (std::vector<Layer*>{inside, user, bottom}));
    EXPECT_EQ(root()->getDescendantsWithImplicit(), (std::vector<Layer*>{inside, implicit, user, bottom}));

    // A layer whose ancestors are all implicit has no parent folder.
    auto lonely = std::make_unique<LayerFolder>(true, nullptr, 0, Vector(kSide, kSide), 1.0f, false);
    Layer* orphan = add(lonely.get(), 13);
    orphan->getRecord().ParentId = 99;
    EXPECT_EQ(orphan->getParentFolder(), nullptr);
    EXPECT_EQ(orphan->getLayerSubChunk().ParentId, LayerSubChunk::kNoLayer);

    Layer* a = add(root(), 20);
    EXPECT_EQ(user->getSiblingLayer(-1), nullptr);
    EXPECT_EQ(a->getSiblingLayer(1), nullptr);
    EXPECT_EQ(a->getSiblingLayer(-1), bottom);
}

TEST_F(LayerTreeTest, ClippingTakesEffectOnlyAboveABase) {
    Layer* base = add(root(), 1);
    Layer* first = add(root(), 2);
    Layer* second = add(root(), 3);
    Layer* plain = add(root(), 4);
    base->getRecord().Flag |= LayerSubChunk::kFlagClipping;
    first->getRecord().Flag |= LayerSubChunk::kFlagClipping;
    second->getRecord().Flag |= LayerSubChunk::kFlagClipping;
    // The bottom child never clips, whatever its bit.
    EXPECT_FALSE(base->isClippingEffective());
    EXPECT_TRUE(first->isClippingEffective());
    EXPECT_EQ(first->getClippingBaseLayer(), base);
    EXPECT_EQ(second->getClippingBaseLayer(), base);
    EXPECT_EQ(plain->getClippingBaseLayer(), nullptr);
    EXPECT_TRUE(plain->canBeClipped());

    // Above an adjustment layer that cannot be a base, a layer clips only when that layer does.
    auto tree = std::make_unique<LayerFolder>(false, nullptr, 50, Vector(kSide, kSide), 1.0f, false);
    Layer* under = add(tree.get(), 51);
    Layer* adjustment = add(tree.get(), 52);
    Layer* over = add(tree.get(), 53);
    adjustment->getRecord().Flag2 |= LayerSubChunk::kFlag2AdjustmentLayer;
    over->getRecord().Flag |= LayerSubChunk::kFlagClipping;
    EXPECT_FALSE(over->isClippingEffective());
    EXPECT_FALSE(over->canBeClipped());
    adjustment->getRecord().Flag |= LayerSubChunk::kFlagClipping;
    EXPECT_TRUE(over->isClippingEffective());
    EXPECT_EQ(over->getClippingBaseLayer(), under);
}

TEST_F(LayerTreeTest, VisibilityStatesNameWhatHidesALayer) {
    LayerFolder* folder = addFolder(root(), 1);
    Layer* inFolder = add(folder, 2);
    Layer* base = add(root(), 3);
    Layer* clipped = add(root(), 4);
    clipped->getRecord().Flag |= LayerSubChunk::kFlagClipping;
    LayerFolder* clippedFolder = addFolder(root(), 5);
    clippedFolder->getRecord().Flag |= LayerSubChunk::kFlagClipping;
    Layer* deep = add(clippedFolder, 6);

    EXPECT_EQ(inFolder->getVisibilityState(), 0);
    EXPECT_EQ(clipped->getVisibilityState(), 0);
    folder->getRecord().Flag &= static_cast<uint8_t>(~LayerSubChunk::kFlagVisible);
    EXPECT_EQ(inFolder->getVisibilityState(), 9);
    inFolder->getRecord().Flag &= static_cast<uint8_t>(~LayerSubChunk::kFlagVisible);
    EXPECT_EQ(inFolder->getVisibilityState(), 6);

    base->getRecord().Flag &= static_cast<uint8_t>(~LayerSubChunk::kFlagVisible);
    EXPECT_EQ(clipped->getVisibilityState(), 10);
    // The folder clips onto the clipped layer's group base, which is hidden.
    EXPECT_EQ(deep->getVisibilityState(), 12);
    EXPECT_FALSE(clipped->isVisibleUpTo(nullptr));
    base->getRecord().Flag |= LayerSubChunk::kFlagVisible;
    base->getRecord().Alpha = 0.0f;
    EXPECT_FALSE(clipped->isOpaqueUpTo(nullptr));
    EXPECT_TRUE(base->isVisibleUpTo(nullptr));
    clipped->getRecord().Alpha = 0.0f;
    EXPECT_FALSE(clipped->isOpaqueUpTo(nullptr));

    auto empty = std::make_unique<LayerFolder>(false, nullptr, Layer::kCanvasLayerId, Vector(1, 1), 1.0f, false);
    EXPECT_EQ(empty->getVisibilityState(), 8);
    LayerFolder* hollow = addFolder(root(), 7);
    EXPECT_EQ(hollow->getVisibilityState(), 7);
}

TEST_F(LayerTreeTest, AllowProcessAnswersByTypeAndLock) {
    Layer* only = add(root(), 1);
    EXPECT_FALSE(only->allowProcess(10, false)) << "the only layer of the canvas";
    Layer* top = add(root(), 2);
    EXPECT_TRUE(top->allowProcess(10, false));
    top->getRecord().Operator = 300;
    EXPECT_TRUE(top->allowProcess(6, false));
    EXPECT_FALSE(top->allowProcess(6, true));
    EXPECT_FALSE(top->allowProcess(7, false));
    EXPECT_FALSE(top->allowProcess(16, false));
    EXPECT_FALSE(top->allowProcess(-1, false));
    EXPECT_TRUE(top->allowProcess(9, false));
    EXPECT_FALSE(only->allowProcess(9, false));
    EXPECT_FALSE(top->allowProcess(11, false));

    LayerFolder* folder = addFolder(root(), 3);
    Layer* inside = add(folder, 4);
    inside->getRecord().Operator = 300;
    EXPECT_TRUE(inside->allowProcess(6, false));
    EXPECT_TRUE(folder->allowProcess(6, false));
    folder->setIsLockedBit(true);
    EXPECT_FALSE(inside->allowProcess(6, false));
    EXPECT_FALSE(inside->allowProcess(0, false));
    EXPECT_FALSE(inside->allowProcess(10, false));
    EXPECT_TRUE(inside->allowProcess(2, false));
    folder->setIsLockedBit(false);
    inside->setIsLockedBit(true);
    // A folder asks about its locked layers as if they were not locked, and locks them again.
    EXPECT_TRUE(folder->allowProcess(6, false));
    EXPECT_TRUE(inside->getIsLockedBit());
}

TEST_F(LayerTreeTest, ChangesMarkTheLayerAndFlagEveryFolderAbove) {
    LayerFolder* outer = addFolder(root(), 1);
    LayerFolder* implicit = addImplicit(outer);
    Layer* layer = add(implicit, 2);
    for (LayerFolder* f : {root(), outer, implicit}) {
        f->setIsComposeNeeded(false);
    }
    layer->markAreaChanged(Rectangle(1.0f, 2.0f, 3.0f, 4.0f));
    layer->markAreaChanged(Rectangle(5.0f, 5.0f, 1.0f, 1.0f));
    EXPECT_TRUE(layer->getIsChanged());
    EXPECT_EQ(layer->getChangedArea(), Rectangle(1.0f, 2.0f, 5.0f, 4.0f));
    for (LayerFolder* f : {root(), outer, implicit}) {
        EXPECT_TRUE(f->getIsComposeNeeded());
    }
    layer->markWholeAreaChanged();
    EXPECT_EQ(layer->getChangedAreaForCompose().state, Rectangle::kStateInfinite);
    layer->clearChangedArea();
    EXPECT_FALSE(layer->getIsChanged());
    EXPECT_EQ(layer->getChangedAreaForCompose().state, Rectangle::kStateEmpty);

    // Special layers keep no changed area.
    Layer drawing(nullptr, Layer::kDrawingLayerId, 4.0f, 4.0f, 1.0f, false);
    drawing.markAreaChanged(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(drawing.getIsChanged());
}

TEST_F(LayerTreeTest, EditsKeepTheTreeAndItsDescendantQueriesConsistent) {
    LayerFolder* folder = addFolder(root(), 1);
    Layer* a = add(folder, 2);
    Layer* b = add(root(), 3);
    auto c = std::make_unique<Layer>(nullptr, 4, kSide, kSide, 1.0f, false);
    Layer* rawC = c.get();
    root()->addLayerAbove(std::move(c), a);
    EXPECT_EQ(folder->getChildren(), (std::vector<Layer*>{a, rawC}));
    auto d = std::make_unique<Layer>(nullptr, 5, kSide, kSide, 1.0f, false);
    Layer* rawD = d.get();
    root()->addLayerAbove(std::move(d), nullptr);
    EXPECT_EQ(root()->getChildren(), (std::vector<Layer*>{folder, b, rawD}));

    std::unique_ptr<Layer> removed = root()->removeLayer(a, false);
    EXPECT_EQ(removed.get(), a);
    EXPECT_EQ(a->getRawParentFolder(), nullptr);
    EXPECT_EQ(root()->getDescendentLayers(), (std::vector<Layer*>{rawC, b, rawD}));
    EXPECT_EQ(root()->getDescendentFolders(false), std::vector<LayerFolder*>{folder});

    EXPECT_TRUE(root()->moveChild(rawD, 0));
    EXPECT_EQ(root()->getChildren(), (std::vector<Layer*>{rawD, folder, b}));
    EXPECT_FALSE(root()->moveChild(rawD, 3));

    std::vector<int32_t> ids;
    root()->collectDescendantIdsIf([](Layer* l) { return !l->isFolder(); }, false, &ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{5, 4, 3}));
}

}  // namespace
}  // namespace veskpaint

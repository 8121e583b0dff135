#include <memory>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"

namespace veskpaint::test {
namespace {

using brelo::Color;
using brelo::Rectangle;
using brelo::Vector;

constexpr int32_t kWidth = 48;
constexpr int32_t kHeight = 32;

// Typical content: a flat fill, a sparse stroke, a noisy patch and clear pixels of several
// colours.
Pixels typicalPixels(int32_t seed) {
    Pixels out(static_cast<size_t>(kWidth) * kHeight * 4);
    uint32_t noise = 2463534242u + static_cast<uint32_t>(seed);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = &out[static_cast<size_t>(y * kWidth + x) * 4];
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            if (x < 16) {
                p[0] = 30;
                p[1] = static_cast<uint8_t>(60 + seed);
                p[2] = 90;
                p[3] = 255;
            } else if (x < 32 && (x + y + seed) % 11 == 0) {
                p[0] = static_cast<uint8_t>(x * 5);
                p[1] = static_cast<uint8_t>(y * 7);
                p[2] = 200;
                p[3] = static_cast<uint8_t>(100 + x);
            } else if (x >= 36 && y < 12) {
                p[0] = static_cast<uint8_t>(noise);
                p[1] = static_cast<uint8_t>(noise >> 8);
                p[2] = static_cast<uint8_t>(noise >> 16);
                p[3] = static_cast<uint8_t>((noise >> 24) | 1);
            } else {
                // Clear, but not all of the same colour.
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = 7;
                p[3] = 0;
            }
        }
    }
    return out;
}

Pixels withClearPixelsWhite(Pixels pixels) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i + 3] == 0) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        }
    }
    return pixels;
}

class LayerCompressionTest : public LayerGlTest {
protected:
    void TearDown() override {
        textures->setCompressionRange(0, 0);
        LayerGlTest::TearDown();
    }
};

TEST_F(LayerCompressionTest, CompressingAndDecompressingKeepsEveryVisiblePixel) {
    makeManager(kWidth, kHeight);
    const Pixels pixels = typicalPixels(1);
    const Pixels expected = withClearPixelsWhite(pixels);
    for (float block : {4.0f, 8.0f}) {
        SCOPED_TRACE(block);
        Layer* layer = addLayer(manager->getCanvasLayer(), pixels);
        ASSERT_TRUE(layer->compressWithBlockSize(Vector(block, block)));
        EXPECT_TRUE(layer->isCompressed());
        EXPECT_FALSE(layer->hasFramebuffer());
        EXPECT_LT(layer->getCompressionRatio(), 1.0);
        EXPECT_EQ(layer->getBlockSize().x, block);
        EXPECT_EQ(layer->readPixelsTopDown(), expected);
        EXPECT_TRUE(layer->isCompressed()) << "reading keeps the layer compressed";
        layer->decompressFramebuffer(false);
        EXPECT_FALSE(layer->isCompressed());
        EXPECT_FALSE(layer->getIsAllClear());
        EXPECT_EQ(layer->readPixelsTopDown(), expected);
    }
}

TEST_F(LayerCompressionTest, LayersThatMustStayOrGainNothingAreLeftAsTheyWere) {
    makeManager(kWidth, kHeight);
    LayerFolder* root = manager->getCanvasLayer();
    Layer* current = addLayer(root, typicalPixels(1));
    manager->setCurrentLayer(current, false);
    Layer* empty = addLayer(root, {});
    Layer* kept = addLayer(root, typicalPixels(2));
    Pixels noisy(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < noisy.size(); ++i) {
        noisy[i] = static_cast<uint8_t>((i * 7919 + 13) % 251 + 1);
    }
    Layer* noise = addLayer(root, noisy);
    struct Case {
        const char* name;
        Layer* layer;
    };
    auto keep = kept->enableKeepCurrentCompressionStateScope();
    for (const Case c : {Case{"current", current}, Case{"all clear", empty}, Case{"kept", kept},
                         Case{"noise", noise}, Case{"drawing layer", manager->getDrawingLayer()}}) {
        SCOPED_TRACE(c.name);
        const Pixels before = c.layer->readPixelsTopDown();
        EXPECT_FALSE(c.layer->compress());
        EXPECT_TRUE(c.layer->hasFramebuffer());
        EXPECT_FALSE(c.layer->isCompressed());
        EXPECT_EQ(c.layer->readPixelsTopDown(), before);
    }
    // Compressing the noise would not save memory: it is not tried again.
    EXPECT_EQ(noise->getCompressionPriority(), 3);
}

// Every layer but the current one block-compressed, with either block size and every
// swap-out type: the canvas stays the same, bit for bit.
class CompactCompositionTest : public LayerCompressionTest {
protected:
    Pixels composeTree(float block, bool compact) {
        makeManager(kWidth, kHeight);
        manager->setCanvasBackgroundColor(Color(250, 240, 220, 255));
        LayerFolder* root = manager->getCanvasLayer();
        addLayer(root, typicalPixels(1))->setSwapOutType(1);
        Layer* base = addLayer(root, typicalPixels(2));
        base->setOperator(2);
        Layer* clippedLayer = addLayer(root, typicalPixels(3));
        clippedLayer->setIsClipping(true);
        clippedLayer->setOperator(9);
        LayerFolder* folder = addFolder(root);
        folder->setOperator(1);
        folder->setAlpha(0.7f);
        addLayer(folder, typicalPixels(4))->setSwapOutType(2);
        addLayer(folder, typicalPixels(5))->setOperator(8);
        Layer* current = addLayer(root, typicalPixels(6));
        current->setOperator(5);
        manager->setCurrentLayer(current, false);
        addLayer(root, typicalPixels(7))->setOperator(27);
        manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
        if (!compact) {
            return readCanvas();
        }
        int32_t compressed = 0;
        for (Layer* l : root->getDescendantsWithImplicit()) {
            compressed += l->compressWithBlockSize(Vector(block, block)) ? 1 : 0;
        }
        EXPECT_GE(compressed, 6);
        manager->getCanvasLayer()->markAllChanged();
        manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
        return readCanvas();
    }

    void expectSameCanvas() {
        const Pixels plain = composeTree(0.0f, false);
        for (float block : {4.0f, 8.0f}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(composeTree(block, true), plain);
        }
    }
};

TEST_F(CompactCompositionTest, CompressedLayersComposeTheSameCanvas) { expectSameCanvas(); }

class CompactCompositionWithoutFetchTest : public CompactCompositionTest {
protected:
    void SetUp() override {
        brelo::GlState::setFramebufferFetchHidden(true);
        CompactCompositionTest::SetUp();
    }
    void TearDown() override {
        CompactCompositionTest::TearDown();
        brelo::GlState::setFramebufferFetchHidden(false);
    }
};

TEST_F(CompactCompositionWithoutFetchTest, CompressedLayersComposeTheSameCanvas) { expectSameCanvas(); }

// The budget compresses far layers first: inside the current layer's sibling folders, then
// its sibling layers, then folders; within a ring the larger saving first; it stops once the
// excess is covered.
TEST_F(LayerCompressionTest, TheBudgetCompressesInPriorityOrderUntilTheExcessIsCovered) {
    manager = std::make_unique<LayerManager>(true);
    manager->initialize(kWidth, kHeight);
    canvasWidth = kWidth;
    canvasHeight = kHeight;
    LayerFolder* root = manager->getCanvasLayer();
    auto flat = [](int32_t width) {
        Pixels p(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                uint8_t* q = &p[static_cast<size_t>(y * kWidth + x) * 4];
                q[0] = 100;
                q[1] = 10;
                q[2] = 20;
                q[3] = 255;
            }
        }
        return p;
    };
    Layer* siblingBig = addLayer(root, flat(40));
    LayerFolder* folder = addFolder(root);
    Layer* insideBig = addLayer(folder, flat(44));
    Layer* insideSmall = addLayer(folder, flat(8));
    Layer* current = addLayer(root, flat(30));
    Layer* siblingSmall = addLayer(root, flat(4));
    manager->setCurrentLayer(current, false);
    manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);

    manager->onExceedNeedCompressionSize(1);
    EXPECT_TRUE(insideBig->isCompressed());
    for (Layer* l : {insideSmall, siblingBig, siblingSmall, static_cast<Layer*>(folder), current}) {
        EXPECT_FALSE(l->isCompressed()) << l->getLayerId();
    }
    EXPECT_EQ(current->getCompressionPriority(), 2);
    EXPECT_EQ(siblingBig->getCompressionPriority(), 1);
    EXPECT_EQ(insideSmall->getCompressionPriority(), 0);

    // A larger excess: the rest of the far ring, then the nearer one, the folder last.
    manager->onExceedNeedCompressionSize(static_cast<uint64_t>(kWidth) * kHeight * 4 * 2);
    EXPECT_TRUE(insideSmall->isCompressed());
    EXPECT_TRUE(siblingBig->isCompressed());
    EXPECT_FALSE(current->isCompressed());
    EXPECT_FALSE(static_cast<Layer*>(folder)->isCompressed() && !siblingSmall->isCompressed())
        << "a folder goes after the plain layers";

    // The texture cache size: a new canvas of pixels past the threshold asks for compression.
    Pixels before = readCanvas();
    manager->getCanvasLayer()->markAllChanged();
    for (Layer* l : root->getDescendants()) {
        l->decompressFramebuffer(false);
    }
    manager->updateTextureMemoryLimits(textures->getManagedBytes() + static_cast<uint64_t>(kWidth) * kHeight * 6);
    addLayer(root, {});
    int32_t compressed = 0;
    for (Layer* l : root->getDescendants()) {
        compressed += l->isCompressed() ? 1 : 0;
    }
    EXPECT_GE(compressed, 1);
    manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
    EXPECT_EQ(readCanvas(), before);
}

}  // namespace
}  // namespace veskpaint::test

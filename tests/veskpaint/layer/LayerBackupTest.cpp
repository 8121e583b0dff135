#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Framebuffer.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/veskpaint/layer/LayerImageTestSupport.h"
#include "veskpaint/layer/LayerImage.h"
#include "veskpaint/layer/LayerImageBuffer.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 16;
constexpr int32_t kH = 12;

class LayerBackupTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        makeManager(kW, kH);
        before = patternPixels(kW, kH, 7, 30);
        after = patternPixels(kW, kH, 8, 10);
        layer = addLayer(manager->getCanvasLayer(), before);
    }

    Pixels before;
    Pixels after;
    Layer* layer = nullptr;
};

TEST_F(LayerBackupTest, WholeBackupPutsTheOldPixelsBackExactly) {
    layer->createBackup(false);
    EXPECT_TRUE(layer->hasBackupImage());
    EXPECT_EQ(layer->getBackupRectangle(), nullptr);
    EXPECT_FALSE(layer->getBackupIsAllClear());
    layer->writePixelsTopDown(after.data());
    ASSERT_EQ(layer->readPixelsTopDown(), after);

    layer->restoreFromBackup();
    EXPECT_EQ(layer->readPixelsTopDown(), before);
    EXPECT_FALSE(layer->getIsAllClear());
    // Writing back leaves the backup with the layer: a second restore gives the same.
    EXPECT_TRUE(layer->hasBackupImage());
    layer->clear();
    layer->restoreFromBackup();
    EXPECT_EQ(layer->readPixelsTopDown(), before);
}

TEST_F(LayerBackupTest, AreaBackupPutsBackOnlyItsArea) {
    const brelo::Rectangle area(3.0f, 2.0f, 5.0f, 7.0f);
    layer->createBackup(area);
    ASSERT_NE(layer->getBackupRectangle(), nullptr);
    layer->writePixelsTopDown(after.data());
    layer->restoreFromBackup();

    const Pixels restored = layer->readPixelsTopDown();
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const bool inside = x >= 3 && x < 8 && y >= 2 && y < 9;
            const Pixels& expected = inside ? before : after;
            const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
            ASSERT_TRUE(std::equal(restored.begin() + i, restored.begin() + i + 4, expected.begin() + i))
                << "pixel " << x << "," << y;
        }
    }
}

TEST_F(LayerBackupTest, BackupOfAnEmptyOrUnboundedFramebufferAreaKeepsOnlyTheRectangleAndState) {
    for (const brelo::Rectangle& area : {brelo::Rectangle(), brelo::Rectangle::infinite()}) {
        layer->createBackupFromFramebuffer(area, layer->getStoredFramebuffer());
        EXPECT_FALSE(layer->hasBackupImage());
        ASSERT_NE(layer->getBackupRectangle(), nullptr);
        EXPECT_EQ(layer->getBackupRectangle()->state, area.state);
        EXPECT_TRUE(layer->hasBackupIsAllClear());
        EXPECT_FALSE(layer->getBackupIsAllClear());
    }
    layer->createBackup(false);
    EXPECT_TRUE(layer->hasBackupImage());
    EXPECT_EQ(layer->getBackupRectangle(), nullptr);
}

TEST_F(LayerBackupTest, ReleasedBackupMovesToAnotherLayerOfTheSameCanvas) {
    brelo::Rectangle area;
    bool clear = true;
    EXPECT_EQ(layer->releaseBackup(&area, &clear), nullptr);
    EXPECT_TRUE(clear);

    layer->createBackup(brelo::Rectangle(0.0f, 0.0f, 4.0f, 4.0f));
    std::unique_ptr<LayerImage> image = layer->releaseBackup(&area, &clear);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(layer->hasBackupImage());
    EXPECT_FALSE(layer->hasBackupIsAllClear());
    EXPECT_EQ(area.width, 4.0f);
    EXPECT_FALSE(clear);

    Layer* other = addLayer(manager->getCanvasLayer(), after);
    other->setBackupImage(std::move(image), area, clear);
    other->restoreFromBackup();
    EXPECT_EQ(cutPixels(other->readPixelsTopDown(), kW, area), cutPixels(before, kW, area));
    const brelo::Rectangle outside(4.0f, 4.0f, 12.0f, 8.0f);
    EXPECT_EQ(cutPixels(other->readPixelsTopDown(), kW, outside), cutPixels(after, kW, outside));
}

TEST_F(LayerBackupTest, BackupOfAnotherSizeOrCanvasIsNotWritten) {
    Layer* target = addLayer(manager->getCanvasLayer(), after);
    auto small = std::make_unique<Layer>(manager.get(), manager->takeNextLayerId(), 8.0f, 8.0f, 1.0f, true);
    small->createBackup(false);
    target->restoreFromAnotherBackup(small.get());
    EXPECT_EQ(target->readPixelsTopDown(), after);

    LayerManager elsewhere;
    elsewhere.initialize(static_cast<float>(kW), static_cast<float>(kH));
    auto foreign = std::make_unique<Layer>(&elsewhere, 0, static_cast<float>(kW), static_cast<float>(kH), 1.0f, true);
    foreign->createBackup(false);
    target->restoreFromAnotherBackup(foreign.get());
    EXPECT_EQ(target->readPixelsTopDown(), after);
    target->restoreFromAnotherBackup(nullptr);
    foreign.reset();
    small.reset();
}

TEST_F(LayerBackupTest, StateOfASourceWithoutBackupMarksTheLayerNotClear) {
    Layer* empty = addLayer(manager->getCanvasLayer(), {});
    ASSERT_TRUE(empty->getIsAllClear());
    empty->restoreIsAllClearFromAnotherBackup(layer);
    EXPECT_FALSE(empty->getIsAllClear());
}

TEST_F(LayerBackupTest, BackupImageOfAnotherPixelFormatIsRefusedAndTheLayerKept) {
    class GrayImage : public LayerImage {
    public:
        std::unique_ptr<LayerImageBuffer> getImageBuffer() override {
            class Buffer : public LayerImageBuffer {
            public:
                Buffer() : image(kW, kH, brelo::PixelDataFormat::Gray8bit) {}
                const brelo::PlainImageInner<true>* getImage() const override { return &image; }
                brelo::PlainImageInner<true> image;
            };
            return std::make_unique<Buffer>();
        }
    };
    layer->setBackupImage(std::make_unique<GrayImage>(), brelo::Rectangle(), false);
    try {
        layer->restoreFromBackup();
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), Layer::kFormatMismatchCode);
        EXPECT_EQ(e.getMessage(), brelo::String(U"The pixel data format does not match the expected format."));
    }
    GrayImage image;
    EXPECT_THROW(layer->restoreFromIOThreadImage(&image, brelo::Rectangle(), false), brelo::Exception);
    EXPECT_EQ(layer->readPixelsTopDown(), before);
}

TEST_F(LayerBackupTest, UndoImagesOutsideTheLayerOrOfAnotherSizeChangeNothing) {
    Layer* source = addLayer(manager->getCanvasLayer(), after);
    brelo::Rectangle area(2.0f, 2.0f, 4.0f, 4.0f);
    bool clear = true;
    std::unique_ptr<LayerImage> image = source->createBackupData(area, &clear);
    EXPECT_FALSE(clear);
    layer->restoreFromIOThreadImage(nullptr, area, false);
    layer->restoreFromIOThreadImage(image.get(), brelo::Rectangle(14.0f, 2.0f, 4.0f, 4.0f), false);
    EXPECT_EQ(layer->readPixelsTopDown(), before);
    EXPECT_THROW(layer->restoreFromIOThreadImage(image.get(), brelo::Rectangle(2.0f, 2.0f, 5.0f, 4.0f), false),
                 brelo::Exception);
    EXPECT_EQ(layer->readPixelsTopDown(), before);

    layer->restoreFromIOThreadImage(image.get(), area, false);
    EXPECT_EQ(cutPixels(layer->readPixelsTopDown(), kW, area), cutPixels(after, kW, area));

    // An empty area asks for a backup of the whole layer.
    brelo::Rectangle whole;
    std::unique_ptr<LayerImage> all = source->createBackupData(whole, nullptr);
    EXPECT_EQ(whole.width, static_cast<float>(kW));
    layer->restoreFromIOThreadImage(all.get(), brelo::Rectangle(), false);
    EXPECT_EQ(layer->readPixelsTopDown(), after);
}

TEST_F(LayerBackupTest, PixelsForTheUndoCacheAreReleasedOnce) {
    EXPECT_FALSE(layer->hasPixelsForUndoCache());
    brelo::Rectangle area;
    layer->setPixelsForUndoCache(layer->createBackupData(area, nullptr));
    EXPECT_TRUE(layer->hasPixelsForUndoCache());
    EXPECT_NE(layer->releasePixelsForUndoCache(), nullptr);
    try {
        layer->releasePixelsForUndoCache();
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), Layer::kMissingStateCode);
        EXPECT_EQ(e.getMessage(), brelo::String(U"A pixelsForUndoCache is not set."));
    }
}

TEST_F(LayerBackupTest, SwapInformationComesBackOnTheFramebufferHeldWhenTheScopeEnds) {
    layer->getStoredFramebuffer()->setSwapOutType(1);
    layer->getStoredFramebuffer()->setClearColor(brelo::Color(0, 0, 0, 0), 0xFFFFFFFFu);
    Layer* donor = addLayer(manager->getCanvasLayer(), {});
    {
        auto scope = layer->backupSwapInfo(nullptr);
        layer->copySwapInfoFrom(donor);
        EXPECT_EQ(layer->getSwapOutType(), 0);
        Pixels flat(static_cast<size_t>(kW) * kH * 4, 200);
        layer->writePixelsTopDown(flat.data());
        ASSERT_TRUE(layer->compress());
        layer->decompressFramebuffer(false);
    }
    EXPECT_EQ(layer->getSwapOutType(), 1);
    EXPECT_EQ(layer->getStoredFramebuffer()->getClearColorMask(), 0xFFFFFFFFu);
}

TEST_F(LayerBackupTest, SwappedFramebuffersExchangePixels) {
    Layer* other = addLayer(manager->getCanvasLayer(), after);
    layer->swapFrameBuffers(nullptr);
    EXPECT_EQ(layer->readPixelsTopDown(), before);
    layer->swapFrameBuffers(other);
    EXPECT_EQ(layer->readPixelsTopDown(), after);
    EXPECT_EQ(other->readPixelsTopDown(), before);
}

}  // namespace
}  // namespace veskpaint::test

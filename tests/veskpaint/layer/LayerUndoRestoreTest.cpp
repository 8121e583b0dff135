#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/veskpaint/layer/LayerImageTestSupport.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 12;
constexpr int32_t kH = 10;

// An undo record holding a PNG image of the top-down pixels at (x, y).
std::unique_ptr<UndoCacheChunk> imageRecord(int32_t type, float x, float y, int32_t width, int32_t height,
                                            const Pixels& pixels) {
    auto record = std::make_unique<UndoCacheChunk>();
    record->Type = type;
    record->Format = static_cast<int32_t>(brelo::ImageFormat::Png);
    record->BoundingBoxX = x;
    record->BoundingBoxY = y;
    record->ImageWidth = width;
    record->ImageHeight = height;
    if (!pixels.empty()) {
        record->Image = encodeImage(brelo::ImageFormat::Png, width, height, pixels);
    }
    record->IsLayerAllClear = false;
    record->IsLayerAllClearAfter = true;
    return record;
}

Pixels solid(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return pixels;
}

class LayerUndoRestoreTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        makeManager(kW, kH);
        original = patternPixels(kW, kH, 21, 25);
        layer = addLayer(manager->getCanvasLayer(), original);
    }

    Pixels original;
    Layer* layer = nullptr;
};

TEST_F(LayerUndoRestoreTest, RecordWithoutImageClearsOnlyForTheFullTypes) {
    struct Case {
        int32_t type;
        bool clears;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{7, true}, Case{8, true}, Case{11, true},
                          Case{12, true}, Case{13, true}}) {
        layer->writePixelsTopDown(original.data());
        auto record = imageRecord(c.type, 0.0f, 0.0f, 0, 0, {});
        layer->restoreFromUndoCache(record.get(), true, false);
        EXPECT_EQ(layer->getIsAllClear(), c.clears) << "type " << c.type;
        if (!c.clears) {
            EXPECT_EQ(layer->readPixelsTopDown(), original) << "type " << c.type;
        }
    }
}

TEST_F(LayerUndoRestoreTest, ImageIsWrittenAtItsPositionWithTheChosenAllClearState) {
    const Pixels patch = patternPixels(4, 3, 5, 0);
    auto record = imageRecord(0, 5.0f, 6.0f, 4, 3, patch);
    layer->restoreFromUndoCache(record.get(), true, false);
    EXPECT_EQ(cutPixels(layer->readPixelsTopDown(), kW, brelo::Rectangle(5.0f, 6.0f, 4.0f, 3.0f)), patch);
    EXPECT_EQ(cutPixels(layer->readPixelsTopDown(), kW, brelo::Rectangle(0.0f, 0.0f, 5.0f, 6.0f)),
              cutPixels(original, kW, brelo::Rectangle(0.0f, 0.0f, 5.0f, 6.0f)));
    EXPECT_FALSE(layer->getIsAllClear());
    // Redo takes the second value of the pair.
    layer->restoreFromUndoCache(record.get(), false, false);
    EXPECT_TRUE(layer->getIsAllClear());
}

TEST_F(LayerUndoRestoreTest, DifferenceAppliedTwiceUnderExactSwapTypeChangesNothing) {
    layer->setSwapOutType(2);
    ASSERT_EQ(layer->getSwapOutType(), 2);
    layer->writePixelsTopDown(original.data());
    const Pixels difference = patternPixels(kW, 4, 99, 0);
    auto record = imageRecord(2, 0.0f, 3.0f, kW, 4, difference);
    layer->restoreFromUndoCache(record.get(), true, false);
    EXPECT_NE(layer->readPixelsTopDown(), original);
    layer->restoreFromUndoCache(record.get(), true, false);
    EXPECT_EQ(layer->readPixelsTopDown(), original);
}

TEST_F(LayerUndoRestoreTest, DifferenceTreatsTransparentPixelsByTheSwapType) {
    // A target pixel with alpha 0 counts as 0x00FFFFFF (type 0) or as the difference itself (type 1).
    struct Case {
        int32_t swapType;
        std::vector<uint8_t> expected;
    };
    const Pixels difference = {0x0F, 0xF0, 0x33, 0x80};
    for (const Case& c : {Case{0, {0xF0, 0x0F, 0xCC, 0x80}}, Case{1, {0x0F, 0xF0, 0x33, 0x80}}}) {
        layer->setSwapOutType(c.swapType);
        const Pixels target = solid(1, 1, 10, 20, 30, 0);
        layer->writeSubPixels(brelo::Rectangle(2.0f, 2.0f, 1.0f, 1.0f), target.data());
        auto record = imageRecord(3, 2.0f, 2.0f, 1, 1, difference);
        layer->restoreFromUndoCache(record.get(), true, false);
        EXPECT_EQ(cutPixels(layer->readPixelsTopDown(), kW, brelo::Rectangle(2.0f, 2.0f, 1.0f, 1.0f)), c.expected)
            << "swap type " << c.swapType;
    }
}

TEST_F(LayerUndoRestoreTest, MirrorAndInversionRecordsTurnTheLayerBack) {
    struct Case {
        int32_t type;
    };
    for (int32_t type : {4, 5, 6, 9, 10}) {
        layer->writePixelsTopDown(original.data());
        auto record = imageRecord(type, 0.0f, 0.0f, 0, 0, {});
        layer->restoreFromUndoCache(record.get(), true, false);
        const Pixels once = layer->readPixelsTopDown();
        EXPECT_NE(once, original) << "type " << type;
        const size_t last = static_cast<size_t>(kW - 1) * 4;
        if (type == 4 || type == 9) {
            EXPECT_TRUE(std::equal(once.begin(), once.begin() + 4, original.begin() + last)) << "type " << type;
        } else if (type == 6) {
            EXPECT_EQ(once[0], static_cast<uint8_t>(255 - original[0]));
            EXPECT_EQ(once[3], original[3]);
        }
        layer->restoreFromUndoCache(record.get(), true, false);
        EXPECT_EQ(layer->readPixelsTopDown(), original) << "type " << type;
    }
}

TEST_F(LayerUndoRestoreTest, DamagedOrMisplacedRecordsThrowAndLeaveTheLayer) {
    auto outside = imageRecord(0, static_cast<float>(kW - 2), 0.0f, 4, 2, patternPixels(4, 2, 3, 0));
    auto negative = imageRecord(1, -1.0f, 0.0f, 4, 2, patternPixels(4, 2, 3, 0));
    auto damaged = imageRecord(0, 0.0f, 0.0f, 4, 2, patternPixels(4, 2, 3, 0));
    damaged->Image.length /= 2;
    auto cut = imageRecord(2, 0.0f, 0.0f, 4, 2, patternPixels(4, 2, 3, 0));
    cut->Image.data[cut->Image.length - 8] ^= 0xFF;
    cut->Image.length -= 4;
    // No pixels, but a blank of a size no layer has.
    auto huge = imageRecord(0, 0.0f, 0.0f, 100000, 100000, {});
    for (UndoCacheChunk* record : {outside.get(), negative.get(), damaged.get(), cut.get(), huge.get()}) {
        EXPECT_THROW(layer->restoreFromUndoCache(record, true, false), brelo::Exception);
        EXPECT_EQ(layer->readPixelsTopDown(), original);
    }
}

TEST_F(LayerUndoRestoreTest, StateRecordsApplyOnlyToTheDrawingAndTemporaryLayers) {
    auto record = imageRecord(0, 0.0f, 0.0f, 0, 0, {});
    LayerSubChunk state;
    state.Operator = 12;
    state.Flag = 0;
    state.Integer0 = static_cast<int32_t>(0x11223344u);
    record->setLayers(std::make_unique<LayerSubChunk>(state));

    layer->restoreStateFromUndoCacheChunk(record.get());
    EXPECT_EQ(layer->getOperator(), 0);
    EXPECT_TRUE(layer->getIsVisible());

    Layer* temporary = manager->getTemporaryLayer();
    temporary->setIsVisible(true);
    temporary->restoreStateFromUndoCacheChunk(record.get());
    EXPECT_EQ(temporary->getOperator(), 12);
    EXPECT_FALSE(temporary->getIsVisible());
    EXPECT_EQ(temporary->getFirstColor().r, 0x11);
    EXPECT_EQ(temporary->getFirstColor().a, 0x44);
}

TEST_F(LayerUndoRestoreTest, ReplayedClippingMarksTheLayerAndItsBase) {
    Layer* top = addLayer(manager->getCanvasLayer(), original);
    manager->getCanvasLayer()->composeWithTextureCoord(brelo::ComposeBlendType(0), ClippingsInComposeType(0));
    layer->clearChangedArea();
    top->clearChangedArea();
    LayerSubChunk replay = top->getLayerSubChunk();
    replay.Flag |= LayerSubChunk::kFlagClipping;
    replay.Alpha = 0.5f;
    replay.LayerName = U"replayed";
    top->restoreFromLayerSubChunk(replay);
    EXPECT_TRUE(top->getIsClipping());
    EXPECT_TRUE(top->getIsChanged());
    EXPECT_TRUE(layer->getIsChanged());
    EXPECT_EQ(top->getAlpha(), 0.5f);
    EXPECT_EQ(top->getName(), brelo::String(U"replayed"));
}

// Undo runs on a worker thread; the test's thread plays the main thread with the GL context.
class LayerUndoRestoreThreadTest : public LayerUndoRestoreTest {
protected:
    void SetUp() override {
        LayerUndoRestoreTest::SetUp();
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
    }
    void TearDown() override {
        if (worker.joinable()) {
            worker.join();
        }
        brelo::ThreadManager::terminate();
        LayerUndoRestoreTest::TearDown();
    }

    // Runs body on a worker and the main-thread tasks here until it ended and no task is left.
    void runOnWorker(const std::function<void()>& body) {
        std::atomic<bool> finished{false};
        worker = std::thread([&] {
            body();
            finished = true;
            callback.requestMainThreadWork();
        });
        ASSERT_TRUE(callback.pumpUntil([&] { return finished.load(); }));
        worker.join();
        brelo::ThreadManager::getInstance()->executeMainThreadWork();
    }

    brelo::testing::RecordingCallback callback;
    std::thread worker;
};

TEST_F(LayerUndoRestoreThreadTest, RestoresFromAWorkerGoThroughTheLayerTasks) {
    layer->setSwapOutType(2);
    layer->writePixelsTopDown(original.data());
    const Pixels difference = patternPixels(6, 5, 44, 0);
    auto record = imageRecord(2, 3.0f, 2.0f, 6, 5, difference);
    const Pixels patch = patternPixels(3, 3, 45, 0);
    auto normal = imageRecord(0, 0.0f, 0.0f, 3, 3, patch);
    auto mirror = imageRecord(4, 0.0f, 0.0f, 0, 0, {});
    manager->getTemporaryLayer()->fillColor(brelo::Color(1, 2, 3, 255));

    runOnWorker([&] {
        layer->restoreFromUndoCache(record.get(), true, true);
        layer->restoreFromUndoCache(record.get(), true, true);
        layer->restoreFromUndoCache(normal.get(), true, true);
        layer->restoreFromUndoCache(mirror.get(), true, true);
        layer->restoreFromUndoCache(mirror.get(), true, true);
    });
    Pixels expected = original;
    for (int32_t y = 0; y < 3; ++y) {
        std::copy_n(patch.begin() + y * 12, 12, expected.begin() + static_cast<std::ptrdiff_t>(y) * kW * 4);
    }
    EXPECT_EQ(layer->readPixelsTopDown(), expected);
    EXPECT_TRUE(manager->getTemporaryLayer()->getIsAllClear());
    EXPECT_TRUE(callback.getTaskExceptions().empty());
}

}  // namespace
}  // namespace veskpaint::test

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/veskpaint/layer/LayerImageTestSupport.h"
#include "veskpaint/chunk/ImageChunk.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 20;
constexpr int32_t kH = 28;

std::unique_ptr<ImageChunk> imageChunk(brelo::ImageFormat format, int32_t width, int32_t height, const Pixels& pixels,
                                       const brelo::Rectangle& content = brelo::Rectangle()) {
    auto chunk = std::make_unique<ImageChunk>();
    chunk->Format = static_cast<int32_t>(format);
    chunk->Image = encodeImage(format, width, height, pixels, content);
    return chunk;
}

// Clears every pixel of a top-down image outside area.
Pixels keepOnly(Pixels pixels, int32_t width, const brelo::Rectangle& area) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const auto x = static_cast<float>((i / 4) % static_cast<size_t>(width));
        const auto y = static_cast<float>((i / 4) / static_cast<size_t>(width));
        if (x < area.x || x >= area.x + area.width || y < area.y || y >= area.y + area.height) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
            pixels[i + 3] = 0;
        }
    }
    return pixels;
}

class LayerImageRestoreTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        makeManager(kW, kH);
        pixels = patternPixels(kW, kH, 33, 20);
    }
    Layer* emptyLayer(bool withFramebuffer) {
        auto layer = std::make_unique<Layer>(manager.get(), manager->takeNextLayerId(), static_cast<float>(kW),
                                             static_cast<float>(kH), 1.0f, withFramebuffer);
        Layer* raw = layer.get();
        manager->getCanvasLayer()->appendChild(std::move(layer));
        return raw;
    }

    Pixels pixels;
};

TEST_F(LayerImageRestoreTest, EveryImageFormatRestoresTheSamePixels) {
    const brelo::Rectangle content(3.0f, 5.0f, 9.0f, 11.0f);
    const Pixels boxed = keepOnly(pixels, kW, content);
    struct Case {
        brelo::ImageFormat format;
        bool boxedContent;
    };
    for (const Case& c : {Case{brelo::ImageFormat::Png, false}, Case{brelo::ImageFormat::RleTransparent, false},
                          Case{brelo::ImageFormat::RleZero, false}, Case{brelo::ImageFormat::RleBlack, false},
                          Case{brelo::ImageFormat::RlePng, false}, Case{brelo::ImageFormat::RlePng, true}}) {
        for (bool withFramebuffer : {false, true}) {
            Pixels expected = c.boxedContent ? boxed : pixels;
            auto chunk = imageChunk(c.format, kW, kH, expected,
                                    c.boxedContent ? content : brelo::Rectangle(0.0f, 0.0f, kW, kH));
            ASSERT_TRUE(chunk->Image.hasData());
            Layer* layer = emptyLayer(withFramebuffer);
            if (withFramebuffer) {
                layer->writePixelsTopDown(patternPixels(kW, kH, 1, 0).data());
            }
            layer->restoreFromImageChunk(*chunk, 0, false);
            if (c.format == brelo::ImageFormat::RleBlack) {
                // This format keeps a cleared pixel as transparent black.
                for (size_t i = 0; i < expected.size(); i += 4) {
                    if (expected[i + 3] == 0) {
                        expected[i] = expected[i + 1] = expected[i + 2] = 0;
                    }
                }
            }
            EXPECT_EQ(layer->readPixelsTopDown(), expected)
                << "format " << static_cast<int>(c.format) << " boxed " << c.boxedContent << " framebuffer "
                << withFramebuffer;
            EXPECT_FALSE(layer->getIsAllClear());
        }
    }
}

TEST_F(LayerImageRestoreTest, RunLengthImageDecodesOnlyTheContentBox) {
    const brelo::Rectangle content(4.0f, 6.0f, 5.0f, 3.0f);
    auto chunk = imageChunk(brelo::ImageFormat::RlePng, kW, kH, keepOnly(pixels, kW, content), content);
    Layer* layer = emptyLayer(false);
    brelo::Rectangle decodedContent;
    brelo::Rectangle box;
    std::unique_ptr<uint8_t[]> data = layer->createImageDataFromImageChunk(*chunk, 0, &decodedContent, &box);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(decodedContent.x, 4.0f);
    EXPECT_EQ(decodedContent.y, 6.0f);
    EXPECT_EQ(decodedContent.width, 5.0f);
    EXPECT_EQ(box.x, 3.0f);
    EXPECT_EQ(box.y, 5.0f);
    EXPECT_EQ(box.width, 7.0f);
    EXPECT_EQ(box.height, 5.0f);
}

TEST_F(LayerImageRestoreTest, EmptyImagesRestoreAsAllClear) {
    // No bytes: untouched without the task, cleared with it; content of width 0: all clear.
    Layer* untouched = emptyLayer(true);
    untouched->writePixelsTopDown(pixels.data());
    ImageChunk none;
    untouched->restoreFromImageChunk(none, 0, false);
    EXPECT_EQ(untouched->readPixelsTopDown(), pixels);

    auto empty = imageChunk(brelo::ImageFormat::RlePng, kW, kH, pixels, brelo::Rectangle(2.0f, 2.0f, 0.0f, 4.0f));
    for (bool withFramebuffer : {false, true}) {
        Layer* layer = emptyLayer(withFramebuffer);
        if (withFramebuffer) {
            layer->writePixelsTopDown(pixels.data());
        }
        layer->restoreFromImageChunk(*empty, 0, false);
        EXPECT_TRUE(layer->hasFramebuffer());
        EXPECT_TRUE(layer->getIsAllClear());
        EXPECT_EQ(layer->readPixelsTopDown(), keepOnly(pixels, kW, brelo::Rectangle()));
    }
}

TEST_F(LayerImageRestoreTest, StoredDirectionIsTurnedBack) {
    // A portrait layer stored turned: the file holds the picture turned, the layer gets it upright.
    for (int32_t direction : {1, 2, 3}) {
        int32_t w = 0;
        int32_t h = 0;
        const Pixels stored = turnedPixels(pixels, kW, kH, direction, &w, &h);
        auto chunk = imageChunk(brelo::ImageFormat::RlePng, w, h, stored, brelo::Rectangle(0.0f, 0.0f, w, h));
        Layer* layer = emptyLayer(false);
        layer->restoreFromImageChunk(*chunk, direction, false);
        EXPECT_EQ(layer->readPixelsTopDown(), pixels) << "direction " << direction;
    }
}

TEST_F(LayerImageRestoreTest, UndecodableOrOversizedRecordsThrowAndLeaveTheLayer) {
    auto cut = imageChunk(brelo::ImageFormat::RlePng, kW, kH, pixels, brelo::Rectangle(0.0f, 0.0f, kW, kH));
    cut->Image.length = cut->Image.length / 2;
    auto garbage = std::make_unique<ImageChunk>();
    garbage->Format = static_cast<int32_t>(brelo::ImageFormat::Png);
    garbage->Image = Binary::copyOf(reinterpret_cast<const uint8_t*>("not an image at all"), 19);
    const Pixels big = patternPixels(kW + 4, kH, 5, 0);
    auto oversized = imageChunk(brelo::ImageFormat::Png, kW + 4, kH, big);
    auto oversizedRle = imageChunk(brelo::ImageFormat::RlePng, kW, kH + 40, patternPixels(kW, kH + 40, 5, 0),
                                   brelo::Rectangle(0.0f, 30.0f, kW, 10.0f));
    // A run-length image that claims a size far beyond the layer, with a small content.
    Pixels tiny = patternPixels(4, 4, 6, 0);
    auto claimsHuge = imageChunk(brelo::ImageFormat::RlePng, 4, 4, tiny, brelo::Rectangle(0.0f, 0.0f, 4.0f, 4.0f));
    claimsHuge->Image.data[13] = 0x40;  // the width field's high byte: about a billion pixels wide
    for (ImageChunk* chunk : {cut.get(), garbage.get(), oversized.get(), oversizedRle.get(), claimsHuge.get()}) {
        Layer* layer = emptyLayer(true);
        layer->writePixelsTopDown(pixels.data());
        try {
            layer->restoreFromImageChunk(*chunk, 0, false);
            ADD_FAILURE() << "no exception for format " << chunk->Format;
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), Layer::kMissingStateCode);
            EXPECT_EQ(e.getMessage(), brelo::String(U"Failed to create image data from image chunk."));
        }
        EXPECT_EQ(layer->readPixelsTopDown(), pixels);
    }
}

TEST_F(LayerImageRestoreTest, ImagesForFilesAndTheClipboardFollowTheMask) {
    Layer* layer = emptyLayer(true);
    layer->writePixelsTopDown(pixels.data());
    brelo::PlainImageInner<true> nothing(kW, kH, brelo::PixelDataFormat::RGBA8bit);
    auto opaqueOutside = layer->createImageToSaveFile(&nothing, 1, 0, false);
    ASSERT_EQ(opaqueOutside->width, kW);
    EXPECT_TRUE(opaqueOutside->isAllMasked(0xFFFFFFFFu, 0xFFFFFFFFu));

    // A mask covering a 3 × 2 block at (5, 4) from the top cuts the image there.
    brelo::PlainImageInner<true> mask(kW, kH, brelo::PixelDataFormat::RGBA8bit);
    for (int32_t y = 4; y < 6; ++y) {
        for (int32_t x = 5; x < 8; ++x) {
            mask.pixels[((kH - 1 - y) * kW + x) * 4 + 3] = 255;
        }
    }
    std::unique_ptr<brelo::PlainImageInner<true>> image;
    brelo::Vector position;
    layer->getImageToClipboard(&mask, 0, &image, &position);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(position.x, 5.0f);
    EXPECT_EQ(position.y, 4.0f);

    EXPECT_EQ(Layer::getImageOffsetForDirection(brelo::Vector(1, 2), 2, brelo::Vector(10, 20), brelo::Vector(3, 4)).x,
              6.0f);
    EXPECT_EQ(Layer::getImageOffsetForDirection(brelo::Vector(1, 2), 2, brelo::Vector(10, 20), brelo::Vector(3, 4)).y,
              14.0f);
    EXPECT_EQ(Layer::getClipboardFilePath(U"/d", 7), brelo::String(U"/d/7.dat"));
}

class LayerImageRestoreThreadTest : public LayerImageRestoreTest {
protected:
    void SetUp() override {
        LayerImageRestoreTest::SetUp();
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
    }
    void TearDown() override {
        if (worker.joinable()) {
            worker.join();
        }
        brelo::ThreadManager::terminate();
        LayerImageRestoreTest::TearDown();
    }
    brelo::testing::RecordingCallback callback;
    std::thread worker;
};

TEST_F(LayerImageRestoreThreadTest, WorkerDecodesAndTheMainThreadWrites) {
    const brelo::Rectangle content(2.0f, 3.0f, 10.0f, 12.0f);
    auto chunk = imageChunk(brelo::ImageFormat::RlePng, kW, kH, keepOnly(pixels, kW, content), content);
    ImageChunk none;
    Layer* layer = emptyLayer(false);
    Layer* blank = emptyLayer(false);
    std::atomic<bool> finished{false};
    worker = std::thread([&] {
        layer->restoreFromImageChunk(*chunk, 0, true);
        blank->restoreFromImageChunk(none, 0, true);
        finished = true;
        callback.requestMainThreadWork();
    });
    ASSERT_TRUE(callback.pumpUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_EQ(layer->readPixelsTopDown(), keepOnly(pixels, kW, content));
    EXPECT_TRUE(blank->hasFramebuffer());
    EXPECT_TRUE(blank->getIsAllClear());
}

}  // namespace
}  // namespace veskpaint::test

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "brelo/clipboard/ClipboardData.h"
#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/veskpaint/layer/LayerImageTestSupport.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/EffectChunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/layer/AdjustmentLayer.h"
#include "veskpaint/layer/LayerImage.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 8;
constexpr int32_t kH = 10;

// Stands in for a colour effect: inverts the colours of what it is applied to.
class InvertProcessor : public AdjustmentEffectProcessor {
public:
    void applyEffect(Layer* source, Layer* target, const EffectChunk*) override {
        const brelo::Rectangle whole(0.0f, 0.0f, source->getWidth(), source->getHeight());
        std::unique_ptr<brelo::PlainImageInner<true>> image = source->readSubPixels(whole);
        image->invertRgb();
        target->writeSubPixels(whole, image->pixels);
    }
    int32_t getLayerOperator(const EffectChunk*) override { return 2577; }
};

class AdjustmentLayerTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        AdjustmentLayer::resetReportedOnce();
        AdjustmentLayer::setReporter([this](int32_t logClass, const brelo::String& text) {
            reports.push_back(text);
            EXPECT_EQ(logClass, AdjustmentLayer::kReportLogClass);
        });
        AdjustmentLayer::setProcessorFactory([](int16_t type) -> std::unique_ptr<AdjustmentEffectProcessor> {
            return type == 5 ? std::make_unique<InvertProcessor>() : nullptr;
        });
        makeManager(kW, kH);
    }
    void TearDown() override {
        AdjustmentLayer::setReporter(nullptr);
        AdjustmentLayer::setProcessorFactory(nullptr);
        AdjustmentLayer::resetReportedOnce();
        LayerGlTest::TearDown();
    }

    AdjustmentLayer* addAdjustment() {
        LayerSubChunk record;
        record.LayerID = manager->takeNextLayerId();
        record.setKind(LayerKind::Adjustment, std::make_unique<AdjustmentLayerSubChunk>());
        std::unique_ptr<Layer> made = manager->createLayer(record, manager->getCanvasSize(), 1.0f, true, false);
        auto* raw = dynamic_cast<AdjustmentLayer*>(made.get());
        manager->getCanvasLayer()->appendChild(std::move(made));
        return raw;
    }

    std::vector<brelo::String> reports;
};

TEST_F(AdjustmentLayerTest, PixelReadsAreRefusedAndReportedOncePerRun) {
    AdjustmentLayer* layer = addAdjustment();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isAdjustmentLayer());
    EXPECT_FALSE(layer->hasFramebuffer());
    brelo::ByteArrayOutputStream out;
    const brelo::Rectangle area(0.0f, 0.0f, 2.0f, 2.0f);
    uint8_t buffer[16] = {};
    const std::vector<std::function<void()>> refused = {
        [&] { (void)layer->getIsAllClear(); },
        [&] { (void)layer->getSwapOutType(); },
        [&] { (void)layer->readSubPixels(area); },
        [&] { layer->readSubPixelsToBuffer(area, buffer, sizeof(buffer)); },
        [&] { (void)layer->createImageToSaveFile(nullptr, 0, 0, false); },
        [&] { (void)layer->saveImage(out, 0, true, 0); },
        [&] { (void)layer->saveImageWithRectangle(area, out, 0, true, 0); },
        [&] { (void)layer->saveToClipboard(nullptr); },
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        try {
            refused[i]();
            ADD_FAILURE() << "operation " << i << " was not refused";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), AdjustmentLayer::kPixelDataCode);
            EXPECT_EQ(e.getMessage(), brelo::String(U"Using pixel data for adjustment layers."));
        }
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(U"(AdjustmentLayer::veskpaint::AdjustmentLayer::getIsAllClear)"), brelo::String::npos);
    EXPECT_NE(reports[0].find(U"Last log class: 10000"), brelo::String::npos);
}

TEST_F(AdjustmentLayerTest, PixelWritesAreIgnored) {
    AdjustmentLayer* layer = addAdjustment();
    const Pixels pixels = patternPixels(kW, kH, 3, 0);
    layer->clear();
    layer->fillColor(brelo::Color(1, 2, 3, 4));
    layer->writeSubPixels(brelo::Rectangle(0.0f, 0.0f, kW, kH), pixels.data());
    layer->setIsAllClear(false);
    layer->addOpacity();
    layer->invertColor();
    layer->createBackup(false);
    layer->setSwapOutType(1);
    ImageChunk image;
    layer->restoreFromImageChunk(image, 0, false);
    EXPECT_EQ(layer->releasePixelsForUndoCache(), nullptr);
    EXPECT_FALSE(layer->hasFramebuffer());
    EXPECT_FALSE(layer->hasBackupImage());
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AdjustmentLayerTest, ColourEffectComposesAsItsEffectOnTheImageBelow) {
    const Pixels below = patternPixels(kW, kH, 4, 0);
    addLayer(manager->getCanvasLayer(), below);
    AdjustmentLayer* layer = addAdjustment();
    // Without an effect the layer shows nothing.
    manager->composeCanvas(brelo::ComposeBlendType(0), ClippingsInComposeType(0));
    EXPECT_EQ(readCanvas(), below);

    EffectChunk effect;
    effect.EffectType = 5;
    layer->setEditingEffectChunk(&effect);
    manager->getCanvasLayer()->markAllChanged();
    manager->composeCanvas(brelo::ComposeBlendType(0), ClippingsInComposeType(0));
    const Pixels canvas = readCanvas();
    for (size_t i = 0; i < canvas.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            ASSERT_NEAR(canvas[i + c], 255 - below[i + c], 2) << "pixel " << i / 4;
        }
    }
    layer->resetEditingEffectChunk();
    manager->getCanvasLayer()->markAllChanged();
    manager->composeCanvas(brelo::ComposeBlendType(0), ClippingsInComposeType(0));
    EXPECT_EQ(readCanvas(), below);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace veskpaint::test

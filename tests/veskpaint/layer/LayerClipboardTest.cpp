#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brelo/clipboard/ClipboardDataBuffer.h"
#include "brelo/clipboard/ClipboardDataImage.h"
#include "brelo/clipboard/ClipboardDataText.h"
#include "brelo/engine/Exception.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/veskpaint/layer/LayerImageTestSupport.h"
#include "veskpaint/chunk/ClipboardLayerDataChunk.h"
#include "veskpaint/chunk/FolderNodeSubChunk.h"
#include "veskpaint/layer/LayerPasteListener.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 16;
constexpr int32_t kH = 20;
const char32_t* const kApp = U"com.veskpaint.app";

class RecordingPasteListener : public LayerPasteListener {
public:
    void startPastedImageTransform(const brelo::Vector& position, bool applyPosition) override {
        transforms.push_back(position);
        applied.push_back(applyPosition);
    }
    void pasteShapes(const std::vector<std::unique_ptr<Chunk>>&, int32_t, const brelo::Vector&, int32_t,
                     bool sameArtwork) override {
        shapePastes.push_back(sameArtwork);
    }
    void onLayersPasted(Layer* top) override { pastedTops.push_back(top); }
    void showCopyResultMessage(const brelo::String& key) override { messages.push_back(key); }
    int64_t getFileId() override { return 77; }
    brelo::String getApplicationIdentifier() override { return kApp; }

    std::vector<brelo::Vector> transforms;
    std::vector<bool> applied;
    std::vector<bool> shapePastes;
    std::vector<Layer*> pastedTops;
    std::vector<brelo::String> messages;
};

using Items = std::vector<std::unique_ptr<brelo::ClipboardData>>;

// A clipboard image gives fully transparent pixels their neighbours' colours; only what
// shows is compared.
Pixels visible(Pixels pixels) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i + 3] == 0) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        }
    }
    return pixels;
}

class LayerClipboardTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        directory = ::testing::TempDir() + "veskpaint-clipboard-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(directory);
        makeManager(kW, kH);
        manager->setClipboardDirectory(brelo::String::fromUtf8Text(directory));
        manager->setPasteListener(&listener);
        pixels = patternPixels(kW, kH, 81, 30);
    }
    void TearDown() override {
        LayerGlTest::TearDown();
        std::filesystem::remove_all(directory);
    }

    // The items of a layer copy of the given layers (bottom first), as the copy side makes them.
    Items copyLayers(const std::vector<Layer*>& layers, const brelo::PlainImageInner<true>* mask,
                     const brelo::String& applicationId) {
        auto record = std::make_unique<ClipboardLayerDataChunk>();
        record->ApplicationId = applicationId;
        record->LayerType = ClipboardLayerDataChunk::kLayerTypeFolder;
        record->DataType = ClipboardLayerDataChunk::kDataTypeCopy;
        record->ImageCoordinate = brelo::Vector(3.0f, 4.0f);
        record->IsApplyPosition = true;
        std::vector<std::unique_ptr<FolderNodeSubChunk>> nodes;
        for (Layer* layer : layers) {
            layer->updateParentFolderId();
            if (layer->isFolder()) {
                auto node = std::make_unique<FolderNodeSubChunk>();
                node->setLayerInfo(std::make_unique<LayerSubChunk>(layer->getLayerSubChunk()));
                node->setLayerNumber(manager->getLayerIndex(layer) + 1);
                nodes.push_back(std::move(node));
            } else {
                layer->getClipboardLayerNode(mask, 0, manager->getClipboardDirectory(), nodes, &record->LayerSize);
            }
        }
        record->FolderNodes = std::move(nodes);
        Items items;
        std::unique_ptr<brelo::PlainImageInner<true>> image;
        brelo::Vector position;
        layers.back()->getImageToClipboard(mask, 0, &image, &position);
        Layer::getClipboardDataImage(std::move(image), 72, items);
        Layer::getClipboardDataLayer(std::move(record), items);
        Layer::getClipboardDataText({U"a", U"b"}, items);
        return items;
    }

    std::string directory;
    RecordingPasteListener listener;
    Pixels pixels;
};

TEST_F(LayerClipboardTest, CopiedLayerPastesIntoTheSameAndAnotherCanvas) {
    Layer* source = addLayer(manager->getCanvasLayer(), pixels);
    source->setName(U"copied");
    manager->setCurrentLayer(source, false);
    Items items = copyLayers({source}, nullptr, kApp);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->getKind(), brelo::ClipboardData::kKindImage);
    EXPECT_EQ(items[1]->getKind(), brelo::ClipboardData::kKindBuffer);
    EXPECT_EQ(items[2]->getKind(), brelo::ClipboardData::kKindText);

    // Keep a second set for the other canvas: a paste consumes its items.
    Items again = copyLayers({source}, nullptr, kApp);
    manager->pasteFromClipboard(std::move(items), 0, 0);
    ASSERT_EQ(listener.pastedTops.size(), 1u);
    Layer* pasted = manager->getCurrentLayer();
    ASSERT_NE(pasted, source);
    EXPECT_EQ(pasted->getName(), brelo::String(U"copied"));
    EXPECT_EQ(pasted->getSiblingLayer(-1), source);
    EXPECT_EQ(visible(pasted->readPixelsTopDown()), pixels);
    EXPECT_TRUE(listener.transforms.empty());

    // Another canvas, twice as wide and tall: the layer lands centred.
    auto first = std::move(manager);
    makeManager(kW * 2, kH * 2);
    manager->setClipboardDirectory(brelo::String::fromUtf8Text(directory));
    manager->setPasteListener(&listener);
    manager->pasteFromClipboard(std::move(again), 0, 0);
    Layer* other = manager->getCurrentLayer();
    ASSERT_NE(other, nullptr);
    const Pixels big = other->readPixelsTopDown();
    EXPECT_EQ(visible(cutPixels(big, kW * 2, brelo::Rectangle(kW / 2, kH / 2, kW, kH))), pixels);
    manager.reset();
    manager = std::move(first);
}

TEST_F(LayerClipboardTest, CopiedFolderKeepsItsLayersInside) {
    LayerFolder* folder = addFolder(manager->getCanvasLayer());
    Layer* lower = addLayer(folder, pixels);
    Layer* upper = addLayer(folder, patternPixels(kW, kH, 82, 60));
    manager->setCurrentLayer(folder, false);
    manager->pasteFromClipboard(copyLayers({lower, upper, folder}, nullptr, kApp), 0, 0);
    Layer* pasted = manager->getCurrentLayer();
    ASSERT_TRUE(pasted->isFolder());
    ASSERT_NE(pasted, folder);
    const std::vector<Layer*> children = static_cast<LayerFolder*>(pasted)->getChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(visible(children[0]->readPixelsTopDown()), pixels);
    EXPECT_EQ(visible(children[1]->readPixelsTopDown()), upper->readPixelsTopDown());
    EXPECT_EQ(manager->getLayerCount(), 6);
}

TEST_F(LayerClipboardTest, SelectedAreaCopiesOnlyItsPart) {
    Layer* source = addLayer(manager->getCanvasLayer(), pixels);
    brelo::PlainImageInner<true> mask(kW, kH, brelo::PixelDataFormat::RGBA8bit);
    for (int32_t y = 2; y < 7; ++y) {
        for (int32_t x = 3; x < 9; ++x) {
            mask.pixels[((kH - 1 - y) * kW + x) * 4 + 3] = 255;
        }
    }
    manager->setCurrentLayer(source, false);
    manager->pasteFromClipboard(copyLayers({source}, &mask, kApp), 0, 0);
    const Pixels pasted = manager->getCurrentLayer()->readPixelsTopDown();
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
            const bool inside = x >= 3 && x < 9 && y >= 2 && y < 7;
            EXPECT_EQ(pasted[i + 3], inside ? pixels[i + 3] : 0) << x << "," << y;
        }
    }
}

TEST_F(LayerClipboardTest, ForeignMissingAndBareClipboardsPasteAsAnImage) {
    Layer* source = addLayer(manager->getCanvasLayer(), pixels);
    manager->setCurrentLayer(source, false);
    const int32_t count = manager->getLayerCount();

    // Another application's layers are pasted as their image, at the copied position.
    manager->pasteFromClipboard(copyLayers({source}, nullptr, U"org.other"), 0, 0);
    ASSERT_EQ(listener.transforms.size(), 1u);
    EXPECT_EQ(listener.transforms[0].x, 3.0f);
    EXPECT_TRUE(listener.applied[0]);
    ASSERT_NE(manager->getPlainImage(), nullptr);
    EXPECT_EQ(manager->getPlainImage()->width, kW);

    // The layer's file is gone: the image item is pasted, no empty layer appears.
    Items items = copyLayers({source}, nullptr, kApp);
    std::filesystem::remove_all(directory);
    manager->pasteFromClipboard(std::move(items), 0, 0);
    EXPECT_EQ(listener.transforms.size(), 2u);
    EXPECT_EQ(manager->getLayerCount(), count);
    EXPECT_TRUE(listener.pastedTops.empty());

    // Only text: an empty image is placed.
    Items text;
    Layer::getClipboardDataText({U"hello"}, text);
    manager->pasteFromClipboard(std::move(text), 0, 0);
    ASSERT_EQ(listener.transforms.size(), 3u);
    EXPECT_EQ(manager->getPlainImage()->width, 0);
    EXPECT_FALSE(listener.applied[2]);
}

TEST_F(LayerClipboardTest, DamagedLayerDataThrowsAndWrongIdentifiersAreSkipped) {
    Layer* source = addLayer(manager->getCanvasLayer(), pixels);
    Items items = copyLayers({source}, nullptr, kApp);
    std::unique_ptr<brelo::Buffer> bytes = items[1]->getData(nullptr);
    ASSERT_NE(bytes, nullptr);
    const uint64_t size = bytes->getSize();
    auto cut = std::make_unique<uint8_t[]>(size);
    std::copy_n(bytes->getData(), size, cut.get());
    // A length field inside the record that promises far more than there is.
    cut[size / 2] = 0x7F;
    cut[size / 2 + 1] = 0xFF;
    items[1]->setData(std::make_unique<brelo::Buffer>(std::move(cut), size - 3));
    const int32_t count = manager->getLayerCount();
    EXPECT_THROW(manager->pasteFromClipboard(std::move(items), 0, 0), brelo::Exception);
    EXPECT_EQ(manager->getLayerCount(), count);

    Items wrong;
    auto buffer = std::make_unique<brelo::ClipboardDataBuffer>(U"com.veskpaint.clipboardLayers");
    buffer->setData(std::make_unique<brelo::Buffer>(std::make_unique<uint8_t[]>(4), 4));
    wrong.push_back(std::move(buffer));
    manager->pasteFromClipboard(std::move(wrong), 0, 0);
    EXPECT_EQ(listener.transforms.size(), 1u);
    EXPECT_EQ(manager->getLayerCount(), count);
}

TEST_F(LayerClipboardTest, CopyResultMessageFollowsBothPartsOnce) {
    struct Case {
        int32_t write;
        int32_t operation;
        int32_t image;
        bool failed;
        bool isMove;
        const char32_t* message;  // null: nothing shown
    };
    const Case cases[] = {
        {2, 1, 2, false, false, nullptr},
        {1, 2, 2, false, false, nullptr},
        {2, 2, 2, false, false, U"Canvas_SelectionArea_Copy_Success"},
        {2, 2, 2, false, true, U"Canvas_SelectionArea_Move_Success"},
        {2, 2, 1, false, false, U"Canvas_SelectionArea_Paste_No_Contents"},
        {2, 2, 0, false, false, U"Canvas_SelectionArea_Paste_No_Contents"},
        {2, 2, 2, true, false, nullptr},
    };
    for (const Case& c : cases) {
        listener.messages.clear();
        manager->setClipboardWriteState(c.write, c.failed);
        manager->setCopyOperationState(c.operation);
        manager->setCopiedImageState(c.image);
        manager->showClipboardCopyResult(c.isMove);
        if (c.message == nullptr) {
            EXPECT_TRUE(listener.messages.empty());
        } else {
            ASSERT_EQ(listener.messages.size(), 1u);
            EXPECT_EQ(listener.messages[0], brelo::String(c.message));
        }
        const bool done = c.write == 2 && c.operation == 2;
        EXPECT_EQ(manager->getClipboardWriteState(), done ? 0 : c.write);
        EXPECT_EQ(manager->getCopyOperationState(), done ? 0 : c.operation);
        manager->setClipboardWriteState(0, false);
        manager->setCopyOperationState(0);
        manager->showClipboardCopyResult(false);
    }
}

TEST_F(LayerClipboardTest, SuccessivePastesWalkAndBounceOffTheEdges) {
    makeManager(1000, 1000);
    struct Case {
        brelo::Vector point;
        int32_t count;
        brelo::Vector expected;
    };
    const Case cases[] = {
        {brelo::Vector(50, 50), 0, brelo::Vector(50, 50)},
        {brelo::Vector(50, 50), 2, brelo::Vector(150, 150)},
        {brelo::Vector(950, 500), 2, brelo::Vector(950, 600)},
        {brelo::Vector(-20, 500), 3, brelo::Vector(100, 600)},
    };
    for (const Case& c : cases) {
        const brelo::Vector p = manager->calculatePastePosition(c.point, brelo::Vector(100, 100), c.count);
        EXPECT_EQ(p.x, c.expected.x) << c.count;
        EXPECT_EQ(p.y, c.expected.y) << c.count;
    }
}

TEST_F(LayerClipboardTest, TextItemJoinsLinesWithLineFeeds) {
    Items items;
    Layer::getClipboardDataText({}, items);
    EXPECT_TRUE(items.empty());
    Layer::getClipboardDataText({U"a", U"b"}, items);
    ASSERT_EQ(items.size(), 1u);
    std::unique_ptr<brelo::Buffer> bytes = items[0]->getData(nullptr);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->getData()), bytes->getSize()), "a\nb");
    EXPECT_EQ(Layer::getClipboardFilePath(U"d", 7), brelo::String(U"d/7.dat"));
}

}  // namespace
}  // namespace veskpaint::test

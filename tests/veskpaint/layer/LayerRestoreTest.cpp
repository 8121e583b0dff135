#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/veskpaint/layer/LayerImageTestSupport.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/layer/LayerRestoreSource.h"
#include "veskpaint/layer/SelectionLayer.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 24;
constexpr int32_t kH = 32;

// A drawing file in memory: its chunks in file order and its meta information.
class MemoryRestoreSource : public LayerRestoreSource {
public:
    bool isOpened() override { return opened; }
    MetaInfoChunk* getMetaInfoChunk() override { return &meta; }
    void lockFile() override { ++locks; }
    void unlockFile() override { --locks; }
    void moveChunkPositionLast() override { position = static_cast<int64_t>(chunks.size()); }
    void backToPreviousChunk() override { --position; }
    bool isPointingFirstChunk() override { return position <= 0; }
    std::unique_ptr<Chunk> getCurrentChunk() override {
        if (position < 0 || position >= static_cast<int64_t>(chunks.size()) || position == unreadable) {
            return nullptr;
        }
        return chunks[static_cast<size_t>(position)]->clone();
    }
    int64_t getFilePosition() override { return position; }
    void setFilePosition(int64_t value) override { position = value; }

    bool opened = true;
    MetaInfoChunk meta;
    std::vector<std::unique_ptr<Chunk>> chunks;
    int64_t position = 0;
    int64_t unreadable = -1;
    int locks = 0;
};

struct SavedLayer {
    int32_t id;
    int32_t parent;
    bool folder;
    Pixels pixels;
};

class LayerRestoreTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        makeManager(kW, kH);
    }
    void TearDown() override {
        if (worker.joinable()) {
            worker.join();
        }
        brelo::ThreadManager::terminate();
        LayerGlTest::TearDown();
    }

    // 20 nodes: raster layers with boxed content in three folders, one folder nested.
    void buildFile() {
        source.chunks.push_back(std::make_unique<LayerSubChunk>());
        MetaInfoChunk::NodeList nodes;
        const int32_t none = LayerSubChunk::kNoLayer;
        const std::vector<std::pair<int32_t, int32_t>> layout = {
            {0, none}, {1, 5}, {2, 5}, {3, 4}, {4, 5}, {5, none}, {6, none}, {7, 9}, {8, 9}, {9, none},
            {10, none}, {11, 12}, {12, none}, {13, none}, {14, 17}, {15, 17}, {16, 17}, {17, none}, {18, none},
            {19, none}};
        const std::vector<int32_t> folderIds = {4, 5, 9, 12, 17};
        uint32_t seed = 100;
        for (const auto& [id, parent] : layout) {
            auto record = std::make_unique<LayerSubChunk>();
            record->LayerID = id;
            record->ParentId = parent;
            record->LayerName = brelo::String::fromInt(id);
            const bool folder = std::find(folderIds.begin(), folderIds.end(), id) != folderIds.end();
            if (folder) {
                record->markAsFolder();
            }
            SavedLayer saved{id, parent, folder, {}};
            if (!folder) {
                const brelo::Rectangle content(static_cast<float>(id % 5), static_cast<float>(id % 7), 9.0f, 13.0f);
                Pixels pixels = patternPixels(kW, kH, seed++, 20);
                for (size_t i = 0; i < pixels.size(); i += 4) {
                    const auto x = static_cast<float>((i / 4) % kW);
                    const auto y = static_cast<float>((i / 4) / kW);
                    if (x < content.x || x >= content.x + content.width || y < content.y ||
                        y >= content.y + content.height) {
                        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
                        pixels[i + 3] = 0;
                    }
                }
                auto image = std::make_unique<ImageChunk>();
                image->LayerID = id;
                image->Type = 1;
                image->Format = static_cast<int32_t>(brelo::ImageFormat::RlePng);
                image->Image = encodeImage(brelo::ImageFormat::RlePng, kW, kH, pixels, content);
                source.chunks.push_back(std::move(image));
                saved.pixels = std::move(pixels);
            }
            saved_.push_back(std::move(saved));
            nodes.push_back(std::move(record));
        }
        // An older image of layer 0 before the newest: the newest wins.
        auto older = std::make_unique<ImageChunk>();
        older->LayerID = 0;
        older->Type = 1;
        older->Format = static_cast<int32_t>(brelo::ImageFormat::Png);
        older->Image = encodeImage(brelo::ImageFormat::Png, kW, kH, patternPixels(kW, kH, 1, 0));
        source.chunks.insert(source.chunks.begin() + 1, std::move(older));
        source.chunks.push_back(std::make_unique<MetaInfoChunk>());
        source.meta.setNodeList(std::move(nodes));
        source.meta.CurrentLayerNo = 8;
    }

    // Runs the restore on a worker, the main-thread tasks here.
    std::optional<brelo::Exception> restoreOnWorker() {
        std::optional<brelo::Exception> failure;
        std::atomic<bool> finished{false};
        worker = std::thread([&] {
            try {
                manager->restoreLayersOnBackground(&source, 0, nullptr, 0);
            } catch (const brelo::Exception& e) {
                failure = e;
            }
            finished = true;
            callback.requestMainThreadWork();
        });
        EXPECT_TRUE(callback.pumpUntil([&] { return finished.load(); }));
        worker.join();
        return failure;
    }

    brelo::testing::RecordingCallback callback;
    std::thread worker;
    MemoryRestoreSource source;
    std::vector<SavedLayer> saved_;
};

TEST_F(LayerRestoreTest, DrawingOfTwentyLayersComesBackWithPixelsTreeAndCurrentLayer) {
    buildFile();
    addLayer(manager->getCanvasLayer(), patternPixels(kW, kH, 5, 0));
    const std::optional<brelo::Exception> failure = restoreOnWorker();
    ASSERT_FALSE(failure.has_value()) << failure->getMessage().toUtf8();
    EXPECT_FALSE(manager->isCanvasIncomplete());
    EXPECT_EQ(source.locks, 0);
    ASSERT_EQ(manager->getCanvasLayer()->getDescendants().size(), 20u);
    for (const SavedLayer& saved : saved_) {
        Layer* layer = manager->getLayerById(saved.id);
        ASSERT_NE(layer, nullptr) << saved.id;
        EXPECT_EQ(layer->isFolder(), saved.folder) << saved.id;
        LayerFolder* parent = layer->getParentFolder();
        EXPECT_EQ(parent == manager->getCanvasLayer() ? LayerSubChunk::kNoLayer : parent->getLayerId(), saved.parent)
            << saved.id;
        if (!saved.folder) {
            EXPECT_EQ(layer->readPixelsTopDown(), saved.pixels) << saved.id;
        }
    }
    // The descendants bottom to top with folders after their contents: number 8 is layer 7.
    ASSERT_NE(manager->getCurrentLayer(), nullptr);
    EXPECT_EQ(manager->getCurrentLayer()->getLayerId(), manager->getCanvasLayer()->getDescendants()[7]->getLayerId());
    EXPECT_TRUE(callback.getTaskExceptions().empty());
}

TEST_F(LayerRestoreTest, CurrentLayerNumberPastTheLayersPicksTheSelectionOnlyJustPastThem) {
    buildFile();
    source.meta.CurrentLayerNo = 21;
    ASSERT_FALSE(restoreOnWorker().has_value());
    EXPECT_EQ(manager->getCurrentLayer(), manager->getSelectionLayerIfAny());
    manager->restoreCurrentLayer(&source.meta);
    source.meta.CurrentLayerNo = 40;
    manager->restoreCurrentLayer(&source.meta);
    EXPECT_EQ(manager->getCurrentLayer(), manager->getCanvasLayer()->getDescendants().back());
}

TEST_F(LayerRestoreTest, FailuresEndWithTheirMessageAndTheCanvasMarkedIncomplete) {
    buildFile();
    source.unreadable = 3;
    std::optional<brelo::Exception> failure = restoreOnWorker();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->getCode(), LayerManager::kUnreadableChunkCode);
    EXPECT_EQ(failure->getMessage(), brelo::String(U"Can't read a chunk at 3."));
    EXPECT_TRUE(manager->isCanvasIncomplete());
    EXPECT_EQ(source.locks, 0);

    source.opened = false;
    failure = restoreOnWorker();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->getCode(), LayerManager::kFileNotOpenedCode);
    EXPECT_EQ(failure->getMessage(), brelo::String(U"Vector file isn't opened."));
}

TEST_F(LayerRestoreTest, DamagedLayerImageFailsTheRestore) {
    buildFile();
    auto* image = dynamic_cast<ImageChunk*>(source.chunks[4].get());
    ASSERT_NE(image, nullptr);
    image->Image.length = 30;
    const std::optional<brelo::Exception> failure = restoreOnWorker();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->getMessage(), brelo::String(U"Failed to create image data from image chunk."));
    EXPECT_TRUE(manager->isCanvasIncomplete());
}

TEST_F(LayerRestoreTest, ParentLoopsEndAtTheCanvas) {
    addFolder(manager->getCanvasLayer());
    addFolder(manager->getCanvasLayer());
    Layer* plain = addLayer(manager->getCanvasLayer(), {});
    // Folder 0 in folder 1 in folder 0: neither may end up inside itself.
    manager->restoreStructure({{0, 1}, {1, 0}, {plain->getLayerId(), 1}});
    EXPECT_EQ(manager->getCanvasLayer()->getDescendants().size(), 3u);
    for (Layer* layer : manager->getCanvasLayer()->getDescendants()) {
        EXPECT_NE(layer->getParentFolder(), layer);
    }
}

}  // namespace
}  // namespace veskpaint::test

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EditHistoryTestSupport.h"
#include "veskpaint/chunk/EditRecordFactory.h"
#include "veskpaint/chunk/EndEditChunk.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kWidth = 12;
constexpr int32_t kHeight = 16;

// An edit session on a real drawing file, undo cache and IO thread, with the layers on the
// headless GL renderer. The test edits the layers itself and records each edit as the tools
// do: the changed layers to the undo cache, then the record.
class EditHistoryTest : public LayerGlTest, protected DrawingFolderFixture {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        VectorFileServices::setInstance(&services);
        EditRecordFactory::install();
        VectorFile::setTopLevelChunkFactory(EditRecordFactory::getInstance().get());
        makeManager(kWidth, kHeight);
        canvas.manager = manager.get();
        Layer* bottom = addLayer(manager->getCanvasLayer(), solid(200, 40, 40, 255));
        addLayer(manager->getCanvasLayer(), Pixels());
        manager->setCurrentLayer(bottom, false);
        manager->getSelectionLayer();
        openSession();
    }

    void TearDown() override {
        closeSession();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
        VectorFileServices::setInstance(nullptr);
        VectorFile::setTopLevelChunkFactory(nullptr);
        LayerGlTest::TearDown();
    }

    void openSession() {
        drawing = openFile();
        drawing->createCanvas(1.0, 1400, kWidth, kHeight, U"ID", U"art", U"me", 1, 1, ArtType::Illustration, nullptr, nullptr);
        std::filesystem::create_directories(editingDirectory());
        auto undoCache = std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5);
        auto redo = std::make_unique<VectorFile>(brelo::String::fromUtf8Text(editingDirectory() + "/redo.zredo"), true);
        auto staged = std::make_unique<VectorFile>(drawing->getImportUndoTemporaryFilePath(), true);
        editTool = std::make_unique<EditTool>(&canvas);
        editTool->setBackupSource(&backups);
        editTool->attachEditFiles(drawing.get(), std::move(undoCache), std::move(redo), std::move(staged));
        editTool->startEditSession(now += 1.0);
    }

    void closeSession() {
        if (editTool) {
            editTool->endEditSession(nullptr, now += 1.0);
        }
        editTool.reset();
        drawing.reset();
    }

    Pixels solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) const {
        Pixels pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
            pixels[i + 3] = a;
        }
        return pixels;
    }

    Layer* current() { return manager->getCurrentLayer(); }

    std::vector<std::unique_ptr<LayerSubChunk>> records() { return manager->createLayerSubChunkList(); }

    // A stroke: a filled rectangle drawn on the current layer.
    void stroke(const brelo::Rectangle& area, const brelo::Color& color) {
        Layer* layer = current();
        backups.keep(layer);
        layer->fillColor(area, color);
        DrawChunk chunk;
        chunk.setOperationTime(now += 1.0);
        editTool->saveLayerToUndoCache(&chunk, false, area);
        editTool->addChunkToPaintVectorFile(&chunk);
    }

    void changeLayer(int32_t type, int32_t back, int32_t value, const std::function<void(Layer*)>& apply) {
        Layer* layer = current();
        ChangeLayerChunk chunk;
        chunk.CommandType = type;
        chunk.LayerID = layer->getLayerId();
        chunk.BackInt = back;
        chunk.NowInt = value;
        chunk.setOperationTime(now += 1.0);
        apply(layer);
        editTool->saveLayerToUndoCache(&chunk);
        editTool->addChunkToPaintVectorFile(&chunk);
    }

    void opacity(int32_t percent) {
        const int32_t back = static_cast<int32_t>(current()->getAlpha() * 100.0f + 0.5f);
        changeLayer(ChangeLayerChunk::kChangeAlpha, back, percent,
                    [percent](Layer* layer) { layer->setAlpha(static_cast<float>(percent) / 100.0f); });
    }

    void visibility(bool visible) {
        changeLayer(ChangeLayerChunk::kChangeVisible, current()->getIsVisible() ? 1 : 0, visible ? 1 : 0,
                    [visible](Layer* layer) { layer->setIsVisible(visible); });
    }

    void rename(const char32_t* name) {
        Layer* layer = current();
        ChangeLayerChunk chunk;
        chunk.CommandType = ChangeLayerChunk::kRename;
        chunk.LayerID = layer->getLayerId();
        chunk.BackString = layer->getName();
        chunk.NowString = brelo::String(name);
        chunk.setOperationTime(now += 1.0);
        layer->setName(brelo::String(name));
        editTool->addChunkToPaintVectorFile(&chunk);
    }

    // Flips and inversion store no pixels: undo repeats them.
    void flipLayer(bool horizontal) {
        changeLayer(horizontal ? ChangeLayerChunk::kInvertLayerHorizontal : ChangeLayerChunk::kInvertLayerVertical, 0, 0,
                    [horizontal](Layer* layer) { LayerUndoPixels::mirror(layer, horizontal); });
    }

    void invertColor() {
        changeLayer(ChangeLayerChunk::kInvertColor, 0, 0, [](Layer* layer) { LayerUndoPixels::invertColor(layer); });
    }

    void flipCanvas() {
        changeLayer(ChangeLayerChunk::kInvertCanvasHorizontal, 0, 0, [this](Layer*) {
            for (Layer* layer : manager->getCanvasLayer()->getDescendants()) {
                LayerUndoPixels::mirror(layer, true);
            }
        });
    }

    ManageLayerChunk manageChunk(int32_t type) {
        ManageLayerChunk chunk;
        chunk.CommandType = type;
        chunk.setBackNodes(records());
        chunk.BackCurrentLayerNo = manager->getLayerIndex(current()) + 1;
        chunk.setOperationTime(now += 1.0);
        return chunk;
    }

    void finishManage(ManageLayerChunk& chunk) {
        chunk.setNowNodes(records());
        chunk.CurrentLayerNo = manager->getLayerIndex(current()) + 1;
    }

    void addLayerWith(const brelo::Rectangle& area, const brelo::Color& color) {
        ManageLayerChunk chunk = manageChunk(ManageLayerChunk::kAdd);
        Layer* added = manager->addNewLayer(current());
        added->fillColor(area, color);
        manager->setCurrentLayer(added, false);
        std::vector<std::unique_ptr<LayerSubChunk>> target;
        target.push_back(std::make_unique<LayerSubChunk>(added->getLayerSubChunk()));
        chunk.setTargetLayers(std::move(target));
        finishManage(chunk);
        editTool->saveLayerToUndoCache(&chunk);
        editTool->addChunkToPaintVectorFile(&chunk);
    }

    void deleteCurrent() {
        Layer* doomed = current();
        ManageLayerChunk chunk = manageChunk(ManageLayerChunk::kDelete);
        std::vector<std::unique_ptr<LayerSubChunk>> target;
        target.push_back(std::make_unique<LayerSubChunk>(doomed->getLayerSubChunk()));
        chunk.setTargetLayers(std::move(target));
        // Saved while the layer is still there; the record is complete only after the removal.
        const int32_t id = doomed->getLayerId();
        Layer* next = doomed->getSiblingLayer(-1) != nullptr ? doomed->getSiblingLayer(-1) : doomed->getSiblingLayer(1);
        editTool->saveLayerToUndoCache(&chunk);
        manager->setCurrentLayer(next, false);
        manager->removeLayerById(id);
        finishManage(chunk);
        editTool->addChunkToPaintVectorFile(&chunk);
    }

    // The current layer merged into the one below it, normal blend at full opacity.
    void mergeDown() {
        Layer* upper = current();
        Layer* lower = upper->getSiblingLayer(-1);
        ASSERT_NE(lower, nullptr);
        ManageLayerChunk chunk = manageChunk(ManageLayerChunk::kCombination);
        std::vector<std::unique_ptr<LayerSubChunk>> target;
        target.push_back(std::make_unique<LayerSubChunk>(upper->getLayerSubChunk()));
        chunk.setTargetLayers(std::move(target));
        backups.keep(lower);
        Pixels top = upper->readPixelsTopDown();
        Pixels bottom = lower->readPixelsTopDown();
        for (size_t i = 0; i < top.size(); i += 4) {
            if (top[i + 3] == 255) {
                std::copy(top.begin() + static_cast<long>(i), top.begin() + static_cast<long>(i) + 4,
                          bottom.begin() + static_cast<long>(i));
            }
        }
        lower->writePixelsTopDown(bottom.data());
        // The merged result is known before the upper layer goes: its records are the new side.
        std::vector<int32_t> order = manager->getNodeIdList();
        std::vector<std::unique_ptr<LayerSubChunk>> after;
        for (auto& record : records()) {
            if (record->LayerID != upper->getLayerId()) {
                after.push_back(std::move(record));
            }
        }
        chunk.setNowNodes(std::move(after));
        chunk.CurrentLayerNo = manager->getLayerIndex(lower) + 1;
        editTool->saveLayerToUndoCache(&chunk);
        const int32_t upperId = upper->getLayerId();
        manager->setCurrentLayer(lower, false);
        manager->removeLayerById(upperId);
        editTool->addChunkToPaintVectorFile(&chunk);
    }

    // The current layer moved to the bottom of the canvas.
    void moveToBottom() {
        ManageLayerChunk chunk = manageChunk(ManageLayerChunk::kReorder);
        manager->getCanvasLayer()->moveChild(current(), 0);
        finishManage(chunk);
        editTool->addChunkToPaintVectorFile(&chunk);
    }

    void select(const brelo::Rectangle& area) {
        SelectionLayer* selection = manager->getSelectionLayer();
        backups.keep(selection);
        selection->fillColor(area, brelo::Color(0, 0, 0, 255));
        LassoChunk chunk;
        chunk.setOperationTime(now += 1.0);
        editTool->saveLayerToUndoCache(&chunk, false, area);
        editTool->addChunkToPaintVectorFile(&chunk);
    }

    void undoNow() {
        editTool->waitForIOThread();
        editTool->undo(false);
    }

    void redoNow() {
        editTool->waitForIOThread();
        editTool->redo(false);
    }

    // The script of every edit kind the history restores here, one snapshot after each.
    std::vector<std::function<void()>> script() {
        return {
            [this] { stroke(brelo::Rectangle(1, 2, 5, 4), brelo::Color(10, 200, 30, 255)); },
            [this] { opacity(40); },
            [this] { visibility(false); },
            [this] { visibility(true); },
            [this] { rename(U"Ink"); },
            [this] { addLayerWith(brelo::Rectangle(3, 3, 4, 9), brelo::Color(0, 0, 255, 255)); },
            [this] { stroke(brelo::Rectangle(0, 10, 12, 3), brelo::Color(250, 250, 0, 255)); },
            [this] { flipLayer(true); },
            [this] { flipLayer(false); },
            [this] { invertColor(); },
            [this] { flipCanvas(); },
            [this] { mergeDown(); },
            [this] { addLayerWith(brelo::Rectangle(0, 0, 2, 2), brelo::Color(9, 9, 9, 255)); },
            [this] { moveToBottom(); },
            [this] { stroke(brelo::Rectangle(6, 0, 6, 16), brelo::Color(128, 64, 32, 255)); },
            [this] { deleteCurrent(); },
            [this] { select(brelo::Rectangle(2, 2, 6, 6)); },
            [this] { stroke(brelo::Rectangle(4, 4, 2, 2), brelo::Color(1, 2, 3, 255)); },
        };
    }

    brelo::testing::RecordingCallback callback;
    RecordingServices services;
    TestCanvas canvas;
    BackupStore backups;
    std::unique_ptr<PaintVectorFile> drawing;
    std::unique_ptr<EditTool> editTool;
    double now = 10.0;
};

// Every edit undone and redone restores exactly what the user saw after it, step by step.
TEST_F(EditHistoryTest, UndoAndRedoOfEveryEditKindRestoreEachStepPixelForPixel) {
    std::vector<Snapshot> shots{snapshotOf(manager.get())};
    for (const auto& edit : script()) {
        edit();
        shots.push_back(snapshotOf(manager.get()));
    }
    EXPECT_TRUE(editTool->canUndo());
    for (size_t step = shots.size() - 1; step > 0; --step) {
        undoNow();
        const Snapshot seen = snapshotOf(manager.get());
        ASSERT_TRUE(seen == shots[step - 1]) << "undo to step " << step - 1 << ": " << describeDifference(seen, shots[step - 1]);
    }
    // The start of the session is never undone.
    EXPECT_FALSE(editTool->canUndo());
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == shots.front());
    EXPECT_TRUE(editTool->canRedo());
    for (size_t step = 1; step < shots.size(); ++step) {
        redoNow();
        const Snapshot seen = snapshotOf(manager.get());
        ASSERT_TRUE(seen == shots[step]) << "redo to step " << step << ": " << describeDifference(seen, shots[step]);
    }
    EXPECT_FALSE(editTool->canRedo());
    EXPECT_TRUE(canvas.ioErrors.empty());
}

}  // namespace
}  // namespace veskpaint::test

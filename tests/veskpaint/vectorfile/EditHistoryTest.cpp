#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EditHistoryTestSupport.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/util/StringUtil.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChangeToolChunk.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/EditRecordFactory.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/vectorfile/LayerImageEndEditHandler.h"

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
        editTool->startEditSession(now += 1.0, false);
    }

    // The edit tool of a screen that opens the same drawing again, on its files as they are.
    void reopenTool(PaintVectorFileFixType fixType) {
        drawing = openFile(fixType);
        std::filesystem::create_directories(editingDirectory());
        editTool = std::make_unique<EditTool>(&canvas);
        editTool->setBackupSource(&backups);
        editTool->attachEditFiles(drawing.get(), std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5),
                                  std::make_unique<VectorFile>(brelo::String::fromUtf8Text(editingDirectory() + "/redo.zredo"), true),
                                  std::make_unique<VectorFile>(drawing->getImportUndoTemporaryFilePath(), true));
    }

    void closeSession() {
        if (editTool) {
            LayerImageEndEditHandler images(manager.get());
            editTool->closeEditSession(false, &images, now += 1.0);
        }
        editTool.reset();
        drawing.reset();
    }

    uint64_t startFailure(bool resume) {
        try {
            editTool->startEditSession(now += 1.0, resume);
        } catch (const brelo::Exception& error) {
            return error.getCode();
        }
        return 0;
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
                    [horizontal](Layer* layer) { horizontal ? layer->invertHorizontal(2) : layer->invertVertical(2); });
    }

    void invertColor() {
        changeLayer(ChangeLayerChunk::kInvertColor, 0, 0, [](Layer* layer) { layer->invertColor(); });
    }

    void flipCanvas() {
        changeLayer(ChangeLayerChunk::kInvertCanvasHorizontal, 0, 0, [this](Layer*) {
            for (Layer* layer : manager->getCanvasLayer()->getDescendants()) {
                layer->invertHorizontal(2);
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
        if (area.width > 0.0f && area.height > 0.0f) {
            added->fillColor(area, color);
        }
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

    // A temporary edit as the drawing layer's commit makes it: its undo data wait in the staged
    // undo file until the next undoable edit confirms it.
    void temporaryEdit(const brelo::Rectangle& area, const brelo::Color& color, int32_t id) {
        editTool->beginTemporaryEdit(false);
        Layer* layer = current();
        backups.keep(layer);
        layer->fillColor(area, color);
        ChangeLayerChunk chunk;
        chunk.CommandType = ChangeLayerChunk::kComposeLiquify;
        chunk.LayerID = layer->getLayerId();
        chunk.BackFloat = 0.0f;
        chunk.NowFloat = 1.0f;
        chunk.setOperationTime(now += 1.0);
        editTool->saveLayerToUndoCache(&chunk, false, area);
        editTool->addChunkToPaintVectorFile(&chunk);
        editTool->setTemporaryEditId(id);
    }

    // A stroke still on the drawing layer, recorded as the brush tools record it before the
    // commit: the current layer is not changed yet.
    void drawPending(const brelo::Rectangle& area, const brelo::Color& color, bool record = true) {
        manager->getDrawingLayer()->fillColor(area, color);
        canvas.drawingInUse = true;
        canvas.drawingHasContent = true;
        if (record) {
            DrawChunk chunk;
            chunk.setOperationTime(now += 1.0);
            editTool->saveLayerToUndoCache(&chunk, false, area);
            editTool->addChunkToPaintVectorFile(&chunk);
        }
    }

    int64_t lengthOf(VectorFile* file) {
        editTool->waitForIOThread();
        return file->getFileLength();
    }

    void randomEdit(std::mt19937& random) {
        std::uniform_int_distribution<int> kind(0, 8);
        std::uniform_int_distribution<int> x(0, kWidth - 1);
        std::uniform_int_distribution<int> y(0, kHeight - 1);
        std::uniform_int_distribution<int> channel(0, 255);
        const auto rectangle = [&]() {
            const int left = x(random);
            const int top = y(random);
            return brelo::Rectangle(static_cast<float>(left), static_cast<float>(top),
                                    static_cast<float>(1 + (x(random) % (kWidth - left))),
                                    static_cast<float>(1 + (y(random) % (kHeight - top))));
        };
        const auto color = [&]() {
            return brelo::Color(static_cast<uint8_t>(channel(random)), static_cast<uint8_t>(channel(random)),
                                static_cast<uint8_t>(channel(random)), 255);
        };
        switch (kind(random)) {
            case 0:
            case 1: stroke(rectangle(), color()); break;
            case 2: opacity(10 + channel(random) % 90); break;
            case 3: flipLayer(channel(random) % 2 == 0); break;
            case 4: invertColor(); break;
            case 5: addLayerWith(rectangle(), color()); break;
            case 6:
                if (manager->getLayerCount() > 1) {
                    deleteCurrent();
                } else {
                    flipCanvas();
                }
                break;
            case 7:
                if (current()->getSiblingLayer(-1) != nullptr) {
                    mergeDown();
                } else {
                    visibility(!current()->getIsVisible());
                }
                break;
            default: select(rectangle()); break;
        }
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

// Random mixes of undo, redo and new edits (fixed seeds) against a model stack of what the
// user saw: a new edit drops everything that was undone.
TEST_F(EditHistoryTest, RandomMixesOfUndoRedoAndEditsMatchAModelStack) {
    for (uint32_t seed : {7u, 1234u, 99991u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::vector<Snapshot> model{snapshotOf(manager.get())};
        size_t at = 0;
        for (int step = 0; step < 40; ++step) {
            const int action = std::uniform_int_distribution<int>(0, 9)(random);
            if (action < 3) {
                undoNow();
                at = at > 0 ? at - 1 : 0;
            } else if (action < 5) {
                redoNow();
                at = at + 1 < model.size() ? at + 1 : at;
            } else {
                randomEdit(random);
                model.resize(at + 1);
                model.push_back(snapshotOf(manager.get()));
                ++at;
            }
            ASSERT_EQ(editTool->canUndo(), at > 0) << "step " << step;
            ASSERT_EQ(editTool->canRedo(), at + 1 < model.size()) << "step " << step;
            const Snapshot seen = snapshotOf(manager.get());
            ASSERT_TRUE(seen == model[at]) << "step " << step << ": " << describeDifference(seen, model[at]);
        }
        closeSession();
        openSession();
    }
}

// A session boundary is never undone: edits of an earlier session stay, also when the
// drawing file was closed and opened again in between.
TEST_F(EditHistoryTest, UndoStopsAtTheStartOfTheSession) {
    stroke(brelo::Rectangle(0, 0, 4, 4), brelo::Color(1, 100, 1, 255));
    const Snapshot firstSession = snapshotOf(manager.get());
    closeSession();
    reopenTool(PaintVectorFileFixType::None);
    editTool->startEditSession(now += 1.0, false);
    EXPECT_FALSE(editTool->canUndo());
    stroke(brelo::Rectangle(2, 2, 6, 6), brelo::Color(200, 1, 1, 255));
    opacity(30);
    undoNow();
    undoNow();
    EXPECT_FALSE(editTool->canUndo());
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == firstSession);
    EXPECT_EQ(editTool->getUndoTime(), EditTool::kNoTime);
}

// Records that change nothing undoable are not appended while a redo is possible, and a new
// undoable edit empties the redo file.
TEST_F(EditHistoryTest, RedoFileFollowsNewEditsAndStateRecordsWait) {
    stroke(brelo::Rectangle(0, 0, 3, 3), brelo::Color(5, 5, 250, 255));
    undoNow();
    ASSERT_TRUE(editTool->canRedo());
    const int64_t before = lengthOf(drawing.get());
    ChangeLayerChunk view;  // a colour mode change that is not undone
    view.CommandType = ChangeLayerChunk::kChangeColorModeWithoutUndo;
    view.setOperationTime(now += 1.0);
    ASSERT_FALSE(view.isUndoable());
    editTool->addChunkToPaintVectorFile(&view);
    EXPECT_EQ(lengthOf(drawing.get()), before);
    EXPECT_TRUE(editTool->canRedo());
    stroke(brelo::Rectangle(5, 5, 3, 3), brelo::Color(5, 250, 5, 255));
    EXPECT_FALSE(editTool->canRedo());
    EXPECT_EQ(lengthOf(editTool->getRedoFile()), 0);
}

// Temporary edits: staged until confirmed, moved into the undo cache by the next undoable
// edit, cancelled only by their own id, and undone first when a redo comes over them.
TEST_F(EditHistoryTest, TemporaryEditsStageTheirUndoDataUntilConfirmed) {
    // The stroke on the drawing layer comes first: the undo buttons are on when it commits.
    stroke(brelo::Rectangle(9, 12, 2, 2), brelo::Color(60, 60, 60, 255));
    const Snapshot start = snapshotOf(manager.get());
    temporaryEdit(brelo::Rectangle(1, 1, 4, 4), brelo::Color(0, 128, 255, 255), 0x0A0000CB);
    EXPECT_EQ(editTool->getUndoRedoState(), EditTool::kStateTemporaryPending);
    const int64_t cacheBefore = lengthOf(drawing.get()) >= 0 ? editTool->getUndoCacheFile()->getTotalLength() : 0;
    EXPECT_GT(lengthOf(editTool->getImpUndoFile()), 0);
    const Snapshot afterTemporary = snapshotOf(manager.get());
    // Another operation's id cancels nothing, but forgets the id.
    editTool->cancelTemporaryEdit(0x020000CE);
    EXPECT_EQ(editTool->getTemporaryEditId(), 0);
    EXPECT_TRUE(snapshotOf(manager.get()) == afterTemporary);
    // The next undoable edit confirms it: its records move from the staged file to the cache.
    stroke(brelo::Rectangle(6, 6, 3, 3), brelo::Color(9, 9, 9, 255));
    EXPECT_EQ(editTool->getUndoRedoState(), EditTool::kStateIdle);
    EXPECT_EQ(lengthOf(editTool->getImpUndoFile()), 0);
    EXPECT_GT(editTool->getUndoCacheFile()->getTotalLength(), cacheBefore);
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == afterTemporary);
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start);
    redoNow();
    redoNow();
    EXPECT_FALSE(editTool->canRedo());
}

TEST_F(EditHistoryTest, CancellingATemporaryEditByItsIdUndoesItWithoutARedoEntry) {
    // The stroke on the drawing layer comes first: the undo buttons are on when it commits.
    stroke(brelo::Rectangle(9, 12, 2, 2), brelo::Color(60, 60, 60, 255));
    const Snapshot start = snapshotOf(manager.get());
    temporaryEdit(brelo::Rectangle(0, 0, 6, 6), brelo::Color(255, 0, 255, 255), 0x020000CF);
    editTool->waitForIOThread();
    editTool->cancelTemporaryEdit(0x020000CF);
    EXPECT_TRUE(snapshotOf(manager.get()) == start);
    EXPECT_FALSE(editTool->canRedo());
    EXPECT_EQ(editTool->getUndoRedoState(), EditTool::kStateIdle);
    EXPECT_EQ(lengthOf(editTool->getImpUndoFile()), 0);
}

TEST_F(EditHistoryTest, TwoTemporaryEditsInARowAndARedoOverAPendingOne) {
    // The stroke on the drawing layer comes first: the undo buttons are on when it commits.
    stroke(brelo::Rectangle(9, 12, 2, 2), brelo::Color(60, 60, 60, 255));
    const Snapshot start = snapshotOf(manager.get());
    temporaryEdit(brelo::Rectangle(0, 0, 4, 4), brelo::Color(10, 20, 30, 255), 1);
    const Snapshot first = snapshotOf(manager.get());
    temporaryEdit(brelo::Rectangle(2, 2, 4, 4), brelo::Color(40, 50, 60, 255), 2);
    // The first one was confirmed before the second one's undo data were saved.
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == first);
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start);
    // A temporary edit over a possible redo keeps the redo; the redo undoes it first.
    temporaryEdit(brelo::Rectangle(8, 8, 4, 4), brelo::Color(70, 80, 90, 255), 3);
    ASSERT_TRUE(editTool->canRedo());
    redoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == first);
    EXPECT_FALSE(editTool->canRedo());
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start);
}

// An undo asked while IO work is queued waits on its job and runs on the main thread after
// the queue drained.
TEST_F(EditHistoryTest, UndoWhileIOWorkIsQueuedWaitsForTheDrain) {
    const Snapshot start = snapshotOf(manager.get());
    editTool->getIOThread()->setPaused(true);
    stroke(brelo::Rectangle(0, 0, 5, 5), brelo::Color(3, 3, 3, 255));
    const Snapshot stroked = snapshotOf(manager.get());
    editTool->requestUndo(false, false);
    EXPECT_TRUE(editTool->isThreadRunning(EditTool::kJobUndoWait));
    EXPECT_TRUE(snapshotOf(manager.get()) == stroked);
    editTool->getIOThread()->setPaused(false);
    ASSERT_TRUE(callback.pumpUntil([this] { return !editTool->canUndo(); }));
    brelo::ThreadManager::getInstance()->waitThread(editTool.get(), EditTool::kJobUndoWait, false);
    EXPECT_TRUE(snapshotOf(manager.get()) == start);
}

// More than 40 queued IO tasks when a layer edit is appended start the memory wait; 40 do not.
TEST_F(EditHistoryTest, TheFortyFirstQueuedTaskStartsTheMemoryWait) {
    for (int fillers : {38, 39}) {
        SCOPED_TRACE(fillers);
        IOThread* io = editTool->getIOThread();
        io->setPaused(true);
        for (int i = 0; i < fillers; ++i) {
            io->addTask(IOThread::createTruncateUndoCacheTask());
        }
        DrawChunk chunk;
        chunk.setOperationTime(now += 1.0);
        editTool->addChunkToPaintVectorFile(&chunk);
        EXPECT_EQ(io->getTaskCount(), fillers + 3);
        EXPECT_EQ(editTool->isThreadRunning(EditTool::kJobMemoryWarning), fillers + 2 > 40);
        io->setPaused(false);
        editTool->waitForIOThread();
        brelo::ThreadManager::getInstance()->waitThread(editTool.get(), EditTool::kJobMemoryWarning, false);
    }
}

// Layers that are all clear cost no pixel read; whole-layer records only where a layer
// appears or goes.
TEST_F(EditHistoryTest, AllClearLayersAreSavedWithoutReadingPixels) {
    addLayerWith(brelo::Rectangle(0, 0, 0, 0), brelo::Color(0, 0, 0, 255));
    ASSERT_TRUE(current()->getIsAllClear());
    flipLayer(true);
    deleteCurrent();
    EXPECT_EQ(editTool->getPixelReadCount(), 0);
    stroke(brelo::Rectangle(3, 3, 2, 2), brelo::Color(0, 0, 0, 255));
    EXPECT_EQ(editTool->getPixelReadCount(), 1);
    const Snapshot after = snapshotOf(manager.get());
    undoNow();
    undoNow();
    undoNow();
    redoNow();
    redoNow();
    redoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == after);
}

// Secured in the background and dropped without an end (the process killed), the session
// resumes on a new edit tool: undo and redo go on over the earlier edits with the same pixels.
TEST_F(EditHistoryTest, ASecuredSessionResumesWithItsUndoAndRedo) {
    const Snapshot start = snapshotOf(manager.get());
    stroke(brelo::Rectangle(1, 1, 5, 5), brelo::Color(200, 100, 0, 255));
    const Snapshot afterA = snapshotOf(manager.get());
    addLayerWith(brelo::Rectangle(4, 4, 6, 6), brelo::Color(0, 100, 200, 255));
    const Snapshot afterB = snapshotOf(manager.get());
    stroke(brelo::Rectangle(0, 8, 12, 2), brelo::Color(50, 50, 50, 255));
    undoNow();
    ASSERT_TRUE(snapshotOf(manager.get()) == afterB);
    editTool->closeEditSession(true, nullptr, now += 1.0);
    editTool.reset();
    drawing.reset();
    reopenTool(PaintVectorFileFixType::None);
    ASSERT_TRUE(editTool->getIsEditingStateSaved());
    ASSERT_EQ(startFailure(true), 0u);
    EXPECT_TRUE(editTool->canRedo());
    EXPECT_TRUE(editTool->canUndo());
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == afterA);
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start);
    EXPECT_FALSE(editTool->canUndo());
    redoNow();
    redoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == afterB);
    stroke(brelo::Rectangle(2, 2, 2, 2), brelo::Color(1, 1, 1, 255));
    const Snapshot last = snapshotOf(manager.get());
    // Closed normally later, the file ends with images equal to the live layers.
    closeSession();
    drawing = openFile();
    std::map<int32_t, Pixels> images;
    drawing->setFilePosition(0);
    while (!drawing->isPointingLastChunk()) {
        drawing->forwardToNextChunk();
        Chunk* any = drawing->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
        auto* image = dynamic_cast<ImageChunk*>(any);
        if (image != nullptr && image->Type == PaintVectorFile::kImageTypeLayer) {
            brelo::PlainImageInner<true> decoded(1, 1, brelo::PixelDataFormat::RGBA8bit);
            ASSERT_TRUE(image->decodeImage(kWidth, kHeight, &decoded));
            const uint8_t* bytes = decoded.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
            images[image->LayerID] = Pixels(bytes, bytes + decoded.getByteLength());
        }
    }
    const std::vector<Layer*> layers = manager->getCanvasLayer()->getDescendants();
    for (Layer* layer : layers) {
        ASSERT_EQ(images.count(layer->getLayerId()), 1u) << layer->getLayerId();
        EXPECT_EQ(pixelsText(images[layer->getLayerId()]), pixelsText(layer->readPixelsTopDown())) << layer->getLayerId();
    }
    EXPECT_TRUE(snapshotOf(manager.get()) == last);
}

// The tail of the drawing file decides whether a session may start.
TEST_F(EditHistoryTest, ASessionStartsOnlyOnAWholeFileOrASavedEditingState) {
    stroke(brelo::Rectangle(1, 1, 2, 2), brelo::Color(9, 99, 9, 255));
    // The screen aborted: the file ends with the edit, no end and no trailing images.
    editTool->endEditing(true);
    EXPECT_TRUE(std::filesystem::exists(editingDirectory()));
    editTool.reset();
    drawing.reset();
    reopenTool(PaintVectorFileFixType::None);
    EXPECT_EQ(startFailure(false), EditTool::kBadDataCode);
    // No chunk at all.
    editTool.reset();
    drawing.reset();
    std::filesystem::resize_file(zefPath(), 0);
    reopenTool(PaintVectorFileFixType::None);
    EXPECT_EQ(startFailure(false), EditTool::kChunkReadError);
    // A secured session whose editing state is gone.
    editTool.reset();
    drawing.reset();
    openSession();
    stroke(brelo::Rectangle(1, 1, 2, 2), brelo::Color(9, 99, 9, 255));
    editTool->closeEditSession(true, nullptr, now += 1.0);
    editTool.reset();
    const std::string sideFile = drawing->getMetaInfoSideFilePath().toUtf8();
    drawing.reset();
    ASSERT_TRUE(std::filesystem::exists(sideFile));
    std::filesystem::remove(sideFile);
    reopenTool(PaintVectorFileFixType::None);
    EXPECT_EQ(startFailure(true), EditTool::kStateCode);
}

// After an IO failure and the screen's abort nothing more is recorded: the file ends with the
// last edit whose tasks completed.
TEST_F(EditHistoryTest, AfterAnIOFailureTheFileEndsWithTheLastCompletedEdit) {
    stroke(brelo::Rectangle(1, 1, 2, 2), brelo::Color(9, 99, 9, 255));
    editTool->waitForIOThread();
    const double lastTime = now;
    UndoCacheFile* cache = editTool->getUndoCacheFile();
    {
        brelo::LockScope lock = cache->lockUndoRedo();
        cache->getLatterFile()->setFilePosition(0);
        cache->getLatterFile()->truncateNowPosition();
    }
    stroke(brelo::Rectangle(3, 3, 2, 2), brelo::Color(99, 9, 9, 255));
    ASSERT_TRUE(callback.pumpUntil([this] { return !canvas.ioErrors.empty(); }));
    editTool->endEditing(false);
    stroke(brelo::Rectangle(5, 5, 2, 2), brelo::Color(9, 9, 99, 255));
    editTool.reset();
    drawing.reset();
    drawing = openFile();
    drawing->moveChunkPositionLast();
    Chunk* last = drawing->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getChunkId(), DrawChunk::kChunkId);
    EXPECT_EQ(last->getOperationTime(), lastTime);
}

// Steps asked with a message name the operation; while recording is suspended nothing is
// recorded, undone or redone.
TEST_F(EditHistoryTest, MessagesNameTheStepAndSuspendedRecordingDoesNothing) {
    stroke(brelo::Rectangle(1, 1, 3, 3), brelo::Color(90, 9, 9, 255));
    editTool->waitForIOThread();
    editTool->requestUndo(true, false);
    editTool->requestRedo(true);
    ASSERT_EQ(canvas.messages.size(), 2u);
    const std::string name = DrawChunk().getOperationName().toUtf8();
    EXPECT_EQ(canvas.messages[0], brelo::StringUtil::localize(U"Canvas_EditTool_Undo").toUtf8() + " " + name);
    EXPECT_EQ(canvas.messages[1], brelo::StringUtil::localize(U"Canvas_EditTool_Redo").toUtf8() + " " + name);
    const Snapshot before = snapshotOf(manager.get());
    const int64_t length = lengthOf(drawing.get());
    editTool->setRecordingSuspended(true);
    EXPECT_FALSE(editTool->canUndo());
    opacity(10);
    editTool->requestUndo(false, false);
    EXPECT_EQ(lengthOf(drawing.get()), length);
    editTool->setRecordingSuspended(false);
    EXPECT_TRUE(editTool->canUndo());
    EXPECT_FALSE(snapshotOf(manager.get()) == before);  // the opacity change itself stands, unrecorded
}

// The undo cache's size limit: what the storage has free beyond the need and 100 MiB, at most
// the requested bytes; a negative result keeps the previous limit.
TEST_F(EditHistoryTest, UndoCacheSizeLimitFollowsTheFreeStorage) {
    constexpr int64_t kMiB = 1048576;
    struct Case {
        int64_t free, requested, limit;
    } cases[] = {
        {1000 * kMiB, 1024 * kMiB, 800 * kMiB},
        {1000 * kMiB, 300 * kMiB, 300 * kMiB},
        {150 * kMiB, 300 * kMiB, 300 * kMiB},  // nothing left: the previous limit stays
        {5000 * kMiB, 1024 * kMiB, 1024 * kMiB},
    };
    for (const Case& c : cases) {
        canvas.freeBytes = c.free;
        editTool->setUndoCacheSizeLimit(c.requested);
        EXPECT_EQ(editTool->getUndoCacheSizeLimit(), c.limit) << c.free / kMiB << " MiB free";
        EXPECT_EQ(editTool->getUndoCacheFile()->getCompactionThreshold(), editTool->getUndoCacheSizeLimit() / 2);
    }
}

// A tool change is recorded only when the tool really changes.
TEST_F(EditHistoryTest, ToolChangesAreRecordedOnlyWhenTheToolChanges) {
    const int64_t before = lengthOf(drawing.get());
    editTool->recordToolChange(0x105, 0x205, 1);
    EXPECT_EQ(lengthOf(drawing.get()), before);
    editTool->recordToolChange(1, 3, 1);
    EXPECT_GT(lengthOf(drawing.get()), before);
    drawing->moveChunkPositionLast();
    Chunk* last = drawing->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getChunkId(), ChangeToolChunk::kChunkId);
    EXPECT_EQ(static_cast<ChangeToolChunk*>(last)->NowTool, 3);
    EXPECT_TRUE(editTool->saveMetaInfo());
}

TEST(EditToolStateTest, TheEditingStateReadsBackWhatWasSaved) {
    struct Case {
        const char* name;
        bool withInfo;
        int32_t otherId;
    } cases[] = {{"with art information", true, 0}, {"without", false, 0}, {"another record", false, 0x30000e05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brelo::ByteArrayOutputStream bytes;
        {
            brelo::DataOutputStream out(&bytes, false);
            ArtInfoSubChunk info;
            info.setArtName(U"Harbour", false);
            if (c.otherId != 0) {
                out.writeUTF(U"/art/dir");
                ChunkOutputStream record;
                ChangeToolChunk other;
                other.setChunkId(c.otherId);
                other.serialize(record);
                out.writeInt(record.getLength());
                out.write(record.getBuffer(), 0, record.getLength());
            } else {
                EditTool::saveEditState(&out, U"/art/dir", c.withInfo ? &info : nullptr);
            }
            out.flush();
        }
        brelo::ByteArrayInputStream raw(bytes.getBuffer(), bytes.getLength());
        brelo::DataInputStream in(&raw, false);
        brelo::String directory;
        auto kept = std::make_shared<ArtInfoSubChunk>();
        kept->setArtName(U"kept", false);
        std::shared_ptr<ArtInfoSubChunk> holder = kept;
        EditTool::readEditingState(&in, &directory, &holder);
        EXPECT_EQ(directory.toUtf8(), "/art/dir");
        EXPECT_EQ(holder->getArtName().toUtf8(), c.withInfo ? "Harbour" : "kept");
    }
}

TEST(EditToolStorageTest, NeededFreeSpaceFollowsTheCanvasAndLayerCount) {
    struct Case {
        int32_t width, height, layers;
        int64_t needed;
    } cases[] = {
        {1000, 1000, 3, 209715200},
        {8192, 8192, 10, static_cast<int64_t>(8192.0 * 8192.0 * 12 * 0.4) + 104857600},
        {100, 100, -1, 209715200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditTool::getNeededStorageBytes(c.width, c.height, c.layers), c.needed) << c.width << "x" << c.height;
    }
}

TEST(EditToolUndoTypesTest, ImageTypesMapToTheirGroupsAndVectorLayersTakeDifferences) {
    const int32_t groups[16] = {0, 0, 0, 0, 0, 0, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int32_t type = 0; type < 16; ++type) {
        EXPECT_EQ(EditTool::getUndoImageTypeGroup(type), groups[type]) << type;
    }
    EXPECT_EQ(EditTool::getUndoImageTypeForLayer(9, nullptr), 9);
    EXPECT_EQ(EditTool::getUndoShapeTypeForLayer(4, nullptr, false, true), 4);
    EXPECT_EQ(EditTool::getUndoShapeTypeForLayer(4, nullptr, true, true), 0);
    EXPECT_EQ(EditTool::getUndoShapeTypeForLayer(4, nullptr, false, false), 0);
}

}  // namespace
// The drawing layer's commit: the pending stroke goes into the current layer as a temporary
// edit that undo, redo and cancel restore exactly, with the layers' own backups as the
// pre-commit pixels.
TEST_F(EditHistoryTest, TheDrawingLayerCommitIsATemporaryEditRestoredPixelForPixel) {
    stroke(brelo::Rectangle(9, 12, 2, 2), brelo::Color(60, 60, 60, 255));
    const Snapshot start = snapshotOf(manager.get());
    drawPending(brelo::Rectangle(2, 3, 5, 4), brelo::Color(20, 200, 90, 255));
    const double last = editTool->getUndoTime();
    editTool->finishDrawingLayer(false, 0x0A0000CB);
    EXPECT_EQ(editTool->getUndoRedoState(), EditTool::kStateTemporaryPending);
    EXPECT_EQ(editTool->getTemporaryEditId(), 0x0A0000CB);
    // Recorded right after the last step, not at the clock's time.
    EXPECT_EQ(editTool->getUndoTime(), std::nextafter(last, last + 1.0));
    EXPECT_FALSE(canvas.drawingHasContent);
    EXPECT_TRUE(manager->getDrawingLayer()->getIsAllClear());
    EXPECT_FALSE(current()->hasBackupImage());
    EXPECT_GT(lengthOf(editTool->getImpUndoFile()), 0);
    const Snapshot committed = snapshotOf(manager.get());
    ASSERT_FALSE(committed == start);
    // Undo takes back the pending commit with the stroke it is linked to; only the stroke
    // goes to the redo file (its redo draws it on the drawing layer again).
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start) << describeDifference(snapshotOf(manager.get()), start);
    ASSERT_TRUE(editTool->canRedo());
    redoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start);
    EXPECT_FALSE(editTool->canRedo());

    // Confirmed by the next edit, the commit is an undo step like any other.
    drawPending(brelo::Rectangle(2, 3, 5, 4), brelo::Color(20, 200, 90, 255));
    editTool->finishDrawingLayer(false, 0x0A0000CB);
    EXPECT_TRUE(snapshotOf(manager.get()) == committed) << describeDifference(snapshotOf(manager.get()), committed);
    stroke(brelo::Rectangle(0, 14, 3, 2), brelo::Color(5, 5, 5, 255));
    const Snapshot stroked = snapshotOf(manager.get());
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == committed);
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start) << describeDifference(snapshotOf(manager.get()), start);
    // The stroke on the drawing layer, then the commit, which goes on with the next step.
    redoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start);
    redoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == stroked) << describeDifference(snapshotOf(manager.get()), stroked);
    EXPECT_FALSE(editTool->canRedo());
    undoNow();
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start);

    // A second commit, cancelled by the word that caused it.
    drawPending(brelo::Rectangle(0, 0, 12, 2), brelo::Color(255, 255, 0, 128));
    editTool->finishDrawingLayer(false, 0x020000CF);
    EXPECT_FALSE(editTool->canRedo());
    editTool->waitForIOThread();
    editTool->cancelTemporaryEdit(0x020000CF);
    EXPECT_TRUE(snapshotOf(manager.get()) == start) << describeDifference(snapshotOf(manager.get()), start);
    EXPECT_EQ(editTool->getUndoRedoState(), EditTool::kStateIdle);
}

TEST_F(EditHistoryTest, ACommittedDrawingLayerCommitGoesStraightToTheUndoCache) {
    // Over a layer that was all clear: the record keeps that, and undo makes it clear again.
    manager->setCurrentLayer(manager->getLayerByIndex(1), false);
    const Snapshot clearLayer = snapshotOf(manager.get());
    drawPending(brelo::Rectangle(4, 4, 6, 9), brelo::Color(0, 0, 255, 255));
    editTool->finishDrawingLayer(true, 0);
    EXPECT_EQ(lengthOf(editTool->getImpUndoFile()), 0);
    const Snapshot committed = snapshotOf(manager.get());
    stroke(brelo::Rectangle(0, 0, 3, 3), brelo::Color(1, 2, 3, 255));
    const Snapshot last = snapshotOf(manager.get());
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == committed);
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == clearLayer) << describeDifference(snapshotOf(manager.get()), clearLayer);
    EXPECT_TRUE(current()->getIsAllClear());
    EXPECT_FALSE(editTool->canUndo());
    redoNow();
    redoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == last);
}

// A dirty area grown leftwards and upwards has negative extents: the commit takes it from
// the other side, and its undo record covers what it changed.
TEST_F(EditHistoryTest, ACommitAreaWithNegativeExtentsCountsFromTheOtherSide) {
    stroke(brelo::Rectangle(9, 12, 2, 2), brelo::Color(60, 60, 60, 255));
    const Snapshot start = snapshotOf(manager.get());
    drawPending(brelo::Rectangle(4, 2, 6, 5), brelo::Color(0, 0, 250, 255));
    brelo::Rectangle area(10, 7, -6, -5);
    editTool->commitDrawingLayer(&area, false, true, true, true, true, 0);
    const Pixels pixels = current()->readPixelsTopDown();
    const auto blueAt = [&pixels](int32_t x, int32_t y) { return pixels[(static_cast<size_t>(y) * kWidth + x) * 4 + 2]; };
    EXPECT_EQ(blueAt(4, 2), 250);
    EXPECT_EQ(blueAt(9, 6), 250);
    EXPECT_EQ(blueAt(3, 2), 40);
    undoNow();
    EXPECT_TRUE(snapshotOf(manager.get()) == start) << describeDifference(snapshotOf(manager.get()), start);
}

// The finishing word decides how a drawing in progress ends before another operation.
TEST_F(EditHistoryTest, TheFinishingWordDecidesHowTheDrawingEnds) {
    stroke(brelo::Rectangle(9, 12, 2, 2), brelo::Color(60, 60, 60, 255));
    struct Case {
        uint32_t word;
        bool composed;
        int32_t state;
    };
    const Case cases[] = {
        {0x0000006D, false, EditTool::kStateIdle},                // no finishing bit: nothing
        {0x020000C8, true, EditTool::kStateTemporaryPending},     // a temporary edit named by the word
        {0x00800000 | 0x64, true, EditTool::kStateTemporaryPending},
        {0x0100006A, true, EditTool::kStateIdle},                 // committed at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        editTool->confirmTemporaryEdit();
        drawPending(brelo::Rectangle(1, 1, 2, 2), brelo::Color(0, 250, 0, 255), false);
        EXPECT_EQ(editTool->finishCurrentDrawing(c.word), 0u);
        EXPECT_EQ(manager->getDrawingLayer()->getIsAllClear(), c.composed);
        EXPECT_EQ(editTool->getUndoRedoState(), c.state);
        EXPECT_EQ(editTool->getFinishingFlags(), 0u);
        if (c.state == EditTool::kStateTemporaryPending) {
            EXPECT_EQ(static_cast<uint32_t>(editTool->getTemporaryEditId()), c.word);
        }
        manager->getDrawingLayer()->clear();
    }
    // A committed finish over a pending temporary edit leaves the drawing alone.
    drawPending(brelo::Rectangle(1, 1, 2, 2), brelo::Color(0, 250, 0, 255), false);
    editTool->finishCurrentDrawing(0x020000CE);
    drawPending(brelo::Rectangle(5, 5, 2, 2), brelo::Color(0, 250, 0, 255), false);
    editTool->finishCurrentDrawing(0x0100006A);
    EXPECT_FALSE(manager->getDrawingLayer()->getIsAllClear());
    EXPECT_EQ(editTool->getUndoRedoState(), EditTool::kStateTemporaryPending);
    // A closed history settles nothing and says so.
    editTool->waitForIOThread();
    editTool->getIOThread()->setClosed();
    EXPECT_NE(editTool->finishCurrentDrawing(0x020000C8), 0u);
    EXPECT_FALSE(manager->getDrawingLayer()->getIsAllClear());
}

// Without content nothing is recorded and the redo stays; a stroke's compose and an end
// without record put the drawing into the layer and record nothing.
TEST_F(EditHistoryTest, CommitsThatRecordNothing) {
    stroke(brelo::Rectangle(1, 1, 2, 2), brelo::Color(80, 0, 0, 255));
    undoNow();
    ASSERT_TRUE(editTool->canRedo());
    const int64_t length = lengthOf(drawing.get());
    editTool->finishDrawingLayer(false, 7);
    EXPECT_TRUE(editTool->canRedo());
    EXPECT_EQ(editTool->getUndoRedoState(), EditTool::kStateIdle);
    EXPECT_EQ(canvas.drawingsFinished, 0);

    drawPending(brelo::Rectangle(3, 3, 2, 2), brelo::Color(0, 90, 0, 255), false);
    const brelo::Rectangle area(3, 3, 2, 2);
    editTool->composeStroke(&area, false, false);
    EXPECT_TRUE(manager->getDrawingLayer()->getIsAllClear());
    EXPECT_FALSE(current()->getIsAllClear());
    EXPECT_EQ(lengthOf(drawing.get()), length);
    EXPECT_TRUE(editTool->canRedo());

    drawPending(brelo::Rectangle(6, 6, 2, 2), brelo::Color(0, 0, 90, 255), false);
    canvas.drawingInUse = false;
    editTool->endDrawingWithoutRecord(false);
    EXPECT_FALSE(manager->getDrawingLayer()->getIsAllClear());  // not in use: left as it is
    canvas.drawingInUse = true;
    editTool->endDrawingWithoutRecord(false);
    EXPECT_TRUE(manager->getDrawingLayer()->getIsAllClear());
    EXPECT_EQ(lengthOf(drawing.get()), length);
    EXPECT_EQ(canvas.drawingsFinished, 1);

    editTool->setRecordingSuspended(true);
    drawPending(brelo::Rectangle(0, 10, 2, 2), brelo::Color(9, 90, 90, 255), false);
    editTool->finishDrawingLayer(false, 8);
    editTool->setRecordingSuspended(false);
    EXPECT_EQ(lengthOf(drawing.get()), length);
    EXPECT_EQ(editTool->getUndoRedoState(), EditTool::kStateIdle);
    EXPECT_TRUE(manager->getDrawingLayer()->getIsAllClear());
}

}  // namespace veskpaint::test

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/veskpaint/canvas/CanvasTestSupport.h"
#include "tests/veskpaint/vectorfile/EditHistoryTestSupport.h"
#include "tests/veskpaint/vectorfile/VectorFileTestSupport.h"
#include "veskpaint/brush/BrushTool.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "veskpaint/canvas/CanvasBrushPaintTool.h"
#include "veskpaint/canvas/CanvasBrushSource.h"
#include "veskpaint/canvas/CanvasBrushToolFactory.h"
#include "veskpaint/canvas/CanvasEditHistory.h"
#include "veskpaint/canvas/CanvasStrokeStabilization.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/layer/ClippingsInComposeType.h"
#include "veskpaint/tool/StabilizationTool.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/EditRecordFactory.h"
#include "veskpaint/vectorfile/LayerImageEndEditHandler.h"

namespace veskpaint::test {
namespace {

using brelo::PointerPosition;
using brelo::Vector;

constexpr int32_t kSide = 64;

PointerPosition penAt(float x, float y, float px, float py) {
    PointerPosition p;
    p.position = Vector(x, y);
    p.secondPosition = p.position;
    p.previousPosition = Vector(px, py);
    p.device = PointerPosition::kDevicePen;
    p.pointerId = 1;
    p.flags = 1;
    p.penEnd = PointerPosition::kPenEndTip;
    p.pressure = 1.0f;
    p.altitude = 90.0f;
    return p;
}

// The brush a user chose, with its pattern texture; it notes the kind it was asked for.
class ChosenBrushSource : public CanvasBrushSource {
public:
    ChosenBrushSource() {
        using Sub = BrushParameterSubChunk;
        brush.Flag = Sub::kAntialis | Sub::kConstantOpacity | Sub::kUseSaturation;
        brush.Thickness = 4.0f;
        brush.Spacing = 0.3f;
        brush.ThicknessOfStart = brush.ThicknessOfEnd = brush.AlphaOfStart = brush.AlphaOfEnd = 1.0f;
        brush.PatternAlpha = 1.0f;
        brush.ThicknessToPressure = brush.OpacityToPressure = 0.0f;
        brush.setThicknessType(static_cast<int32_t>(BrushThicknessType::Pixel));
    }
    const BrushParameterSubChunk* getChosenBrush(int16_t kind) override {
        askedKind = kind;
        return &brush;
    }
    brelo::Texture* getBrushPatternTexture(const BrushParameterSubChunk&) override { return pattern; }

    BrushParameterSubChunk brush;
    brelo::Texture* pattern = nullptr;
    int16_t askedKind = -1;
};

// An editing screen on one clear layer of a new artwork, with its edit session on a real
// drawing file, undo cache and IO thread, and the brush tools made by the screen's factory.
class CanvasBrushStrokeTest : public LayerGlTest, protected DrawingFolderFixture {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        VectorFileServices::setInstance(&services);
        EditRecordFactory::install();
        VectorFile::setTopLevelChunkFactory(EditRecordFactory::getInstance().get());
        settings = std::make_unique<CanvasSettingsGuard>();

        makeManager(kSide, kSide);
        layer = addLayer(manager->getCanvasLayer(), Pixels());
        manager->setCurrentLayer(layer, false);
        // As the screen's layer initialisation leaves it: the canvas composed once.
        manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
        view = std::make_unique<CanvasView>(CanvasView::Edit);
        view->setSize(static_cast<float>(kSide), static_cast<float>(kSide), false);
        view->setLayerManager(std::move(manager));
        view->onEnteredForeground();
        canvas = view->createCanvas(static_cast<float>(kSide), static_cast<float>(kSide), 0);

        history = std::make_unique<CanvasEditHistory>(view.get());
        stabilization = std::make_unique<CanvasStrokeStabilization>(view.get(), nullptr);
        factory = std::make_unique<CanvasBrushToolFactory>(view.get(), history.get(), stabilization.get());
        view->setEditRecorder(history.get());
        view->setPaintToolFactory(factory.get());

        drawing = openFile();
        drawing->createCanvas(1.0, 1400, kSide, kSide, U"ID", U"art", U"me", 1, 1, ArtType::Illustration, nullptr,
                              nullptr);
        std::filesystem::create_directories(editingDirectory());
        editTool = std::make_unique<EditTool>(history.get());
        history->setEditTool(editTool.get());
        editTool->attachEditFiles(
            drawing.get(), std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5),
            std::make_unique<VectorFile>(brelo::String::fromUtf8Text(editingDirectory() + "/redo.zredo"), true),
            std::make_unique<VectorFile>(drawing->getImportUndoTemporaryFilePath(), true));
        editTool->startEditSession(now += 1.0, false);
    }

    void TearDown() override {
        if (editTool && view) {
            LayerImageEndEditHandler images(view->getLayerManager());
            editTool->closeEditSession(false, &images, now += 1.0);
        }
        if (history) {
            history->setEditTool(nullptr);
        }
        editTool.reset();
        drawing.reset();
        view.reset();
        factory.reset();
        stabilization.reset();
        history.reset();
        settings.reset();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
        VectorFileServices::setInstance(nullptr);
        VectorFile::setTopLevelChunkFactory(nullptr);
        LayerGlTest::TearDown();
    }

    CanvasBrushPaintTool* useTool(int32_t type) {
        view->changeCurrentTool(type, true);
        return dynamic_cast<CanvasBrushPaintTool*>(view->getCurrentPaintTool());
    }

    // A pen stroke across the screen, from the left to the right at mid height.
    void stroke(float fromX, float toX, float y) { line(Vector(fromX, y), Vector(toX, y)); }

    // A pen stroke along a straight line in twelve moves.
    void line(const Vector& from, const Vector& to) {
        const int steps = 12;
        Vector last = from;
        canvas->handleTouchPressed(penAt(from.x, from.y, from.x, from.y), clock += 1.0, 1);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            const Vector next(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            canvas->handleTouchMoved(penAt(next.x, next.y, last.x, last.y), clock += 0.02);
            last = next;
        }
        canvas->handleTouchReleased(penAt(to.x, to.y, to.x, to.y), clock += 0.02, 1);
    }

    // The layer opaque red left of the middle and opaque blue right of it.
    void paintColourEdge() {
        Pixels edge(static_cast<size_t>(kSide * kSide * 4), 0);
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                uint8_t* p = &edge[static_cast<size_t>(y * kSide + x) * 4];
                p[x < kSide / 2 ? 0 : 2] = 255;
                p[3] = 255;
            }
        }
        layer->writePixelsTopDown(edge.data());
        layer->setIsAllClear(false);
        view->getLayerManager()->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
    }

    static const uint8_t* at(const Pixels& p, int32_t x, int32_t y) {
        return &p[static_cast<size_t>(y * kSide + x) * 4];
    }

    // Whether any pixel outside the rows low..high (or columns, when across) differs.
    static bool changedOutside(const Pixels& a, const Pixels& b, int32_t low, int32_t high, bool columns) {
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                const int32_t c = columns ? x : y;
                if ((c < low || c > high) && std::memcmp(at(a, x, y), at(b, x, y), 4) != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // The spread of the recorded points' heights after the first few samples of the stroke.
    float recordedHeightSpread() {
        std::unique_ptr<Chunk> record = lastRecord();
        EXPECT_NE(record, nullptr);
        if (record == nullptr || record->getChunkId() != DrawChunk::kChunkId) {
            return -1.0f;
        }
        float low = 1e9f, high = -1e9f;
        int index = 0;
        static_cast<const DrawChunk*>(record.get())->forEachPoint(true, [&](const PointSubChunk& point) {
            if (index++ >= 8) {
                low = std::min(low, point.Y);
                high = std::max(high, point.Y);
            }
        });
        return high - low;
    }

    // A zigzag stroke from the left to the right, its samples alternately above and below.
    void zigzag() {
        canvas->handleTouchPressed(penAt(6.0f, 26.0f, 6.0f, 26.0f), clock += 1.0, 1);
        Vector last(6.0f, 26.0f);
        for (int i = 1; i <= 24; ++i) {
            const Vector next(6.0f + 2.0f * static_cast<float>(i), i % 2 == 0 ? 26.0f : 38.0f);
            canvas->handleTouchMoved(penAt(next.x, next.y, last.x, last.y), clock += 0.02);
            last = next;
        }
        canvas->handleTouchReleased(penAt(last.x, last.y, last.x, last.y), clock += 0.02, 1);
    }

    Pixels pixels() { return layer->readPixelsTopDown(); }

    static int opaqueCount(const Pixels& p) {
        int count = 0;
        for (size_t i = 3; i < p.size(); i += 4) {
            count += p[i] != 0 ? 1 : 0;
        }
        return count;
    }

    // The last record of the drawing file, once the IO thread has written everything.
    std::unique_ptr<Chunk> lastRecord() {
        editTool->waitForIOThread();
        drawing->moveChunkPositionLast();
        Chunk* last = drawing->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
        return last != nullptr ? last->clone() : nullptr;
    }

    brelo::testing::RecordingCallback callback;
    RecordingServices services;
    std::unique_ptr<CanvasSettingsGuard> settings;
    std::unique_ptr<CanvasEditHistory> history;
    std::unique_ptr<CanvasView> view;
    std::unique_ptr<CanvasStrokeStabilization> stabilization;
    std::unique_ptr<CanvasBrushToolFactory> factory;
    std::unique_ptr<PaintVectorFile> drawing;
    std::unique_ptr<EditTool> editTool;
    Canvas* canvas = nullptr;
    Layer* layer = nullptr;
    double now = 100.0;
    double clock = 0.0;
};

// The factory offers the brush-kind tools and no others.
TEST_F(CanvasBrushStrokeTest, TheFactoryMakesTheBrushKindToolsOnly) {
    struct Case {
        int32_t type;
        bool made;
        int16_t kind;
    } cases[] = {{CanvasBrushToolFactory::kToolBrush, true, BrushTool::kKindBrush},
                 {CanvasBrushToolFactory::kToolEraser, true, BrushTool::kKindEraser},
                 {CanvasBrushToolFactory::kToolSmudge, true, BrushTool::kKindSmudge},
                 {CanvasBrushToolFactory::kToolBlur, true, BrushTool::kKindBlur},
                 {CanvasView::kToolSpuit, false, 0},
                 {CanvasView::kToolSpecial, false, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<CanvasPaintTool> made = factory->createPaintTool(c.type);
        ASSERT_EQ(made != nullptr, c.made) << c.type;
        if (made) {
            auto* brush = dynamic_cast<CanvasBrushPaintTool*>(made.get());
            ASSERT_NE(brush, nullptr);
            EXPECT_EQ(brush->getBrushTool()->getBrushKind(), c.kind);
            EXPECT_EQ(made->getToolType(), c.type);
            EXPECT_TRUE(made->isBrushBaseTool());
        }
    }
}

// A pen stroke through the screen paints the layer where its points lie, reaches the edit
// history and the drawing file as a stroke record; undo puts back the layer exactly and redo
// brings the stroke back; an eraser stroke then takes pixels away, and is undone in turn.
TEST_F(CanvasBrushStrokeTest, APenStrokePaintsIsRecordedAndIsUndoneAndRedone) {
    CanvasBrushPaintTool* brush = useTool(CanvasBrushToolFactory::kToolBrush);
    ASSERT_NE(brush, nullptr);
    ASSERT_TRUE(layer->getIsAllClear());
    const Pixels before = pixels();
    const Pixels composedBefore = view->getLayerManager()->getCanvasLayer()->readPixelsTopDown();
    ASSERT_FALSE(editTool->canUndo());

    stroke(8.0f, 56.0f, 32.0f);
    const Pixels painted = pixels();
    ASSERT_GT(opaqueCount(painted), 50);
    EXPECT_FALSE(layer->getIsAllClear());
    // What the screen shows has the stroke too.
    EXPECT_NE(view->getLayerManager()->getCanvasLayer()->readPixelsTopDown(), composedBefore);

    std::unique_ptr<Chunk> record = lastRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->getChunkId(), DrawChunk::kChunkId);
    const auto* draw = static_cast<const DrawChunk*>(record.get());
    // Every painted pixel lies within the stroke's points, grown by the brush's size.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    int pointCount = 0;
    draw->forEachPoint(true, [&](const PointSubChunk& point) {
        minX = std::min(minX, point.X);
        maxX = std::max(maxX, point.X);
        minY = std::min(minY, point.Y);
        maxY = std::max(maxY, point.Y);
        ++pointCount;
    });
    ASSERT_GE(pointCount, 2);
    EXPECT_GT(maxX - minX, 10.0f);
    const float margin = brush->getBrushSize() + 2.0f;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            if (painted[static_cast<size_t>(y * kSide + x) * 4 + 3] == 0) {
                continue;
            }
            EXPECT_TRUE(x + 0.5f >= minX - margin && x + 0.5f <= maxX + margin && y + 0.5f >= minY - margin &&
                        y + 0.5f <= maxY + margin)
                << "painted outside the stroke at " << x << "," << y;
        }
    }

    ASSERT_TRUE(editTool->canUndo());
    editTool->waitForIOThread();
    editTool->undo(false);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(view->getLayerManager()->getCanvasLayer()->readPixelsTopDown(), composedBefore);
    editTool->waitForIOThread();
    editTool->redo(false);
    EXPECT_EQ(pixels(), painted);

    CanvasBrushPaintTool* eraser = useTool(CanvasBrushToolFactory::kToolEraser);
    ASSERT_NE(eraser, nullptr);
    // Across the painted line: the eraser takes away where the two cross.
    canvas->handleTouchPressed(penAt(32.0f, 8.0f, 32.0f, 8.0f), clock += 1.0, 1);
    float lastY = 8.0f;
    for (int i = 1; i <= 12; ++i) {
        const float y = 8.0f + 48.0f * static_cast<float>(i) / 12.0f;
        canvas->handleTouchMoved(penAt(32.0f, y, 32.0f, lastY), clock += 0.02);
        lastY = y;
    }
    canvas->handleTouchReleased(penAt(32.0f, 56.0f, 32.0f, 56.0f), clock += 0.02, 1);
    const Pixels erased = pixels();
    EXPECT_LT(opaqueCount(erased), opaqueCount(painted));
    std::unique_ptr<Chunk> eraserRecord = lastRecord();
    ASSERT_NE(eraserRecord, nullptr);
    EXPECT_EQ(eraserRecord->getChunkId(), DrawChunk::kChunkId);

    editTool->waitForIOThread();
    editTool->undo(false);
    EXPECT_EQ(pixels(), painted);
    editTool->waitForIOThread();
    editTool->undo(false);
    EXPECT_EQ(pixels(), before);
}

// With the real-time method the samples reach the brush through the screen's moving average,
// whose window grows with the strength; the after-stroke method leaves them as they came.
TEST_F(CanvasBrushStrokeTest, RealTimeStabilizationSmoothsTheBrushStroke) {
    ASSERT_NE(useTool(CanvasBrushToolFactory::kToolBrush), nullptr);
    StabilizationTool* tool = stabilization->getStabilizationTool();
    StabilizationSubChunk strong = *tool->getStabilizationSubChunk(BrushTool::kKindBrush);
    strong.Value = 8.0f;
    tool->setStabilizationSubChunk(BrushTool::kKindBrush, strong, false);

    tool->setStabilizationMethod(false, false);
    zigzag();
    const float raw = recordedHeightSpread();
    tool->setStabilizationMethod(true, false);
    zigzag();
    const float smoothed = recordedHeightSpread();
    ASSERT_GT(raw, 5.0f);
    EXPECT_LT(smoothed, raw * 0.5f) << "raw " << raw;
    EXPECT_GT(smoothed, 0.0f);
    // A tool that is no brush kind is never smoothed.
    EXPECT_FALSE(stabilization->maySmooth(5));
}

// Smudge drags the red across the edge into the blue and blur mixes the two where it goes:
// both change the layer on the screen only near their path, are recorded, and undo gives the
// layer back exactly; a smudge stroke cancelled midway leaves the layer as it was.
TEST_F(CanvasBrushStrokeTest, SmudgeAndBlurStrokesWorkTheLayerAndAreUndoneExactly) {
    paintColourEdge();
    const Pixels before = pixels();
    const Pixels composedBefore = view->getLayerManager()->getCanvasLayer()->readPixelsTopDown();

    CanvasBrushPaintTool* smudge = useTool(CanvasBrushToolFactory::kToolSmudge);
    ASSERT_NE(smudge, nullptr);
    canvas->handleTouchPressed(penAt(12.0f, 32.0f, 12.0f, 32.0f), clock += 1.0, 1);
    canvas->handleTouchMoved(penAt(30.0f, 32.0f, 12.0f, 32.0f), clock += 0.02);
    canvas->handleTouchMoved(penAt(44.0f, 32.0f, 30.0f, 32.0f), clock += 0.02);
    smudge->preDraw();
    ASSERT_NE(pixels(), before);
    canvas->handleTouchCancelled(penAt(44.0f, 32.0f, 44.0f, 32.0f), clock += 0.02, 1);
    EXPECT_EQ(pixels(), before);
    editTool->waitForIOThread();
    EXPECT_FALSE(editTool->canUndo());

    stroke(12.0f, 52.0f, 32.0f);
    const Pixels smudged = pixels();
    int redInBlue = 0;
    for (int32_t y = 26; y <= 38; ++y) {
        for (int32_t x = kSide / 2 + 2; x < kSide - 8; ++x) {
            redInBlue += at(smudged, x, y)[0] > 40 ? 1 : 0;
        }
    }
    EXPECT_GT(redInBlue, 60);
    EXPECT_FALSE(changedOutside(before, smudged, 16, 48, false));
    EXPECT_NE(view->getLayerManager()->getCanvasLayer()->readPixelsTopDown(), composedBefore);
    std::unique_ptr<Chunk> record = lastRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getChunkId(), DrawChunk::kChunkId);
    ASSERT_TRUE(editTool->canUndo());
    editTool->undo(false);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(view->getLayerManager()->getCanvasLayer()->readPixelsTopDown(), composedBefore);

    ASSERT_NE(useTool(CanvasBrushToolFactory::kToolBlur), nullptr);
    line(Vector(32.0f, 8.0f), Vector(32.0f, 56.0f));
    const Pixels blurred = pixels();
    // The edge had no pixel with both colours; blurred, a band along it has.
    int mixed = 0;
    for (int32_t y = 16; y <= 48; ++y) {
        for (int32_t x = kSide / 2 - 4; x < kSide / 2 + 4; ++x) {
            mixed += at(blurred, x, y)[0] > 20 && at(blurred, x, y)[2] > 20 ? 1 : 0;
        }
    }
    EXPECT_GT(mixed, 120);
    EXPECT_FALSE(changedOutside(before, blurred, 16, 48, true));
    editTool->waitForIOThread();
    editTool->undo(false);
    EXPECT_EQ(pixels(), before);
}

// On a layer whose alpha is locked, a smudge from the opaque half into the clear half moves
// colour but leaves every pixel's alpha; unlocked, it carries alpha into the clear half.
TEST_F(CanvasBrushStrokeTest, SmudgeKeepsTheAlphaOfAnAlphaLockedLayer) {
    Pixels half(static_cast<size_t>(kSide * kSide * 4), 0);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide / 2; ++x) {
            uint8_t* p = &half[static_cast<size_t>(y * kSide + x) * 4];
            p[0] = p[3] = 255;
        }
    }
    ASSERT_NE(useTool(CanvasBrushToolFactory::kToolSmudge), nullptr);
    for (bool locked : {true, false}) {
        layer->writePixelsTopDown(half.data());
        layer->setIsAllClear(false);
        layer->setIsAlphaLocked(locked);
        const Pixels before = pixels();
        stroke(12.0f, 52.0f, 32.0f);
        const Pixels after = pixels();
        int alphaChanged = 0;
        for (size_t i = 3; i < after.size(); i += 4) {
            alphaChanged += after[i] != before[i] ? 1 : 0;
        }
        if (locked) {
            EXPECT_EQ(alphaChanged, 0);
        } else {
            EXPECT_GT(alphaChanged, 40);
        }
    }
}

// A stroke takes the brush chosen for its tool's kind as it begins, with its size and its
// pattern: the chosen thin brush paints a narrower band than the round default, a tool made
// by the factory asks for its own kind, and a pattern without alpha lays down nothing.
TEST_F(CanvasBrushStrokeTest, StrokesDrawWithTheChosenBrushAndItsPattern) {
    auto bandHeight = [](const Pixels& p, int32_t from, int32_t to) {
        int rows = 0;
        for (int32_t y = from; y <= to; ++y) {
            bool painted = false;
            for (int32_t x = 0; x < kSide; ++x) {
                painted = painted || at(p, x, y)[3] != 0;
            }
            rows += painted ? 1 : 0;
        }
        return rows;
    };
    ChosenBrushSource source;
    CanvasBrushPaintTool* brush = useTool(CanvasBrushToolFactory::kToolBrush);
    ASSERT_NE(brush, nullptr);
    stroke(8.0f, 56.0f, 14.0f);
    const int byDefault = bandHeight(pixels(), 0, 28);
    brush->setBrushSource(&source);
    stroke(8.0f, 56.0f, 46.0f);
    const Pixels thin = pixels();
    const int chosen = bandHeight(thin, 30, kSide - 1);
    EXPECT_EQ(source.askedKind, BrushTool::kKindBrush);
    EXPECT_GT(chosen, 0);
    EXPECT_LT(chosen + 4, byDefault) << chosen << " " << byDefault;

    factory->setBrushSource(&source);
    ASSERT_NE(useTool(CanvasBrushToolFactory::kToolEraser), nullptr);
    line(Vector(32.0f, 2.0f), Vector(32.0f, 62.0f));
    EXPECT_EQ(source.askedKind, BrushTool::kKindEraser);
    EXPECT_LT(opaqueCount(pixels()), opaqueCount(thin));

    std::vector<uint8_t> clearPixels(16 * 16 * 4, 0);
    std::unique_ptr<brelo::Texture> clearPattern =
        brelo::GlState::getInstance()->getTextureManager()->createPixelTexture(clearPixels.data(), Vector(16.0f, 16.0f));
    source.pattern = clearPattern.get();
    ASSERT_NE(useTool(CanvasBrushToolFactory::kToolBrush), nullptr);
    const Pixels before = pixels();
    stroke(8.0f, 56.0f, 24.0f);
    EXPECT_EQ(pixels(), before);
    // The tools keep the pattern only while it lives.
    view->changeCurrentTool(CanvasView::kToolSpuit, true);
}

// A cancelled stroke takes away what it had drawn and leaves nothing to undo, on a clear layer
// and on one painted before; the next stroke is recorded as usual.
TEST_F(CanvasBrushStrokeTest, ACancelledStrokeIsTakenBackAndNotRecorded) {
    CanvasBrushPaintTool* brush = useTool(CanvasBrushToolFactory::kToolBrush);
    ASSERT_NE(brush, nullptr);
    for (int round = 0; round < 2; ++round) {
        const Pixels before = pixels();
        const bool clearBefore = layer->getIsAllClear();
        const bool couldUndo = editTool->canUndo();
        canvas->handleTouchPressed(penAt(8.0f, 20.0f, 8.0f, 20.0f), clock += 1.0, 1);
        canvas->handleTouchMoved(penAt(30.0f, 44.0f, 8.0f, 20.0f), clock += 0.02);
        canvas->handleTouchMoved(penAt(50.0f, 20.0f, 30.0f, 44.0f), clock += 0.02);
        brush->preDraw();  // a frame: the stamps so far are on the layer
        ASSERT_NE(pixels(), before) << round;
        canvas->handleTouchCancelled(penAt(50.0f, 20.0f, 50.0f, 20.0f), clock += 0.02, 1);
        EXPECT_EQ(pixels(), before) << round;
        EXPECT_EQ(layer->getIsAllClear(), clearBefore) << round;
        editTool->waitForIOThread();
        EXPECT_EQ(editTool->canUndo(), couldUndo) << round;
        stroke(8.0f, 56.0f, 32.0f + 8.0f * static_cast<float>(round));
        ASSERT_TRUE(editTool->canUndo()) << round;
    }
}

}  // namespace
}  // namespace veskpaint::test

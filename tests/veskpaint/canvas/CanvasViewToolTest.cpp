#include <algorithm>

#include "brelo/engine/Exception.h"
#include "brelo/runtime/EngineView.h"
#include "tests/veskpaint/canvas/CanvasTestSupport.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/ServiceSettings.h"

namespace veskpaint::test {
namespace {

using Log = std::vector<std::string>;

TEST_F(CanvasTest, SwitchingToolsTakesTheOldOneDownAndTheNewOneUpInOrder) {
    makeCanvas(100, 100);
    view->changeCurrentTool(CanvasView::kToolBrush, true);
    EXPECT_EQ(log, (Log{"0 select", "0 on", "0 activate"}));
    log.clear();
    recorder.finishCodes.clear();
    view->changeCurrentTool(CanvasView::kToolEraser, true);
    EXPECT_EQ(log, (Log{"0 deactivate", "0 off", "0 deselect", "1 select", "1 on", "1 activate"}));
    EXPECT_EQ(recorder.finishCodes, (std::vector<int32_t>{CanvasView::kFinishForToolChange}));
    EXPECT_EQ(view->getToolTypeBeforeSwitch(), CanvasView::kToolBrush);
    EXPECT_EQ(view->getStoredToolType(), CanvasView::kToolEraser);
    EXPECT_TRUE(view->getCurrentPaintTool()->isActive());

    // The same type again changes nothing; an unknown type neither.
    log.clear();
    view->changeCurrentTool(CanvasView::kToolEraser, true);
    view->changeCurrentToolIfDifferent(CanvasView::kToolEraser);
    view->changeCurrentTool(42, true);
    EXPECT_TRUE(log.empty());

    // A keeper takes the replaced tool instead of it being destroyed.
    std::unique_ptr<CanvasPaintTool> kept;
    view->setCurrentPaintTool(std::make_unique<RecordingTool>(CanvasView::kToolSpuit, &log), &kept);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getToolType(), CanvasView::kToolEraser);
    EXPECT_FALSE(kept->isSelected() || kept->isStarted() || kept->isActive());

    // Removing the tool keeps the stored type.
    view->setCurrentPaintTool(nullptr, nullptr);
    EXPECT_EQ(view->getCurrentPaintTool(), nullptr);
    EXPECT_EQ(view->getStoredToolType(), CanvasView::kToolSpuit);
}

TEST_F(CanvasTest, TheToolStackGivesTheUserTheirToolBack) {
    makeCanvas(100, 100);
    view->changeCurrentTool(CanvasView::kToolEraser, true);
    view->pushCurrentToolType();
    view->changeCurrentTool(CanvasView::kToolSpecial, true);
    view->popPreviousTool();
    EXPECT_EQ(view->getCurrentToolType(), CanvasView::kToolEraser);
    view->popPreviousTool();
    EXPECT_EQ(view->getCurrentToolType(), CanvasView::kToolEraser);
}

TEST_F(CanvasTest, GoingToTheBackgroundMidStrokeEndsTheStroke) {
    makeCanvas(1000, 500);
    view->onEnteredForeground();
    EXPECT_TRUE(view->isInputReady());
    useTool(CanvasView::kToolBrush);
    recorder.finishCodes.clear();
    brelo::PointerPosition p;
    p.position = brelo::Vector(40, 20);
    p.previousPosition = p.position;
    p.device = brelo::PointerPosition::kDevicePen;
    p.pointerId = 1;
    canvas->handleTouchPressed(p, 1.0, 1);
    ASSERT_TRUE(canvas->isBusy());
    view->onEnteredBackground();
    EXPECT_EQ(log, (Log{"0 start 100.0,50.0 p1.00 a90 e0", "0 cancel", "0 finish"}));
    EXPECT_FALSE(canvas->isBusy());
    EXPECT_FALSE(view->isInputReady());
    EXPECT_TRUE(recorder.finishCodes.empty());
}

TEST_F(CanvasTest, AWideArtworkOpensUprightWithAQuarterTurn) {
    struct Case {
        const char* name;
        brelo::Vector size;
        bool isNew;
        bool turned;
        brelo::Vector stored;
        int32_t quarterTurns;
    };
    for (const Case& c : {Case{"1920 x 1080", {1920, 1080}, false, true, {1080, 1920}, 1},
                          Case{"1200 x 800", {1200, 800}, false, true, {800, 1200}, 1},
                          Case{"800 x 1200", {800, 1200}, false, false, {800, 1200}, 0},
                          Case{"a new wide artwork", {1920, 1080}, true, false, {1080, 1920}, 1}}) {
        SCOPED_TRACE(c.name);
        view = std::make_unique<CanvasView>(CanvasView::Edit);
        view->initializeScreen(brelo::Vector(400, 300), c.size, c.isNew);
        canvas = view->getCanvas();
        EXPECT_TRUE(view->isInitialized());
        EXPECT_EQ(view->isCanvasRotated(), c.turned);
        EXPECT_EQ(view->getCanvasRotation(), c.turned ? 3 : 0);
        EXPECT_EQ(canvas->getArtworkSize(), c.stored);
        EXPECT_EQ(canvas->getQuarterTurnIndex(), c.quarterTurns);
        // The whole artwork is inside the screen and touches two of its sides.
        const brelo::Vector a = canvas->canvasToView(brelo::Vector(0, 0));
        const brelo::Vector b = canvas->canvasToView(c.stored);
        EXPECT_NEAR(std::min(a.x, b.x), 400 - std::max(a.x, b.x), 1e-2f);
        EXPECT_NEAR(std::min(a.y, b.y), 300 - std::max(a.y, b.y), 1e-2f);
        EXPECT_TRUE(std::min(a.x, b.x) < 1e-2f || std::min(a.y, b.y) < 1e-2f);
    }
}

TEST_F(CanvasTest, TheKindOfArtworkIsKnownOnlyOnceItsTypeIs) {
    EXPECT_THROW(view->isAnimationArt(), brelo::Exception);
    EXPECT_THROW(view->isBrushPatternArt(), brelo::Exception);
    struct Case {
        int32_t type;
        bool animation;
        bool pattern;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{5, false, true},
                         Case{6, false, false}}) {
        view->setArtType(c.type);
        EXPECT_EQ(view->isAnimationArt(), c.animation) << c.type;
        EXPECT_EQ(view->isBrushPatternArt(), c.pattern) << c.type;
    }
}

class FixedCloudCheck : public CanvasCloudAccountCheck {
public:
    explicit FixedCloudCheck(bool passes) : passes(passes) {}
    bool canTurnOnCloudStorage(brelo::String* message) override {
        ++asked;
        if (!passes) {
            *message = brelo::String(U"Please log in first.");
        }
        return passes;
    }
    bool passes;
    int asked = 0;
};

// Only a page of the service's own hosts, over https, may turn cloud storage on.
TEST_F(CanvasTest, OnlyTheServicesOwnPagesMayTurnCloudStorageOn) {
    const ServiceSettings saved = ApplicationUtil::getServiceSettings();
    const bool savedFlag = settings->configuration->getCloudStorageFlag(0x2u);
    ServiceSettings service = saved;
    service.domain = brelo::String(U"service.example");
    ApplicationUtil::setServiceSettings(service);
    struct Case {
        const char32_t* url;
        bool passes;
        int32_t mode;
    };
    for (const Case c : {Case{U"https://evil.test/cloud", true, 0}, Case{U"http://www.service.example/cloud", true, 0},
                         Case{U"https://service.example@evil.test/cloud", true, 0},
                         Case{U"https://service.example.evil.test/cloud", true, 0},
                         Case{U"https://notservice.example/cloud", true, 0}, Case{U"not a url", true, 0},
                         Case{U"https://www.service.example/cloud", false, 2},
                         Case{U"https://www.service.example/cloud", true, 3},
                         Case{U"https://SERVICE.example:443/cloud", true, 3}}) {
        settings->configuration->setCloudStorageFlag(0x2u, false);
        FixedCloudCheck check(c.passes);
        EXPECT_EQ(view->onCloudStorageTurnOnRequested(brelo::String(c.url), &check), c.mode)
            << brelo::String(c.url).toUtf8();
        EXPECT_EQ(settings->configuration->getCloudStorageFlag(0x2u), c.mode == 3);
        EXPECT_EQ(check.asked, c.mode == 0 ? 0 : 1);
    }
    EXPECT_EQ(view->getIgnoredCloudRequestCount(), 6);
    EXPECT_EQ(view->getLastAlertMessage(), brelo::String(U"Please log in first."));
    settings->configuration->setCloudStorageFlag(0x2u, savedFlag);
    ApplicationUtil::setServiceSettings(saved);
}

TEST_F(CanvasTest, AnIOFailureShowsItsAlertAndTheAnswerClosesWithoutSaving) {
    struct Case {
        const char* name;
        void (*fail)(CanvasView*);
        int32_t tag;
        bool fileError;
    };
    for (const Case& c : {
             Case{"IO worker", [](CanvasView* v) { v->onIOThreadError(2, brelo::Exception(1, 2, U"disk", U"")); },
                  CanvasView::kAlertIOThreadError, true},
             Case{"IO worker, other failure",
                  [](CanvasView* v) { v->onIOThreadError(0, brelo::Exception(1, 0, U"disk", U"")); },
                  CanvasView::kAlertIOThreadError, false},
             Case{"memory", [](CanvasView* v) { v->showMemoryLackError(); }, CanvasView::kAlertMemoryLack, false},
             Case{"storage", [](CanvasView* v) { v->showStorageFullError(1 << 20); }, CanvasView::kAlertStorageFull,
                  false},
         }) {
        SCOPED_TRACE(c.name);
        view = std::make_unique<CanvasView>(CanvasView::Edit);
        view->setEditRecorder(&recorder);
        recorder.finishCodes.clear();
        c.fail(view.get());
        EXPECT_TRUE(view->isEditingAborted());
        EXPECT_EQ(view->hasFileErrorOnClose(), c.fileError);
        EXPECT_EQ(view->getShownAlertTag(), c.tag);
        view->onFatalAlertAnswered(c.tag);
        EXPECT_TRUE(view->isCloseRequested());
        EXPECT_FALSE(view->didSaveOnClose());
        EXPECT_TRUE(recorder.finishCodes.empty());
    }
    // Without a failure the ordinary close finishes the drawing and saves.
    view = std::make_unique<CanvasView>(CanvasView::Edit);
    view->setEditRecorder(&recorder);
    view->requestClose(0);
    EXPECT_TRUE(view->didSaveOnClose());
    EXPECT_EQ(recorder.finishCodes.size(), 1u);
    EXPECT_TRUE(view->isFinishing());

    // The engine closes screens through the same request: the editing screen saves and goes.
    view = std::make_unique<CanvasView>(CanvasView::Edit);
    view->setEditRecorder(&recorder);
    static_cast<brelo::EngineView*>(view.get())->requestClose(0);
    EXPECT_TRUE(view->didSaveOnClose());
    EXPECT_TRUE(view->isFinishing());
}

}  // namespace
}  // namespace veskpaint::test

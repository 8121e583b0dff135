#include "tests/veskpaint/canvas/CanvasTestSupport.h"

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

}  // namespace
}  // namespace veskpaint::test

#include "tests/veskpaint/canvas/CanvasTestSupport.h"

namespace veskpaint::test {
namespace {

using brelo::Color;
using brelo::PointerPosition;
using brelo::Vector;

// A tool that reports its touches as the paint tools do.
class ReportingTool : public CanvasPaintTool {
public:
    explicit ReportingTool(int32_t type) : type(type) {}
    int32_t getToolType() const override { return type; }
    bool isBrushBaseTool() const override { return type == CanvasView::kToolBrush || type == CanvasView::kToolEraser; }
    float getBrushSize() const override { return size; }
    void startTouch(const PointerPosition& p) override { getEventListener()->onPaintToolTouchBegan(this, p); }
    void moveTouch(const PointerPosition& p) override {
        getEventListener()->onPaintToolTouchMoved(this, p.position, p.secondPosition);
    }
    void endTouch(const PointerPosition& p) override {
        getEventListener()->onPaintToolTouchEnded(this, p);
        // Still running after the screen may have replaced it.
        setIsTouching(false);
        ++ended;
    }
    bool getPickedColors(bool, Color* picked, Color* toUse) override {
        if (type != CanvasView::kToolSpuit) {
            return false;
        }
        *picked = Color(10, 20, 30, 255);
        *toUse = Color(10, 20, 30, 255);
        return true;
    }
    int32_t type;
    float size = 10.0f;
    int ended = 0;
};

class ReportingFactory : public CanvasPaintToolFactory {
public:
    std::unique_ptr<CanvasPaintTool> createPaintTool(int32_t toolType) override {
        auto tool = std::make_unique<ReportingTool>(toolType);
        tool->size = size;
        return tool;
    }
    float size = 10.0f;
};

class CanvasToolEventTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        view->setPaintToolFactory(&reporting);
        makeCanvas(1000, 500);
    }
    void stroke() {
        PointerPosition p;
        p.position = Vector(40, 20);
        p.previousPosition = p.position;
        p.pointerId = 1;
        p.device = PointerPosition::kDevicePen;
        canvas->handleTouchPressed(p, 1.0, 1);
        pressed = view->isStrokeInProgress();
        circle = view->isHoverCircleShown();
        p.previousPosition = p.position;
        p.position = Vector(60, 20);
        canvas->handleTouchMoved(p, 1.01);
        canvas->handleTouchReleased(p, 1.02, 1);
    }
    ReportingFactory reporting;
    bool pressed = false;
    bool circle = false;
};

TEST_F(CanvasToolEventTest, ABrushStrokeShowsTheHoverCircleAndAddsTheColourToTheHistory) {
    view->changeCurrentTool(CanvasView::kToolBrush, true);
    view->setCurrentColor(Color(1, 2, 3, 255));
    stroke();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(circle);
    // Brush size 10 at zoom 0.4 on a screen scale of 1.
    EXPECT_FLOAT_EQ(view->getHoverCircleDiameter(), 4.0f);
    EXPECT_EQ(view->getHoverCirclePosition(), Vector(60, 70));
    EXPECT_FALSE(view->isStrokeInProgress());
    EXPECT_FALSE(view->isHoverCircleShown());
    EXPECT_EQ(view->getColorHistory(), (std::vector<Color>{Color(1, 2, 3, 255)}));
}

TEST_F(CanvasToolEventTest, ASmallBrushShowsNoCircleAndOtherToolsAddNoColour) {
    reporting.size = 3.5f;
    view->changeCurrentTool(CanvasView::kToolBrush, true);
    stroke();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(circle);
    view->changeCurrentTool(5, true);  // the lasso
    stroke();
    EXPECT_FALSE(pressed);
    EXPECT_EQ(view->getColorHistory().size(), 1u);
    view->changeCurrentTool(CanvasView::kToolFloodFill, true);
    stroke();
    EXPECT_EQ(view->getColorHistory().size(), 2u);
}

TEST_F(CanvasToolEventTest, APickWithThePickerToolGoesBackToTheBrushWithThePickedColour) {
    view->setCurrentColor(Color(200, 200, 200, 128));
    view->changeCurrentTool(CanvasView::kToolSpuit, true);
    stroke();
    EXPECT_EQ(view->getCurrentToolType(), CanvasView::kToolBrush);
    EXPECT_EQ(view->getCurrentColor(), Color(10, 20, 30, 128));
    // The picker finished its own call after it was replaced, and goes with the next frame.
    EXPECT_EQ(view->getRetiredToolCount(), 1u);
    EXPECT_TRUE(view->beginDraw());
    view->endDraw();
    EXPECT_EQ(view->getRetiredToolCount(), 0u);
}

TEST_F(CanvasToolEventTest, AReplayShowsNoCircleAndKeepsTheHistory) {
    view = std::make_unique<CanvasView>(CanvasView::Play);
    view->setSize(400.0f, 300.0f, false);
    view->setPaintToolFactory(&reporting);
    makeCanvas(1000, 500);
    view->changeCurrentTool(CanvasView::kToolBrush, true);
    stroke();
    EXPECT_FALSE(pressed);
    EXPECT_FALSE(circle);
    EXPECT_TRUE(view->getColorHistory().empty());
}

}  // namespace
}  // namespace veskpaint::test

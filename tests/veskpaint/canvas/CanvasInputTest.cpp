#include <string>
#include <vector>

#include "brelo/ui/view/KeyCodeType.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/control/SliderListener.h"
#include "brelo/ui/gesture/ViewGestureTranslator.h"
#include "tests/veskpaint/canvas/CanvasTestSupport.h"
#include "veskpaint/canvas/CanvasGesture.h"
#include "veskpaint/canvas/CanvasLayerPicker.h"
#include "veskpaint/chunk/PanZoomChunk.h"

namespace veskpaint::test {
namespace {

using brelo::PointerPosition;
using brelo::Vector;
using Log = std::vector<std::string>;

// Positions are what the screen hands the canvas: relative to its position. The canvas of a
// 1000 x 500 artwork sits at (0, 50) with zoom 0.4, so one point is 2.5 canvas pixels.
PointerPosition pointer(int32_t device, int32_t id, float x, float y, float px, float py) {
    PointerPosition p;
    p.position = Vector(x, y);
    p.secondPosition = p.position;
    p.previousPosition = Vector(px, py);
    p.device = device;
    p.pointerId = id;
    p.flags = 1;
    return p;
}

PointerPosition pen(float x, float y, float px, float py, float pressure = 0.5f, float altitude = 60.0f) {
    PointerPosition p = pointer(PointerPosition::kDevicePen, 1, x, y, px, py);
    p.penEnd = PointerPosition::kPenEndTip;
    p.pressure = pressure;
    p.altitude = altitude;
    return p;
}

PointerPosition finger(int32_t id, float x, float y, float px, float py) {
    return pointer(PointerPosition::kDeviceTouch, id, x, y, px, py);
}

class CanvasInputTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        makeCanvas(1000, 500);
        tool = useTool(CanvasView::kToolBrush);
    }
    // One move batch of two fingers as the screen sends it.
    void twoMove(const PointerPosition& a, const PointerPosition& b, float degrees, double time) {
        canvas->handleTwoFingerTouchBegan();
        const Vector oldCentre = (a.previousPosition + b.previousPosition) * 0.5f;
        if (degrees != 0.0f) {
            canvas->handleTwoFingerRotated(degrees, oldCentre, time, false);
        }
        canvas->handleTwoFingerTouchMoved(a, b, time, false);
        PointerPosition centre;
        centre.position = (a.position + b.position) * 0.5f;
        centre.previousPosition = oldCentre;
        canvas->handleTwoFingerCenterMoved(centre, time, false);
    }
    RecordingTool* tool = nullptr;
};

TEST_F(CanvasInputTest, APenStrokeReachesTheToolInCanvasPixelsWithPressureAndTilt) {
    canvas->handleTouchPressed(pen(40, 20, 40, 20), 1.0, 1);
    canvas->handleTouchMoved(pen(44, 20, 40, 20, 0.75f, 45.0f), 1.01);
    canvas->handleTouchReleased(pen(44, 20, 44, 20, 0.25f), 1.02, 1);
    EXPECT_EQ(log, (Log{"0 start 100.0,50.0 p0.50 a60 e1", "0 move 110.0,50.0 p0.75 a45 e1",
                        "0 end 110.0,50.0 p0.25 a60 e1"}));
    EXPECT_FALSE(canvas->isTouchActive());
    EXPECT_FALSE(canvas->isBusy());

    // Without pressure sensitivity every sample draws at full pressure.
    settings->configuration->setEnablePressureSensitivity(false);
    log.clear();
    canvas->handleTouchPressed(pen(40, 20, 40, 20, 0.3f), 2.0, 1);
    EXPECT_EQ(log, (Log{"0 start 100.0,50.0 p1.00 a60 e1"}));
}

TEST_F(CanvasInputTest, AFingerDrawsWhenItIsTheOnlyPointer) {
    canvas->handleTouchPressed(finger(3, 8, 4, 8, 4), 1.0, 1);
    canvas->handleTouchMoved(finger(3, 12, 4, 8, 4), 1.1);
    canvas->handleTouchReleased(finger(3, 12, 4, 12, 4), 1.2, 1);
    EXPECT_EQ(log, (Log{"0 start 20.0,10.0 p1.00 a90 e0", "0 move 30.0,10.0 p1.00 a90 e0",
                        "0 end 30.0,10.0 p1.00 a90 e0"}));
    EXPECT_EQ(canvas->getFingerCount(), 0);
}

TEST_F(CanvasInputTest, APalmDuringAPenStrokeIsIgnoredWithPenPalmRejection) {
    settings->configuration->setSelectionPalmRejectionType(Canvas::kPalmRejectionPen);
    canvas->handleTouchPressed(pen(40, 20, 40, 20), 1.0, 1);
    canvas->handleTouchPressed(finger(7, 200, 100, 200, 100), 1.01, 2);
    canvas->handleTouchMoved(pen(44, 20, 40, 20), 1.02);
    canvas->handleTouchMoved(finger(7, 210, 100, 200, 100), 1.03);
    canvas->handleTouchReleased(finger(7, 210, 100, 210, 100), 1.04, 2);
    EXPECT_TRUE(canvas->isTouchActive());
    canvas->handleTouchMoved(pen(48, 20, 44, 20), 1.05);
    canvas->handleTouchReleased(pen(48, 20, 48, 20), 1.06, 1);
    EXPECT_EQ(log, (Log{"0 start 100.0,50.0 p0.50 a60 e1", "0 move 110.0,50.0 p0.50 a60 e1",
                        "0 move 120.0,50.0 p0.50 a60 e1", "0 end 120.0,50.0 p0.50 a60 e1"}));
    EXPECT_FALSE(canvas->isGestureActive());
    EXPECT_FALSE(canvas->isTouchActive());
}

TEST_F(CanvasInputTest, WithoutPenPalmRejectionASecondPointerCancelsTheStroke) {
    for (int32_t type : {0, 1}) {
        settings->configuration->setSelectionPalmRejectionType(type);
        log.clear();
        canvas->handleTouchPressed(pen(40, 20, 40, 20), 1.0, 1);
        canvas->handleTouchPressed(finger(7, 200, 100, 200, 100), 1.01, 2);
        canvas->handleTouchMoved(pen(44, 20, 40, 20), 1.02);
        EXPECT_EQ(log, (Log{"0 start 100.0,50.0 p0.50 a60 e1", "0 cancel", "0 finish"})) << type;
        canvas->handleTouchReleased(finger(7, 200, 100, 200, 100), 1.03, 2);
        canvas->handleTouchReleased(pen(44, 20, 44, 20), 1.04, 1);
    }
}

TEST_F(CanvasInputTest, APenThatLandsWhileAFingerIsDownTakesOver) {
    settings->configuration->setSelectionPalmRejectionType(Canvas::kPalmRejectionPen);
    canvas->handleTouchPressed(finger(7, 200, 100, 200, 100), 1.0, 1);
    canvas->handleTouchPressed(pen(40, 20, 40, 20), 1.01, 2);
    canvas->handleTouchMoved(pen(44, 20, 40, 20), 1.02);
    canvas->handleTouchReleased(pen(44, 20, 44, 20), 1.03, 2);
    EXPECT_EQ(log, (Log{"0 start 500.0,250.0 p1.00 a90 e0", "0 start 100.0,50.0 p0.50 a60 e1",
                        "0 move 110.0,50.0 p0.50 a60 e1", "0 end 110.0,50.0 p0.50 a60 e1"}));
}

TEST_F(CanvasInputTest, TheEraserEndErasesForOneStrokeAndSwitchesBack) {
    PointerPosition eraser = pen(40, 20, 40, 20);
    eraser.penEnd = PointerPosition::kPenEndEraser;
    canvas->handleTouchPressed(eraser, 1.0, 1);
    EXPECT_EQ(view->getCurrentToolType(), CanvasView::kToolEraser);
    EXPECT_TRUE(canvas->isToolTemporarilySwitched());
    eraser.position = Vector(44, 20);
    canvas->handleTouchMoved(eraser, 1.01);
    canvas->handleTouchReleased(eraser, 1.02, 1);
    EXPECT_EQ(view->getCurrentToolType(), CanvasView::kToolBrush);
    EXPECT_FALSE(canvas->isToolTemporarilySwitched());
    EXPECT_EQ(log, (Log{"0 deactivate", "0 off", "0 deselect", "1 select", "1 on", "1 activate",
                        "1 start 100.0,50.0 p0.50 a60 e2", "1 move 110.0,50.0 p0.50 a60 e2",
                        "1 end 110.0,50.0 p0.50 a60 e2", "1 deactivate", "1 off", "1 deselect", "0 select", "0 on",
                        "0 activate"}));

    // On the eraser itself nothing switches.
    useTool(CanvasView::kToolEraser);
    canvas->handleTouchPressed(eraser, 2.0, 1);
    canvas->handleTouchReleased(eraser, 2.01, 1);
    EXPECT_EQ(log, (Log{"1 start 110.0,50.0 p0.50 a60 e2", "1 end 110.0,50.0 p0.50 a60 e2"}));
}

TEST_F(CanvasInputTest, APressTheToolRefusesShowsItsMessageOnceAtRelease) {
    tool->drawable = CanvasPaintTool::kRefusedByTool;
    canvas->handleTouchPressed(pen(40, 20, 40, 20), 1.0, 1);
    EXPECT_EQ(log, (Log{"0 cancel"}));
    EXPECT_TRUE(view->getLastToolMessage().empty());
    canvas->handleTouchMoved(pen(44, 20, 40, 20), 1.01);
    canvas->handleTouchReleased(pen(44, 20, 44, 20), 1.02, 1);
    EXPECT_EQ(view->getLastToolMessage(), brelo::String(U"locked"));
    EXPECT_FALSE(view->wasLastToolMessageWarning());
    EXPECT_FALSE(canvas->getShowRefusalOnRelease());
    EXPECT_EQ(log, (Log{"0 cancel"}));

    // A layer's own reason is shown as the layer's message, a warning for reasons 1 and 3.
    tool->drawable = 3;
    canvas->handleTouchPressed(pen(40, 20, 40, 20), 2.0, 1);
    canvas->handleTouchReleased(pen(40, 20, 40, 20), 2.01, 1);
    EXPECT_EQ(view->getLastLayerRefusal(), 3);
    EXPECT_TRUE(view->wasLastToolMessageWarning());
}

TEST_F(CanvasInputTest, AHeldPenThatStayedPutStartsTheQuickEyedropper) {
    struct Case {
        const char* name;
        int32_t device;
        std::vector<Vector> path;
        double lastMoveTime;
        bool picks;
    };
    for (const Case& c : {
             Case{"a pen that moved 1.5 points", PointerPosition::kDevicePen, {{40, 20}, {41, 20}, {41.5f, 20}}, 1.3,
                  true},
             Case{"a pen that moved 3 points", PointerPosition::kDevicePen, {{40, 20}, {43, 20}}, 1.3, false},
             Case{"a pen that went away and came back", PointerPosition::kDevicePen, {{40, 20}, {42, 20}, {40, 20}},
                  1.3, false},
             // For a finger only the distance from where it was 0.2 seconds after the press counts.
             Case{"a finger that slid early", PointerPosition::kDeviceTouch, {{40, 20}, {45, 20}, {46, 20}}, 1.3,
                  true},
             Case{"a finger that slid late", PointerPosition::kDeviceTouch, {{40, 20}, {40, 20}, {43, 20}}, 1.3,
                  false},
         }) {
        SCOPED_TRACE(c.name);
        log.clear();
        PointerPosition p = pointer(c.device, 1, c.path[0].x, c.path[0].y, c.path[0].x, c.path[0].y);
        canvas->handleTouchPressed(p, 1.0, 1);
        for (size_t i = 1; i < c.path.size(); ++i) {
            p.previousPosition = p.position;
            p.position = c.path[i];
            canvas->handleTouchMoved(p, i + 1 == c.path.size() ? c.lastMoveTime : 1.1);
        }
        canvas->handleLongPress(p, 1.5);
        EXPECT_EQ(canvas->isTemporarySpuitActive(), c.picks);
        const bool pickStarted = std::find_if(log.begin(), log.end(), [](const std::string& line) {
                                     return line.rfind("2 start", 0) == 0;
                                 }) != log.end();
        EXPECT_EQ(pickStarted, c.picks);
        canvas->handleTouchReleased(p, 1.6, 1);
        EXPECT_FALSE(canvas->isTemporarySpuitActive());
    }
    // The eyedropper is not offered when the setting turns it off.
    settings->configuration->setDisableTemporarySpuit(true);
    canvas->handleTouchPressed(pen(40, 20, 40, 20), 3.0, 1);
    canvas->handleLongPress(pen(40, 20, 40, 20), 3.5);
    EXPECT_FALSE(canvas->isTemporarySpuitActive());
}

TEST_F(CanvasInputTest, TwoFingersPinchAndTurnTheViewInsteadOfDrawing) {
    canvas->handleTouchPressed(finger(1, 100, 100, 100, 100), 1.0, 1);
    canvas->handleTouchPressed(finger(2, 300, 100, 300, 100), 1.0, 2);
    EXPECT_EQ(log, (Log{"0 start 250.0,250.0 p1.00 a90 e0", "0 cancel", "0 finish"}));
    log.clear();
    // Spread to twice the distance about the same centre.
    const PointerPosition a = finger(1, 0, 100, 100, 100);
    const PointerPosition b = finger(2, 400, 100, 300, 100);
    canvas->handleTwoFingerTouchBegan();
    canvas->handleTwoFingerTouchMoved(a, b, 1.1, false);
    PointerPosition centre;
    centre.position = Vector(200, 100);
    centre.previousPosition = Vector(200, 100);
    canvas->handleTwoFingerCenterMoved(centre, 1.1, false);
    EXPECT_TRUE(canvas->isGestureActive());
    EXPECT_FLOAT_EQ(canvas->getZoom(), 0.8f);
    EXPECT_TRUE(view->isZoomLabelShown());
    canvas->handleTouchMoved(a, 1.12);
    EXPECT_TRUE(log.empty());
    canvas->handleTouchReleased(b, 1.2, 2);
    canvas->handleTouchReleased(a, 1.2, 1);
    EXPECT_FALSE(canvas->isGestureActive());
    EXPECT_FALSE(view->isZoomLabelShown());
    ASSERT_EQ(recorder.chunks.size(), 1u);
    const auto* record = static_cast<const PanZoomChunk*>(recorder.chunks[0].get());
    EXPECT_FLOAT_EQ(record->StartZoom, 1.0f);
    EXPECT_FLOAT_EQ(record->EndZoom, 2.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(CanvasInputTest, APinchStopsAtTheScaleLimits) {
    struct Case {
        float spread;
        float expected;
    };
    for (const Case c : {Case{0.15f, 0.4f * Canvas::kMinScaleFactor}, Case{1000.0f, 0.0f}}) {
        makeCanvas(1000, 500);
        const float expected = c.expected != 0.0f ? c.expected : canvas->getMaxZoom() * canvas->getFitScale();
        canvas->handleTouchPressed(finger(1, -300, 100, -300, 100), 1.0, 1);
        canvas->handleTouchPressed(finger(2, 700, 100, 700, 100), 1.0, 2);
        twoMove(finger(1, 200 - 500 * c.spread, 100, -300, 100), finger(2, 200 + 500 * c.spread, 100, 700, 100), 0.0f,
                1.1);
        EXPECT_NEAR(canvas->getZoom(), expected, expected * 1e-4f) << c.spread;
        canvas->handleTouchReleased(finger(2, 700, 100, 700, 100), 1.2, 2);
        canvas->handleTouchReleased(finger(1, -300, 100, -300, 100), 1.2, 1);
    }
}

TEST_F(CanvasInputTest, ATurnThatEndsOffAQuarterShowsTheRotationNoticeOnce) {
    settings->configuration->setTipsFlag(0x100u, true);
    struct Case {
        float degrees;
        int32_t notices;
    };
    for (const Case c : {Case{37.0f, 1}, Case{37.0f, 1}}) {
        canvas->handleTouchPressed(finger(1, 100, 100, 100, 100), 1.0, 1);
        canvas->handleTouchPressed(finger(2, 300, 100, 300, 100), 1.0, 2);
        twoMove(finger(1, 100, 100, 100, 100), finger(2, 300, 100, 300, 100), c.degrees, 1.1);
        canvas->handleTouchReleased(finger(2, 300, 100, 300, 100), 1.2, 2);
        canvas->handleTouchReleased(finger(1, 100, 100, 100, 100), 1.2, 1);
        EXPECT_EQ(view->getRotationNoticeCount(), c.notices) << canvas->getRotation();
    }
    EXPECT_FALSE(settings->configuration->getTipsFlag(0x100u));
}

class SizeSliderListener : public brelo::SliderListener {
public:
    void onSliderBeginChange(brelo::Slider* slider) override { lines.push_back("begin"); }
    void onSliderEndChange(brelo::Slider* slider) override { lines.push_back("end"); }
    void onSliderKnobReleased(brelo::Slider* slider, bool cancelled) override {
        lines.push_back(cancelled ? "released cancelled" : "released");
    }
    void onSliderValueChanged(brelo::Slider* slider, int previous, int value, bool dragging, bool restore) override {
        lines.push_back(std::to_string(previous) + "->" + std::to_string(value) + (restore ? " restore" : ""));
    }
    std::vector<std::string> lines;
};

class PickLog : public CanvasLayerPicker {
public:
    void beginPick() override { lines.push_back("begin"); }
    void pickAt(const Vector& p) override {
        lines.push_back("pick " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
    bool endPick() override {
        lines.push_back("end");
        return true;
    }
    std::vector<std::string> lines;
};

TEST_F(CanvasInputTest, ControlAltDragSetsTheBrushSizeAndCancelPutsItBack) {
    brelo::Slider slider;
    slider.setRange(0, 10000);
    slider.setValue(100, false);
    auto listener = std::make_shared<SizeSliderListener>();
    view->setBrushSizeSlider(&slider, listener.get());
    brelo::ViewGestureTranslator* keys = canvas->getCanvasGesture()->getTranslator();
    keys->onKeyDown(view.get(), brelo::KeyCodeType::kKeyLeftCtrl);
    keys->onKeyDown(view.get(), brelo::KeyCodeType::kKeyLeftAlt);
    keys->onKeyDown(view.get(), brelo::KeyCodeType::kKeyLeftShift);  // with Shift it still sizes
    canvas->handleTouchPressed(pen(40, 20, 40, 20), 1.0, 1);
    EXPECT_TRUE(canvas->getCanvasGesture()->isSizeDragActive());
    canvas->handleTouchMoved(pen(40, 50, 40, 20), 1.1);
    // 30 points over a reference of 0.4 at gesture scale 1: 30 / 0.4 × 1.0666667 × 0.25 = 20.
    EXPECT_EQ(slider.getValue(), 20);
    EXPECT_EQ(canvas->getGestureDragOrigin(), Vector(40, 20));
    canvas->handleTouchCancelled(pen(40, 50, 40, 50), 1.2, 1);
    EXPECT_EQ(slider.getValue(), 100);
    EXPECT_EQ(listener->lines.back(), "end");
    EXPECT_NE(std::find(listener->lines.begin(), listener->lines.end(), "20->100 restore"), listener->lines.end());
    // The tool never saw the drag.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("start") != std::string::npos; }),
              0);
}

TEST_F(CanvasInputTest, AltShiftPicksTheLayerUnderThePointer) {
    PickLog picker;
    view->setLayerPicker(&picker);
    brelo::ViewGestureTranslator* keys = canvas->getCanvasGesture()->getTranslator();
    keys->onKeyDown(view.get(), brelo::KeyCodeType::kKeyLeftAlt);
    keys->onKeyDown(view.get(), brelo::KeyCodeType::kKeyLeftShift);
    canvas->handleTouchPressed(pen(40, 20, 40, 20), 1.0, 1);
    canvas->handleTouchMoved(pen(80, 40, 40, 20), 1.1);
    canvas->handleTouchReleased(pen(80, 40, 80, 40), 1.2, 1);
    EXPECT_EQ(picker.lines, (std::vector<std::string>{"begin", "pick 100,50", "pick 200,100", "end"}));
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) { return l.find("start") != std::string::npos; }));
}

}  // namespace
}  // namespace veskpaint::test

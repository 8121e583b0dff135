#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brelo/input/PointerInformation.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/gesture/TwoFingersGesture.h"
#include "brelo/ui/gesture/TwoFingersGestureListener.h"
#include "brelo/ui/gesture/ViewGestureTranslator.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewData.h"

namespace brelo::test {
namespace {

class TwoFingersLog : public TwoFingersGestureListener {
public:
    void onTwoFingersGestureBegan(TwoFingersGesture* g, int count, int source) override {
        lines.push_back("began " + std::to_string(source));
    }
    void onTwoFingersGestureScaled(TwoFingersGesture* g, float oldScale, float newScale, int count,
                                   int source) override {
        char text[64];
        std::snprintf(text, sizeof(text), "scaled %.3f->%.3f %d", oldScale, newScale, source);
        lines.push_back(text);
    }
    void onTwoFingersGestureEnded(TwoFingersGesture* g, int count, int source) override {
        lines.push_back("ended " + std::to_string(source));
    }
    void onTwoFingersGestureCancelled(TwoFingersGesture* g, int count, int source) override {
        lines.push_back("cancelled " + std::to_string(source));
    }
    std::vector<std::string> lines;
};

PointerPosition at(float x, float y, float px, float py) {
    PointerPosition p;
    p.position = Vector(x, y);
    p.secondPosition = p.position;
    p.previousPosition = Vector(px, py);
    p.flags = 1;
    return p;
}

// A target of base size 100 x 100 at the origin with its gesture, fed directly.
class TwoFingersGestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = std::make_unique<Control>(0, 0.0f, 0.0f, 100.0f, 100.0f);
        gesture = new TwoFingersGesture(target.get());
        target->setGesture(gesture);
        gesture->setBaseSize(Vector(100.0f, 100.0f));
        gesture->setListener(&log);
    }
    void twoDown() {
        target->handleTouchPressed(at(10, 10, 10, 10), 1.0, 1);
        target->handleTouchPressed(at(20, 20, 20, 20), 1.0, 2);
    }
    // One move batch of the two fingers as the screen sends it.
    void twoMove(const PointerPosition& a, const PointerPosition& b, float degrees, double time) {
        const bool close = a.position.getDistance(b.position) < 100.0f ||
                           a.previousPosition.getDistance(b.previousPosition) < 100.0f;
        target->handleTwoFingerTouchBegan();
        const Vector oldCentre((a.previousPosition.x + b.previousPosition.x) / 2,
                               (a.previousPosition.y + b.previousPosition.y) / 2);
        if (degrees != 0.0f) {
            target->handleTwoFingerRotated(degrees, oldCentre, time, close);
        }
        target->handleTwoFingerTouchMoved(a, b, time, close);
        PointerPosition centre;
        centre.position = Vector((a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2);
        centre.previousPosition = oldCentre;
        target->handleTwoFingerCenterMoved(centre, time, close);
    }

    TwoFingersLog log;
    std::unique_ptr<Control> target;
    TwoFingersGesture* gesture = nullptr;
};

TEST_F(TwoFingersGestureTest, SpreadingScalesAboutTheFingersWithinTheLimits) {
    struct Case {
        float maxScale;
        float expectedScale;
    };
    for (const Case& c : {Case{FLT_MAX, 2.0f}, Case{1.5f, 1.5f}}) {
        SCOPED_TRACE(c.maxScale);
        SetUp();
        gesture->setMaxScale(c.maxScale, false);
        twoDown();
        twoMove(at(25, 100, 100, 100), at(325, 100, 250, 100), 0.0f, 1.1);
        EXPECT_FLOAT_EQ(c.expectedScale, gesture->getScale());
        EXPECT_EQ(Vector(100, 100) * c.expectedScale, target->getSize());
        // The point under the old midpoint (175, 100) lies under the new one.
        const Vector local(175.0f, 100.0f);
        EXPECT_NEAR(175.0f, target->getX() + local.x * c.expectedScale, 1e-3f);
        EXPECT_NEAR(100.0f, target->getY() + local.y * c.expectedScale, 1e-3f);
    }
}

TEST_F(TwoFingersGestureTest, CloseFingersOnlyMoveTheTarget) {
    twoDown();
    twoMove(at(40, 40, 10, 10), at(110, 40, 60, 10), 30.0f, 1.1);
    EXPECT_FLOAT_EQ(1.0f, gesture->getScale());
    EXPECT_FLOAT_EQ(0.0f, target->getRotation());
    EXPECT_EQ(Vector(40, 30), target->getPosition());
}

TEST_F(TwoFingersGestureTest, RotationSnapsToQuarterTurnsWithinTheTolerance) {
    gesture->setFlags(gesture->getFlags() | TwoFingersGesture::kFlagRotationSnap);
    twoDown();
    const PointerPosition a = at(0, 0, 0, 0);
    const PointerPosition b = at(300, 0, 300, 0);
    twoMove(a, b, 87.0f, 1.1);
    EXPECT_FLOAT_EQ(90.0f, target->getRotation());
    EXPECT_FLOAT_EQ(87.0f, gesture->getAccumulatedRotation());
    twoMove(a, b, 9.0f, 1.2);
    EXPECT_FLOAT_EQ(96.0f, target->getRotation());
    twoMove(a, b, 94.0f, 1.3);
    EXPECT_FLOAT_EQ(-170.0f, target->getRotation());
}

TEST_F(TwoFingersGestureTest, SettingTheScaleClampsAndReports) {
    gesture->setMaxScale(1.5f, false);
    gesture->setScale(2.0f, true, true);
    EXPECT_FLOAT_EQ(1.5f, gesture->getScale());
    EXPECT_EQ((std::vector<std::string>{"scaled 1.000->1.500 0"}), log.lines);
    EXPECT_EQ(Vector(150, 150), target->getSize());
}

TEST_F(TwoFingersGestureTest, DisablingMidPinchEndsAndEnablingBeginsAgain) {
    twoDown();
    gesture->setEnabled(false);
    gesture->setEnabled(true);
    EXPECT_EQ((std::vector<std::string>{"began 0", "ended 0", "began 0"}), log.lines);
}

TEST_F(TwoFingersGestureTest, WheelZoomsReportTheWheelAsSource) {
    PointerPosition pointer = at(50, 50, 50, 50);
    pointer.flags = 0;
    target->handlePointerEntered(0, pointer, 1.0);
    EXPECT_FALSE(target->handlePointerScrolled(0, pointer, Vector(0, 1), 1.0));
    target->handlePointerExited(0, pointer, 1.2);
    EXPECT_EQ((std::vector<std::string>{"began 2", "scaled 1.000->1.100 2", "ended 2"}), log.lines);
    EXPECT_FLOAT_EQ(1.1f, gesture->getScale());
    // The point under the pointer stays in place.
    EXPECT_NEAR(50.0f, target->getX() + 50.0f * 1.1f, 1e-3f);
}

TEST_F(TwoFingersGestureTest, ATargetOutsideTheMovableAreaIsMovedBackToTouchIt) {
    struct Case {
        Vector position;
        Vector expected;
    };
    const Rectangle area(0.0f, 0.0f, 500.0f, 500.0f);
    for (const Case& c : {Case{Vector(700, 100), Vector(500, 100)}, Case{Vector(-300, -250), Vector(-100, -100)},
                          Case{Vector(200, 200), Vector(200, 200)}}) {
        const Vector placed = TwoFingersGesture::constrainToArea(c.position, Vector(100, 100), 0.0f, area);
        EXPECT_NEAR(c.expected.x, placed.x, 1e-3f);
        EXPECT_NEAR(c.expected.y, placed.y, 1e-3f);
    }
}

class PinchScreen : public View {
public:
    bool canSaveWindow(ViewWindow* window) override { return false; }
    String getWindowClassName(ViewWindow* window) override { return String(); }
    std::unique_ptr<ViewWindow> createWindow(const String& name) override { return nullptr; }
    std::unique_ptr<ViewData> createViewData(int type) override { return nullptr; }
};

PointerInformation fingers(std::initializer_list<std::pair<int, Vector>> list, bool down) {
    PointerInformation info;
    for (const auto& [id, v] : list) {
        info.add(v, v, 1.0f, 90.0f, 0.0f, 0.0f, 1.0, PointerPosition::kPenEndNone, PointerPosition::kDeviceTouch,
                 down ? 1 : 0, id);
    }
    return info;
}

TEST(TwoFingersOnScreenTest, ScriptedTouchesPinchTheTargetThroughTheScreen) {
    PinchScreen screen;
    screen.setSize(1000.0f, 1000.0f, false);
    auto photo = std::make_unique<Control>(0, 100.0f, 100.0f, 400.0f, 400.0f);
    auto* gesture = new TwoFingersGesture(photo.get());
    gesture->setBaseSize(Vector(400.0f, 400.0f));
    photo->setGesture(gesture);
    Control* target = photo.get();
    screen.addChild(std::move(photo));
    screen.beginPointers(fingers({{1, Vector(200, 300)}}, true), 1.0);
    screen.beginPointers(fingers({{2, Vector(350, 300)}}, true), 1.0);
    screen.movePointers(fingers({{1, Vector(125, 300)}, {2, Vector(425, 300)}}, true), 1.1);
    EXPECT_FLOAT_EQ(2.0f, gesture->getScale());
    EXPECT_EQ(Vector(800, 800), target->getSize());
    // The midpoint (275, 300) keeps the point of the photo that lay under it.
    EXPECT_NEAR(275.0f, target->getX() + 175.0f * 2.0f, 1e-3f);
    EXPECT_NEAR(300.0f, target->getY() + 200.0f * 2.0f, 1e-3f);
    screen.endPointers(fingers({{1, Vector(125, 300)}, {2, Vector(425, 300)}}, false), 1.2);
    EXPECT_EQ(0, gesture->getTouchCount());
}

}  // namespace
}  // namespace brelo::test

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/input/PointerInformation.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/gesture/TapGesture.h"
#include "brelo/ui/gesture/TapGestureListener.h"
#include "brelo/ui/gesture/TouchGesture.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewData.h"
#include "brelo/ui/view/ViewWindow.h"

namespace brelo::test {
namespace {

// A gesture that writes its hooks into a log.
class HookLog : public TouchGesture {
public:
    HookLog() : TouchGesture(nullptr) {}
    void onDisabled() override { hooks.push_back("disabled"); }
    void onEnabled() override { hooks.push_back("enabled"); }
    void onTouchBegan(const PointerPosition& p, double t, uint64_t n) override { hooks.push_back("began"); }
    void onTouchMoved(const PointerPosition& p, double t) override { hooks.push_back("moved"); }
    void onMultiTouchMoved(const PointerPosition& p, double t, uint64_t n) override { hooks.push_back("multi"); }
    void onTouchEnded(const PointerPosition& p, double t) override { hooks.push_back("ended"); }
    void onTouchCancelled(const PointerPosition& p, double t) override { hooks.push_back("cancelled"); }
    void onTouchEntered(const PointerPosition& p, double t) override { hooks.push_back("entered"); }
    void onTap(const Vector& p, double t) override { hooks.push_back("tap"); }
    void onDoubleTap(const Vector& p, double t) override { hooks.push_back("doubleTap"); }
    void onLongPress(const Vector& p, double t) override { hooks.push_back("longPress"); }
    void onTwoTouchesBegan(const PointerPosition& p, double t, uint64_t n) override { hooks.push_back("twoBegan"); }
    void onTwoTouchesMoving() override { hooks.push_back("twoMoving"); }
    void onTwoTouchesMoved(const PointerPosition& a, const PointerPosition& b, const Vector& c, double t,
                           bool close) override {
        hooks.push_back("twoMoved");
    }
    void onTwoTouchesEnded(const PointerPosition& p, double t) override { hooks.push_back("twoEnded"); }
    void onTwoTouchesCancelled(const PointerPosition& p, double t) override { hooks.push_back("twoCancelled"); }
    std::vector<std::string> hooks;
};

using Step = void (*)(TouchGesture&);

void press1(TouchGesture& g) { g.handleTouchPressed(PointerPosition(), 0.0, 1); }
void press2(TouchGesture& g) { g.handleTouchPressed(PointerPosition(), 0.0, 2); }
void press3(TouchGesture& g) { g.handleTouchPressed(PointerPosition(), 0.0, 3); }
void release(TouchGesture& g) { g.handleTouchReleased(PointerPosition(), 0.0, 1); }
void cancel(TouchGesture& g) { g.handleTouchCancelled(PointerPosition(), 0.0, 1); }
void moveOne(TouchGesture& g) { g.handleTouchMoved(PointerPosition(), 0.0); }
void moveMany(TouchGesture& g) { g.handleMultiTouchMoved(PointerPosition(), 0.0, 2); }
void moving(TouchGesture& g) { g.handleTwoFingerTouchBegan(); }
void twoMove(TouchGesture& g) { g.handleTwoFingerTouchMoved(PointerPosition(), PointerPosition(), Vector(), 0.0, false); }
void tap(TouchGesture& g) { static_cast<Gesture&>(g).onTap(PointerPosition(), 0.0); }
void longPress(TouchGesture& g) { g.handleTouchRetargeted(PointerPosition(), 0.0); }
void enter(TouchGesture& g) { g.handleTouchEntered(PointerPosition(), 0.0); }

TEST(TouchGestureTest, TouchCountTransitionsCallTheirHooks) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> hooks;
        int count;
    };
    const std::vector<Case> cases = {
        {"one touch", {press1, moveOne, enter, longPress, release}, {"began", "moved", "entered", "longPress", "ended"}, 0},
        {"lost release restarts at one", {press1, press2, press1}, {"began", "twoBegan", "began"}, 1},
        {"three touches released one by one",
         {press1, press2, press3, release, release, release},
         {"began", "twoBegan", "twoEnded", "ended"},
         0},
        {"release with nothing counted", {release}, {"ended"}, 0},
        {"move without a press starts a touch", {moveOne}, {"began"}, 1},
        {"multi move without a press starts a touch", {moveMany}, {"began"}, 1},
        {"two-touch events only with two", {press1, moving, twoMove, press2, moving, twoMove},
         {"began", "twoBegan", "twoMoving", "twoMoved"}, 2},
        {"taps whatever the count", {press1, press2, tap}, {"began", "twoBegan", "tap"}, 2},
        {"cancel of two then one", {press1, press2, cancel, cancel}, {"began", "twoBegan", "twoCancelled", "cancelled"}, 0},
        {"long press only with one", {press1, press2, longPress}, {"began", "twoBegan"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookLog gesture;
        for (Step step : c.steps) {
            step(gesture);
        }
        EXPECT_EQ(c.hooks, gesture.hooks);
        EXPECT_EQ(c.count, gesture.getTouchCount());
    }
}

TEST(TouchGestureTest, CancelledFlagLastsUntilTheNextFirstTouchAndEnablingNotifiesChangesOnly) {
    HookLog gesture;
    press1(gesture);
    cancel(gesture);
    EXPECT_TRUE(gesture.isCancelled());
    press1(gesture);
    EXPECT_FALSE(gesture.isCancelled());
    gesture.hooks.clear();
    gesture.setEnabled(true);
    gesture.setEnabled(false);
    gesture.setEnabled(false);
    gesture.setEnabled(true);
    EXPECT_EQ((std::vector<std::string>{"disabled", "enabled"}), gesture.hooks);
}

class TapLog : public TapGestureListener {
public:
    void onTap(TapGesture* gesture, const Vector& position) override { taps.push_back(position); }
    std::vector<Vector> taps;
};

class GestureScreen : public View {
public:
    bool canSaveWindow(ViewWindow* window) override { return false; }
    String getWindowClassName(ViewWindow* window) override { return String(); }
    std::unique_ptr<ViewWindow> createWindow(const String& name) override { return nullptr; }
    std::unique_ptr<ViewData> createViewData(int type) override { return nullptr; }
};

PointerInformation fingerAt(float x, float y, bool down) {
    PointerInformation info;
    info.add(Vector(x, y), Vector(x, y), 1.0f, 90.0f, 0.0f, 0.0f, 1.0, PointerPosition::kPenEndNone,
             PointerPosition::kDeviceTouch, down ? 1 : 0, 1);
    return info;
}

TEST(TapGestureTest, AScreenTapReachesTheListenerWhileEnabled) {
    GestureScreen screen;
    screen.setSize(200.0f, 200.0f, false);
    auto button = std::make_unique<Control>(0, 50.0f, 50.0f, 100.0f, 100.0f);
    auto* gesture = new TapGesture(button.get());
    button->setGesture(gesture);
    screen.addChild(std::move(button));
    TapLog taps;
    for (bool enabled : {true, false}) {
        gesture->setEnabled(enabled);
        gesture->setListener(enabled ? &taps : nullptr);
        screen.beginPointers(fingerAt(60.0f, 70.0f, true), 1.0);
        screen.endPointers(fingerAt(60.0f, 70.0f, false), 1.1);
    }
    ASSERT_EQ(1u, taps.taps.size());
    EXPECT_EQ(Vector(10.0f, 20.0f), taps.taps[0]);
    EXPECT_EQ(0, gesture->getTouchCount());
}

}  // namespace
}  // namespace brelo::test

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

// The log lines of the given control names only.
EventLog linesOf(const EventLog& log, std::initializer_list<const char*> names) {
    EventLog result;
    for (const std::string& line : log) {
        for (const char* name : names) {
            if (line.rfind(std::string(name) + ":", 0) == 0) {
                result.push_back(line);
            }
        }
    }
    return result;
}

class ViewPointerTest : public ::testing::Test {
protected:
    ClockTimerService timers;
    EventLog log;
    TestScreen screen{&log};
};

TEST_F(ViewPointerTest, PressAndReleaseTravelTheChainWithLocalPositions) {
    LoggingControl* panel = screen.add(&screen, "panel", 10, 20, 200, 200);
    panel->setPadding(5.0f);
    LoggingControl* button = screen.add(panel, "button", 30, 40, 50, 50);
    screen.beginPointers(batch({{1, 55, 75}}), 1.0);
    EXPECT_EQ((EventLog{"panel:enter0", "button:enter0", "panel:press0@45,55", "button:press0@10,10",
                        "button:touchPress1@10,10", "panel:touchEnter", "button:touchEnter"}),
              log);
    EXPECT_EQ(button, screen.getPointedTarget());
    EXPECT_EQ(button, screen.getTouchTarget());
    EXPECT_TRUE(button->isPressed());
    log.clear();
    screen.endPointers(batch({{1, 55, 75, 0}}), 1.1);
    EXPECT_EQ((EventLog{"button:touchExit", "panel:touchExit", "button:touchRelease1@10,10", "button:release0@10,10",
                        "panel:release0@45,55", "panel:click0", "button:click0", "button:tap@10,10",
                        "button:leave0", "panel:leave0"}),
              log);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(nullptr, screen.getPointedTarget());
    EXPECT_EQ(0, screen.getPointerCount());
    EXPECT_EQ(0, screen.getBegunCount());
}

TEST_F(ViewPointerTest, SlotsAreReusedAndIdsStayMatchedWhenFingersLiftInAnyOrder) {
    screen.add(&screen, "pad", 0, 0, 320, 480)->quietMoves = true;
    screen.beginPointers(batch({{1, 10, 10}, {2, 20, 20}}), 1.0);
    EXPECT_EQ(2, screen.getPointerCount());
    screen.endPointers(batch({{1, 10, 10, 0}}), 1.1);
    ASSERT_EQ(1, screen.getPointerCount());
    EXPECT_EQ(1, screen.getSlotOfOrder(0));
    EXPECT_EQ(2, screen.getStoredPosition(0).pointerId);
    screen.beginPointers(batch({{3, 30, 30}}), 1.2);
    EXPECT_EQ(0, screen.getSlotOfOrder(1));
    EXPECT_EQ(1, screen.getRecord(0).orderIndex);
    EXPECT_EQ(3, screen.getStoredPosition(1).pointerId);

    // A move of one of the pointers leaves the other's sample as it was.
    screen.movePointers(batch({{3, 33, 34}}), 1.3);
    EXPECT_EQ(Vector(20, 20), screen.getStoredPosition(0).position);
    EXPECT_EQ(Vector(33, 34), screen.getStoredPosition(1).position);

    // An id the view does not track changes no pointer; the begun count never falls below
    // the pointers still tracked, nor below 0.
    screen.endPointers(batch({{9, 0, 0, 0}}), 1.4);
    EXPECT_EQ(2, screen.getPointerCount());
    EXPECT_EQ(2, screen.getBegunCount());
    screen.endPointers(batch({{3, 33, 34, 0}, {2, 20, 20, 0}}), 1.5);
    EXPECT_EQ(0, screen.getPointerCount());
    EXPECT_EQ(0, screen.getBegunCount());
    screen.endPointers(batch({{9, 0, 0, 0}}), 1.6);
    EXPECT_EQ(0, screen.getBegunCount());
}

TEST_F(ViewPointerTest, TenPointersAreTrackedAndAnEleventhIsIgnored) {
    LoggingControl* pad = screen.add(&screen, "pad", 0, 0, 320, 480);
    PointerInformation ten;
    for (int i = 0; i < 11; ++i) {
        PointerInformation one = batch({{100 + i, 10.0f + i, 10.0f}}, 1.0);
        ten.add(one.get(0));
    }
    screen.beginPointers(ten, 1.0);
    EXPECT_EQ(View::kMaxPointers, screen.getPointerCount());
    EXPECT_EQ(10, std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("pad:press0", 0) == 0; }));
    EXPECT_EQ(10, static_cast<int>(pad->getPressCount()));
    // Lifting in reverse order keeps every remaining pointer matched to its id.
    for (int i = 10; i >= 0; --i) {
        screen.endPointers(batch({{100 + i, 10.0f + i, 10.0f, 0}}), 1.1);
    }
    EXPECT_EQ(0, screen.getPointerCount());
    EXPECT_FALSE(pad->isPressed());
    EXPECT_EQ(10, std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.rfind("pad:release0", 0) == 0; }));
}

class CancellingControl : public LoggingControl {
public:
    using LoggingControl::LoggingControl;
    void handlePointerPressed(int32_t slot, const PointerPosition& p, PointerButtonType b, double t) override {
        LoggingControl::handlePointerPressed(slot, p, b, t);
        if (screen != nullptr) {
            screen->cancelCurrentPointers();
        }
    }
    View* screen = nullptr;
};

TEST_F(ViewPointerTest, CancellingInsideAHandlerStopsTheBatchAndCancelsEveryPointer) {
    auto* pad = screen.add<CancellingControl>(&screen, "pad", 0, 0, 320, 480);
    pad->screen = &screen;
    screen.beginPointers(batch({{1, 10, 10}, {2, 50, 50}}), 1.0);
    EXPECT_EQ((EventLog{"pad:enter0", "pad:press0@10,10", "pad:touchPress1@10,10", "pad:touchEnter", "pad:touchExit",
                        "pad:touchCancel1", "pad:cancel0", "pad:leave0"}),
              log);
    EXPECT_EQ(0, screen.getPointerCount());
    EXPECT_EQ(0, screen.getBegunCount());
    EXPECT_EQ(0, screen.getPressCount());
    EXPECT_FALSE(pad->isPressed());
}

TEST_F(ViewPointerTest, TheEarliestRemainingPointerTakesOverPointing) {
    LoggingControl* left = screen.add(&screen, "left", 0, 0, 100, 100);
    LoggingControl* right = screen.add(&screen, "right", 200, 0, 100, 100);
    screen.beginPointers(batch({{1, 50, 50}}, 1.0), 1.0);
    screen.beginPointers(batch({{2, 250, 50}}, 2.0), 2.0);
    EXPECT_EQ(left, screen.getPointedTarget());
    log.clear();
    screen.endPointers(batch({{1, 50, 50, 0}}, 3.0), 3.0);
    EXPECT_EQ(right, screen.getPointedTarget());
    EXPECT_EQ(1, screen.getPointingSlot());
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "right:enter1"));
}

TEST_F(ViewPointerTest, MovingBetweenSiblingsLeavesAndEntersOnlyThem) {
    LoggingControl* panel = screen.add(&screen, "panel", 0, 0, 300, 100);
    panel->quietMoves = true;
    screen.add(panel, "a", 0, 0, 100, 100)->quietMoves = true;
    screen.add(panel, "b", 150, 0, 100, 100)->quietMoves = true;
    screen.beginPointers(batch({{1, 50, 50, 0, PointerPosition::kDeviceMouse}}), 1.0);
    log.clear();
    screen.movePointers(batch({{1, 200, 50, 0, PointerPosition::kDeviceMouse}}), 1.1);
    EXPECT_EQ((EventLog{"a:leave0", "b:enter0"}), log);
}

TEST_F(ViewPointerTest, AScrollStopsAtTheFirstComponentThatConsumesIt) {
    LoggingControl* outer = screen.add(&screen, "outer", 0, 0, 300, 300);
    LoggingControl* list = screen.add(outer, "list", 0, 0, 200, 200);
    list->passesScroll = false;
    screen.add(list, "row", 0, 0, 100, 100);
    screen.beginPointers(batch({{1, 50, 50, 0, PointerPosition::kDeviceMouse}}), 1.0);
    log.clear();
    screen.scrollPointers(batch({{1, 50, 50, 0, PointerPosition::kDeviceMouse}}), Vector(0, -3), 1.1);
    EXPECT_EQ((EventLog{"row:scroll", "list:scroll"}), log);
}

TEST_F(ViewPointerTest, PenUpdatesCarryPressureToTheChain) {
    screen.add(&screen, "canvas", 0, 0, 300, 300)->quietMoves = true;
    screen.beginPointers(batch({{5, 50, 50, 1, PointerPosition::kDevicePen, 0.25f}}), 1.0);
    log.clear();
    screen.updatePointers(batch({{5, 50, 50, 1, PointerPosition::kDevicePen, 0.75f}}), 1.1);
    screen.updatePointers(batch({{5, 50, 50, 0x3, PointerPosition::kDevicePen, 0.5f}}), 1.2);
    EXPECT_EQ((EventLog{"canvas:update p75", "canvas:press1@50,50", "canvas:update p50"}), log);
    log.clear();
    screen.endPointers(batch({{5, 50, 50, 0, PointerPosition::kDevicePen}}), 1.3);
    // Buttons are released from the highest to the primary one.
    EXPECT_EQ("canvas:release1@50,50", linesOf(log, {"canvas"}).at(0));
}

TEST_F(ViewPointerTest, RemovingAPanelUnderAFingerRepairsEveryTarget) {
    LoggingControl* outer = screen.add(&screen, "outer", 0, 0, 300, 300);
    LoggingControl* panel = screen.add(outer, "panel", 10, 10, 200, 200);
    LoggingControl* button = screen.add(panel, "button", 10, 10, 50, 50);
    screen.beginPointers(batch({{1, 30, 30}}), 1.0);
    EXPECT_EQ(button, screen.getTouchTarget());
    log.clear();
    std::unique_ptr<Component> removed = outer->removeChild(panel);
    EXPECT_EQ((EventLog{"button:touchExit", "panel:touchExit", "outer:touchPress1@30,30", "button:leave0",
                        "panel:leave0"}),
              log);
    EXPECT_EQ(outer, screen.getPointedTarget());
    EXPECT_EQ(outer, screen.getTouchTarget());
    EXPECT_EQ(outer, screen.getTouchEnteredComponent());
    removed.reset();
    log.clear();
    screen.movePointers(batch({{1, 40, 40}}), 1.1);
    screen.endPointers(batch({{1, 40, 40, 0}}), 1.2);
    EXPECT_EQ("outer:touchMove@40,40", log.at(1));
    EXPECT_EQ(0, screen.getPointerCount());
}

TEST_F(ViewPointerTest, DestroyedTargetsAreNeverCalledAgain) {
    LoggingControl* outer = screen.add(&screen, "outer", 0, 0, 300, 300);
    LoggingControl* button = screen.add(outer, "button", 10, 10, 50, 50);
    screen.beginPointers(batch({{1, 30, 30}, {2, 35, 35}}), 1.0);
    screen.endPointers(batch({{2, 35, 35, 0}}), 1.05);
    log.clear();
    delete button;
    EXPECT_EQ(outer, screen.getPointedTarget());
    screen.movePointers(batch({{1, 40, 40}}), 1.1);
    screen.updatePointers(batch({{1, 40, 40}}), 1.15);
    screen.endPointers(batch({{1, 40, 40, 0}}), 1.2);
    for (const std::string& line : log) {
        EXPECT_EQ(0u, line.rfind("outer:", 0)) << line;
    }
    EXPECT_EQ(0, screen.getPointerCount());
}

}  // namespace
}  // namespace brelo::test

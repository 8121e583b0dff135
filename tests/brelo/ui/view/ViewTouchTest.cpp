#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

// The log lines containing any of the given words.
EventLog withWords(const EventLog& log, std::initializer_list<const char*> words) {
    EventLog result;
    for (const std::string& line : log) {
        for (const char* word : words) {
            if (line.find(word) != std::string::npos) {
                result.push_back(line);
                break;
            }
        }
    }
    return result;
}

size_t countOf(const EventLog& log, const std::string& line) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

class ViewTouchTest : public ::testing::Test {
protected:
    // Batches stamped with the hand-run clock, which also drives the long-press timer.
    void begin(std::initializer_list<Touch> touches, double time) {
        timers.advanceTo(time);
        screen.beginPointers(batch(touches, time), time);
    }
    void move(std::initializer_list<Touch> touches, double time) {
        timers.advanceTo(time);
        screen.movePointers(batch(touches, time), time);
    }
    void end(std::initializer_list<Touch> touches, double time) {
        timers.advanceTo(time);
        screen.endPointers(batch(touches, time), time);
    }
    void tap(int id, float x, float y, double down, double up) {
        begin({{id, x, y}}, down);
        end({{id, x, y, 0}}, up);
    }

    ClockTimerService timers;
    EventLog log;
    TestScreen screen{&log};
};

TEST_F(ViewTouchTest, DoubleTapsNeedTheSameTargetWithinHalfASecond) {
    struct Case {
        const char* name;
        double secondRelease;
        bool secondOnOther;
        size_t doubleTaps;
    };
    const Case cases[] = {
        {"at the limit", 100.5, false, 1},
        {"just after", 100.51, false, 0},
        {"on another target", 100.3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog caseLog;
        TestScreen view(&caseLog);
        view.add(&view, "a", 0, 0, 100, 100);
        view.add(&view, "b", 200, 0, 100, 100);
        viewTestNow = 99.0;
        view.beginPointers(batch({{1, 50, 50}}), 99.9);
        view.endPointers(batch({{1, 52, 50, 0}}), 100.0);
        const float x = c.secondOnOther ? 250.0f : 90.0f;
        view.beginPointers(batch({{2, x, 50}}), c.secondRelease - 0.05);
        view.endPointers(batch({{2, x, 50, 0}}), c.secondRelease);
        EXPECT_EQ(c.doubleTaps, countOf(caseLog, "a:doubleTap"));
        EXPECT_EQ(c.secondOnOther ? 1u : 2u, countOf(caseLog, "a:tap@50,50") + countOf(caseLog, "a:tap@90,50"));
    }
}

TEST_F(ViewTouchTest, MultiFingerTapsAreRecognisedExactlyAtTheirLimits) {
    struct Case {
        const char* name;
        int fingers;
        double secondPress;
        double lastRelease;
        float travel;
        std::vector<int> gestures;
    };
    const Case cases[] = {
        {"two fingers", 2, 100.1, 100.25, 0.0f, {1}},
        {"three fingers", 3, 100.1, 100.25, 0.0f, {2}},
        {"second press after 0.3 s", 2, 100.31, 100.35, 0.0f, {}},
        {"last release after 0.3 s", 2, 100.1, 100.31, 0.0f, {}},
        {"last release at 0.3 s", 2, 100.1, 100.3, 0.0f, {1}},
        {"a finger travels 7.4 points", 2, 100.1, 100.25, 7.4f, {1}},
        {"a finger travels 7.6 points", 2, 100.1, 100.25, 7.6f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog caseLog;
        TestScreen view(&caseLog);
        LoggingControl* pad = view.add(&view, "pad", 0, 0, 320, 480);
        pad->quietMoves = true;
        view.beginPointers(batch({{1, 50, 50}}, 100.0), 100.0);
        for (int f = 2; f <= c.fingers; ++f) {
            view.beginPointers(batch({{f, 50.0f * f, 50}}, c.secondPress), c.secondPress);
        }
        if (c.travel > 0.0f) {
            view.movePointers(batch({{1, 50.0f + c.travel, 50}}, 100.2), 100.2);
        }
        view.endPointers(batch({{1, 50.0f + c.travel, 50, 0}}, 100.22), 100.22);
        for (int f = 2; f <= c.fingers; ++f) {
            const double when = f == c.fingers ? c.lastRelease : 100.23;
            view.endPointers(batch({{f, 50.0f * f, 50, 0}}, when), when);
        }
        EXPECT_EQ(c.gestures, view.gestures);
        const bool recognised = !c.gestures.empty();
        // A recognised tap cancels every finger; otherwise every finger is released.
        EXPECT_EQ(recognised ? 0u : static_cast<size_t>(c.fingers), withWords(caseLog, {"release0"}).size());
        EXPECT_EQ(recognised ? static_cast<size_t>(c.fingers) : 0u, withWords(caseLog, {"cancel0"}).size());
        EXPECT_EQ(recognised ? 0u : static_cast<size_t>(c.fingers), withWords(caseLog, {"click0"}).size());
        EXPECT_EQ(0u, withWords(caseLog, {"pad:tap"}).size());
        EXPECT_EQ(static_cast<size_t>(c.fingers), withWords(caseLog, {"leave"}).size());
        EXPECT_FALSE(pad->isPressed());
        EXPECT_EQ(0, view.getPressCount());
    }
}

TEST_F(ViewTouchTest, AReleaseHeldForATapComesOutWhenTheTapFails) {
    LoggingControl* pad = screen.add(&screen, "pad", 0, 0, 320, 480);
    begin({{1, 50, 50}}, 100.0);
    begin({{2, 150, 50}}, 100.1);
    end({{1, 50, 50, 0}}, 100.2);
    EXPECT_EQ(0u, withWords(log, {"release0"}).size());
    EXPECT_TRUE(pad->isPressed());
    end({{2, 150, 50, 0}}, 100.31);
    EXPECT_EQ((EventLog{"pad:touchRelease2@50,50", "pad:release0@50,50", "pad:touchRelease1@150,50",
                        "pad:release0@150,50"}),
              withWords(log, {"elease"}));
    EXPECT_FALSE(pad->isPressed());
}

TEST_F(ViewTouchTest, LongPressFiresAtTheTargetsDurationAndSuppressesTheTap) {
    struct Case {
        const char* name;
        double release;
        float moveTo;
        bool longPress;
    };
    const Case cases[] = {
        {"released before", 100.49, 10.0f, false},
        {"held to the limit", 100.6, 10.0f, true},
        {"moved out first", 100.6, 150.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        TestScreen view(&log);
        LoggingControl* button = view.add(&view, "button", 0, 0, 100, 100);
        button->setHoldTime(0.5);
        timers.advanceTo(100.0 + (&c - cases) * 10.0);
        const double start = viewTestNow;
        view.beginPointers(batch({{1, 10, 10}}, start), start);
        view.movePointers(batch({{1, c.moveTo, 10}}, start + 0.1), start + 0.1);
        timers.advanceTo(start + (c.release - 100.0));
        view.endPointers(batch({{1, c.moveTo, 10, 0}}, viewTestNow), viewTestNow);
        EXPECT_EQ(c.longPress ? 1u : 0u, withWords(log, {"longPress"}).size());
        const bool tapExpected = !c.longPress && c.moveTo < 100.0f && c.release < 100.5;
        EXPECT_EQ(tapExpected ? 1u : 0u, withWords(log, {"button:tap"}).size());
        EXPECT_FALSE(view.getLongPressTimer()->isRunning());
    }
}

TEST_F(ViewTouchTest, LongPressHandsThePointerToTheHoldingAncestor) {
    LoggingControl* table = screen.add(&screen, "table", 0, 0, 300, 300);
    table->setFlag(Component::kFlagHoldTarget, true);
    table->setHoldTime(0.5);
    LoggingControl* row = screen.add(table, "row", 0, 100, 300, 50);
    begin({{1, 20, 120}}, 100.0);
    log.clear();
    timers.advanceTo(100.5);
    EXPECT_EQ((EventLog{"row:touchExit", "row:touchCancel1", "row:leave0", "table:touchPress1@20,120",
                        "table:longPress@20,120"}),
              log);
    EXPECT_EQ(table, screen.getTouchTarget());
    EXPECT_FALSE(row->isPressed());
    end({{1, 20, 120, 0}}, 100.7);
    EXPECT_EQ(0u, withWords(log, {"tap"}).size());
    EXPECT_EQ(1u, withWords(log, {"table:touchRelease1"}).size());
}

TEST_F(ViewTouchTest, ADragBeyondFivePointsGoesToTheScrollingAncestor) {
    struct Case {
        float dy;
        bool handedOff;
    };
    for (const Case& c : {Case{5.0f, false}, Case{5.1f, true}}) {
        SCOPED_TRACE(c.dy);
        EventLog caseLog;
        TestScreen view(&caseLog);
        LoggingControl* list = view.add(&view, "list", 0, 0, 300, 300);
        list->scrollDirections = View::kDragVertical;
        LoggingControl* button = view.add(list, "button", 10, 10, 100, 100);
        button->quietMoves = true;
        list->quietMoves = true;
        view.beginPointers(batch({{1, 50, 50}}), 1.0);
        caseLog.clear();
        view.movePointers(batch({{1, 50, 50 + c.dy}}), 1.1);
        if (c.handedOff) {
            EXPECT_EQ((EventLog{"button:touchExit", "button:touchCancel1", "button:leave0", "list:touchPress1@50,50",
                                "list:touchMove@50,55.1"}),
                      caseLog);
            EXPECT_EQ(list, view.getTouchTarget());
            EXPECT_EQ(View::kDragVertical, view.getDragDirection());
        } else {
            EXPECT_EQ((EventLog{"button:touchMove@40,45"}), caseLog);
        }
    }
}

TEST_F(ViewTouchTest, ASecondFingerOnAHigherPriorityComponentTakesTheSequence) {
    LoggingControl* low = screen.add(&screen, "low", 0, 0, 100, 100);
    LoggingControl* high = screen.add(&screen, "high", 200, 0, 100, 100);
    high->priority = 1;
    begin({{1, 50, 50}}, 1.0);
    log.clear();
    begin({{2, 250, 50}}, 1.1);
    EXPECT_EQ((EventLog{"low:touchCancel1", "high:touchPress1@-150,50", "high:touchPress2@50,50"}),
              withWords(log, {"touchPress", "touchCancel"}));
    EXPECT_EQ(high, screen.getTouchTarget());
    EXPECT_FALSE(low->isPressed());
    EXPECT_TRUE(high->isPressed());
}

TEST_F(ViewTouchTest, MouseClicksBecomeDoubleClicksWithinHalfASecond) {
    screen.add(&screen, "button", 0, 0, 100, 100)->quietMoves = true;
    const int mouse = PointerPosition::kDeviceMouse;
    screen.beginPointers(batch({{1, 50, 50, 0, mouse}}), 1.0);
    const double releases[] = {1.1, 1.3, 1.5, 2.1};
    for (double when : releases) {
        screen.updatePointers(batch({{1, 50, 50, 1, mouse}}), when - 0.05);
        screen.updatePointers(batch({{1, 50, 50, 0, mouse}}), when);
    }
    EXPECT_EQ((EventLog{"button:click0", "button:click0", "button:doubleclick0", "button:click0", "button:click0"}),
              withWords(log, {"click"}));
}

TEST_F(ViewTouchTest, TwoFingersReportRotationMoveAndCentre) {
    LoggingControl* pad = screen.add(&screen, "pad", 0, 0, 320, 480);
    pad->quietMoves = true;
    begin({{1, 200, 100}}, 1.0);
    begin({{2, 100, 100}}, 1.05);
    log.clear();
    move({{2, 200, 0}}, 1.5);
    EXPECT_EQ((EventLog{"pad:twoBegin", "pad:rotate 90.0", "pad:twoMove 200,100 200,0", "pad:centre 200,50 far"}),
              withWords(log, {"two", "rotate", "centre"}));
    log.clear();
    move({{1, 200, 60}, {2, 200, 0}}, 1.6);
    EXPECT_EQ((EventLog{"pad:twoBegin", "pad:twoMove 200,60 200,0", "pad:centre 200,30 close"}),
              withWords(log, {"two", "rotate", "centre"}));
}

}  // namespace
}  // namespace brelo::test

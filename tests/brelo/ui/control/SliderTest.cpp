#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/ui/control/ButtonBase.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/control/SliderListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

// Records every call; a listener that is slow moves the hand clock on inside each change.
class RecordingSliderListener : public SliderListener, public WeakProvider {
public:
    void onSliderBeginChange(Slider*) override { events.push_back("begin"); }
    void onSliderEndChange(Slider*) override { events.push_back("end"); }
    void onSliderKnobPressed(Slider*) override { events.push_back("knob pressed"); }
    void onSliderKnobReleased(Slider*, bool cancelled) override {
        events.push_back(cancelled ? "knob released cancelled" : "knob released");
    }
    void onSliderValueChanged(Slider*, int previousValue, int value, bool isDragging, bool isCancelRestore) override {
        events.push_back(std::to_string(previousValue) + ">" + std::to_string(value) + (isDragging ? " drag" : "") +
                         (isCancelRestore ? " restore" : ""));
        if (clock != nullptr) {
            clock->advance(callSeconds);
        }
    }

    std::vector<std::string> events;
    HandClock* clock = nullptr;
    double callSeconds = 0.0;
};

class SliderTest : public ::testing::Test {
protected:
    // 200 wide and 28 high: the knob centre runs from 14 to 186, 172 units of travel.
    std::unique_ptr<Slider> makeSlider(int min, int max) {
        auto slider = std::make_unique<Slider>(1, 0.0f, 0.0f, 200.0f, 28.0f);
        slider->setRange(min, max);
        slider->setSliderListener(recorder.getWeak<SliderListener>());
        slider->layoutIfNeeded();
        return slider;
    }

    static PointerPosition at(float x) { return basicControlPointer({x, 14.0f}, {x, 14.0f}); }

    HandClock clock;
    ManualTimerService timers;
    RecordingSliderListener recorder;
};

TEST_F(SliderTest, PositionsBecomeValuesByTheScaleType) {
    struct Case {
        int min;
        int max;
        int scale;
        double position;
        int value;
    };
    const Case cases[] = {
        {0, 100, Slider::kScaleLinear, 49.5, 50},
        {-10, 10, Slider::kScaleLinear, -0.5, -1},
        {0, 100, 7, 49.9, 49},
        {0, 100, 7, -3.9, -3},
        {0, 1000, Slider::kScaleExponential, 0.0, 0},
        {0, 1000, Slider::kScaleExponential, 1000.0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Slider slider;
        slider.setRange(c.min, c.max);
        slider.setScaleType(c.scale);
        EXPECT_EQ(slider.positionToValue(c.position), c.value);
    }
    // The exponential curve gives small values more room: mid-track is well below mid-range.
    Slider exponential;
    exponential.setRange(0, 1000);
    exponential.setScaleType(Slider::kScaleExponential);
    EXPECT_LT(exponential.positionToValue(500.0), 400);
    exponential.setValue(250, false);
    EXPECT_EQ(exponential.getValue(), 250);
    EXPECT_GT(exponential.getSliderPosition(), 250.0);
}

TEST_F(SliderTest, AutomaticCurvatureFollowsTheMaximum) {
    Slider slider;
    slider.setIsAutoCurvature(true);
    EXPECT_EQ(slider.getScaleType(), Slider::kScaleLinear);
    slider.setRange(0, 5000);
    EXPECT_EQ(slider.getScaleType(), Slider::kScaleExponential);
    EXPECT_DOUBLE_EQ(slider.getScaleParameter(), 3.0);
    slider.setMaxValue(200);
    EXPECT_DOUBLE_EQ(slider.getScaleParameter(), static_cast<double>(0.3f));
    slider.setMaxValue(100);
    EXPECT_EQ(slider.getScaleType(), Slider::kScaleLinear);
}

TEST_F(SliderTest, ValuesAreWrittenAsTheirDecimalNumbers) {
    struct Case {
        int places;
        int denominator;
        int numerator;
        int value;
        const char32_t* text;
    };
    const Case cases[] = {
        {1, 0, 0, 15, U"1.5"}, {1, 0, 0, -5, U"-0.5"}, {1, 0, 0, -15, U"-1.5"}, {2, 0, 0, 7, U"0.07"},
        {1, 2, 1, 3, U"1.5"},  {0, 1, 2, 3, U"6"},      {0, 1, 1, -42, U"-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Slider slider;
        slider.setRange(-100, 100);
        slider.setDecimalPlaces(c.places, c.denominator, c.numerator);
        EXPECT_EQ(slider.formatValue(c.value, false), String(c.text));
    }
    Slider unit;
    unit.setPrefixText(U"x");
    unit.setUnitText(U" px");
    EXPECT_EQ(unit.formatValue(12, false), String(U"x12 px"));
    // The listener's own text wins when it gives one.
    class Naming : public RecordingSliderListener {
    public:
        String getSliderValueText(Slider*, int value) override { return value == 0 ? String(U"off") : String(); }
    } naming;
    unit.setSliderListener(naming.getWeak<SliderListener>());
    EXPECT_EQ(unit.formatValue(0, false), String(U"off"));
    EXPECT_EQ(unit.formatValue(1, false), String(U"x1 px"));
}

TEST_F(SliderTest, SecondaryValuesAreTruncatedNotRounded) {
    Slider slider;
    slider.setRange(-100, 100);
    EXPECT_EQ(slider.formatSecondaryValue(10), String());
    slider.setDecimalPlaces(1, 0, 0);
    slider.setSecondaryConverter([](double x) { return x * 2.54; });
    slider.setSecondaryDecimalPlaces(2);
    slider.setSecondaryUnitText(U" cm");
    EXPECT_EQ(slider.formatSecondaryValue(15), String(U"3.81 cm"));
    EXPECT_EQ(slider.formatSecondaryValue(17), String(U"4.31 cm"));
    EXPECT_EQ(slider.formatSecondaryValue(-10), String(U"-2.54 cm"));
}

TEST_F(SliderTest, StepsMoveInWholeUnitsFromTheIntegerThresholdOn) {
    struct Case {
        const char* name;
        int start;
        int steps;
        bool snap;
        int expected;
    };
    // Threshold 10 with one decimal place: from 10.0 on, values move in whole units of 10.
    const Case cases[] = {
        {"increment below the threshold", 50, 1, false, 51},
        {"increment onto the threshold", 99, 1, false, 100},
        {"increment past it", 100, 1, false, 110},
        {"decrement past it", 105, -1, false, 100},
        {"decrement below it", 50, -1, false, 49},
        {"three steps below", 20, 3, false, 23},
        {"three steps across", 98, 3, false, 110},
        {"three steps above", 100, 3, false, 130},
        {"three steps down from above", 130, -3, false, 100},
        {"snapped to a multiple of the steps", 20, 4, true, 24},
        {"clamped at the maximum", 490, 3, false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider slider;
        slider.setRange(0, 500);
        slider.setDecimalPlaces(1, 0, 0);
        slider.setIntegerThreshold(10);
        slider.setValue(c.start, false);
        if (c.steps > 0) {
            slider.increaseBy(c.steps, c.snap);
        } else {
            slider.decreaseBy(-c.steps, c.snap);
        }
        EXPECT_EQ(slider.getValue(), c.expected);
    }
}

TEST_F(SliderTest, SetValueClampsAndOnlyNotifiesWhenAsked) {
    auto slider = makeSlider(0, 100);
    slider->setValue(150, false);
    EXPECT_EQ(slider->getValue(), 100);
    EXPECT_FLOAT_EQ(slider->getKnobCenter(), 186.0f);
    EXPECT_TRUE(recorder.events.empty());
    slider->setValue(50, true);
    EXPECT_FLOAT_EQ(slider->getKnobCenter(), 14.0f + 86.0f);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"100>50"}));
}

TEST_F(SliderTest, ShortRangesSnapTheKnobWhileLongOnesFollowTheFinger) {
    struct Case {
        int max;
        float to;
        int value;
        float knob;
    };
    const Case cases[] = {
        {1000, 100.0f, 500, 100.0f},
        {1000, 101.0f, 506, 101.0f},
        {10, 100.0f, 5, 100.0f},
        {10, 105.0f, 5, 100.0f},
        {10, 112.0f, 6, 117.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        recorder.events.clear();
        auto slider = makeSlider(0, c.max);
        slider->handleTouchPressed(at(14.0f), 1.0, 1);
        ASSERT_TRUE(slider->getIsDragging());
        slider->handleTouchMoved(at(c.to), 1.1);
        EXPECT_EQ(slider->getValue(), c.value);
        EXPECT_FLOAT_EQ(slider->getKnobCenter(), c.knob);
        slider->handleTouchReleased(at(c.to), 1.2, 1);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"knob pressed", "begin",
                                                             "0>" + std::to_string(c.value) + " drag", "end",
                                                             "knob released"}));
    }
}

TEST_F(SliderTest, APressOnTheBareTrackJumpsTheKnobUnderTheFinger) {
    auto slider = makeSlider(0, 1000);
    EXPECT_TRUE(slider->containsPoint({150.0f, 14.0f}));
    EXPECT_FALSE(slider->containsPoint({150.0f, 30.0f}));
    slider->handleTouchPressed(at(150.0f), 1.0, 1);
    EXPECT_FLOAT_EQ(slider->getKnobCenter(), 150.0f);
    EXPECT_EQ(slider->getValue(), 791);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"knob pressed", "begin", "0>791 drag"}));
}

TEST_F(SliderTest, ACancelledDragRestoresTheValueItStartedFrom) {
    auto slider = makeSlider(0, 100);
    slider->setValue(40, false);
    const float knob = slider->getKnobCenter();
    slider->handleTouchPressed(at(knob), 1.0, 1);
    slider->handleTouchMoved(at(knob + 172.0f * 0.3f), 1.1);
    EXPECT_EQ(slider->getValue(), 70);
    slider->handleTouchCancelled(at(knob + 172.0f * 0.3f), 1.2, 1);
    EXPECT_EQ(slider->getValue(), 40);
    EXPECT_FLOAT_EQ(slider->getKnobCenter(), knob);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"knob pressed", "begin", "40>70 drag", "end",
                                                         "knob released cancelled", "70>40 restore"}));
}

TEST_F(SliderTest, ASlowListenerHearsOneSummaryAfterItsOwnDelay) {
    auto slider = makeSlider(0, 1000);
    recorder.clock = &clock;
    recorder.callSeconds = 0.08;
    slider->handleTouchPressed(at(14.0f), clock.get(), 1);
    for (float x : {31.2f, 48.4f, 65.6f}) {
        slider->handleTouchMoved(at(x), clock.get());
    }
    // The first change took 80 ms: the next two are held back behind an 80 ms timer.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"knob pressed", "begin", "0>100 drag"}));
    EXPECT_TRUE(slider->getIsDeferring());
    Timer* timer = timers.latest();
    ASSERT_NE(timer, nullptr);
    EXPECT_NEAR(timer->getInterval(), 0.08, 1e-9);
    timer->fire();
    EXPECT_EQ(recorder.events.back(), "100>300 drag");
    EXPECT_FALSE(slider->getIsDeferring());
    EXPECT_EQ(timers.latest(), nullptr);
    // A change held back when the drag ends is delivered before the end.
    slider->handleTouchMoved(at(82.8f), clock.get());
    EXPECT_TRUE(slider->getIsDeferring());
    slider->handleTouchReleased(at(82.8f), clock.get(), 1);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"knob pressed", "begin", "0>100 drag", "100>300 drag", "300>400 drag", "end",
                                        "knob released"}));
    EXPECT_EQ(timers.latest(), nullptr);
}

TEST_F(SliderTest, TheStepButtonsActOnlyWithinTheRange) {
    auto slider = makeSlider(0, 100);
    slider->setIsShowButtons(true);
    slider->layoutIfNeeded();
    ButtonBase* increment = slider->getIncrementButton();
    ButtonBase* decrement = slider->getDecrementButton();
    ASSERT_TRUE(increment->isVisible());
    EXPECT_FLOAT_EQ(increment->getX(), 172.0f);
    EXPECT_FLOAT_EQ(slider->getKnobStart(), 42.0f);
    slider->setValue(100, false);
    increment->onTap(at(180.0f), 1.0);
    EXPECT_TRUE(recorder.events.empty());
    decrement->onTap(at(10.0f), 1.1);
    EXPECT_EQ(slider->getValue(), 99);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"100>99"}));
    // The strip between a button and the track's cap acts as that button.
    recorder.events.clear();
    EXPECT_TRUE(slider->isInButtonZone({32.0f, 14.0f}));
    slider->handleTouchPressed(at(32.0f), 2.0, 1);
    EXPECT_TRUE(decrement->isPressed());
    slider->handleTouchReleased(at(32.0f), 2.1, 1);
    EXPECT_FALSE(decrement->isPressed());
    EXPECT_EQ(slider->getValue(), 98);
}

TEST_F(SliderTest, AVerticalSliderRunsFromTheBottomUp) {
    Slider slider(2, 0.0f, 0.0f, 28.0f, 200.0f);
    slider.setIsVertical(true);
    slider.setRange(0, 1000);
    slider.setSliderListener(recorder.getWeak<SliderListener>());
    slider.layoutIfNeeded();
    // 200 - 32 of track between caps: the knob centre runs from 187 up to 13.
    EXPECT_FLOAT_EQ(slider.getKnobStart(), 187.0f);
    EXPECT_FLOAT_EQ(slider.getKnobEnd(), 13.0f);
    EXPECT_FLOAT_EQ(slider.getKnobTravel(), 174.0f);
    EXPECT_FLOAT_EQ(slider.getKnobCenter(), 187.0f);
    EXPECT_TRUE(slider.containsPoint({14.0f, 100.0f}));
    EXPECT_FALSE(slider.containsPoint({30.0f, 100.0f}));
    const PointerPosition onKnob = basicControlPointer({14.0f, 187.0f}, {14.0f, 187.0f});
    slider.handleTouchPressed(onKnob, 1.0, 1);
    slider.handleTouchMoved(basicControlPointer({14.0f, 100.0f}, {14.0f, 187.0f}), 1.1);
    EXPECT_EQ(slider.getValue(), 500);
    EXPECT_FLOAT_EQ(slider.getKnobCenter(), 100.0f);
    slider.handleTouchReleased(basicControlPointer({14.0f, 100.0f}, {14.0f, 100.0f}), 1.2, 1);
    slider.setValue(1000, false);
    EXPECT_FLOAT_EQ(slider.getKnobCenter(), 13.0f);
    slider.setIsShowButtons(true);
    slider.layoutIfNeeded();
    EXPECT_FLOAT_EQ(slider.getIncrementButton()->getY(), 0.0f);
    EXPECT_FLOAT_EQ(slider.getDecrementButton()->getY(), 172.0f);
    // The strip between the decrement button and the bottom cap acts as that button.
    EXPECT_TRUE(slider.isInButtonZone({14.0f, 170.0f}));
    EXPECT_FALSE(slider.isInButtonZone({14.0f, 100.0f}));
}

class RecordingButtonListener : public ButtonBaseEventListener {
public:
    void onButtonPress(ButtonBase* button, const PointerPosition&, uint64_t) override {
        events.push_back(button->isPressed() ? "press while pressed" : "press");
    }
    void onButtonRelease(ButtonBase* button, const PointerPosition&, uint64_t) override {
        events.push_back(button->isPressed() ? "release while pressed" : "release");
    }
    void onButtonTap(ButtonBase*, const PointerPosition&) override { events.push_back("tap"); }
    void onButtonMove(ButtonBase*, const PointerPosition&) override { events.push_back("move"); }
    std::vector<std::string> events;
};

TEST(ButtonBaseTest, TheListenerHearsEachTouchAfterThePressedStateFollowedIt) {
    RecordingButtonListener listener;
    ButtonBase button(3, 0.0f, 0.0f, 40.0f, 40.0f);
    EXPECT_EQ(button.getDragHandOffMode(), ButtonBase::kButtonDragHandOff);
    button.setEventListener(&listener);
    const PointerPosition position = basicControlPointer({5.0f, 5.0f}, {5.0f, 5.0f});
    button.handleTouchPressed(position, 1.0, 1);
    button.handleTouchMoved(position, 1.1);
    button.handleTouchReleased(position, 1.2, 1);
    button.onTap(position, 1.2);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"press while pressed", "move", "release", "tap"}));
    button.clearEventListeners();
    button.onTap(position, 1.3);
    EXPECT_EQ(listener.events.size(), 4u);
}

}  // namespace
}  // namespace brelo::test

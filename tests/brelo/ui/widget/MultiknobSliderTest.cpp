#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/engine/String.h"
#include "brelo/ui/control/ButtonBase.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/ToolTip.h"
#include "brelo/ui/widget/MultiknobSlider.h"
#include "brelo/ui/widget/MultiknobSliderEventListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

struct Recorder : MultiknobSliderEventListener {
    void onMultiknobSliderPressed(MultiknobSlider*) override { events.push_back("pressed"); }
    void onMultiknobSliderReleased(MultiknobSlider*) override { events.push_back("released"); }
    void onMultiknobSliderDragBegan(MultiknobSlider*) override { events.push_back("began"); }
    void onMultiknobSliderDragEnded(MultiknobSlider*, bool reverted) override {
        events.push_back(reverted ? "ended reverted" : "ended");
    }
    void onMultiknobSliderValueChanged(MultiknobSlider*, const std::map<int, float>& oldValues,
                                       const std::map<int, float>& newValues, bool dragging, bool byUser,
                                       bool reverted) override {
        changes.push_back({oldValues, newValues, dragging, byUser, reverted});
    }
    struct Change {
        std::map<int, float> oldValues;
        std::map<int, float> newValues;
        bool dragging;
        bool byUser;
        bool reverted;
    };
    std::vector<std::string> events;
    std::vector<Change> changes;
};

// 200 wide and 66 high: the knob row is 28..56, the knob centre runs from 14 to 186 (172
// points for the range 0..100).
class MultiknobSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        slider = std::make_unique<MultiknobSlider>(1, 0.0f, 0.0f, 200.0f, 66.0f);
        slider->listener = &recorder;
    }

    void layout() {
        slider->setNeedsLayout(true);
        slider->layoutIfNeeded();
    }

    static PointerPosition at(float x) {
        PointerPosition position;
        position.position = Vector(x, 42.0f);
        position.previousPosition = position.position;
        position.device = PointerPosition::kDeviceTouch;
        return position;
    }
    void press(float x) { slider->handleTouchPressed(at(x), 1.0, 1); }
    void move(float x) { slider->handleTouchMoved(at(x), 1.0); }
    float knobCenter(int id) const {
        const Sprite* sprite = slider->getKnobSprite(id);
        return sprite->getX() + sprite->getWidth() / 2.0f;
    }

    Recorder recorder;
    std::unique_ptr<MultiknobSlider> slider;
};

TEST_F(MultiknobSliderTest, KnobsSitAlongTheTrack) {
    slider->addKnob(1);
    slider->setKnobValue(50.0f, 1, false, false);
    layout();
    EXPECT_FLOAT_EQ(slider->getTrackLength(), 164.0f);
    EXPECT_FLOAT_EQ(slider->getRowTop(), 28.0f);
    EXPECT_FLOAT_EQ(slider->getKnobSprite(1)->getX(), 86.0f);
    EXPECT_FLOAT_EQ(knobCenter(1), 100.0f);

    // With buttons: L = 200 - 92 and the track starts after the decrement button.
    slider->setButtonsShown(true);
    layout();
    EXPECT_FLOAT_EQ(slider->getTrackLength(), 108.0f);
    EXPECT_FLOAT_EQ(slider->getTrackStartX(), 42.0f);
    EXPECT_FLOAT_EQ(knobCenter(1), 100.0f);
    EXPECT_TRUE(slider->getIncrementButton()->isVisible());
    EXPECT_FLOAT_EQ(slider->getIncrementButton()->getX(), 172.0f);

    slider->setRange(30, 30);
    layout();
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 30.0f);
    EXPECT_FLOAT_EQ(knobCenter(1), slider->getTrackStartX());
}

TEST_F(MultiknobSliderTest, ColourStopsSplitAndPaintTheTrack) {
    const Color red(255, 0, 0, 255);
    const Color blue(0, 0, 255, 255);
    slider->setColorStops({{0.25f, red}, {0.75f, blue}});
    layout();
    const auto& sprites = slider->getTrackSprites();
    ASSERT_EQ(sprites.size(), 5u);
    EXPECT_FLOAT_EQ(sprites[1]->getWidth(), 41.0f);
    EXPECT_FLOAT_EQ(sprites[2]->getWidth(), 82.0f);
    EXPECT_FLOAT_EQ(sprites[3]->getWidth(), 41.0f);
    EXPECT_FLOAT_EQ(sprites[4]->getX(), 18.0f + 164.0f);
    // Solid before the first stop, blended between, solid after the last.
    EXPECT_EQ(sprites[0]->getBaseColors()[0], red);
    EXPECT_EQ(sprites[1]->getBaseColors()[1], red);
    EXPECT_EQ(sprites[2]->getBaseColors()[0], red);
    EXPECT_EQ(sprites[2]->getBaseColors()[1], blue);
    EXPECT_EQ(sprites[4]->getBaseColors()[0], blue);

    // Enabling again brings back the stops and the selection tint.
    slider->addKnob(1);
    slider->selectKnob(1);
    slider->setIsEnabled(false);
    EXPECT_EQ(sprites[2]->getBaseColors()[1], MultiknobSlider::kDisabledTint);
    EXPECT_EQ(slider->getKnobSprite(1)->getBaseColors()[0], MultiknobSlider::kDisabledTint);
    EXPECT_FALSE(slider->getIncrementButton()->isEnabled());
    slider->setIsEnabled(true);
    EXPECT_EQ(sprites[2]->getBaseColors()[1], blue);
    EXPECT_EQ(slider->getKnobSprite(1)->getBaseColors()[0], MultiknobSlider::kSelectedTint);
    EXPECT_TRUE(slider->getIncrementButton()->isEnabled());
}

TEST_F(MultiknobSliderTest, TheNearestKnobTakesThePressAndATieKeepsTheSelectedOne) {
    slider->addKnob(1);
    slider->addKnob(2);
    // Two points a unit: the centres lie at 94 and 104.
    slider->setRange(0, 86);
    slider->setKnobValues({{1, 40.0f}, {2, 45.0f}}, false, false);
    slider->selectKnob(1);
    layout();
    const float c1 = knobCenter(1);
    const float c2 = knobCenter(2);
    ASSERT_FLOAT_EQ(c1, 94.0f);
    ASSERT_FLOAT_EQ(c2, 104.0f);
    press(c2 - 2.0f);
    EXPECT_EQ(slider->getSelectedKnobId(), 2);
    slider->handleTouchReleased(at(c2 - 2.0f), 1.0, 1);

    slider->selectKnob(1);
    press((c1 + c2) / 2.0f);
    EXPECT_EQ(slider->getSelectedKnobId(), 1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "pressed", "released", "ended", "began", "pressed"}));
}

TEST_F(MultiknobSliderTest, DragsJumpClampAndRound) {
    slider->addKnob(1);
    slider->selectKnob(1);
    layout();
    // A press on the track away from the knob brings the knob there.
    press(100.0f);
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 50.0f);
    move(186.0f + 40.0f);
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 100.0f);
    ASSERT_FALSE(recorder.changes.empty());
    EXPECT_TRUE(recorder.changes.back().dragging);
    EXPECT_TRUE(recorder.changes.back().byUser);
    slider->handleTouchReleased(at(226.0f), 1.0, 1);

    // An integer knob keeps its exact value and reads the nearest whole number.
    slider->setKnobValue(41.6f, 1, false, false);
    EXPECT_FLOAT_EQ(slider->getRawKnobValue(1), 41.6f);
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 42.0f);
}

TEST_F(MultiknobSliderTest, StepButtonsMoveTheSelectedKnobByItsStep) {
    slider->addKnob(1);
    slider->setKnobInteger(1, false);
    slider->setKnobStep(1, 0.1f);
    slider->setKnobStep(1, 0.0f);  // ignored
    slider->setKnobValue(0.96f, 1, false, false);
    slider->selectKnob(1);
    layout();
    slider->onButtonTap(slider->getIncrementButton(), at(180.0f));
    EXPECT_NEAR(slider->getKnobValue(1), 1.1f, 1e-5f);
    slider->onButtonTap(slider->getDecrementButton(), at(20.0f));
    EXPECT_NEAR(slider->getKnobValue(1), 1.0f, 1e-5f);
    ASSERT_EQ(recorder.changes.size(), 2u);
    EXPECT_FALSE(recorder.changes[0].byUser && recorder.changes[0].dragging);
}

TEST_F(MultiknobSliderTest, CancelRevertsButASecondFingerDoesNot) {
    slider->addKnob(1);
    slider->setKnobValue(20.0f, 1, false, false);
    slider->selectKnob(1);
    layout();
    const float start = knobCenter(1);
    press(start);
    move(start + 172.0f * 0.15f);
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 35.0f);
    recorder.changes.clear();
    slider->handleTouchCancelled(at(start), 1.0, 1);
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].oldValues.at(1), 35.0f);
    EXPECT_EQ(recorder.changes[0].newValues.at(1), 20.0f);
    EXPECT_TRUE(recorder.changes[0].reverted);
    EXPECT_EQ(recorder.events.back(), "ended reverted");
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 20.0f);
    EXPECT_FLOAT_EQ(knobCenter(1), start);

    press(start);
    move(start + 172.0f * 0.15f);
    slider->handleTouchPressed(at(10.0f), 1.0, 2);
    EXPECT_FALSE(slider->getIsDragging());
    EXPECT_EQ(recorder.events.back(), "ended");
    move(start);
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 35.0f);
}

TEST_F(MultiknobSliderTest, UnknownIdsReadZeroAndChangeNothing) {
    slider->addKnob(1);
    slider->setKnobValue(30.0f, 1, false, false);
    slider->selectKnob(1);
    EXPECT_EQ(slider->getKnobValue(7), 0.0f);
    EXPECT_EQ(slider->getKnobStartValue(7), 0.0f);
    EXPECT_EQ(slider->getKnobSprite(7), nullptr);
    slider->setKnobValue(50.0f, 7, true, true);
    slider->setKnobInteger(7, false);
    slider->setKnobStep(7, 2.0f);
    slider->selectKnob(7);
    EXPECT_EQ(slider->getSelectedKnobId(), 1);
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(slider->getKnobValues(), (std::map<int, float>{{1, 30.0f}}));

    // Adding an id again starts that knob over, with one sprite only.
    const Sprite* old = slider->getKnobSprite(1);
    slider->addKnob(1);
    EXPECT_NE(slider->getKnobSprite(1), old);
    EXPECT_EQ(slider->getKnobValue(1), 0.0f);
    EXPECT_EQ(slider->getKnobSprite(1)->getBaseColors()[0], MultiknobSlider::kSelectedTint);
}

TEST_F(MultiknobSliderTest, ATrackWithoutTravelKeepsItsValues) {
    slider = std::make_unique<MultiknobSlider>(1, 0.0f, 0.0f, 28.0f, 66.0f);
    slider->listener = &recorder;
    slider->addKnob(1);
    slider->setKnobValue(60.0f, 1, false, false);
    slider->selectKnob(1);
    layout();
    EXPECT_LE(slider->getTrackLength() + 8.0f, 0.0f);
    press(14.0f);
    move(20.0f);
    move(-40.0f);
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 60.0f);
    EXPECT_TRUE(recorder.changes.empty());
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

// The value tip, whose balloons are drawn controls.
class MultiknobValueTipTest : public BasicControlDrawTest {
protected:
    void SetUp() override {
        BasicControlDrawTest::SetUp();
        parent = std::make_unique<Control>(0, 0.0f, 0.0f, 300.0f, 200.0f);
        auto owned = std::make_unique<MultiknobSlider>(1, 0.0f, 100.0f, 200.0f, 66.0f);
        slider = owned.get();
        parent->addChild(std::move(owned));
        slider->listener = &recorder;
        slider->addKnob(1);
        slider->setKnobValue(20.0f, 1, false, false);
        slider->selectKnob(1);
        slider->setLabelFormatter([](const MultiknobSlider::KnobMap& knobs, int id) {
            char text[32];
            std::snprintf(text, sizeof(text), "v%g", static_cast<double>(MultiknobSlider::readKnobValue(knobs, id)));
            return String(text);
        });
        slider->setNeedsLayout(true);
        slider->layoutIfNeeded();
    }

    void TearDown() override {
        parent.reset();
        BasicControlDrawTest::TearDown();
    }

    static PointerPosition at(float x) {
        PointerPosition position;
        position.position = Vector(x, 42.0f);
        position.previousPosition = position.position;
        position.device = PointerPosition::kDeviceTouch;
        return position;
    }

    // The tip's balloon for the slider, null when none shows or it is fading out.
    const ToolTipEntry* shown() const {
        const ToolTipEntry* entry = slider->getValueTip()->findEntry(slider->getValueTipAnchor());
        return entry != nullptr && !entry->isHiding ? entry : nullptr;
    }

    Recorder recorder;
    std::unique_ptr<Control> parent;
    MultiknobSlider* slider = nullptr;
};

TEST_F(MultiknobValueTipTest, TheTipShowsTheDraggedValueAndGoesWithTheDrag) {
    // Without a tip nothing shows, and nothing fails.
    slider->handleTouchPressed(at(50.0f), 1.0, 1);
    slider->handleTouchReleased(at(50.0f), 1.0, 1);
    slider->drawWithCache();

    slider->createValueTip(parent.get());
    ToolTip* tip = slider->getValueTip();
    ASSERT_NE(tip, nullptr);
    const int children = parent->getChildCount();
    slider->createValueTip(parent.get());
    EXPECT_EQ(parent->getChildCount(), children);
    EXPECT_EQ(shown(), nullptr);

    const Sprite* knob = slider->getKnobSprite(1);
    const float centre = knob->getX() + knob->getWidth() / 2.0f;
    slider->handleTouchPressed(at(centre), 2.0, 1);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->label->getText(), slider->formatKnobLabel(1));
    // The balloon stands above the knob.
    const Component* anchor = slider->getValueTipAnchor();
    EXPECT_FLOAT_EQ(anchor->getX(), knob->getX());
    EXPECT_FLOAT_EQ(anchor->getWidth(), knob->getWidth());
    EXPECT_LT(shown()->balloon->getY() + shown()->balloon->getHeight(), 100.0f + anchor->getY());

    // Moving changes the text by the next draw; the tip stays while dragging.
    slider->handleTouchMoved(at(centre + 172.0f * 0.15f), 2.1);
    slider->drawWithCache();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->label->getText(), String(U"v35"));

    // Released, the next draw fades it out.
    slider->handleTouchReleased(at(centre), 2.2, 1);
    slider->drawWithCache();
    EXPECT_EQ(shown(), nullptr);

    // A change by the owner, not dragging, hides it at once; the next draw shows the new
    // value only to fade it out again.
    slider->setKnobValue(60.0f, 1, true, false);
    EXPECT_EQ(shown(), nullptr);
    slider->drawWithCache();
    EXPECT_EQ(shown(), nullptr);
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

// The same slider on a screen, touched as the platform touches it: every sample goes
// through the screen's own pointer handling, which picks the control under the finger.
class MultiknobSliderScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        auto made = std::make_unique<MultiknobSlider>(1, 0.0f, 0.0f, 200.0f, 66.0f);
        slider = made.get();
        slider->listener = &recorder;
        screen.addChild(std::move(made));
        screen.makeInteractive();
    }
    void layout() {
        slider->setNeedsLayout(true);
        slider->layoutIfNeeded();
    }
    float knobCenter(int id) const {
        const Sprite* sprite = slider->getKnobSprite(id);
        return sprite->getX() + sprite->getWidth() / 2.0f;
    }
    void begin(float x, int finger = 1) {
        time += 0.02;
        screen.beginPointers(batch({{finger, x, 42.0f}}, time), time);
    }
    void move(float x) {
        time += 0.02;
        screen.movePointers(batch({{1, x, 42.0f}}, time), time);
    }
    void end(float x) {
        time += 0.02;
        screen.endPointers(batch({{1, x, 42.0f, 0}}, time), time);
    }
    void cancel(float x) {
        time += 0.02;
        screen.cancelPointers(batch({{1, x, 42.0f, 0}}, time), time);
    }
    // A tap in the middle of a button, as a finger down and up.
    void tap(const Control* button) {
        const float x = button->getX() + button->getWidth() / 2.0f;
        const float y = button->getY() + button->getHeight() / 2.0f;
        time += 0.02;
        screen.beginPointers(batch({{1, x, y}}, time), time);
        time += 0.02;
        screen.endPointers(batch({{1, x, y, 0}}, time), time);
    }

    double time = 1.0;
    Recorder recorder;
    TestScreen screen;
    MultiknobSlider* slider = nullptr;
};

TEST_F(MultiknobSliderScreenTest, TheNearestKnobWinsAndATieKeepsTheSelectedOne) {
    slider->addKnob(1);
    slider->addKnob(2);
    slider->setRange(0, 86);
    slider->setKnobValues({{1, 40.0f}, {2, 45.0f}}, false, false);
    slider->selectKnob(1);
    layout();
    const float c1 = knobCenter(1);
    const float c2 = knobCenter(2);
    begin(c2 - 2.0f);
    EXPECT_EQ(slider->getSelectedKnobId(), 2);
    end(c2 - 2.0f);
    slider->selectKnob(1);
    begin((c1 + c2) / 2.0f);
    EXPECT_EQ(slider->getSelectedKnobId(), 1);
    end((c1 + c2) / 2.0f);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"began", "pressed", "released", "ended", "began", "pressed", "released", "ended"}));
}

// One knob on 0..100: a press away from it brings it there, 40 points past the end clamps.
TEST_F(MultiknobSliderScreenTest, APressOnTheTrackJumpsAndADragPastTheEndClamps) {
    slider->addKnob(3);
    slider->selectKnob(3);
    layout();
    begin(100.0f);
    EXPECT_FLOAT_EQ(slider->getKnobValue(3), 50.0f);
    move(186.0f + 40.0f);
    EXPECT_FLOAT_EQ(slider->getKnobValue(3), 100.0f);
    ASSERT_FALSE(recorder.changes.empty());
    EXPECT_TRUE(recorder.changes.back().dragging);
    EXPECT_TRUE(recorder.changes.back().byUser);
    end(226.0f);
    EXPECT_FALSE(slider->getIsDragging());
}

TEST_F(MultiknobSliderScreenTest, StepButtonsTappedOnTheScreenMoveByTheKnobsStep) {
    slider->addKnob(1);
    slider->setKnobInteger(1, false);
    slider->setKnobStep(1, 0.1f);
    slider->setKnobValue(0.96f, 1, false, false);
    slider->selectKnob(1);
    slider->setButtonsShown(true);
    layout();
    tap(slider->getIncrementButton());
    EXPECT_NEAR(slider->getKnobValue(1), 1.1f, 1e-5f);
    tap(slider->getDecrementButton());
    EXPECT_NEAR(slider->getKnobValue(1), 1.0f, 1e-5f);
    EXPECT_EQ(recorder.changes.size(), 2u);
}

TEST_F(MultiknobSliderScreenTest, ACancelRevertsTheDragAndASecondFingerEndsItWhereItIs) {
    slider->addKnob(1);
    slider->setKnobValue(20.0f, 1, false, false);
    slider->selectKnob(1);
    layout();
    const float start = knobCenter(1);
    begin(start);
    move(start + 172.0f * 0.15f);
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 35.0f);
    recorder.changes.clear();
    cancel(start + 172.0f * 0.15f);
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].oldValues.at(1), 35.0f);
    EXPECT_EQ(recorder.changes[0].newValues.at(1), 20.0f);
    EXPECT_TRUE(recorder.changes[0].reverted);
    EXPECT_EQ(recorder.events.back(), "ended reverted");
    EXPECT_FLOAT_EQ(knobCenter(1), start);

    begin(start);
    move(start + 172.0f * 0.15f);
    begin(10.0f, 2);
    EXPECT_FALSE(slider->getIsDragging());
    EXPECT_EQ(recorder.events.back(), "ended");
    move(start);
    EXPECT_FLOAT_EQ(slider->getKnobValue(1), 35.0f);
}

}  // namespace
}  // namespace brelo::test

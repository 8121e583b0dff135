#include <gtest/gtest.h>

#include <memory>

#include "brelo/runtime/FadeTransition.h"
#include "brelo/runtime/HorizontalCoverTransition.h"
#include "brelo/runtime/Transition.h"
#include "tests/brelo/runtime/TestView.h"

namespace brelo::test {
namespace {

TEST(TransitionTest, CreatesTheKindOfEachTypeNumberAndNothingElse) {
    for (int type : {0, 6, 7, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Transition::create(type), nullptr);
    }
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        std::unique_ptr<Transition> made = Transition::create(type);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getTransitionType(), type);
        EXPECT_EQ(made->getDuration(), 0.0);
        EXPECT_FALSE(made->isRunning());
    }
    EXPECT_NE(dynamic_cast<HorizontalCoverTransition*>(Transition::create(3).get()), nullptr);
}

struct MovementCase {
    int type;
    bool forward;
    float value;
    Vector from;
    Vector to;
};

// On the rectangle (10, 20, 320, 480).
TEST(TransitionTest, MovementKindsPlaceBothViewsBetweenTheirStartAndEnd) {
    const MovementCase cases[] = {
        {1, true, 0.25f, {-70.0f, 20.0f}, {250.0f, 20.0f}},
        {1, false, 0.25f, {90.0f, 20.0f}, {-230.0f, 20.0f}},
        {2, true, 0.5f, {10.0f, -220.0f}, {10.0f, 260.0f}},
        {2, false, 0.5f, {10.0f, 260.0f}, {10.0f, -220.0f}},
        {3, true, 0.75f, {10.0f, 20.0f}, {90.0f, 20.0f}},
        {3, false, 1.0f, {330.0f, 20.0f}, {10.0f, 20.0f}},
        {4, true, 0.0f, {10.0f, 20.0f}, {10.0f, 500.0f}},
        {4, false, 0.5f, {10.0f, 260.0f}, {10.0f, 20.0f}},
    };
    for (const MovementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " forward " << c.forward << " at " << c.value);
        TestView from("from");
        TestView to("to");
        std::unique_ptr<Transition> made = Transition::create(c.type);
        made->setFromView(&from);
        made->setToView(&to);
        made->setIsForward(c.forward);
        made->setRect(Rectangle(10.0f, 20.0f, 320.0f, 480.0f));
        made->setProgress(c.value);
        EXPECT_FLOAT_EQ(from.getPosition().x, c.from.x);
        EXPECT_FLOAT_EQ(from.getPosition().y, c.from.y);
        EXPECT_FLOAT_EQ(to.getPosition().x, c.to.x);
        EXPECT_FLOAT_EQ(to.getPosition().y, c.to.y);
    }
}

TEST(TransitionTest, FadeChangesTheUpperViewOnlyWhenBothViewsAreSet) {
    TestView from("from");
    TestView to("to");
    FadeTransition fade;
    fade.setToView(&to);
    fade.setProgress(0.3f);
    EXPECT_FLOAT_EQ(to.getAlpha(), 1.0f);

    fade.setFromView(&from);
    fade.setProgress(0.3f);
    EXPECT_FLOAT_EQ(to.getAlpha(), 0.3f);
    EXPECT_FLOAT_EQ(from.getAlpha(), 1.0f);

    fade.setIsForward(false);
    fade.setProgress(0.25f);
    EXPECT_FLOAT_EQ(from.getAlpha(), 0.75f);
}

class RectCountingTransition : public FadeTransition {
public:
    void onRectChanged(const Rectangle& rect) override { ++changes; }
    int changes = 0;
};

TEST(TransitionTest, AnEqualRectangleIsNotReportedAsAChange) {
    RectCountingTransition counting;
    counting.setRect(Rectangle(0.0f, 0.0f, 320.0f, 480.0f));
    counting.setRect(Rectangle(0.0f, 0.0f, 320.0f, 480.0f));
    EXPECT_EQ(counting.changes, 1);
    counting.setRect(Rectangle(0.0f, 0.0f, 320.0f, 481.0f));
    EXPECT_EQ(counting.changes, 2);
}

// Stepped through an animation manager on a hand-run clock, the transition applies its
// progress range and ends at the range's maximum.
TEST(TransitionTest, StepsFromTheRangeMinimumToItsMaximum) {
    TestView from("from");
    TestView to("to");
    std::unique_ptr<Transition> made = Transition::create(1);
    made->setFromView(&from);
    made->setToView(&to);
    made->setRect(Rectangle(0.0f, 0.0f, 100.0f, 100.0f));
    made->setDuration(0.2);
    made->setProgressRange(FloatRange(0.5f, 1.0f));
    made->start(10.0);
    EXPECT_FLOAT_EQ(to.getPosition().x, 50.0f);
    EXPECT_FALSE(made->update(0.1));
    EXPECT_FLOAT_EQ(to.getPosition().x, 25.0f);
    EXPECT_TRUE(made->update(0.2));
    EXPECT_FLOAT_EQ(to.getPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(from.getPosition().x, -100.0f);
}

}  // namespace
}  // namespace brelo::test

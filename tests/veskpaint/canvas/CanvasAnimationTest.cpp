#include "tests/veskpaint/canvas/CanvasTestSupport.h"
#include "veskpaint/canvas/CanvasPanZoomAnimation.h"
#include "veskpaint/canvas/CanvasTransformAnimation.h"

namespace veskpaint::test {
namespace {

using brelo::Vector;

TEST_F(CanvasTest, APanZoomAnimationBlendsTheViewTheShorterWayRound) {
    makeCanvas(1000, 500);
    CanvasPanZoomAnimation animation(canvas->getWeak<brelo::Component>(), 1.0);
    animation.startTransform = LinearTransform(Vector(0, 0), 1.0f, 350.0f);
    animation.endTransform = LinearTransform(Vector(100, 40), 3.0f, 10.0f);
    EXPECT_TRUE(animation.update(0.5));  // not started
    animation.start(0.0);
    EXPECT_FALSE(animation.update(0.5));
    const LinearTransform half = canvas->getLinearTransform(true);
    EXPECT_NEAR(half.rotation, 0.0f, 1e-3f);
    EXPECT_NEAR(half.scale, 2.0f, 1e-5f);
    EXPECT_NEAR(half.translation.x, 50.0f, 1e-3f);
    EXPECT_NEAR(canvas->getWidth(), 1000 * canvas->getZoom(), 1e-2f);
    EXPECT_TRUE(animation.update(1.0));
    EXPECT_NEAR(canvas->getLinearTransform(true).rotation, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(canvas->getZoom(), 0.4f * 3.0f);
}

TEST_F(CanvasTest, TransformStatesBlendAndChangeOrientation) {
    CanvasTransformState from;
    from.rotation = 350.0f;
    from.width = 100.0f;
    CanvasTransformState to;
    to.zoom = 3.0f;
    to.rotation = 10.0f;
    to.x = 20.0f;
    to.width = 300.0f;
    to.quarterTurns = 1;
    CanvasTransformState out;
    CanvasTransformState::interpolate(0.5f, from, to, &out);
    EXPECT_FLOAT_EQ(out.zoom, 2.0f);
    EXPECT_FLOAT_EQ(out.x, 10.0f);
    EXPECT_FLOAT_EQ(out.width, 200.0f);
    EXPECT_NEAR(out.rotation, 0.0f, 1e-4f);
    EXPECT_EQ(out.quarterTurns, 0);

    // A rectangle in a 400 x 300 frame, re-expressed a quarter turn on in the 300 x 400
    // frame and back, lands where it was; its sides swap on the way.
    CanvasTransformState state;
    state.x = 10;
    state.y = 20;
    state.width = 100;
    state.height = 50;
    state.frameWidth = 400;
    state.frameHeight = 300;
    CanvasTransformState turned = state;
    turned.changeQuarterTurns(Vector(300, 400), 1);
    EXPECT_FLOAT_EQ(turned.width, 50.0f);
    EXPECT_FLOAT_EQ(turned.height, 100.0f);
    EXPECT_FLOAT_EQ(turned.x, 45.0f - 25.0f);
    EXPECT_FLOAT_EQ(turned.y, 400.0f - 60.0f - 50.0f);
    turned.quarterTurns = 1;
    turned.frameWidth = 300;
    turned.frameHeight = 400;
    turned.changeQuarterTurns(Vector(400, 300), 0);
    EXPECT_FLOAT_EQ(turned.x, 10.0f);
    EXPECT_FLOAT_EQ(turned.y, 20.0f);
    EXPECT_FLOAT_EQ(turned.width, 100.0f);
}

TEST_F(CanvasTest, ATransformAnimationMovesTheControlAndEndsAtItsEndState) {
    makeCanvas(1000, 500);
    CanvasTransformAnimation animation(canvas->getWeak<brelo::Component>(), 0.3);
    animation.startState = {0.4f, 0, 50, 0, 400, 200, 0, 400, 300};
    animation.endState = {0.8f, -200, -50, 90, 800, 400, 0, 400, 300};
    animation.start(0.0);
    EXPECT_FALSE(animation.update(0.15));
    EXPECT_NEAR(canvas->getZoom(), 0.6f, 1e-5f);
    EXPECT_NEAR(canvas->getRotation(), 45.0f, 1e-3f);
    EXPECT_TRUE(animation.update(0.3));
    EXPECT_EQ(canvas->getPosition(), Vector(-200, -50));
    EXPECT_EQ(canvas->getSize(), Vector(800, 400));
    EXPECT_FLOAT_EQ(canvas->getRotation(), 90.0f);
}

}  // namespace
}  // namespace veskpaint::test

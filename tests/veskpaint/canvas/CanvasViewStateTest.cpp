#include <cmath>

#include "tests/veskpaint/canvas/CanvasTestSupport.h"
#include "veskpaint/chunk/PanZoomChunk.h"

namespace veskpaint::test {
namespace {

using brelo::Rectangle;
using brelo::Vector;

TEST_F(CanvasTest, TheFitTransformCentresTheArtworkInTheArea) {
    struct Case {
        const char* name;
        Vector artwork;
        Rectangle area;
        int32_t turns;
        int32_t stored;
        float scale;
        Vector translation;
        float rotation;
    };
    for (const Case& c : {
             Case{"landscape in landscape", {1000, 500}, {0, 0, 400, 300}, 0, 0, 0.4f, {0, 50}, 0},
             Case{"offset area", {1000, 500}, {20, 10, 400, 300}, 0, 0, 0.4f, {20, 60}, 0},
             Case{"square", {100, 100}, {0, 0, 400, 300}, 0, 0, 3.0f, {50, 0}, 0},
             // One quarter turn measures the artwork the other way round and starts at its right edge.
             Case{"a quarter turn", {1000, 500}, {0, 0, 400, 300}, 1, 0, 0.3f, {275, 0}, 0},
             Case{"half a turn", {1000, 500}, {0, 0, 400, 300}, 2, 0, 0.4f, {400, 250}, 0},
             // A canvas stored upright with one quarter turn is shown turned back by it.
             Case{"stored turned", {500, 1000}, {0, 0, 400, 300}, 0, 1, 0.4f, {0, 250}, 270},
         }) {
        SCOPED_TRACE(c.name);
        view->setStoredCanvasQuarterTurns(c.stored);
        makeCanvas(c.artwork.x, c.artwork.y);
        canvas->fitToViewRect(c.area, c.artwork, c.turns, true);
        const LinearTransform fit = canvas->getFitTransform();
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_FLOAT_EQ(fit.translation.x, c.translation.x);
        EXPECT_FLOAT_EQ(fit.translation.y, c.translation.y);
        EXPECT_FLOAT_EQ(fit.rotation, c.rotation);
    }
}

TEST_F(CanvasTest, TheScreenOpensTheArtworkAtItsFit) {
    makeCanvas(1000, 500);
    EXPECT_FLOAT_EQ(canvas->getZoom(), 0.4f);
    EXPECT_EQ(canvas->getPosition(), Vector(0, 50));
    EXPECT_EQ(canvas->getSize(), Vector(400, 200));
    EXPECT_EQ(canvas->canvasToView(Vector(1000, 500)), Vector(400, 250));
    EXPECT_EQ(canvas->viewToCanvas(Vector(200, 150)), Vector(500, 250));
}

TEST_F(CanvasTest, TheMaximumZoomIsAtLeast64ScreenPixelsPerCanvasPixel) {
    struct Case {
        float sigma;
        float viewMin;
        float artMin;
        float expected;
    };
    for (const Case c : {Case{1, 300, 500, 64}, Case{2, 300, 500, 128}, Case{1, 300, 4, 150}, Case{1, 1, 100000, 64},
                         Case{2, 1000, 10, 400}}) {
        state->setScreenScale(c.sigma);
        EXPECT_FLOAT_EQ(Canvas::getMaxZoom(c.viewMin, c.artMin), c.expected);
    }
}

TEST_F(CanvasTest, ZoomingKeepsTheViewCentreOnTheSameArtworkPoint) {
    makeCanvas(1000, 500);
    const Vector centre(200, 150);
    for (float factor : {Canvas::kZoomInFactor, Canvas::kZoomInFactor, Canvas::kZoomOutFactor}) {
        const Vector before = canvas->viewToCanvas(centre);
        const float zoom = canvas->getZoom();
        canvas->zoomBy(factor);
        EXPECT_NEAR(canvas->getZoom(), zoom * factor, 1e-5f);
        const Vector after = canvas->viewToCanvas(centre);
        EXPECT_NEAR(after.x, before.x, 1e-2f);
        EXPECT_NEAR(after.y, before.y, 1e-2f);
        EXPECT_NEAR(canvas->getSize().x, 1000 * canvas->getZoom(), 1e-3f);
        EXPECT_NEAR(canvas->getSize().y, 500 * canvas->getZoom(), 1e-3f);
    }
    ASSERT_EQ(recorder.chunks.size(), 3u);
    const auto* record = static_cast<const PanZoomChunk*>(recorder.chunks[0].get());
    EXPECT_FLOAT_EQ(record->StartZoom, 1.0f);
    EXPECT_FLOAT_EQ(record->EndZoom, 1.5f);
    EXPECT_FALSE(view->isZoomLabelShown());
}

TEST_F(CanvasTest, ZoomingStopsAtTheLimitsButStillRecordsAndForgetsTheSavedView) {
    makeCanvas(1000, 500);
    EXPECT_FLOAT_EQ(canvas->getFitScale(), 0.4f);
    const float top = canvas->getMaxZoom() * canvas->getFitScale();
    for (int i = 0; i < 40; ++i) {
        canvas->zoomBy(Canvas::kZoomInFactor);
    }
    EXPECT_FLOAT_EQ(canvas->getZoom(), top);
    recorder.chunks.clear();
    canvas->zoomBy(Canvas::kZoomInFactor);
    EXPECT_FLOAT_EQ(canvas->getZoom(), top);
    EXPECT_EQ(recorder.chunks.size(), 1u);
    for (int i = 0; i < 60; ++i) {
        canvas->zoomBy(Canvas::kZoomOutFactor);
    }
    EXPECT_FLOAT_EQ(canvas->getZoom(), canvas->getFitScale() * Canvas::kMinScaleFactor);
    canvas->toggleSavedView();
    ASSERT_TRUE(canvas->hasSavedView());
    canvas->zoomBy(Canvas::kZoomInFactor);
    EXPECT_FALSE(canvas->hasSavedView());
}

TEST_F(CanvasTest, TheFitToggleReturnsToTheViewBeforeIt) {
    makeCanvas(1000, 500);
    canvas->zoomBy(Canvas::kZoomInFactor);
    canvas->rotateBy(-5.0f);
    canvas->rotateBy(-5.0f);
    const LinearTransform before = canvas->getCurrentTransform();
    EXPECT_FLOAT_EQ(before.rotation, 350.0f);
    canvas->toggleSavedView();
    EXPECT_TRUE(canvas->hasSavedView());
    EXPECT_FLOAT_EQ(canvas->getZoom(), 0.4f);
    EXPECT_EQ(canvas->getPosition(), Vector(0, 50));
    EXPECT_FLOAT_EQ(canvas->getRotation(), 0.0f);
    canvas->toggleSavedView();
    EXPECT_FALSE(canvas->hasSavedView());
    const LinearTransform after = canvas->getCurrentTransform();
    EXPECT_NEAR(after.translation.x, before.translation.x, 1e-3f);
    EXPECT_NEAR(after.translation.y, before.translation.y, 1e-3f);
    EXPECT_FLOAT_EQ(after.scale, before.scale);
    EXPECT_NEAR(after.rotation, 350.0f, 1e-3f);
}

TEST_F(CanvasTest, WithoutRotationTurningDoesNothingAndTheSavedViewComesBackUpright) {
    makeCanvas(1000, 500);
    canvas->rotateBy(5.0f);
    EXPECT_FLOAT_EQ(canvas->getRotation(), 5.0f);
    // Rotation on: turning happens about the control's centre.
    const Vector centre = canvas->canvasToView(Vector(500, 250));
    canvas->rotateBy(20.0f);
    const Vector turned = canvas->canvasToView(Vector(500, 250));
    EXPECT_NEAR(turned.x, centre.x, 1e-2f);
    EXPECT_NEAR(turned.y, centre.y, 1e-2f);
    canvas->toggleSavedView();
    settings->configuration->setEnableCanvasRotation(false);
    canvas->onRotationSettingChanged();
    EXPECT_FALSE(canvas->isRotationEnabled());
    const float rotation = canvas->getRotation();
    canvas->rotateBy(5.0f);
    EXPECT_FLOAT_EQ(canvas->getRotation(), rotation);
    canvas->toggleSavedView();
    EXPECT_FLOAT_EQ(canvas->getRotation(), 0.0f);
    EXPECT_NEAR(canvas->getZoom(), 0.4f, 1e-6f);
}

TEST_F(CanvasTest, QuarterTurnsOfTheView) {
    makeCanvas(1000, 500);
    struct Case {
        float rotation;
        int32_t index;
    };
    for (const Case c : {Case{0, 0}, Case{44, 0}, Case{45, 1}, Case{315, 0}, Case{180, 2}, Case{270, 3}, Case{-90, 3},
                         Case{-44, 0}, Case{-135, 2}}) {
        canvas->setRotation(c.rotation, false);
        EXPECT_EQ(canvas->getQuarterTurnIndex(), c.index) << c.rotation;
    }
    canvas->setSize(40, 30, false);
    const Vector offsets[] = {Vector(0, 0), Vector(40, 0), Vector(40, 30), Vector(0, 30), Vector(0, 0)};
    for (int32_t q = 0; q < 5; ++q) {
        canvas->setArtworkQuarterTurns(q);
        EXPECT_EQ(canvas->getRotationOriginOffset(), offsets[q]) << q;
        EXPECT_FLOAT_EQ(canvas->getRightAngleRotationDegrees(), static_cast<float>(q) * 90.0f);
    }
    Vector point(1, 2);
    EXPECT_FLOAT_EQ(Canvas::addQuarterTurnOffset(2, Vector(10, 20), &point), 11.0f);
    EXPECT_EQ(point, Vector(11, 22));
    EXPECT_FLOAT_EQ(Canvas::addQuarterTurnOffset(3, Vector(10, 20), &point), 42.0f);
    EXPECT_FLOAT_EQ(Canvas::addQuarterTurnOffset(0, Vector(10, 20), &point), 0.0f);
    EXPECT_EQ(point, Vector(11, 42));
}

TEST_F(CanvasTest, TheLongPressTimeComesFromTheSetting) {
    makeCanvas(100, 100);
    struct Case {
        int32_t value;
        double seconds;
    };
    for (const Case c : {Case{9, 0.5}, Case{30, 0.3}, Case{100, 1.0}}) {
        canvas->setLongPressSetting(c.value);
        EXPECT_DOUBLE_EQ(canvas->getHoldTime(), c.seconds) << c.value;
    }
    settings->configuration->setQuickSpuitStartUpTime(30);
    makeCanvas(100, 100);
    EXPECT_DOUBLE_EQ(canvas->getHoldTime(), 0.3);
    EXPECT_DOUBLE_EQ(canvas->getLongPressDuration(), 0.3);
}

TEST_F(CanvasTest, ASavedViewNameCarriesTheMode) {
    for (int32_t mode = 0; mode < 5; ++mode) {
        CanvasView screen(mode);
        EXPECT_EQ(CanvasView::getModeFromSavedViewName(screen.getSavedViewName()), mode);
    }
    EXPECT_EQ(view->getSavedViewName(), brelo::String(U"Canvas0"));
    EXPECT_EQ(CanvasView::getModeFromSavedViewName(brelo::String(U"Canvas")), -1);
    EXPECT_EQ(CanvasView::getModeFromSavedViewName(brelo::String(U"Canvas7")), -1);
    EXPECT_EQ(CanvasView::getModeFromSavedViewName(brelo::String(U"Title0")), -1);
}

}  // namespace
}  // namespace veskpaint::test

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "tests/veskpaint/canvas/CanvasTestSupport.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"

namespace veskpaint::test {
namespace {

using brelo::Color;
using brelo::Vector;

constexpr int32_t kScreenWidth = 80;
constexpr int32_t kScreenHeight = 60;
constexpr int32_t kBlock = 5;
const Color kScreenColor(0, 0, 255, 255);

// An artwork of three layers on the real renderer, shown by an editing screen of 80 x 60.
class CanvasDrawingTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        settings = std::make_unique<CanvasSettingsGuard>();
        build(40, 20, 0);
    }

    void build(int32_t w, int32_t h, int32_t direction) {
        view.reset();
        makeManager(w, h);
        manager->setCanvasBackgroundColor(Color(255, 255, 255, 255));
        // Opaque blocks, a half-transparent stripe pattern and a partly covering layer.
        Pixels base(static_cast<size_t>(w) * h * 4);
        Pixels middle(static_cast<size_t>(w) * h * 4);
        Pixels top(static_cast<size_t>(w) * h * 4, 0);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* b = &base[static_cast<size_t>(y * w + x) * 4];
                const int32_t block = (y / kBlock) * 8 + x / kBlock;
                b[0] = static_cast<uint8_t>(block * 7);
                b[1] = static_cast<uint8_t>(255 - block * 5);
                b[2] = static_cast<uint8_t>((block % 3) * 90);
                b[3] = 255;
                uint8_t* m = &middle[static_cast<size_t>(y * w + x) * 4];
                m[0] = 200;
                m[1] = 40;
                m[2] = 40;
                m[3] = (x / kBlock) % 2 == 0 ? 128 : 0;
                if (y / kBlock == 1 && x / kBlock >= 4) {
                    uint8_t* t = &top[static_cast<size_t>(y * w + x) * 4];
                    t[0] = 10;
                    t[1] = 200;
                    t[2] = 90;
                    t[3] = 255;
                }
            }
        }
        // The layers take premultiplied pixels.
        for (size_t i = 0; i < middle.size(); i += 4) {
            for (int k = 0; k < 3; ++k) {
                middle[i + k] = static_cast<uint8_t>(middle[i + k] * middle[i + 3] / 255);
            }
        }
        addLayer(manager->getCanvasLayer(), base);
        addLayer(manager->getCanvasLayer(), middle);
        Layer* current = addLayer(manager->getCanvasLayer(), top);
        manager->setCurrentLayer(current, false);
        manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
        composed = readCanvas();
        view = std::make_unique<CanvasView>(CanvasView::Edit);
        view->setSize(kScreenWidth, kScreenHeight, false);
        view->setLayerManager(std::move(manager));
        view->onEnteredForeground();
        canvas = view->createCanvas(static_cast<float>(w), static_cast<float>(h), direction);
    }
    void TearDown() override {
        view.reset();
        screen.reset();
        settings.reset();
        LayerGlTest::TearDown();
    }

    // The screen after one frame, top row first.
    Pixels drawFrame() {
        screen = textures->createUnswappableFramebuffer(Vector(kScreenWidth, kScreenHeight), kScreenColor, 0);
        screen->clearWithColor(kScreenColor);
        {
            brelo::FramebufferScope bound(screen.get());
            EXPECT_TRUE(view->beginDraw());
            view->drawChildren();
            view->endDraw();
        }
        Pixels out(static_cast<size_t>(kScreenWidth) * kScreenHeight * 4);
        screen->readPixels(out.data(), static_cast<int64_t>(out.size()), false, nullptr, true);
        Pixels flipped(out.size());
        for (int32_t row = 0; row < kScreenHeight; ++row) {
            std::copy_n(&out[static_cast<size_t>(kScreenHeight - 1 - row) * kScreenWidth * 4], kScreenWidth * 4,
                        &flipped[static_cast<size_t>(row) * kScreenWidth * 4]);
        }
        return flipped;
    }

    // Every screen pixel whose centre lies well inside a block of the artwork against the
    // composed canvas there, within one level; pixels well outside show the screen.
    std::string compare(const Pixels& shown, int32_t* checked) {
        const LinearTransform transform = canvas->getCurrentTransform();
        *checked = 0;
        for (int32_t sy = 0; sy < kScreenHeight; ++sy) {
            for (int32_t sx = 0; sx < kScreenWidth; ++sx) {
                const Vector p = transform.inverseTransformPoint(Vector(sx + 0.5f, sy + 0.5f));
                const uint8_t* got = &shown[static_cast<size_t>(sy * kScreenWidth + sx) * 4];
                const float margin = 1.0f;
                const float w = static_cast<float>(canvasWidth);
                const float h = static_cast<float>(canvasHeight);
                const bool inside = p.x > margin && p.y > margin && p.x < w - margin && p.y < h - margin;
                const bool outside = p.x < -margin || p.y < -margin || p.x > w + margin || p.y > h + margin;
                const float fx = std::fmod(p.x, static_cast<float>(kBlock));
                const float fy = std::fmod(p.y, static_cast<float>(kBlock));
                const bool nearEdge = fx < margin || fx > kBlock - margin || fy < margin || fy > kBlock - margin;
                const uint8_t* want = nullptr;
                if (inside && !nearEdge) {
                    want = &composed[static_cast<size_t>(static_cast<int32_t>(p.y) * canvasWidth +
                                                         static_cast<int32_t>(p.x)) *
                                     4];
                } else if (outside) {
                    want = reinterpret_cast<const uint8_t*>(&kScreenColor);
                } else {
                    continue;
                }
                ++*checked;
                for (int k = 0; k < 4; ++k) {
                    if (std::abs(got[k] - want[k]) > 1) {
                        return "screen (" + std::to_string(sx) + ", " + std::to_string(sy) + ") channel " +
                               std::to_string(k) + ": " + std::to_string(got[k]) + " against " + std::to_string(want[k]);
                    }
                }
            }
        }
        return "";
    }

    std::unique_ptr<CanvasSettingsGuard> settings;
    std::unique_ptr<CanvasView> view;
    std::unique_ptr<brelo::Framebuffer> screen;
    Canvas* canvas = nullptr;
    Pixels composed;
};

TEST_F(CanvasDrawingTest, TheArtworkIsDrawnAsComposedUnderEveryViewTransform) {
    struct Step {
        const char* name;
        void (*apply)(Canvas*);
    };
    const Step steps[] = {
        {"the fit", [](Canvas*) {}},
        {"zoomed in", [](Canvas* c) { c->zoomBy(Canvas::kZoomInFactor); }},
        {"turned", [](Canvas* c) { c->rotateBy(-5.0f); }},
        {"turned further", [](Canvas* c) { c->rotateBy(-30.0f); }},
        {"the saved view's fit", [](Canvas* c) { c->toggleSavedView(); }},
        {"back again", [](Canvas* c) { c->toggleSavedView(); }},
        {"zoomed out", [](Canvas* c) { c->zoomBy(Canvas::kZoomOutFactor); c->zoomBy(Canvas::kZoomOutFactor); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply(canvas);
        const Pixels shown = drawFrame();
        int32_t checked = 0;
        EXPECT_EQ(compare(shown, &checked), "");
        EXPECT_GT(checked, 500);
    }
    EXPECT_TRUE(view->isCanvasReady());
    EXPECT_FLOAT_EQ(canvas->getFitTransform().scale, 2.0f);
}

TEST_F(CanvasDrawingTest, AFrameIsSkippedWhileAWorkerHoldsTheLayerLockAndDrawnOnceItIsFree) {
    drawFrame();
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool release = false;
    std::thread worker([&] {
        view->getLayerManagerLock()->lock();
        {
            std::lock_guard<std::mutex> guard(mutex);
            held = true;
        }
        changed.notify_all();
        std::unique_lock<std::mutex> wait(mutex);
        changed.wait_for(wait, std::chrono::seconds(30), [&] { return release; });
        wait.unlock();
        view->getLayerManagerLock()->unlock();
    });
    {
        std::unique_lock<std::mutex> wait(mutex);
        ASSERT_TRUE(changed.wait_for(wait, std::chrono::seconds(30), [&] { return held; }));
    }
    EXPECT_FALSE(view->beginDraw());
    EXPECT_FALSE(view->beginDraw());
    EXPECT_EQ(view->getSkippedFrameCount(), 2);
    {
        std::lock_guard<std::mutex> guard(mutex);
        release = true;
    }
    changed.notify_all();
    worker.join();
    EXPECT_TRUE(view->beginDraw());
    // The lock is held for the whole frame.
    EXPECT_FALSE(view->getLayerManagerLock()->tryLock() && (view->getLayerManagerLock()->unlock(), true));
    view->endDraw();
    EXPECT_TRUE(view->getLayerManagerLock()->tryLock());
    view->getLayerManagerLock()->unlock();
}

TEST_F(CanvasDrawingTest, AReplayOfANewerFileShowsTheErrorAndOnlyTheCanvasIsDrawn) {
    struct Case {
        int32_t mode;
        int32_t version;
        const char32_t* key;
    };
    for (const Case c : {Case{CanvasView::Play, 1401, U"VectorPlayer_NewFileVersion"},
                         Case{CanvasView::Restore, 1410, U"Restorer_NewFileVersion"},
                         Case{CanvasView::Upload, 1500, U"Uploading_NewFileVersion"},
                         Case{CanvasView::Play, 1400, U""}}) {
        SCOPED_TRACE(c.version);
        view = std::make_unique<CanvasView>(c.mode);
        view->setSize(kScreenWidth, kScreenHeight, false);
        auto layers = std::make_unique<LayerManager>();
        layers->initialize(40, 20);
        view->setLayerManager(std::move(layers));
        view->setArtFileVersion(c.version);
        view->onEnteredForeground();
        canvas = view->createCanvas(40, 20);
        // A control over the canvas, drawn only once the layers are ready.
        auto cover = std::make_unique<brelo::Control>(7, 0.0f, 0.0f, 10.0f, 10.0f);
        cover->setBackgroundColor(Color(255, 0, 0, 255));
        view->addChild(std::move(cover));
        // The first frame draws the canvas, which starts the layers.
        drawFrame();
        const Pixels shown = drawFrame();
        const bool newer = c.version > 1400;
        EXPECT_EQ(view->isCanvasReady(), !newer);
        EXPECT_EQ(view->getShownAlertTag(), newer ? 100 : 0);
        EXPECT_EQ(view->getShownAlertMessageKey(), brelo::String(c.key));
        EXPECT_EQ(shown[(2 * kScreenWidth + 2) * 4] == 255 && shown[(2 * kScreenWidth + 2) * 4 + 2] == 0, !newer);
    }
}

TEST_F(CanvasDrawingTest, AnUprightCanvasOfALandscapeArtworkIsShownTurnedAQuarter) {
    build(20, 40, 1);
    EXPECT_EQ(canvas->getQuarterTurnIndex(), 1);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        const Pixels shown = drawFrame();
        int32_t checked = 0;
        EXPECT_EQ(compare(shown, &checked), "");
        EXPECT_GT(checked, 500);
        canvas->rotateBy(-5.0f);
        canvas->zoomBy(Canvas::kZoomInFactor);
    }
}

}  // namespace
}  // namespace veskpaint::test

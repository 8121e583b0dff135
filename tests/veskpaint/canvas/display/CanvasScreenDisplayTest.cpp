#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/thread/ThreadManager.h"
#include "compat/gtk/GtkWindowHost.h"
#include "tests/brelo/platform/win32/display/DisplayTestSupport.h"
#include "tests/brelo/platform/win32/view/ViewTestSupport.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/layer/ClippingsInComposeType.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"

// Last: Xlib's macros (None, Bool...) would break the system's own headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libdbus-1.so\n"
           "leak:libfontconfig.so\nleak:libEGL_mesa.so\nleak:_dri.so\nleak:libgallium\nleak:libglapi.so\n"
           "leak:libX11.so\nleak:libxcb.so\n";
}

namespace veskpaint::test {
namespace {

using brelo::Color;
using brelo::Vector;

constexpr int kArtWidth = 200;
constexpr int kArtHeight = 100;
const Color kArtColour(220, 40, 30, 255);

// The frame's engine draws the editing screen into the real window and hands it the
// window's pointers and wheel, as the application's engine does.
class ScreenEngine : public brelo::testing::TestEngine {
public:
    bool draw() override {
        if (!ready || screen == nullptr || view == nullptr) {
            return false;
        }
        brelo::GlState* gl = brelo::GlState::getInstance();
        gl->setEglDisplay(eglGetCurrentDisplay());
        gl->setEglContext(eglGetCurrentContext());
        gl->setScreenScale(1.0f);
        if (!prepared) {
            prepare();
        }
        const Vector size = view->getSurfaceSize();
        gl->setBaseViewport(0.0f, 0.0f, size.x, size.y);
        gl->setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl->clear(brelo::GlState::kClearColor);
        if (screen->beginDraw()) {
            screen->drawChildren();
            screen->endDraw();
        }
        ++draws;
        return true;
    }
    // The artwork's layers need the GL context of the window.
    void prepare() {
        prepared = true;
        brelo::TextureManager* textures = brelo::GlState::getInstance()->getTextureManager();
        textures->setMemoryLimit(1ULL << 32);
        if (!textures->hasSwapFilePathInfo()) {
            textures->setSwapFilePathInfo(std::make_unique<brelo::SwapFilePathInfo>(
                brelo::String::fromUtf8Text(::testing::TempDir() + "canvas-display-swap"), brelo::String(U"layer"),
                brelo::String(U".swp")));
        }
        auto layers = std::make_unique<LayerManager>();
        layers->initialize(kArtWidth, kArtHeight);
        layers->setCanvasBackgroundColor(kArtColour);
        auto layer = std::make_unique<Layer>(layers.get(), layers->takeNextLayerId(), static_cast<float>(kArtWidth),
                                             static_cast<float>(kArtHeight), 1.0f, true);
        Layer* raw = layer.get();
        layers->getCanvasLayer()->appendChild(std::move(layer));
        layers->setCurrentLayer(raw, false);
        screen->setLayerManager(std::move(layers));
        screen->setSize(size().x, size().y, false);
        screen->onEnteredForeground();
        screen->createCanvas(kArtWidth, kArtHeight);
    }
    Vector size() const { return view->getSurfaceSize(); }
    void beginPointers(const brelo::PointerInformation& p, double t) override {
        TestEngine::beginPointers(p, t);
        screen->beginPointers(p, t);
    }
    void movePointers(const brelo::PointerInformation& p, double t) override {
        TestEngine::movePointers(p, t);
        screen->movePointers(p, t);
    }
    void updatePointers(const brelo::PointerInformation& p, double t) override {
        TestEngine::updatePointers(p, t);
        screen->updatePointers(p, t);
    }
    void scrollPointers(const brelo::PointerInformation& p, const Vector& s, double t) override {
        TestEngine::scrollPointers(p, s, t);
        screen->scrollPointers(p, s, t);
    }
    void endPointers(const brelo::PointerInformation& p, double t) override {
        TestEngine::endPointers(p, t);
        screen->endPointers(p, t);
    }

    CanvasView* screen = nullptr;
    brelo::BreloView* view = nullptr;
    bool prepared = false;
    int draws = 0;
};

class ScreenFrame : public brelo::testing::ViewFrame {
public:
    void createEngine() override {
        auto created = std::make_unique<ScreenEngine>();
        screenEngine = created.get();
        testEngine = created.get();
        engine = std::move(created);
    }
    ScreenEngine* screenEngine = nullptr;
};

class CanvasScreenDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the canvas display test needs one (run under xvfb-run -a).";
        }
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::BreloWindow::setWindowClassName(brelo::String(U"VeskCanvasDisplayTestFrame"));
        brelo::BreloView::setWindowClassName(brelo::String(U"VeskCanvasDisplayTestView"));
        ConfigurationChunk::getConfigurationChunk();
        frame = std::make_unique<ScreenFrame>();
        try {
            frame->initialize();
        } catch (const brelo::Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        view = frame->glView;
        brelo::testing::keepGlDriverLoaded();
        screen = std::make_unique<CanvasView>(CanvasView::Edit);
        frame->screenEngine->screen = screen.get();
        frame->screenEngine->view = view;
        ShowWindow(frame->getWindow(), SW_SHOW);
        ASSERT_TRUE(
            brelo::testing::pumpUntil([&] { return compat::gtk::isNativeWindowViewable(view->getWindow()); }, true));
        viewId = std::to_string(compat::gtk::getNativeWindowId(view->getWindow()));
    }

    void TearDown() override {
        if (!compat::gtk::isInitialized()) {
            return;
        }
        if (frame) {
            frame->screenEngine->screen = nullptr;
        }
        screen.reset();
        if (frame) {
            frame->terminate();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        frame.reset();
        brelo::GlState::destroyInstance();
    }

    std::array<int, 3> serverPixel(int x, int y) const {
        auto* display = static_cast<Display*>(compat::gtk::getNativeDisplay());
        XSync(display, False);
        Window root = DefaultRootWindow(display);
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        if (!XTranslateCoordinates(display, compat::gtk::getNativeWindowId(view->getWindow()), root, x, y, &rootX,
                                   &rootY, &child)) {
            return {-1, -1, -1};
        }
        XImage* image = XGetImage(display, root, rootX, rootY, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return {-1, -1, -1};
        }
        unsigned long pixel = XGetPixel(image, 0, 0);
        std::array<int, 3> rgb{static_cast<int>((pixel & image->red_mask) >> 16),
                               static_cast<int>((pixel & image->green_mask) >> 8),
                               static_cast<int>(pixel & image->blue_mask)};
        XDestroyImage(image);
        return rgb;
    }
    bool isArt(int x, int y) const {
        return serverPixel(x, y) == std::array<int, 3>{kArtColour.r, kArtColour.g, kArtColour.b};
    }

    std::unique_ptr<ScreenFrame> frame;
    brelo::BreloView* view = nullptr;
    std::unique_ptr<CanvasView> screen;
    std::string viewId;
};

TEST_F(CanvasScreenDisplayTest, TheArtworkShowsAtItsFitAndTheWheelZoomsIt) {
    view->requestRendering(1);
    ASSERT_TRUE(brelo::testing::pumpUntil([&] { return screen->isCanvasReady(); }, true));
    view->requestRendering(1);
    const Vector size = frame->screenEngine->size();
    Canvas* canvas = screen->getCanvas();
    ASSERT_NE(canvas, nullptr);
    const LinearTransform fit = canvas->getFitTransform();
    // Inside the fitted artwork near its corners, and outside it.
    const Vector a = fit.transformPoint(Vector(4, 4));
    const Vector b = fit.transformPoint(Vector(kArtWidth - 4, kArtHeight - 4));
    EXPECT_TRUE(brelo::testing::pumpUntil(
        [&] { return isArt(static_cast<int>(a.x), static_cast<int>(a.y)) && isArt(static_cast<int>(b.x), static_cast<int>(b.y)); },
        true));
    if (fit.translation.y > 4.0f) {
        EXPECT_FALSE(isArt(static_cast<int>(size.x / 2), 1));
    }
    const float before = canvas->getZoom();
    const std::string cx = std::to_string(static_cast<int>(size.x / 2));
    const std::string cy = std::to_string(static_cast<int>(size.y / 2));
    pid_t xdotool = brelo::testing::startXdotool({"mousemove", "--window", viewId, cx, cy, "click", "4", "click", "4"});
    ASSERT_GT(xdotool, 0);
    EXPECT_TRUE(brelo::testing::pumpUntil([&] { return canvas->getZoom() != before; }, true));
    EXPECT_EQ(brelo::testing::finishChild(xdotool), 0);
    EXPECT_NE(canvas->getZoom(), before);
    view->requestRendering(1);
    brelo::testing::pumpUntil([&] { return false; }, true);
    EXPECT_EQ(0, std::system(("import -window " + viewId + " -depth 8 canvas-screen.png").c_str()));
}

}  // namespace
}  // namespace veskpaint::test

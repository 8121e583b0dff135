// The editing screen's frame of a 4096 × 4096 artwork of ten layers with nothing changed,
// against one full-screen textured quad of raw GLES2 (the floor); a recorded pointer trace
// through the canvas to a paint tool, against the same trace through a plain control.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/gesture/TwoFingersGesture.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasPaintTool.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/layer/ClippingsInComposeType.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"

namespace {

constexpr int kSide = 4096;
constexpr int kLayerCount = 10;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

struct CanvasBenchContext {
    BenchEglContext egl;
    brelo::GlState* state = nullptr;

    CanvasBenchContext() {
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        reset();
    }

    // A fresh GL state; its texture manager needs its limit and swap place again.
    void reset() {
        state = brelo::GlState::getInstance();
        state->setBaseViewport(0.0f, 0.0f, 16.0f, 16.0f);
        brelo::TextureManager* textures = state->getTextureManager();
        textures->setMemoryLimit(1ULL << 34);
        textures->setSwapFilePathInfo(std::make_unique<brelo::SwapFilePathInfo>(
            brelo::String::fromUtf8Text("/tmp/bench-canvas-swap-" + std::to_string(getpid())), brelo::String(U"layer"),
            brelo::String(U".swp")));
    }
};

CanvasBenchContext& context() {
    static CanvasBenchContext bench;
    return bench;
}

class NullTool : public veskpaint::CanvasPaintTool {
public:
    int32_t getToolType() const override { return 0; }
    void startTouch(const brelo::PointerPosition& p) override { sum += p.position.x; }
    void moveTouch(const brelo::PointerPosition& p) override { sum += p.position.x; }
    void endTouch(const brelo::PointerPosition& p) override { setIsTouching(false); }
    float sum = 0.0f;
};

class NullToolFactory : public veskpaint::CanvasPaintToolFactory {
public:
    std::unique_ptr<veskpaint::CanvasPaintTool> createPaintTool(int32_t) override {
        return std::make_unique<NullTool>();
    }
};

std::unique_ptr<veskpaint::CanvasView> makeScreen(int side, int layers) {
    auto manager = std::make_unique<veskpaint::LayerManager>();
    manager->initialize(static_cast<float>(side), static_cast<float>(side));
    manager->setCanvasBackgroundColor(brelo::Color(255, 255, 255, 255));
    veskpaint::Layer* last = nullptr;
    for (int i = 0; i < layers; ++i) {
        auto layer = std::make_unique<veskpaint::Layer>(manager.get(), manager->takeNextLayerId(),
                                                        static_cast<float>(side), static_cast<float>(side), 1.0f, true);
        last = layer.get();
        manager->getCanvasLayer()->appendChild(std::move(layer));
    }
    manager->setCurrentLayer(last, false);
    auto view = std::make_unique<veskpaint::CanvasView>(veskpaint::CanvasView::Edit);
    view->setSize(kScreenWidth, kScreenHeight, false);
    view->setLayerManager(std::move(manager));
    view->onEnteredForeground();
    view->createCanvas(static_cast<float>(side), static_cast<float>(side));
    return view;
}

void BM_CanvasFrameNothingChanged(benchmark::State& run) {
    context();
    std::unique_ptr<veskpaint::CanvasView> view = makeScreen(kSide, kLayerCount);
    brelo::TextureManager* textures = context().state->getTextureManager();
    std::unique_ptr<brelo::Framebuffer> screen = textures->createUnswappableFramebuffer(
        brelo::Vector(kScreenWidth, kScreenHeight), brelo::Color(0, 0, 0, 255), 0);
    auto frame = [&] {
        brelo::FramebufferScope bound(screen.get());
        view->beginDraw();
        view->drawChildren();
        view->endDraw();
        glFinish();
    };
    frame();  // the first frame composes the layers
    for (auto _ : run) {
        frame();
    }
    screen.reset();
    view.reset();
}
BENCHMARK(BM_CanvasFrameNothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

GLuint stage(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// One quad covering the screen, sampling a 4096 × 4096 texture: the least a frame that
// shows the canvas can cost.
void BM_RawFullScreenQuad(benchmark::State& run) {
    context();
    const char* kVertex =
        "attribute vec2 a_position; attribute vec2 a_texCoord; varying vec2 v_texCoord;"
        "void main() { v_texCoord = a_texCoord; gl_Position = vec4(a_position, 0.0, 1.0); }";
    const char* kFragment =
        "precision mediump float; uniform sampler2D u_source; varying vec2 v_texCoord;"
        "void main() { gl_FragColor = texture2D(u_source, v_texCoord); }";
    GLuint source = 0;
    glGenTextures(1, &source);
    glBindTexture(GL_TEXTURE_2D, source);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLuint target = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kScreenWidth, kScreenHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    const GLuint program = glCreateProgram();
    glAttachShader(program, stage(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, stage(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_source"), 0);
    glViewport(0, 0, kScreenWidth, kScreenHeight);
    const GLfloat positions[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLfloat coords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coords);
    glEnableVertexAttribArray(1);
    glBindTexture(GL_TEXTURE_2D, source);
    for (auto _ : run) {
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &source);
    glDeleteProgram(program);
    // The state's mirror no longer matches what this pass bound.
    brelo::GlState::destroyInstance();
    context().reset();
}
BENCHMARK(BM_RawFullScreenQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

// A recorded pen stroke of 1,000 samples: press, moves along a wavy line, release.
std::vector<brelo::PointerPosition> penTrace() {
    std::vector<brelo::PointerPosition> trace;
    for (int i = 0; i < 1000; ++i) {
        brelo::PointerPosition p;
        p.position = brelo::Vector(100.0f + i * 0.5f, 200.0f + (i % 40) * 0.25f);
        p.previousPosition = i == 0 ? p.position : trace.back().position;
        p.secondPosition = p.position;
        p.pressure = 0.3f + (i % 10) * 0.05f;
        p.altitude = 60.0f;
        p.device = brelo::PointerPosition::kDevicePen;
        p.penEnd = brelo::PointerPosition::kPenEndTip;
        p.pointerId = 1;
        trace.push_back(p);
    }
    return trace;
}

void replay(brelo::Component* target, const std::vector<brelo::PointerPosition>& trace) {
    double time = 1.0;
    target->handleTouchPressed(trace.front(), time, 1);
    for (size_t i = 1; i + 1 < trace.size(); ++i) {
        time += 0.004;
        target->handleTouchMoved(trace[i], time);
    }
    target->handleTouchReleased(trace.back(), time + 0.004, 1);
}

void BM_PenTraceToThePaintTool(benchmark::State& run) {
    context();
    std::unique_ptr<veskpaint::CanvasView> view = makeScreen(256, 1);
    NullToolFactory factory;
    view->setPaintToolFactory(&factory);
    view->changeCurrentTool(0, false);
    const std::vector<brelo::PointerPosition> trace = penTrace();
    for (auto _ : run) {
        replay(view->getCanvas(), trace);
    }
    benchmark::DoNotOptimize(static_cast<NullTool*>(view->getCurrentPaintTool())->sum);
    run.SetItemsProcessed(static_cast<int64_t>(run.iterations()) * static_cast<int64_t>(trace.size()));
}
BENCHMARK(BM_PenTraceToThePaintTool)->Unit(benchmark::kMicrosecond);

// The same trace through a plain control with the framework's two-finger gesture: the screen
// without the canvas.
void BM_PenTraceThroughAPlainControl(benchmark::State& run) {
    context();
    brelo::Control target(0, 0.0f, 0.0f, 1280.0f, 800.0f);
    target.setGesture(new brelo::TwoFingersGesture(&target));
    const std::vector<brelo::PointerPosition> trace = penTrace();
    for (auto _ : run) {
        replay(&target, trace);
    }
    run.SetItemsProcessed(static_cast<int64_t>(run.iterations()) * static_cast<int64_t>(trace.size()));
}
BENCHMARK(BM_PenTraceThroughAPlainControl)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

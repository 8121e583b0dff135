// One frame of a canvas of 50 layers of 2048 × 2048 with a 64 × 64 changed rectangle,
// against full recomposition and a hand-written GLES2 pass blending the same rectangle of
// the same textures (the floor); block compression of typical layers; regrouping of runs.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"

namespace {

constexpr int kSide = 2048;
constexpr int kLayerCount = 50;
constexpr int kDirty = 64;

struct LayerBenchContext {
    BenchEglContext egl;
    brelo::GlState* state = nullptr;

    LayerBenchContext() {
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
            brelo::String::fromUtf8Text("/tmp/bench-layer-swap-" + std::to_string(getpid())), brelo::String(U"layer"),
            brelo::String(U".swp")));
    }
};

LayerBenchContext& context() {
    static LayerBenchContext bench;
    return bench;
}

std::vector<uint8_t> strokePixels(int seed) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
            p[0] = static_cast<uint8_t>(x + seed * 40);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(seed * 13);
            p[3] = ((x + y + seed * 7) % 97) < 40 ? 200 : 0;
        }
    }
    return pixels;
}

// A canvas of 50 layers, the current one in the middle, composed once.
struct Canvas {
    std::unique_ptr<veskpaint::LayerManager> manager = std::make_unique<veskpaint::LayerManager>();
    veskpaint::Layer* current = nullptr;

    Canvas() {
        context();
        manager->initialize(kSide, kSide);
        manager->setCanvasBackgroundColor(brelo::Color(255, 255, 255, 255));
        const std::vector<uint8_t> pixels[2] = {strokePixels(1), strokePixels(2)};
        for (int i = 0; i < kLayerCount; ++i) {
            auto layer = std::make_unique<veskpaint::Layer>(manager.get(), manager->takeNextLayerId(), kSide, kSide,
                                                            1.0f, true);
            layer->writePixelsTopDown(pixels[i % 2].data());
            if (i == kLayerCount / 2) {
                current = layer.get();
            }
            manager->getCanvasLayer()->appendChild(std::move(layer));
        }
        manager->setCurrentLayer(current, false);
        manager->composeCanvas(veskpaint::kNoStrokeBlend, veskpaint::ClippingsInComposeType::Ordinary);
        glFinish();
    }
};

void BM_FrameWithDirtyRectangle(benchmark::State& run) {
    Canvas canvas;
    const brelo::Rectangle dirty(1000.0f, 900.0f, kDirty, kDirty);
    for (auto _ : run) {
        canvas.current->markAreaChanged(dirty);
        canvas.manager->composeCanvas(veskpaint::kNoStrokeBlend, veskpaint::ClippingsInComposeType::Ordinary);
        glFinish();
    }
}
BENCHMARK(BM_FrameWithDirtyRectangle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRecomposition(benchmark::State& run) {
    Canvas canvas;
    for (auto _ : run) {
        canvas.manager->getCanvasLayer()->markAllChanged();
        canvas.manager->composeCanvas(veskpaint::kNoStrokeBlend, veskpaint::ClippingsInComposeType::Ordinary);
        glFinish();
    }
}
BENCHMARK(BM_FullRecomposition)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const char* const kVertex =
    "#version 100\nattribute vec2 a_position;\nattribute vec2 a_texCoord;\nvarying vec2 v_texCoord;\n"
    "void main() { v_texCoord = a_texCoord; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
const char* const kFragment =
    "#version 100\nprecision highp float;\nuniform sampler2D u_source;\nvarying vec2 v_texCoord;\n"
    "void main() { gl_FragColor = texture2D(u_source, v_texCoord); }\n";

GLuint stage(GLenum type, const char* text) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The floor: the same rectangle of 50 textures blended normally into one target.
void BM_RawGles2Floor(benchmark::State& run) {
    context();
    const std::vector<uint8_t> pixels[2] = {strokePixels(1), strokePixels(2)};
    GLuint textures[kLayerCount];
    glGenTextures(kLayerCount, textures);
    for (int i = 0; i < kLayerCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels[i % 2].data());
    }
    GLuint target = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
    glViewport(0, 0, kSide, kSide);
    const float x0 = 1000.0f / kSide * 2.0f - 1.0f;
    const float x1 = (1000.0f + kDirty) / kSide * 2.0f - 1.0f;
    const float y0 = 1.0f - 900.0f / kSide * 2.0f;
    const float y1 = 1.0f - (900.0f + kDirty) / kSide * 2.0f;
    const GLfloat positions[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const GLfloat coords[8] = {(x0 + 1) / 2, (y0 + 1) / 2, (x1 + 1) / 2, (y0 + 1) / 2,
                               (x0 + 1) / 2, (y1 + 1) / 2, (x1 + 1) / 2, (y1 + 1) / 2};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coords);
    glEnableVertexAttribArray(1);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    for (auto _ : run) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < kLayerCount; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }
    glDisable(GL_BLEND);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteTextures(kLayerCount, textures);
    glDeleteProgram(program);
    // The state's mirror no longer matches what this pass bound.
    brelo::GlState::destroyInstance();
    context().reset();
}
BENCHMARK(BM_RawGles2Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kCompressSide = 1024;

std::vector<uint8_t> typicalLayer(int kind) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kCompressSide) * kCompressSide * 4, 0);
    uint32_t noise = 2463534242u;
    for (size_t i = 0; i < pixels.size() / 4; ++i) {
        uint8_t* p = &pixels[i * 4];
        const size_t x = i % kCompressSide;
        const size_t y = i / kCompressSide;
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        if (kind == 0) {
            p[0] = 40;
            p[1] = 120;
            p[2] = 200;
            p[3] = 255;
        } else if (kind == 1) {
            const bool onStroke = (x + y / 3) % 150 < 6 || (x / 2 + y) % 230 < 5;
            p[0] = static_cast<uint8_t>(x);
            p[1] = 20;
            p[2] = 60;
            p[3] = onStroke ? 230 : 0;
        } else {
            p[0] = static_cast<uint8_t>(noise);
            p[1] = static_cast<uint8_t>(noise >> 8);
            p[2] = static_cast<uint8_t>(noise >> 16);
            p[3] = static_cast<uint8_t>(noise >> 24);
        }
    }
    return pixels;
}

void BM_CompressTypicalLayer(benchmark::State& run) {
    context();
    veskpaint::LayerManager manager;
    manager.initialize(kCompressSide, kCompressSide);
    const std::vector<uint8_t> pixels = typicalLayer(static_cast<int>(run.range(0)));
    veskpaint::Layer layer(&manager, 1, kCompressSide, kCompressSide, 1.0f, true);
    double ratio = 1.0;
    for (auto _ : run) {
        run.PauseTiming();
        layer.decompressFramebuffer(false);
        layer.writePixelsTopDown(pixels.data());
        layer.setCompressionPriority(0);
        glFinish();
        run.ResumeTiming();
        const bool compressed = layer.compress();
        glFinish();
        ratio = compressed ? layer.getCompressionRatio() : 1.0;
    }
    run.counters["ratio"] = ratio;
    run.SetLabel(run.range(0) == 0 ? "flat fill" : run.range(0) == 1 ? "sparse strokes" : "noise");
}
BENCHMARK(BM_CompressTypicalLayer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecompressTypicalLayer(benchmark::State& run) {
    context();
    veskpaint::LayerManager manager;
    manager.initialize(kCompressSide, kCompressSide);
    const std::vector<uint8_t> pixels = typicalLayer(static_cast<int>(run.range(0)));
    veskpaint::Layer layer(&manager, 1, kCompressSide, kCompressSide, 1.0f, true);
    for (auto _ : run) {
        run.PauseTiming();
        layer.writePixelsTopDown(pixels.data());
        layer.compress();
        glFinish();
        run.ResumeTiming();
        layer.decompressFramebuffer(false);
        glFinish();
    }
    run.SetLabel(run.range(0) == 0 ? "flat fill" : "sparse strokes");
}
BENCHMARK(BM_DecompressTypicalLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegroupRun(benchmark::State& run) {
    context();
    veskpaint::LayerManager manager;
    manager.initialize(256, 256);
    const auto count = static_cast<int>(run.range(0));
    veskpaint::Layer* current = nullptr;
    for (int i = 0; i < count; ++i) {
        auto layer = std::make_unique<veskpaint::Layer>(&manager, manager.takeNextLayerId(), 256, 256, 1.0f, true);
        layer->fillColor(brelo::Rectangle(static_cast<float>(i % 16 * 16), static_cast<float>(i / 16 % 16 * 16), 20, 20),
                         brelo::Color(10, 20, 30, 255));
        if (i == 0) {
            current = layer.get();
        }
        manager.getCanvasLayer()->appendChild(std::move(layer));
    }
    manager.setCurrentLayer(current, false);
    for (auto _ : run) {
        manager.getCanvasLayer()->regroupImplicitFolders();
    }
    run.SetItemsProcessed(run.iterations() * count);
}
BENCHMARK(BM_RegroupRun)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

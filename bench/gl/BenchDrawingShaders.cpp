// Layer composition through the compose programs against a minimal hand-written GLES2
// blend pass doing the same draws, and brush-sized dabs, on the headless Mesa context.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/geometry/Vector4.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/BoxTexture.h"
#include "brelo/gl/shader/BrushBaseShader.h"
#include "brelo/gl/shader/ComposeBlendType.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/ComposeShader.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"

namespace {

constexpr int kLayerSize = 2048;
constexpr int kLayerCount = 20;
constexpr int kDistinctLayers = 4;
// The mixed modes of the composition, one per layer in turn.
const brelo::ComposeBlendType kModes[] = {brelo::ComposeBlendType::Normal, brelo::ComposeBlendType::Multiply,
                                          brelo::ComposeBlendType::Screen, brelo::ComposeBlendType::Overlay};
constexpr int kModeCount = 4;

struct ShaderBenchContext {
    BenchEglContext egl;

    ShaderBenchContext() {
        // Both sides read the destination from a texture, as the hand-written pass does.
        brelo::GlState::setFramebufferFetchHidden(true);
        brelo::DrawingShaderRegistration::registerShaderClasses();
        resetState();
    }

    void resetState() {
        brelo::GlState::destroyInstance();
        state = brelo::GlState::getInstance();
        state->setBaseViewport(0.0f, 0.0f, 16.0f, 16.0f);
        state->getTextureManager()->setMemoryLimit(1ULL << 33);
    }

    brelo::GlState* state = nullptr;
};

ShaderBenchContext& shaderBenchContext() {
    static ShaderBenchContext context;
    return context;
}

std::vector<uint8_t> layerPixels(int seed) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kLayerSize) * kLayerSize * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>((i * (37 + seed * 11)) >> 3);
    }
    return pixels;
}

const brelo::Vector kFullQuad[4] = {{0.0f, 0.0f}, {kLayerSize, 0.0f}, {0.0f, kLayerSize}, {kLayerSize, kLayerSize}};
const brelo::Vector kFullCoords[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};

void BM_ComposeLayersThroughComposeShader(benchmark::State& run) {
    ShaderBenchContext& bench = shaderBenchContext();
    brelo::TextureManager* manager = bench.state->getTextureManager();
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<std::unique_ptr<brelo::Texture>> layers;
    for (int i = 0; i < kDistinctLayers; ++i) {
        pixels.push_back(layerPixels(i));
        layers.push_back(manager->createPixelTexture(pixels.back().data(), brelo::Vector(kLayerSize, kLayerSize)));
        // Canvas-sized layers are read texel for texel, as the layer framebuffers are.
        layers.back()->setParameter(0, brelo::GlState::kParameterNearest, 1, brelo::GlState::kParameterNearest);
    }
    std::unique_ptr<brelo::Framebuffer> targets[2] = {
        manager->createUnswappableFramebuffer(brelo::Vector(kLayerSize, kLayerSize), brelo::Color(255, 255, 255, 255),
                                              0),
        manager->createUnswappableFramebuffer(brelo::Vector(kLayerSize, kLayerSize), brelo::Color(255, 255, 255, 255),
                                              0)};
    // Read as destinations texel for texel, as the hand-written pass reads its targets: these
    // framebuffers lack the option under which the draw would pick nearest filtering itself.
    for (const std::unique_ptr<brelo::Framebuffer>& target : targets) {
        target->setParameter(0, brelo::GlState::kParameterNearest, 1, brelo::GlState::kParameterNearest);
    }
    const brelo::Color white(255, 255, 255, 255);
    // The first pass uploads the layers and builds the programs; the hand-written side
    // uploads before its loop too.
    auto composeAll = [&]() {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            brelo::Framebuffer* destination = targets[layer % 2].get();
            brelo::Framebuffer* target = targets[(layer + 1) % 2].get();
            brelo::FramebufferScope scope(target);
            const auto mode = static_cast<int32_t>(kModes[layer % kModeCount]);
            auto* shader = static_cast<brelo::ComposeShader*>(
                bench.state->getComposeShader(brelo::ShaderId::fromValue(brelo::ComposeKey::make(mode, 0))));
            brelo::BoxTexture current;
            current.rawTexture = layers[static_cast<size_t>(layer % kDistinctLayers)].get();
            shader->drawArrays(brelo::GlState::kModeTriangleStrip, kFullQuad, current, kFullCoords, 4, white, white,
                               destination, kFullCoords, nullptr, nullptr, white, nullptr, nullptr, nullptr, nullptr,
                               1.0f);
        }
        glFinish();
    };
    composeAll();
    for (auto _ : run) {
        composeAll();
    }
    run.SetItemsProcessed(run.iterations() * kLayerCount);
}
BENCHMARK(BM_ComposeLayersThroughComposeShader)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const kRawVertex =
    "#version 100\n"
    "attribute vec2 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_projection;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { v_texCoord = a_texCoord; gl_Position = u_projection * vec4(a_position, 0.0, 1.0); }\n";

// The same formulas, opaque form, one program per mode.
const char* const kRawBlends[kModeCount] = {
    "ret = s;",
    "ret = s * d;",
    "ret = 1.0 - (1.0 - s) * (1.0 - d);",
    "ret = mix(2.0 * d * s, 1.0 - 2.0 * (1.0 - d) * (1.0 - s), step(0.5, d));",
};

GLuint compileRawStage(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint makeRawTexture(int size, const uint8_t* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

void BM_ComposeLayersHandWrittenGles(benchmark::State& run) {
    shaderBenchContext();
    std::vector<std::vector<uint8_t>> pixels;
    GLuint layers[kDistinctLayers];
    for (int i = 0; i < kDistinctLayers; ++i) {
        pixels.push_back(layerPixels(i));
        layers[i] = makeRawTexture(kLayerSize, pixels.back().data());
    }
    GLuint targets[2];
    GLuint framebuffers[2];
    glGenFramebuffers(2, framebuffers);
    for (int i = 0; i < 2; ++i) {
        targets[i] = makeRawTexture(kLayerSize, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets[i], 0);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    GLuint programs[kModeCount];
    for (int m = 0; m < kModeCount; ++m) {
        const std::string fragment = std::string("#version 100\nprecision highp float;\n") +
                                     "uniform sampler2D u_source;\nuniform sampler2D u_destination;\n"
                                     "varying vec2 v_texCoord;\nvoid main() {\n"
                                     "  vec4 s = texture2D(u_source, v_texCoord);\n"
                                     "  vec4 d = texture2D(u_destination, v_texCoord);\n  vec4 ret;\n  " +
                                     kRawBlends[m] + "\n  gl_FragColor = vec4(mix(d.rgb, ret.rgb, s.a), 1.0);\n}\n";
        programs[m] = glCreateProgram();
        glAttachShader(programs[m], compileRawStage(GL_VERTEX_SHADER, kRawVertex));
        glAttachShader(programs[m], compileRawStage(GL_FRAGMENT_SHADER, fragment));
        glBindAttribLocation(programs[m], 0, "a_position");
        glBindAttribLocation(programs[m], 1, "a_texCoord");
        glLinkProgram(programs[m]);
    }
    const float s = 2.0f / kLayerSize;
    const GLfloat projection[16] = {s, 0, 0, 0, 0, -s, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    glViewport(0, 0, kLayerSize, kLayerSize);
    glDisable(GL_BLEND);
    for (auto _ : run) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[(layer + 1) % 2]);
            const GLuint program = programs[layer % kModeCount];
            glUseProgram(program);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, layers[layer % kDistinctLayers]);
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, targets[layer % 2]);
            glUniform1i(glGetUniformLocation(program, "u_source"), 0);
            glUniform1i(glGetUniformLocation(program, "u_destination"), 2);
            glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kFullQuad);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kFullCoords);
            glEnableVertexAttribArray(1);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }
    run.SetItemsProcessed(run.iterations() * kLayerCount);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, framebuffers);
    glDeleteTextures(2, targets);
    glDeleteTextures(kDistinctLayers, layers);
    for (GLuint program : programs) {
        glDeleteProgram(program);
    }
    // The state's mirror no longer matches what this loop bound.
    shaderBenchContext().resetState();
}
BENCHMARK(BM_ComposeLayersHandWrittenGles)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kDabCount = 10000;
constexpr float kDabSize = 30.0f;
constexpr int kDabsPerSegment = 50;
constexpr int kTipSide = 32;

// Brush dabs of 30 px along a looping stroke, drawn as the brush tools do: one triangle
// strip a stroke segment, its quads joined by degenerate triangles, premultiplied colour
// over what is there.
void BM_BrushDabs(benchmark::State& run) {
    ShaderBenchContext& bench = shaderBenchContext();
    brelo::TextureManager* manager = bench.state->getTextureManager();
    std::vector<uint8_t> tipPixels(static_cast<size_t>(kTipSide * kTipSide * 4), 255);
    for (int y = 0; y < kTipSide; ++y) {
        for (int x = 0; x < kTipSide; ++x) {
            const float r = std::hypot(x + 0.5f - kTipSide / 2.0f, y + 0.5f - kTipSide / 2.0f) / (kTipSide / 2.0f);
            tipPixels[static_cast<size_t>((y * kTipSide + x) * 4 + 3)] =
                static_cast<uint8_t>(r >= 1.0f ? 0.0f : (1.0f - r) * 255.0f);
        }
    }
    std::unique_ptr<brelo::Texture> tip =
        manager->createPixelTexture(tipPixels.data(), brelo::Vector(kTipSide, kTipSide));
    std::unique_ptr<brelo::Framebuffer> target =
        manager->createUnswappableFramebuffer(brelo::Vector(kLayerSize, kLayerSize), brelo::Color(0, 0, 0, 0), 0);
    constexpr int kVerticesPerDab = 6;
    std::vector<brelo::Vector> positions;
    std::vector<brelo::Vector> texCoords;
    std::vector<brelo::Color> colors;
    std::vector<brelo::Vector4> units;
    const brelo::Vector corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < kDabCount; ++i) {
        const float t = static_cast<float>(i) * 0.01f;
        const float x = 1024.0f + 900.0f * std::sin(t) - kDabSize / 2.0f;
        const float y = 1024.0f + 900.0f * std::sin(t * 1.7f) - kDabSize / 2.0f;
        // Each quad is entered and left through a repeated vertex.
        const int order[kVerticesPerDab] = {0, 0, 1, 2, 3, 3};
        for (int k : order) {
            positions.emplace_back(x + corners[k].x * kDabSize, y + corners[k].y * kDabSize);
            texCoords.push_back(corners[k]);
            colors.emplace_back(200, 40, 90, 160);
            units.emplace_back(1.0f / kDabSize, 1.0f / kDabSize, 0.0f, 1.0f);
        }
    }
    const uint64_t key = static_cast<uint64_t>(run.range(0)) |
                         (static_cast<uint64_t>(brelo::TipModeColor) << brelo::BrushBaseShader::kTipModeShift) |
                         brelo::BrushBaseShader::kPremultipliedOutput;
    auto* shader = static_cast<brelo::BrushBaseShader*>(
        bench.state->getShaderManager()->getShader(brelo::ShaderId::fromValue(key)));
    auto drawStroke = [&]() {
        brelo::FramebufferScope scope(target.get());
        brelo::BlendScope over(brelo::BlendConfiguration::kEquationAdd, brelo::BlendConfiguration::kFactorOne,
                               brelo::BlendConfiguration::kFactorOneMinusSrcAlpha);
        for (int first = 0; first < kDabCount; first += kDabsPerSegment) {
            const size_t at = static_cast<size_t>(first * kVerticesPerDab);
            shader->drawArrays(brelo::GlState::kModeTriangleStrip, positions.data() + at, tip.get(),
                               texCoords.data() + at, kDabsPerSegment * kVerticesPerDab, units.data() + at,
                               colors.data() + at, 0.0f, nullptr, nullptr, nullptr, 0.0f, nullptr, 1.0f, 0.0f, 0.0f,
                               0.0f, nullptr, nullptr, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
        }
        glFinish();
    };
    drawStroke();
    for (auto _ : run) {
        drawStroke();
    }
    run.SetItemsProcessed(run.iterations() * kDabCount);
}
BENCHMARK(BM_BrushDabs)
    ->Arg(brelo::BrushBaseShader::kBrushKind)
    ->Arg(brelo::BrushBaseShader::kMs4FlatKind)
    ->Arg(brelo::BrushBaseShader::kMs16FlatKind)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Textured quads through the system's drawing path against a plain GLES2 loop, and
// framebuffer read-back speed, on the headless Mesa context.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_COUNT_INSTRUCTIONS(on) CALLGRIND_TOGGLE_COLLECT
#else
#define BENCH_COUNT_INSTRUCTIONS(on)
#endif
#include <memory>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Shader.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"

namespace {

constexpr int kQuadCount = 10000;
constexpr int kTargetSize = 512;
constexpr int kReadSize = 4096;

const char* const kVertexSource =
    "#version 100\n"
    "attribute vec2 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_projection;\n"
    "uniform mat4 u_matrix;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  v_texCoord = a_texCoord;\n"
    "  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
    "}\n";
const char* const kFragmentSource =
    "#version 100\n"
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec4 u_baseColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * u_baseColor; }\n";

// Instructions are counted by running under callgrind with --collect-atstart=no: only the
// timed loops are collected (the toggles cost nothing outside valgrind). Counts at one and at
// three repetitions differ by two loops' worth, without the renderer's first-draw set-up.

// The same program a textured, coloured draw of the system uses.
class BenchTexturedShader : public brelo::Shader {
public:
    BenchTexturedShader() : Shader(brelo::ShaderId::fromValue(1001)) {}

    bool loadShader() override {
        const uint32_t vertex = compileShader(GL_VERTEX_SHADER, kVertexSource);
        const uint32_t fragment = compileShader(GL_FRAGMENT_SHADER, kFragmentSource);
        bindAttribLocations({"a_position", "a_texCoord"});
        if (!linkProgram(vertex, fragment)) {
            return false;
        }
        addUniformLocations({"u_texture", "u_baseColor"});
        return true;
    }

    std::string getShaderName() const override { return "BenchTexturedShader"; }

    void draw(const brelo::Vector* positions, const brelo::Vector* texCoords, const brelo::Color& color) {
        brelo::ShaderScope scope(this);
        std::vector<brelo::VertexAttribute> attributes;
        addVertexAttribute(0, positions, attributes, true);
        addVertexAttribute(1, texCoords, attributes);
        brelo::VertexAttributeScope attributeScope(std::move(attributes));
        brelo::UniformVariableMap uniforms;
        setProjectionUniform(uniforms);
        setMatrixUniform(uniforms);
        setUniformTexture(0, 0, uniforms);
        setUniformColor(1, color, uniforms);
        brelo::UniformVariablesScope uniformScope(std::move(uniforms));
        brelo::GlState::getInstance()->drawArrays(brelo::GlState::kModeTriangleStrip, 4);
    }
};

struct BenchContext {
    BenchEglContext egl;

    BenchContext() {
        swapDirectory = std::filesystem::temp_directory_path() / "brelo-bench-gl-swap";
        resetState();
    }

    // A fresh GL state, for after code that changed GL behind its mirror.
    void resetState() {
        brelo::GlState::destroyInstance();
        state = brelo::GlState::getInstance();
        state->setBaseViewport(0.0f, 0.0f, 16.0f, 16.0f);
        brelo::TextureManager* manager = state->getTextureManager();
        manager->setMemoryLimit(1ULL << 31);
        manager->setSwapFilePathInfo(std::make_unique<brelo::SwapFilePathInfo>(
            brelo::String::fromUtf8Text(swapDirectory.string()), brelo::String(U"bench"), brelo::String(U".swp")));
    }

    brelo::GlState* state = nullptr;
    std::filesystem::path swapDirectory;
};

BenchContext& benchContext() {
    static BenchContext context;
    return context;
}

struct QuadData {
    std::vector<brelo::Vector> positions;
    brelo::Vector texCoords[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};

    QuadData() {
        positions.reserve(kQuadCount * 4);
        for (int i = 0; i < kQuadCount; ++i) {
            const float x = static_cast<float>((i * 7) % (kTargetSize - 8));
            const float y = static_cast<float>((i * 13) % (kTargetSize - 8));
            positions.insert(positions.end(), {{x, y}, {x + 8.0f, y}, {x, y + 8.0f}, {x + 8.0f, y + 8.0f}});
        }
    }
};

void BM_TexturedQuadsThroughGlState(benchmark::State& run) {
    BenchContext& bench = benchContext();
    const QuadData quads;
    std::vector<uint8_t> pixels(8 * 8 * 4, 200);
    auto texture = bench.state->getTextureManager()->createPixelTexture(pixels.data(), brelo::Vector(8.0f, 8.0f));
    auto target = bench.state->getTextureManager()->createUnswappableFramebuffer(
        brelo::Vector(kTargetSize, kTargetSize), brelo::Color(0, 0, 0, 0), 0);
    BenchTexturedShader shader;
    BENCH_COUNT_INSTRUCTIONS(true);
    for (auto _ : run) {
        brelo::FramebufferScope scope(target.get());
        brelo::TextureScope textureScope(texture.get(), brelo::Texture::Sample);
        for (int i = 0; i < kQuadCount; ++i) {
            shader.draw(&quads.positions[static_cast<size_t>(i) * 4], quads.texCoords,
                        brelo::Color(255, 255, 255, 255));
        }
        glFinish();
    }
    BENCH_COUNT_INSTRUCTIONS(false);
    run.SetItemsProcessed(run.iterations() * kQuadCount);
}
BENCHMARK(BM_TexturedQuadsThroughGlState)->Unit(benchmark::kMillisecond);

GLuint compileRaw(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_TexturedQuadsRawGles(benchmark::State& run) {
    benchContext();
    const QuadData quads;
    std::vector<uint8_t> pixels(8 * 8 * 4, 200);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The parameters the system's textures have, so that both sample alike.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLuint targetTexture = 0;
    glGenTextures(1, &targetTexture);
    glBindTexture(GL_TEXTURE_2D, targetTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTargetSize, kTargetSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTexture, 0);
    const GLuint program = glCreateProgram();
    glAttachShader(program, compileRaw(GL_VERTEX_SHADER, kVertexSource));
    glAttachShader(program, compileRaw(GL_FRAGMENT_SHADER, kFragmentSource));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    const GLint projection = glGetUniformLocation(program, "u_projection");
    const GLint matrix = glGetUniformLocation(program, "u_matrix");
    const GLint sampler = glGetUniformLocation(program, "u_texture");
    const GLint color = glGetUniformLocation(program, "u_baseColor");
    const float s = 2.0f / kTargetSize;
    const GLfloat projectionValues[16] = {s, 0, 0, 0, 0, -s, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glViewport(0, 0, kTargetSize, kTargetSize);
    glBindTexture(GL_TEXTURE_2D, texture);
    BENCH_COUNT_INSTRUCTIONS(true);
    for (auto _ : run) {
        // Per quad what a draw of the system has to do: program, arrays, uniforms, draw.
        for (int i = 0; i < kQuadCount; ++i) {
            glUseProgram(program);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, &quads.positions[static_cast<size_t>(i) * 4]);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, quads.texCoords);
            glEnableVertexAttribArray(1);
            glUniformMatrix4fv(projection, 1, GL_FALSE, projectionValues);
            glUniformMatrix4fv(matrix, 1, GL_FALSE, identity);
            glUniform1i(sampler, 0);
            glUniform4f(color, 1.0f, 1.0f, 1.0f, 1.0f);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }
    BENCH_COUNT_INSTRUCTIONS(false);
    run.SetItemsProcessed(run.iterations() * kQuadCount);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &targetTexture);
    glDeleteProgram(program);
    // The state's mirror no longer matches what this loop bound.
    benchContext().resetState();
}
BENCHMARK(BM_TexturedQuadsRawGles)->Unit(benchmark::kMillisecond);

void BM_ReadBackLargeFramebuffer(benchmark::State& run) {
    BenchContext& bench = benchContext();
    auto framebuffer = bench.state->getTextureManager()->createFramebuffer(
        brelo::Vector(kReadSize, kReadSize), nullptr, 0, brelo::Color(255, 255, 255, 0), 0xFF000000U, false);
    framebuffer->clearWithRgba(0.2f, 0.4f, 0.6f, 1.0f);
    std::vector<uint8_t> pixels(static_cast<size_t>(kReadSize) * kReadSize * 4);
    for (auto _ : run) {
        framebuffer->readPixels(pixels.data(), static_cast<int64_t>(pixels.size()), false, nullptr, true);
        benchmark::DoNotOptimize(pixels.data());
    }
    run.SetBytesProcessed(run.iterations() * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_ReadBackLargeFramebuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

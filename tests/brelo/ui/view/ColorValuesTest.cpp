#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/image/Color.h"
#include "brelo/image/ColorShaderFunctions.h"
#include "brelo/image/HsbColor.h"
#include "brelo/image/HslColor.h"
#include "brelo/image/IntRgb.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

TEST(ColorValuesTest, TextFormsOfColoursAndHsbValues) {
    EXPECT_EQ("0xff8000ff (255, 128, 0, 255)", Color(255, 128, 0, 255).toString().toUtf8());
    EXPECT_EQ("0x00000000 (0, 0, 0, 0)", Color().toString().toUtf8());
    EXPECT_EQ("#FF8000", Color(255, 128, 0, 255).toHexString(true).toUtf8());
    EXPECT_EQ("0AABFF", Color(10, 171, 255, 0).toHexString(false).toUtf8());
    const HsbColor grey(Color(128, 128, 128, 255));
    EXPECT_EQ(-1, grey.hue);
    EXPECT_EQ(0u, grey.toString().toUtf8().rfind("H:65535 S:0 B:0.50196", 0));
}

TEST(ColorValuesTest, HsbConversionsAndThePackedForm) {
    struct Case {
        Color color;
        int hue;
    };
    for (const Case& c : {Case{Color(255, 0, 0, 255), 0}, Case{Color(255, 0, 1, 255), 0},
                          Case{Color(255, 0, 128, 255), 330}, Case{Color(0, 255, 0, 255), 120},
                          Case{Color(10, 20, 200, 255), 236}}) {
        EXPECT_EQ(c.hue, HsbColor(c.color).hue) << c.color.toString().toUtf8();
    }
    EXPECT_EQ(Color(255, 255, 255, 255), Color(HsbColor(-1, 0.0f, 1.0f, 1.0f)));
    EXPECT_EQ(Color(HsbColor(0, 1.0f, 1.0f, 1.0f)), Color(HsbColor(360, 1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(Color(0, 255, 0, 255), Color(HsbColor(120, 1.0f, 1.0f, 1.0f)));
    const HsbColor packed(-1, 0.5f, 1.0f, 0.3f);
    EXPECT_EQ(static_cast<int32_t>(0xFFFF3264u), packed.toInt());
    const HsbColor unpacked(static_cast<int32_t>(0xFFFF3264u));
    EXPECT_EQ(-1, unpacked.hue);
    EXPECT_FLOAT_EQ(0.5f, unpacked.saturation);
    EXPECT_FLOAT_EQ(1.0f, unpacked.brightness);
    EXPECT_FLOAT_EQ(1.0f, unpacked.alpha);
}

TEST(ColorValuesTest, HuesWrapIntoTheCircle) {
    EXPECT_EQ(Color(255, 255, 0, 255), Color::fromHue(60.0f));
    EXPECT_EQ(Color(255, 0, 0, 255), Color::fromHue(360.0f));
    EXPECT_EQ(Color::fromHue(270.0f), Color::fromHue(-90.0f));
    EXPECT_EQ(Color::fromHue(5.5f), Color::fromHue(725.5f));
    EXPECT_EQ(Color::fromHue(0.0f), Color::fromHue(720.0f));
}

TEST(ColorValuesTest, HslRoundTripsAndBlendHelpers) {
    const HslColor grey(Color(90, 90, 90, 255));
    EXPECT_TRUE(std::isnan(grey.hue));
    EXPECT_EQ(Color(90, 90, 90, 255), grey.toColor());
    EXPECT_FLOAT_EQ(0.0f, HslColor(Color(255, 0, 0, 255)).hue);
    for (const Color& c : {Color(255, 0, 0, 255), Color(12, 200, 99, 128), Color(250, 250, 3, 255)}) {
        EXPECT_EQ(c, HslColor(c).toColor());
    }
    IntRgb flat(10, 10, 10);
    flat.setSaturation(100.0f);
    EXPECT_EQ(IntRgb(0, 0, 0), flat);
    IntRgb warm(200, 100, 50);
    warm.setSaturation(100.0f);
    EXPECT_EQ(IntRgb(100, 33, 0), warm);
    for (float lum : {0.0f, 30.0f, 128.0f, 250.0f, 255.0f}) {
        IntRgb c(250, 20, 130);
        c.setLuminosity(lum);
        for (int32_t v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 255);
        }
    }
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
    IntRgb(255, 0, 0).toHsl(h, s, l);
    EXPECT_EQ(IntRgb(255, 0, 0), IntRgb::fromHsl(h, s, l));
}

// The CPU forms of the shader functions, from their definitions.
float cpuRgbToSrgb(float x) {
    return std::clamp(x >= 0.04045f ? std::pow((x + 0.055f) / 1.055f, 2.4f) : x / 12.92f, 0.0f, 1.0f);
}

float cpuLabF(float x) {
    const float d = 6.0f / 29.0f;
    return x > d * d * d ? std::cbrt(x) : x / (3.0f * d * d) + 2.0f * d / 3.0f;
}

void cpuRgbToLab(const float rgb[3], float lab[3]) {
    const float r = cpuRgbToSrgb(rgb[0]);
    const float g = cpuRgbToSrgb(rgb[1]);
    const float b = cpuRgbToSrgb(rgb[2]);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.9505f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.0890f;
    lab[0] = 116.0f * cpuLabF(y) - 16.0f;
    lab[1] = 500.0f * (cpuLabF(x) - cpuLabF(y));
    lab[2] = 200.0f * (cpuLabF(y) - cpuLabF(z));
}

GLuint compileShader(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        ADD_FAILURE() << log;
    }
    return shader;
}

TEST(ColorShaderFunctionsTest, TheGlslConvertsColoursAsTheCpuFormulasDo) {
    GlTestContext::makeCurrent();
    std::ostringstream fragment;
    fragment << "precision highp float;\nuniform vec4 u_color;\nuniform int u_mode;\n";
    writeSrgbShaderFunctions(fragment);
    writeCieLabShaderFunctions(fragment);
    // Mode 0: linear values; 1: CIE L*a*b* scaled into 0..1; 2: the round trip back.
    fragment << "void main() {\n"
                "  vec4 lab = rgbToCieLab(u_color);\n"
                "  if (u_mode == 0) { gl_FragColor = rgbToSrgb(u_color); }\n"
                "  else if (u_mode == 1) { gl_FragColor = vec4(lab.x / 100.0, (lab.y + 128.0) / 255.0,\n"
                "      (lab.z + 128.0) / 255.0, 1.0); }\n"
                "  else { gl_FragColor = cieLabToRgb(lab); }\n"
                "}\n";
    const std::string vertex = "attribute vec2 a_position;\nvoid main() { gl_Position = vec4(a_position, 0.0, 1.0); }\n";
    const GLuint program = glCreateProgram();
    const GLuint vs = compileShader(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment.str());
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_TRUE(linked);
    glUseProgram(program);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, GlTestContext::kPbufferSize, GlTestContext::kPbufferSize);
    glDisable(GL_BLEND);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);

    const float colours[][3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 0.75f},
                                {0.04f, 0.05f, 0.9f}, {0.9f, 0.6f, 0.1f}, {0.2f, 0.8f, 0.3f}};
    for (const auto& c : colours) {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << "," << c[2]);
        float lab[3];
        cpuRgbToLab(c, lab);
        const float expected[3][3] = {
            {cpuRgbToSrgb(c[0]), cpuRgbToSrgb(c[1]), cpuRgbToSrgb(c[2])},
            {lab[0] / 100.0f, (lab[1] + 128.0f) / 255.0f, (lab[2] + 128.0f) / 255.0f},
            {c[0], c[1], c[2]},
        };
        for (int mode = 0; mode < 3; ++mode) {
            glUniform4f(glGetUniformLocation(program, "u_color"), c[0], c[1], c[2], 1.0f);
            glUniform1i(glGetUniformLocation(program, "u_mode"), mode);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            const std::vector<uint8_t> pixel = readBoundPixels(5, 5, 1, 1);
            for (int k = 0; k < 3; ++k) {
                const float want = std::clamp(expected[mode][k], 0.0f, 1.0f) * 255.0f;
                EXPECT_NEAR(want, pixel[static_cast<size_t>(k)], 1.0f) << "mode " << mode << " channel " << k;
            }
        }
    }
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}

}  // namespace
}  // namespace brelo::test

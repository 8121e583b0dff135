#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <functional>
#include <memory>
#include <vector>

#include "brelo/geometry/Matrix4.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/ProjectionMatrixStack.h"
#include "brelo/geometry/ProjectionMatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/ClippingScope.h"
#include "brelo/gl/CorrectVertexScope.h"
#include "brelo/gl/LineWidthScope.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/TextureUnitScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/ViewPortScope.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "tests/brelo/gl/TestShaders.h"
#include "tests/support/GlPixelCheck.h"

namespace brelo::test {
namespace {

// Everything a scope may touch, read from GL itself and from the mirror's stacks.
struct GlSnapshot {
    std::vector<GLint> integers;
    std::vector<GLfloat> floats;
    Matrix modelView;
    Matrix4 projection;
    int32_t correctionMode = 0;
    size_t clipDepth = 0;

    bool operator==(const GlSnapshot& other) const {
        return integers == other.integers && floats == other.floats && modelView == other.modelView &&
               std::equal(projection.m, projection.m + 16, other.projection.m) &&
               correctionMode == other.correctionMode && clipDepth == other.clipDepth;
    }
};

GlSnapshot takeSnapshot(GlState* state, GLint program, GLint colorLocation) {
    GlSnapshot s;
    const GLenum integerNames[] = {GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA, GL_BLEND_SRC_RGB,
                                   GL_BLEND_DST_RGB,      GL_BLEND_SRC_ALPHA,      GL_BLEND_DST_ALPHA,
                                   GL_ACTIVE_TEXTURE,     GL_CURRENT_PROGRAM,      GL_FRAMEBUFFER_BINDING};
    for (GLenum name : integerNames) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        s.integers.push_back(value);
    }
    s.integers.push_back(glIsEnabled(GL_BLEND));
    s.integers.push_back(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    s.integers.insert(s.integers.end(), box, box + 4);
    s.integers.insert(s.integers.end(), viewport, viewport + 4);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (int unit = 0; unit < 4; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        s.integers.push_back(bound);
    }
    glActiveTexture(static_cast<GLenum>(active));
    for (GLuint index = 0; index < 2; ++index) {
        GLint enabled = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        s.integers.push_back(enabled);
    }
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    s.floats.push_back(width);
    GLfloat color[4] = {};
    glGetUniformfv(static_cast<GLuint>(program), colorLocation, color);
    s.floats.insert(s.floats.end(), color, color + 4);
    s.modelView = state->getMatrixStack()->current;
    s.projection = state->getProjectionMatrixStack()->current;
    s.correctionMode = state->getVertexCorrectionMode();
    s.clipDepth = state->getClipDepth();
    return s;
}

class GlStateScopeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glGenTextures(3, textures);
        shader = std::make_unique<SolidColorTestShader>(ShaderId::fromValue(TestShaderManager::kSolidKind));
        other = std::make_unique<SolidColorTestShader>(ShaderId::fromValue(TestShaderManager::kSolidKind | 0x400));
        // Built up front, so that uniform locations exist before any scope opens.
        other->useProgram();
        shader->useProgram();
    }

    void TearDown() override {
        shader.reset();
        other.reset();
        glDeleteTextures(3, textures);
        GlTest::TearDown();
    }

public:
    GlSnapshot snapshot() {
        return takeSnapshot(state, static_cast<GLint>(shader->getProgram()), shader->getUniformLocation(0));
    }

    GLuint textures[3] = {};
    std::unique_ptr<SolidColorTestShader> shader;
    std::unique_ptr<SolidColorTestShader> other;
};

struct ScopeCase {
    const char* name;
    // Opens the scope, checks that it changed its state, and closes it.
    std::function<void(GlStateScopeTest&)> run;
};

GLint integerOf(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(GlStateScopeTest, EveryScopeRestoresExactlyWhatItChanged) {
    // Outer state that differs from GL's defaults, so a scope resetting to defaults shows.
    BlendScope outerBlend(BlendConfiguration::createForType(2));
    ViewPortScope outerViewport(Rectangle(0.0f, 0.0f, 48.0f, 40.0f));
    ClippingScope outerClip(Rectangle(4.0f, 6.0f, 20.0f, 10.0f));
    LineWidthScope outerWidth(1.0f, true);
    TextureUnitScope outerTexture(textures[0], 1);
    ShaderScope outerShader(shader.get());
    UniformVariablesScope outerUniforms(UniformVariableMap{{shader->getUniformLocation(0), Color(10, 20, 30, 40)}});

    const std::vector<ScopeCase> cases = {
        {"blend preset", [](GlStateScopeTest&) {
             BlendScope scope(BlendConfiguration::createForType(4));
             EXPECT_EQ(GL_FUNC_REVERSE_SUBTRACT, integerOf(GL_BLEND_EQUATION_RGB));
             EXPECT_EQ(GL_ZERO, integerOf(GL_BLEND_SRC_RGB));
         }},
        {"blend off", [](GlStateScopeTest&) {
             BlendScope scope(BlendConfiguration{});
             EXPECT_FALSE(glIsEnabled(GL_BLEND));
         }},
        {"blend separate equations", [](GlStateScopeTest&) {
             BlendScope scope(BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kEquationMax,
                                                 1, 5, 1, 1));
             EXPECT_EQ(GL_MAX_EXT, integerOf(GL_BLEND_EQUATION_ALPHA));
         }},
        {"clip", [](GlStateScopeTest& t) {
             ClippingScope scope(Rectangle(8.0f, 8.0f, 4.0f, 4.0f));
             GLint box[4] = {};
             glGetIntegerv(GL_SCISSOR_BOX, box);
             // Flipped against the 40-pixel viewport and cut by the outer clip.
             EXPECT_EQ(8, box[0]);
             EXPECT_EQ(40 - 12, box[1]);
             EXPECT_EQ(4, box[2]);
             EXPECT_EQ(2u, t.state->getClipDepth());
         }},
        {"clip suspended", [](GlStateScopeTest&) {
             ClippingScope scope;
             EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
         }},
        {"clip unbounded rectangle pushes nothing", [](GlStateScopeTest& t) {
             ClippingScope scope(Rectangle::infinite());
             EXPECT_EQ(1u, t.state->getClipDepth());
         }},
        {"clip refused under rotation", [](GlStateScopeTest& t) {
             MatrixStackScope matrixScope;
             t.state->getMatrixStack()->rotate(30.0f);
             ClippingScope scope(Rectangle(0.0f, 0.0f, 2.0f, 2.0f));
             EXPECT_EQ(1u, t.state->getClipDepth());
             EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
         }},
        {"line width in points", [](GlStateScopeTest& t) {
             t.state->setScreenScale(1.5f);
             {
                 LineWidthScope scope(2.0f, false);
                 EXPECT_EQ(3.0f, t.state->getCurrentLineWidth());
                 EXPECT_TRUE(t.state->getIsThickLine());
             }
             t.state->setScreenScale(1.0f);
         }},
        {"texture on another unit", [](GlStateScopeTest& t) {
             TextureUnitScope scope(t.textures[1], 3);
             EXPECT_EQ(GL_TEXTURE3, integerOf(GL_ACTIVE_TEXTURE));
             EXPECT_EQ(static_cast<GLint>(t.textures[1]), integerOf(GL_TEXTURE_BINDING_2D));
         }},
        {"texture replacing the outer one", [](GlStateScopeTest& t) {
             TextureUnitScope scope(t.textures[2], 1);
             EXPECT_EQ(static_cast<GLint>(t.textures[2]), integerOf(GL_TEXTURE_BINDING_2D));
         }},
        {"unit only", [](GlStateScopeTest&) {
             TextureUnitScope scope(0u, 3);
             EXPECT_EQ(GL_TEXTURE3, integerOf(GL_ACTIVE_TEXTURE));
         }},
        {"unit never applied", [](GlStateScopeTest&) { TextureUnitScope scope(2); }},
        {"viewport", [](GlStateScopeTest&) {
             ViewPortScope scope(Vector(2.0f, 3.0f), Vector(10.0f, -5.0f));
             GLint viewport[4] = {};
             glGetIntegerv(GL_VIEWPORT, viewport);
             EXPECT_EQ(2, viewport[0]);
             EXPECT_EQ(-2, viewport[1]);
             EXPECT_EQ(5, viewport[3]);
         }},
        {"correction mode", [](GlStateScopeTest& t) {
             CorrectVertexScope outer(2);
             {
                 CorrectVertexScope inner(1);
                 EXPECT_EQ(1, t.state->getVertexCorrectionMode());
             }
             EXPECT_EQ(2, t.state->getVertexCorrectionMode());
         }},
        {"model-view matrix", [](GlStateScopeTest& t) {
             MatrixStackScope scope;
             t.state->getMatrixStack()->translate(5.0f, 6.0f);
             EXPECT_EQ(5.0f, t.state->getMatrixStack()->current.m02);
         }},
        {"projection matrix", [](GlStateScopeTest& t) {
             ProjectionMatrixStackScope scope;
             Matrix4 m;
             m.translate(1.0f, 2.0f, 3.0f);
             t.state->getProjectionMatrixStack()->setMatrix(m);
             EXPECT_FALSE(t.state->getProjectionMatrixStack()->current.isIdentity());
         }},
        {"shader and its uniforms", [](GlStateScopeTest& t) {
             ShaderScope scope(t.other.get());
             UniformVariablesScope uniforms(
                 UniformVariableMap{{t.other->getUniformLocation(0), Color(255, 255, 255, 255)}});
             EXPECT_EQ(static_cast<GLint>(t.other->getProgram()), integerOf(GL_CURRENT_PROGRAM));
         }},
    };

    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GlSnapshot before = snapshot();
        c.run(*this);
        EXPECT_TRUE(before == snapshot());
        EXPECT_NO_THROW(state->checkError());
    }
}

// Vertex arrays are the one exception to restoring at the scope's end: switching an array off and on
// between two draws costs the renderer a new validation each time, so an array stays on until a
// draw whose list does not name it, or until the state ends. No draw reads an array it does not name.
TEST_F(GlStateScopeTest, VertexArraysStayOnUntilADrawThatDoesNotNameThem) {
    auto enabled = [](GLuint index) {
        GLint value = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        return value;
    };
    const Vector line[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    auto shaderScope = std::make_unique<ShaderScope>(shader.get());
    {
        std::vector<VertexAttribute> attributes;
        Shader::addVertexAttribute(1, line, attributes, true);
        VertexAttributeScope scope(std::move(attributes));
        state->drawArrays(GlState::kModePoints, 2);
        EXPECT_EQ(1, enabled(1));
    }
    EXPECT_EQ(1, enabled(1));
    EXPECT_EQ(0b10u, state->getEnabledAttributeArrays());
    {
        // Nested lists: the outer one is set again by the next draw after the inner one ends.
        std::vector<VertexAttribute> outer;
        Shader::addVertexAttribute(0, line, outer, true);
        VertexAttributeScope outerScope(std::move(outer));
        state->drawArrays(GlState::kModePoints, 2);
        EXPECT_EQ(1, enabled(0));
        EXPECT_EQ(0, enabled(1));
        {
            std::vector<VertexAttribute> inner;
            Shader::addVertexAttribute(0, line, inner, true);
            Shader::addVertexAttribute(1, line, inner);
            VertexAttributeScope innerScope(std::move(inner));
            state->drawArrays(GlState::kModePoints, 2);
            EXPECT_EQ(1, enabled(0));
            EXPECT_EQ(1, enabled(1));
        }
        state->drawArrays(GlState::kModePoints, 2);
        EXPECT_EQ(1, enabled(0));
        EXPECT_EQ(0, enabled(1));
    }
    EXPECT_NO_THROW(state->checkError());
    shaderScope.reset();
    // The next state on this context starts from arrays all off, as its mirror assumes.
    GlState::destroyInstance();
    EXPECT_EQ(0, enabled(0));
    EXPECT_EQ(0, enabled(1));
    state = bindTestGlState(false);
}

// Shader scopes skip glUseProgram for the program already in use; a program created after the one in
// use was deleted (GL may hand out the same name again) must still be made current.
TEST_F(GlStateScopeTest, AProgramCreatedAfterTheCurrentOneWasDeletedIsMadeCurrent) {
    const Rectangle viewport = state->getViewport();
    const Vector cover[4] = {
        {0.0f, 0.0f}, {viewport.width, 0.0f}, {0.0f, viewport.height}, {viewport.width, viewport.height}};
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto first = std::make_unique<SolidColorTestShader>(ShaderId::fromValue(TestShaderManager::kSolidKind | 0x800));
    first->draw(GlState::kModeTriangleStrip, cover, 4, Color(255, 0, 0, 255));
    first->draw(GlState::kModeTriangleStrip, cover, 4, Color(0, 0, 255, 255));
    EXPECT_EQ(static_cast<GLint>(first->getProgram()), integerOf(GL_CURRENT_PROGRAM));
    EXPECT_EQ(readBoundPixels(1, 1, 1, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
    first.reset();

    SolidColorTestShader second(ShaderId::fromValue(TestShaderManager::kSolidKind | 0xC00));
    second.fragmentSource =
        "#version 100\n"
        "precision mediump float;\n"
        "uniform vec4 u_baseColor;\n"
        "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) + 0.0 * u_baseColor; }\n";
    second.draw(GlState::kModeTriangleStrip, cover, 4, Color(255, 0, 0, 255));
    EXPECT_EQ(static_cast<GLint>(second.getProgram()), integerOf(GL_CURRENT_PROGRAM));
    EXPECT_EQ(readBoundPixels(1, 1, 1, 1), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_NO_THROW(state->checkError());
}

TEST_F(GlStateScopeTest, BlendTransitionsSkipNothingThatChanged) {
    // Normal blending over the default sets equation and factors even where they match.
    glBlendFuncSeparate(GL_ZERO, GL_ZERO, GL_ZERO, GL_ZERO);
    BlendScope none(BlendConfiguration{});
    {
        BlendScope normal(BlendConfiguration::createForType(3));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(GL_ONE, integerOf(GL_BLEND_SRC_RGB));
        EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, integerOf(GL_BLEND_DST_ALPHA));
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GlStateScopeTest, BlendConfigurationForms) {
    const BlendConfiguration three(BlendConfiguration::kEquationAdd, 4, 5);
    EXPECT_EQ(4, three.sourceAlpha);
    EXPECT_EQ(5, three.destinationAlpha);
    EXPECT_TRUE(BlendConfiguration().isNoBlending());
    // The alpha equation does not decide whether blending is off.
    EXPECT_TRUE(BlendConfiguration(0, 4, 1, 0, 1, 0).isNoBlending());
    EXPECT_TRUE(BlendConfiguration::createForType(7) == BlendConfiguration::createForType(0));
    const BlendConfiguration erase = BlendConfiguration::createForType(4);
    EXPECT_EQ(BlendConfiguration::kEquationReverseSubtract, erase.equationAlpha);
    EXPECT_EQ(BlendConfiguration::kFactorOne, erase.destinationRgb);
}

TEST_F(GlStateScopeTest, ViewportPushOfTheSameRectangleKeepsGlUntouched) {
    ViewPortScope outer(Rectangle(0.0f, 0.0f, 32.0f, 32.0f));
    // Changing GL behind the mirror shows whether the push or pop issued a call.
    glViewport(1, 1, 2, 2);
    {
        ViewPortScope same(Rectangle(0.0f, 0.0f, 32.0f, 32.0f));
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(2, viewport[2]);
    }
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(2, viewport[2]);
}

TEST_F(GlStateScopeTest, SecondUniformSetReplacesTheFirstAndTheScopeRestoresTheOuterValues) {
    const GLint location = shader->getUniformLocation(0);
    ShaderScope outer(shader.get());
    UniformVariablesScope outerValues(UniformVariableMap{{location, Color(0, 0, 255, 255)}});
    {
        ShaderScope inner(shader.get());
        UniformVariablesScope first(UniformVariableMap{{location, Color(255, 0, 0, 255)}});
        UniformVariablesScope second(UniformVariableMap{{location, Color(0, 255, 0, 255)}});
        GLfloat color[4] = {};
        glGetUniformfv(shader->getProgram(), location, color);
        EXPECT_EQ(0.0f, color[0]);
        EXPECT_EQ(1.0f, color[1]);
    }
    GLfloat color[4] = {};
    glGetUniformfv(shader->getProgram(), location, color);
    EXPECT_EQ(0.0f, color[0]);
    EXPECT_EQ(1.0f, color[2]);
}

}  // namespace
}  // namespace brelo::test

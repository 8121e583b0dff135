#include <cmath>
#include <string>
#include <vector>

#include "brelo/gl/Shader.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/ShaderSnippets.h"
#include "brelo/gl/shader/VertexFormatSource.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

constexpr float kSnippetPi = 3.14159265f;

// Writes atanLikeC(u_y, u_x) mapped from [-pi, pi] to the red byte.
class AtanProbeShader : public Shader {
public:
    AtanProbeShader() : Shader(ShaderId::fromValue(1002)) {}

    bool loadShader() override {
        const std::string fragment = std::string("#version 100\nprecision highp float;\nuniform float u_y;\n") +
                                     "uniform float u_x;\n" + ShaderSnippets::getAtanLikeCSource() +
                                     "void main() {\n  float v = atanLikeC(u_y, u_x);\n"
                                     "  gl_FragColor = vec4(v / 6.2831853 + 0.5, 0.0, 0.0, 1.0);\n}\n";
        return buildProgram(VertexFormatSource::buildVertexSource({}, false), fragment, {"a_position"},
                            {"u_y", "u_x"});
    }
    std::string getShaderName() const override { return "AtanProbeShader"; }
};

class ShaderSnippetsTest : public DrawingShaderTest {};

TEST_F(ShaderSnippetsTest, AtanLikeCIsAtanWithTheAxisGivenBySignAlone) {
    ViewPortScope viewport(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    const std::vector<Vector> area = quad(0.0f, 0.0f, 1.0f, 1.0f);
    AtanProbeShader shader;
    struct Case {
        float y;
        float x;
        float expected;
    };
    const Case cases[] = {{1, 0, kSnippetPi / 2}, {-1, 0, -kSnippetPi / 2}, {0, 0, 0},
                          {1, 1, kSnippetPi / 4}, {0, -1, kSnippetPi},      {-2, 3, std::atan2(-2.0f, 3.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "atanLikeC(" << c.y << ", " << c.x << ")");
        ShaderScope scope(&shader);
        std::vector<VertexAttribute> attributes;
        Shader::addVertexAttribute(0, area.data(), attributes, true);
        VertexAttributeScope attributeScope(std::move(attributes));
        UniformVariableMap uniforms;
        shader.setProjectionUniform(uniforms);
        shader.setMatrixUniform(uniforms);
        shader.setUniformFloat(0, c.y, uniforms);
        shader.setUniformFloat(1, c.x, uniforms);
        UniformVariablesScope uniformScope(std::move(uniforms));
        state->drawArrays(GlState::kModeTriangleStrip, 4);
        const float red = readBoundPixels(0, 0, 1, 1)[0];
        EXPECT_NEAR(red, std::clamp(c.expected / (2.0f * kSnippetPi) + 0.5f, 0.0f, 1.0f) * 255.0f, 1.0f);
    }
}

}  // namespace
}  // namespace brelo::test

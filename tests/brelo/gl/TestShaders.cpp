#include "tests/brelo/gl/TestShaders.h"

#include <GLES2/gl2.h>

#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"

namespace brelo::test {

namespace {

const char* const kSolidVertex =
    "#version 100\n"
    "attribute vec2 a_position;\n"
    "uniform mat4 u_projection;\n"
    "uniform mat4 u_matrix;\n"
    "void main() { gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0); }\n";
const char* const kSolidFragment =
    "#version 100\n"
    "precision mediump float;\n"
    "uniform vec4 u_baseColor;\n"
    "void main() { gl_FragColor = u_baseColor; }\n";
const char* const kTexturedVertex =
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
const char* const kTexturedFragment =
    "#version 100\n"
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n";

}  // namespace

SolidColorTestShader::SolidColorTestShader(const ShaderId& id)
    : Shader(id), vertexSource(kSolidVertex), fragmentSource(kSolidFragment) {}

bool SolidColorTestShader::loadShader() {
    ++loadCount;
    if (failLoadWithoutThrow) {
        return false;
    }
    const uint32_t vertex = compileShader(GL_VERTEX_SHADER, vertexSource.c_str());
    const uint32_t fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource.c_str());
    bindAttribLocations({"a_position"});
    if (!linkProgram(vertex, fragment)) {
        return false;
    }
    addUniformLocation("u_baseColor");
    return true;
}

void SolidColorTestShader::draw(int32_t mode, const Vector* positions, int32_t count, const Color& color) {
    ShaderScope scope(this);
    std::vector<VertexAttribute> attributes;
    addVertexAttribute(0, positions, attributes, true);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariableMap uniforms;
    setProjectionUniform(uniforms);
    setMatrixUniform(uniforms);
    setUniformColor(kBaseColor, color, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

TexturedTestShader::TexturedTestShader(const ShaderId& id) : Shader(id) {}

bool TexturedTestShader::loadShader() {
    const uint32_t vertex = compileShader(GL_VERTEX_SHADER, kTexturedVertex);
    const uint32_t fragment = compileShader(GL_FRAGMENT_SHADER, kTexturedFragment);
    bindAttribLocations({"a_position", "a_texCoord"});
    if (!linkProgram(vertex, fragment)) {
        return false;
    }
    addUniformLocation("u_texture");
    return true;
}

void TexturedTestShader::draw(int32_t mode, const Vector* positions, const Vector* texCoords, int32_t count) {
    ShaderScope scope(this);
    std::vector<VertexAttribute> attributes;
    addVertexAttribute(0, positions, attributes, true);
    addVertexAttribute(1, texCoords, attributes);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariableMap uniforms;
    setProjectionUniform(uniforms);
    setMatrixUniform(uniforms);
    setUniformTexture(0, 0, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

std::unique_ptr<Shader> TestShaderManager::makeShader(const ShaderId& id) {
    ++createdCount;
    if (id.getKind() == kSolidKind) {
        return std::make_unique<SolidColorTestShader>(id);
    }
    if (id.getKind() == kTexturedKind) {
        return std::make_unique<TexturedTestShader>(id);
    }
    return ShaderManager::makeShader(id);
}

}  // namespace brelo::test

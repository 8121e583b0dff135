#include "brelo/gl/Shader.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/ProjectionMatrixStack.h"
#include "brelo/gl/GlState.h"

namespace brelo {

namespace {

std::string readInfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return {};
    }
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    if (isProgram) {
        glGetProgramInfoLog(object, length, &written, log.data());
    } else {
        glGetShaderInfoLog(object, length, &written, log.data());
    }
    log.resize(static_cast<size_t>(std::max<GLsizei>(0, std::min<GLsizei>(written, length))));
    return log;
}

void putUniform(int32_t location, UniformValue value, UniformVariableMap& map) {
    map.try_emplace(location, std::move(value));
}

}  // namespace

Shader::Shader(const ShaderId& id) : program(glCreateProgram()), shaderId(id) {}

Shader::Shader(int32_t type) : Shader(ShaderId(type)) {}

Shader::~Shader() {
    if (GlState::hasInstance()) {
        GlState::getInstance()->forgetProgram(program);
    }
    glDeleteProgram(program);
}

ShaderId Shader::getShaderId() const { return shaderId; }

void Shader::setShaderId(const ShaderId& id) { shaderId = id; }

void Shader::clearLinkState() {
    attributeCount = 0;
    matrixLocation = -1;
    projectionLocation = -1;
    perspectiveLocation = -1;
    isLinked = false;
    isLoaded = false;
}

void Shader::resetProgram() {
    if (GlState::hasInstance()) {
        GlState::getInstance()->forgetProgram(program);
    }
    glDeleteProgram(program);
    program = 0;
    clearLinkState();
    program = glCreateProgram();
    uniformLocations.clear();
}

void Shader::useProgram() {
    if (!isLoaded) {
        clearLinkState();
        isLoaded = loadShader();
        if (!isLoaded) {
            resetProgram();
        }
    }
    GlState::getInstance()->useProgram(program);
}

uint32_t Shader::compileShader(uint32_t type, const char* source) {
    glFlush();
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        return shader;
    }
    const std::string log = readInfoLog(shader, false);
    glDeleteShader(shader);
    char stage[16];
    std::snprintf(stage, sizeof(stage), "%x", type);
    String message = String(U"Shader Compiling Error(0x") + String(stage) + U", ";
    if (!log.empty()) {
        message += String::fromUtf8Text(log) + U", ";
    }
    message += U"0x" + getShaderId().toString() + U")";
    throw Exception(kShaderErrorCode, message);
}

bool Shader::buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                          const std::vector<const char*>& attributes, const std::vector<const char*>& uniforms) {
    const uint32_t vertex = compileShader(GL_VERTEX_SHADER, vertexSource.c_str());
    if (vertex == 0) {
        return false;
    }
    const uint32_t fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource.c_str());
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    bindAttribLocations(attributes);
    if (!linkProgram(vertex, fragment)) {
        return false;
    }
    addUniformLocations(uniforms);
    return true;
}

bool Shader::linkProgram(uint32_t vertexShader, uint32_t fragmentShader) {
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        isLinked = true;
        matrixLocation = glGetUniformLocation(program, "u_matrix");
        projectionLocation = glGetUniformLocation(program, "u_projection");
        perspectiveLocation = glGetUniformLocation(program, "u_perspective");
        return true;
    }
    const std::string log = readInfoLog(program, true);
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    resetProgram();
    String message = U"Shader Linking Error(";
    if (!log.empty()) {
        message += String::fromUtf8Text(log) + U", ";
    }
    message += U"0x" + getShaderId().toString() + U")";
    throw Exception(kShaderErrorCode, message);
}

void Shader::bindAttribLocation(const char* name) {
    glBindAttribLocation(program, static_cast<GLuint>(attributeCount), name);
    ++attributeCount;
}

void Shader::bindAttribLocations(const std::vector<const char*>& names) {
    for (const char* name : names) {
        bindAttribLocation(name);
    }
}

int32_t Shader::addUniformLocation(const char* name) {
    const int32_t location = glGetUniformLocation(program, name);
    uniformLocations.push_back(location);
    return location;
}

void Shader::addUniformLocations(const std::vector<const char*>& names) {
    for (const char* name : names) {
        addUniformLocation(name);
    }
}

int32_t Shader::setUniformLocation(int32_t index, const char* name) {
    if (uniformLocations.size() < static_cast<size_t>(index) + 1) {
        uniformLocations.resize(static_cast<size_t>(index) + 1, -1);
    }
    const int32_t location = glGetUniformLocation(program, name);
    uniformLocations[index] = location;
    return location;
}

namespace {
// Draws use up to four arrays; one allocation for the list instead of one per array.
constexpr size_t kUsualAttributeCount = 4;

void reserveAttributes(std::vector<VertexAttribute>& list) {
    if (list.capacity() == 0) {
        list.reserve(kUsualAttributeCount);
    }
}
}  // namespace

void Shader::addVertexAttribute(int32_t location, const float* array, std::vector<VertexAttribute>& list) {
    reserveAttributes(list);
    list.push_back({location, 1, GlState::kTypeFloat, false, 0, array, false});
}

void Shader::addVertexAttribute(int32_t location, const Vector* array, std::vector<VertexAttribute>& list,
                                bool isPosition) {
    reserveAttributes(list);
    list.push_back({location, 2, GlState::kTypeFloat, false, 0, array, isPosition});
}

void Shader::addVertexAttribute(int32_t location, const Vector3* array, std::vector<VertexAttribute>& list) {
    reserveAttributes(list);
    list.push_back({location, 3, GlState::kTypeFloat, false, 0, array, false});
}

void Shader::addVertexAttribute(int32_t location, const Vector4* array, std::vector<VertexAttribute>& list) {
    reserveAttributes(list);
    list.push_back({location, 4, GlState::kTypeFloat, false, 0, array, false});
}

void Shader::addVertexAttribute(int32_t location, const Color* array, std::vector<VertexAttribute>& list) {
    reserveAttributes(list);
    list.push_back({location, 4, GlState::kTypeUnsignedByte, false, 0, array, false});
}

void Shader::setUniformFloat(int32_t index, float value, UniformVariableMap& map) const {
    putUniform(uniformLocations[index], value, map);
}

void Shader::setUniformInt(int32_t index, int32_t value, UniformVariableMap& map) const {
    putUniform(uniformLocations[index], value, map);
}

void Shader::setUniformTexture(int32_t index, int32_t textureUnit, UniformVariableMap& map) const {
    putUniform(uniformLocations[index], textureUnit, map);
}

void Shader::setUniformVector(int32_t index, const Vector& value, UniformVariableMap& map) const {
    putUniform(uniformLocations[index], value, map);
}

void Shader::setUniformVector3(int32_t index, const Vector3& value, UniformVariableMap& map) const {
    putUniform(uniformLocations[index], value, map);
}

void Shader::setUniformVector4(int32_t index, const Vector4& value, UniformVariableMap& map) const {
    putUniform(uniformLocations[index], value, map);
}

void Shader::setUniformColor(int32_t index, const Color& value, UniformVariableMap& map) const {
    putUniform(uniformLocations[index], value, map);
}

void Shader::setUniformFloatArray(int32_t index, const std::vector<float>& value, UniformVariableMap& map) const {
    putUniform(uniformLocations[index], value, map);
}

void Shader::setUniformVectorArray(int32_t index, const std::vector<Vector>& value, UniformVariableMap& map) const {
    putUniform(uniformLocations[index], value, map);
}

void Shader::setUniformMatrixAtLocation(int32_t location, const Matrix& value, UniformVariableMap& map) {
    putUniform(location, value, map);
}

void Shader::setUniformMatrix4AtLocation(int32_t location, const Matrix4& value, UniformVariableMap& map) {
    putUniform(location, value, map);
}

void Shader::setMatrixUniform(UniformVariableMap& map) const {
    setUniformMatrixAtLocation(matrixLocation, GlState::getInstance()->getMatrixStack()->current, map);
}

void Shader::setProjectionUniform(UniformVariableMap& map) const {
    setUniformMatrixAtLocation(projectionLocation, GlState::getInstance()->getViewportProjection(), map);
}

void Shader::setPerspectiveUniform(UniformVariableMap& map) const {
    setUniformMatrix4AtLocation(perspectiveLocation, GlState::getInstance()->getProjectionMatrixStack()->current,
                                map);
}

}  // namespace brelo

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/gl/ShaderId.h"
#include "brelo/gl/UniformValue.h"
#include "brelo/gl/VertexAttribute.h"

namespace brelo {

// One GLSL program. Its sources are written and compiled the first time it is made
// current, so creating shader objects costs no compile; uniform locations are read once
// after the link into an index table that the draw operations address.
class Shader {
public:
    static constexpr uint64_t kShaderErrorCode = 0x0001001000000000ULL;
    static constexpr uint32_t kVertexStage = 0x8B31;
    static constexpr uint32_t kFragmentStage = 0x8B30;

    explicit Shader(const ShaderId& id);
    explicit Shader(int32_t type);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Writes both sources, compiles, binds the attribute names, links and reads the
    // uniform locations.
    virtual bool loadShader() = 0;
    virtual ~Shader();
    virtual ShaderId getShaderId() const;
    // Neither resets nor reloads the program.
    virtual void setShaderId(const ShaderId& id);
    virtual std::string getShaderName() const = 0;

    // Loads on first use; a failed load leaves a fresh empty program bound.
    void useProgram();
    void resetProgram();

    uint32_t getProgram() const { return program; }
    bool getIsLinked() const { return isLinked; }
    bool getIsLoaded() const { return isLoaded; }
    int32_t getMatrixLocation() const { return matrixLocation; }
    int32_t getProjectionLocation() const { return projectionLocation; }
    int32_t getPerspectiveLocation() const { return perspectiveLocation; }
    int32_t getUniformLocation(int32_t index) const { return uniformLocations[index]; }
    size_t getUniformLocationCount() const { return uniformLocations.size(); }

    static void addVertexAttribute(int32_t location, const float* array, std::vector<VertexAttribute>& list);
    static void addVertexAttribute(int32_t location, const Vector* array, std::vector<VertexAttribute>& list,
                                   bool isPosition = false);
    static void addVertexAttribute(int32_t location, const Vector3* array, std::vector<VertexAttribute>& list);
    static void addVertexAttribute(int32_t location, const Vector4* array, std::vector<VertexAttribute>& list);
    static void addVertexAttribute(int32_t location, const Color* array, std::vector<VertexAttribute>& list);

    // The first value put in for a location wins.
    void setUniformFloat(int32_t index, float value, UniformVariableMap& map) const;
    void setUniformInt(int32_t index, int32_t value, UniformVariableMap& map) const;
    void setUniformTexture(int32_t index, int32_t textureUnit, UniformVariableMap& map) const;
    void setUniformVector(int32_t index, const Vector& value, UniformVariableMap& map) const;
    void setUniformVector3(int32_t index, const Vector3& value, UniformVariableMap& map) const;
    void setUniformVector4(int32_t index, const Vector4& value, UniformVariableMap& map) const;
    void setUniformColor(int32_t index, const Color& value, UniformVariableMap& map) const;
    void setUniformFloatArray(int32_t index, const std::vector<float>& value, UniformVariableMap& map) const;
    void setUniformVectorArray(int32_t index, const std::vector<Vector>& value, UniformVariableMap& map) const;
    static void setUniformMatrixAtLocation(int32_t location, const Matrix& value, UniformVariableMap& map);
    static void setUniformMatrix4AtLocation(int32_t location, const Matrix4& value, UniformVariableMap& map);
    void setMatrixUniform(UniformVariableMap& map) const;
    void setProjectionUniform(UniformVariableMap& map) const;
    void setPerspectiveUniform(UniformVariableMap& map) const;

protected:
    // 0 when GL cannot create a shader object; throws with the info log when the source
    // does not compile.
    uint32_t compileShader(uint32_t type, const char* source);
    bool linkProgram(uint32_t vertexShader, uint32_t fragmentShader);
    void bindAttribLocation(const char* name);
    void bindAttribLocations(const std::vector<const char*>& names);
    int32_t addUniformLocation(const char* name);
    void addUniformLocations(const std::vector<const char*>& names);
    int32_t setUniformLocation(int32_t index, const char* name);
    // Compiles both stages, binds the attributes in location order, links and reads the
    // uniforms into the index table in the order given.
    bool buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                      const std::vector<const char*>& attributes, const std::vector<const char*>& uniforms);

private:
    void clearLinkState();

    uint32_t program = 0;
    int32_t attributeCount = 0;
    std::vector<int32_t> uniformLocations;
    int32_t matrixLocation = -1;
    int32_t projectionLocation = -1;
    int32_t perspectiveLocation = -1;
    bool isLinked = false;
    ShaderId shaderId;
    bool isLoaded = false;
};

}  // namespace brelo

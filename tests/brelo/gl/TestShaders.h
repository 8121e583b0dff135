#pragma once

#include <memory>
#include <string>
#include <vector>

#include "brelo/image/Color.h"
#include "brelo/gl/Shader.h"
#include "brelo/gl/ShaderManager.h"

namespace brelo::test {

// A real program drawing positions in one colour, as the vertex-format shaders do, with
// sources the test can break on purpose. loadCount tells how often it was built.
class SolidColorTestShader : public Shader {
public:
    enum Uniform { kBaseColor = 0 };

    explicit SolidColorTestShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "SolidColorTestShader"; }

    // Draws positions in pixel coordinates with the projection of the current viewport.
    void draw(int32_t mode, const Vector* positions, int32_t count, const Color& color);

    std::string vertexSource;
    std::string fragmentSource;
    int loadCount = 0;
    bool failLoadWithoutThrow = false;

    using Shader::bindAttribLocations;
    using Shader::setUniformLocation;
};

// A textured program, for the texture and benchmark paths.
class TexturedTestShader : public Shader {
public:
    explicit TexturedTestShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "TexturedTestShader"; }

    void draw(int32_t mode, const Vector* positions, const Vector* texCoords, int32_t count);
};

// A shader manager that also knows the test kinds (1000 solid, 1001 textured).
class TestShaderManager : public ShaderManager {
public:
    static constexpr int32_t kSolidKind = 1000;
    static constexpr int32_t kTexturedKind = 1001;

    explicit TestShaderManager(bool forOtherThreads) : ShaderManager(forOtherThreads) {}

    int createdCount = 0;

protected:
    std::unique_ptr<Shader> makeShader(const ShaderId& id) override;
};

}  // namespace brelo::test

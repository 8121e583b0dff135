#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "tests/brelo/gl/TestShaders.h"

namespace brelo::test {
namespace {

using ShaderTest = GlTest;

ShaderId solidId(uint64_t variant) { return ShaderId::fromValue(TestShaderManager::kSolidKind | (variant << 10)); }

TEST(ShaderIdTest, PlainTypesCarryTheNeutralBitsAndTheResamplingBit) {
    const struct {
        int32_t type;
        uint64_t value;
    } cases[] = {{0, 0xFC0000ULL}, {3, 0xFC0003ULL}, {29, 0xFC001DULL}, {30, 0x1000000000FC001EULL},
                 {31, 0x1000000000FC001FULL}, {32, 0x1000000000FC0020ULL}, {33, 0xFC0021ULL}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.value, ShaderId(c.type).getValue()) << c.type;
    }
    EXPECT_EQ("1000000000fc001e", ShaderId(30).toString().toUtf8());
    EXPECT_EQ(78, ShaderId::fromValue(0xFC004EULL | (1ULL << 35)).getKind());
}

TEST_F(ShaderTest, EachIdIsCompiledOnceAndRequestsHitTheCache) {
    TestShaderManager manager(false);
    auto* first = static_cast<SolidColorTestShader*>(manager.getShader(solidId(1)));
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(first->getIsLoaded());
    const uint32_t program = first->getProgram();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(first, manager.getShader(solidId(1)));
        ShaderScope scope(first);
    }
    EXPECT_EQ(1, first->loadCount);
    EXPECT_EQ(1, manager.createdCount);
    EXPECT_EQ(program, first->getProgram());
    EXPECT_TRUE(first->getIsLinked());
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // Leaving the outermost scope keeps the last program bound in GL.
    EXPECT_EQ(static_cast<GLint>(program), current);
    EXPECT_NE(first, manager.getShader(solidId(2)));
    EXPECT_EQ(2, manager.createdCount);
}

TEST_F(ShaderTest, FullCacheEvictsTheLeastRecentlyRequested) {
    TestShaderManager manager(true);
    ASSERT_EQ(ShaderManager::kOtherThreadsCapacity, manager.getCapacity());
    for (uint64_t i = 1; i <= 30; ++i) {
        manager.getShader(solidId(i));
    }
    Shader* kept = manager.getShader(solidId(1));
    manager.getShader(solidId(31));
    EXPECT_EQ(30u, manager.getCachedCount());
    EXPECT_EQ(kept, manager.getShader(solidId(1)));
    const int created = manager.createdCount;
    manager.getShader(solidId(2));  // evicted: made again
    EXPECT_EQ(created + 1, manager.createdCount);
    EXPECT_EQ(ShaderManager::kMainThreadCapacity, TestShaderManager(false).getCapacity());
}

TEST_F(ShaderTest, ShadersOfOpenScopesAreNotEvicted) {
    TestShaderManager manager(true);
    Shader* open = manager.getShader(solidId(1));
    // What an open scope records in its manager.
    manager.setCurrentShader(open);
    for (uint64_t i = 2; i <= 40; ++i) {
        manager.getShader(solidId(i));
    }
    EXPECT_EQ(30u, manager.getCachedCount());
    // Still cached: requesting it creates nothing.
    const int created = manager.createdCount;
    EXPECT_EQ(open, manager.getShader(solidId(1)));
    EXPECT_EQ(created, manager.createdCount);
    manager.setCurrentShader(nullptr);
}

TEST_F(ShaderTest, KindsWithoutAClassAreAnExceptionNotANullShader) {
    TestShaderManager manager(false);
    for (int32_t kind : {0, 3, 109, 214, 215, 1023}) {
        SCOPED_TRACE(kind);
        try {
            manager.getShaderOfType(kind);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(ShaderManager::kNoShaderClassCode, e.getCode());
            EXPECT_EQ("No shader class for the shader id 0x" + ShaderId(kind).toString().toUtf8(),
                      e.getMessage().toUtf8());
        }
    }
    // A failed request caches nothing.
    EXPECT_EQ(0u, manager.getCachedCount());
}

TEST_F(ShaderTest, CompileFailureCarriesTheInfoLogAndLeavesTheShaderUnloaded) {
    SolidColorTestShader shader(ShaderId(3));
    shader.fragmentSource = "#version 100\nvoid main() { gl_FragColor = undefinedThing; }\n";
    try {
        ShaderScope scope(&shader);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(Shader::kShaderErrorCode, e.getCode());
        const std::string message = e.getMessage().toUtf8();
        EXPECT_EQ(0u, message.rfind("Shader Compiling Error(0x8b30, ", 0)) << message;
        EXPECT_NE(std::string::npos, message.find("undefinedThing")) << message;
        EXPECT_NE(std::string::npos, message.find(", 0x0000000000fc0003)")) << message;
    }
    EXPECT_FALSE(shader.getIsLoaded());
    EXPECT_EQ(nullptr, GlState::getInstance()->getShaderManager()->getCurrentShader());
    // Mended source: the next use builds it from the start.
    shader.fragmentSource = SolidColorTestShader(ShaderId(3)).fragmentSource;
    ShaderScope scope(&shader);
    EXPECT_TRUE(shader.getIsLoaded());
    EXPECT_EQ(2, shader.loadCount);
}

TEST_F(ShaderTest, LinkFailureResetsTheProgram) {
    SolidColorTestShader shader(ShaderId(3));
    // The varying is read but never written: the stages do not link.
    shader.fragmentSource =
        "#version 100\nprecision mediump float;\nvarying vec4 v_missing;\nvoid main() { gl_FragColor = v_missing; }\n";
    const uint32_t before = shader.getProgram();
    try {
        shader.useProgram();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        const std::string message = e.getMessage().toUtf8();
        EXPECT_EQ(0u, message.rfind("Shader Linking Error(", 0)) << message;
        EXPECT_NE(std::string::npos, message.find("0x0000000000fc0003)")) << message;
    }
    EXPECT_FALSE(shader.getIsLoaded());
    EXPECT_FALSE(shader.getIsLinked());
    EXPECT_EQ(0u, shader.getUniformLocationCount());
    EXPECT_TRUE(glIsProgram(shader.getProgram()));
    EXPECT_FALSE(glIsProgram(before) && before != shader.getProgram());
}

TEST_F(ShaderTest, LoadReturningFalseLeavesAFreshProgramForTheNextTry) {
    SolidColorTestShader shader(ShaderId(3));
    shader.failLoadWithoutThrow = true;
    const uint32_t before = shader.getProgram();
    shader.useProgram();
    EXPECT_FALSE(shader.getIsLoaded());
    EXPECT_NE(before, shader.getProgram());
    // GL refuses the unlinked program; that error is not this test's subject.
    while (glGetError() != GL_NO_ERROR) {
    }
    shader.failLoadWithoutThrow = false;
    shader.useProgram();
    EXPECT_TRUE(shader.getIsLoaded());
}

TEST_F(ShaderTest, NestedScopesRestoreTheOuterProgramAndRecords) {
    SolidColorTestShader a(solidId(1));
    SolidColorTestShader b(solidId(2));
    ShaderManager* manager = GlState::getInstance()->getShaderManager();
    {
        ShaderScope outer(&a);
        {
            ShaderScope inner(&b);
            EXPECT_EQ(&b, manager->getCurrentShader());
            EXPECT_EQ(&inner, manager->getCurrentShaderScope());
        }
        EXPECT_EQ(&a, manager->getCurrentShader());
        EXPECT_EQ(&outer, manager->getCurrentShaderScope());
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(static_cast<GLint>(a.getProgram()), current);
    }
    EXPECT_EQ(nullptr, manager->getCurrentShader());
    EXPECT_EQ(nullptr, manager->getCurrentShaderScope());
}

TEST_F(ShaderTest, UniformHelpersKeepTheFirstValueAndPadTheTable) {
    SolidColorTestShader shader(ShaderId(3));
    shader.useProgram();
    UniformVariableMap map;
    shader.setUniformFloat(0, 1.0f, map);
    shader.setUniformFloat(0, 2.0f, map);
    EXPECT_EQ(1.0f, std::get<float>(map.at(shader.getUniformLocation(0))));
    shader.setUniformLocation(5, "u_baseColor");
    ASSERT_EQ(6u, shader.getUniformLocationCount());
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(-1, shader.getUniformLocation(i));
    }
    EXPECT_EQ(shader.getUniformLocation(0), shader.getUniformLocation(5));
    EXPECT_EQ(-1, shader.getPerspectiveLocation());
    EXPECT_NE(-1, shader.getProjectionLocation());
}

TEST_F(ShaderTest, PatternTexturesAreFoundByKindAndSize) {
    TextureManager* textures = state->getTextureManager();
    for (int32_t id : {27, 40, 72}) {
        textures->createTextureFromResource(id, String::fromInt(id), true, 0, false, Texture::Resource, 0);
    }
    EXPECT_EQ(textures->getTexture(27), ShaderManager::getPatternTexture(0, -1));
    EXPECT_EQ(textures->getTexture(40), ShaderManager::getPatternTexture(3, 2));
    // Kind 9 has one texture whatever the size.
    EXPECT_EQ(textures->getTexture(72), ShaderManager::getPatternTexture(4, 9));
}

TEST_F(ShaderTest, ProjectionUniformMapsPixelsToClipSpace) {
    SolidColorTestShader shader(ShaderId(3));
    shader.useProgram();
    state->setBaseViewport(0.0f, 0.0f, 200.0f, 100.0f);
    UniformVariableMap map;
    shader.setProjectionUniform(map);
    const Matrix projection = std::get<Matrix>(map.at(shader.getProjectionLocation()));
    const Vector corner = projection.transformPoint(Vector(200.0f, 100.0f));
    EXPECT_FLOAT_EQ(1.0f, corner.x);
    EXPECT_FLOAT_EQ(-1.0f, corner.y);
    const Vector origin = projection.transformPoint(Vector(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(-1.0f, origin.x);
    EXPECT_FLOAT_EQ(1.0f, origin.y);
}

// The projection is kept between draws: it must follow every change of the viewport's size.
TEST_F(ShaderTest, ProjectionUniformFollowsTheViewport) {
    SolidColorTestShader shader(ShaderId(3));
    shader.useProgram();
    auto cornerFor = [&shader]() {
        UniformVariableMap map;
        shader.setProjectionUniform(map);
        return std::get<Matrix>(map.at(shader.getProjectionLocation())).transformPoint(Vector(100.0f, 50.0f));
    };
    state->setBaseViewport(0.0f, 0.0f, 200.0f, 100.0f);
    EXPECT_EQ(Vector(0.0f, 0.0f), cornerFor());
    state->pushViewport(Rectangle(0.0f, 0.0f, 100.0f, 50.0f));
    EXPECT_EQ(Vector(1.0f, -1.0f), cornerFor());
    state->pushViewport(Rectangle(0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_EQ(Vector(1.0f, 0.0f), cornerFor());
    state->popViewport();
    state->popViewport();
    EXPECT_EQ(Vector(0.0f, 0.0f), cornerFor());
    state->setBaseViewport(0.0f, 0.0f, 400.0f, 100.0f);
    EXPECT_EQ(Vector(-0.5f, 0.0f), cornerFor());
}

}  // namespace
}  // namespace brelo::test

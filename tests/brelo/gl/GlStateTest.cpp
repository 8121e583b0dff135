#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <functional>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/GlStateEventListener.h"
#include "brelo/gl/Renderer.h"
#include "tests/brelo/gl/GlTestFixture.h"

namespace brelo::test {
namespace {

using GlStateTest = GlTest;

class CountingGlListener : public GlStateEventListener {
public:
    void onGlStateEvent(GlState*) override { ++count; }
    int count = 0;
};

bool driverHasExtensionSuffix(const char* suffix) {
    const std::string all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(' ', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        const std::string name = all.substr(start, end - start);
        if (name.size() >= std::strlen(suffix) && name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

TEST_F(GlStateTest, CapabilitiesFollowTheDriverAndTheHidingSwitch) {
    const uint64_t flags = state->getCapabilityFlags();
    EXPECT_TRUE(flags & GlState::kCapabilityNoFramebufferFetchPath);
    EXPECT_TRUE(flags & GlState::kCapabilityAlwaysSet);
    EXPECT_EQ(driverHasExtensionSuffix("_blend_minmax"), (flags & GlState::kCapabilityBlendMinMax) != 0);
    const bool hasFetch = driverHasExtensionSuffix("_shader_framebuffer_fetch");
    EXPECT_EQ(hasFetch, (flags & GlState::kCapabilityFramebufferFetch) != 0);
    EXPECT_EQ(hasFetch, !state->getFramebufferFetchExtension().empty());
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    EXPECT_EQ(maxSize, state->getMaxTextureSize());
    // Mesa's renderer name does not begin with "ANGLE".
    EXPECT_EQ(-1, state->getGpuKind());

    GlState::destroyInstance();
    GlState::setFramebufferFetchHidden(true);
    GlState* hidden = GlState::getInstance();
    GlState::setFramebufferFetchHidden(false);
    EXPECT_FALSE(hidden->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch);
    EXPECT_TRUE(hidden->getFramebufferFetchExtension().empty());
    EXPECT_EQ(String(U"gl_LastFragData[0]"), hidden->getFramebufferFetchVariableName());
}

TEST_F(GlStateTest, GpuBehaviorStringListsSetBitsOneBased) {
    std::string expected = std::to_string(state->getMaxTextureSize()) + "/150/-1";
    bool first = true;
    for (int bit = 0; bit < 35; ++bit) {
        if (state->getCapabilityFlags() & (1ULL << bit)) {
            expected += (first ? "" : ",") + std::to_string(bit + 1);
            first = false;
        }
    }
    EXPECT_EQ(expected, state->getGpuBehaviorString().toUtf8());
    EXPECT_EQ(0u, state->getGlVersionString().toUtf8().rfind("OpenGL ES ", 0));
}

TEST_F(GlStateTest, GlErrorsBecomeExceptionsWithTheirTextAndCode) {
    // Mesa keeps one error flag, so each case raises one error.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    struct ErrorCase {
        const char* text;
        uint64_t code;
        std::function<void()> cause;
    };
    const ErrorCase cases[] = {
        {"OpenGL Error: Invalid enum.", GlState::kInvalidValueCode, [] { glEnable(0x1234); }},
        {"OpenGL Error: Invalid value.", GlState::kInvalidValueCode, [] { glLineWidth(-1.0f); }},
        {"OpenGL Error: Invalid operation.", GlState::kInvalidOperationCode,
         [] {
             GLuint data = 0;
             glBindBuffer(GL_ARRAY_BUFFER, 0);
             glBufferData(GL_ARRAY_BUFFER, 4, &data, GL_STATIC_DRAW);
         }},
        {"OpenGL Error: Invalid framebuffer operation.", GlState::kInvalidOperationCode,
         [framebuffer] {
             glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
             glClear(GL_COLOR_BUFFER_BIT);
             glBindFramebuffer(GL_FRAMEBUFFER, 0);
         }},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        c.cause();
        try {
            state->checkError();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(c.text, e.getMessage().toUtf8());
            EXPECT_EQ(c.code, e.getCode());
        }
        // The flags are read, so the next check is clean.
        EXPECT_NO_THROW(state->checkError());
    }
    glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(GlStateTest, IncompleteFramebufferIsReportedWithItsStatusIndex) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    EXPECT_EQ(2, state->checkFramebufferStatus(false));  // missing attachment
    try {
        state->checkFramebufferStatus(true);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(String(U"framebuffer error code=2"), e.getMessage());
        EXPECT_EQ(GlState::kInvalidOperationCode, e.getCode());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    EXPECT_EQ(GlState::kFramebufferComplete, state->checkFramebufferStatus(true));
}

TEST_F(GlStateTest, UploadErrorsReachTheCallerAndDeletedNamesLeaveTheMirror) {
    CountingGlListener listener;
    state->setEventListener(&listener);
    GLuint texture = 0;
    state->genTextures(1, &texture);
    state->bindTexture(texture, 0);
    // A texture beyond the driver's limit is refused; the caller sees it at once.
    const int32_t tooLarge = state->getMaxTextureSize() * 2;
    try {
        state->texImage2D(GlState::kFormatRgba, tooLarge, tooLarge, GlState::kFormatRgba, GlState::kTypeUnsignedByte,
                          nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(String(U"OpenGL Error: Invalid value."), e.getMessage());
    }
    // Only running out of memory and unsupported framebuffers concern the listener.
    EXPECT_EQ(0, listener.count);
    state->deleteTextures(1, &texture);
    state->setEventListener(nullptr);
    EXPECT_EQ(0u, state->getBoundTexture(0));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(0, bound);
}

struct RecordingCallback : Renderer::Callback {
    void requestRender(int32_t count) override { requested += count; }
    double getRenderValue() override { return 0.5; }
    void setRenderValue(double value) override { stored = value; }
    int requested = 0;
    double stored = -1.0;
};

TEST_F(GlStateTest, RendererNeedsItsCallback) {
    Renderer* renderer = state->getRenderer();
    try {
        renderer->getRenderValue();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(String(U"Callback is not set"), e.getMessage());
        EXPECT_EQ(Renderer::kCallbackNotSetCode, e.getCode());
    }
    EXPECT_NO_THROW(state->requestRender(3));
    RecordingCallback callback;
    renderer->setCallback(&callback);
    state->requestRender(0);
    state->requestRender(2);
    renderer->setRenderValue(1.0);
    EXPECT_EQ(2, callback.requested);
    EXPECT_EQ(1.0, callback.stored);
    EXPECT_EQ(0.5, renderer->getRenderValue());
    renderer->setCallback(nullptr);
}

TEST_F(GlStateTest, MatrixScopesReachTheStateOfTheCallingThreadOnlyWhileItExists) {
    EXPECT_EQ(state->getMatrixStack(), MatrixStackScope::getCurrentStack());
    GlState::destroyInstance();
    EXPECT_EQ(nullptr, MatrixStackScope::getCurrentStack());
    { MatrixStackScope scope; }
    EXPECT_FALSE(GlState::hasInstance());
    state = GlState::getInstance();
}

// The size is kept for the process: a second run of the test once found the first
// run's 9 before it had checked any renderer.
TEST_F(GlStateTest, MinimumTextureSizeFollowsTheRendererName) {
    GlState::resetMinimumTextureSizeForTesting();
    EXPECT_EQ(1, GlState::getMinimumTextureSize());
    GlState::checkRendererForMinimumTextureSize(U"Mesa PowerVR");
    EXPECT_EQ(1, GlState::getMinimumTextureSize());
    GlState::checkRendererForMinimumTextureSize(U"PowerVR SGX 544");
    EXPECT_EQ(9, GlState::getMinimumTextureSize());
    GlState::checkRendererForMinimumTextureSize(U"Mesa PowerVR");
    EXPECT_EQ(9, GlState::getMinimumTextureSize());
    GlState::resetMinimumTextureSizeForTesting();
}

TEST_F(GlStateTest, UniformStackPopReturnsTheSetBelow) {
    UniformVariableMap first{{1, 1.0f}};
    UniformVariableMap second{{2, 2.0f}};
    state->pushUniformValues(first);
    state->pushUniformValues(second);
    const UniformVariableMap below = state->popUniformValues();
    ASSERT_EQ(1u, below.size());
    EXPECT_EQ(1.0f, std::get<float>(below.at(1)));
    EXPECT_TRUE(state->popUniformValues().empty());
    EXPECT_TRUE(state->popUniformValues().empty());
}

TEST_F(GlStateTest, MipmapFiltersMapToThePlainFilterOfTheSameSampling) {
    const int32_t cases[][2] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 6}, {7, 7}, {8, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(c[1], GlState::mapMipmapFilterValue(c[0])) << c[0];
    }
}

}  // namespace
}  // namespace brelo::test

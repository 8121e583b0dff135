#include <GLES2/gl2.h>

#include <memory>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlContext.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureScope.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "tests/support/GlPixelCheck.h"

namespace brelo::test {
namespace {

using GlContextTest = GlTest;

TEST_F(GlContextTest, WorkerThreadDrawsOnItsOwnContextSharingTexturesWithTheMainOne) {
    const std::vector<uint8_t> pixels = solidPixels(2, 2, 10, 200, 30, 255);
    std::unique_ptr<Texture> shared =
        state->getTextureManager()->createPixelTexture(pixels.data(), Vector(2.0f, 2.0f));
    shared->load();
    glFinish();

    std::vector<uint8_t> seen;
    int32_t contextIndex = -1;
    bool otherStateDiffers = false;
    std::string threadError;
    std::string secondContextError;
    std::thread worker([&] {
        try {
            GlContext context;
            try {
                GlContext second;
            } catch (const Exception& e) {
                secondContextError = e.getMessage().toUtf8();
            }
            context.create(true);
            context.create(true);
            GlState* workerState = context.setCurrent();
            otherStateDiffers = workerState != GlState::getMainInstance();
            contextIndex = GlState::getContextIndex();
            GLuint framebuffer = 0;
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shared->getGlName(), 0);
            seen = readBoundPixels(0, 0, 2, 2);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer);
            try {
                TextureScope scope(shared.get(), Texture::Sample);
            } catch (const Exception& e) {
                threadError = e.getMessage().toUtf8();
            }
        } catch (const Exception& e) {
            ADD_FAILURE() << e.getMessage().toUtf8();
        }
    });
    worker.join();
    GlTestContext::makeCurrent();
    EXPECT_EQ("Only one background context can be created.", secondContextError);
    EXPECT_TRUE(otherStateDiffers);
    EXPECT_EQ(1, contextIndex);
    EXPECT_EQ(pixels, seen);
    EXPECT_EQ("This texture image(" + std::to_string(shared->getId()) + ") cannot be used in the current thread.",
              threadError);
    EXPECT_EQ(0, shared->getBindCount());
    // The worker's context and state are gone; a new context may be made.
    EXPECT_NO_THROW(GlContext());
}

TEST_F(GlContextTest, CreationNeedsTheMainDisplay) {
    state->setEglDisplay(nullptr);
    GlContext context;
    try {
        context.create(false);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("Failed to get the native display.", e.getMessage().toUtf8());
        EXPECT_EQ(GlContext::kInitializeErrorCode, e.getCode());
    }
}

}  // namespace
}  // namespace brelo::test

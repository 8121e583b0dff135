#include <GLES2/gl2.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/CorrectVertexScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferListener.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/LineWidthScope.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "tests/brelo/gl/TestShaders.h"
#include "tests/support/GlPixelCheck.h"

namespace brelo::test {
namespace {

constexpr Color kTransparentWhite(255, 255, 255, 0);

class FramebufferTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        manager = state->getTextureManager();
        manager->setMemoryLimit(1ULL << 30);
        std::string pattern = ::testing::TempDir() + "brelo-gl-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        baseDirectory = pattern;
        swapDirectory = pattern + "/swap";
        manager->setSwapFilePathInfo(std::make_unique<SwapFilePathInfo>(String::fromUtf8Text(swapDirectory),
                                                                        String(U"layer"), String(U".swp")));
    }

    void TearDown() override {
        GlTest::TearDown();
        std::filesystem::remove_all(baseDirectory);
    }

    std::unique_ptr<Framebuffer> make(int width, int height) {
        return manager->createFramebuffer(Vector(static_cast<float>(width), static_cast<float>(height)), nullptr, 0,
                                          kTransparentWhite, Framebuffer::kAlphaMask, false);
    }

    std::vector<uint8_t> readAll(Framebuffer* framebuffer) {
        const Vector size = framebuffer->getTextureSize();
        std::vector<uint8_t> pixels(static_cast<size_t>(size.x * size.y * 4));
        EXPECT_TRUE(framebuffer->readPixels(pixels.data(), static_cast<int64_t>(pixels.size()), false, nullptr, true));
        return pixels;
    }

    static bool fileExists(const String& path) {
        struct stat status {};
        return stat(path.toUtf8().c_str(), &status) == 0;
    }

    static std::vector<uint8_t> fileBytes(const String& path) {
        std::ifstream in(path.toUtf8(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TextureManager* manager = nullptr;
    std::string baseDirectory;
    std::string swapDirectory;
};

class RecordingFramebufferListener : public FramebufferListener {
public:
    void onFramebufferDrawn(Framebuffer*) override { ++drawn; }
    void onFramebufferPixelsWritten(Framebuffer*) override { ++written; }
    void onFramebufferSetIsAllClear(Framebuffer*, bool clear) override { lastAllClear = clear; }
    int drawn = 0;
    int written = 0;
    bool lastAllClear = false;
};

TEST_F(FramebufferTest, ClearedAndDrawnPixelsReadBackWhereTheyWereDrawn) {
    std::unique_ptr<Framebuffer> framebuffer = make(16, 8);
    EXPECT_TRUE(framebuffer->isAllClear());
    framebuffer->clearWithRgba(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(framebuffer->isAllClear());
    SolidColorTestShader shader(ShaderId(3));
    {
        FramebufferScope scope(framebuffer.get());
        // A 4 x 2 rectangle at (2, 1) in top-left coordinates.
        const Vector quad[4] = {{2.0f, 1.0f}, {6.0f, 1.0f}, {2.0f, 3.0f}, {6.0f, 3.0f}};
        shader.draw(GlState::kModeTriangleStrip, quad, 4, Color(255, 0, 0, 255));
    }
    std::vector<uint8_t> expected = solidPixels(16, 8, 0, 0, 255, 255);
    for (int y = 1; y < 3; ++y) {
        for (int x = 2; x < 6; ++x) {
            const size_t index = (static_cast<size_t>(8 - 1 - y) * 16 + x) * 4;
            expected[index] = 255;
            expected[index + 2] = 0;
        }
    }
    EXPECT_TRUE(pixelsNear(readAll(framebuffer.get()), expected, 16, 0));
    EXPECT_TRUE(framebuffer->getIsDrawn());
}

TEST_F(FramebufferTest, ThickLinesAreDrawnAsTrianglesOfTheRequestedWidth) {
    std::unique_ptr<Framebuffer> framebuffer = make(32, 32);
    framebuffer->clearWithColor(Color(0, 0, 0, 255));
    SolidColorTestShader shader(ShaderId(3));
    {
        FramebufferScope scope(framebuffer.get());
        CorrectVertexScope correction(CorrectVertexScope::kModeSquareEnds);
        LineWidthScope width(6.0f, true);
        // Wider than the driver may draw lines; the correction draws it itself.
        const Vector line[2] = {{4.0f, 16.0f}, {28.0f, 16.0f}};
        shader.draw(GlState::kModeLineStrip, line, 2, Color(255, 255, 255, 255));
    }
    const std::vector<uint8_t> pixels = readAll(framebuffer.get());
    auto whiteAt = [&](int x, int yTop) { return pixels[(static_cast<size_t>(31 - yTop) * 32 + x) * 4] == 255; };
    for (int y = 13; y < 19; ++y) {
        EXPECT_TRUE(whiteAt(16, y)) << y;
    }
    EXPECT_FALSE(whiteAt(16, 12));
    EXPECT_FALSE(whiteAt(16, 19));
    EXPECT_FALSE(whiteAt(2, 16));  // square ends stop at the end points
}

TEST_F(FramebufferTest, RoundCapsAndClosedLoopsOfThickLines) {
    std::unique_ptr<Framebuffer> framebuffer = make(32, 32);
    SolidColorTestShader shader(ShaderId(3));
    auto drawLines = [&](int32_t mode, int32_t correction, const std::vector<Vector>& points) {
        framebuffer->clearWithColor(Color(0, 0, 0, 255));
        FramebufferScope scope(framebuffer.get());
        CorrectVertexScope correctionScope(correction);
        LineWidthScope width(8.0f, true);
        shader.draw(mode, points.data(), static_cast<int32_t>(points.size()), Color(255, 255, 255, 255));
    };
    auto whiteAt = [&](int x, int yTop) {
        const std::vector<uint8_t> pixels = readAll(framebuffer.get());
        return pixels[(static_cast<size_t>(31 - yTop) * 32 + x) * 4] == 255;
    };
    drawLines(GlState::kModeLines, CorrectVertexScope::kModeRoundCaps, {{8.0f, 16.0f}, {24.0f, 16.0f}});
    EXPECT_TRUE(whiteAt(5, 16));   // the cap reaches half the width beyond the end
    EXPECT_FALSE(whiteAt(5, 12));  // but is round
    EXPECT_TRUE(whiteAt(26, 16));
    drawLines(GlState::kModeLines, CorrectVertexScope::kModeSquareEnds, {{8.0f, 16.0f}, {24.0f, 16.0f}});
    EXPECT_FALSE(whiteAt(5, 16));

    // The loop's last segment runs from the last point back to the first.
    drawLines(GlState::kModeLineLoop, CorrectVertexScope::kModeSquareEnds,
              {{6.0f, 6.0f}, {26.0f, 6.0f}, {26.0f, 26.0f}});
    EXPECT_TRUE(whiteAt(16, 16));
    drawLines(GlState::kModeLineStrip, CorrectVertexScope::kModeSquareEnds,
              {{6.0f, 6.0f}, {26.0f, 6.0f}, {26.0f, 26.0f}});
    EXPECT_FALSE(whiteAt(16, 16));

}

TEST_F(FramebufferTest, WrittenPixelsReadBackIdenticalInBottomRowFirstOrder) {
    std::unique_ptr<Framebuffer> framebuffer = make(5, 4);
    std::vector<uint8_t> pixels(5 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(i * 13 + 1);
    }
    RecordingFramebufferListener listener;
    framebuffer->setListener(&listener);
    framebuffer->writePixels(pixels.data());
    EXPECT_EQ(1, listener.written);
    EXPECT_EQ(pixels, readAll(framebuffer.get()));

    std::unique_ptr<Framebuffer> square = make(2, 2);
    const std::vector<uint8_t> red = solidPixels(1, 1, 255, 0, 0, 255);
    square->writePixels(Rectangle(0.0f, 0.0f, 1.0f, 1.0f), red.data());
    const std::vector<uint8_t> back = readAll(square.get());
    // The top-left pixel is the third of the buffer.
    EXPECT_EQ(255, back[8]);
    EXPECT_EQ(255, back[11]);
    EXPECT_EQ(0, back[3]);
    framebuffer->setListener(nullptr);
}

TEST_F(FramebufferTest, InvalidRectanglesAndShortBuffersAreRefused) {
    std::unique_ptr<Framebuffer> framebuffer = make(16, 16);
    std::vector<uint8_t> buffer(400, 7);
    EXPECT_FALSE(framebuffer->readPixels(Rectangle(0.5f, 0.0f, 10.0f, 10.0f), buffer.data(), 400, false, nullptr,
                                         false, true));
    EXPECT_FALSE(framebuffer->readPixels(Rectangle(10.0f, 0.0f, 10.0f, 10.0f), buffer.data(), 400, false, nullptr,
                                         false, true));
    EXPECT_FALSE(framebuffer->readPixels(Rectangle(0.0f, 0.0f, 10.0f, 10.0f), buffer.data(), 399, false, nullptr,
                                         false, true));
    EXPECT_EQ(7, buffer[0]);
    EXPECT_TRUE(framebuffer->readPixels(Rectangle(0.0f, 0.0f, 10.0f, 10.0f), buffer.data(), 400, false, nullptr,
                                        false, true));
    // Writes outside the texture change nothing.
    const std::vector<uint8_t> red = solidPixels(10, 10, 255, 0, 0, 255);
    framebuffer->writePixels(Rectangle(10.0f, 10.0f, 10.0f, 10.0f), red.data());
    framebuffer->writePixels(Rectangle(0.0f, 0.0f, 2.5f, 2.0f), red.data());
    EXPECT_TRUE(pixelsNear(readAll(framebuffer.get()), solidPixels(16, 16, 255, 255, 255, 0), 16, 0));
}

TEST_F(FramebufferTest, AllClearFollowsTheMaskedClearColour) {
    std::unique_ptr<Framebuffer> framebuffer = make(4, 4);
    framebuffer->clearWithRgba(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(framebuffer->isAllClear());
    framebuffer->clearWithRgba(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(framebuffer->isAllClear());

    framebuffer->setSwapOutType(2);
    framebuffer->setClearColor(Color(10, 20, 30, 255), 0xFFFFFFFFU);
    framebuffer->clearWithColor(Color(10, 20, 30, 255));
    EXPECT_TRUE(framebuffer->isAllClear());
    framebuffer->clearWithColor(Color(10, 30, 20, 255));
    EXPECT_FALSE(framebuffer->isAllClear());

    framebuffer->setSwapOutType(1);
    EXPECT_TRUE(framebuffer->getClearColor() == Color(0, 0, 0, 0));
    std::unique_ptr<Framebuffer> unswappable =
        manager->createUnswappableFramebuffer(Vector(4.0f, 4.0f), Color(1, 2, 3, 4), 0);
    EXPECT_TRUE(unswappable->isAllClear());
    unswappable->setSwapOutType(1);
    EXPECT_EQ(0, unswappable->getSwapOutType());
    EXPECT_TRUE(unswappable->getClearColor() == Color(1, 2, 3, 4));
}

TEST_F(FramebufferTest, NestedScopesRestoreTheOuterTarget) {
    std::unique_ptr<Framebuffer> a = make(8, 8);
    std::unique_ptr<Framebuffer> b = make(4, 4);
    a->setIsUnitScale(true);
    RecordingFramebufferListener listenerA;
    RecordingFramebufferListener listenerB;
    a->setListener(&listenerA);
    b->setListener(&listenerB);
    GLint before = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    {
        FramebufferScope outer(a.get());
        {
            FramebufferScope inner(b.get());
            EXPECT_EQ(b.get(), state->getCurrentFramebuffer());
            EXPECT_FALSE(state->getIsUnitScale());
            GLint viewport[4] = {};
            glGetIntegerv(GL_VIEWPORT, viewport);
            EXPECT_EQ(4, viewport[2]);
        }
        EXPECT_EQ(1, listenerB.drawn);
        EXPECT_EQ(0, listenerA.drawn);
        EXPECT_EQ(a.get(), state->getCurrentFramebuffer());
        EXPECT_EQ(FramebufferUseMode::Draw, a->getTopUseMode(0));
        EXPECT_TRUE(state->getIsUnitScale());
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLint>(a->getFramebufferObject(0)), bound);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(8, viewport[2]);
    }
    EXPECT_EQ(1, listenerA.drawn);
    GLint after = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(nullptr, state->getCurrentFramebuffer());
    EXPECT_FALSE(state->getIsUnitScale());
    {
        FramebufferScope read(b.get(), FramebufferUseMode::Read);
    }
    EXPECT_EQ(1, listenerB.drawn);
    EXPECT_EQ(0, a->getBindCount());
    a->setListener(nullptr);
    b->setListener(nullptr);
}

TEST_F(FramebufferTest, BoundingBoxAndContentCheckFindTheOnePixel) {
    std::unique_ptr<Framebuffer> framebuffer = make(40, 30);
    EXPECT_EQ(0, framebuffer->checkContent());
    EXPECT_EQ(Rectangle(), framebuffer->calculateBoundingBox());
    const std::vector<uint8_t> almostClear = solidPixels(1, 1, 9, 9, 9, 1);
    framebuffer->writePixels(Rectangle(10.0f, 20.0f, 1.0f, 1.0f), almostClear.data());
    EXPECT_EQ(Rectangle(10.0f, 20.0f, 1.0f, 1.0f), framebuffer->calculateBoundingBox());
    EXPECT_EQ(1, framebuffer->checkContent());
    framebuffer->setClearColor(kTransparentWhite, 0);
    EXPECT_EQ(0, framebuffer->checkContent());
    EXPECT_EQ(Rectangle(), framebuffer->calculateBoundingBox());

    framebuffer->setClearColor(kTransparentWhite, Framebuffer::kAlphaMask);
    std::vector<uint8_t> buffer(40 * 30 * 4);
    Rectangle bounds;
    ASSERT_TRUE(framebuffer->readPixels(buffer.data(), static_cast<int64_t>(buffer.size()), true, &bounds, true));
    EXPECT_EQ(Rectangle(10.0f, 20.0f, 1.0f, 1.0f), bounds);
    const size_t index = (static_cast<size_t>(29 - 20) * 40 + 10) * 4;
    EXPECT_EQ(1, buffer[index + 3]);
    EXPECT_EQ(255, buffer[3 * 4]);  // filled with the clear colour: white
    EXPECT_EQ(0, buffer[3 * 4 + 3]);
}

TEST_F(FramebufferTest, SwapOutAndInIsByteIdenticalAndRemovesTheFile) {
    std::unique_ptr<Framebuffer> framebuffer = make(24, 16);
    std::vector<uint8_t> pixels(24 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>((i % 4 == 3) ? 128 + i % 100 : i * 7);
    }
    framebuffer->writePixels(pixels.data());
    const String path = framebuffer->getName();
    framebuffer->setIsDrawn(false);
    ASSERT_TRUE(framebuffer->tryUnload());
    EXPECT_TRUE(framebuffer->getIsSwappedOut());
    EXPECT_FALSE(framebuffer->getIsSwappedOutClear());
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(0u, manager->getManagedBytes());

    // A single pixel comes from the file without swapping in.
    std::vector<uint8_t> one(4);
    ASSERT_TRUE(framebuffer->readPixels(Rectangle(3.0f, 2.0f, 1.0f, 1.0f), one.data(), 4, false, nullptr, false, true));
    const size_t index = (static_cast<size_t>(15 - 2) * 24 + 3) * 4;
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + index, pixels.begin() + index + 4), one);
    EXPECT_TRUE(framebuffer->getIsSwappedOut());

    EXPECT_EQ(pixels, readAll(framebuffer.get()));
    EXPECT_TRUE(framebuffer->getIsSwappedOut());  // whole reads also come from the file

    std::vector<uint8_t> part(4 * 4 * 4);
    ASSERT_TRUE(framebuffer->readPixels(Rectangle(1.0f, 1.0f, 4.0f, 4.0f), part.data(), 64, false, nullptr, false,
                                        true));
    EXPECT_FALSE(framebuffer->getIsSwappedOut());
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(framebuffer->getIsDrawn());
    EXPECT_EQ(pixels, readAll(framebuffer.get()));
    EXPECT_EQ(24u * 16u * 4u, manager->getManagedBytes());
}

TEST_F(FramebufferTest, SwapFileHoldsOnlyTheContentRectangle) {
    std::unique_ptr<Framebuffer> framebuffer = make(64, 64);
    const std::vector<uint8_t> opaque = solidPixels(1, 1, 1, 2, 3, 255);
    framebuffer->writePixels(Rectangle(30.0f, 20.0f, 1.0f, 1.0f), opaque.data());
    framebuffer->swapOut();
    framebuffer->unload();
    const std::vector<uint8_t> bytes = fileBytes(framebuffer->getName());
    const std::vector<uint8_t> expected = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3, 255};
    EXPECT_EQ(expected, bytes);
    framebuffer->swapIn();
    std::vector<uint8_t> back = readAll(framebuffer.get());
    std::vector<uint8_t> want = solidPixels(64, 64, 255, 255, 255, 0);
    const size_t index = (static_cast<size_t>(63 - 20) * 64 + 30) * 4;
    std::copy(opaque.begin(), opaque.end(), want.begin() + index);
    EXPECT_TRUE(pixelsNear(back, want, 64, 0));
}

TEST_F(FramebufferTest, EmptyContentSwapsOutWithoutAFile) {
    std::unique_ptr<Framebuffer> framebuffer = make(8, 8);
    // Transparent pixels of any colour count as background and come back as the clear colour.
    const std::vector<uint8_t> transparentRed = solidPixels(8, 8, 255, 0, 0, 0);
    framebuffer->writePixels(transparentRed.data());
    ASSERT_TRUE(framebuffer->tryUnload());
    EXPECT_TRUE(framebuffer->getIsSwappedOutClear());
    EXPECT_FALSE(fileExists(framebuffer->getName()));
    {
        FramebufferScope scope(framebuffer.get(), FramebufferUseMode::Read);
    }
    EXPECT_FALSE(framebuffer->getIsSwappedOut());
    EXPECT_TRUE(pixelsNear(readAll(framebuffer.get()), solidPixels(8, 8, 255, 255, 255, 0), 8, 0));
}

TEST_F(FramebufferTest, MissingSwapFileIsReportedByName) {
    std::unique_ptr<Framebuffer> framebuffer = make(8, 8);
    const std::vector<uint8_t> opaque = solidPixels(8, 8, 1, 1, 1, 255);
    framebuffer->writePixels(opaque.data());
    ASSERT_TRUE(framebuffer->tryUnload());
    std::remove(framebuffer->getName().toUtf8().c_str());
    try {
        framebuffer->swapIn();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("Did not find a swap file \"" + framebuffer->getSwapFileName().toUtf8() + "\"",
                  e.getMessage().toUtf8());
        EXPECT_EQ(Framebuffer::kStateErrorCode, e.getCode());
    }
}

TEST_F(FramebufferTest, MemoryLimitSwapsOutFramebuffersWithContentLast) {
    const uint64_t each = 8 * 8 * 4;
    manager->setMemoryLimit(each * 2);
    std::unique_ptr<Framebuffer> content = make(8, 8);
    const std::vector<uint8_t> opaque = solidPixels(8, 8, 5, 5, 5, 255);
    content->writePixels(opaque.data());
    std::unique_ptr<Framebuffer> empty = make(8, 8);
    std::unique_ptr<Framebuffer> third = make(8, 8);
    EXPECT_TRUE(empty->getIsSwappedOut());
    EXPECT_FALSE(content->getIsSwappedOut());
    EXPECT_FALSE(third->getIsSwappedOut());
    // Empty framebuffers go first, wherever they stand in the list.
    std::unique_ptr<Framebuffer> fourth = make(8, 8);
    EXPECT_TRUE(third->getIsSwappedOut());
    EXPECT_FALSE(content->getIsSwappedOut());
    fourth->writePixels(opaque.data());
    std::unique_ptr<Framebuffer> fifth = make(8, 8);
    EXPECT_TRUE(content->getIsSwappedOut());
    EXPECT_FALSE(fourth->getIsSwappedOut());
    EXPECT_EQ(opaque, readAll(content.get()));
}

TEST_F(FramebufferTest, StreamedRectangleIsWrittenBottomRowFirstInStrips) {
    std::unique_ptr<Framebuffer> framebuffer = make(3, 3);
    std::vector<uint8_t> pixels(3 * 3 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(i + 1);
    }
    framebuffer->writePixels(pixels.data());
    ByteArrayOutputStream out;
    // A budget below one row still writes a row per strip.
    ASSERT_TRUE(framebuffer->writeRectangleToStream(Rectangle(0.0f, 0.0f, 3.0f, 3.0f), &out, 4, false, nullptr, true));
    const std::vector<uint8_t> written(out.getBuffer(), out.getBuffer() + out.getLength());
    EXPECT_EQ(pixels, written);
}

TEST_F(FramebufferTest, SwapInfoBackupRestoresTheFramebufferTheHolderNames) {
    std::unique_ptr<Framebuffer> first = make(4, 4);
    std::unique_ptr<Framebuffer> second = make(4, 4);
    auto holder = std::make_shared<Framebuffer*>(nullptr);
    {
        auto backup = first->backupSwapInfo(holder);
        first->setSwapOutType(2);
        first->setClearColor(Color(1, 2, 3, 4), 0xFFFFFFFFU);
    }
    EXPECT_EQ(0, first->getSwapOutType());
    EXPECT_TRUE(first->getClearColor() == kTransparentWhite);
    EXPECT_EQ(Framebuffer::kAlphaMask, first->getClearColorMask());
    {
        auto backup = first->backupSwapInfo(holder);
        *holder = second.get();
    }
    EXPECT_TRUE(second->getClearColor() == kTransparentWhite);
    second->copySwapInfoFrom(*first);
    EXPECT_EQ(first->getClearColorMask(), second->getClearColorMask());
}

TEST_F(FramebufferTest, UnswappableFramebuffersStayLoadedAndKeepTheirPixels) {
    std::unique_ptr<Framebuffer> framebuffer = make(4, 4);
    const std::vector<uint8_t> opaque = solidPixels(4, 4, 3, 4, 5, 255);
    framebuffer->writePixels(opaque.data());
    framebuffer->makeUnswappable();
    EXPECT_TRUE(framebuffer->getIsUnswappable());
    EXPECT_TRUE(framebuffer->hasFlag(Texture::KeepLoaded));
    EXPECT_FALSE(framebuffer->tryUnload());
    // Its framebuffer object was dropped; the next scope makes a new one.
    EXPECT_EQ(Framebuffer::kNoFramebufferObject, framebuffer->getFramebufferObject(0));
    EXPECT_EQ(opaque, readAll(framebuffer.get()));
    EXPECT_EQ(Rectangle(0.0f, 0.0f, 4.0f, 4.0f), framebuffer->getValidRectangle());
    try {
        framebuffer->deleteFramebufferObject();
        framebuffer->endUse();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("This texture image(" + std::to_string(framebuffer->getId()) +
                      ") has not generated the framebuffer yet.",
                  e.getMessage().toUtf8());
    }
}

TEST_F(FramebufferTest, FramebuffersNeedTheSwapDirectory) {
    GlState::destroyInstance();
    state = GlState::getInstance();
    try {
        state->getTextureManager()->createFramebuffer(Vector(4.0f, 4.0f), nullptr, 0, kTransparentWhite, 0, false);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("The path information of the swap file is not set.", e.getMessage().toUtf8());
    }
}

}  // namespace
}  // namespace brelo::test

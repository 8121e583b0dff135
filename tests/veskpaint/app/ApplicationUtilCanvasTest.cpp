#include <gtest/gtest.h>

#include <cstdlib>

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Vector.h"
#include "brelo/gl/GlState.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {
namespace {

using brelo::Vector;

// The GPU information is process-wide: each test records its own and clears it after.
class CanvasLimitsTest : public ::testing::Test {
protected:
    void TearDown() override { ApplicationUtil::setGpuInformation(0, ""); }
};

TEST_F(CanvasLimitsTest, WithoutGpuInformationNoCanvasCanBeMade) {
    ApplicationUtil::setGpuInformation(0, "");
    EXPECT_FALSE(ApplicationUtil::isGpuInformationAvailable());
    ApplicationUtil::setGpuInformation(4096, "");
    EXPECT_FALSE(ApplicationUtil::isGpuInformationAvailable());
    ApplicationUtil::setGpuInformation(0, "Mesa");
    EXPECT_FALSE(ApplicationUtil::isGpuInformationAvailable());
    EXPECT_EQ(ApplicationUtil::getMaximumTextureSize(), Vector());
    EXPECT_EQ(ApplicationUtil::getMaximumCanvasSide(), 0);
    EXPECT_EQ(ApplicationUtil::getMaximumCanvasPixels(), 0);
    EXPECT_EQ(ApplicationUtil::getMaximumSquareCanvasSide(), 0);
    EXPECT_EQ(ApplicationUtil::getMaximumCanvasPixelsByMemory(uint64_t{16} << 30), 0);
    EXPECT_EQ(ApplicationUtil::getScreenCanvasWidth(false), 0.0f);
    EXPECT_EQ(ApplicationUtil::getScreenCanvasHeight(true), 0.0f);
    EXPECT_FALSE(ApplicationUtil::canCreateCanvas(Vector(1, 1), false));
    EXPECT_EQ(ApplicationUtil::fitCanvasSize(Vector(20000, 10000)), Vector(1, 1));
    EXPECT_EQ(ApplicationUtil::fitCanvasSize(Vector(3, 5)), Vector(1, 1));
}

TEST_F(CanvasLimitsTest, LimitsFollowTheTextureSizeCappedAt16384) {
    struct Case {
        int textureSize;
        float side;
        int pixels;
        int squareSide;
        float screenWidth, screenHeight, highWidth, highHeight;
    };
    const Case cases[] = {
        {8192, 8192, 67108864, 8192, 768, 1024, 1536, 2048},
        {16384, 16384, 268435456, 16384, 768, 1024, 1536, 2048},
        {32768, 16384, 268435456, 16384, 768, 1024, 1536, 2048},
        {1024, 1024, 1048576, 1024, 768, 1024, 1024, 1024},
        {1000, 1000, 1000000, 1000, 768, 1000, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textureSize);
        ApplicationUtil::setGpuInformation(c.textureSize, "Mesa Test Renderer");
        EXPECT_TRUE(ApplicationUtil::isGpuInformationAvailable());
        EXPECT_EQ(ApplicationUtil::getMaximumTextureSize(), Vector(c.side, c.side));
        EXPECT_EQ(ApplicationUtil::getMaximumCanvasSide(), static_cast<int>(c.side));
        EXPECT_EQ(ApplicationUtil::getMaximumCanvasPixels(), c.pixels);
        EXPECT_EQ(ApplicationUtil::getMaximumSquareCanvasSide(), c.squareSide);
        EXPECT_EQ(ApplicationUtil::getScreenCanvasWidth(false), c.screenWidth);
        EXPECT_EQ(ApplicationUtil::getScreenCanvasHeight(false), c.screenHeight);
        EXPECT_EQ(ApplicationUtil::getScreenCanvasWidth(true), c.highWidth);
        EXPECT_EQ(ApplicationUtil::getScreenCanvasHeight(true), c.highHeight);
        EXPECT_TRUE(ApplicationUtil::isWithinMaximumTextureSize(Vector(c.side, c.side)));
        EXPECT_FALSE(ApplicationUtil::isWithinMaximumTextureSize(Vector(c.side + 1, 1)));
        EXPECT_FALSE(ApplicationUtil::isWithinMaximumTextureSize(Vector(1, c.side + 1)));
    }
}

TEST_F(CanvasLimitsTest, FittingKeepsTheAspectRatioWithinTheDevicesLimits) {
    struct Case {
        int textureSize;
        Vector requested;
        Vector fitted;
    };
    const Case cases[] = {
        {16384, Vector(20000, 10000), Vector(16384, 8192)},
        {4096, Vector(20000, 10000), Vector(4096, 2048)},
        {4096, Vector(1000, 500), Vector(1000, 500)},
        {4096, Vector(10000, 1), Vector(4096, 1)},
        {4096, Vector(1, 10000), Vector(1, 4096)},
        {4096, Vector(3.0e38f, 3.0e38f), Vector(4096, 4096)},
        {4096, Vector(0, 100), Vector(1, 1)},
        {4096, Vector(-5, 100), Vector(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested.toString().toUtf8());
        ApplicationUtil::setGpuInformation(c.textureSize, "Mesa Test Renderer");
        EXPECT_EQ(ApplicationUtil::fitCanvasSize(c.requested), c.fitted);
    }
}

TEST_F(CanvasLimitsTest, CanvasCreationChecksSidesAndPixels) {
    ApplicationUtil::setGpuInformation(4096, "Mesa Test Renderer");
    EXPECT_TRUE(ApplicationUtil::canCreateCanvas(Vector(4096, 4096), true));
    EXPECT_TRUE(ApplicationUtil::canCreateCanvas(Vector(1, 1), true));
    EXPECT_FALSE(ApplicationUtil::canCreateCanvas(Vector(4097, 10), false));
    EXPECT_FALSE(ApplicationUtil::canCreateCanvas(Vector(10, 4097), false));
    EXPECT_FALSE(ApplicationUtil::canCreateCanvas(Vector(0.5f, 10), true));
    EXPECT_TRUE(ApplicationUtil::canCreateCanvas(Vector(0.5f, 10), false));
}

TEST_F(CanvasLimitsTest, PowerVrSgxRaisesTheMinimumCanvasSide) {
    // The GL layer's minimum only ever rises, so the renderer is recorded in a child process.
    EXPECT_EXIT(
        {
            ApplicationUtil::setGpuInformation(4096, "PowerVR SGX 544MP");
            const bool ok = ApplicationUtil::getMinimumCanvasSize() == Vector(9, 9) &&
                            !ApplicationUtil::canCreateCanvas(Vector(8, 8), true) &&
                            ApplicationUtil::canCreateCanvas(Vector(8, 8), false) &&
                            ApplicationUtil::canCreateCanvas(Vector(9, 9), true);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CanvasLimitsTest, MemoryLimitIsAQuarterOfTheCanvasShareOfPhysicalMemory) {
    ApplicationUtil::setGpuInformation(16384, "Mesa Test Renderer");
    EXPECT_EQ(ApplicationUtil::getMaximumCanvasPixelsByMemory(0), 0);
    // 8 GiB: ceil(8589934592 x 0.0515650... / 4) = 110734998.
    EXPECT_EQ(ApplicationUtil::getMaximumCanvasPixelsByMemory(uint64_t{8} << 30), 110734998);
    // Beyond the texture: 16384 squared.
    EXPECT_EQ(ApplicationUtil::getMaximumCanvasPixelsByMemory(uint64_t{1} << 50), 268435456);
    ApplicationUtil::setGpuInformation(1024, "Mesa Test Renderer");
    EXPECT_EQ(ApplicationUtil::getMaximumCanvasPixelsByMemory(uint64_t{8} << 30), 1048576);
    EXPECT_GE(ApplicationUtil::getMaximumCanvasPixelsByMemory(), 0);
}

TEST(CanvasSizeTest, StorageAndBufferFigures) {
    EXPECT_EQ(ApplicationUtil::getRequiredStorageBytes(Vector(1000, 1000), 0), 104857600);
    EXPECT_EQ(ApplicationUtil::getRequiredStorageBytes(Vector(10000, 10000), 10), 480000000);
    EXPECT_EQ(ApplicationUtil::getRequiredStorageBytes(Vector(16384, 16384), 1000),
              static_cast<int64_t>(16384.0 * 16384.0 * (1002 * 0.1 * 4)));
    EXPECT_EQ(ApplicationUtil::getExtraCanvasBufferBytes(Vector(4096, 4096)), 0);
    EXPECT_TRUE(ApplicationUtil::isSmallCanvas(Vector(4096, 4096)));
    EXPECT_FALSE(ApplicationUtil::isSmallCanvas(Vector(4096, 4097)));
}

TEST(CanvasGeometryTest, QuarterTurnsOfPoints) {
    const Vector frame(100, 50);
    const Vector p(10, 20);
    EXPECT_EQ(ApplicationUtil::rotatePoint(p, frame, 0), p);
    EXPECT_EQ(ApplicationUtil::rotatePoint(p, frame, 1), Vector(80, 10));
    EXPECT_EQ(ApplicationUtil::rotatePoint(p, frame, 2), Vector(90, 30));
    EXPECT_EQ(ApplicationUtil::rotatePoint(p, frame, 3), Vector(20, 40));
    EXPECT_EQ(ApplicationUtil::rotatePoint(p, frame, 4), p);
    EXPECT_EQ(ApplicationUtil::rotatePoint(p, frame, -1), p);
}

TEST(CanvasGeometryTest, QuarterTurnsOfTransformOffsetsChangeOnlyTheTranslation) {
    // Scale 2 and 3 with a translation; c = 0 and k = 1 for an unrotated transform.
    const brelo::Matrix m(2, 0, 7, 0, 3, 11, 0, 0, 1);
    const Vector frame(100, 50);
    struct Case {
        int turns;
        float m02;
        float m12;
    };
    const Case cases[] = {
        {0, 7, 11},
        {1, (100 - 11) - 100 * 3, 7},
        {2, (100 - 7) - 100 * 2, (50 - 11) - 50 * 3},
        {3, 11, (50 - 7) - 50 * 2},
        {5, 7, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        const brelo::Matrix r = ApplicationUtil::rotateTransformOffset(m, frame, c.turns);
        EXPECT_FLOAT_EQ(r.m02, c.m02);
        EXPECT_FLOAT_EQ(r.m12, c.m12);
        EXPECT_EQ(r.m00, 2.0f);
        EXPECT_EQ(r.m01, 0.0f);
        EXPECT_EQ(r.m10, 0.0f);
        EXPECT_EQ(r.m11, 3.0f);
        EXPECT_EQ(r.m22, 1.0f);
    }
}

}  // namespace
}  // namespace veskpaint

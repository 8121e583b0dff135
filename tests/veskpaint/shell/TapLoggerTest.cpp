#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "tests/veskpaint/online/RemoteParameterTable.h"
#include "veskpaint/shell/TapLogger.h"

namespace veskpaint {
namespace {

using brelo::String;

namespace sample {
template <typename T>
struct Holder {};
struct CanvasView {};
}  // namespace sample

TEST(TapLoggerTest, OnlyAllowedBuildsOnPlatformTypesOneAndTwoDrawTheSample) {
    struct Case {
        bool build;
        int platform;
        float probability;
        float draw;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {true, 1, 1.0f, 0.999f, true},  {true, 2, 1.0f, 0.0f, true},    {true, 1, 0.0f, 0.0f, false},
        {true, 2, 0.5f, 0.5f, false},   {true, 2, 0.5f, 0.49f, true},   {true, 4, 1.0f, 0.0f, false},
        {true, 3, 1.0f, 0.0f, false},   {false, 1, 1.0f, 0.0f, false},  {true, 1, -1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.platform) + " " + std::to_string(c.probability) + " " + std::to_string(c.draw));
        EXPECT_EQ(TapLogger::decideEnabled(c.build, c.platform, c.probability, c.draw), c.enabled);
    }
}

TEST(TapLoggerTest, OnThisPlatformNothingIsEverRecorded) {
    TapLogger logger(nullptr);
    ASSERT_FALSE(logger.getIsEnabled());
    // Even a build that allowed it keeps platform type 4 out.
    TapLogger allowedBuild(nullptr, true, 4);
    EXPECT_FALSE(allowedBuild.getIsEnabled());

    logger.setForegroundView(nullptr);
    logger.setWindowClassNames({nullptr});
    logger.setFloatingWindowClassNames({nullptr});
    logger.setViewInsets(1, 2, 3, 4);
    logger.setViewInset(0, 9);
    logger.setViewSize(brelo::Vector(10, 20));
    logger.clearForegroundView(nullptr);
    EXPECT_FALSE(logger.getIsMainScreenShown());
    EXPECT_TRUE(logger.getViewClassName().empty());
    EXPECT_EQ(logger.getViewSize(), (std::array<float, 2>{0, 0}));
    EXPECT_EQ(logger.getViewInsets(), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(logger.getWindowClassNames().empty());
    EXPECT_EQ(logger.getCanvasMode(), 0);
}

TEST(TapLoggerTest, WhereEnabledTheScreensShapeIsRecorded) {
    testing::RemoteParameterTable parameters;
    parameters.set("tap_logging_enable_probability", "1");
    TapLogger logger(nullptr, true, 2);
    ASSERT_TRUE(logger.getIsEnabled());
    logger.setViewInsets(1, 2, 3, 4);
    logger.setViewInset(4, 9);
    logger.setViewInset(-1, 9);
    logger.setViewInset(2, 7);
    EXPECT_EQ(logger.getViewInsets(), (std::array<float, 4>{1, 2, 7, 4}));
    logger.setViewSize(brelo::Vector(10, 20));
    EXPECT_EQ(logger.getViewSize(), (std::array<float, 2>{10, 20}));
    logger.setWindowClassNames({nullptr, nullptr});
    EXPECT_TRUE(logger.getWindowClassNames().empty());
    logger.clearForegroundView(nullptr);
    EXPECT_FALSE(logger.getIsMainScreenShown());

    parameters.set("tap_logging_enable_probability", "0");
    EXPECT_FALSE(TapLogger(nullptr, true, 1).getIsEnabled());
}

TEST(TapLoggerTest, ClassNamesLoseTheirNamespacesOutsideBrackets) {
    EXPECT_EQ(TapLogger::getClassName(typeid(sample::CanvasView), false), String(U"CanvasView"));
    EXPECT_EQ(TapLogger::getClassName(typeid(sample::CanvasView), true), String(U"veskpaint::(anonymous namespace)::sample::CanvasView"));
    EXPECT_EQ(TapLogger::getClassName(typeid(sample::Holder<sample::CanvasView>), false),
              String(U"Holder<veskpaint::(anonymous namespace)::sample::CanvasView>"));
    EXPECT_EQ(TapLogger::stripNamespaces(String(U"a::b(c::d)")), String(U"b(c::d)"));
}

}  // namespace
}  // namespace veskpaint

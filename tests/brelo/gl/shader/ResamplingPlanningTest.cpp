#include "brelo/gl/shader/ResamplingPlanning.h"

#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

class ResamplingPlanningTest : public DrawingShaderTest {};

TEST_F(ResamplingPlanningTest, Placeholder) { EXPECT_TRUE(isHighQualityResamplingAvailable()); }

}  // namespace
}  // namespace brelo::test

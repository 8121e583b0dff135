#include <gtest/gtest.h>

#include "brelo/component/UiBlendScope.h"
#include "brelo/gl/BlendConfiguration.h"

namespace brelo::test {
namespace {

using B = BlendConfiguration;

const B kCacheConfiguration(B::kEquationAdd, B::kEquationAdd, B::kFactorSrcAlpha, B::kFactorOneMinusSrcAlpha,
                            B::kFactorOne, B::kFactorOneMinusSrcAlpha);
const B kPremultipliedConfiguration(B::kEquationAdd, B::kEquationAdd, B::kFactorOne, B::kFactorOneMinusSrcAlpha,
                                    B::kFactorOne, B::kFactorOneMinusSrcAlpha);
const B kScreenConfiguration(B::kEquationAdd, B::kEquationAdd, B::kFactorSrcAlpha, B::kFactorOneMinusSrcAlpha,
                             B::kFactorZero, B::kFactorOne);

TEST(UiBlendScopeTest, EachTypeOnTheScreenSetsItsConfigurationAndEndingRestoresTheOuterOne) {
    struct Case {
        int32_t type;
        B expected;
    };
    const Case cases[] = {
        {0, kScreenConfiguration},
        {1, kCacheConfiguration},
        {2, kPremultipliedConfiguration},
        {7, kScreenConfiguration},
    };
    ASSERT_EQ(UiBlendScope::getCurrentConfiguration(), kScreenConfiguration);
    ASSERT_EQ(UiBlendScope::getCurrentMode(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        {
            UiBlendScope scope(c.type);
            EXPECT_EQ(UiBlendScope::getCurrentConfiguration(), c.expected);
            EXPECT_EQ(UiBlendScope::getCurrentMode(), c.type);
        }
        EXPECT_EQ(UiBlendScope::getCurrentConfiguration(), kScreenConfiguration);
        EXPECT_EQ(UiBlendScope::getCurrentMode(), 0);
    }
}

// Inside a cache the alpha must keep accumulating, for nested controls and nested caches,
// while the recorded type follows the innermost scope.
TEST(UiBlendScopeTest, InsideACacheOnlyTheTypeChangesAndNestingUnwindsExactly) {
    {
        UiBlendScope cache(1);
        for (int32_t inner : {0, 2, 7}) {
            SCOPED_TRACE(inner);
            UiBlendScope scope(inner);
            EXPECT_EQ(UiBlendScope::getCurrentConfiguration(), kCacheConfiguration);
            EXPECT_EQ(UiBlendScope::getCurrentMode(), inner);
            {
                UiBlendScope nestedCache(1);
                EXPECT_EQ(UiBlendScope::getCurrentConfiguration(), kCacheConfiguration);
                EXPECT_EQ(UiBlendScope::getCurrentMode(), 1);
            }
            EXPECT_EQ(UiBlendScope::getCurrentMode(), inner);
        }
        EXPECT_EQ(UiBlendScope::getCurrentMode(), 1);
    }
    EXPECT_EQ(UiBlendScope::getCurrentConfiguration(), kScreenConfiguration);
    EXPECT_EQ(UiBlendScope::getCurrentMode(), 0);
}

}  // namespace
}  // namespace brelo::test

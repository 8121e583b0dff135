#include "brelo/image/ScalingImplementTable.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace brelo {
namespace {

TEST(ScalingImplementTableTest, HoldsOneRowPerValueWithoutGaps) {
    const auto& rows = ScalingImplementTable::getRows();
    ASSERT_EQ(rows.size(), 27u);
    std::set<String> names;
    for (int32_t value = 0; value <= 26; ++value) {
        const ScalingImplementInfo& row = ScalingImplementTable::get(static_cast<ScalingImplement>(value));
        EXPECT_TRUE(row.name.startsWith(U"ScalingImplement")) << value;
        names.insert(row.name);
        EXPECT_GE(row.kernel, 0);
        EXPECT_LE(row.kernel, 4);
        EXPECT_LE(row.interpolation, 2);
        EXPECT_LE(row.routine, 10);
        EXPECT_LE(row.evaluation, 4);
    }
    EXPECT_EQ(names.size(), 27u);
}

TEST(ScalingImplementTableTest, RowsCarryTheShaderNumbers) {
    struct Expected {
        ScalingImplement value;
        const char* name;
        int32_t kernel, interpolation, routine, evaluation;
    };
    const Expected expected[] = {
        {ScalingImplement::NearestNeighbor, "ScalingImplementNearestNeighbor", 4, 0, 10, 2},
        {ScalingImplement::AnisotropyBilinear, "ScalingImplementAnisotropyBilinear", 0, 1, 5, 1},
        {ScalingImplement::Lanczos3Reduction, "ScalingImplementLanczos3Reduction", 3, 0, 2, 1},
        {ScalingImplement::AveragePixelIntegral, "ScalingImplementAveragePixelIntegral", 4, 0, 3, 0},
        {ScalingImplement::Lanczos3LowQuality, "ScalingImplementLanczos3LowQuality", 3, 0, 7, 1},
        {ScalingImplement::BicubicEnlargement, "ScalingImplementBicubicEnlargement", 1, 1, 10, 2},
        {ScalingImplement::AveragePixelOversampling, "ScalingImplementAveragePixelOversampling", 4, 0, 3, 3},
        {ScalingImplement::AveragePixelInnerDebug, "ScalingImplementAveragePixelInnerDebug", 4, 0, 9, 1},
        {ScalingImplement::NotInterpolated, "ScalingImplementNotInterpolated", 4, 2, 10, 4},
        {ScalingImplement::Interpolated, "ScalingImplementInterpolated", 4, 2, 10, 4},
    };
    for (const Expected& row : expected) {
        const ScalingImplementInfo& info = ScalingImplementTable::get(row.value);
        EXPECT_EQ(info.name, String(row.name));
        EXPECT_EQ(info.kernel, row.kernel) << row.name;
        EXPECT_EQ(info.interpolation, row.interpolation) << row.name;
        EXPECT_EQ(info.routine, row.routine) << row.name;
        EXPECT_EQ(info.evaluation, row.evaluation) << row.name;
    }
}

TEST(ScalingImplementTableTest, MissingValuesAndScalingMethodTexts) {
    EXPECT_EQ(ScalingImplementTable::getName(static_cast<ScalingImplement>(27)), String(U"ScalingImplementUnknown"));
    EXPECT_EQ(ScalingImplementTable::getName(static_cast<ScalingImplement>(-1)), String(U"ScalingImplementUnknown"));
    EXPECT_THROW(ScalingImplementTable::get(static_cast<ScalingImplement>(27)), std::out_of_range);
    EXPECT_EQ(ScalingImplementTable::getName(ScalingImplement::BilinearIntegral),
              String(U"ScalingImplementBilinearIntegral"));

    EXPECT_EQ(ScalingImplementTable::getScalingMethodName(6), String(U"ScalingMethodAnisotropyBilinear"));
    EXPECT_EQ(ScalingImplementTable::getScalingMethodName(31), String(U"ScalingMethodInterpolated"));
    EXPECT_EQ(ScalingImplementTable::getScalingMethodName(32), String(U"ScalingMethodUnknown"));
    EXPECT_EQ(ScalingImplementTable::getScalingMethodName(5), String());
}

}  // namespace
}  // namespace brelo

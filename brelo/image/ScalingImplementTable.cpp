#include "brelo/image/ScalingImplementTable.h"

#include <stdexcept>

namespace brelo {

const std::unordered_map<ScalingImplement, ScalingImplementInfo>& ScalingImplementTable::getRows() {
    using S = ScalingImplement;
    static const std::unordered_map<ScalingImplement, ScalingImplementInfo> rows = {
        {S::NearestNeighbor, {U"ScalingImplementNearestNeighbor", 4, 0, 10, 2}},
        {S::AnisotropyBilinear, {U"ScalingImplementAnisotropyBilinear", 0, 1, 5, 1}},
        {S::AveragePixelReduction, {U"ScalingImplementAveragePixelReduction", 4, 0, 0, 1}},
        {S::BilinearReduction, {U"ScalingImplementBilinearReduction", 0, 0, 2, 1}},
        {S::BicubicReduction, {U"ScalingImplementBicubicReduction", 1, 0, 2, 1}},
        {S::Lanczos2Reduction, {U"ScalingImplementLanczos2Reduction", 2, 0, 2, 1}},
        {S::Lanczos3Reduction, {U"ScalingImplementLanczos3Reduction", 3, 0, 2, 1}},
        {S::AveragePixelReductionRotated, {U"ScalingImplementAveragePixelReductionRotated", 4, 0, 1, 1}},
        {S::AveragePixelIntegral, {U"ScalingImplementAveragePixelIntegral", 4, 0, 3, 0}},
        {S::BilinearIntegral, {U"ScalingImplementBilinearIntegral", 0, 0, 4, 1}},
        {S::BicubicIntegral, {U"ScalingImplementBicubicIntegral", 1, 0, 4, 1}},
        {S::Lanczos2Integral, {U"ScalingImplementLanczos2Integral", 2, 0, 4, 1}},
        {S::Lanczos3Integral, {U"ScalingImplementLanczos3Integral", 3, 0, 4, 1}},
        {S::AveragePixelLowQuality, {U"ScalingImplementAveragePixelLowQuality", 4, 0, 6, 1}},
        {S::BilinearLowQuality, {U"ScalingImplementBilinearLowQuality", 0, 0, 7, 1}},
        {S::BicubicLowQuality, {U"ScalingImplementBicubicLowQuality", 1, 0, 7, 1}},
        {S::Lanczos2LowQuality, {U"ScalingImplementLanczos2LowQuality", 2, 0, 7, 1}},
        {S::Lanczos3LowQuality, {U"ScalingImplementLanczos3LowQuality", 3, 0, 7, 1}},
        {S::BilinearEnlargement, {U"ScalingImplementBilinearEnlargement", 0, 1, 10, 2}},
        {S::BicubicEnlargement, {U"ScalingImplementBicubicEnlargement", 1, 1, 10, 2}},
        {S::Lanczos2Enlargement, {U"ScalingImplementLanczos2Enlargement", 2, 1, 10, 2}},
        {S::Lanczos3Enlargement, {U"ScalingImplementLanczos3Enlargement", 3, 1, 10, 2}},
        {S::AveragePixelOversampling, {U"ScalingImplementAveragePixelOversampling", 4, 0, 3, 3}},
        {S::AveragePixelInner, {U"ScalingImplementAveragePixelInner", 4, 0, 8, 1}},
        {S::AveragePixelInnerDebug, {U"ScalingImplementAveragePixelInnerDebug", 4, 0, 9, 1}},
        {S::NotInterpolated, {U"ScalingImplementNotInterpolated", 4, 2, 10, 4}},
        {S::Interpolated, {U"ScalingImplementInterpolated", 4, 2, 10, 4}},
    };
    return rows;
}

const ScalingImplementInfo& ScalingImplementTable::get(ScalingImplement value) { return getRows().at(value); }

String ScalingImplementTable::getName(ScalingImplement value) {
    const auto& rows = getRows();
    auto found = rows.find(value);
    return found == rows.end() ? String(kUnknownName) : found->second.name;
}

String ScalingImplementTable::getScalingMethodName(int32_t scalingMethod) {
    if (scalingMethod < kFirstImplementMethod) {
        return String();
    }
    String name = getName(static_cast<ScalingImplement>(scalingMethod - kMethodOffset));
    const String prefix(kImplementPrefix);
    return String(kMethodPrefix) + String(name.substr(prefix.size()));
}

}  // namespace brelo

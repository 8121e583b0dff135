#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "brelo/engine/String.h"
#include "veskpaint/brush/DefaultBrushRows.h"

namespace veskpaint {
namespace {

std::string nameOf(const DefaultBrushEntry& entry) { return brelo::String(entry.nameKey).toUtf8(); }

TEST(DefaultBrushTableTest, HoldsEveryBuiltInBrushOnceInIdOrder) {
    ASSERT_EQ(getDefaultBrushCount(), 397);
    ASSERT_EQ(defaultBrushTable.size(), 397u);
    for (int32_t id = 0; id < 397; ++id) {
        EXPECT_EQ(defaultBrushTable[static_cast<size_t>(id)].brushId, id);
    }
}

TEST(DefaultBrushTableTest, CountsPerBrushTypeAlgorithmAndBlendMode) {
    std::map<int32_t, int32_t> types;
    std::map<int32_t, int32_t> algorithms;
    std::map<int32_t, int32_t> blendModes;
    for (const DefaultBrushEntry& entry : defaultBrushTable) {
        ++types[entry.brushType];
        ++algorithms[entry.brushAlgorithm];
        ++blendModes[entry.blendingMode];
    }
    EXPECT_EQ(types, (std::map<int32_t, int32_t>{{0, 2}, {1, 45}, {2, 5}, {3, 9}, {4, 8}, {5, 21}, {6, 31},
                                                  {7, 44}, {8, 82}, {9, 102}, {10, 15}, {11, 11}, {12, 9}, {13, 13}}));
    EXPECT_EQ(algorithms, (std::map<int32_t, int32_t>{{0, 259}, {1, 43}, {2, 28}, {3, 67}}));
    EXPECT_EQ(blendModes, (std::map<int32_t, int32_t>{{0, 345}, {1, 15}, {2, 1}, {6, 2}, {11, 2}, {20, 9}, {21, 1},
                                                       {32, 1}, {34, 1}, {35, 4}, {36, 14}, {38, 2}}));
}

TEST(DefaultBrushTableTest, NamesAreDistinctButForTheLastChainPair) {
    std::map<std::string, std::vector<int32_t>> ids;
    for (const DefaultBrushEntry& entry : defaultBrushTable) {
        ids[nameOf(entry)].push_back(entry.brushId);
    }
    EXPECT_EQ(ids.size(), 396u);
    EXPECT_EQ(ids["Canvas_Brush_Color_Chain08O"], (std::vector<int32_t>{362, 363}));
    EXPECT_EQ(defaultBrushTable[362].brushPatternNumber, makeBuiltInPatternNumber(232));
    EXPECT_EQ(defaultBrushTable[363].brushPatternNumber, makeBuiltInPatternNumber(233));
    for (const auto& [name, rows] : ids) {
        SCOPED_TRACE(name);
        const bool late = rows.front() >= 389;
        EXPECT_EQ(name.find('_') == std::string::npos, late);
        EXPECT_EQ(name.rfind(late ? "CanvasBrush" : "Canvas_Brush_", 0), 0u);
    }
}

TEST(DefaultBrushTableTest, SpecialRowsAreWhereTheyBelong) {
    std::set<int32_t> chain;
    std::set<int32_t> vector;
    for (const DefaultBrushEntry& entry : defaultBrushTable) {
        if (entry.blendingMode == 36) {
            chain.insert(entry.brushId);
        }
        if (entry.addVectorLayer) {
            vector.insert(entry.brushId);
        }
    }
    std::set<int32_t> expectedChain;
    for (int32_t id = 350; id <= 363; ++id) {
        expectedChain.insert(id);
    }
    EXPECT_EQ(chain, expectedChain);
    EXPECT_EQ(vector, (std::set<int32_t>{387, 388}));
    EXPECT_EQ(defaultBrushTable[216].blendingMode, 6);
    EXPECT_EQ(defaultBrushTable[217].blendingMode, 6);
    EXPECT_EQ(defaultBrushTable[218].blendingMode, 11);
    EXPECT_EQ(defaultBrushTable[219].blendingMode, 11);
    EXPECT_EQ(nameOf(defaultBrushTable[216]), "Canvas_Brush_Uniform_Eraser_Overlay");
    EXPECT_EQ(nameOf(defaultBrushTable[388]), "Canvas_Brush_Vector_Pen");
}

TEST(DefaultBrushTableTest, BrushOnlyRowsMarkEveryOtherKindAbsent) {
    int32_t brushOnly = 0;
    for (const DefaultBrushEntry& entry : defaultBrushTable) {
        if (entry.hasKindValues()) {
            continue;
        }
        SCOPED_TRACE(entry.brushId);
        ++brushOnly;
        for (int32_t kind = 1; kind < 4; ++kind) {
            EXPECT_EQ(entry.thickness[kind], -2.0f);
            EXPECT_EQ(entry.spacing[kind], -2.0f);
            EXPECT_EQ(entry.patternOpacity[kind], -2.0f);
            EXPECT_EQ(entry.opacityFade[kind].start, -2.0f);
            EXPECT_EQ(entry.opacityFade[kind].end, -2.0f);
        }
        EXPECT_EQ(entry.thicknessFade[1].start, -2.0f);
        EXPECT_EQ(entry.initialAngle[1], -2.0f);
        EXPECT_EQ(entry.jitterAngle[1], -2.0f);
        EXPECT_EQ(entry.maxThickness[1], -2.0f);
        EXPECT_FALSE(entry.rotation[1]);
    }
    EXPECT_EQ(brushOnly, 162);
}

TEST(DefaultBrushTableTest, CurvesRunFromFullToNothingAndFiveRowsUseTheirOwn) {
    struct Curve {
        int32_t row;
        float x1, y1, x2, y2;
    };
    const Curve own[] = {{389, 0.129f, 0.8687f, 0.2632f, 0.5236f}, {390, 0.1389f, 0.8626f, 0.485f, 0.288f},
                         {391, 0.2093f, 0.8906f, 0.551f, 0.3714f}, {395, 0.1754f, 0.916f, 0.457f, 0.4549f},
                         {396, 0.147f, 0.906f, 0.3223f, 0.523f}};
    std::set<int32_t> enabled;
    for (const DefaultBrushEntry& entry : defaultBrushTable) {
        SCOPED_TRACE(entry.brushId);
        for (const auto* curve : {&entry.thicknessCurve, &entry.opacityCurve}) {
            ASSERT_GE(curve->size(), 2u);
            EXPECT_EQ(curve->front(), brelo::Vector(0.0f, 1.0f));
            EXPECT_EQ(curve->back(), brelo::Vector(1.0f, 0.0f));
        }
        EXPECT_EQ(entry.thicknessCurve.size(), 2u);
        EXPECT_FALSE(entry.thicknessCurveEnabled);
        if (entry.opacityCurveEnabled) {
            enabled.insert(entry.brushId);
        } else {
            EXPECT_EQ(entry.opacityCurve.size(), 2u);
        }
    }
    EXPECT_EQ(enabled, (std::set<int32_t>{389, 390, 391, 395, 396}));
    for (const Curve& curve : own) {
        const auto& points = defaultBrushTable[static_cast<size_t>(curve.row)].opacityCurve;
        ASSERT_EQ(points.size(), 4u);
        EXPECT_EQ(points[1], brelo::Vector(curve.x1, curve.y1));
        EXPECT_EQ(points[2], brelo::Vector(curve.x2, curve.y2));
    }
}

TEST(DefaultBrushTableTest, LookupFallsBackToTheFirstRow) {
    for (int32_t id : {-1, 397, 10000, INT32_MIN}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(&getBrushTypeInfo(id), &defaultBrushTable.front());
    }
    EXPECT_EQ(nameOf(getBrushTypeInfo(-1)), "Canvas_Brush_GPen_Soft");
    EXPECT_EQ(getBrushTypeInfo(396).brushId, 396);
}

TEST(DefaultBrushTableTest, OnlinePatternsAreThoseOfTheLateRows) {
    EXPECT_EQ(collectDefaultBrushCustomPatternNumbers(),
              (std::unordered_set<int32_t>{3416171, 3416182, 4317053, 4317055, 4317065, 3416194, 4317066, 4317070}));
    for (const DefaultBrushEntry& entry : defaultBrushTable) {
        const bool online = entry.brushPatternNumber.isCustom || entry.texturePatternNumber.isCustom ||
                            entry.blurringTextureNumber.isCustom;
        const bool expected = entry.brushId >= 389 && entry.brushId != 391;
        EXPECT_EQ(online, expected) << entry.brushId;
        EXPECT_NE(entry.brushPatternMd5, nullptr);
        EXPECT_NE(entry.texturePatternMd5, nullptr);
        EXPECT_NE(entry.blurringTextureMd5, nullptr);
    }
}

TEST(DefaultBrushTableTest, BrushListsOfferTheirKindsRows) {
    int32_t offered[4] = {};
    for (const DefaultBrushEntry& entry : defaultBrushTable) {
        for (int16_t kind = 0; kind < 4; ++kind) {
            offered[kind] += entry.isAvailableForBrushKind(kind) ? 1 : 0;
        }
    }
    EXPECT_EQ(offered[0], 395);
    EXPECT_EQ(offered[1], 237);
    EXPECT_EQ(offered[2], 235);
    EXPECT_EQ(offered[3], 235);
    EXPECT_FALSE(defaultBrushTable[216].isAvailableForBrushKind(kBrushKindBrush));
    EXPECT_TRUE(defaultBrushTable[216].isAvailableForBrushKind(kBrushKindEraser));
    EXPECT_FALSE(defaultBrushTable[216].isAvailableForBrushKind(kBrushKindSmudge));
    for (int16_t kind = 1; kind < 4; ++kind) {
        EXPECT_FALSE(defaultBrushTable[388].isAvailableForBrushKind(kind));
        EXPECT_FALSE(defaultBrushTable[350].isAvailableForBrushKind(kind));
    }
    EXPECT_TRUE(defaultBrushTable[388].isAvailableForBrushKind(kBrushKindBrush));
}

}  // namespace
}  // namespace veskpaint

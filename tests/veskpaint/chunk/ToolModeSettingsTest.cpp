#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "BrushTestCatalog.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/SpecialCopySubChunk.h"
#include "veskpaint/chunk/SpecialGradationSubChunk.h"
#include "veskpaint/chunk/SpecialLassoSubChunk.h"
#include "veskpaint/chunk/SpecialLiquifySubChunk.h"
#include "veskpaint/chunk/SpecialSettingsSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

void appendBytes(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// A special settings record with the given body.
std::vector<uint8_t> specialSettingsRecord(const std::vector<uint8_t>& body) {
    ChunkOutputStream out;
    out.startChunk(SpecialSettingsSubChunk::kChunkId);
    out.write(body.data(), 0, static_cast<int32_t>(body.size()));
    out.endChunk();
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

SpecialLiquifySubChunk& liquifyOf(const SpecialSettingsSubChunk& settings) {
    return static_cast<SpecialLiquifySubChunk&>(*settings.getSpecialParameter(5)->SpecialParameter);
}

SpecialCopySubChunk& copyOf(const SpecialSettingsSubChunk& settings, int32_t type) {
    return static_cast<SpecialCopySubChunk&>(*settings.getSpecialParameter(type)->SpecialParameter);
}

TEST(ToolModeSettingsTest, TypeList) {
    const int32_t expected[] = {5, 0, 1, 6, 7, 8, 9, 10};
    ASSERT_EQ(SpecialSettingsSubChunk::getSpecialTypeCount(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(SpecialSettingsSubChunk::getSpecialType(i), expected[i]);
        EXPECT_EQ(SpecialSettingsSubChunk::getSpecialTypeIndex(expected[i]), i);
    }
    EXPECT_EQ(SpecialSettingsSubChunk::getSpecialType(8), -1);
    EXPECT_EQ(SpecialSettingsSubChunk::getSpecialType(-1), -1);
    for (int32_t unlisted : {2, 3, 4, 11, -1}) {
        EXPECT_EQ(SpecialSettingsSubChunk::getSpecialTypeIndex(unlisted), -1) << unlisted;
    }

    test::BrushCatalogScope catalog;
    SpecialSettingsSubChunk settings;
    ASSERT_EQ(settings.ParameterArray.size(), 8u);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(settings.ParameterArray[static_cast<size_t>(i)]->SpecialType, expected[i]);
    }
    EXPECT_EQ(settings.getSpecialParameter(9), settings.ParameterArray[6].get());
    EXPECT_EQ(settings.getSpecialParameter(4), nullptr);
    settings.ParameterArray.resize(3);
    EXPECT_EQ(settings.getSpecialParameter(9), nullptr);
}

TEST(ToolModeSettingsTest, GoldenBytesAndReadBack) {
    test::BrushCatalogScope catalog;
    SpecialSettingsSubChunk settings;
    EXPECT_EQ(settings.selectedSpecialType, 5);
    EXPECT_EQ(settings.flags, SpecialSettingsSubChunk::kFlagThicknessUnitPixel);

    // The nested records in list order, each framed as a whole chunk.
    std::vector<uint8_t> body = fromHex("00000000 00000005 00000008");
    for (int32_t type : SpecialSettingsSubChunk::kSpecialTypes) {
        appendBytes(body, test::serialized(SpecialParameterSubChunk(type)));
    }
    appendBytes(body, fromHex("00000001"));
    EXPECT_EQ(toHex(test::serialized(settings)), toHex(specialSettingsRecord(body)));

    SpecialSettingsSubChunk empty;
    empty.Version = 3;
    empty.selectedSpecialType = 9;
    empty.ParameterArray.clear();
    EXPECT_EQ(toHex(test::serialized(empty)),
              toHex(fromHex("03000e11 00000010 00000003 00000009 00000000 00000001 ffffffe8")));

    settings.Version = 2;
    settings.selectedSpecialType = 10;
    liquifyOf(settings).Strength = 0.5f;
    static_cast<SpecialGradationSubChunk&>(*settings.getSpecialParameter(9)->SpecialParameter).Middle = 70;
    const std::vector<uint8_t> written = test::serialized(settings);
    EXPECT_EQ(toHex(test::serialized(*settings.clone())), toHex(written));
    auto readBack = test::readRecord<SpecialSettingsSubChunk>(written);
    EXPECT_EQ(readBack->Version, 2);
    EXPECT_EQ(readBack->selectedSpecialType, 10);
    EXPECT_EQ(liquifyOf(*readBack).Strength, 0.5f);
    EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(written));
}

TEST(ToolModeSettingsTest, SelectedTypeFallsBackToTheFirstListed) {
    test::BrushCatalogScope catalog;
    struct Case {
        const char* body;
        int32_t selected;
    };
    const Case cases[] = {
        {"00000000 00000009", 9}, {"00000000 00000000", 0}, {"00000000 00000004", 5}, {"00000000 0000000b", 5},
        {"00000000 ffffffff", 5}, {"00000000 80000009", 5}, {"00000000", 0},          {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto settings = test::readRecord<SpecialSettingsSubChunk>(specialSettingsRecord(fromHex(c.body)));
        EXPECT_EQ(settings->selectedSpecialType, c.selected);
        EXPECT_EQ(settings->ParameterArray.size(), 8u);
    }
}

// Stored records land at the position of their type: one gradation record replaces position
// 6 only; records of unlisted types and chunks of other kinds are passed over.
TEST(ToolModeSettingsTest, StoredRecordsReplaceTheirPositions) {
    test::BrushCatalogScope catalog;
    SpecialParameterSubChunk gradation(SpecialParameterSubChunk::kGradationParallel);
    static_cast<SpecialGradationSubChunk&>(*gradation.SpecialParameter).Middle = 80;
    SpecialParameterSubChunk mosaic(SpecialParameterSubChunk::kMosaic);
    SpecialLassoSubChunk stray;
    stray.Opacity = 0.25f;

    std::vector<uint8_t> body = fromHex("00000001 00000009 00000003");
    appendBytes(body, test::serialized(mosaic));
    appendBytes(body, test::serialized(stray));
    appendBytes(body, test::serialized(gradation));
    appendBytes(body, fromHex("00000001"));
    auto settings = test::readRecord<SpecialSettingsSubChunk>(specialSettingsRecord(body));

    const SpecialSettingsSubChunk defaults;
    ASSERT_EQ(settings->ParameterArray.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        if (i == 6) {
            EXPECT_EQ(toHex(test::serialized(*settings->ParameterArray[i])), toHex(test::serialized(gradation)));
            EXPECT_TRUE(settings->ParameterArray[i]->isDeserialized);
        } else {
            EXPECT_EQ(toHex(test::serialized(*settings->ParameterArray[i])),
                      toHex(test::serialized(*defaults.ParameterArray[i])));
            EXPECT_FALSE(settings->ParameterArray[i]->isDeserialized);
        }
    }
    EXPECT_EQ(settings->getSpecialParameter(4), nullptr);
}

// Sizes stored in the other thickness unit are brought into the brush model's unit once, on
// reading; bits other than the unit bit are kept.
TEST(ToolModeSettingsTest, ReadingConvertsSizesToTheCurrentUnit) {
    std::vector<uint8_t> ratioRecord;
    {
        test::BrushCatalogScope ratio(false);
        SpecialSettingsSubChunk stored;
        EXPECT_EQ(stored.flags, 0);
        EXPECT_FLOAT_EQ(liquifyOf(stored).Thickness, 0.1f);
        stored.flags = 6;
        ratioRecord = test::serialized(stored);
        auto same = test::readRecord<SpecialSettingsSubChunk>(ratioRecord);
        EXPECT_EQ(same->flags, 6);
        EXPECT_FLOAT_EQ(liquifyOf(*same).Thickness, 0.1f);
    }
    test::BrushCatalogScope pixel(true);
    auto converted = test::readRecord<SpecialSettingsSubChunk>(ratioRecord);
    EXPECT_EQ(converted->flags, 7);
    EXPECT_FLOAT_EQ(liquifyOf(*converted).Thickness, 100.0f);
    for (int32_t type : {6, 7, 8}) {
        EXPECT_FLOAT_EQ(copyOf(*converted, type).Thickness, 50.0f) << type;
    }
    auto back = test::readRecord<SpecialSettingsSubChunk>(test::serialized(*converted));
    EXPECT_FLOAT_EQ(liquifyOf(*back).Thickness, 100.0f);

    // A body without the flag word counts as stored in ratios.
    SpecialSettingsSubChunk pixelSettings;
    liquifyOf(pixelSettings).Thickness = 0.2f;
    std::vector<uint8_t> withoutFlags = test::serialized(pixelSettings);
    std::vector<uint8_t> body(withoutFlags.begin() + 8, withoutFlags.end() - 8);
    auto unflagged = test::readRecord<SpecialSettingsSubChunk>(specialSettingsRecord(body));
    EXPECT_EQ(unflagged->flags, 1);
    EXPECT_FLOAT_EQ(liquifyOf(*unflagged).Thickness, 200.0f);

    test::BrushCatalogScope ratio(false);
    auto toRatio = test::readRecord<SpecialSettingsSubChunk>(test::serialized(*converted));
    EXPECT_EQ(toRatio->flags, 6);
    EXPECT_FLOAT_EQ(liquifyOf(*toRatio).Thickness, 0.1f);
    EXPECT_FLOAT_EQ(copyOf(*toRatio, 8).Thickness, 0.05f);
}

TEST(ToolModeSettingsTest, CopiesAreDeep) {
    test::BrushCatalogScope catalog;
    SpecialSettingsSubChunk original;
    original.selectedSpecialType = 0;
    original.flags = 5;
    SpecialSettingsSubChunk copy(original);
    liquifyOf(copy).Strength = 0.125f;
    EXPECT_EQ(liquifyOf(original).Strength, 1.0f);
    EXPECT_EQ(copy.selectedSpecialType, 0);
    EXPECT_EQ(copy.flags, 5);

    SpecialSettingsSubChunk assigned;
    assigned = copy;
    liquifyOf(copy).Strength = 0.75f;
    EXPECT_EQ(liquifyOf(assigned).Strength, 0.125f);
    auto cloned = copy.clone();
    liquifyOf(copy).Strength = 0.5f;
    EXPECT_EQ(liquifyOf(static_cast<SpecialSettingsSubChunk&>(*cloned)).Strength, 0.75f);
}

TEST(ToolModeSettingsTest, TruncatedNestedRecordFails) {
    test::BrushCatalogScope catalog;
    const std::vector<uint8_t> full = test::serialized(SpecialSettingsSubChunk());
    // The record claims two more bytes than the input holds.
    std::vector<uint8_t> cut(full.begin(), full.begin() + 60);
    EXPECT_THROW(test::readRecord<SpecialSettingsSubChunk>(cut), brelo::Exception);
}

TEST(ToolModeSettingsTest, Descriptions) {
    test::BrushCatalogScope catalog;
    SpecialSettingsSubChunk settings;
    EXPECT_EQ(settings.toShortString(), brelo::String(U"SpecialSettings sub chunk(0x03000e11) ParameterArray size=8"));
    brelo::String expected = U"SpecialSettings sub chunk(0x03000e11)\n  Version:0\n  ParameterArray: [\n";
    for (size_t i = 0; i < settings.ParameterArray.size(); ++i) {
        expected += U"    [" + brelo::String::fromInt(static_cast<int32_t>(i)) + U"]: " +
                    settings.ParameterArray[i]->toString();
    }
    EXPECT_EQ(settings.toString(), expected);
}

}  // namespace
}  // namespace veskpaint

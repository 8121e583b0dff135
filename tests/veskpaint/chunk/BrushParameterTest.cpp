#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "BrushTestCatalog.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

// The body of a default record, row by row.
const char* const kDefaultBrushBody =
    "0002 0000 00000000 00000000 "                                                       // version, ids
    "3f800000 46800000 00000000 00000000 40000000 40000000 00000000 00000000 3f800000 "  // sizes
    "00000005 "                                                                          // Flag
    "c0000000 c0000000 00000000 00000000 00000000 "                                      // pressure, jitter
    "00000000 "                                                                          // originals
    "3f800000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
    "00000000 00000000 00000000 00000000 3f800000 00000000 00000000 00000000 "  // opacity .. texture
    "3e99999a "                                                                 // MinThickness
    "00000000 00000000 "                                                        // pattern MD5s
    "00000000 ffffffff "                                                        // blending, inner colour
    "3e4ccccd 3d4ccccd 40a00000 00000000 00000000 00000000 00000000 "           // frame shadow, particles
    "00000000 "                                                                 // blurring texture MD5
    "00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
    "00000200 "                    // Flag2
    "00000000 00000000 00000000 "  // custom numbers
    "00000000 "                    // average alpha
    "00000002 00000000 3f800000 3f800000 00000000 "
    "00000002 00000000 3f800000 3f800000 00000000 "
    "00000000";  // no locked set

std::vector<uint8_t> recordBytes(const std::string& body) {
    return test::framedRecord(BrushParameterSubChunk::kChunkId, fromHex(body));
}

std::unique_ptr<BrushParameterSubChunk> readBrush(const std::vector<uint8_t>& bytes, int32_t thicknessType = 1) {
    ChunkReader reader(bytes);
    auto record = std::make_unique<BrushParameterSubChunk>(thicknessType);
    EXPECT_EQ(reader.in.startChunk(), BrushParameterSubChunk::kChunkId);
    record->deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
    reader.in.endChunk();
    EXPECT_EQ(reader.in.getConsumedTotal(), static_cast<int64_t>(bytes.size()));
    return record;
}

class BrushParameterTest : public ::testing::Test {
protected:
    test::BrushCatalogScope catalog;
};

TEST_F(BrushParameterTest, DefaultRecordGoldenBytesAndReadBack) {
    BrushParameterSubChunk defaults(1);
    const std::vector<uint8_t> written = test::serialized(defaults);
    EXPECT_EQ(toHex(written), toHex(recordBytes(kDefaultBrushBody)));
    EXPECT_EQ(written.size(), 300u);
    EXPECT_EQ(toHex(std::vector<uint8_t>(written.end() - 4, written.end())), "ff ff fe d8");

    auto back = readBrush(written, 1);
    EXPECT_EQ(back->ChunkVersion, 2);
    EXPECT_TRUE(back->OriginalParameter.empty());
    EXPECT_EQ(back->LockedParameter, nullptr);
    ASSERT_EQ(back->ThicknessPressureGraph.size(), 2u);
    EXPECT_EQ(back->ThicknessPressureGraph[0].y, 1.0f);
    EXPECT_EQ(back->OpacityPressureGraph[1].x, 1.0f);
    // The derived pattern values now come from the catalog's default information.
    EXPECT_EQ(back->AveragePatternAlpha, test::BrushTestCatalog::kDefaultAverageAlpha);
    back->AveragePatternAlpha = 0.0f;
    EXPECT_TRUE(*back == defaults);
}

TEST_F(BrushParameterTest, FilledRecordRoundTripsWithNestedSets) {
    BrushParameterSubChunk brush(1);
    brush.BrushId = 10004;
    brush.OriginalBrushId = 2;
    brush.BrushAlgorithm = 1;
    brush.Thickness = 12.5f;
    brush.Flag |= BrushParameterSubChunk::kSettingBrushName | BrushParameterSubChunk::kDefaultParameter;
    brush.BrushName = U"Soft";
    const uint8_t md5[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    brush.setBrushPatternMd5(md5);
    brush.BrushPatternCustomNo = -1;
    brush.Flag |= BrushParameterSubChunk::kBrushPatternColor;
    brush.AveragePatternAlpha = 0.75f;
    brush.Flag2 |= 0x80000000u;
    BrushParameterSubChunk::setMd5(md5, brush.BlurringTextureMd5);
    brush.ThicknessPressureGraph = {{0.0f, 0.0f}, {0.5f, 0.7f}, {1.0f, 1.0f}};
    brush.InnerColor = brelo::Color(1, 2, 3, 4);
    for (int i = 0; i < 2; ++i) {
        auto original = std::make_unique<BrushParameterSubChunk>(1);
        original->AveragePatternAlpha = test::BrushTestCatalog::kDefaultAverageAlpha;
        original->Thickness = 3.0f + static_cast<float>(i);
        brush.OriginalParameter.push_back(std::move(original));
    }
    brush.LockedParameter = std::make_unique<BrushParameterSubChunk>(1);
    brush.LockedParameter->Opacity = 0.5f;
    brush.LockedParameter->AveragePatternAlpha = test::BrushTestCatalog::kDefaultAverageAlpha;
    brush.Flag2 |= BrushParameterSubChunk::kIsParametersLocked;

    const std::vector<uint8_t> written = test::serialized(brush);
    auto back = readBrush(written);
    EXPECT_TRUE(*back == brush);
    EXPECT_EQ(back->BrushName, brelo::String(U"Soft"));
    ASSERT_EQ(back->OriginalParameter.size(), 2u);
    EXPECT_EQ(back->OriginalParameter[1]->Thickness, 4.0f);
    ASSERT_NE(back->LockedParameter, nullptr);
    EXPECT_EQ(back->LockedParameter->Opacity, 0.5f);
    EXPECT_EQ(back->Flag2 & 0x80000000u, 0x80000000u);
    EXPECT_EQ(back->AveragePatternAlpha, 0.75f);
    EXPECT_TRUE((back->Flag & BrushParameterSubChunk::kBrushPatternColor) != 0);
    EXPECT_EQ(toHex(test::serialized(*back)), toHex(written));
}

TEST_F(BrushParameterTest, OldLayoutKeepsItsLayoutAndConvertsTheBrush) {
    BrushParameterSubChunk old;
    old.ChunkVersion = 0;
    old.BrushAlgorithm = 2;
    old.OldBrushType = 4;
    old.OldBrushPatternIndex = 1;
    old.Thickness = 50.0f;
    const std::vector<uint8_t> written = test::serialized(old);
    ASSERT_EQ(written.size(), 72u + 12u);
    EXPECT_EQ(toHex(std::vector<uint8_t>(written.begin() + 8, written.begin() + 20)),
              "00 00 00 02 00 00 00 04 00 00 00 01");

    auto back = readBrush(written, 2);
    EXPECT_EQ(back->ChunkVersion, 0);
    EXPECT_EQ(back->BrushAlgorithm, 2);
    EXPECT_EQ(back->Thickness, 50.0f);  // the old layout is not clamped
    // (4 + 1) % 3 gives entry 2 of the test table.
    EXPECT_EQ(back->BrushId, 2);
    EXPECT_EQ(back->OriginalBrushId, 2);
    ASSERT_EQ(back->BrushPatternMd5.length, 16);
    EXPECT_EQ(back->BrushPatternMd5.data[15], 0x30);
    // The default size limit is chosen before the conversion, for original brush 0: a G pen.
    EXPECT_EQ(back->MinThickness, 0.3f);
    EXPECT_EQ(toHex(test::serialized(*back)), toHex(written));

    // An old record that stores a pattern MD5 is matched against the table.
    BrushParameterSubChunk hinted;
    hinted.ChunkVersion = 0;
    ChunkOutputStream out;
    out.startChunk(BrushParameterSubChunk::kChunkId);
    hinted.serializeClassSpecifics(out);
    out.writeInt(0);  // no originals
    for (int i = 0; i < 17; ++i) {
        out.writeFloat(0.0f);
    }
    out.writeFloat(2.0f);  // MinThickness
    const std::vector<uint8_t> airBrush(16, 0x20);
    out.writeBinary(airBrush.data(), 16);
    out.endChunk();
    auto matched = readBrush(std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength()));
    EXPECT_EQ(matched->BrushId, 1);
    EXPECT_EQ(matched->OldBrushType, 3);
    EXPECT_EQ(matched->OldBrushPatternIndex, 0);  // given by number: kept
    EXPECT_EQ(matched->MinThickness, 2.0f);
}

TEST_F(BrushParameterTest, SizesAreClampedToTheThicknessType) {
    const struct {
        int32_t type;
        float thickness;
        float maxThickness;
        float expectedThickness;
        float expectedMax;
    } cases[] = {
        {2, 20.0f, 0.0f, 1.0f, 0.003f},          {2, -1.0f, 5.0f, 0.0003f, 1.0f},
        {1, -1.0f, 2.0f, 0.3f, 3.0f},            {1, 20000.0f, 20000.0f, 16384.0f, 16384.0f},
        {1, 7.0f, 100.0f, 7.0f, 100.0f},
    };
    for (const auto& c : cases) {
        BrushParameterSubChunk brush;
        brush.Thickness = c.thickness;
        brush.MaxThickness = c.maxThickness;
        auto back = readBrush(test::serialized(brush), c.type);
        EXPECT_EQ(back->Thickness, c.expectedThickness) << c.type << " " << c.thickness;
        EXPECT_EQ(back->MaxThickness, c.expectedMax) << c.type << " " << c.maxThickness;
        EXPECT_EQ(back->ThicknessType, c.type);
    }
}

TEST_F(BrushParameterTest, ShortBodiesReadWithDefaultsOrFail) {
    const std::string full = kDefaultBrushBody;
    const std::vector<uint8_t> body = fromHex(full);
    // Cut after row 3 (52 bytes); the original brush 0 is a G pen: every later row takes its default.
    std::vector<uint8_t> head(body.begin(), body.begin() + 52);
    auto cut = readBrush(recordBytes(toHex(head)), 1);
    EXPECT_EQ(cut->ThicknessToPressure, -2.0f);
    EXPECT_EQ(cut->Opacity, 1.0f);
    EXPECT_EQ(cut->TextureScale, 1.0f);
    EXPECT_EQ(cut->MinThickness, 0.3f);
    EXPECT_EQ(cut->ParticleDensity, 5.0f);
    EXPECT_EQ(cut->InnerColor, brelo::Color(255, 255, 255, 255));
    EXPECT_EQ(cut->Flag2, 0u);
    // Without a stored pattern MD5 the brush comes from the old pair (0, 0): entry 0.
    EXPECT_EQ(cut->BrushId, 0);
    ASSERT_EQ(cut->BrushPatternMd5.length, 16);
    EXPECT_EQ(cut->BrushPatternMd5.data[0], 0x10);

    std::vector<uint8_t> pencil = head;
    pencil[11] = 2;
    EXPECT_EQ(readBrush(recordBytes(toHex(pencil)), 1)->MinThickness, 1.0f);

    // Rows 1 to 3 are required.
    const struct {
        size_t keep;
        const char32_t* message;
    } failures[] = {
        {3, U"Can't read data for 2byte at ChunkInputStream::readShort()"},
        {10, U"Can't read data for 4byte at ChunkInputStream::readInt()"},
        {50, U"Can't read data for 4byte at ChunkInputStream::readInt()"},
        {20, U"Can't read data for 4byte at ChunkInputStream::readFloat()"},
    };
    for (const auto& failure : failures) {
        ChunkReader reader(recordBytes(toHex(std::vector<uint8_t>(body.begin(), body.begin() + failure.keep))));
        reader.in.startChunk();
        BrushParameterSubChunk brush;
        try {
            brush.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
            FAIL() << "a body of " << failure.keep << " bytes was accepted";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
            EXPECT_EQ(e.getMessage(), brelo::String(failure.message)) << failure.keep;
        }
    }
}

TEST_F(BrushParameterTest, NamesGraphsAndLocksFollowTheirRules) {
    BrushParameterSubChunk unnamed;
    unnamed.BrushName = U"Forgotten";
    auto back = readBrush(test::serialized(unnamed));
    EXPECT_TRUE(back->BrushName.empty());
    EXPECT_EQ(test::serialized(unnamed).size(), test::serialized(BrushParameterSubChunk()).size());

    BrushParameterSubChunk shortGraphs;
    shortGraphs.ThicknessPressureGraph = {{0.5f, 0.5f}};
    shortGraphs.OpacityPressureGraph.clear();
    back = readBrush(test::serialized(shortGraphs));
    ASSERT_EQ(back->ThicknessPressureGraph.size(), 2u);
    EXPECT_EQ(back->ThicknessPressureGraph[0].x, 0.0f);
    EXPECT_EQ(back->OpacityPressureGraph.size(), 2u);

    BrushParameterSubChunk bitOnly;
    bitOnly.Flag2 |= BrushParameterSubChunk::kIsParametersLocked;
    back = readBrush(test::serialized(bitOnly));
    EXPECT_FALSE(back->isParametersLocked());

    BrushParameterSubChunk recordOnly;
    recordOnly.LockedParameter = std::make_unique<BrushParameterSubChunk>();
    back = readBrush(test::serialized(recordOnly));
    EXPECT_EQ(back->LockedParameter, nullptr);
    EXPECT_FALSE(back->isParametersLocked());

    // A locked count of 2 reads the first set only; the rest of the body is skipped.
    std::vector<uint8_t> lockedBody = fromHex(kDefaultBrushBody);
    lockedBody.resize(lockedBody.size() - 4);
    lockedBody[226] = 0x12;  // Flag2 with isParametersLocked
    const std::vector<uint8_t> lockedCount = fromHex("00000002");
    std::vector<uint8_t> nested = recordBytes(kDefaultBrushBody);
    nested[8 + 40] = 0x40;  // Spacing 2.0 in the first set
    const std::vector<uint8_t> second = recordBytes(kDefaultBrushBody);
    lockedBody.insert(lockedBody.end(), lockedCount.begin(), lockedCount.end());
    lockedBody.insert(lockedBody.end(), nested.begin(), nested.end());
    lockedBody.insert(lockedBody.end(), second.begin(), second.end());
    back = readBrush(recordBytes(toHex(lockedBody)));
    ASSERT_NE(back->LockedParameter, nullptr);
    EXPECT_EQ(back->LockedParameter->Spacing, 2.0f);
    EXPECT_TRUE(back->isParametersLocked());

    BrushParameterSubChunk mixed;
    mixed.OriginalParameter.push_back(std::make_unique<BrushParameterSubChunk>());
    mixed.OriginalParameter.push_back(std::make_unique<BrushParameterSubChunk>());
    mixed.OriginalParameter[0]->setChunkId(0x01000201);
    mixed.OriginalParameter[1]->Opacity = 0.25f;
    back = readBrush(test::serialized(mixed));
    ASSERT_EQ(back->OriginalParameter.size(), 1u);
    EXPECT_EQ(back->OriginalParameter[0]->Opacity, 0.25f);
}

TEST_F(BrushParameterTest, PatternInformationIsRefreshedOnlyForBuiltInPatterns) {
    BrushParameterSubChunk color;
    std::vector<uint8_t> md5(16, 0xC0);
    color.BrushPatternMd5 = Binary::copyOf(md5.data(), 16);
    auto back = readBrush(test::serialized(color));
    EXPECT_TRUE((back->Flag & BrushParameterSubChunk::kBrushPatternColor) != 0);
    EXPECT_EQ(back->AveragePatternAlpha, 0.5f);

    color.BrushPatternCustomNo = 5;
    color.AveragePatternAlpha = 0.9f;
    back = readBrush(test::serialized(color));
    EXPECT_FALSE((back->Flag & BrushParameterSubChunk::kBrushPatternColor) != 0);
    EXPECT_EQ(back->AveragePatternAlpha, 0.9f);
}

TEST_F(BrushParameterTest, CopiesKeepEveryNestedSet) {
    // Copies take the pattern information of the catalog; these records already hold it.
    const float patternAlpha = test::BrushTestCatalog::kDefaultAverageAlpha;
    BrushParameterSubChunk source(2);
    source.AveragePatternAlpha = patternAlpha;
    source.setOperationTime(5.0);
    source.isFramebufferFetchAvailable = true;
    for (float opacity : {0.1f, 0.2f, 0.3f}) {
        auto original = std::make_unique<BrushParameterSubChunk>();
        original->Opacity = opacity;
        original->AveragePatternAlpha = patternAlpha;
        original->OriginalParameter.push_back(std::make_unique<BrushParameterSubChunk>());
        original->OriginalParameter.back()->AveragePatternAlpha = patternAlpha;
        source.OriginalParameter.push_back(std::move(original));
    }
    source.LockedParameter = std::make_unique<BrushParameterSubChunk>();
    source.LockedParameter->Spacing = 4.0f;
    source.LockedParameter->AveragePatternAlpha = patternAlpha;
    source.Flag2 |= BrushParameterSubChunk::kIsParametersLocked;

    BrushParameterSubChunk copy(source);
    ASSERT_EQ(copy.OriginalParameter.size(), 3u);
    EXPECT_EQ(copy.OriginalParameter[2]->Opacity, 0.3f);
    EXPECT_EQ(copy.OriginalParameter[2]->OriginalParameter.size(), 1u);
    EXPECT_NE(copy.OriginalParameter[0].get(), source.OriginalParameter[0].get());
    ASSERT_NE(copy.LockedParameter, nullptr);
    EXPECT_EQ(copy.LockedParameter->Spacing, 4.0f);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.getOperationTime(), 5.0);
    EXPECT_EQ(toHex(test::serialized(copy)), toHex(test::serialized(source)));
    copy.OriginalParameter[2]->Opacity = 0.4f;
    EXPECT_FALSE(copy == source);  // a later set counts too
    auto cloned = source.clone();
    EXPECT_EQ(toHex(test::serialized(*cloned)), toHex(test::serialized(source)));

    BrushParameterSubChunk target;
    target.OriginalParameter.push_back(std::make_unique<BrushParameterSubChunk>());
    target.copyParameters(source, false, false);
    EXPECT_EQ(target.OriginalParameter.size(), 1u);
    EXPECT_EQ(target.LockedParameter, nullptr);
    EXPECT_FALSE(target.isParametersLocked());
    EXPECT_EQ(target.ThicknessType, 2);
    EXPECT_FALSE(target.isFramebufferFetchAvailable);
    EXPECT_EQ(target.getOperationTime(), 0.0);

    Binary twelve = Binary::copyOf(reinterpret_cast<const uint8_t*>("0123456789ab"), 12);
    Binary result = Binary::copyOf(reinterpret_cast<const uint8_t*>("x"), 1);
    BrushParameterSubChunk::copyMd5(twelve, result);
    EXPECT_FALSE(result.hasData());
}

TEST_F(BrushParameterTest, EqualitiesTellDrawingFromIdentity) {
    BrushParameterSubChunk a;
    for (auto change : {+[](BrushParameterSubChunk& b) { b.BrushId = 3; },
                        +[](BrushParameterSubChunk& b) { b.MinThickness = 2.0f; },
                        +[](BrushParameterSubChunk& b) { b.MaxThickness = 8.0f; }}) {
        BrushParameterSubChunk b;
        change(b);
        EXPECT_TRUE(a.equalsDrawingParameters(b));
        EXPECT_FALSE(a == b);
    }
    BrushParameterSubChunk spacing;
    spacing.Spacing = 0.5f;
    BrushParameterSubChunk nearSpacing;
    nearSpacing.Spacing = 0.5000005f;
    EXPECT_TRUE(spacing.equalsDrawingParameters(nearSpacing));
    BrushParameterSubChunk thick;
    thick.Thickness = std::nextafter(1.0f, 2.0f);
    EXPECT_FALSE(a.equalsDrawingParameters(thick));
    BrushParameterSubChunk nan;
    nan.Opacity = NAN;
    EXPECT_FALSE(nan.equalsDrawingParameters(nan));
}

TEST_F(BrushParameterTest, SettersIgnoreValuesOutOfRange) {
    BrushParameterSubChunk brush;
    brush.setMaxThickness(5.0f);
    EXPECT_EQ(brush.MaxThickness, 16384.0f);
    brush.setThicknessType(1);
    brush.setMaxThickness(0.2f);
    EXPECT_EQ(brush.MaxThickness, 16384.0f);
    brush.setMaxThickness(0.3f);
    EXPECT_EQ(brush.MaxThickness, 0.3f);
    brush.setThicknessType(2);
    brush.setMaxThickness(1.5f);
    EXPECT_EQ(brush.MaxThickness, 0.3f);
    brush.setMaxThickness(1.0f);
    EXPECT_EQ(brush.MaxThickness, 1.0f);

    brush.setAlphaOfStart(0.005f);
    EXPECT_EQ(brush.AlphaOfStart, 2.0f);
    brush.setSpacing(8.5f);
    EXPECT_EQ(brush.Spacing, 0.0f);
    brush.setSpacing(NAN);
    EXPECT_EQ(brush.Spacing, 0.0f);
    brush.setInitialAngle(360.0f);
    EXPECT_EQ(brush.InitialAngle, 360.0f);
    brush.setThicknessToPressure(-2.0f);
    brush.setOpacityToPressure(2.5f);
    EXPECT_EQ(brush.OpacityToPressure, -2.0f);
    brush.setPatternAlpha(0.0005f);
    EXPECT_EQ(brush.PatternAlpha, 1.0f);
}

TEST_F(BrushParameterTest, SizesFollowTheAbsoluteFlags) {
    BrushParameterSubChunk brush;
    brush.ParticleDensity = 5.0f;
    EXPECT_EQ(brush.getParticleCountFor(10.0f), 5.0f);
    brush.Flag |= BrushParameterSubChunk::kAbsoluteParticleSize;
    EXPECT_EQ(brush.getParticleCountFor(10.0f), 1.0f);
    EXPECT_EQ(brush.getParticleCountFor(1000.0f), 100.0f);
    EXPECT_EQ(brush.getParticleCountFor(200.0f), 20.0f);

    EXPECT_FLOAT_EQ(BrushParameterSubChunk::roundToParameterRange(12.34f, 43), 12.3f);
    EXPECT_EQ(BrushParameterSubChunk::roundToParameterRange(25.5f, 43), 26.0f);
    EXPECT_EQ(BrushParameterSubChunk::roundToParameterRange(50.0f, 24), 30.0f);
    EXPECT_FLOAT_EQ(BrushParameterSubChunk::roundToParameterRange(0.01f, 24), 0.1f);

    brush.ParticleSize = 4.0f;
    brush.scaleAbsoluteSizes(2.0f);
    EXPECT_EQ(brush.ParticleSize, 4.0f);  // follows the canvas size
    EXPECT_FLOAT_EQ(brush.getParticleSizeFor(10.0f, 3.0f), 12.0f);
    brush.setParticleSize(12.0f, 3.0f);
    EXPECT_FLOAT_EQ(brush.ParticleSize, 4.0f);
    brush.Flag |= BrushParameterSubChunk::kDependsOnCanvasSizeCleared;
    brush.scaleAbsoluteSizes(2.5f);
    EXPECT_EQ(brush.ParticleSize, 10.0f);
    EXPECT_EQ(brush.getParticleSizeFor(10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(brush.getFrameShadowSizeFor(10.0f, 3.0f), 2.0f);

    brush.setFrameShadowSizeAbsolute(true, 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(brush.FrameShadowSize, 2.0f);
    EXPECT_TRUE((brush.Flag & BrushParameterSubChunk::kAbsoluteFrameSize) != 0);
    brush.setFrameShadowSizeAbsolute(true, 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(brush.FrameShadowSize, 2.0f);
}

TEST_F(BrushParameterTest, NamesDumpsAndHash) {
    BrushParameterSubChunk brush;
    brush.OriginalBrushId = 1;
    brush.BrushId = 1;
    EXPECT_EQ(brush.getDisplayName(), brelo::String(U"Brush 1"));
    EXPECT_EQ(brush.getBrushType(), 3);
    EXPECT_EQ(brush.getBrushCategory(), -1);
    for (int32_t mode : {0, 6}) {
        brush.BlendingMode = mode;
        EXPECT_EQ(brush.getDisplayNameWithBlendingMode(false), brelo::String(U"Brush 1"));
    }
    brush.BlendingMode = 0;
    EXPECT_EQ(brush.toShortString(),
              brelo::String(U"BrushParameter sub chunk(0x01000202) BrushId:1 BrushType:AIR_BRUSH BrushPatternNo:211"));
    brush.OriginalBrushId = 9;
    EXPECT_TRUE(brush.getDisplayName().empty());

    const brelo::String dump = brush.toString();
    for (const char32_t* line :
         {U"  ChunkVersion:2\n", U"  BrushAlgorithm:Single\n", U"  Thickness:1\n", U"  MaxThickness:16384\n",
          U"  Antialis:On\n", U"  ComposeAtTouchUp:On\n", U"  DependsOnCanvasSize:On\n",
          U"  isCurvePendingMigrationApplied:On\n", U"  BrushPatternMd5:nullptr\n", U"  ThicknessType:Unknown\n",
          U"  Flag:00000005\n", U"  Flag2:00000200\n", U"  Hex:\n0000: 0100 0202 0000 0120 0002 0000 0000 0001 \n",
          U"  JitterColor:JitterColorPerPattern\n"}) {
        EXPECT_NE(dump.find(line), brelo::String::npos) << brelo::String(line).toUtf8();
    }

    const std::string hash = brush.getParameterHash();
    EXPECT_EQ(hash.size(), 32u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    brush.Opacity = 0.5f;
    EXPECT_NE(brush.getParameterHash(), hash);

    BrushParameterSubChunk locked;
    locked.Flag |= BrushParameterSubChunk::kSettingBrushName;
    locked.BrushName = U"Mine";
    locked.LockedParameter = std::make_unique<BrushParameterSubChunk>();
    locked.LockedParameter->Opacity = 0.3f;
    locked.Opacity = 0.9f;
    locked.restoreLockedParameter();
    EXPECT_EQ(locked.Opacity, 0.3f);
    EXPECT_EQ(locked.BrushName, brelo::String(U"Mine"));
    EXPECT_TRUE((locked.Flag & BrushParameterSubChunk::kSettingBrushName) != 0);
    EXPECT_TRUE(locked.isParametersLocked());

    BrushParameterSubChunk migrating;
    migrating.Flag2 = 0;
    migrating.Flag |= BrushParameterSubChunk::kComposeAtTouchUpCleared;
    migrating.applyCurvePendingMigration(true);
    EXPECT_TRUE(migrating.isComposeAtTouchUp());
    migrating.Flag |= BrushParameterSubChunk::kComposeAtTouchUpCleared;
    migrating.applyCurvePendingMigration(true);
    EXPECT_FALSE(migrating.isComposeAtTouchUp());
}

TEST_F(BrushParameterTest, CompositionPredicates) {
    BrushParameterSubChunk plain;
    plain.ThicknessOfStart = plain.ThicknessOfEnd = plain.AlphaOfStart = plain.AlphaOfEnd = 1.0f;
    plain.ThicknessToPressure = plain.OpacityToPressure = 0.0f;
    plain.DiscreteRatio = 1.0f;
    EXPECT_TRUE(plain.isDirectBlendCompatible(64, true));
    EXPECT_FALSE(plain.isDirectBlendCompatible(64, false));
    plain.InitialAngle = 10.0f;
    EXPECT_TRUE(plain.isDirectBlendCompatible(32, true));
    EXPECT_FALSE(plain.isDirectBlendCompatible(33, true));

    BrushParameterSubChunk texture;
    texture.TextureOpacity = 0.5f;
    EXPECT_TRUE(texture.hasTexture());
    BrushParameterSubChunk::setMd5(BrushParameterSubChunk::kOneDotTextureMd5, texture.TexturePatternMd5);
    EXPECT_FALSE(texture.hasTexture());
    texture.Flag |= BrushParameterSubChunk::kTextureInvert;
    EXPECT_TRUE(texture.hasTexture());

    BrushParameterSubChunk water;
    water.BrushAlgorithm = 1;
    EXPECT_FALSE(water.usesWaterMixing(10, true));
    EXPECT_TRUE(water.usesWaterMixing(10, false));
    water.Wetness = 0.5f;
    EXPECT_TRUE(water.usesWaterMixing(10, true));
    EXPECT_FALSE(water.selectCompositionPath(10, false, true, nullptr, nullptr));
    EXPECT_TRUE(water.needsSeparateComposition(10, true));

    BrushParameterSubChunk single;
    bool fetch = true;
    bool minMax = true;
    EXPECT_FALSE(single.selectCompositionPath(10, false, true, &fetch, &minMax));
    EXPECT_FALSE(fetch);
    EXPECT_FALSE(minMax);
    EXPECT_TRUE(single.selectCompositionPath(10, true, true, &fetch, &minMax));
    single.JitterHue = 0.1f;
    EXPECT_TRUE(single.selectCompositionPath(10, false, true, &fetch, &minMax));
    EXPECT_TRUE(fetch);
    EXPECT_TRUE(single.needsSeparateComposition(10, true));

    BrushParameterSubChunk color;
    color.BrushAlgorithm = 3;  // without a colour pattern it draws as Single
    EXPECT_FALSE(color.needsSeparateComposition(10, true));
    color.Flag |= BrushParameterSubChunk::kBrushPatternColor;
    EXPECT_TRUE(color.needsSeparateComposition(10, true));
    color.BrushAlgorithm = 2;
    EXPECT_FALSE(color.needsSeparateComposition(10, true));
}

}  // namespace
}  // namespace veskpaint

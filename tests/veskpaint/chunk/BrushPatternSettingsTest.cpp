#include <gtest/gtest.h>

#include "BrushTestCatalog.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/BrushPatternSettingsSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

class BrushPatternSettingsTest : public ::testing::Test {
protected:
    test::BrushCatalogScope catalog;
};

TEST_F(BrushPatternSettingsTest, DefaultRecordGoldenBytesAndDefaultTrialBrush) {
    BrushPatternSettingsSubChunk defaults;
    const std::vector<uint8_t> written = test::serialized(defaults);
    EXPECT_EQ(toHex(written), toHex(fromHex("01000605 0000000a 00000001 00000000 0000 ffffffee")));

    auto back = test::readRecord<BrushPatternSettingsSubChunk>(written);
    EXPECT_EQ(back->Version, 1);
    EXPECT_EQ(back->getBrushPatternColorBaseHue(), 0);
    ASSERT_NE(back->TrialDrawBrushParameter, nullptr);
    const BrushParameterSubChunk& trial = *back->TrialDrawBrushParameter;
    EXPECT_EQ(trial.Thickness, 10.0f);  // tool kind 0's default brush
    EXPECT_EQ(trial.Flag2 & BrushParameterSubChunk::kIsAddVector, 0u);
    ASSERT_EQ(trial.OriginalParameter.size(), 1u);
    EXPECT_EQ(trial.OriginalParameter[0]->Thickness, 10.0f);
    EXPECT_TRUE(trial.OriginalParameter[0]->OriginalParameter.empty());

    // A body that ends after the trial brush reads hue 0; a stored hue reads back.
    BrushPatternSettingsSubChunk hued;
    hued.setBrushPatternColorBaseHue(300);
    hued.createDefaultTrialDrawBrushParameter();
    back = test::readRecord<BrushPatternSettingsSubChunk>(test::serialized(hued));
    EXPECT_EQ(back->getBrushPatternColorBaseHue(), 300);
    EXPECT_EQ(back->TrialDrawBrushParameter->Thickness, 10.0f);
    EXPECT_EQ(back->TrialDrawBrushParameter->OriginalParameter.size(), 1u);
    EXPECT_NE(hued.toString().find(U"  BrushPatternColorBaseHue:300\n"), brelo::String::npos);
    EXPECT_EQ(back->toShortString(), brelo::String(U"BrushPatternSettings sub chunk(0x01000605)"));
}

TEST_F(BrushPatternSettingsTest, TrialBrushIsWrittenInPixelsAndCopiedDeeply) {
    BrushPatternSettingsSubChunk settings;
    settings.TrialDrawBrushParameter = std::make_unique<BrushParameterSubChunk>(2);
    settings.TrialDrawBrushParameter->Thickness = 0.02f;
    const std::vector<uint8_t> first = test::serialized(settings);
    EXPECT_EQ(settings.TrialDrawBrushParameter->ThicknessType, 1);
    EXPECT_EQ(settings.TrialDrawBrushParameter->Thickness, 20.0f);
    EXPECT_EQ(toHex(test::serialized(settings)), toHex(first));
    auto back = test::readRecord<BrushPatternSettingsSubChunk>(first);
    EXPECT_EQ(back->TrialDrawBrushParameter->Thickness, 20.0f);

    auto cloned = settings.clone();
    auto& copy = static_cast<BrushPatternSettingsSubChunk&>(*cloned);
    ASSERT_NE(copy.TrialDrawBrushParameter, nullptr);
    EXPECT_NE(copy.TrialDrawBrushParameter.get(), settings.TrialDrawBrushParameter.get());
    copy.TrialDrawBrushParameter->Opacity = 0.5f;
    EXPECT_EQ(settings.TrialDrawBrushParameter->Opacity, 1.0f);

    // A first stored sub-chunk of another kind gives the default trial brush.
    std::vector<uint8_t> foreign = first;
    foreign[12 + 4 + 3] = 0x01;  // the trial brush's id becomes 0x01000201
    back = test::readRecord<BrushPatternSettingsSubChunk>(foreign);
    ASSERT_NE(back->TrialDrawBrushParameter, nullptr);
    EXPECT_EQ(back->TrialDrawBrushParameter->Thickness, 10.0f);
}

}  // namespace
}  // namespace veskpaint

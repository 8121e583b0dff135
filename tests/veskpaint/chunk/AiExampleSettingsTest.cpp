#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/AiExampleSettingsSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

void expectDefaultsFrom(const AiExampleSettingsSubChunk& record, int32_t firstDefault) {
    // Fields in body order; those from firstDefault on must hold their defaults.
    const AiExampleSettingsSubChunk defaults;
    const bool isDefault[] = {
        record.getVersion() == defaults.getVersion(),
        record.getWindowPosition() == defaults.getWindowPosition(),
        record.getWindowSize() == defaults.getWindowSize(),
        record.getStyle() == defaults.getStyle(),
        record.getStrength() == defaults.getStrength(),
        record.getGuidanceScale() == defaults.getGuidanceScale(),
        record.getPrompt() == defaults.getPrompt(),
        record.getNegativePrompt() == defaults.getNegativePrompt(),
        record.getSeed() == defaults.getSeed(),
        record.getFlag() == defaults.getFlag(),
    };
    for (int32_t i = firstDefault; i < static_cast<int32_t>(std::size(isDefault)); ++i) {
        EXPECT_TRUE(isDefault[i]) << "field " << i;
    }
}

TEST(AiExampleSettingsTest, GoldenBytesAndRoundTrip) {
    AiExampleSettingsSubChunk defaults;
    EXPECT_EQ(defaults.getWindowSize(), brelo::Vector(200.0f, 200.0f));
    EXPECT_EQ(defaults.getStrength(), 0.55f);
    EXPECT_EQ(toHex(test::serialized(defaults)),
              toHex(fromHex("03001213 0000002c 00000000 00000000 00000000 43480000 43480000 00000000 3f0ccccd "
                            "40000000 0000 0000 00000001 00000001 ffffffcc")));

    AiExampleSettingsSubChunk settings;
    settings.setVersion(2);
    settings.setWindowPosition(brelo::Vector(-10.0f, 20.5f));
    settings.setWindowSize(brelo::Vector(320.0f, 480.0f));
    settings.setStyle(10);
    settings.setStrength(0.75f);
    settings.setGuidanceScale(7.5f);
    settings.setPrompt(U"a cat");
    settings.setNegativePrompt(U"\u732b");
    settings.setSeed(-5);
    settings.setFlag(6);
    const std::string golden =
        "03001213 00000034 00000002 c1200000 41a40000 43a00000 43f00000 0000000a 3f400000 40f00000 0005 6120636174 "
        "0003 e78cab fffffffb 00000006 ffffffc4";
    EXPECT_EQ(toHex(test::serialized(settings)), toHex(fromHex(golden)));

    auto readBack = test::readRecord<AiExampleSettingsSubChunk>(fromHex(golden));
    EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(fromHex(golden)));
    EXPECT_EQ(readBack->getPrompt(), brelo::String(U"a cat"));
    EXPECT_EQ(readBack->getNegativePrompt(), brelo::String(U"\u732b"));
    EXPECT_EQ(readBack->getWindowPosition(), brelo::Vector(-10.0f, 20.5f));

    const std::unique_ptr<Chunk> copy = settings.clone();
    settings.setPrompt(U"changed");
    EXPECT_EQ(toHex(test::serialized(*copy)), toHex(fromHex(golden)));

    EXPECT_EQ(readBack->toShortString(), brelo::String(U"AI Example Settings sub chunk(0x03001213)"));
    EXPECT_EQ(readBack->toString(), brelo::String(U"AI Example Settings sub chunk(0x03001213)\n"
                                                  U"  Version:2\n"
                                                  U"  WindowPosition:(-10,20.5)\n"
                                                  U"  WindowSize:(320,480)\n"
                                                  U"  Style:10\n"
                                                  U"  Strength:0.75\n"
                                                  U"  GuidanceScale:7.5\n"
                                                  U"  Prompt:a cat\n"
                                                  U"  NegativePrompt:\u732b\n"
                                                  U"  Seed:-5\n"
                                                  U"  Flag:6\n"));
    EXPECT_EQ(AiExampleSettingsSubChunk::getStyleNameKey(8), brelo::String(U"AI_Example_Style_Ukiyuo_E"));
    EXPECT_EQ(AiExampleSettingsSubChunk::getStyleNameKey(13), brelo::String());
}

TEST(AiExampleSettingsTest, ShortBodiesTakeDefaults) {
    auto empty = test::readRecord<AiExampleSettingsSubChunk>(fromHex("03001213 00000000 fffffff8"));
    expectDefaultsFrom(*empty, 0);
    EXPECT_EQ(empty->getGuidanceScale(), 2.0f);
    EXPECT_EQ(empty->getSeed(), 1);

    auto toStyle = test::readRecord<AiExampleSettingsSubChunk>(
        fromHex("03001213 00000018 00000003 3f800000 40000000 40400000 40800000 00000005 ffffffe0"));
    EXPECT_EQ(toStyle->getVersion(), 3);
    EXPECT_EQ(toStyle->getWindowPosition(), brelo::Vector(1.0f, 2.0f));
    EXPECT_EQ(toStyle->getWindowSize(), brelo::Vector(3.0f, 4.0f));
    EXPECT_EQ(toStyle->getStyle(), 5);
    expectDefaultsFrom(*toStyle, 4);

    // Four bytes where the window position starts: neither vector fits, so both keep their
    // defaults, and the style takes the four bytes.
    auto fourLeft = test::readRecord<AiExampleSettingsSubChunk>(fromHex("03001213 00000008 00000001 00000007 fffffff0"));
    EXPECT_EQ(fourLeft->getVersion(), 1);
    EXPECT_EQ(fourLeft->getWindowPosition(), brelo::Vector(0.0f, 0.0f));
    EXPECT_EQ(fourLeft->getWindowSize(), brelo::Vector(200.0f, 200.0f));
    EXPECT_EQ(fourLeft->getStyle(), 7);
    expectDefaultsFrom(*fourLeft, 4);

    // A prompt whose byte count is there but whose text is not ends the read.
    EXPECT_THROW(test::readRecord<AiExampleSettingsSubChunk>(fromHex(
                     "03001213 00000022 00000000 00000000 00000000 43480000 43480000 00000000 3f0ccccd 40000000 0010 "
                     "ffffffd6")),
                 brelo::Exception);
}

}  // namespace
}  // namespace veskpaint

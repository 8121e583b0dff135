#include <gtest/gtest.h>

#include <map>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/ColorProfileCatalog.h"
#include "veskpaint/chunk/ImageExportSettingsSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

// Profiles "sRGB" (RGB), "Coated" (CMYK) and "Gray" (greyscale).
class ExportTestProfiles : public ColorProfileCatalog {
public:
    int32_t getProfileColorSpace(const brelo::String& name) const override {
        static const std::map<brelo::String, int32_t> kProfiles{{U"sRGB", 0}, {U"Coated", 1}, {U"Gray", 2}};
        const auto found = kProfiles.find(name);
        return found == kProfiles.end() ? kUnknownProfile : found->second;
    }
};

struct ExportProfilesScope {
    ExportProfilesScope() { ColorProfileCatalog::install(std::make_shared<ExportTestProfiles>()); }
    ~ExportProfilesScope() { ColorProfileCatalog::install(nullptr); }
    ExportProfilesScope(const ExportProfilesScope&) = delete;
    ExportProfilesScope& operator=(const ExportProfilesScope&) = delete;
};

constexpr const char* kDefaultExportSettings =
    "03000e16 00000035 00000000 00000000 00 00 00 00000032 00 "
    "00000004 00000000 00000000 00000000 00000000 00000004 0000 0000 0000 0000 00000001 01 ffffffc3";

void expectDefaultTables(const ImageExportSettingsSubChunk& settings) {
    for (int32_t i = 0; i < ImageExportSettingsSubChunk::kSlotCount; ++i) {
        EXPECT_EQ(settings.getColorSpace(i), 0) << i;
        EXPECT_EQ(settings.getColorProfile(i), brelo::String()) << i;
    }
}

TEST(ImageExportSettingsTest, GoldenBytesAndReadBack) {
    ImageExportSettingsSubChunk defaults;
    EXPECT_EQ(toHex(test::serialized(defaults)), toHex(fromHex(kDefaultExportSettings)));

    ExportProfilesScope profiles;
    ImageExportSettingsSubChunk settings;
    settings.setVersion(2);
    settings.setFileFormat(3);
    settings.setTransparent(true);
    settings.setAiDisturbance(true);
    settings.setAiDisturbanceStrength(70);
    settings.setPreserveLayers(true);
    settings.setColorSpace(ImageExportSettingsSubChunk::kColorSpaceCmyk, 3);
    settings.setColorProfile(U"sRGB", ImageExportSettingsSubChunk::kColorSpaceRgb);
    settings.setColorProfile(U"Gray", ImageExportSettingsSubChunk::kColorSpaceGrayscale);
    settings.setRenderingIntent(3);
    settings.setBlackPointCompensation(false);
    const std::vector<uint8_t> golden = fromHex(
        "03000e16 0000003d 00000002 00000003 01 00 01 00000046 01 "
        "00000004 00000000 00000000 00000000 00000001 00000004 0004 73524742 0000 0004 47726179 0000 "
        "00000003 00 ffffffbb");
    EXPECT_EQ(toHex(test::serialized(settings)), toHex(golden));
    EXPECT_EQ(toHex(test::serialized(*settings.clone())), toHex(golden));

    auto readBack = test::readRecord<ImageExportSettingsSubChunk>(golden);
    EXPECT_EQ(readBack->getVersion(), 2);
    EXPECT_EQ(readBack->getFileFormat(), 3);
    EXPECT_TRUE(readBack->isTransparent());
    EXPECT_FALSE(readBack->isSuperResolution());
    EXPECT_TRUE(readBack->isAiDisturbance());
    EXPECT_EQ(readBack->getAiDisturbanceStrength(), 70);
    EXPECT_TRUE(readBack->isPreserveLayers());
    EXPECT_EQ(readBack->getColorSpace(3), 1);
    EXPECT_EQ(readBack->getColorProfile(0), brelo::String(U"sRGB"));
    EXPECT_EQ(readBack->getColorProfile(1), brelo::String());
    EXPECT_EQ(readBack->getColorProfile(2), brelo::String(U"Gray"));
    EXPECT_EQ(readBack->getRenderingIntent(), 3);
    EXPECT_FALSE(readBack->isBlackPointCompensation());
    EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(golden));

    auto defaultsBack = test::readRecord<ImageExportSettingsSubChunk>(fromHex(kDefaultExportSettings));
    expectDefaultTables(*defaultsBack);
    EXPECT_EQ(toHex(test::serialized(*defaultsBack)), toHex(fromHex(kDefaultExportSettings)));
}

TEST(ImageExportSettingsTest, ShortBodiesReadDefaults) {
    auto empty = test::readRecord<ImageExportSettingsSubChunk>(fromHex("03000e16 00000000 fffffff8"));
    EXPECT_EQ(toHex(test::serialized(*empty)), toHex(fromHex(kDefaultExportSettings)));

    // The body ends after the layer switch: tables, intent and black point compensation
    // take their defaults.
    auto cut = test::readRecord<ImageExportSettingsSubChunk>(
        fromHex("03000e16 00000010 00000001 00000001 01 01 01 0000000a 01 ffffffe8"));
    EXPECT_EQ(cut->getVersion(), 1);
    EXPECT_EQ(cut->getFileFormat(), 1);
    EXPECT_TRUE(cut->isSuperResolution());
    EXPECT_EQ(cut->getAiDisturbanceStrength(), 10);
    EXPECT_TRUE(cut->isPreserveLayers());
    expectDefaultTables(*cut);
    EXPECT_EQ(cut->getRenderingIntent(), 1);
    EXPECT_TRUE(cut->isBlackPointCompensation());

    // The strength cut short is not taken from the partial bytes.
    auto partial = test::readRecord<ImageExportSettingsSubChunk>(
        fromHex("03000e16 0000000d 00000000 00000000 00 00 01 000000 fffffff3"));
    EXPECT_TRUE(partial->isAiDisturbance());
    EXPECT_EQ(partial->getAiDisturbanceStrength(), 50);
}

// Stored tables longer than the record's keep their first entries and the fields after them
// still line up; shorter ones leave the rest at the defaults; reading resets what the record
// held before.
TEST(ImageExportSettingsTest, StoredTablesOfOtherLengths) {
    const std::string head = "03000e16 ";
    const std::string fields = "00000000 00000000 00 00 00 00000032 00 ";
    struct Case {
        const char* name;
        std::string tables;
        std::vector<int32_t> spaces;
        std::vector<const char32_t*> names;
    };
    const Case cases[] = {
        {"six colour spaces", "00000006 00000001 00000002 00000003 00000000 00000005 00000006 00000000 ",
         {1, 2, 3, 0}, {U"", U"", U"", U""}},
        {"two colour spaces", "00000002 00000003 00000001 00000000 ", {3, 1, 0, 0}, {U"", U"", U"", U""}},
        {"five profiles", "00000000 00000005 0001 41 0001 42 0000 0001 44 0001 45 ", {0, 0, 0, 0},
         {U"A", U"B", U"", U"D"}},
        {"negative counts", "ffffffff 80000000 ", {0, 0, 0, 0}, {U"", U"", U"", U""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> body = fromHex(fields + c.tables + "00000002 00");
        ChunkOutputStream out;
        out.startChunk(ImageExportSettingsSubChunk::kChunkId);
        out.write(body.data(), 0, static_cast<int32_t>(body.size()));
        out.endChunk();
        test::ChunkReader reader(std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength()));
        ImageExportSettingsSubChunk settings;
        settings.setColorSpace(9, 3);
        ExportProfilesScope profiles;
        settings.setColorProfile(U"Coated", 1);
        reader.in.startChunk();
        settings.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
        reader.in.endChunk();
        for (int32_t i = 0; i < ImageExportSettingsSubChunk::kSlotCount; ++i) {
            EXPECT_EQ(settings.getColorSpace(i), c.spaces[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(settings.getColorProfile(i), brelo::String(c.names[static_cast<size_t>(i)])) << i;
        }
        EXPECT_EQ(settings.getRenderingIntent(), 2);
        EXPECT_FALSE(settings.isBlackPointCompensation());
    }
}

TEST(ImageExportSettingsTest, TruncatedTablesFail) {
    struct Case {
        const char* tables;
        const char32_t* message;
    };
    const Case cases[] = {
        {"00000003 00000001 00000002", U"Can't read data for 4byte at ChunkInputStream::readInt()"},
        {"7fffffff 00000001", U"Can't read data for 4byte at ChunkInputStream::readInt()"},
        {"00000000 00000002 0001 41", U"Can't read data for 2byte at ChunkInputStream::readString()"},
        {"00000000 00000001 0005 4142", U"Can't read the string data for 5 byte at ChunkInputStream::readString()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables);
        const std::vector<uint8_t> body = fromHex(std::string("00000000 00000000 00 00 00 00000032 00 ") + c.tables);
        ChunkOutputStream out;
        out.startChunk(ImageExportSettingsSubChunk::kChunkId);
        out.write(body.data(), 0, static_cast<int32_t>(body.size()));
        out.endChunk();
        try {
            test::readRecord<ImageExportSettingsSubChunk>(
                std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength()));
            ADD_FAILURE() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getMessage(), brelo::String(c.message));
        }
    }
}

TEST(ImageExportSettingsTest, IndexedAccessors) {
    ImageExportSettingsSubChunk settings;
    settings.setColorSpace(2, 0);
    settings.setColorSpace(3, 3);
    EXPECT_EQ(settings.getColorSpace(0), 2);
    EXPECT_EQ(settings.getColorSpace(3), 3);
    EXPECT_EQ(settings.getColorSpace(4), 0);
    EXPECT_EQ(settings.getColorSpace(-1), 0);
    const std::vector<uint8_t> before = test::serialized(settings);
    settings.setColorSpace(1, 4);
    settings.setColorSpace(1, -1);
    EXPECT_EQ(toHex(test::serialized(settings)), toHex(before));

    // Without a colour-profile manager no name can be checked, so none is taken.
    settings.setColorProfile(U"sRGB", 0);
    EXPECT_EQ(settings.getColorProfile(0), brelo::String());

    ExportProfilesScope profiles;
    settings.setColorProfile(U"sRGB", 0);
    settings.setColorProfile(U"Coated", 1);
    settings.setColorProfile(U"Gray", 2);
    EXPECT_EQ(settings.getColorProfile(0), brelo::String(U"sRGB"));
    EXPECT_EQ(settings.getColorProfile(1), brelo::String(U"Coated"));
    EXPECT_EQ(settings.getColorProfile(7), brelo::String());
    EXPECT_EQ(settings.getColorProfile(-1), brelo::String());

    settings.setColorProfile(U"Coated", 0);
    settings.setColorProfile(U"Unknown", 0);
    settings.setColorProfile(U"sRGB", 4);
    EXPECT_EQ(settings.getColorProfile(0), brelo::String(U"sRGB"));
    settings.setColorProfile(U"", 2);
    EXPECT_EQ(settings.getColorProfile(2), brelo::String());

    auto copy = settings.clone();
    settings.setColorProfile(U"", 0);
    EXPECT_EQ(static_cast<ImageExportSettingsSubChunk&>(*copy).getColorProfile(0), brelo::String(U"sRGB"));
}

TEST(ImageExportSettingsTest, Descriptions) {
    ExportProfilesScope profiles;
    ImageExportSettingsSubChunk settings;
    settings.setFileFormat(1);
    settings.setColorSpace(2, 1);
    settings.setColorProfile(U"Gray", 2);
    EXPECT_EQ(settings.toShortString(), brelo::String(U"Image Export Settings sub chunk(0x03000e16)"));
    EXPECT_EQ(settings.toString(), brelo::String(U"Image Export Settings sub chunk(0x03000e16)\n"
                                                 U"  Version:0\n"
                                                 U"  File Format:1\n"
                                                 U"  Transparent:false\n"
                                                 U"  Super Resolution:false\n"
                                                 U"  AI Disturbance:false\n"
                                                 U"  AI Disturbance Strength:50\n"
                                                 U"  Preserve Layers:false\n"
                                                 U"  Color Spaces:\n"
                                                 U"    0:0\n    1:2\n    2:0\n    3:0\n"
                                                 U"  Color Profiles:\n"
                                                 U"    0:\n    1:\n    2:Gray\n    3:\n"
                                                 U"  Rendering Intents:1\n"
                                                 U"  Black Point Compensation:true\n"));
}

}  // namespace
}  // namespace veskpaint

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <unordered_map>
#include <vector>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/ArtInfoLink.h"
#include "veskpaint/chunk/BrushPaletteStateSubChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/BrushPatternSettingsSubChunk.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptSettingsSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/RulerFactoryRegistry.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/SymmetryRulerRecord.h"
#include "veskpaint/chunk/UuidGenerator.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

constexpr char32_t kMetaInfoTestUuid[] = U"0f8fad5b-d9cb-469f-a165-70867728950e";

// Stands in for the symmetry rulers of the edit operations: the type and one parameter that
// a reset sets to ten times the type, so a reset is visible.
class TestSymmetryRuler : public SymmetryRulerRecord {
public:
    std::unique_ptr<Chunk> clone() const override { return std::make_unique<TestSymmetryRuler>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override {
        out.writeByte(RulerType);
        out.writeFloat(Parameter);
    }
    void readClassSpecifics(ChunkInputStream& in) override {
        RulerType = in.readByte();
        Parameter = in.readFloat();
    }
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override { return U"Symmetry\n"; }
    brelo::String toShortString() const override {
        return U"Symmetry " + brelo::String::fromInt(RulerType) + U" " + brelo::String::fromFloat(Parameter);
    }
    uint8_t getRulerType() const override { return RulerType; }
    void setRulerType(uint8_t type) override {
        RulerType = type;
        Parameter = 10.0f * type;
    }

    uint8_t RulerType = 0;
    float Parameter = 0.0f;
};

class TestSymmetryRulerFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override {
        return chunkId == SymmetryRulerRecord::kChunkId ? std::make_unique<TestSymmetryRuler>() : nullptr;
    }
};

class FixedUuidGenerator : public UuidGenerator {
public:
    brelo::String generateUuid() const override { return kMetaInfoTestUuid; }
};

// The gallery's record as the meta information sees it, with the same link and sync rules,
// counting the calls that reach it.
class TestArtInfo : public ArtInfoLink {
public:
    ~TestArtInfo() override {
        if (meta != nullptr && meta->getArtInfoSubChunk() == this) {
            meta->setArtInfoSubChunk(nullptr, true);
        }
    }

    MetaInfoChunk* getMetaInfoChunk() const override { return meta; }
    void setMetaInfoChunk(MetaInfoChunk* metaInfo, bool link) override {
        ++linkCalls;
        MetaInfoChunk* previous = meta;
        meta = metaInfo;
        if (!link) {
            return;
        }
        if (previous != nullptr && previous->getArtInfoSubChunk() == this) {
            previous->setArtInfoSubChunk(nullptr, false);
        }
        if (metaInfo != nullptr && metaInfo->getArtInfoSubChunk() != this) {
            metaInfo->setArtInfoSubChunk(this, false);
        }
    }

    void setArtName(const brelo::String& name, bool sync) override {
        ++setterCalls;
        artName = name;
        if (sync && meta != nullptr) {
            meta->setArtName(name, false);
        }
    }
    void setArtistName(const brelo::String& name, bool sync) override {
        ++setterCalls;
        artistName = name;
        if (sync && meta != nullptr) {
            meta->setArtistName(name, false);
        }
    }
    void setArtDirection(int32_t value, bool sync) override {
        ++setterCalls;
        direction = value;
        if (sync && meta != nullptr) {
            meta->setArtDirection(value, false);
        }
    }
    void setWidth(int32_t value, bool sync) override {
        ++setterCalls;
        width = value;
        if (sync && meta != nullptr) {
            meta->setWidth(value, false);
        }
    }
    void setHeight(int32_t value, bool sync) override {
        ++setterCalls;
        height = value;
        if (sync && meta != nullptr) {
            meta->setHeight(value, false);
        }
    }
    void setStartDate(double value, bool sync) override {
        ++setterCalls;
        startDate = value;
        if (sync && meta != nullptr) {
            meta->setStartDate(value, false);
        }
    }
    void setLastEditDate(double value, bool sync) override {
        ++setterCalls;
        lastEditDate = value;
        if (sync && meta != nullptr) {
            meta->setLastEditDate(value, false);
        }
    }
    void setArtType(ArtType value, bool sync) override {
        ++setterCalls;
        type = value;
        if (sync && meta != nullptr) {
            meta->setArtType(value, false);
        }
    }
    void setCanvasPaperType(int32_t value, bool sync) override {
        ++setterCalls;
        paperType = value;
        if (sync && meta != nullptr) {
            meta->setCanvasPaperType(value, false);
        }
    }
    void setCanvasBackgroundType(int32_t value, bool sync) override {
        ++setterCalls;
        backgroundType = value == 0 || value == -256 || value == -1 ? value : -1;
        if (sync && meta != nullptr) {
            meta->setCanvasBackgroundType(value, false);
        }
    }
    void setZoomingMode(int32_t mode, bool sync) override {
        ++setterCalls;
        zoomingMode = mode;
        if (sync && meta != nullptr) {
            meta->setZoomingMode(mode, false);
        }
    }
    void setArtFlag(uint32_t value, bool sync) override {
        ++setterCalls;
        flag = value;
        if (sync && meta != nullptr) {
            meta->Flag = value;
        }
    }

    brelo::String getArtName() const override { return artName; }
    brelo::String getArtistName() const override { return artistName; }
    int32_t getArtDirection() const override { return direction; }
    int32_t getWidth() const override { return width; }
    int32_t getHeight() const override { return height; }
    double getStartDate() const override { return startDate; }
    double getLastEditDate() const override { return lastEditDate; }
    ArtType getArtType() const override { return type; }
    int32_t getCanvasPaperType() const override { return paperType; }
    int32_t getCanvasBackgroundType() const override { return backgroundType; }
    uint32_t getArtFlag() const override { return flag; }

    MetaInfoChunk* meta = nullptr;
    int32_t linkCalls = 0;
    int32_t setterCalls = 0;
    brelo::String artName;
    brelo::String artistName;
    int32_t direction = 0;
    int32_t width = 0;
    int32_t height = 0;
    double startDate = 0.0;
    double lastEditDate = 0.0;
    ArtType type = ArtType::Illustration;
    int32_t paperType = 0;
    int32_t backgroundType = -1;
    int32_t zoomingMode = 0;
    uint32_t flag = 0;
};

class MetaInfoTest : public ::testing::Test {
protected:
    MetaInfoTest() {
        RulerFactoryRegistry::setRulerSubChunkFactory(std::make_shared<TestSymmetryRulerFactory>());
        UuidGenerator::install(std::make_shared<FixedUuidGenerator>());
    }
    ~MetaInfoTest() override {
        RulerFactoryRegistry::setRulerSubChunkFactory(nullptr);
        UuidGenerator::install(nullptr);
    }

    static TestSymmetryRuler& symmetry(MetaInfoChunk& record, size_t index) {
        return static_cast<TestSymmetryRuler&>(*record.getSymmetryRulerArray().at(index));
    }
};

// A record whose every field differs from its default where the golden bytes can show it.
std::unique_ptr<MetaInfoChunk> makeGoldenRecord() {
    auto record = std::make_unique<MetaInfoChunk>();
    record->FormatVersion = 1400;
    record->ArtID = U"A1";
    record->ArtName = U"N";
    record->ArtDirection = 1;
    record->ArtUploadState = 3;
    record->StartDate = 1.0;
    record->LastUpdate = 2.0;
    record->LastEditDate = 0.5;
    record->Time = 3600;
    record->Width = 600;
    record->Height = 800;
    record->ArtistAccountType = 3;
    record->CurrentLayerNo = 1;
    record->CurrentTool = 2;
    record->setBrushPaletteViewY(2, 0.0f);
    record->CurrentColor = brelo::Color(255, 0, 0, 255);
    record->CurrentColorAlpha = 0.5f;
    record->FloodFillReferenceLayerID = 7;
    record->CurrentColorHsb = brelo::HsbColor(record->CurrentColor);
    record->MovieType = 2;
    record->NeedVersionForPlay = 140000;
    record->NeedVersionForEdit = 140000;
    record->MovieService = 1;
    record->ArtDpi = 350;
    record->CanvasBackgroundType = -256;
    record->CurrentSymmetryRulerType = 1;
    record->DpiUnitType = 1;
    record->OutputCanvasWidth = 2.5f;
    record->OutputCanvasHeight = 4.0f;
    record->CreationFormatVersion = 1400;
    record->InitialCanvasWidth = 600;
    record->InitialCanvasHeight = 800;
    record->CanvasPaperType = 2;
    record->Flag = 0x48;
    record->nextComposingGroupId = 9;
    record->ArtUuid = U"U";
    return record;
}

const char* const kGoldenMetaInfo =
    "01000600 000001f9 "
    "00000578 0002 4131 0001 4e 0000 0000 00000001 00000003 0000 0000 "
    "3ff0000000000000 4000000000000000 3fe0000000000000 0000000000000e10 0000 00000258 00000320 0000 00000003 0000 "
    "00000001 00000000 00000002 "
    "00000001 00000000 00000000 00000003 00000002 00000000 "
    "ff0000ff 3f000000 00000007 0000 00006464 00000002 "
    "0001 4e 0000 0000 0000 0000 000222e0 000222e0 "
    "00000004 "
    "01000601 0000000e 0000 00000001 00000000 00000000 ffffffea "
    "01000601 0000000e 0001 00000003 00000002 00000000 ffffffea "
    "01000601 0000000e 0002 00000008 00000002 00000000 ffffffea "
    "01000601 0000000e 0003 00000003 00000000 3f800000 ffffffea "
    "0000ffff 3f800000 00f06464 00000001 "
    "00000001 30000900 00000015 00000001 ff 00000000 00000000 00000000 00000000 ffffffe3 "
    "015e ffffff00 01 "
    "00000006 "
    "03000900 00000005 00 00000000 fffffff3 03000900 00000005 00 00000000 fffffff3 "
    "03000900 00000005 00 00000000 fffffff3 03000900 00000005 00 00000000 fffffff3 "
    "03000900 00000005 00 00000000 fffffff3 03000900 00000005 00 00000000 fffffff3 "
    "00000001 40200000 40800000 00000578 00000258 00000320 ffffffff 00000002 00000000 01 ffffffff 00000000 "
    "00000048 00000000 00 00000000 0000000000000000 00000009 0001 55 00000000 "
    "fffffdff";

// Where the golden body's rows end: after row 29 (the last strict row of the oldest
// layout) and before row 48 (the strict symmetry type of format 410).
constexpr size_t kGoldenRow29End = 125;
constexpr size_t kGoldenRow48Start = 321;

std::vector<uint8_t> bodyOf(const std::vector<uint8_t>& record) {
    return std::vector<uint8_t>(record.begin() + 8, record.end() - 4);
}

std::vector<uint8_t> metaInfoWithBody(const std::vector<uint8_t>& body) {
    ChunkOutputStream out;
    out.startChunk(MetaInfoChunk::kChunkId);
    if (!body.empty()) {
        out.write(body.data(), 0, static_cast<int32_t>(body.size()));
    }
    out.endChunk();
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

void setBodyVersion(std::vector<uint8_t>& record, int32_t version) {
    for (int i = 0; i < 4; ++i) {
        record[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(static_cast<uint32_t>(version) >> (24 - 8 * i));
    }
}

std::unique_ptr<MetaInfoChunk> roundTrip(const MetaInfoChunk& record) {
    return test::readRecord<MetaInfoChunk>(test::serialized(record));
}

void expectReadFails(const std::vector<uint8_t>& bytes, const brelo::String& message) {
    try {
        test::readRecord<MetaInfoChunk>(bytes);
        ADD_FAILURE() << "no failure, expected " << message.toUtf8();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
        EXPECT_EQ(e.getMessage(), message);
    }
}

TEST_F(MetaInfoTest, GoldenBytesReadBackTheSame) {
    const std::unique_ptr<MetaInfoChunk> record = makeGoldenRecord();
    const std::vector<uint8_t> written = test::serialized(*record);
    EXPECT_EQ(toHex(written), toHex(fromHex(kGoldenMetaInfo)));

    auto readBack = test::readRecord<MetaInfoChunk>(written);
    EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(written));
    EXPECT_EQ(readBack->ArtID, brelo::String(U"A1"));
    EXPECT_EQ(readBack->Time, 3600);
    EXPECT_EQ(readBack->CurrentTool, 2);
    EXPECT_EQ(readBack->CurrentColorHsb.hue, 0);
    EXPECT_FLOAT_EQ(readBack->CurrentColorHsb.alpha, 0.5f);
    EXPECT_EQ(readBack->SelectionLayerColorHsb.hue, 240);
    EXPECT_EQ(readBack->CanvasBackgroundType, -256);
    EXPECT_EQ(readBack->ArtDpi, 350);
    EXPECT_EQ(readBack->getZoomingMode(), 2);
    EXPECT_TRUE(readBack->UnknownTrailingBytes.empty());
    EXPECT_EQ(readBack->getChangeFlags(), 0);
    EXPECT_TRUE(readBack->isStateChunk());
}

TEST_F(MetaInfoTest, OldestLayoutReadsWithDefaults) {
    std::vector<uint8_t> body = bodyOf(fromHex(kGoldenMetaInfo));
    body.resize(kGoldenRow29End);
    std::vector<uint8_t> bytes = metaInfoWithBody(body);
    setBodyVersion(bytes, 400);
    auto record = test::readRecord<MetaInfoChunk>(bytes);

    EXPECT_EQ(record->FormatVersion, 400);
    EXPECT_EQ(record->CurrentColorHsb.toInt(), brelo::HsbColor(brelo::Color(255, 0, 0, 255)).toInt());
    EXPECT_FLOAT_EQ(record->CurrentColorHsb.alpha, 0.5f);
    EXPECT_EQ(record->NeedVersionForPlay, 10000);
    EXPECT_EQ(record->NeedVersionForEdit, 10000);
    EXPECT_EQ(record->SelectionLayerColor, brelo::Color(0, 0, 255, 255));
    EXPECT_EQ(record->SelectionLayerColorHsb.hue, 240);
    EXPECT_EQ(record->CanvasBackgroundType, -1);
    EXPECT_TRUE(record->IsReferenceWindowCanvasMode);
    EXPECT_EQ(record->ChunkCount, -1);
    EXPECT_EQ(record->artType, ArtType::Illustration);
    EXPECT_EQ(record->getAnimationSettings(), nullptr);
    EXPECT_EQ(record->getMangaManuscriptSettings(), nullptr);
    EXPECT_EQ(record->BrushPatternSettings.get(), nullptr);
    EXPECT_EQ(record->ArtUuid, brelo::String(kMetaInfoTestUuid));
    EXPECT_TRUE(record->UnknownTrailingBytes.empty());
    EXPECT_EQ(record->InitialCanvasWidth, 600);
    EXPECT_EQ(record->InitialCanvasHeight, 800);
    EXPECT_EQ(record->CreationFormatVersion, 0);
    ASSERT_NE(record->getRulerState(), nullptr);
    EXPECT_EQ(record->RulerStates.size(), 1u);
    // Rulers older than format 410 are reset to one ruler per type.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(symmetry(*record, i).RulerType, i);
        EXPECT_FLOAT_EQ(symmetry(*record, i).Parameter, 10.0f * static_cast<float>(i));
    }
}

TEST_F(MetaInfoTest, TruncatedBodiesFailAtTheirStrictRows) {
    const std::vector<uint8_t> full = bodyOf(fromHex(kGoldenMetaInfo));
    struct Cut {
        size_t length;
        int32_t version;
        const char32_t* message;
    };
    const Cut cuts[] = {
        {0, 1400, U"Can't read data for 4byte at ChunkInputStream::readInt()"},
        {5, 1400, U"Can't read data for 2byte at ChunkInputStream::readString()"},
        {6, 1400, U"Can't read the string data for 2 byte at ChunkInputStream::readString()"},
        {55, 400, U"Can't read data for 8byte at ChunkInputStream::readLong()"},
        {kGoldenRow29End - 2, 400, U"Can't read data for 4byte at ChunkInputStream::readInt()"},
        // Rows 30 to 47 are tolerant, but format 410 needs the symmetry type byte.
        {kGoldenRow29End, 410, U"Can't read data for 1byte at ChunkInputStream::readByte()"},
        {kGoldenRow48Start, 1400, U"Can't read data for 1byte at ChunkInputStream::readByte()"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.length);
        std::vector<uint8_t> body(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut.length));
        std::vector<uint8_t> bytes = metaInfoWithBody(body);
        if (cut.length >= 4) {
            setBodyVersion(bytes, cut.version);
        }
        expectReadFails(bytes, cut.message);
    }
    // One byte more and the record of format 1400 is complete enough.
    std::vector<uint8_t> body(full.begin(), full.begin() + kGoldenRow48Start + 1);
    auto record = test::readRecord<MetaInfoChunk>(metaInfoWithBody(body));
    EXPECT_EQ(record->CurrentSymmetryRulerType, 1);
    EXPECT_EQ(record->ArtDpi, 350);
    EXPECT_EQ(record->CanvasBackgroundType, -256);
}

TEST_F(MetaInfoTest, FullTextsAndSurrogates) {
    auto record = makeGoldenRecord();
    // Two UTF-16 units: the copy for older readers holds a space for each.
    const brelo::String title = U"a\U0001F600b";
    record->ArtName = title;
    const std::string hex = toHex(test::serialized(*record));
    EXPECT_NE(hex.find("00 04 61 20 20 62"), std::string::npos);
    EXPECT_NE(hex.find("00 08 61 ed a0 bd ed b8 80 62"), std::string::npos);
    EXPECT_EQ(roundTrip(*record)->ArtName, title);

    // Format 210 takes the older copies and ignores the need versions.
    std::vector<uint8_t> bytes = test::serialized(*record);
    setBodyVersion(bytes, 210);
    auto old = test::readRecord<MetaInfoChunk>(bytes);
    EXPECT_EQ(old->ArtName, brelo::String(U"a  b"));
    EXPECT_EQ(old->NeedVersionForPlay, 10000);
    EXPECT_EQ(old->NeedVersionForEdit, 10000);
    EXPECT_EQ(old->ArtUuid, brelo::String(U"U"));
    setBodyVersion(bytes, 211);
    auto newer = test::readRecord<MetaInfoChunk>(bytes);
    EXPECT_EQ(newer->ArtName, title);
    EXPECT_EQ(newer->NeedVersionForPlay, 140000);

    // At 210 and below the texts are written unchanged in both places.
    record->FormatVersion = 210;
    EXPECT_EQ(toHex(test::serialized(*record)).find("00 04 61 20 20 62"), std::string::npos);
}

TEST_F(MetaInfoTest, UnknownTrailingBytesAreWrittenBack) {
    std::vector<uint8_t> body = bodyOf(fromHex(kGoldenMetaInfo));
    const std::vector<uint8_t> extra = fromHex("01020304 05060708 090a0b0c");
    body.insert(body.end(), extra.begin(), extra.end());
    const std::vector<uint8_t> bytes = metaInfoWithBody(body);
    auto record = test::readRecord<MetaInfoChunk>(bytes);
    EXPECT_EQ(record->UnknownTrailingBytes, extra);
    EXPECT_EQ(toHex(test::serialized(*record)), toHex(bytes));
    auto copy = record->clone();
    EXPECT_EQ(toHex(test::serialized(*copy)), toHex(bytes));
}

TEST_F(MetaInfoTest, BackgroundTypeAndZoomingModeNormalised) {
    const std::pair<int32_t, int32_t> backgrounds[] = {{5, -1}, {0, 0}, {-256, -256}, {-1, -1}, {255, -1}};
    for (const auto& [stored, read] : backgrounds) {
        auto record = makeGoldenRecord();
        record->CanvasBackgroundType = stored;
        EXPECT_EQ(roundTrip(*record)->CanvasBackgroundType, read) << stored;
    }
    MetaInfoChunk record;
    record.Flag = 0x0C | 0x01;
    EXPECT_EQ(record.getZoomingMode(), 2);
    const brelo::String dump = record.toString();
    EXPECT_NE(dump.find(U"    ZoomingMode:ZoomingModeSmooth\n"), brelo::String::npos);
    EXPECT_NE(dump.find(U"    LastImageIncorrect:true\n"), brelo::String::npos);
}

TEST_F(MetaInfoTest, SymmetryRulersReadByPosition) {
    auto record = makeGoldenRecord();
    record->getSymmetryRulerArray().resize(3);
    for (size_t i = 0; i < 3; ++i) {
        symmetry(*record, i).setRulerType(5);
    }
    record->DpiUnitType = 1;
    auto three = roundTrip(*record);
    ASSERT_EQ(three->getSymmetryRulerArray().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(symmetry(*three, i).RulerType, i < 3 ? 5 : i) << i;
    }

    auto eight = makeGoldenRecord();
    for (size_t i = 0; i < 6; ++i) {
        symmetry(*eight, i).setRulerType(static_cast<uint8_t>(5 - i));
    }
    for (int i = 0; i < 2; ++i) {
        auto extra = std::make_unique<TestSymmetryRuler>();
        extra->setRulerType(1);
        eight->getSymmetryRulerArray().push_back(std::move(extra));
    }
    auto readEight = roundTrip(*eight);
    ASSERT_EQ(readEight->getSymmetryRulerArray().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(symmetry(*readEight, i).RulerType, 5 - i);
    }
    // The rows after the list are still in place.
    EXPECT_EQ(readEight->DpiUnitType, 1);
    EXPECT_EQ(readEight->ArtUuid, brelo::String(U"U"));
}

TEST_F(MetaInfoTest, SettingsTheArtTypeNeeds) {
    auto animation = makeGoldenRecord();
    animation->artType = ArtType::Animation;
    auto readAnimation = roundTrip(*animation);
    ASSERT_NE(readAnimation->getAnimationSettings(), nullptr);
    EXPECT_EQ(readAnimation->BrushPatternSettings.get(), nullptr);

    auto pattern = makeGoldenRecord();
    pattern->artType = ArtType::BrushPatternBrushColor;
    auto readPattern = roundTrip(*pattern);
    ASSERT_NE(readPattern->BrushPatternSettings.get(), nullptr);
    EXPECT_NE(readPattern->BrushPatternSettings.get()->TrialDrawBrushParameter, nullptr);
    EXPECT_TRUE(readPattern->getIsBrushPatternArt());
    EXPECT_EQ(readPattern->getAnimationSettings(), nullptr);

    // A copy of an animation record without settings gets them too.
    MetaInfoChunk bare;
    bare.artType = ArtType::Animation;
    MetaInfoChunk copy(bare);
    EXPECT_NE(copy.getAnimationSettings(), nullptr);

    // Stored settings are read back as they were.
    auto manga = makeGoldenRecord();
    manga->setMangaManuscriptSettings(std::make_unique<MangaManuscriptSettingsSubChunk>());
    auto settings = std::make_unique<AnimationSettingsSubChunk>();
    manga->setAnimationSettings(std::move(settings));
    auto readManga = roundTrip(*manga);
    EXPECT_NE(readManga->getMangaManuscriptSettings(), nullptr);
    EXPECT_NE(readManga->getAnimationSettings(), nullptr);
    EXPECT_EQ(toHex(test::serialized(*readManga)), toHex(test::serialized(*manga)));
    EXPECT_EQ(toHex(test::serialized(*readManga->copyMangaManuscriptSettings())),
              toHex(test::serialized(*manga->getMangaManuscriptSettings())));
    EXPECT_EQ(readAnimation->copyMangaManuscriptSettings(), nullptr);
}

TEST_F(MetaInfoTest, LegacyPrintSizeConversion) {
    struct Case {
        int16_t dpi;
        int32_t unit;
        float width;
        float height;
    };
    const Case cases[] = {{350, 1, 2.85f, 5.71f}, {350, 0, 72.57f, 145.14f}, {0, 1, 1000.0f, 2000.0f}};
    for (const Case& c : cases) {
        auto record = makeGoldenRecord();
        record->FormatVersion = 410;
        record->Width = 1000;
        record->Height = 2000;
        record->ArtDpi = c.dpi;
        record->DpiUnitType = c.unit;
        record->OutputCanvasWidth = 2000.0f;
        record->OutputCanvasHeight = 1000.0f;
        record->CreationFormatVersion = 1400;
        record->InitialCanvasWidth = 5;
        auto read = roundTrip(*record);
        EXPECT_FLOAT_EQ(read->OutputCanvasWidth, c.width) << c.dpi << " " << c.unit;
        EXPECT_FLOAT_EQ(read->OutputCanvasHeight, c.height) << c.dpi << " " << c.unit;
        EXPECT_EQ(read->InitialCanvasWidth, 1000);
        EXPECT_EQ(read->InitialCanvasHeight, 2000);
        EXPECT_EQ(read->CreationFormatVersion, 0);
    }
    // A print size that is not the pixel size stays.
    auto record = makeGoldenRecord();
    record->FormatVersion = 410;
    record->OutputCanvasWidth = 30.0f;
    record->OutputCanvasHeight = 20.0f;
    auto read = roundTrip(*record);
    EXPECT_FLOAT_EQ(read->OutputCanvasWidth, 20.0f);
    EXPECT_FLOAT_EQ(read->OutputCanvasHeight, 30.0f);
}

TEST_F(MetaInfoTest, LegacyPalettePositions) {
    auto record = makeGoldenRecord();
    record->setBrushPaletteRow(0, 5);
    record->setBrushPaletteColumn(1, 6);
    record->setBrushPaletteRow(2, 9);
    for (int32_t version : {200, 250}) {
        record->FormatVersion = version;
        auto read = roundTrip(*record);
        EXPECT_EQ(read->getBrushPaletteRow(0), 5);
        EXPECT_EQ(read->getBrushPaletteColumn(1), 6);
        EXPECT_EQ(read->BrushPaletteStates[1]->ToolType, 1);
        // Before 250 the stored list is passed over and the default entry stays.
        EXPECT_EQ(read->getBrushPaletteRow(2), version < 250 ? 8 : 9) << version;
        // Every later row stays aligned although this build wrote them all.
        EXPECT_EQ(read->Flag, 0x48u);
        EXPECT_EQ(read->ArtUuid, brelo::String(U"U"));
        EXPECT_EQ(read->MovieService, version < 302 ? 0 : 1);
        EXPECT_EQ(read->ArtDpi, 0);
    }
}

TEST_F(MetaInfoTest, CraftedListsAndMissingGenerator) {
    // A palette list claiming a huge count ends at the bytes that are really there.
    std::vector<uint8_t> body = bodyOf(fromHex(kGoldenMetaInfo));
    // Row 30, the packed colour, the movie type, the five full texts and the two versions.
    const size_t paletteCount = kGoldenRow29End + 2 + 4 + 4 + 11 + 8;
    ASSERT_EQ(toHex(std::vector<uint8_t>(body.begin() + paletteCount, body.begin() + paletteCount + 4)), "00 00 00 04");
    body[paletteCount] = 0x7f;
    try {
        test::readRecord<MetaInfoChunk>(metaInfoWithBody(body));
        ADD_FAILURE();
    } catch (const brelo::Exception&) {
    }

    // Without a generator a record lacking its identifier fails instead of taking an empty one.
    UuidGenerator::install(nullptr);
    std::vector<uint8_t> old = bodyOf(fromHex(kGoldenMetaInfo));
    old.resize(kGoldenRow29End);
    std::vector<uint8_t> oldRecord = metaInfoWithBody(old);
    setBodyVersion(oldRecord, 400);
    try {
        test::readRecord<MetaInfoChunk>(oldRecord);
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), UuidGenerator::kGenerationFailed);
        EXPECT_TRUE(e.getMessage().starts_with(U"Failed to generate the UUID: "));
    }
}

TEST_F(MetaInfoTest, Dumps) {
    auto record = makeGoldenRecord();
    EXPECT_EQ(record->toShortString(), brelo::String(U"Meta Info chunk(0x01000600) FormatVersion:14.0.0 ArtID:A1"));
    auto node = std::make_unique<LayerSubChunk>();
    node->LayerID = 4;
    const brelo::String nodeText = node->toShortString();
    MetaInfoChunk::NodeList nodes;
    nodes.push_back(std::move(node));
    record->setNodeList(std::move(nodes));
    record->setMangaManuscriptSettings(std::make_unique<MangaManuscriptSettingsSubChunk>());
    const brelo::String dump = record->toString();
    EXPECT_TRUE(dump.starts_with(U"Meta Info chunk(0x01000600)\n  FormatVersion:14.0.0\n  ArtID:A1\n"));
    const brelo::String lines[] = {
        U"  ArtUploadState:Complete\n",
        U"  Time:3600\n",
        U"  ArtistAccountType:veskAccount\n",
        U"  Nodes:\n    [0]:" + nodeText + U"\n  CurrentTool:Spuit\n",
        U"  CurrentColor:0xff0000ff (255, 0, 0, 255)\n  CurrentColorAlpha:0.5\n",
        U"  MovieType:View Fixation\n",
        U"  BrushPaletteStates:\n    [0]:",
        U"  MovieService:vesk(AWS)\n  ArtDpi:350\n  CanvasBackgroundType:4294967040\n",
        U"  CurrentSymmetryRulerType:SymmetryRulerMirror\n  SymmetryRulerArray:\n    [0]:Symmetry 0 0\n",
        U"  Current Reference Image ID:\n0\n  Is Reference Window Canvas Mode:\ntrue\n",
        U"  Manga Manuscript Settings Sub Chunk:" + record->getMangaManuscriptSettings()->toString(),
        U"    UploadFinished:true\n  Color Mode Type:0\n  ArtType:Illustration\n  Last Upload Date:",
        U"  nextComposingGroupId:9\n  ArtUuid:U\n",
    };
    for (const brelo::String& line : lines) {
        EXPECT_NE(dump.find(line), brelo::String::npos) << line.toUtf8();
    }
    EXPECT_EQ(dump.find(U"AnimationSettings:"), brelo::String::npos);
    EXPECT_EQ(dump.find(U"BrushPatternSettings:"), brelo::String::npos);
    EXPECT_NE(MetaInfoChunk().toString().find(U"Manga Manuscript Settings Sub Chunk:nullptr\n"), brelo::String::npos);

    EXPECT_EQ(MetaInfoChunk::getVersionString(302), brelo::String(U"3.0.2"));
    EXPECT_EQ(MetaInfoChunk::getVersionString(211), brelo::String(U"2.1.1"));
    EXPECT_EQ(MetaInfoChunk::getCurrentToolString(12), brelo::String(U"Vector"));
    EXPECT_EQ(MetaInfoChunk::getCurrentToolString(-1), brelo::String(U"Unknown"));
    EXPECT_EQ(MetaInfoChunk::getCurrentToolString(13), brelo::String(U"Unknown"));
    EXPECT_EQ(MetaInfoChunk::getMovieTypeString(-1), brelo::String(U"No Designated"));
    EXPECT_EQ(MetaInfoChunk::getZoomingModeString(3), brelo::String(U"ZoomingModeUnknown"));
    EXPECT_EQ(MetaInfoChunk::getSymmetryRulerTypeString(6), brelo::String(U"SymmetryRulerUnknown"));
    EXPECT_EQ(MetaInfoChunk::getArtTypeString(static_cast<ArtType>(9)), brelo::String(U"Unknown"));
}

TEST_F(MetaInfoTest, CopiesAreDeepAndUnlinked) {
    TestArtInfo artInfo;
    MetaInfoChunk record(&artInfo, true);
    record.ArtName = U"copied";
    auto second = std::make_unique<RulerStateSubChunk>();
    second->CurrentRulerMode = 2;
    record.RulerStates.push_back(std::move(second));
    symmetry(record, 3).setRulerType(3);
    record.UnknownTrailingBytes = {1, 2, 3};
    auto node = std::make_unique<LayerSubChunk>();
    node->LayerID = 8;
    record.Nodes.push_back(std::move(node));

    auto copy = record.clone();
    auto& meta = static_cast<MetaInfoChunk&>(*copy);
    EXPECT_EQ(meta.getArtInfoSubChunk(), nullptr);
    EXPECT_EQ(artInfo.getMetaInfoChunk(), &record);
    EXPECT_EQ(meta.ArtName, brelo::String(U"copied"));
    // Every ruler state is copied, not only the first.
    ASSERT_EQ(meta.RulerStates.size(), 2u);
    EXPECT_EQ(meta.RulerStates[1]->CurrentRulerMode, 2);
    EXPECT_EQ(symmetry(meta, 3).RulerType, 3);
    EXPECT_EQ(meta.UnknownTrailingBytes, record.UnknownTrailingBytes);
    meta.Nodes[0]->LayerID = 9;
    symmetry(meta, 3).setRulerType(4);
    meta.getRulerState()->CurrentRulerMode = 1;
    EXPECT_EQ(record.Nodes[0]->LayerID, 8);
    EXPECT_EQ(symmetry(record, 3).RulerType, 3);
    EXPECT_EQ(record.getRulerState()->CurrentRulerMode, RulerStateSubChunk::kRulerModeOff);
    EXPECT_EQ(toHex(test::serialized(*record.clone())), toHex(test::serialized(record)));
}

TEST_F(MetaInfoTest, LinkRulesKeepBothSidesConsistent) {
    TestArtInfo x;
    TestArtInfo y;
    MetaInfoChunk a;
    a.setArtInfoSubChunk(&y, true);
    EXPECT_EQ(y.getMetaInfoChunk(), &a);
    a.setArtInfoSubChunk(&x, true);
    EXPECT_EQ(a.getArtInfoSubChunk(), &x);
    EXPECT_EQ(y.getMetaInfoChunk(), nullptr);
    EXPECT_EQ(x.getMetaInfoChunk(), &a);

    // Without link only this side changes.
    MetaInfoChunk b;
    const int32_t xCalls = x.linkCalls;
    b.setArtInfoSubChunk(&x, false);
    EXPECT_EQ(b.getArtInfoSubChunk(), &x);
    EXPECT_EQ(x.getMetaInfoChunk(), &a);
    EXPECT_EQ(x.linkCalls, xCalls);

    // The art-information side links the other way with the same rules.
    TestArtInfo z;
    z.setMetaInfoChunk(&b, true);
    EXPECT_EQ(b.getArtInfoSubChunk(), &z);

    // A destroyed record leaves no dangling link behind.
    {
        MetaInfoChunk temporary(&y, true);
        EXPECT_EQ(y.getMetaInfoChunk(), &temporary);
    }
    EXPECT_EQ(y.getMetaInfoChunk(), nullptr);
    {
        TestArtInfo temporary;
        a.setArtInfoSubChunk(&temporary, true);
        EXPECT_EQ(x.getMetaInfoChunk(), nullptr);
    }
    EXPECT_EQ(a.getArtInfoSubChunk(), nullptr);
}

TEST_F(MetaInfoTest, SynchronisedSettersReachTheArtInfoOnce) {
    TestArtInfo artInfo;
    MetaInfoChunk record(&artInfo, true);

    record.setArtName(U"", true);
    EXPECT_EQ(artInfo.setterCalls, 1);
    record.setArtName(U"Title", true);
    record.setArtistName(U"Artist", true);
    record.setArtDirection(1, true);
    record.setWidth(300, true);
    record.setHeight(400, true);
    record.setStartDate(5.0, true);
    record.setLastEditDate(6.0, true);
    record.setArtType(ArtType::Animation, true);
    record.setCanvasPaperType(3, true);
    EXPECT_EQ(artInfo.setterCalls, 10);
    EXPECT_EQ(artInfo.artName, brelo::String(U"Title"));
    EXPECT_EQ(artInfo.artistName, brelo::String(U"Artist"));
    EXPECT_EQ(artInfo.width, 300);
    EXPECT_EQ(artInfo.height, 400);
    EXPECT_EQ(artInfo.direction, 1);
    EXPECT_EQ(artInfo.startDate, 5.0);
    EXPECT_EQ(artInfo.lastEditDate, 6.0);
    EXPECT_EQ(artInfo.type, ArtType::Animation);
    EXPECT_EQ(artInfo.paperType, 3);

    // Without the flag the art information is left alone.
    record.setWidth(1, false);
    EXPECT_EQ(artInfo.width, 300);
    EXPECT_EQ(record.Width, 1);

    // From the other side: one call each way, none coming back.
    const int32_t before = artInfo.setterCalls;
    artInfo.setHeight(900, true);
    EXPECT_EQ(record.Height, 900);
    EXPECT_EQ(artInfo.setterCalls, before + 1);

    record.setCanvasBackground(CanvasBackground{7, brelo::Color(1, 2, 3, 4)}, true);
    EXPECT_EQ(record.CanvasBackgroundType, 7);
    EXPECT_EQ(record.getCanvasBackground().type, -1);
    EXPECT_EQ(record.getCanvasBackground().color, brelo::Color(1, 2, 3, 255));
    EXPECT_EQ(artInfo.backgroundType, -1);
    record.setCanvasBackgroundType(-256, true);
    EXPECT_EQ(artInfo.backgroundType, -256);
    record.setCanvasBackgroundType(9, true);
    EXPECT_EQ(record.CanvasBackgroundType, -1);

    const std::pair<int32_t, int32_t> modes[] = {{5, 2}, {-1, 2}, {1, 1}, {0, 0}};
    for (const auto& [mode, stored] : modes) {
        record.Flag = 0x41;
        record.setZoomingMode(mode, true);
        EXPECT_EQ(record.getZoomingMode(), stored) << mode;
        EXPECT_EQ(record.Flag & ~MetaInfoChunk::kFlagZoomingModeMask, 0x41u);
        EXPECT_EQ(artInfo.zoomingMode, mode);
    }

    record.Flag = 0;
    artInfo.flag = 0;
    record.setLastImageIncorrect(true, true);
    record.setLeadToRestoration(true, true);
    record.setVectorLayerTextureSalvaged(true, false);
    record.setUploadFinished(true, true);
    EXPECT_EQ(record.Flag, 0x63u);
    EXPECT_EQ(artInfo.flag, 0x43u);
    record.setLeadToRestoration(false, true);
    EXPECT_EQ(record.Flag, 0x61u);
    EXPECT_EQ(artInfo.flag, 0x41u);
    EXPECT_TRUE(record.isFlagSet(0x21));
    EXPECT_FALSE(record.isFlagSet(0x02));

    record.setAiExampleImageAdded(true, true);
    EXPECT_EQ(artInfo.flag & 0x10u, 0x10u);
    const int32_t calls = artInfo.setterCalls;
    record.setAiExampleImageAdded(false, true);
    EXPECT_EQ(record.Flag & 0x10u, 0x10u);
    EXPECT_EQ(artInfo.flag & 0x10u, 0x10u);
    EXPECT_EQ(artInfo.setterCalls, calls);

    // The whole bit set set from the art-information side lands here.
    artInfo.setArtFlag(0x04, true);
    EXPECT_EQ(record.Flag, 0x04u);

    uint32_t flags = 0xF0;
    MetaInfoChunk::setFlagBits(0x11, true, flags);
    EXPECT_EQ(flags, 0xF1u);
    MetaInfoChunk::setFlagBits(0x30, false, flags);
    EXPECT_EQ(flags, 0xC1u);
}

TEST_F(MetaInfoTest, UpdateFromArtInfo) {
    MetaInfoChunk record;
    record.Width = 10;
    record.updateFromArtInfo();
    EXPECT_EQ(record.Width, 10);

    TestArtInfo artInfo;
    artInfo.artName = U"Gallery";
    artInfo.artistName = U"Someone";
    artInfo.direction = 1;
    artInfo.startDate = 3.0;
    artInfo.lastEditDate = 4.0;
    artInfo.width = 640;
    artInfo.height = 480;
    artInfo.paperType = 2;
    artInfo.backgroundType = 12;
    artInfo.flag = 0x42;
    artInfo.type = ArtType::BrushPatternPaper;
    record.setArtInfoSubChunk(&artInfo, true);
    const int32_t calls = artInfo.setterCalls;
    record.updateFromArtInfo();
    EXPECT_EQ(artInfo.setterCalls, calls);
    EXPECT_EQ(record.ArtName, brelo::String(U"Gallery"));
    EXPECT_EQ(record.ArtistName, brelo::String(U"Someone"));
    EXPECT_EQ(record.ArtDirection, 1);
    EXPECT_EQ(record.StartDate, 3.0);
    EXPECT_EQ(record.LastEditDate, 4.0);
    EXPECT_EQ(record.Width, 640);
    EXPECT_EQ(record.Height, 480);
    EXPECT_EQ(record.CanvasPaperType, 2);
    EXPECT_EQ(record.CanvasBackgroundType, -1);
    EXPECT_EQ(record.Flag, 0x42u);
    EXPECT_EQ(record.artType, ArtType::BrushPatternPaper);
}

MetaInfoChunk::NodeList makeNodes(std::initializer_list<std::pair<int32_t, int32_t>> idsAndParents) {
    MetaInfoChunk::NodeList nodes;
    for (const auto& [id, parent] : idsAndParents) {
        auto node = std::make_unique<LayerSubChunk>();
        node->LayerID = id;
        node->ParentId = parent;
        nodes.push_back(std::move(node));
    }
    return nodes;
}

TEST_F(MetaInfoTest, LayerTreeOperations) {
    struct Removal {
        int32_t current;
        int32_t id;
        std::vector<int32_t> left;
        int32_t currentAfter;
    };
    const Removal removals[] = {
        {2, 20, {10, 30}, 1}, {2, 10, {20, 30}, 2}, {1, 10, {20, 30}, 1},
        {3, 30, {10, 20}, 2}, {2, 99, {10, 20, 30}, 2},
    };
    for (const Removal& removal : removals) {
        MetaInfoChunk record;
        record.setNodeList(makeNodes({{10, 0}, {20, 0}, {30, 0}}));
        record.CurrentLayerNo = removal.current;
        record.removeNode(removal.id);
        EXPECT_EQ(record.getNodeIdList(), removal.left) << removal.id;
        EXPECT_EQ(record.CurrentLayerNo, removal.currentAfter) << removal.id;
    }

    MetaInfoChunk record;
    record.setNodeList(makeNodes({{1, -5}, {2, 1}, {1, 3}, {4, -5}}));
    record.Nodes[3]->markAsFolder();
    EXPECT_EQ(record.findNode(1), record.Nodes[0].get());
    EXPECT_EQ(record.findNode(7), nullptr);
    EXPECT_EQ(record.getNodeList().size(), 4u);
    EXPECT_EQ(record.getNodeList()[1], record.Nodes[1].get());
    EXPECT_EQ(record.getParentIdMap(), (std::unordered_map<int32_t, int32_t>{{1, 3}, {2, 1}, {4, -5}}));
    std::unordered_map<int32_t, LayerSubChunk*> map{{50, nullptr}};
    record.getNodeMap(map);
    EXPECT_EQ(map.size(), 4u);
    EXPECT_EQ(map[1], record.Nodes[2].get());
    std::set<int32_t> ids{100};
    record.collectLayerIds(ids);
    EXPECT_EQ(ids, (std::set<int32_t>{1, 2, 100}));

    // Folders and layers survive a round trip; records of other kinds are passed over.
    record.FormatVersion = 1400;
    record.ArtUuid = U"U";
    auto read = roundTrip(record);
    EXPECT_EQ(read->getNodeIdList(), (std::vector<int32_t>{1, 2, 1, 4}));
    EXPECT_TRUE(read->Nodes[3]->getIsFolder());
    record.Nodes[1]->setChunkId(0x03000499);
    EXPECT_EQ(roundTrip(record)->getNodeIdList(), (std::vector<int32_t>{1, 1, 4}));
}

TEST_F(MetaInfoTest, BrushPalettePositions) {
    MetaInfoChunk record;
    ASSERT_EQ(record.BrushPaletteStates.size(), 4u);
    const int32_t rows[] = {1, 3, 8, 3};
    const int32_t columns[] = {0, 2, 2, 0};
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(record.BrushPaletteStates[static_cast<size_t>(i)]->ToolType, i);
        EXPECT_EQ(record.getBrushPaletteRow(i), rows[i]);
        EXPECT_EQ(record.getBrushPaletteColumn(i), columns[i]);
    }
    EXPECT_FLOAT_EQ(record.getBrushPaletteViewY(3), 1.0f);
    EXPECT_FLOAT_EQ(record.getBrushPaletteViewY(0), 0.0f);
    // Large screens, marked in the low byte of the device group, scroll less far.
    const bool largeScreen = (brelo::DeviceInformation::getDeviceTypeGroup() & 0xFF) != 0;
    EXPECT_FLOAT_EQ(record.getBrushPaletteViewY(2), largeScreen ? 2.77f : 6.0f);

    EXPECT_EQ(record.getBrushPaletteRow(4), 0);
    EXPECT_FLOAT_EQ(record.getBrushPaletteViewY(4), 0.0f);
    record.setBrushPaletteRow(5, 7);
    ASSERT_EQ(record.BrushPaletteStates.size(), 6u);
    EXPECT_EQ(record.BrushPaletteStates[4]->ToolType, 4);
    EXPECT_EQ(record.BrushPaletteStates[5]->ToolType, 5);
    EXPECT_EQ(record.getBrushPaletteRow(4), 0);
    EXPECT_EQ(record.getBrushPaletteRow(5), 7);
    record.setBrushPaletteColumn(1, 9);
    record.setBrushPaletteViewY(0, 0.25f);
    EXPECT_EQ(record.getBrushPaletteColumn(1), 9);
    EXPECT_FLOAT_EQ(record.getBrushPaletteViewY(0), 0.25f);

    // A negative index names no palette: nothing grows and nothing is reached.
    record.setBrushPaletteRow(-1, 3);
    EXPECT_EQ(record.BrushPaletteStates.size(), 6u);
    EXPECT_EQ(record.getBrushPaletteRow(-1), 0);

    record.resetBrushPaletteStates();
    EXPECT_EQ(record.BrushPaletteStates.size(), 4u);
    EXPECT_EQ(record.getBrushPaletteColumn(1), 2);
}

TEST_F(MetaInfoTest, RulerAndSymmetryReplacement) {
    MetaInfoChunk record;
    record.getRulerState()->CurrentRulerMode = 1;
    record.setRulerState(*record.getRulerState());
    EXPECT_EQ(record.getRulerState()->CurrentRulerMode, 1);
    RulerStateSubChunk other;
    other.CurrentRulerMode = 3;
    record.setRulerState(other);
    other.CurrentRulerMode = 0;
    EXPECT_EQ(record.getRulerState()->CurrentRulerMode, 3);
    EXPECT_EQ(record.RulerStates.size(), 1u);

    TestSymmetryRuler rotation;
    rotation.setRulerType(3);
    rotation.Parameter = 1.5f;
    record.setSymmetryRuler(rotation);
    EXPECT_FLOAT_EQ(symmetry(record, 3).Parameter, 1.5f);
    EXPECT_NE(&symmetry(record, 3), &rotation);
    record.setSymmetryRuler(symmetry(record, 3));
    EXPECT_FLOAT_EQ(symmetry(record, 3).Parameter, 1.5f);
    TestSymmetryRuler unknown;
    unknown.RulerType = 9;
    record.setSymmetryRuler(unknown);
    EXPECT_EQ(record.getSymmetryRulerArray().size(), 6u);

    MetaInfoChunk::SymmetryRulerList rulers;
    for (int i = 0; i < 2; ++i) {
        auto ruler = std::make_unique<TestSymmetryRuler>();
        ruler->setRulerType(5);
        rulers.push_back(std::move(ruler));
    }
    record.setSymmetryRulerArray(rulers);
    EXPECT_EQ(symmetry(record, 0).RulerType, 5);
    EXPECT_EQ(symmetry(record, 1).RulerType, 5);
    EXPECT_FLOAT_EQ(symmetry(record, 3).Parameter, 1.5f);

    EXPECT_EQ(MetaInfoChunk::toAccountType(0), 0);
    EXPECT_EQ(MetaInfoChunk::toAccountType(2), 2);
    EXPECT_EQ(MetaInfoChunk::toAccountType(3), 3);
    EXPECT_EQ(MetaInfoChunk::toAccountType(4), 0);
    EXPECT_EQ(MetaInfoChunk::toAccountType(-1), 0);
}

// Replaces the given occurrence (counted from 0) of the type id from in the body.
void replaceChunkId(std::vector<uint8_t>& bytes, int32_t from, int32_t to, size_t occurrence = 0) {
    for (size_t i = 8; i + 4 <= bytes.size(); ++i) {
        const uint32_t id = static_cast<uint32_t>(bytes[i]) << 24 | static_cast<uint32_t>(bytes[i + 1]) << 16 |
                            static_cast<uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3];
        if (id == static_cast<uint32_t>(from) && occurrence-- == 0) {
            for (int k = 0; k < 4; ++k) {
                bytes[i + static_cast<size_t>(k)] = static_cast<uint8_t>(static_cast<uint32_t>(to) >> (24 - 8 * k));
            }
            return;
        }
    }
    ADD_FAILURE() << "id not found";
}

TEST_F(MetaInfoTest, UnexpectedSubChunksArePassedOver) {
    auto record = makeGoldenRecord();
    record->setBrushPaletteRow(1, 40);
    record->setAnimationSettings(std::make_unique<AnimationSettingsSubChunk>());
    std::vector<uint8_t> bytes = test::serialized(*record);
    // The second palette entry and the animation settings arrive under ids nobody knows.
    replaceChunkId(bytes, BrushPaletteStateSubChunk::kChunkId, 0x01000699, 1);
    replaceChunkId(bytes, AnimationSettingsSubChunk::kChunkId, 0x01000698);
    auto read = test::readRecord<MetaInfoChunk>(bytes);
    EXPECT_EQ(read->getBrushPaletteRow(0), 1);
    EXPECT_EQ(read->getBrushPaletteRow(1), 3);
    EXPECT_EQ(read->getBrushPaletteRow(2), 8);
    EXPECT_EQ(read->getAnimationSettings(), nullptr);
    EXPECT_EQ(read->nextComposingGroupId, 9);
    EXPECT_EQ(read->ArtUuid, brelo::String(U"U"));
}

TEST_F(MetaInfoTest, EmptyStoredRulerListKeepsOneState) {
    auto record = makeGoldenRecord();
    record->RulerStates.clear();
    auto read = roundTrip(*record);
    ASSERT_NE(read->getRulerState(), nullptr);
    EXPECT_EQ(read->RulerStates.size(), 1u);
}

}  // namespace
}  // namespace veskpaint

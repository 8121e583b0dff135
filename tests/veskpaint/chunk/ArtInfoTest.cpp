#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/ArtInfoSaveListener.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/MetaInfoChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

const uint8_t kArtInfoTestHash[] = {0xde, 0xad, 0xbe, 0xef};

// A record whose every stored field differs from its default.
std::unique_ptr<ArtInfoSubChunk> makeArtInfo() {
    auto record = std::make_unique<ArtInfoSubChunk>();
    record->setArtName(U"ab", false);
    record->setArtDirection(1, false);
    record->setStartDate(1.5, false);
    record->setLastEditDate(2.0, false);
    record->setWidth(800, false);
    record->setHeight(600, false);
    record->setThumbnailWidth(200);
    record->setThumbnailHeight(150);
    record->setCanvasBackgroundType(-256, false);
    record->setDownloadTime(0.5);
    record->setRestoreFlag(3);
    record->setFileId(0x0102030405060708);
    record->setHash(kArtInfoTestHash, 4);
    record->setSyncEditedTime(-1);
    record->setCanvasPaperType(2, false);
    record->setArtFlag(0x46, false);
    record->setArtType(ArtType::Animation, false);
    return record;
}

const std::string kArtInfoGolden =
    "30000e04 0000005f 00000001 0002 6162 00000001 3ff8000000000000 4000000000000000 00000320 00000258 0000 "
    "000000c8 00000096 ffffff00 3fe0000000000000 00000003 0102030405060708 00000004 deadbeef ffffffffffffffff "
    "00000002 00000046 01 ffffff99";

TEST(ArtInfoTest, GoldenBytesAndRoundTrip) {
    const auto record = makeArtInfo();
    EXPECT_EQ(toHex(test::serialized(*record)), toHex(fromHex(kArtInfoGolden)));
    auto readBack = test::readRecord<ArtInfoSubChunk>(fromHex(kArtInfoGolden));
    EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(fromHex(kArtInfoGolden)));
    EXPECT_EQ(readBack->getArtName(), brelo::String(U"ab"));
    EXPECT_EQ(readBack->getStartDate(), 1.5);
    EXPECT_EQ(readBack->getCanvasBackgroundType(), -256);
    EXPECT_EQ(readBack->getFileId(), 0x0102030405060708);
    ASSERT_EQ(readBack->getHash().length, 4);
    EXPECT_EQ(toHex(readBack->getHash().data.get(), 4), "de ad be ef");
    EXPECT_EQ(readBack->getZoomingMode(), 1);
    EXPECT_TRUE(readBack->getIsLeadToRestoration());
    EXPECT_TRUE(readBack->getIsUploadFinished());
    EXPECT_FALSE(readBack->getIsLastImageIncorrect());
    EXPECT_EQ(readBack->getArtType(), ArtType::Animation);
    EXPECT_FALSE(readBack->getIsBrushPatternArt());

    // An empty hash is the length 0 alone; a new record writes the documented defaults.
    ArtInfoSubChunk defaults;
    EXPECT_EQ(toHex(test::serialized(defaults)),
              toHex(fromHex("30000e04 00000059 00000001 0000 00000000 0000000000000000 0000000000000000 00000000 "
                            "00000000 0000 00000000 00000000 ffffffff 0000000000000000 00000000 0000000000000000 "
                            "00000000 0000000000000000 00000000 00000000 00 ffffff9f")));
}

TEST(ArtInfoTest, ShortBodiesTakeDefaults) {
    auto afterName = test::readRecord<ArtInfoSubChunk>(fromHex("30000e04 00000009 00000007 0003 78797a ffffffef"));
    EXPECT_EQ(afterName->getVersion(), 7);
    EXPECT_EQ(afterName->getArtName(), brelo::String(U"xyz"));
    EXPECT_EQ(afterName->getCanvasBackgroundType(), -1);
    EXPECT_FALSE(afterName->getIsCanvasBackgroundTypeSet());
    ArtInfoSubChunk expected;
    expected.setArtName(U"xyz", false);
    // Written back, the record holds the stored version and defaults after the name.
    std::vector<uint8_t> expectedBytes = test::serialized(expected);
    expectedBytes[11] = 7;
    EXPECT_EQ(toHex(test::serialized(*afterName)), toHex(expectedBytes));

    auto empty = test::readRecord<ArtInfoSubChunk>(fromHex("30000e04 00000000 fffffff8"));
    EXPECT_EQ(empty->getVersion(), 1);
    EXPECT_EQ(empty->getCanvasBackgroundType(), -1);
    EXPECT_FALSE(empty->getHash().hasData());

    // Background types other than 0, -256 and -1 read as -1; a hash length of 0 or below
    // holds no hash.
    const struct {
        const char* backgroundType;
        int32_t expected;
    } backgrounds[] = {{"00000005", -1}, {"ffffff00", -256}, {"00000000", 0}, {"ffffffff", -1}};
    for (const auto& row : backgrounds) {
        std::string bytes = kArtInfoGolden;
        bytes.replace(bytes.find("ffffff00"), 8, row.backgroundType);
        bytes.replace(bytes.find("00000004 deadbeef"), 17, "fffffffc");
        bytes.replace(bytes.find("0000005f"), 8, "0000005b");
        bytes.replace(bytes.find("ffffff99"), 8, "ffffff9d");
        auto record = test::readRecord<ArtInfoSubChunk>(fromHex(bytes));
        EXPECT_EQ(record->getCanvasBackgroundType(), row.expected) << row.backgroundType;
        EXPECT_FALSE(record->getHash().hasData());
        EXPECT_EQ(record->getSyncEditedTime(), -1);
        EXPECT_EQ(record->getArtType(), ArtType::Animation);
    }

    // A hash whose declared bytes are missing ends the read.
    try {
        test::readRecord<ArtInfoSubChunk>(
            fromHex("30000e04 0000004e 00000001 0002 6162 00000001 3ff8000000000000 4000000000000000 00000320 "
                    "00000258 0000 000000c8 00000096 ffffff00 3fe0000000000000 00000003 0102030405060708 00000020 "
                    "deadbeef ffffffaa"));
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 32byte at ChunkInputStream::readBinary()"));
    }
}

TEST(ArtInfoTest, DataStreamForm) {
    auto record = makeArtInfo();
    record->setStartDate(1.9999, false);
    record->setLastEditDate(-2.5, false);
    brelo::ByteArrayOutputStream bytes;
    {
        brelo::DataOutputStream out(&bytes, false);
        record->writeToDataStream(out);
    }
    const std::string golden =
        "0002 6162 00000001 00000000000007cf fffffffffffff63c 00000320 00000258 0000 000000c8 00000096 "
        "00000000000001f4 ffffff00 00000003 00000002 00000046 01";
    EXPECT_EQ(toHex(bytes.getBuffer(), bytes.getLength()), toHex(fromHex(golden)));

    const std::vector<uint8_t> stored = fromHex(golden);
    ArtInfoSubChunk readBack;
    brelo::DataInputStream in(new brelo::ByteArrayInputStream(stored.data(), static_cast<int32_t>(stored.size())));
    readBack.readFromDataStream(in);
    EXPECT_EQ(readBack.getStartDate(), 1.999);
    EXPECT_EQ(readBack.getLastEditDate(), -2.5);
    EXPECT_EQ(readBack.getDownloadTime(), 0.5);
    EXPECT_EQ(readBack.getArtFlag(), 0x46u);
    EXPECT_EQ(readBack.getArtType(), ArtType::Animation);
    // Not part of this form.
    EXPECT_EQ(readBack.getFileId(), 0);
    EXPECT_FALSE(readBack.getHash().hasData());

    // Times no millisecond count holds are written as the nearest one it holds.
    ArtInfoSubChunk extreme;
    extreme.setStartDate(std::numeric_limits<double>::quiet_NaN(), false);
    extreme.setLastEditDate(1e300, false);
    extreme.setDownloadTime(-std::numeric_limits<double>::infinity());
    brelo::ByteArrayOutputStream extremeBytes;
    {
        brelo::DataOutputStream out(&extremeBytes, false);
        extreme.writeToDataStream(out);
    }
    EXPECT_EQ(toHex(extremeBytes.getBuffer() + 6, 16), toHex(fromHex("0000000000000000 7fffffffffffffff")));
    EXPECT_EQ(toHex(extremeBytes.getBuffer() + 40, 8), toHex(fromHex("8000000000000000")));

    const std::vector<uint8_t> cut(stored.begin(), stored.end() - 3);
    ArtInfoSubChunk shortRead;
    brelo::DataInputStream shortIn(new brelo::ByteArrayInputStream(cut.data(), static_cast<int32_t>(cut.size())));
    EXPECT_THROW(shortRead.readFromDataStream(shortIn), brelo::Exception);
}

TEST(ArtInfoTest, CopiesAreDeepAndUnlinked) {
    struct CountingListener : ArtInfoSaveListener {
        void onArtInfoSaveRequested(const brelo::File& folder, const ArtInfoSubChunk& artInfo) override {
            folders.push_back(folder.toString());
            names.push_back(artInfo.getArtName());
        }
        std::vector<brelo::String> folders;
        std::vector<brelo::String> names;
    } listener;

    MetaInfoChunk meta;
    auto record = makeArtInfo();
    record->setOperationTime(5.0);
    record->setArtInfoSaveListener(&listener);
    record->setMetaInfoChunk(&meta, true);

    ArtInfoSubChunk copy(*record);
    EXPECT_EQ(copy.getMetaInfoChunk(), nullptr);
    EXPECT_EQ(meta.getArtInfoSubChunk(), record.get());
    EXPECT_EQ(copy.getArtInfoSaveListener(), &listener);
    EXPECT_EQ(copy.getOperationTime(), 5.0);
    EXPECT_NE(copy.getHash().data.get(), record->getHash().data.get());
    const uint8_t other[] = {1, 2};
    record->setHash(other, 2);
    EXPECT_EQ(toHex(test::serialized(copy)), toHex(fromHex(kArtInfoGolden)));

    const std::unique_ptr<Chunk> cloned = copy.clone();
    EXPECT_EQ(toHex(test::serialized(*cloned)), toHex(fromHex(kArtInfoGolden)));

    // copyFrom keeps this record's link and takes everything else.
    ArtInfoSubChunk target;
    MetaInfoChunk targetMeta;
    target.setMetaInfoChunk(&targetMeta, true);
    target.copyFrom(nullptr);
    EXPECT_EQ(target.getArtName(), brelo::String());
    target.copyFrom(&copy);
    EXPECT_EQ(target.getMetaInfoChunk(), &targetMeta);
    EXPECT_EQ(target.getOperationTime(), 5.0);
    EXPECT_EQ(target.getArtInfoSaveListener(), &listener);
    EXPECT_EQ(toHex(test::serialized(target)), toHex(fromHex(kArtInfoGolden)));
    EXPECT_EQ(targetMeta.ArtName, brelo::String());

    target.save(brelo::File(U"/gallery/folder/"));
    ArtInfoSubChunk withoutListener;
    withoutListener.save(brelo::File(U"/gallery/other/"));
    ASSERT_EQ(listener.names.size(), 1u);
    EXPECT_EQ(listener.names[0], brelo::String(U"ab"));
    EXPECT_EQ(listener.folders[0], brelo::File(U"/gallery/folder/").toString());

    ArtInfoSubChunk emptyName;
    ArtInfoSubChunk otherEmpty;
    EXPECT_TRUE(ArtInfoSubChunk::isSameArtName(&emptyName, &otherEmpty));
    EXPECT_FALSE(ArtInfoSubChunk::isSameArtName(&emptyName, nullptr));
    EXPECT_FALSE(ArtInfoSubChunk::isSameArtName(nullptr, nullptr));
    EXPECT_TRUE(ArtInfoSubChunk::isSameArtName(&copy, &target));
    otherEmpty.setArtName(U"ab ", false);
    EXPECT_FALSE(ArtInfoSubChunk::isSameArtName(&copy, &otherEmpty));
}

TEST(ArtInfoTest, LinksStayConsistent) {
    auto meta = std::make_unique<MetaInfoChunk>();
    auto first = std::make_unique<ArtInfoSubChunk>();
    first->setMetaInfoChunk(meta.get(), true);
    EXPECT_EQ(meta->getArtInfoSubChunk(), first.get());

    // A one-way link leaves the meta information alone.
    ArtInfoSubChunk oneWay;
    oneWay.setMetaInfoChunk(meta.get(), false);
    EXPECT_EQ(oneWay.getMetaInfoChunk(), meta.get());
    EXPECT_EQ(meta->getArtInfoSubChunk(), first.get());
    oneWay.setMetaInfoChunk(nullptr, false);

    // Taking the meta information over moves its back link and releases the first record.
    auto second = std::make_unique<ArtInfoSubChunk>();
    second->setMetaInfoChunk(meta.get(), true);
    EXPECT_EQ(meta->getArtInfoSubChunk(), second.get());
    EXPECT_EQ(first->getMetaInfoChunk(), nullptr);
    second.reset();
    EXPECT_EQ(meta->getArtInfoSubChunk(), nullptr);

    // The meta information taking another record releases the first as well, so neither
    // end keeps a pointer to a destroyed partner.
    first->setMetaInfoChunk(meta.get(), true);
    auto otherMeta = std::make_unique<MetaInfoChunk>();
    otherMeta->setArtInfoSubChunk(first.get(), true);
    EXPECT_EQ(first->getMetaInfoChunk(), otherMeta.get());
    EXPECT_EQ(meta->getArtInfoSubChunk(), nullptr);
    first.reset();
    EXPECT_EQ(otherMeta->getArtInfoSubChunk(), nullptr);
    meta.reset();

    auto third = std::make_unique<ArtInfoSubChunk>();
    third->setMetaInfoChunk(otherMeta.get(), true);
    otherMeta.reset();
    EXPECT_EQ(third->getMetaInfoChunk(), nullptr);
}

TEST(ArtInfoTest, SynchronisedSetters) {
    MetaInfoChunk meta;
    ArtInfoSubChunk record;
    record.setMetaInfoChunk(&meta, true);

    record.setArtName(U"n", false);
    EXPECT_EQ(meta.ArtName, brelo::String());
    meta.ArtName = U"other";
    // An equal name still reaches the meta information.
    record.setArtName(U"n", true);
    EXPECT_EQ(meta.ArtName, brelo::String(U"n"));
    record.setArtistName(U"artist", true);
    record.setArtDirection(1, true);
    record.setWidth(30, true);
    record.setHeight(40, true);
    record.setStartDate(10.0, true);
    record.setLastEditDate(20.0, true);
    record.setArtType(ArtType::BrushPatternPaper, true);
    record.setCanvasPaperType(3, true);
    record.setCanvasBackgroundType(7, true);
    EXPECT_EQ(record.getCanvasBackgroundType(), -1);
    EXPECT_EQ(meta.ArtistName, brelo::String(U"artist"));
    EXPECT_EQ(meta.ArtDirection, 1);
    EXPECT_EQ(meta.Width, 30);
    EXPECT_EQ(meta.Height, 40);
    EXPECT_EQ(meta.StartDate, 10.0);
    EXPECT_EQ(meta.LastEditDate, 20.0);
    EXPECT_EQ(meta.artType, ArtType::BrushPatternPaper);
    EXPECT_TRUE(record.getIsBrushPatternArt());
    EXPECT_EQ(meta.CanvasPaperType, 3);
    EXPECT_EQ(meta.CanvasBackgroundType, -1);

    record.setZoomingMode(3, true);
    EXPECT_EQ(record.getArtFlag(), 0x08u);
    EXPECT_EQ(record.getZoomingMode(), 2);
    EXPECT_EQ(meta.getZoomingMode(), 2);
    record.setArtFlag(0x0C, false);
    EXPECT_EQ(record.getZoomingMode(), 2);
    EXPECT_EQ(meta.Flag, 0x08u);
    record.setArtFlag(0x10, true);
    EXPECT_EQ(meta.Flag, 0x10u);
    record.setIsLeadToRestoration(true, true);
    record.setIsUploadFinished(true, false);
    EXPECT_EQ(record.getArtFlag(), 0x52u);
    EXPECT_EQ(meta.Flag, 0x12u);
    record.setIsLeadToRestoration(false, true);
    EXPECT_EQ(meta.Flag, 0x10u);
    EXPECT_EQ(record.getArtFlag(), 0x50u);

    // The other direction, through the meta information's own setters.
    meta.setArtName(U"from meta", true);
    meta.setUploadFinished(false, true);
    EXPECT_EQ(record.getArtName(), brelo::String(U"from meta"));
    EXPECT_FALSE(record.getIsUploadFinished());

    meta.Width = 5;
    meta.Height = 6;
    meta.ArtDirection = 0;
    meta.StartDate = 1.0;
    meta.LastEditDate = 2.0;
    meta.ArtistName = U"b";
    meta.CanvasBackgroundType = -256;
    meta.CanvasPaperType = 9;
    meta.Flag = 0x21;
    meta.artType = ArtType::Illustration;
    record.setThumbnailWidth(64);
    record.setFileId(77);
    record.updateFromMetaInfoChunk();
    EXPECT_EQ(record.getWidth(), 5);
    EXPECT_EQ(record.getHeight(), 6);
    EXPECT_EQ(record.getArtDirection(), 0);
    EXPECT_EQ(record.getStartDate(), 1.0);
    EXPECT_EQ(record.getLastEditDate(), 2.0);
    EXPECT_EQ(record.getArtistName(), brelo::String(U"b"));
    EXPECT_EQ(record.getCanvasBackgroundType(), -256);
    EXPECT_EQ(record.getCanvasPaperType(), 9);
    EXPECT_EQ(record.getArtFlag(), 0x21u);
    EXPECT_EQ(record.getArtType(), ArtType::Illustration);
    EXPECT_EQ(record.getThumbnailWidth(), 64);
    EXPECT_EQ(record.getFileId(), 77);

    ArtInfoSubChunk unlinked;
    unlinked.setWidth(3, true);
    unlinked.updateFromMetaInfoChunk();
    EXPECT_EQ(unlinked.getWidth(), 3);
}

TEST(ArtInfoTest, Dumps) {
    auto record = makeArtInfo();
    EXPECT_EQ(record->toShortString(), brelo::String(U"Art Info Sub chunk(0x30000e04)\n  Version:1\n  ArtName:ab\n"));
    const brelo::String expected = brelo::String(U"Art Info Sub chunk(0x30000e04)\n"
                                                 U"  Version:1\n"
                                                 U"  ArtName:ab\n"
                                                 U"  ArtDirection:1\n"
                                                 U"  StartDate:") +
                                   ChunkDump::formatDateTime(1.5) + U"\n  LastEditDate:" + ChunkDump::formatDateTime(2.0) +
                                   U"\n"
                                   U"  Width:800\n"
                                   U"  Height:600\n"
                                   U"  ArtistName:\n"
                                   U"  ThumbnailWidth:200\n"
                                   U"  ThumbnailHeight:150\n"
                                   U"  CanvasBackgroundType:4294967040\n"
                                   U"  Flag: 0x3 (RestoringAutomatic RestoredMetaInfo)\n"
                                   U"  CanvasPaperType:2\n"
                                   U"  FileId:72623859790382856\n"
                                   U"  hash:DEADBEEF\n"
                                   U"  syncEditedTime:-1\n"
                                   U"  Flag:\n"
                                   U"    LastImageIncorrect:false\n"
                                   U"    LeadToRestoration:true\n"
                                   U"    ZoomingMode:ZoomingModePixelated\n"
                                   U"    UploadFinished:true\n"
                                   U"  ArtType:Animation\n";
    EXPECT_EQ(record->toString(), expected);

    record->setRestoreFlag(0x16);
    record->setArtType(static_cast<ArtType>(9), false);
    const brelo::String dump = record->toString();
    EXPECT_NE(dump.find(U"  Flag: 0x16 (RestoredMetaInfo)\n"), brelo::String::npos);
    EXPECT_NE(dump.find(U"  ArtType:Unknown\n"), brelo::String::npos);
    record->setRestoreFlag(0);
    EXPECT_NE(record->toString().find(U"  Flag: 0x0\n"), brelo::String::npos);
}

}  // namespace
}  // namespace veskpaint

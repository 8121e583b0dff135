#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "PaintVectorFileTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"
#include "veskpaint/vectorfile/PaintVectorFileRepair.h"

namespace veskpaint {
namespace {

using test::readAll;
using test::serialized;
using test::writeAll;

constexpr int32_t kStrokeId = 0x02000300;
constexpr int32_t kManageLayerId = 0x03000600;

// Drawings recorded through the real drawing file, left as a crash leaves them.
class PaintVectorFileRepairTest : public ::testing::Test, protected test::DrawingFolderFixture {
protected:
    void SetUp() override {
        ApplicationUtil::initialize();
        VectorFile::setTopLevelChunkFactory(&factory);
        PaintVectorFileRepairer::setInstance(&repair);
    }
    void TearDown() override {
        // A meta information dated ahead moves the clock forward.
        brelo::SystemClock::resetCurrentTime();
        PaintVectorFileRepairer::setInstance(nullptr);
        VectorFile::setTopLevelChunkFactory(nullptr);
    }

    // A canvas, one finished session of 10 s, then a session cut off by a crash after its
    // edits: no end, no trailing chunks; the meta information waits in its side file.
    // Returns the bytes of the file up to the crash; sessionStart is where the last
    // session begins.
    std::string recordInterrupted(int32_t width, int32_t height, const std::vector<test::ProbeChunk>& edits,
                                  int64_t* sessionStart = nullptr) {
        auto file = openFile();
        file->createCanvas(100.0, 1400, width, height, U"ID", U"art", U"me", 140000, 140000, ArtType::Illustration, nullptr,
                           nullptr);
        StartEditChunk first;
        first.setOperationTime(200.0);
        first.AppVersion = U"14.0.1";
        first.StartDeviceDirection = 0;
        file->startEdit(&first, false, false);
        file->addChunk(&first, true);
        test::ProbeChunk stroke(kStrokeId);
        stroke.setOperationTime(205.0);
        file->addChunk(&stroke, true);
        file->finishEdit(210.0);

        StartEditChunk second;
        second.setOperationTime(300.0);
        second.AppVersion = U"14.0.1";
        file->startEdit(&second, false, false);
        if (sessionStart != nullptr) {
            *sessionStart = file->getFilePosition();
        }
        file->addChunk(&second, true);
        double time = 301.0;
        for (test::ProbeChunk edit : edits) {
            edit.setOperationTime(time);
            time += 1.0;
            file->addChunk(&edit, true);
        }
        file->clearEditingFlag();
        file.reset();
        return readAll(zefPath());
    }

    std::unique_ptr<PaintVectorFile> repaired() { return openFile(PaintVectorFileFixType::Automatic); }

    static std::string logOf(const PaintVectorFile& file) { return file.getHistoryLog().toUtf8(); }

    test::ProbeFactory factory;
    PaintVectorFileRepair repair;
};

TEST_F(PaintVectorFileRepairTest, InterruptedSessionGetsItsEndTotalTimeAndWhiteLastImage) {
    const std::string before = recordInterrupted(6, 4, {test::ProbeChunk(kStrokeId), test::ProbeChunk(kStrokeId)});
    auto file = repaired();
    EXPECT_EQ(file->getStateCode(), PaintVectorFileRepair::kCodeFixedWithoutUndoCache) << logOf(*file);
    EXPECT_TRUE(file->getIsFixed());
    EXPECT_FALSE(file->isLastChunkDamagedFlag());
    // Every edit stays byte for byte; the end of the session follows with the total of the
    // sessions before it (the probe edits carry no time of their own).
    const std::string after = readAll(zefPath());
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(file->getMetaInfoChunk()->Time, 10);
    const std::string log = logOf(*file);
    EXPECT_NE(log.find("[PaintVectorFile::veskpaint::PaintVectorFile::fixDamage] Start fixDamage\n"), std::string::npos);
    EXPECT_NE(log.find("Found Start Edit chunk at "), std::string::npos);
    EXPECT_NE(log.find("isEdited:true"), std::string::npos);
    EXPECT_NE(log.find("Mange Layer chunk(Auto Add) doesn't exist, Fix OK.\n"), std::string::npos);
    EXPECT_NE(log.find("Last image size: 4x6\n"), std::string::npos) << log;
    file.reset();

    // The result opens untouched; its tail is end, last image, meta information.
    auto reopened = openFile();
    EXPECT_EQ(reopened->getStateCode(), PaintVectorFile::kStateOk);
    EXPECT_FALSE(reopened->isLastChunkDamagedFlag());
    reopened->moveChunkPositionLast();
    reopened->backToPreviousChunk();
    auto* image = dynamic_cast<ImageChunk*>(reopened->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->LayerID, -1);
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* decoded = nullptr;
    brelo::ByteArrayInputStream in(image->Image.data.get(), image->Image.length);
    ASSERT_TRUE(brelo::ImageIO::loadImage(in, brelo::ImageFormat::Png, &width, &height, &decoded, nullptr));
    const std::unique_ptr<uint8_t[]> pixels(decoded);
    EXPECT_EQ(width * height, 24);
    for (int32_t i = 0; i < width * height * 4; ++i) {
        ASSERT_EQ(pixels[i], 255) << i;
    }
    reopened->backToPreviousChunk();
    auto* end = dynamic_cast<EndEditChunk*>(reopened->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true));
    ASSERT_NE(end, nullptr);
    EXPECT_DOUBLE_EQ(end->getOperationTime(), 300.0);
    EXPECT_DOUBLE_EQ(end->TotalTime, 10.0);
}

TEST_F(PaintVectorFileRepairTest, AutomaticallyAddedLayerKeepsTheUndoCacheCodeAndOnlyGetsMetaInformation) {
    const std::string before = recordInterrupted(8, 8, {test::ProbeChunk(kManageLayerId, 6), test::ProbeChunk(kStrokeId)});
    auto file = repaired();
    EXPECT_EQ(file->getStateCode(), PaintVectorFileRepair::kCodeUndoCacheStage) << logOf(*file);
    EXPECT_NE(logOf(*file).find("Found Mange Layer chunk(Auto Add) at "), std::string::npos);
    const std::string after = readAll(zefPath());
    EXPECT_EQ(after.substr(0, before.size()), before);
    file.reset();
    EXPECT_EQ(openFile()->getStateCode(), PaintVectorFile::kStateOk);
}

TEST_F(PaintVectorFileRepairTest, FileOfOnlyItsCanvasGetsMetaInformationWithoutLayers) {
    {
        auto file = openFile();
        file->createCanvas(100.0, 1400, 8, 8, U"ID", U"art", U"me", 140000, 140000, ArtType::Illustration, nullptr, nullptr);
    }
    std::string bytes = readAll(zefPath());
    const std::string canvas = bytes.substr(0, bytes.size() - serialized(*openFile()->getMetaInfoChunk()).size());
    // The meta information torn off mid-write.
    writeAll(zefPath(), canvas + bytes.substr(canvas.size(), 10));
    auto file = repaired();
    EXPECT_EQ(file->getStateCode(), PaintVectorFileRepair::kCodeFixedWithoutUndoCache) << logOf(*file);
    ASSERT_NE(file->getMetaInfoChunk(), nullptr);
    EXPECT_TRUE(file->getMetaInfoChunk()->Nodes.empty());
    EXPECT_EQ(readAll(zefPath()), canvas + serialized(*file->getMetaInfoChunk()));
}

TEST_F(PaintVectorFileRepairTest, CrashGuardOfAnEarlierRepair) {
    struct Case {
        uint32_t flags;
        int32_t width;
        PaintVectorFileFixType fixType;
        bool repairs;
    };
    const uint32_t restoring = ArtInfoSubChunk::kRestoreFlagRestoringAutomatic;
    const uint32_t restored = ArtInfoSubChunk::kRestoreFlagRestoredMetaInfo;
    const Case cases[] = {
        // An empty art information lets the meta information be restored, and only that.
        {restoring, 0, PaintVectorFileFixType::Automatic, true},
        {restoring, 0, PaintVectorFileFixType::Restoration, false},
        {restoring | restored, 0, PaintVectorFileFixType::Restoration, true},
    };
    for (const Case& c : cases) {
        const std::string before = recordInterrupted(8, 8, {test::ProbeChunk(kStrokeId)});
        artInfo->setRestoreFlag(c.flags);
        artInfo->setWidth(c.width, false);
        artInfo->setHeight(c.width, false);
        auto file = openFile(c.fixType);
        EXPECT_EQ(file->getStateCode(), PaintVectorFileRepair::kCodeCrashedBefore);
        EXPECT_NE(logOf(*file).find("The previous automatic restoration may have crashed."), std::string::npos);
        EXPECT_EQ(logOf(*file).find("Start fixDamage") != std::string::npos, c.repairs);
        EXPECT_FALSE(file->getIsFixed());
        // The edits stay; the mark stays, so the next open refuses again.
        EXPECT_EQ(readAll(zefPath()).substr(0, before.size()), before);
        EXPECT_NE(artInfo->getRestoreFlag() & restoring, 0U);
        file.reset();
        std::filesystem::remove(zefPath());
        std::filesystem::remove_all(editingDirectory());
        artInfo->setRestoreFlag(0);
    }
}

TEST_F(PaintVectorFileRepairTest, RefusalsWriteOnlyTheMetaInformation) {
    struct Case {
        const char* name;
        int32_t needVersion;  // 0 keeps the recorded meta information
        int32_t width;
        PaintVectorFileFixType fixType;
        int32_t code;
    };
    const Case cases[] = {
        {"made by a newer version", 990000, 8, PaintVectorFileFixType::Automatic, PaintVectorFileRepair::kCodeNeedsNewerVersion},
        {"nonsense canvas size", 140000, 0, PaintVectorFileFixType::Automatic, PaintVectorFileRepair::kCodeOverSize},
        {"meta information only", 0, 8, static_cast<PaintVectorFileFixType>(PaintVectorFileRepair::kFixTypeMetaInfoOnly),
         PaintVectorFile::kStateLastChunkNotMetaInfo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = recordInterrupted(8, 8, {test::ProbeChunk(kStrokeId)});
        if (c.needVersion != 0) {
            auto meta = std::make_unique<MetaInfoChunk>();
            meta->FormatVersion = 1400;
            meta->Width = c.width;
            meta->Height = 8;
            meta->NeedVersionForEdit = c.needVersion;
            writeAll(editingDirectory() + "/meta_info.zinfo", serialized(*meta));
        }
        auto file = openFile(c.fixType);
        EXPECT_EQ(file->getStateCode(), c.code) << logOf(*file);
        EXPECT_FALSE(file->getIsFixed());
        ASSERT_NE(file->getMetaInfoChunk(), nullptr);
        if (c.needVersion == 0) {
            EXPECT_GE(file->getMetaInfoChunk()->FormatVersion, 1400);
            EXPECT_GE(file->getMetaInfoChunk()->NeedVersionForEdit, 140000);
        }
        EXPECT_EQ(readAll(zefPath()), before + serialized(*file->getMetaInfoChunk()));
        EXPECT_EQ(artInfo->getRestoreFlag(), 0U);
        file.reset();
        std::filesystem::remove(zefPath());
        std::filesystem::remove_all(editingDirectory());
    }
}

TEST_F(PaintVectorFileRepairTest, NoMetaInformationAnywhereIsBuiltFromTheCanvas) {
    const std::string before = recordInterrupted(6, 4, {test::ProbeChunk(kStrokeId)});
    std::filesystem::remove_all(editingDirectory());
    auto file = repaired();
    EXPECT_EQ(file->getStateCode(), PaintVectorFileRepair::kCodeFixedWithoutUndoCache) << logOf(*file);
    ASSERT_NE(file->getMetaInfoChunk(), nullptr);
    EXPECT_EQ(file->getMetaInfoChunk()->Width, 4);
    EXPECT_EQ(file->getMetaInfoChunk()->Height, 6);
    EXPECT_EQ(readAll(zefPath()).substr(0, before.size()), before);
}

TEST_F(PaintVectorFileRepairTest, MetaInformationFromTheCopyBeingWrittenOrTheArtInformation) {
    // A crash between writing the side file's copy and renaming it leaves only the copy.
    const std::string before = recordInterrupted(6, 4, {test::ProbeChunk(kStrokeId)});
    std::filesystem::rename(editingDirectory() + "/meta_info.zinfo", editingDirectory() + "/meta_info.zinfo.tmp");
    auto file = repaired();
    EXPECT_EQ(file->getStateCode(), PaintVectorFileRepair::kCodeFixedWithoutUndoCache) << logOf(*file);
    EXPECT_NE(logOf(*file).find("Temporary meta info file path:" + editingDirectory() + "/meta_info.zinfo.tmp\n"),
              std::string::npos);
    EXPECT_EQ(file->getMetaInfoChunk()->ArtistName.toUtf8(), "me");
    file.reset();

    // Nothing beside the file: the canvas creation and the gallery's entry rebuild it.
    writeAll(zefPath(), before);
    std::filesystem::remove_all(editingDirectory());
    artInfo->setArtistName(U"gallery artist", false);
    file = repaired();
    EXPECT_EQ(file->getStateCode(), PaintVectorFileRepair::kCodeFixedWithoutUndoCache) << logOf(*file);
    EXPECT_NE(logOf(*file).find("Restore Meta Info from Art Info OK:\n"), std::string::npos);
    EXPECT_EQ(file->getMetaInfoChunk()->ArtistName.toUtf8(), "gallery artist");
    EXPECT_EQ(file->getMetaInfoChunk()->MovieType, 2);
    EXPECT_TRUE(file->getMetaInfoChunk()->isFlagSet(MetaInfoChunk::kFlagLeadToRestoration));
}

TEST_F(PaintVectorFileRepairTest, CutAtEveryByteOfTheLastSessionKeepsEveryWholeEdit) {
    int64_t sessionStart = 0;
    const std::string whole =
        recordInterrupted(8, 8, {test::ProbeChunk(kStrokeId), test::ProbeChunk(kStrokeId), test::ProbeChunk(kStrokeId)},
                          &sessionStart);
    const std::string side = readAll(editingDirectory() + "/meta_info.zinfo");
    for (size_t cut = static_cast<size_t>(sessionStart); cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        writeAll(zefPath(), whole.substr(0, cut));
        std::filesystem::create_directories(editingDirectory());
        writeAll(editingDirectory() + "/meta_info.zinfo", side);
        std::unique_ptr<PaintVectorFile> file;
        try {
            file = repaired();
        } catch (const brelo::Exception&) {
            EXPECT_EQ(readAll(zefPath()), whole.substr(0, cut));
            continue;
        }
        EXPECT_LT(file->getStateCode(), 105) << logOf(*file);
        const std::string after = readAll(zefPath());
        // Whatever was kept is a prefix of what was recorded, never less than the finished
        // first session.
        size_t kept = 0;
        while (kept < after.size() && kept < cut && after[kept] == whole[kept]) {
            ++kept;
        }
        EXPECT_GE(kept, static_cast<size_t>(sessionStart));
        file.reset();
        auto reopened = openFile();
        EXPECT_EQ(reopened->getStateCode(), PaintVectorFile::kStateOk) << logOf(*reopened);
        EXPECT_FALSE(reopened->isLastChunkDamagedFlag());
    }
}

TEST_F(PaintVectorFileRepairTest, FlippedBytesNeverCrashOrHang) {
    const std::string whole = recordInterrupted(8, 8, {test::ProbeChunk(kStrokeId), test::ProbeChunk(kManageLayerId, 6)});
    const std::string side = readAll(editingDirectory() + "/meta_info.zinfo");
    std::mt19937 random(24061);
    for (int run = 0; run < 300; ++run) {
        std::string bytes = whole;
        std::string meta = side;
        for (int flips = 0; flips < 3; ++flips) {
            std::string& target = (random() % 4 == 0) ? meta : bytes;
            target[random() % target.size()] ^= static_cast<char>(1U << (random() % 8));
        }
        writeAll(zefPath(), bytes);
        std::filesystem::create_directories(editingDirectory());
        writeAll(editingDirectory() + "/meta_info.zinfo", meta);
        try {
            auto file = repaired();
            (void)file->getStateCode();
        } catch (const brelo::Exception&) {
            // A refusal leaves the file as it was.
            EXPECT_EQ(readAll(zefPath()), bytes);
        }
    }
}

TEST_F(PaintVectorFileRepairTest, ArtNameAndArtIdFollowTheFile) {
    {
        auto file = openFile();
        file->createCanvas(100.0, 1400, 8, 8, U"CANVASID", U"art", U"me", 140000, 140000, ArtType::Illustration, nullptr,
                           nullptr);
    }
    struct Case {
        const char32_t* name;
        const char32_t* id;
        bool changed;
        const char* expectedId;  // null: a new id of ten characters
    };
    const Case cases[] = {
        {U"art", U"KEPT", false, "KEPT"},
        {U"Art", U"KEPT", true, "KEPT"},
        {U"art", U"", true, "CANVASID"},
    };
    auto file = openFile();
    for (const Case& c : cases) {
        MetaInfoChunk meta;
        meta.ArtName = c.name;
        meta.ArtID = c.id;
        EXPECT_EQ(file->fixArtNameAndArtIdInMetaInfo(meta), c.changed);
        EXPECT_EQ(meta.ArtName.toUtf8(), "art");
        EXPECT_EQ(meta.ArtID.toUtf8(), c.expectedId);
    }
    file.reset();
    // A file without its canvas creation gets a new id.
    writeAll(zefPath(), serialized(*test::endEdit(1.0)));
    auto bare = openFile();
    MetaInfoChunk meta;
    meta.ArtName = U"art";
    EXPECT_TRUE(bare->fixArtNameAndArtIdInMetaInfo(meta));
    EXPECT_EQ(meta.ArtID.length(), 10U);
}

TEST_F(PaintVectorFileRepairTest, OpeningRotationOfADrawingOfOneSession) {
    struct Case {
        int32_t width;
        int32_t height;
        const char32_t* appVersion;
        int32_t rotation;
        int32_t versionType;
    };
    const Case cases[] = {
        {1000, 2000, U"3.5.0", 0, 1},
        {1000, 1000, U"3.5.0", 3, 1},
        {1000, 2000, U"3.7.0", 3, 3},
        {1000, 2000, U"3.6.2", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        StartEditChunk start;
        start.setOperationTime(200.0);
        start.AppVersion = c.appVersion;
        start.StartDeviceDirection = 1;
        test::ProbeChunk stroke(kStrokeId);
        writeAll(zefPath(), serialized(AddCanvasChunk(100.0, c.width, c.height, U"ID", ArtType::Illustration)) +
                                serialized(start) + serialized(stroke));
        auto file = openFile();
        auto meta = std::make_unique<MetaInfoChunk>();
        meta->Width = c.width;
        meta->Height = c.height;
        file->setMetaInfoChunk(std::move(meta));
        PaintVectorFileHistory history;
        ASSERT_TRUE(repair.analyseHistory(*file, history)) << logOf(*file);
        EXPECT_TRUE(history.hasOpeningRotation);
        EXPECT_EQ(history.openingRotation, c.rotation);
        EXPECT_EQ(history.firstDeviceDirection, -1);
        EXPECT_EQ(history.lastResortDeviceDirection, 1);
        EXPECT_EQ(history.lastEditAppVersionType, c.versionType);
        // An interrupted session: it started with its Start Edit.
        EXPECT_TRUE(history.isEdited);
        EXPECT_DOUBLE_EQ(history.startTime, 200.0);
        ASSERT_NE(history.firstStartEditChunk, nullptr);
        EXPECT_EQ(history.firstStartEditChunk->StartDeviceDirection, 1);
    }
}

// Records the undo caches it is asked to try and repairs with the one it is told to.
class RecordingRepair : public PaintVectorFileRepair {
public:
    std::vector<int32_t> tried;
    std::vector<int32_t> codes;
    int32_t succeeding = 0;

protected:
    bool fixDamageWithUndoCache(PaintVectorFile& file, int32_t, int32_t version, const brelo::String&,
                                PaintVectorFileHistory&) override {
        tried.push_back(version);
        codes.push_back(file.getStateCode());
        return version == succeeding;
    }
};

TEST_F(PaintVectorFileRepairTest, UndoCachesAreTriedNewestFirstAndVersion4OnlyWithoutVersion5) {
    struct Case {
        std::vector<int32_t> present;
        int32_t succeeding;
        std::vector<int32_t> tried;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {{5, 4, 3}, 0, {5, 3}, {116, 109}},
        {{4, 3}, 3, {4, 3}, {113, 109}},
        {{1}, 0, {1}, {105}},
        {{2, 1}, 2, {2}, {107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tried.front());
        recordInterrupted(8, 8, {test::ProbeChunk(kStrokeId)});
        for (const int32_t version : c.present) {
            for (const char32_t* part : {U"0", U"1", U"Head"}) {
                const std::filesystem::path path = tool->getUndoCacheFilePath(folder(), U"art", part, version, false).toUtf8();
                std::filesystem::create_directories(path.parent_path());
                writeAll(path.string(), "");
            }
        }
        RecordingRepair recording;
        recording.succeeding = c.succeeding;
        PaintVectorFileRepairer::setInstance(&recording);
        auto file = repaired();
        EXPECT_EQ(recording.tried, c.tried) << logOf(*file);
        EXPECT_EQ(recording.codes, c.codes);
        if (c.succeeding == 0) {
            // The last resort follows; a failed version 1 leaves its own code on the way.
            EXPECT_EQ(file->getStateCode(), PaintVectorFileRepair::kCodeFixedWithoutUndoCache);
        } else {
            EXPECT_NE(logOf(*file).find("Fix damage with undo cache version " + std::to_string(c.succeeding) + " OK.\n"),
                      std::string::npos);
        }
        PaintVectorFileRepairer::setInstance(&repair);
        file.reset();
        UndoCacheFile::removeUndoCacheFiles(tool.get(), folder(), 0, U"art", nullptr);
        std::filesystem::remove_all(root + "/data");
        std::filesystem::remove_all(editingDirectory());
        std::filesystem::remove(zefPath());
    }
}

TEST(PaintVectorFileRepairCodesTest, OnlyFailuresAreReported) {
    for (int32_t code : {0, 51, 59, 99, 102, 103, 104, 118}) {
        EXPECT_FALSE(PaintVectorFileRepair::isReportedResultCode(code)) << code;
    }
    for (int32_t code : {10, 11, 12, 101, 105, 112, 116, 117}) {
        EXPECT_TRUE(PaintVectorFileRepair::isReportedResultCode(code)) << code;
    }
}

TEST(PaintVectorFileRepairCodesTest, TotalTimeOfADamagedSessionEndStaysInRange) {
    const std::pair<double, int64_t> cases[] = {
        {12.9, 12}, {-3.0, 0}, {1e300, INT32_MAX}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), INT32_MAX}};
    for (const auto& [seconds, whole] : cases) {
        EXPECT_EQ(PaintVectorFile::toWholeSeconds(seconds), whole) << seconds;
    }
}

class PaintVectorFileEndEditTest : public ::testing::Test, protected test::DrawingFolderFixture {};

TEST_F(PaintVectorFileEndEditTest, SessionsAddUpAndASecondEndWritesNothing) {
    auto file = openFile();
    file->createCanvas(100.0, 1400, 8, 8, U"ID", U"art", U"me", 140000, 140000, ArtType::Illustration, nullptr, nullptr);
    std::vector<double> totals;
    for (const double length : {10.0, 5.0}) {
        StartEditChunk start;
        start.setOperationTime(1000.0);
        file->startEdit(&start, false, false);
        file->addChunk(&start, true);
        EXPECT_DOUBLE_EQ(file->endEdit(1000.0 + length), length);
        const std::string size = readAll(zefPath());
        EXPECT_DOUBLE_EQ(file->endEdit(2000.0), 0.0);
        EXPECT_EQ(readAll(zefPath()), size);
        totals.push_back(file->getTotalEditTime());
    }
    EXPECT_EQ(totals, (std::vector<double>{10.0, 15.0}));
    EXPECT_EQ(file->getMetaInfoChunk()->Time, 15);
}

}  // namespace
}  // namespace veskpaint

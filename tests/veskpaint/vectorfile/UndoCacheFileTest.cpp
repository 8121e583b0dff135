#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PaintVectorFileTestSupport.h"
#include <algorithm>
#include <cstring>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {
namespace {

using test::readAll;
using test::serialized;
using test::writeAll;

std::unique_ptr<UndoCacheChunk> undoRecord(double time, int32_t layer, UndoImageType type = UndoImageType::CanUndo,
                                           int32_t flag = 0) {
    auto record = std::make_unique<UndoCacheChunk>();
    record->setOperationTime(time);
    record->LayerID = layer;
    record->Type = static_cast<int32_t>(type);
    record->Flag = flag;
    const std::string pixels(16, static_cast<char>(layer));
    record->Image = Binary::copyOf(reinterpret_cast<const uint8_t*>(pixels.data()), static_cast<int32_t>(pixels.size()));
    return record;
}

class UndoCacheFileTest : public ::testing::Test, protected test::DrawingFolderFixture {
protected:
    std::string part(const char* name, bool temporary = false) const {
        return tool->getUndoCacheFilePath(folder(), U"art", brelo::String::fromUtf8Text(name), 5, temporary).toUtf8();
    }
    std::unique_ptr<UndoCacheFile> openCache() {
        return std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5);
    }
    // Writes records straight into a part file before the cache opens.
    void writePart(const char* name, const std::vector<double>& times, int32_t layer = 1) {
        std::filesystem::create_directories(editingDirectory());
        std::string bytes;
        for (double time : times) {
            bytes += serialized(*undoRecord(time, layer));
        }
        writeAll(part(name), bytes);
    }
    static std::vector<double> walkTimes(UndoCacheFile& cache) {
        std::vector<double> times;
        cache.moveChunkPositionTop();
        while (cache.getPosition() > 0) {
            times.push_back(cache.getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"walk")->getOperationTime());
            if (cache.isPointingLastChunk()) {
                break;
            }
            cache.forwardPosition();
        }
        return times;
    }
    static const int64_t kRecordSize;
};

const int64_t UndoCacheFileTest::kRecordSize = static_cast<int64_t>(serialized(*undoRecord(1, 1)).size());

TEST_F(UndoCacheFileTest, NewCacheIsEmptyAndHasNoRecord) {
    auto cache = openCache();
    for (const char* name : {"0", "1", "Head"}) {
        EXPECT_TRUE(std::filesystem::exists(part(name))) << name;
    }
    EXPECT_EQ(cache->getPosition(), 0);
    EXPECT_FALSE(cache->isPointingFirstChunk());
    try {
        cache->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false, U"[UCF::backCurrentChunk]");
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x1001002200000000ULL);
        EXPECT_EQ(e.getMessage().toUtf8(), "UndoCacheFile at 0 / 0 bytes. ([UCF::backCurrentChunk])");
    }
    // Destroyed without being told to keep them, the part files go.
    cache.reset();
    for (const char* name : {"0", "1", "Head"}) {
        EXPECT_FALSE(std::filesystem::exists(part(name))) << name;
    }
}

TEST_F(UndoCacheFileTest, AppendsGoToTheLatterFileAndCutTheRedoHistory) {
    auto cache = openCache();
    for (double time : {1.0, 2.0, 3.0}) {
        cache->addUndoCacheChunkDirect(undoRecord(time, 1).get());
    }
    EXPECT_EQ(cache->getLatterFile()->getFileLength(), 3 * kRecordSize);
    EXPECT_EQ(cache->getFormerFile()->getFileLength(), 0);
    EXPECT_EQ(cache->getHeadFile()->getFileLength(), 0);
    EXPECT_EQ(cache->getPosition(), 3 * kRecordSize);
    cache->backPosition();
    cache->backPosition();
    EXPECT_EQ(cache->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"t")->getOperationTime(), 1.0);
    cache->addUndoCacheChunkDirect(undoRecord(9.0, 1).get());
    EXPECT_EQ(walkTimes(*cache), (std::vector<double>{1.0, 9.0}));
    cache->setRemoveFilesOnDestroy(false);
    cache.reset();
    EXPECT_EQ(static_cast<int64_t>(readAll(part("1")).size()), 2 * kRecordSize);
}

TEST_F(UndoCacheFileTest, StepsCrossThePartFiles) {
    writePart("Head", {1, 2});
    writePart("0", {3, 4});
    writePart("1", {5, 6});
    auto cache = openCache();
    EXPECT_EQ(cache->getPosition(), 6 * kRecordSize);
    EXPECT_EQ(walkTimes(*cache), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    std::vector<double> backwards;
    cache->moveChunkPositionLast();
    while (true) {
        backwards.push_back(cache->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"b")->getOperationTime());
        if (cache->isPointingFirstChunk()) {
            break;
        }
        cache->backPosition();
    }
    EXPECT_EQ(backwards, (std::vector<double>{6, 5, 4, 3, 2, 1}));
    cache->backPosition();
    EXPECT_EQ(cache->getPosition(), 0);
}

TEST_F(UndoCacheFileTest, AppendInsideTheHeadEmptiesTheOtherFiles) {
    writePart("Head", {1, 2});
    writePart("0", {3});
    writePart("1", {4});
    auto cache = openCache();
    cache->moveChunkPositionTop();
    cache->addUndoCacheChunkDirect(undoRecord(7, 1).get());
    EXPECT_EQ(cache->getHeadFile()->getFileLength(), kRecordSize);
    EXPECT_EQ(cache->getFormerFile()->getFileLength(), kRecordSize);
    EXPECT_EQ(cache->getLatterFile()->getFileLength(), 0);
    EXPECT_EQ(walkTimes(*cache), (std::vector<double>{1, 7}));
}

TEST_F(UndoCacheFileTest, OversizedFormerFileSendsTheRecordToTheLatterFile) {
    writePart("0", {1, 2, 3});
    writePart("1", {4});
    auto cache = openCache();
    cache->setCompactionThreshold(kRecordSize);
    cache->backPosition();
    cache->backPosition();
    // Inside the former file, which is still above the threshold after the cut.
    cache->addUndoCacheChunkDirect(undoRecord(8, 1).get());
    EXPECT_EQ(cache->getFormerFile()->getFileLength(), 2 * kRecordSize);
    EXPECT_EQ(cache->getLatterFile()->getFileLength(), kRecordSize);
    EXPECT_EQ(walkTimes(*cache), (std::vector<double>{1, 2, 8}));
}

TEST_F(UndoCacheFileTest, TemporaryKindRecordGoesIntoTheFormerFileWhateverItsSize) {
    writePart("0", {1, 2});
    auto cache = openCache();
    cache->setCompactionThreshold(1);
    cache->addUndoCacheChunkDirect(undoRecord(3, 1, UndoImageType::CanUndo, UndoCacheFile::kFlagTemporaryKind).get());
    EXPECT_EQ(cache->getFormerFile()->getFileLength(), 3 * kRecordSize);
    EXPECT_EQ(cache->getLatterFile()->getFileLength(), 0);
    EXPECT_EQ(cache->getPosition(), 3 * kRecordSize);
}

TEST_F(UndoCacheFileTest, AppendOutsideTheFilesIsRefusedAndWritesNothing) {
    auto cache = openCache();
    cache->addUndoCacheChunkDirect(undoRecord(1, 1).get());
    cache->addUndoCacheChunkDirect(undoRecord(2, 1).get());
    VectorFile* latter = cache->getLatterFile();
    latter->setFilePosition(kRecordSize);
    latter->truncateNowPosition();
    try {
        cache->addUndoCacheChunkDirect(undoRecord(3, 1).get());
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000200000000ULL);
    }
    EXPECT_EQ(latter->getFileLength(), kRecordSize);
    EXPECT_EQ(cache->getFormerFile()->getFileLength(), 0);
}

TEST_F(UndoCacheFileTest, BaseFlagFollowsTheNewestRecordOfEachLayer) {
    auto cache = openCache();
    cache->addUndoCacheChunkDirect(undoRecord(1, 4, UndoImageType::NormalFull).get());
    cache->addUndoCacheChunkDirect(undoRecord(2, 5, UndoImageType::CanUndo).get());
    cache->addUndoCacheChunkDirect(undoRecord(3, 4, UndoImageType::CanUndoDifference).get());
    EXPECT_FALSE(cache->isLayerBaseTop(4));
    EXPECT_FALSE(cache->isLayerBaseTop(5));
    EXPECT_FALSE(cache->isLayerBaseTop(9));
    cache->backCurrentChunk();
    EXPECT_TRUE(cache->isLayerBaseTop(4));
    cache->forwardCurrentChunk();
    EXPECT_FALSE(cache->isLayerBaseTop(4));
    cache->moveChunkPositionTop();
    cache->createUpdateIsBaseTop();
    EXPECT_TRUE(cache->isLayerBaseTop(4));
    EXPECT_FALSE(cache->isLayerBaseTop(5));
}

TEST_F(UndoCacheFileTest, OlderVersionsChooseTheFormerFileByMajority) {
    struct Case {
        const char* name;
        std::vector<double> zero;
        std::vector<double> one;
        bool zeroOlder;
        bool formerIsZero;
    };
    const std::vector<Case> cases = {
        {"all say zero", {1, 2}, {3, 4}, true, true},
        {"all say one", {3, 4}, {1, 2}, false, false},
        {"times outvoted", {1, 2}, {3, 4}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = [this](const char* name) {
            return tool->getUndoCacheFilePath(folder(), U"art", brelo::String::fromUtf8Text(name), 4, false).toUtf8();
        };
        std::filesystem::create_directories(editingDirectory());
        auto write = [&](const char* name, const std::vector<double>& times) {
            std::string bytes;
            for (double time : times) {
                bytes += serialized(*undoRecord(time, 1));
            }
            writeAll(path(name), bytes);
        };
        write("0", c.zero);
        write("1", c.one);
        const auto now = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(path("0"), now - std::chrono::hours(c.zeroOlder ? 2 : 1));
        std::filesystem::last_write_time(path("1"), now - std::chrono::hours(c.zeroOlder ? 1 : 2));
        UndoCacheFile cache(tool.get(), folder(), U"art", nullptr, 4);
        EXPECT_EQ(cache.getFormerIsZero(), c.formerIsZero);
    }
}

TEST_F(UndoCacheFileTest, InterruptedSwapIsCompletedOnOpening) {
    writePart("0", {1});
    writePart("1", {2, 3});
    writePart("Head", {0.5}, 7);
    std::filesystem::rename(part("Head"), part("Head", true));
    writeAll(part("Head") + ".gb", "old head");
    const std::string oldOne = readAll(part("1"));
    const std::string newHead = readAll(part("Head", true));
    UndoCacheFile::recoverInterruptedCompaction(tool.get(), folder(), 0, U"art", 5);
    EXPECT_EQ(readAll(part("Head")), newHead);
    EXPECT_EQ(readAll(part("0")), oldOne);
    EXPECT_TRUE(std::filesystem::exists(part("1")));
    EXPECT_EQ(readAll(part("1")), "");
    EXPECT_FALSE(std::filesystem::exists(part("Head") + ".gb"));
    EXPECT_FALSE(std::filesystem::exists(part("Head", true)));
    EXPECT_TRUE(UndoCacheFile::existsUndoCacheFiles(tool.get(), folder(), 0, U"art", 5));
}

TEST_F(UndoCacheFileTest, RemovesAndMovesThePartFilesOfAnArtwork) {
    writePart("0", {1});
    writePart("1", {2});
    writePart("Head", {0.5});
    brelo::String error;
    EXPECT_TRUE(UndoCacheFile::moveUndoCacheFiles(tool.get(), 0, folder(), U"art", folder(), U"moved", &error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(UndoCacheFile::existsUndoCacheFiles(tool.get(), folder(), 0, U"art", 5));
    EXPECT_TRUE(UndoCacheFile::existsUndoCacheFiles(tool.get(), folder(), 0, U"moved", 5));
    EXPECT_TRUE(UndoCacheFile::removeUndoCacheFiles(tool.get(), folder(), 0, U"moved", &error));
    EXPECT_FALSE(UndoCacheFile::existsUndoCacheFiles(tool.get(), folder(), 0, U"moved", 5));
    EXPECT_FALSE(UndoCacheFile::removeUndoCacheFiles(tool.get(), folder(), 0, U"", &error));
    EXPECT_EQ(error.toUtf8(), "Brelo_Error_General_Invalid_Parameter");
}

// Writes records with their pixels straight into a part file before the cache opens.
void writeRecords(const std::string& path, std::vector<std::pair<std::unique_ptr<UndoCacheChunk>, std::vector<uint32_t>>>& records) {
    VectorFile file(brelo::String::fromUtf8Text(path), false);
    for (auto& [record, pixels] : records) {
        brelo::ByteArrayInputStream stream(reinterpret_cast<const uint8_t*>(pixels.data()), static_cast<int32_t>(pixels.size() * 4));
        file.addUndoCacheChunkDirect(record.get(), stream);
    }
}

std::unique_ptr<UndoCacheChunk> imageRecord(double time, int32_t layer, UndoImageType type, int32_t width, int32_t height,
                                            float x = 0, float y = 0) {
    auto record = undoRecord(time, layer, type);
    record->Image = Binary();
    record->ImageWidth = width;
    record->ImageHeight = height;
    record->BoundingBoxX = x;
    record->BoundingBoxY = y;
    // Pixels handed over as a stream are stored run-length coded.
    record->Format = static_cast<int32_t>(brelo::ImageFormat::RleTransparent);
    return record;
}

// Compaction folds a full image, two pasted patches and a mirror into one full image that
// equals replaying those records on the CPU; the latter file becomes part "0".
TEST_F(UndoCacheFileTest, CompactionEqualsReplayingTheRecords) {
    constexpr int32_t kSide = 4;
    std::vector<uint32_t> full(kSide * kSide);
    for (size_t i = 0; i < full.size(); ++i) {
        full[i] = 0xff000000u | static_cast<uint32_t>(i * 0x010203);
    }
    const std::vector<uint32_t> patchA(4, 0xff0000ffu);
    const std::vector<uint32_t> patchB = {0xff00ff00u, 0xff00ff01u, 0xff00ff02u, 0xff00ff03u};
    // The replay: rows are stored from the bottom, and a patch's place counts from the bottom.
    std::vector<uint32_t> expected = full;
    auto paste = [&expected](const std::vector<uint32_t>& patch, int32_t x, int32_t y) {
        for (int32_t row = 0; row < 2; ++row) {
            for (int32_t column = 0; column < 2; ++column) {
                expected[static_cast<size_t>((y + row) * kSide + x + column)] = patch[static_cast<size_t>(row * 2 + column)];
            }
        }
    };
    paste(patchA, 0, 0);
    paste(patchB, 2, 1);
    for (int32_t row = 0; row < kSide; ++row) {
        std::reverse(expected.begin() + row * kSide, expected.begin() + (row + 1) * kSide);
    }
    std::filesystem::create_directories(editingDirectory());
    std::vector<std::pair<std::unique_ptr<UndoCacheChunk>, std::vector<uint32_t>>> former;
    former.emplace_back(imageRecord(1, 1, UndoImageType::NormalFull, kSide, kSide), full);
    former.emplace_back(imageRecord(2, 2, UndoImageType::NormalFull, kSide, kSide), full);
    former.emplace_back(imageRecord(3, 1, UndoImageType::Normal, 2, 2, 0, 0), patchA);
    former.emplace_back(imageRecord(4, 1, UndoImageType::CanUndo, 2, 2, 2, 1), patchB);
    former.emplace_back(imageRecord(5, 1, UndoImageType::InvertHorizontal, 0, 0), std::vector<uint32_t>());
    // Shares the latter file's first undo time: copied unchanged behind the base records.
    former.emplace_back(imageRecord(9, 3, UndoImageType::Normal, 2, 2), patchA);
    writeRecords(part("0"), former);
    std::vector<std::pair<std::unique_ptr<UndoCacheChunk>, std::vector<uint32_t>>> latter;
    latter.emplace_back(imageRecord(9, 1, UndoImageType::CanUndo, 2, 2), patchB);
    latter.emplace_back(imageRecord(10, 1, UndoImageType::Normal, 2, 2), patchA);
    writeRecords(part("1"), latter);
    const std::string oldLatter = readAll(part("1"));

    auto cache = openCache();
    {
        brelo::LockScope lock = cache->lockUndoRedo();
        cache->compact();
    }
    EXPECT_EQ(readAll(part("0")), oldLatter);
    EXPECT_EQ(readAll(part("1")), "");
    EXPECT_EQ(cache->getPosition(), cache->getTotalLength());
    std::vector<std::pair<int32_t, double>> heads;
    std::vector<uint32_t> layerOne;
    cache->moveChunkPositionTop();
    for (int i = 0; i < 3; ++i) {
        const UndoCacheChunk* record = cache->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"head");
        heads.emplace_back(record->LayerID, record->getOperationTime());
        if (record->LayerID == 1) {
            EXPECT_EQ(record->Type, static_cast<int32_t>(UndoImageType::NormalFull));
            brelo::ByteArrayOutputStream out;
            bool reversed = false;
            bool empty = false;
            cache->getCurrentChunkImageDirect(&out, &reversed, &empty, U"pixels");
            layerOne.resize(static_cast<size_t>(out.getLength() / 4));
            std::memcpy(layerOne.data(), out.getBuffer(), static_cast<size_t>(out.getLength()));
        }
        cache->forwardPosition();
    }
    // Layers in the order of their last change, then the kept record.
    EXPECT_EQ(heads, (std::vector<std::pair<int32_t, double>>{{2, 2}, {1, 5}, {3, 9}}));
    EXPECT_EQ(layerOne, expected);
}

TEST_F(UndoCacheFileTest, AppendPastTheThresholdCompactsAtOnce) {
    auto cache = openCache();
    cache->setCompactionThreshold(kRecordSize);
    cache->addUndoCacheChunkDirect(undoRecord(1, 1, UndoImageType::NormalFull).get());
    cache->addUndoCacheChunkDirect(undoRecord(2, 1, UndoImageType::CanUndo).get());
    // The latter file passed the threshold: its records are now part "0" and part "1" is new.
    EXPECT_EQ(cache->getLatterFile()->getFileLength(), 0);
    EXPECT_EQ(cache->getFormerFile()->getFileLength(), 2 * kRecordSize);
    EXPECT_EQ(walkTimes(*cache), (std::vector<double>{1, 2}));
}

}  // namespace
}  // namespace veskpaint

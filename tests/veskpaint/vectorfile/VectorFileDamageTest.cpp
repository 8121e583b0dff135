#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "brelo/engine/Exception.h"
#include "VectorFileTestSupport.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/vectorfile/VectorFile.h"

namespace veskpaint {
namespace {

using test::endEdit;
using test::readAll;
using test::record;
using test::serialized;
using test::writeAll;

constexpr int32_t kEndEditId = 0x01000300;

class VectorFileDamageTest : public ::testing::Test, protected test::TemporaryFileFixture {};

// Small files and broken tails: the damage check, the cut with the default hooks and the
// forward search from offset 0.
TEST_F(VectorFileDamageTest, SmallFilesAndBrokenTails) {
    const std::string one = serialized(*endEdit(1));
    const std::string two = serialized(*endEdit(2));
    struct Case {
        const char* name;
        std::string bytes;
        bool damaged;
        size_t lengthAfterCut;
        bool found;
    };
    const std::vector<Case> cases = {
        {"empty", "", false, 0, false},
        {"one byte", "x", true, 0, false},
        {"eleven bytes", std::string(11, '\1'), true, 0, false},
        {"intact", one + two, false, one.size() + two.size(), true},
        {"last chunk lost its final bytes", one + two.substr(0, two.size() - 3), true, one.size(), true},
        {"last chunk lost its trailer", one + two.substr(0, two.size() - 4), true, one.size(), true},
        {"garbage behind the last chunk", one + two + "garbage", true, one.size() + two.size(), true},
        {"sub-chunk id at the end", one + record(0x01000301, "abcd"), true, one.size(), true},
        {"list record at the end", one + record(0x03001200, ""), true, one.size(), true},
        {"zero id at the end", one + record(0, "ab"), true, one.size(), true},
        {"trailer pointing before the file", one + std::string("\xff\xff\xf0\x00", 4), true, one.size(), true},
        {"only sub-chunks", record(0x01000301, "abcd") + record(0x02000101, ""), true, 0, false},
        {"unknown id first, intact end-of-edit second", record(0x7f000000, "zz") + one, false,
         one.size() + 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t bufferSize : {0, 16, 4096}) {
            SCOPED_TRACE(bufferSize);
            writeAll(path, c.bytes);
            VectorFile file(this->file(), false);
            const int64_t end = file.getFilePosition();
            EXPECT_EQ(file.checkLastChunkDamaged(), c.damaged);
            EXPECT_EQ(file.isLastChunkDamagedFlag(), c.damaged);
            EXPECT_EQ(file.getFilePosition(), end);

            file.setFilePosition(0);
            EXPECT_EQ(file.searchNextReadableChunk(bufferSize), c.found);
            if (!c.found) {
                EXPECT_EQ(file.getFilePosition(), 0);
            }

            file.truncateLastDamagedChunk(bufferSize, false, true, nullptr);
            EXPECT_EQ(readAll(path).size(), c.lengthAfterCut);
            EXPECT_EQ(file.getFilePosition(), static_cast<int64_t>(c.lengthAfterCut));
            EXPECT_FALSE(file.isLastChunkDamaged());
        }
    }
}

TEST_F(VectorFileDamageTest, IntactFileIsNotCutAndTheLogSaysWhy) {
    writeAll(path, serialized(*endEdit(1)) + serialized(*endEdit(2)));
    VectorFile file(this->file(), false);
    file.truncateLastDamagedChunk(0, true, true, nullptr);
    const std::string log = file.getHistoryLog().toUtf8();
    EXPECT_NE(log.find("[VectorFile::veskpaint::VectorFile::truncateLastDamagedChunk] Found normality chunk at 28 byte "
                       "ID:01000300 Size:16 byte.\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Truncate at "), std::string::npos);
}

TEST_F(VectorFileDamageTest, ScanFromAPositionBelowEightEmptiesTheFile) {
    writeAll(path, serialized(*endEdit(1)) + serialized(*endEdit(2)));
    VectorFile file(this->file(), false);
    file.setFilePosition(5);
    file.truncateLastDamagedChunk(0, false, false, nullptr);
    EXPECT_TRUE(file.isEmpty());
}

TEST_F(VectorFileDamageTest, ForwardSearchFromAChunkHeadStopsAtItsEnd) {
    const std::string one = serialized(*endEdit(1));
    writeAll(path, one + "junk" + one + serialized(*endEdit(3)));
    VectorFile file(this->file(), false);
    file.setFilePosition(static_cast<int64_t>(one.size()));
    ASSERT_TRUE(file.searchNextReadableChunk(0));
    EXPECT_EQ(file.getFilePosition(), static_cast<int64_t>(2 * one.size() + 4));
}

// Records that this build cannot read are stepped over one at a time, so the readable
// record right behind one is still found.
TEST_F(VectorFileDamageTest, ForwardSearchFindsTheChunkRightBehindAnUnreadableOne) {
    const std::string stroke = record(0x02000300, "stroke");
    const std::string two = serialized(*endEdit(2));
    writeAll(path, "xx" + stroke + two);
    VectorFile file(this->file(), false);
    file.setFilePosition(0);
    ASSERT_TRUE(file.searchNextReadableChunk(0));
    EXPECT_EQ(file.getFilePosition(), static_cast<int64_t>(2 + stroke.size() + two.size()));
}

// Hooks that decide by the chunk's end: 'k' keep, 't' may be truncated, 'm' must be truncated.
class HookedFile : public VectorFile {
public:
    using VectorFile::VectorFile;
    bool canKeepFormerChunks(bool, int32_t, int32_t, int64_t end) override { return decisions[end] == 'k'; }
    bool isLatterChunksNeedTruncated(bool, int32_t, int64_t end, int32_t*) override { return decisions[end] == 'm'; }
    std::map<int64_t, char> decisions;
};

TEST_F(VectorFileDamageTest, HooksDecideWhereTheCutLands) {
    struct Case {
        const char* name;
        std::string plan;  // one letter per chunk, first to last
        size_t keptChunks;
        std::vector<double> handedBack;  // total times, in the order handed back
    };
    const std::vector<Case> cases = {
        {"last two may go, third stays: nothing is cut", "kktt", 4, {}},
        {"last may go, one before must go", "kkmt", 2, {4.0, 3.0}},
        {"may-go run before a must-go: cut behind the run", "ktmt", 2, {4.0, 3.0}},
        {"nothing may stay: copies held for may-go chunks are dropped", "ttmt", 0, {4.0, 3.0}},
    };
    const int64_t size = static_cast<int64_t>(serialized(*endEdit(1)).size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (size_t i = 0; i < c.plan.size(); ++i) {
            bytes += serialized(*endEdit(static_cast<double>(i + 1)));
        }
        writeAll(path, bytes);
        HookedFile file(this->file(), false);
        for (size_t i = 0; i < c.plan.size(); ++i) {
            file.decisions[static_cast<int64_t>(i + 1) * size] = c.plan[i];
        }
        std::vector<std::unique_ptr<Chunk>> truncated;
        file.truncateLastDamagedChunk(64, false, true, &truncated);
        EXPECT_EQ(readAll(path), bytes.substr(0, c.keptChunks * static_cast<size_t>(size)));
        std::vector<double> times;
        for (const std::unique_ptr<Chunk>& chunk : truncated) {
            times.push_back(dynamic_cast<EndEditChunk&>(*chunk).TotalTime);
        }
        EXPECT_EQ(times, c.handedBack);
    }
}

// A file written by the container: end-of-edit and canvas records of two sizes.
std::vector<std::unique_ptr<Chunk>> sampleChunks(int count) {
    std::vector<std::unique_ptr<Chunk>> chunks;
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 1) {
            chunks.push_back(std::make_unique<AddCanvasChunk>(i * 1.5, 100 + i, 200 + i, brelo::String(U"art"), ArtType::Illustration));
        } else {
            chunks.push_back(endEdit(i));
        }
    }
    return chunks;
}

std::vector<int64_t> writeSample(const brelo::String& path, int count) {
    VectorFile file(path, false);
    file.clearAll();
    std::vector<int64_t> ends;
    for (const std::unique_ptr<Chunk>& chunk : sampleChunks(count)) {
        file.addChunk(chunk.get(), true);
        ends.push_back(file.getFilePosition());
    }
    return ends;
}

TEST_F(VectorFileDamageTest, CutAtEveryOffsetOfTheLastThreeChunks) {
    const std::vector<int64_t> ends = writeSample(file(), 8);
    const std::string whole = readAll(path);
    const int64_t from = ends[ends.size() - 4];
    for (int64_t cut = from; cut <= static_cast<int64_t>(whole.size()); ++cut) {
        SCOPED_TRACE(cut);
        const bool boundary = std::find(ends.begin(), ends.end(), cut) != ends.end();
        const int64_t expected = *std::prev(std::upper_bound(ends.begin(), ends.end(), cut));
        for (int32_t bufferSize : {0, 40}) {
            writeAll(path, whole.substr(0, static_cast<size_t>(cut)));
            VectorFile file(this->file(), false);
            EXPECT_EQ(file.isLastChunkDamaged(), !boundary);
            file.truncateLastDamagedChunk(bufferSize, true, true, nullptr);
            EXPECT_EQ(file.getFileLength(), expected);
            EXPECT_EQ(readAll(path), whole.substr(0, static_cast<size_t>(expected)));
        }
    }
}

// Every chunk that ends in ends and lies wholly behind from is found, in order, by
// repeated forward searches starting at from.
void expectForwardSearchFindsAll(VectorFile& file, int64_t from, const std::vector<int64_t>& intactEnds) {
    file.setFilePosition(from);
    std::set<int64_t> found;
    for (int guard = 0; guard < 100 && file.searchNextReadableChunk(32); ++guard) {
        found.insert(file.getFilePosition());
    }
    for (int64_t end : intactEnds) {
        EXPECT_TRUE(found.count(end)) << "missed the chunk ending at " << end;
    }
}

TEST_F(VectorFileDamageTest, SingleBitFlipsAreCutOnlyAtOrBehindTheDamage) {
    const int kChunks = 10;
    const std::vector<int64_t> ends = writeSample(file(), kChunks);
    const std::string whole = readAll(path);
    std::mt19937 random(20261217);
    std::uniform_int_distribution<size_t> offsetOf(0, whole.size() - 1);
    std::uniform_int_distribution<int> bitOf(0, 7);
    for (int run = 0; run < 10000; ++run) {
        const size_t offset = offsetOf(random);
        const int bit = bitOf(random);
        std::string bytes = whole;
        bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << bit));
        writeAll(path, bytes);
        // The damaged chunk starts where the last chunk ending at or before the flip ends.
        const auto after = std::upper_bound(ends.begin(), ends.end(), static_cast<int64_t>(offset));
        const int64_t damagedHead = after == ends.begin() ? 0 : *std::prev(after);
        VectorFile file(this->file(), false);
        file.checkLastChunkDamaged();
        file.truncateLastDamagedChunk(run % 2 == 0 ? 0 : 64, true, true, nullptr);
        const int64_t length = file.getFileLength();
        ASSERT_LE(length, static_cast<int64_t>(whole.size())) << "offset " << offset << " bit " << bit;
        ASSERT_GE(length, damagedHead) << "offset " << offset << " bit " << bit;
        ASSERT_EQ(readAll(path), bytes.substr(0, static_cast<size_t>(length)));
        if (run % 50 == 0) {
            // Only the chunks that are still in the file after the cut can be found.
            std::vector<int64_t> later(after, ends.end());
            later.erase(std::remove_if(later.begin(), later.end(), [&](int64_t end) { return end > length || end == *after; }),
                        later.end());
            expectForwardSearchFindsAll(file, damagedHead, later);
        }
    }
}

TEST_F(VectorFileDamageTest, ForwardSearchStepsOverDamageToEveryLaterChunk) {
    const std::vector<int64_t> ends = writeSample(file(), 6);
    std::string bytes = readAll(path);
    // Garble the middle of the second chunk's header and its trailer.
    for (int64_t at : {ends[0] + 2, ends[1] - 2}) {
        bytes[static_cast<size_t>(at)] = '\x55';
    }
    writeAll(path, bytes);
    VectorFile file(this->file(), false);
    expectForwardSearchFindsAll(file, ends[0], std::vector<int64_t>(ends.begin() + 2, ends.end()));
}

}  // namespace
}  // namespace veskpaint

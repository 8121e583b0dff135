#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileUtil.h"
#include "ChunkTestSupport.h"
#include "tests/support/ProcessKillSupport.h"
#include "veskpaint/chunk/BinarySubChunk.h"
#include "veskpaint/chunk/ChunkFile.h"
#include "veskpaint/chunk/FloatSubChunk.h"

namespace veskpaint {
namespace {

using test::toHex;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string bytesOf(const Chunk& record, const std::string& tag) {
    const std::vector<uint8_t> bytes = test::serialized(record);
    return tag + std::string(bytes.begin(), bytes.end());
}

class ThrowingChunk : public FloatSubChunk {
public:
    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ThrowingChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream&) const override {
        throw brelo::Exception(0x0001000100000000ULL, U"refused");
    }
};

class ChunkFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/chunkfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = folder + "/state/metrics.dat";
        temporaryPath = path + ".tmp";
    }
    void TearDown() override { brelo::FileUtil::removeItem(brelo::String::fromUtf8Text(folder)); }

    std::unique_ptr<ChunkFile> makeFile(const char* tag) {
        return std::make_unique<ChunkFile>(std::make_unique<FloatSubChunk>(), brelo::File(brelo::String::fromUtf8Text(path)),
                                           brelo::File(brelo::String::fromUtf8Text(temporaryPath)), brelo::String(tag));
    }

    static FloatSubChunk valued(float value) {
        FloatSubChunk record;
        record.Value = value;
        return record;
    }

    std::string folder;
    std::string path;
    std::string temporaryPath;
};

TEST_F(ChunkFileTest, SaveLoadAndRemove) {
    auto chunkFile = makeFile("KWBIM");
    EXPECT_EQ(chunkFile->load(), nullptr);
    EXPECT_TRUE(chunkFile->remove());

    const FloatSubChunk record = valued(2.5f);
    ASSERT_TRUE(chunkFile->save(&record, false));
    EXPECT_EQ(readAll(path), bytesOf(record, "KWBIM"));
    EXPECT_FALSE(brelo::FileUtil::exists(brelo::String::fromUtf8Text(temporaryPath)));
    auto loaded = chunkFile->load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<FloatSubChunk&>(*loaded).Value, 2.5f);

    auto untagged = makeFile("");
    ASSERT_TRUE(untagged->save(&record, false));
    EXPECT_EQ(toHex(reinterpret_cast<const uint8_t*>(readAll(path).data()), 4), "30 00 0e 05");

    EXPECT_TRUE(chunkFile->remove());
    EXPECT_FALSE(brelo::FileUtil::exists(brelo::String::fromUtf8Text(path)));
}

TEST_F(ChunkFileTest, UnreadableFilesFallBackToTheTemporaryFile) {
    auto chunkFile = makeFile("KWBIM");
    const FloatSubChunk record = valued(1.0f);
    ASSERT_TRUE(chunkFile->save(&record, false));
    writeAll(temporaryPath, bytesOf(valued(7.0f), "KWBIM"));

    const std::string good = readAll(path);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"wrong tag", "KWBIX" + good.substr(5)},
        {"short tag", "KW"},
        {"truncated", good.substr(0, good.size() - 6)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.bytes);
        auto loaded = chunkFile->load();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(static_cast<FloatSubChunk&>(*loaded).Value, 7.0f);
    }

    // Another record class in both files: nothing.
    BinarySubChunk other;
    writeAll(path, bytesOf(other, "KWBIM"));
    writeAll(temporaryPath, bytesOf(other, "KWBIM"));
    EXPECT_EQ(chunkFile->load(), nullptr);
}

TEST_F(ChunkFileTest, FailedSaveKeepsTheFile) {
    auto chunkFile = makeFile("");
    const FloatSubChunk record = valued(3.0f);
    ASSERT_TRUE(chunkFile->save(&record, false));
    const std::string before = readAll(path);
    ThrowingChunk refused;
    EXPECT_FALSE(chunkFile->save(&refused, true));
    EXPECT_THROW(chunkFile->save(&refused, false), brelo::Exception);
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(brelo::FileUtil::exists(brelo::String::fromUtf8Text(temporaryPath)));
}

// A saving process killed at any moment leaves the old or the new record loadable, also
// when a previous save was cut off between removing the file and moving the new one in.
TEST_F(ChunkFileTest, SurvivesAKillDuringSave) {
    BinarySubChunk first;
    first.Value = Binary::copyOf(reinterpret_cast<const uint8_t*>(std::string(24 * 1024, 'a').data()), 24 * 1024);
    BinarySubChunk second;
    second.Value = Binary::copyOf(reinterpret_cast<const uint8_t*>(std::string(40 * 1024, 'b').data()), 40 * 1024);
    const std::string firstBytes = bytesOf(first, "");
    const std::string secondBytes = bytesOf(second, "");
    auto prototype = [] { return std::make_unique<BinarySubChunk>(); };
    const brelo::File file(brelo::String::fromUtf8Text(path));
    const brelo::File temporary(brelo::String::fromUtf8Text(temporaryPath));
    ASSERT_TRUE(ChunkFile(prototype(), file, temporary).save(&first, false));

    std::mt19937 random(20261217);
    constexpr int kRuns = 200;
    int killedDuringWork = 0;
    for (int run = 0; run < kRuns; ++run) {
        // A random moment within the first few saves.
        const bool killed = brelo::test::killChildWhileWorking(
            [&](auto markReady) {
                ChunkFile saver(prototype(), file, temporary);
                markReady();
                for (;;) {
                    saver.save(&second, true);
                    saver.save(&first, true);
                }
            },
            random() % 3000);
        killedDuringWork += killed ? 1 : 0;

        auto loaded = ChunkFile(prototype(), file, temporary).load();
        ASSERT_NE(loaded, nullptr) << "run " << run;
        const std::string loadedBytes = bytesOf(*loaded, "");
        ASSERT_TRUE(loadedBytes == firstBytes || loadedBytes == secondBytes) << "run " << run;
    }
    EXPECT_EQ(killedDuringWork, kRuns);
}

}  // namespace
}  // namespace veskpaint

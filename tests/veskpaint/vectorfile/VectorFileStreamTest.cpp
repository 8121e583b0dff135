#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>

#include "brelo/engine/Exception.h"
#include "veskpaint/vectorfile/VectorFileStream.h"

namespace veskpaint {
namespace {

class VectorFileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = "/tmp/vfs-test-" + std::to_string(getpid()) + ".bin";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << std::string(300, 'x');
    }
    void TearDown() override { std::remove(path.c_str()); }

    // The history without the thread and time prefix of each line.
    static std::vector<std::string> messages(VectorFileStream& stream) {
        const std::string text = stream.getOperationHistory().toUtf8();
        std::vector<std::string> lines;
        static const std::regex line(R"(\[\((?:FG|BG)-\d+\)time: \d+\.\d{6}\] (.*))");
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            EXPECT_NE(end, std::string::npos) << "every entry ends in a line feed";
            std::smatch match;
            const std::string one = text.substr(start, end - start);
            EXPECT_TRUE(std::regex_match(one, match, line)) << one;
            lines.push_back(match.size() > 1 ? match[1].str() : one);
            start = end + 1;
        }
        return lines;
    }

    brelo::String file() const { return brelo::String::fromUtf8Text(path); }
    std::string path;
};

TEST_F(VectorFileStreamTest, WithoutCapacityNothingIsKept) {
    VectorFileStream stream(file(), 0);
    uint8_t buffer[8];
    stream.seek(0);
    stream.read(buffer, 0, 8);
    stream.setLength(10);
    EXPECT_TRUE(stream.getOperationHistory().empty());
}

TEST_F(VectorFileStreamTest, EntriesRecordWhatEachOperationDid) {
    VectorFileStream stream(file(), 20);
    uint8_t buffer[8];
    stream.seek(100);
    stream.read(buffer, 0, 8);
    stream.seek(297);
    stream.read(buffer, 0, 8);
    stream.readAndInfo(buffer, 0, 8, [] { return brelo::String(U"tail"); });
    stream.seekAndInfo(200, [] { return brelo::String(U"tail"); });
    stream.seekAndInfo(100, {});
    stream.skip(-5);
    stream.setLength(300);
    stream.setLength(50);
    stream.writeAndInfo(buffer, 0, 4, [] { return brelo::String(U"append"); });
    const std::vector<std::string> expected = {
        "seek 300 -> 100",
        "read [100, 108)",
        "seek 108 -> 297",
        "read [297, 300) (req: 8)",
        "read failed by EOF (req: 8) info: tail",
        "seek 300 -> 200 info: tail",
        "seek 200 -> 100 info: null",
        "skip [100, 95)",
        "setLength 300 -> 300",
        "setLength 300 -> 50",
        "seek 100 -> 50",
        "write [50, 54) info: append",
    };
    EXPECT_EQ(messages(stream), expected);
}

// The base repositions and reads single bytes through the overridden operations, so
// those appear as entries of their own.
TEST_F(VectorFileStreamTest, BaseOperationsThatReuseOverridesAreRecordedAsThem) {
    VectorFileStream stream(file(), 20);
    const uint8_t bytes[2] = {1, 2};
    stream.seek(10);
    stream.write(bytes, 0, 2, true);
    stream.seek(300);
    EXPECT_EQ(stream.read(), -1);
    EXPECT_EQ(messages(stream), (std::vector<std::string>{"seek 300 -> 10", "seek 10 -> 10", "write [10, 12)", "seek 12 -> 300",
                                                          "read failed by EOF (req: 1)"}));
}

TEST_F(VectorFileStreamTest, OnlyTheNewestEntriesStay) {
    VectorFileStream stream(file(), 3);
    for (int i = 1; i <= 5; ++i) {
        stream.seek(i);
    }
    EXPECT_EQ(messages(stream), (std::vector<std::string>{"seek 2 -> 3", "seek 3 -> 4", "seek 4 -> 5"}));
}

TEST_F(VectorFileStreamTest, AFailedReadLeavesNoEntry) {
    VectorFileStream stream(file(), 5);
    stream.close();
    uint8_t buffer[4];
    EXPECT_THROW(stream.read(buffer, 0, 4), brelo::Exception);
    EXPECT_TRUE(stream.getOperationHistory().empty());
}

}  // namespace
}  // namespace veskpaint

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "brelo/image/ResizeImageToSmallOutputStream.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using Row = std::vector<uint8_t>;

// Writes the source through the stream in pieces of pieceBytes and returns the bytes passed on.
Row shrinkThroughStream(const Row& source, int32_t sw, int32_t sh, int32_t tw, int32_t th, int32_t pieceBytes) {
    auto collected = std::make_unique<ByteArrayOutputStream>();
    ByteArrayOutputStream* sink = collected.get();
    Row result;
    {
        ResizeImageToSmallOutputStream stream(std::move(collected), sw, sh, tw, th);
        for (size_t done = 0; done < source.size(); done += static_cast<size_t>(pieceBytes)) {
            const auto length = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(pieceBytes), source.size() - done));
            stream.write(source.data(), static_cast<int32_t>(done), length);
        }
        result = test::streamBytes(*sink);
    }
    return result;
}

TEST(ResizeImageToSmallOutputStreamTest, AveragesAreasRowByRow) {
    Row source;
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            source.insert(source.end(), {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 20), 0,
                                         static_cast<uint8_t>(x == 0 ? 0 : 255)});
        }
    }
    const Row out = shrinkThroughStream(source, 4, 4, 2, 2, 64);
    ASSERT_EQ(out.size(), 16u);
    // Pixel (0, 0): columns 0..1 of rows 0..1; pixel (1, 0): column 2 of rows 0..1.
    EXPECT_EQ(Row(out.begin(), out.begin() + 8), (Row{5, 10, 0, 127, 20, 10, 0, 255}));
    EXPECT_EQ(shrinkThroughStream(source, 4, 4, 2, 2, 1), out);
    EXPECT_EQ(shrinkThroughStream(source, 4, 4, 2, 2, 7), out);

    // 6 × 6 to 2 × 3: a row leaves after every second source row.
    Row tall(6 * 6 * 4, 0);
    for (size_t i = 0; i < tall.size(); i += 4) {
        tall[i] = static_cast<uint8_t>(i / 24 * 10);
    }
    const Row tallOut = shrinkThroughStream(tall, 6, 6, 2, 3, 24);
    ASSERT_EQ(tallOut.size(), 24u);
    EXPECT_EQ(tallOut[0], 5);
    EXPECT_EQ(tallOut[8], 25);
    EXPECT_EQ(tallOut[16], 45);
}

TEST(SwapFilePathInfoTest, PathsComparisonAndDirectory) {
    test::TemporaryFolder folder;
    const File directory(String(folder.file(".swap").c_str()));
    const SwapFilePathInfo info(directory, String(U"texture"), String(U".dat"));
    EXPECT_EQ(info.getSwapFilePath(12), directory.getChild(String(U"texture12.dat")).toString());
    EXPECT_EQ(info.getSwapFilePath(-3), directory.getChild(String(U"texture-3.dat")).toString());
    EXPECT_FALSE(info != SwapFilePathInfo(directory, String(U"texture"), String(U".dat")));
    EXPECT_TRUE(info != SwapFilePathInfo(directory, String(U"texture"), String(U".bin")));
    EXPECT_TRUE(info != SwapFilePathInfo(File(String(folder.file("other").c_str())), String(U"texture"),
                                         String(U".dat")));

    info.removeDirectory();
    info.createDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(folder.file(".swap")));
    info.createDirectory();
    info.removeDirectory();
    EXPECT_FALSE(std::filesystem::exists(folder.file(".swap")));
}

}  // namespace
}  // namespace brelo

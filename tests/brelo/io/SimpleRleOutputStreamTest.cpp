#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/RleInputStream.h"
#include "brelo/io/RleOutputStream.h"
#include "brelo/io/SimpleRleOutputStream.h"

using namespace brelo;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kAlphaMask = static_cast<int32_t>(0xFF000000u);

class SimpleRleOutputStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "brelo-rle-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string pathOf(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

Bytes pixelBytes(const std::vector<uint32_t>& pixels) {
    Bytes bytes;
    for (uint32_t p : pixels) {
        for (int b = 0; b < 4; ++b) {
            bytes.push_back(static_cast<uint8_t>(p >> (8 * b)));
        }
    }
    return bytes;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(SimpleRleOutputStreamTest, OnlyTransparentPixelsCreateNoFile) {
    const std::string path = pathOf("empty.rle");
    SimpleRleOutputStream out(String::fromUtf8Text(path), 2, 3, 0, kAlphaMask);
    const Bytes pixels = pixelBytes({0x00FFFFFF, 0, 0x00123456});
    out.write(pixels.data(), 0, static_cast<int32_t>(pixels.size()));
    out.write(pixels.data(), 4, 8);
    out.close();
    EXPECT_TRUE(out.getIsAllTransparent());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SimpleRleOutputStreamTest, RefusesPartsOfPixels) {
    SimpleRleOutputStream out(String::fromUtf8Text(pathOf("odd.rle")), 1, 1, 0, kAlphaMask);
    const Bytes bytes(6, 0xFF);
    try {
        out.write(bytes.data(), 0, 6);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000100000000ULL);
        EXPECT_EQ(e.getMessage(), String("Invalid len."));
    }
    EXPECT_THROW(out.write(0xFF), Exception);
}

TEST_F(SimpleRleOutputStreamTest, WritesTheHeaderAndTheWholeEncodingOnceAPixelShows) {
    const std::string path = pathOf("layer.rle");
    std::vector<uint32_t> all(70000, 0);
    all.push_back(0xFF0000FFu);
    all.insert(all.end(), 10, 0x00FFFFFFu);
    all.push_back(0x80FF8000u);
    const Bytes bytes = pixelBytes(all);
    {
        SimpleRleOutputStream out(String::fromUtf8Text(path), 640, -480, 0, kAlphaMask);
        // A first write of transparent pixels only, then the rest in two pieces.
        out.write(bytes.data(), 0, 4 * 60000);
        EXPECT_FALSE(std::filesystem::exists(path));
        out.write(bytes.data(), 4 * 60000, 4 * 10004);
        EXPECT_FALSE(out.getIsAllTransparent());
        out.write(bytes.data(), 4 * 70004, static_cast<int32_t>(bytes.size()) - 4 * 70004);
        out.close();
    }
    ByteArrayOutputStream expected;
    {
        const Bytes header{0, 0, 2, 0x80, 0xFF, 0xFF, 0xFE, 0x20};
        expected.write(header.data(), 0, 8);
        RleOutputStream encoder(&expected, true, 0, kAlphaMask, false);
        encoder.write(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
        encoder.close();
    }
    EXPECT_EQ(readFile(path), Bytes(expected.getBuffer(), expected.getBuffer() + expected.getLength()));

    // Read back as its users do: the two values, then the pixels with the fill colour.
    FileInputStream file(String::fromUtf8Text(path));
    DataInputStream header(&file, false);
    EXPECT_EQ(header.readInt(), 640);
    EXPECT_EQ(header.readInt(), -480);
    RleInputStream in(&file, 0x00FFFFFF, false);
    Bytes decoded(bytes.size());
    in.readPixels(decoded.data(), static_cast<int32_t>(all.size()));
    for (uint32_t& p : all) {
        if ((p & 0xFF000000u) == 0) {
            p = 0x00FFFFFF;
        }
    }
    EXPECT_EQ(decoded, pixelBytes(all));
}

TEST_F(SimpleRleOutputStreamTest, AFileThatCannotBeCreatedThrows) {
    SimpleRleOutputStream out(String::fromUtf8Text(pathOf("missing/folder/layer.rle")), 1, 1, 0, kAlphaMask);
    const Bytes opaque = pixelBytes({0xFF000000u});
    EXPECT_THROW(out.write(opaque.data(), 0, 4), Exception);
    EXPECT_TRUE(out.getIsAllTransparent());
    EXPECT_THROW(out.write(opaque.data(), 0, 4), Exception);
}

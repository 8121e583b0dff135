#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/DifferenceImageInputStream.h"
#include "brelo/image/RestoreImageInputStream.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using Words = std::vector<uint32_t>;

const uint8_t* wordBytes(const Words& words) {
    return reinterpret_cast<const uint8_t*>(words.data());
}

int32_t byteCount(const Words& words) {
    return static_cast<int32_t>(words.size() * 4);
}

// Reads the whole difference in blocks of blockPixels pixels.
Words readDifference(const Words& base, int32_t width, int32_t height, const Words& region, int32_t x, int32_t y,
                     int32_t regionWidth, int32_t regionHeight, TransparentColorType mode, int32_t blockPixels) {
    ByteArrayInputStream baseIn(wordBytes(base), byteCount(base));
    ByteArrayInputStream regionIn(wordBytes(region), byteCount(region));
    DifferenceImageInputStream stream(&baseIn, width, height, &regionIn, x, y, regionWidth, regionHeight, mode, true);
    Words difference(region.size());
    auto* out = reinterpret_cast<uint8_t*>(difference.data());
    int32_t done = 0;
    while (done < byteCount(difference)) {
        const int32_t n = stream.read(out, done, std::min(blockPixels * 4, byteCount(difference) - done));
        EXPECT_GT(n, 0);
        if (n <= 0) {
            break;
        }
        done += n;
    }
    uint8_t more[4];
    EXPECT_EQ(stream.read(more, 0, 4), -1);
    EXPECT_EQ(stream.read(more, 0, 4), -1);
    return difference;
}

Words restore(Words pixels, const Words& difference, TransparentColorType mode) {
    ByteArrayInputStream in(wordBytes(difference), byteCount(difference));
    RestoreImageInputStream stream(&in, mode, true);
    EXPECT_EQ(stream.read(reinterpret_cast<uint8_t*>(pixels.data()), 0, byteCount(pixels)), byteCount(pixels));
    return pixels;
}

TEST(ImageDifferenceStreamTest, NormalisationByMode) {
    const uint32_t opaque = 0xFF102030u;
    struct Case {
        TransparentColorType mode;
        uint32_t base;
        uint32_t next;
        uint32_t difference;
    };
    const std::vector<Case> cases = {
        {TransparentColorType::TransparentWhite, 0x00123456u, opaque, opaque ^ 0x00FFFFFFu},
        {TransparentColorType::TransparentWhite, 0x00123456u, 0x00ABCDEFu, 0u},
        {TransparentColorType::TransparentBlack, 0x00123456u, opaque, opaque},
        {TransparentColorType::TransparentBlack, 0x00123456u, 0x00ABCDEFu, 0u},
        {TransparentColorType::Zero, 0x00123456u, 0x00ABCDEFu, 0x00123456u ^ 0x00ABCDEFu},
        {TransparentColorType::Zero, opaque, opaque, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const Words difference = readDifference({c.base}, 1, 1, {c.next}, 0, 0, 1, 1, c.mode, 1);
        EXPECT_EQ(difference[0], c.difference);
        // The difference turns the base into the new state, and any transparent pixel too in modes 0 and 1.
        const uint32_t expectedNext =
            c.mode == TransparentColorType::Zero ? c.next : (c.next >= 0x01000000u ? c.next : (c.mode == TransparentColorType::TransparentWhite ? 0x00FFFFFFu : 0u));
        EXPECT_EQ(restore({c.base}, difference, c.mode)[0], expectedNext);
    }
    // Mode 1: a transparent pixel of any colour restored with D gives D.
    EXPECT_EQ(restore({0x00777777u}, {0xFF445566u}, TransparentColorType::TransparentBlack)[0], 0xFF445566u);
    EXPECT_EQ(restore({0x00777777u}, {opaque ^ 0x00FFFFFFu}, TransparentColorType::TransparentWhite)[0], opaque);
}

TEST(ImageDifferenceStreamTest, RegionsOfALargerBase) {
    // A 5 × 4 base; the region is 2 × 2 at x = 1, y = 0 (top rows of the picture: stored rows 2 and 3).
    Words base(20);
    for (uint32_t i = 0; i < 20; ++i) {
        base[i] = 0xFF000000u | i;
    }
    const Words region = {0xFF0000AAu, 0xFF0000BBu, 0xFF0000CCu, 0xFF0000DDu};
    for (const int32_t block : {1, 3, 1024}) {
        SCOPED_TRACE(block);
        const Words difference =
            readDifference(base, 5, 4, region, 1, 0, 2, 2, TransparentColorType::TransparentWhite, block);
        EXPECT_EQ(difference, (Words{base[11] ^ region[0], base[12] ^ region[1], base[16] ^ region[2],
                                     base[17] ^ region[3]}));
        const Words back = restore(Words{base[11], base[12], base[16], base[17]}, difference,
                                   TransparentColorType::TransparentWhite);
        EXPECT_EQ(back, region);
    }
    // The whole image as region.
    Words next = base;
    next[7] = 0xFF999999u;
    const Words whole = readDifference(base, 5, 4, next, 0, 0, 5, 4, TransparentColorType::Zero, 7);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(whole[i], i == 7 ? (base[7] ^ next[7]) : 0u);
    }
}

TEST(ImageDifferenceStreamTest, LengthsAndShortStreams) {
    const Words base = {1, 2, 3, 4};
    ByteArrayInputStream baseIn(wordBytes(base), 16);
    ByteArrayInputStream regionIn(wordBytes(base), 16);
    DifferenceImageInputStream stream(&baseIn, 2, 2, &regionIn, 0, 0, 2, 2, TransparentColorType::Zero, false);
    uint8_t bytes[16];
    EXPECT_EQ(stream.read(bytes, 0, 6), -1);
    EXPECT_EQ(stream.read(bytes, 0, 0), 0);
    EXPECT_EQ(stream.read(), -1);

    ByteArrayInputStream shortBase(wordBytes(base), 12);
    ByteArrayInputStream fullRegion(wordBytes(base), 16);
    DifferenceImageInputStream broken(&shortBase, 2, 2, &fullRegion, 0, 0, 2, 2, TransparentColorType::Zero, false);
    try {
        broken.read(bytes, 0, 16);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x1001000400000000ULL);
        EXPECT_EQ(e.getMessage(), String(U"Detect EOF"));
    }

    ByteArrayInputStream shortDifference(wordBytes(base), 4);
    RestoreImageInputStream restoring(&shortDifference, TransparentColorType::Zero, false);
    Words pixels = {0, 0};
    EXPECT_EQ(restoring.read(reinterpret_cast<uint8_t*>(pixels.data()), 0, 7), -1);
    EXPECT_THROW(restoring.read(reinterpret_cast<uint8_t*>(pixels.data()), 0, 8), Exception);

    // The owning form releases both streams.
    auto owned = std::make_unique<DifferenceImageInputStream>(
        std::make_unique<ByteArrayInputStream>(wordBytes(base), 16), 2, 2,
        std::make_unique<ByteArrayInputStream>(wordBytes(base), 16), 0, 0, 2, 2, TransparentColorType::Zero);
    EXPECT_EQ(owned->read(bytes, 0, 16), 16);
    owned->close();
}

}  // namespace
}  // namespace brelo

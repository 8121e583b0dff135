#include <gtest/gtest.h>

#include "ChunkTestSupport.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/CanvasSizeSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

TEST(CanvasSizeTest, GoldenBytesReadBack) {
    struct Case {
        int16_t version;
        int32_t row;
        int32_t width;
        int32_t height;
        const char* bytes;
    };
    const Case cases[] = {
        {0, 5, 0, 0, "03000e12 0000000e 0000 00000005 00000000 00000000 ffffffea"},
        {0, 3, 1920, 1080, "03000e12 0000000e 0000 00000003 00000780 00000438 ffffffea"},
        // A version written by someone else is kept as read.
        {-2, 11, 1, 70000, "03000e12 0000000e fffe 0000000b 00000001 00011170 ffffffea"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CanvasSizeSubChunk size(c.row);
        size.Version = c.version;
        size.CanvasWidth = c.width;
        size.CanvasHeight = c.height;
        EXPECT_EQ(toHex(test::serialized(size)), toHex(fromHex(c.bytes)));
        auto back = test::readRecord<CanvasSizeSubChunk>(fromHex(c.bytes));
        EXPECT_EQ(back->Version, c.version);
        EXPECT_EQ(back->RowType, c.row);
        EXPECT_EQ(back->CanvasWidth, c.width);
        EXPECT_EQ(back->CanvasHeight, c.height);
        EXPECT_EQ(toHex(test::serialized(*back->clone())), toHex(fromHex(c.bytes)));
    }
}

TEST(CanvasSizeTest, EveryFieldIsRequired) {
    test::expectRecordReadError(
        [] { test::readRecord<CanvasSizeSubChunk>(test::frameRecordBody(CanvasSizeSubChunk::kChunkId, "00")); },
        U"Can't read data for 2byte at ChunkInputStream::readShort()");
    test::expectRecordReadError(
        [] {
            test::readRecord<CanvasSizeSubChunk>(
                test::frameRecordBody(CanvasSizeSubChunk::kChunkId, "0000 00000001 00000002 0000"));
        },
        U"Can't read data for 4byte at ChunkInputStream::readInt()");
    // A longer body of a newer writer: the rest is skipped with the frame.
    auto longer = test::readRecord<CanvasSizeSubChunk>(
        test::frameRecordBody(CanvasSizeSubChunk::kChunkId, "0001 00000002 00000003 00000004 ffffffff"));
    EXPECT_EQ(longer->Version, 1);
    EXPECT_EQ(longer->CanvasHeight, 4);
}

TEST(CanvasSizeTest, Dumps) {
    CanvasSizeSubChunk size(3);
    size.CanvasWidth = 1920;
    size.CanvasHeight = 1080;
    EXPECT_EQ(size.toString(), brelo::String(U"Canvas size chunk(0x03000e12)\n"
                                             U"  Version:0\n"
                                             U"  RowType:3\n"
                                             U"  Canvas width:1920\n"
                                             U"  Canvas height:1080\n"));
    EXPECT_EQ(size.toShortString(), brelo::String(U" Canvas size chunk(0x03000e12)"));
}

}  // namespace
}  // namespace veskpaint

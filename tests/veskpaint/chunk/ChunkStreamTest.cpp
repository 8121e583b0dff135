#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/PendableDrawing.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::ProbeChunk;
using test::toHex;

template <typename F>
brelo::Exception catchException(F action) {
    try {
        action();
    } catch (const brelo::Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no exception";
    return brelo::Exception(0, U"");
}

TEST(ChunkOutputStreamTest, FramesPatchLengthsAndTrailers) {
    ChunkOutputStream empty;
    empty.startChunk(0x01000600);
    empty.endChunk();
    EXPECT_EQ(toHex(empty), "01 00 06 00 00 00 00 00 ff ff ff f8");

    ChunkOutputStream nested;
    nested.startChunk(0x01000600);
    nested.startChunk(0x01000601);
    nested.endChunk();
    nested.endChunk();
    EXPECT_EQ(toHex(nested), "01 00 06 00 00 00 00 0c 01 00 06 01 00 00 00 00 ff ff ff f8 ff ff ff ec");

    ChunkOutputStream fiveBytes;
    fiveBytes.startChunk(0x01000600);
    fiveBytes.writeInt(7);
    fiveBytes.writeBoolean(true);
    fiveBytes.endChunk();
    EXPECT_EQ(toHex(fiveBytes), "01 00 06 00 00 00 00 05 00 00 00 07 01 ff ff ff f3");
}

TEST(ChunkOutputStreamTest, WritesOutsideAChunkThrowAndLeaveTheStream) {
    struct Case {
        const char* name;
        void (*write)(ChunkOutputStream&);
        const char32_t* message;
    };
    const Case cases[] = {
        {"int", [](ChunkOutputStream& o) { o.writeInt(1); }, U"ChunkOutputStream::writeInt() Chunk wasn't beginning."},
        {"byte", [](ChunkOutputStream& o) { o.writeByte(1); }, U"ChunkOutputStream::writeByte() Chunk wasn't begining."},
        {"boolean", [](ChunkOutputStream& o) { o.writeBoolean(true); },
         U"ChunkOutputStream::writeBoolean() Chunk wasn't beginning."},
        {"vectors", [](ChunkOutputStream& o) { o.writeVectorArray({}); },
         U"ChunkOutputStream::writeVectorArray() Chunk wasn't beginning."},
        {"list", [](ChunkOutputStream& o) { o.writeSubChunks(std::vector<std::unique_ptr<ProbeChunk>>()); },
         U"ChunkOutputStream::writeSubChunks() Chunk wasn't beginning."},
        {"one", [](ChunkOutputStream& o) { o.writeSubChunkOne(nullptr); },
         U"ChunkOutputStream::writeSubChunkOne() Chunk wasn't beginning."},
        {"block", [](ChunkOutputStream& o) { o.write(reinterpret_cast<const uint8_t*>("a"), 0, 1); },
         U"ChunkOutputStream::write() Chunk wasn't beginning."},
        {"end", [](ChunkOutputStream& o) { o.endChunk(); }, U"ChunkOutputStream::endChunk() Chunk wasn't beginning."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChunkOutputStream out;
        const brelo::Exception e = catchException([&] { c.write(out); });
        EXPECT_EQ(e.getCode(), 0x0001000200000000ULL);
        EXPECT_EQ(e.getMessage(), brelo::String(c.message));
        EXPECT_EQ(out.getLength(), 0);
    }

    ChunkOutputStream closed;
    closed.startChunk(0x01000100);
    closed.endChunk();
    EXPECT_THROW(closed.endChunk(), brelo::Exception);
    EXPECT_EQ(toHex(closed), "01 00 01 00 00 00 00 00 ff ff ff f8");

    const brelo::Exception negative = catchException([] {
        ChunkOutputStream out;
        out.startChunk(-1);
    });
    EXPECT_EQ(negative.getCode(), 0x0001000100000000ULL);
    EXPECT_EQ(negative.getMessage(), brelo::String(U"Invalid parameter:chunkId < -1 at ChunkOutputStream::startChunk()"));
}

TEST(ChunkOutputStreamTest, TypedValuesAreBigEndian) {
    struct Case {
        const char* name;
        void (*write)(ChunkOutputStream&);
        const char* body;
    };
    const Case cases[] = {
        {"empty text", [](ChunkOutputStream& o) { o.writeString(U""); }, "00 00"},
        {"A", [](ChunkOutputStream& o) { o.writeString(U"A"); }, "00 01 41"},
        {"NUL", [](ChunkOutputStream& o) { o.writeString(brelo::String(1, U'\0')); }, "00 02 c0 80"},
        {"euro", [](ChunkOutputStream& o) { o.writeString(U"\u20ac"); }, "00 03 e2 82 ac"},
        {"emoji", [](ChunkOutputStream& o) { o.writeString(U"\U0001F600"); }, "00 06 ed a0 bd ed b8 80"},
        {"empty block", [](ChunkOutputStream& o) { o.writeBinary(Binary()); }, "00 00 00 00"},
        {"block", [](ChunkOutputStream& o) { o.writeBinary(reinterpret_cast<const uint8_t*>("ab"), 2); },
         "00 00 00 02 61 62"},
        {"no doubles", [](ChunkOutputStream& o) { o.writeDoubleArray({}); }, "00 00 00 00"},
        {"short", [](ChunkOutputStream& o) { o.writeShort(-2); }, "ff fe"},
        {"long", [](ChunkOutputStream& o) { o.writeLong(0x0102030405060708LL); }, "01 02 03 04 05 06 07 08"},
        {"float", [](ChunkOutputStream& o) { o.writeFloat(1.5f); }, "3f c0 00 00"},
        {"double", [](ChunkOutputStream& o) { o.writeDouble(-2.0); }, "c0 00 00 00 00 00 00 00"},
        {"time", [](ChunkOutputStream& o) { o.writeTime(1.0); }, "3f f0 00 00 00 00 00 00"},
        {"color", [](ChunkOutputStream& o) { o.writeColor(brelo::Color(1, 2, 3, 4)); }, "01 02 03 04"},
        {"vector", [](ChunkOutputStream& o) { o.writeVector(brelo::Vector(1.0f, -1.0f)); }, "3f 80 00 00 bf 80 00 00"},
        {"shorts", [](ChunkOutputStream& o) { o.writeShortArray({1, 2}); }, "00 00 00 02 00 01 00 02"},
        {"ints", [](ChunkOutputStream& o) { o.writeIntArray({-1}); }, "00 00 00 01 ff ff ff ff"},
        {"texts", [](ChunkOutputStream& o) { o.writeStringArray({U"a", U""}); }, "00 00 00 02 00 01 61 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChunkOutputStream out;
        out.startChunk(0x01000100);
        c.write(out);
        const std::string all = toHex(out);
        ASSERT_GE(all.size(), 24u);
        EXPECT_EQ(all.substr(24), c.body);
    }
}

TEST(ChunkOutputStreamTest, TooLongTextIsRefusedBeforeWriting) {
    ChunkOutputStream out;
    out.startChunk(0x01000100);
    const brelo::Exception e = catchException([&] { out.writeString(brelo::String(33000, U'\u00e9')); });
    EXPECT_EQ(e.getCode(), 0x2001001000000000ULL | 66000);
    EXPECT_EQ(e.getMessage(), brelo::String(U"Encoded string too long"));
    EXPECT_EQ(out.getLength(), 8);
    out.writeString(brelo::String(65535, U'a'));
    EXPECT_EQ(out.getLength(), 8 + 2 + 65535);
}

TEST(ChunkOutputStreamTest, BareListNeedsNoOpenChunk) {
    ProbeChunk first;
    first.number = 1;
    const Chunk* list[] = {&first};
    ChunkOutputStream out;
    out.writeSubChunks(list, 1);
    EXPECT_EQ(toHex(out), "00 00 00 01 01 00 0f 00 00 00 00 06 00 00 00 01 00 00 ff ff ff f2");
    EXPECT_FALSE(out.hasOpenChunk());
}

TEST(ChunkInputStreamTest, FramesBoundReadsAndSkipTheRest) {
    // An empty chunk, then a 20-byte body of which only the first int is read, then a third header.
    ChunkReader reader(fromHex("01000100 00000000 fffffff8"
                               "01000200 00000014 00000007 0000000000000000 0000000000000000 ffffffe0"
                               "01000300 00000000 fffffff8"));
    EXPECT_EQ(reader.in.startChunk(), 0x01000100);
    reader.in.endChunk();
    EXPECT_EQ(reader.in.getConsumedTotal(), 12);
    EXPECT_EQ(reader.in.startChunk(), 0x01000200);
    EXPECT_EQ(reader.in.readInt(), 7);
    reader.in.endChunk();
    EXPECT_EQ(reader.in.startChunk(), 0x01000300);
    reader.in.endChunk();
    EXPECT_EQ(reader.in.getConsumedTotal(), 12 + 32 + 12);
}

TEST(ChunkInputStreamTest, ShortReadsThrowTheReadersMessage) {
    // The inner chunk has 3 bytes, the outer one 4 more after it.
    ChunkReader reader(fromHex("01000100 00000013 01000101 00000003 aabbcc fffffff5 00000001"));
    reader.in.startChunk();
    reader.in.startChunk();
    const brelo::Exception e = catchException([&] { reader.in.readInt(); });
    EXPECT_EQ(e.getCode(), 0xce00000100000000ULL);
    EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 4byte at ChunkInputStream::readInt()"));
    EXPECT_EQ(reader.in.readIntWithDefault(0), 0);
    EXPECT_EQ(reader.in.readIntWithDefault(1000), 1000);
    EXPECT_EQ(reader.in.readShort(), static_cast<int16_t>(0xaabb));
    reader.in.endChunk();
    EXPECT_EQ(reader.in.readInt(), 1);
}

TEST(ChunkInputStreamTest, ArraysStopAtTheirElements) {
    {
        ChunkReader reader(fromHex("01000100 00000003 000000 fffffff5"));
        reader.in.startChunk();
        std::vector<int32_t> values;
        reader.in.readIntegerArray(values);
        EXPECT_TRUE(values.empty());
    }
    {
        ChunkReader reader(fromHex("01000100 0000000c 00000003 00000001 00000002 ffffffec"));
        reader.in.startChunk();
        std::vector<int32_t> values;
        const brelo::Exception e = catchException([&] { reader.in.readIntegerArray(values); });
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 4byte at ChunkInputStream::readIntegerArray()"));
        EXPECT_EQ(values, (std::vector<int32_t>{1, 2}));
    }
    {
        // A forged count of two thousand million elements ends at the chunk's end.
        ChunkReader reader(fromHex("01000100 00000008 7fffffff 000161 00 fffffff0"));
        reader.in.startChunk();
        std::vector<brelo::String> values;
        const brelo::Exception e = catchException([&] { reader.in.readStringArray(values); });
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 2byte at ChunkInputStream::readStringArray()"));
        EXPECT_EQ(values, (std::vector<brelo::String>{U"a"}));
    }
}

TEST(ChunkInputStreamTest, TextsDecodeModifiedUtf8) {
    struct Case {
        const char* bytes;
        brelo::String text;
        uint64_t code;
        const char32_t* message;
    };
    const Case cases[] = {
        {"0003 e282ac", U"\u20ac", 0, nullptr},
        {"0009 4c61796572203132 7e", U"Layer 12~", 0, nullptr},
        {"0003 410042", brelo::String(U"A\0B", 3), 0, nullptr},
        {"000a 4c61796572203132 c3a9", U"Layer 12\u00e9", 0, nullptr},
        {"0002 c080", brelo::String(1, U'\0'), 0, nullptr},
        {"0006 eda0bd edb880", U"\U0001F600", 0, nullptr},
        {"0003 eda0bd", U"\ufffd", 0, nullptr},
        {"0002 c241", U"", 0x2001001100000041ULL,
         U"Malformed input: illegal character of 2bytes pattern on ChunkInputStream::readUTF"},
        {"0001 c2", U"", 0x2001001100000000ULL,
         U"Malformed input: partial character of 2bytes pattern at end on ChunkInputStream::readUTF"},
        {"0002 e282", U"", 0x2001001100000000ULL,
         U"Malformed input: partial character of 3bytes patten at end on ChunkInputStream::readUTF"},
        {"0003 e24182", U"", 0x2001001100004182ULL,
         U"Malformed input: illegal character of 3bytes pattern on ChunkInputStream::readUTF"},
        {"0001 f0", U"", 0x20010011000000f0ULL, U"Malformed input: illegal character on ChunkInputStream::readUTF"},
        {"0005 4142", U"", 0xce00000100000000ULL, U"Can't read the string data for 5 byte at ChunkInputStream::readString()"},
        {"00", U"", 0xce00000100000000ULL, U"Can't read data for 2byte at ChunkInputStream::readString()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<uint8_t> body = fromHex(c.bytes);
        std::vector<uint8_t> bytes = fromHex("01000100");
        const int32_t length = static_cast<int32_t>(body.size());
        bytes.insert(bytes.end(), {0, 0, 0, static_cast<uint8_t>(length)});
        bytes.insert(bytes.end(), body.begin(), body.end());
        ChunkReader reader(bytes);
        reader.in.startChunk();
        if (c.message == nullptr) {
            EXPECT_EQ(reader.in.readString(), c.text);
            continue;
        }
        const brelo::Exception e = catchException([&] { reader.in.readString(); });
        EXPECT_EQ(e.getCode(), c.code);
        EXPECT_EQ(e.getMessage(), brelo::String(c.message));
    }
}

TEST(ChunkInputStreamTest, BlocksAndRemainingBytes) {
    {
        ChunkReader reader(fromHex("01000100 0000000c 00000000 00000005 aabbccdd fffffff0"));
        reader.in.startChunk();
        Binary empty = reader.in.readBinary();
        EXPECT_FALSE(empty.hasData());
        EXPECT_EQ(empty.length, 0);
        const brelo::Exception e = catchException([&] { reader.in.readBinary(); });
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 5byte at ChunkInputStream::readBinary()"));
    }
    {
        // Frames that claim far more than the data holds: the block read ends in the end of
        // the data instead of allocating what the lengths claim.
        ChunkReader reader(fromHex("01000100 7ffffff0 7fffff00 aabbccdd"));
        reader.in.startChunk();
        const brelo::Exception e = catchException([&] { reader.in.readBinary(); });
        EXPECT_EQ(e.getCode(), 0x1001000400000000ULL);
    }
    {
        ChunkReader reader(fromHex("01000100 0000000a 02 0102030405060708 09 fffffff2"));
        reader.in.startChunk();
        EXPECT_TRUE(reader.in.readBoolean());
        EXPECT_EQ(test::toHex(reader.in.readRemainingBytes()), "01 02 03 04 05 06 07 08 09");
        reader.in.endChunk();
        EXPECT_EQ(reader.in.getConsumedTotal(), 22);
    }
}

// The room a read may take is the least of the overall limit and every open frame, and it
// follows each value read and each frame opened or closed.
TEST(ChunkInputStreamTest, ReadsAreBoundedByTheTightestFrameOrLimit) {
    const std::vector<uint8_t> bytes =
        fromHex("01000100 00000014 01000200 00000004 00000005 fffffff0 00000009 ffffffec");
    struct Step {
        int64_t limit;
        int64_t roomAfterOuter;
    };
    for (const Step& step : {Step{ChunkInputStream::kUnlimited, 20}, Step{26, 18}}) {
        SCOPED_TRACE(step.limit);
        ChunkReader reader(bytes, step.limit);
        auto expectRoom = [&reader](int64_t room) {
            EXPECT_TRUE(reader.in.canRead(room));
            EXPECT_FALSE(reader.in.canRead(room + 1));
            EXPECT_FALSE(reader.in.canRead(-1));
        };
        EXPECT_EQ(reader.in.startChunk(), 0x01000100);
        expectRoom(step.roomAfterOuter);
        EXPECT_EQ(reader.in.startChunk(), 0x01000200);
        expectRoom(4);
        EXPECT_EQ(reader.in.readInt(), 5);
        expectRoom(0);
        EXPECT_EQ(reader.in.readIntWithDefault(-1), -1);
        reader.in.endChunk();
        expectRoom(std::min<int64_t>(4, step.limit - 24));
        if (step.limit - 24 < 4) {
            EXPECT_THROW(reader.in.readInt(), brelo::Exception);
            continue;
        }
        EXPECT_EQ(reader.in.readInt(), 9);
        expectRoom(0);
        reader.in.endChunk();
        EXPECT_EQ(reader.in.getConsumedTotal(), 32);
    }
}

TEST(ChunkInputStreamTest, LimitAndNegativeLengths) {
    {
        ChunkReader reader(fromHex("01000100 00000004 00000001 fffffff4"), 8);
        EXPECT_EQ(reader.in.startChunk(), 0x01000100);
        EXPECT_FALSE(reader.in.canRead(1));
        EXPECT_THROW(reader.in.readByte(), brelo::Exception);
    }
    {
        ChunkReader reader(fromHex("01000100 fffffff0 00000009 01000200 00000000 fffffff8"));
        reader.in.startChunk();
        EXPECT_FALSE(reader.in.canRead(0 + 1));
        EXPECT_EQ(reader.in.readIntWithDefault(5), 5);
        EXPECT_EQ(reader.in.readStringWithDefault(U"x"), brelo::String(U"x"));
        reader.in.endChunk();
        EXPECT_EQ(reader.in.startChunk(), 0x01000200);
    }
    {
        ChunkReader reader(fromHex("01000100"));
        const brelo::Exception e = catchException([&] { reader.in.startChunk(); });
        EXPECT_EQ(e.getCode(), 0x1001000400000000ULL);
    }
}

TEST(ChunkTest, BaseOperations) {
    EXPECT_EQ(Chunk::toChunkIdString(0x01000600), brelo::String(U"0x01000600"));
    EXPECT_EQ(Chunk::toChunkIdString(-1), brelo::String(U"0xffffffff"));
    for (int32_t id : {0x01000500, 0x01000600, 0x01000700, 0x01000900}) {
        EXPECT_TRUE(ProbeChunk(id).isStateChunk()) << id;
    }
    EXPECT_FALSE(ProbeChunk(0x01000800).isStateChunk());
    EXPECT_TRUE(ProbeChunk(0x01000100).isCanvasSetupChunk());
    EXPECT_TRUE(ProbeChunk(0x01000200).isCanvasSetupChunk());
    EXPECT_FALSE(ProbeChunk(0x03000600).isCanvasSetupChunk());

    ProbeChunk flagged;
    flagged.flags = 7;
    EXPECT_TRUE(flagged.isModifyingArt());
    EXPECT_TRUE(flagged.isUndoable());
    EXPECT_TRUE(flagged.isModifyingLayerImage());
    EXPECT_FALSE(flagged.isModifyingLayerStructure());

    ProbeChunk written;
    written.number = 3;
    written.text = U"kept";
    ChunkReader reader(test::serialized(written));
    ProbeChunk untouched;
    untouched.number = 9;
    reader.in.startChunk();
    untouched.deserialize(reader.in, ChunkReadStopPositionType::StopAtStart);
    reader.in.endChunk();
    EXPECT_EQ(untouched.number, 9);
    EXPECT_EQ(reader.in.getConsumedTotal(), static_cast<int64_t>(reader.bytes.size()));
}

TEST(ChunkTest, MissingTrailingFieldTakesItsDefault) {
    auto old = test::readRecord<ProbeChunk>(fromHex("01000f00 00000004 0000002a fffffff4"));
    EXPECT_EQ(old->number, 42);
    EXPECT_EQ(old->text, brelo::String(U"default"));
}

class PendingProbe : public PendableDrawing {
public:
    PendingProbe(bool pending, bool end) : pending(pending), end(end) {}
    bool isPendingDrawing() const override { return pending; }
    bool isPendingDrawingEnd() const override { return end; }

private:
    bool pending;
    bool end;
};

TEST(PendableDrawingTest, TrailingChunksFollowTheOpenDrawing) {
    ProbeChunk draw(0x02000300);
    ProbeChunk special(0x02000c00);
    int32_t open = -1;
    EXPECT_FALSE(PendingProbe(true, false).canKeepTrailingChunk(&draw, &open));
    EXPECT_EQ(open, 0x02000300);
    EXPECT_FALSE(PendingProbe(true, true).canKeepTrailingChunk(&draw, &open));
    EXPECT_EQ(open, -1);
    open = 0x02000300;
    EXPECT_TRUE(PendingProbe(true, false).canKeepTrailingChunk(&special, &open));
    EXPECT_EQ(open, -1);
    EXPECT_TRUE(PendingProbe(false, false).canKeepTrailingChunk(&draw, nullptr));
    EXPECT_FALSE(PendingProbe(true, false).canKeepTrailingChunk(&draw, nullptr));
}

}  // namespace
}  // namespace veskpaint

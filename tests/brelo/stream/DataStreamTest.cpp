#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

using namespace brelo;

namespace {

using Bytes = std::vector<uint8_t>;

template <typename WriteFn>
Bytes written(WriteFn write) {
    ByteArrayOutputStream sink;
    DataOutputStream out(&sink, false);
    write(out);
    return Bytes(sink.getBuffer(), sink.getBuffer() + sink.getLength());
}

struct ReadFailure {
    Bytes input;
    uint64_t code;
    const char* message;
};

}  // namespace

TEST(DataOutputStreamTest, WritesBigEndianValues) {
    EXPECT_EQ(written([](DataOutputStream& o) { o.writeInt(1); }), (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(written([](DataOutputStream& o) { o.writeShort(-2); }), (Bytes{0xFF, 0xFE}));
    EXPECT_EQ(written([](DataOutputStream& o) { o.writeFloat(1.0f); }), (Bytes{0x3F, 0x80, 0, 0}));
    EXPECT_EQ(written([](DataOutputStream& o) { o.writeDouble(-0.0); }), (Bytes{0x80, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(written([](DataOutputStream& o) { o.writeLong(0x0102030405060708LL); }),
              (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(written([](DataOutputStream& o) { o.write(0x1FF); }), (Bytes{0xFF}));
}

TEST(DataOutputStreamTest, WritesModifiedUtf8) {
    struct Case {
        std::u32string text;
        Bytes bytes;
    };
    const Case cases[] = {
        {U"abc", {0, 3, 0x61, 0x62, 0x63}},
        {U"", {0, 0}},
        {std::u32string(1, U'\0'), {0, 2, 0xC0, 0x80}},
        {U"\u00E9", {0, 2, 0xC3, 0xA9}},
        {U"\u07FF", {0, 2, 0xDF, 0xBF}},
        {U"\u0800", {0, 3, 0xE0, 0xA0, 0x80}},
        {U"\u20AC", {0, 3, 0xE2, 0x82, 0xAC}},
        {U"\uFFFF", {0, 3, 0xEF, 0xBF, 0xBF}},
        {U"\U0001F600", {0, 6, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},
    };
    for (const Case& c : cases) {
        int32_t returned = 0;
        int32_t count = 0;
        Bytes bytes = written([&](DataOutputStream& o) {
            returned = o.writeUTF(c.text);
            count = o.getWritten();
        });
        EXPECT_EQ(bytes, c.bytes) << String(c.text).size();
        EXPECT_EQ(returned, static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(count, returned);

        ByteArrayOutputStream sink;
        EXPECT_EQ(DataOutputStream::writeUTF(c.text, sink), returned);
        EXPECT_EQ(Bytes(sink.getBuffer(), sink.getBuffer() + sink.getLength()), c.bytes);
    }
}

TEST(DataOutputStreamTest, RefusesTooLongTextsWithoutWriting) {
    String fits(21845, U'\u0800');
    EXPECT_EQ(written([&](DataOutputStream& o) { o.writeUTF(fits); }).size(), 65537u);
    String tooLong(21846, U'\u0800');
    ByteArrayOutputStream sink;
    DataOutputStream out(&sink, false);
    try {
        out.writeUTF(tooLong);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x2001001000000000ULL + 65538);
        EXPECT_EQ(e.getMessage(), String(U"Encoded string too long"));
    }
    EXPECT_EQ(sink.getLength(), 0);
    EXPECT_EQ(out.getWritten(), 0);
    EXPECT_THROW(out.writeUTF(String(std::u32string(1, char32_t(0xD800)))), Exception);
}

TEST(DataInputStreamTest, ReadUtfTurnsLoneSurrogatesIntoReplacementCharacters) {
    struct SurrogateCase {
        const char* label;
        Bytes encoded;
        std::u32string expected;
    };
    // U+D83D U+DE00 as two three-byte groups, the way the writer stores U+1F600.
    const std::vector<SurrogateCase> cases = {
        {"pair", {0, 6, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, U"\U0001F600"},
        // A high surrogate takes the unit after it along, whatever that unit is.
        {"lone high", {0, 5, 'a', 0xED, 0xA0, 0xBD, 'b'}, U"a\uFFFD"},
        {"lone low", {0, 5, 'a', 0xED, 0xB8, 0x80, 'b'}, U"a\uFFFDb"},
        {"high at the end", {0, 4, 'a', 0xED, 0xA0, 0xBD}, U"a\uFFFD"},
        {"reversed pair", {0, 6, 0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD}, U"\uFFFD\uFFFD"},
        {"two highs", {0, 7, 0xED, 0xA0, 0xBD, 0xED, 0xA0, 0xBD, 'z'}, U"\uFFFDz"},
    };
    for (const SurrogateCase& c : cases) {
        SCOPED_TRACE(c.label);
        ByteArrayInputStream source(c.encoded.data(), static_cast<int32_t>(c.encoded.size()));
        DataInputStream in(&source, false);
        EXPECT_EQ(in.readUTF(), String(c.expected));
        EXPECT_EQ(in.read(), -1);
    }
}

TEST(DataInputStreamTest, ReadsValuesAndStopsAtEnd) {
    const Bytes shortBytes = {0xFF, 0xFE, 0xFF, 0xFE};
    ByteArrayInputStream source(shortBytes.data(), 4);
    DataInputStream in(&source, false);
    EXPECT_EQ(in.readShort(), -2);
    EXPECT_EQ(in.readUnsignedShort(), 65534);

    const Bytes utf = {0, 1, 'a', 0, 2, 0xC0, 0x80, 0, 4, 'x', 0xC0, 0x80, 'y'};
    ByteArrayInputStream utfSource(utf.data(), static_cast<int32_t>(utf.size()));
    DataInputStream utfIn(&utfSource, false);
    EXPECT_EQ(utfIn.readUTF(), String(U"a"));
    EXPECT_EQ(utfIn.readUTF(), String());
    EXPECT_EQ(utfIn.readUTF(), String(U"x"));

    const Bytes three = {1, 2, 3};
    ByteArrayInputStream skipSource(three.data(), 3);
    DataInputStream skipIn(&skipSource, false);
    EXPECT_EQ(skipIn.skipBytes(10), 3);
    EXPECT_EQ(skipIn.skipBytes(10), 0);
}

TEST(DataInputStreamTest, ReportsEndOfDataAndMalformedTexts) {
    using Read = void (*)(DataInputStream&);
    struct Case {
        Bytes input;
        Read read;
        uint64_t code;
        const char* message;
    };
    const Case cases[] = {
        {{1, 2, 3}, [](DataInputStream& in) { in.readInt(); }, 0x1001000400000000ULL,
         "Detect EOF at DataInputStream::readFully()"},
        {{}, [](DataInputStream& in) { in.readBoolean(); }, 0x1001000400000000ULL,
         "Detect EOF at DataInputStream::readBoolean()"},
        {{}, [](DataInputStream& in) { in.readByte(); }, 0x1001000400000000ULL,
         "Detect EOF at DataInputStream::readByte()"},
        {{0}, [](DataInputStream& in) { in.readUTF(); }, 0x1001000400000000ULL,
         "Detect EOF at DataInputStream::readFully()"},
        {{0, 1, 0xC3}, [](DataInputStream& in) { in.readUTF(); }, 0x2001001100000000ULL,
         "Malformed input: partial character of 2bytes pattern at end on DataInputStream::readUTF"},
        {{0, 2, 0xC3}, [](DataInputStream& in) { in.readUTF(); }, 0x1001000400000000ULL,
         "Detect EOF at DataInputStream::readByte()"},
        {{0, 2, 0xC3, 0x41}, [](DataInputStream& in) { in.readUTF(); }, 0x2001001100000041ULL,
         "Malformed input: illegal character of 2bytes pattern on DataInputStream::readUTF"},
        {{0, 1, 0x80}, [](DataInputStream& in) { in.readUTF(); }, 0x2001001100000080ULL,
         "Malformed input: illegal character on DataInputStream::readUTF"},
        {{0, 4, 0xF0, 0x9F, 0x98, 0x80}, [](DataInputStream& in) { in.readUTF(); }, 0x20010011000000F0ULL,
         "Malformed input: illegal character on DataInputStream::readUTF"},
        {{0, 2, 0xE2, 0x82}, [](DataInputStream& in) { in.readUTF(); }, 0x2001001100000000ULL,
         "Malformed input: partial character of 3bytes patten at end on DataInputStream::readUTF"},
        {{0, 3, 0xE2, 0x41, 0x82}, [](DataInputStream& in) { in.readUTF(); }, 0x2001001100004182ULL,
         "Malformed input: illegal character of 3bytes pattern on DataInputStream::readUTF"},
    };
    for (const Case& c : cases) {
        ByteArrayInputStream source(c.input.data(), static_cast<int32_t>(c.input.size()));
        DataInputStream in(&source, false);
        try {
            c.read(in);
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.getCode(), c.code) << c.message;
            EXPECT_EQ(e.getMessage(), String(c.message));
        }
    }
}

TEST(DataStreamTest, RoundTripOfRandomValuesAndTexts) {
    std::mt19937_64 random(11);
    std::uniform_int_distribution<uint32_t> codePoint(1, 0x10FFFF);
    std::vector<int32_t> ints;
    std::vector<int64_t> longs;
    std::vector<double> doubles;
    std::vector<float> floats;
    std::vector<String> texts;
    ByteArrayOutputStream sink;
    DataOutputStream out(&sink, false);
    for (int i = 0; i < 500; ++i) {
        ints.push_back(static_cast<int32_t>(random()));
        longs.push_back(static_cast<int64_t>(random()));
        doubles.push_back(std::ldexp(static_cast<double>(random() % 1000000) - 500000.0, static_cast<int>(random() % 80) - 40));
        floats.push_back(static_cast<float>(doubles.back()));
        std::u32string text;
        for (int k = static_cast<int>(random() % 20); k > 0; --k) {
            char32_t c = codePoint(random);
            if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0x41;
            }
            text.push_back(c);
        }
        texts.emplace_back(text);
        out.writeInt(ints.back());
        out.writeLong(longs.back());
        out.writeDouble(doubles.back());
        out.writeFloat(floats.back());
        out.writeUTF(texts.back());
        out.writeBoolean(i % 2 == 0);
        out.writeShort(i);
    }
    ByteArrayInputStream source(sink.getBuffer(), sink.getLength());
    DataInputStream in(&source, false);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(in.readInt(), ints[i]);
        ASSERT_EQ(in.readLong(), longs[i]);
        ASSERT_EQ(in.readDouble(), doubles[i]);
        ASSERT_EQ(in.readFloat(), floats[i]);
        ASSERT_EQ(in.readUTF(), texts[i]);
        ASSERT_EQ(in.readBoolean(), i % 2 == 0);
        ASSERT_EQ(in.readShort(), i);
    }
    EXPECT_EQ(in.read(), -1);
    EXPECT_EQ(out.getWritten(), sink.getLength());
}

namespace brelo {
namespace {

// Texts of every length class: ASCII runs of all alignments around wider characters, and
// texts longer than the codec's local blocks.
TEST(DataStreamUtfTest, RoundTripsTextsOfEveryShape) {
    std::vector<String> texts = {String(), String(U"a"), String(U"abcdefgh"), String(U"abcdefghi\u00e9"),
                                 String(U"\u4e2dabcdefghijklmnop\U0001F600xyz")};
    texts.push_back(String(300, U'q'));
    texts.push_back(String(100, U'\u4e2d') + String(U"tail"));
    texts.push_back(String(21845, U'\u20ac'));
    for (const String& text : texts) {
        SCOPED_TRACE(text.size());
        ByteArrayOutputStream sink;
        DataOutputStream out(&sink, false);
        out.writeUTF(text);
        ByteArrayInputStream source(sink.getBuffer(), sink.getLength());
        DataInputStream in(&source, false);
        EXPECT_EQ(in.readUTF(), text);
        EXPECT_EQ(in.read(), -1);
    }
}

TEST(DataStreamUtfTest, MalformedBytesAfterAStoredNulStillFail) {
    const std::vector<uint8_t> bytes = {0, 4, 'a', 0xC0, 0x80, 0xFF};
    ByteArrayInputStream source(bytes.data(), static_cast<int32_t>(bytes.size()));
    DataInputStream in(&source, false);
    try {
        in.readUTF();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x20010011000000FFULL);
    }
}

}  // namespace
}  // namespace brelo

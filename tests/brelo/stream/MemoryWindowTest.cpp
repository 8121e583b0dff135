#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/stream/FilterInputStream.h"

using namespace brelo;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes contentOf(const ByteArrayOutputStream& sink) {
    return Bytes(sink.getBuffer(), sink.getBuffer() + sink.getLength());
}

// A target whose writes do more than append: the data stream must not go around it.
class CountingOutput : public ByteArrayOutputStream {
public:
    using ByteArrayOutputStream::write;
    void write(const uint8_t* data, int32_t offset, int32_t count) override {
        calls += 1;
        ByteArrayOutputStream::write(data, offset, count);
    }
    int calls = 0;
};

// A source whose reads do more than take bytes.
class CountingInput : public ByteArrayInputStream {
public:
    using ByteArrayInputStream::ByteArrayInputStream;
    using ByteArrayInputStream::read;
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override {
        calls += 1;
        return ByteArrayInputStream::read(buffer, offset, length);
    }
    int calls = 0;
};

}  // namespace

TEST(MemoryWindowTest, ValuesAndDirectWritesKeepTheirOrderAcrossGrowth) {
    ByteArrayOutputStream sink;
    DataOutputStream out(&sink, false);
    Bytes expected;
    for (int i = 0; i < 40; ++i) {
        out.writeInt(0x01020304 + i);
        expected.insert(expected.end(), {1, 2, 3, static_cast<uint8_t>(4 + i)});
        // The target's own length is current after every value, so direct writes follow.
        ASSERT_EQ(sink.getLength(), static_cast<int32_t>(expected.size()));
        sink.write(0xA0 + i % 16);
        expected.push_back(static_cast<uint8_t>(0xA0 + i % 16));
        out.writeUTF(String(U"\u00e9"));
        expected.insert(expected.end(), {0, 2, 0xC3, 0xA9});
        out.writeBoolean(true);
        expected.push_back(1);
    }
    EXPECT_GT(sink.getCapacity(), ByteArrayOutputStream::kInitialCapacity);
    EXPECT_EQ(contentOf(sink), expected);
    EXPECT_EQ(out.getWritten(), 40 * 9);

    // A released block starts the target afresh; the data stream follows it.
    const Buffer released = sink.releaseBuffer();
    EXPECT_EQ(released.getSize(), expected.size());
    out.writeShort(0x0102);
    EXPECT_EQ(contentOf(sink), (Bytes{1, 2}));
}

TEST(MemoryWindowTest, SubclassedTargetsAndSourcesSeeEveryValue) {
    CountingOutput sink;
    {
        DataOutputStream out(&sink, false);
        out.writeInt(7);
        out.writeLong(8);
        out.writeUTF(String(U"ab"));
    }
    EXPECT_EQ(sink.calls, 3);
    CountingInput source(sink.getBuffer(), sink.getLength());
    DataInputStream in(&source, false);
    EXPECT_EQ(in.readInt(), 7);
    EXPECT_EQ(in.readLong(), 8);
    EXPECT_EQ(in.readUTF(), String(U"ab"));
    EXPECT_GE(source.calls, 3);
}

TEST(MemoryWindowTest, RefusedTextInRoomyTargetLeavesItUnchanged) {
    ByteArrayOutputStream sink;
    sink.ensureCapacity(200000);
    DataOutputStream out(&sink, false);
    out.writeInt(5);
    EXPECT_THROW(out.writeUTF(String(21846, U'\u0800')), Exception);
    EXPECT_EQ(sink.getLength(), 4);
    EXPECT_EQ(out.getWritten(), 4);
    // A code point no UTF-16 unit can hold takes the conversion's error path.
    EXPECT_THROW(out.writeUTF(String(std::u32string(1, char32_t(0x110000)))), Exception);
    EXPECT_EQ(sink.getLength(), 4);
    out.writeUTF(String(U"x"));
    EXPECT_EQ(contentOf(sink), (Bytes{0, 0, 0, 5, 0, 1, 'x'}));
}

TEST(MemoryWindowTest, ClosedDataStreamStillRefusesWrites) {
    ByteArrayOutputStream sink;
    sink.ensureCapacity(64);
    DataOutputStream out(&sink, false);
    out.close();
    EXPECT_THROW(out.writeInt(1), Exception);
    EXPECT_THROW(out.writeUTF(String(U"a")), Exception);
    EXPECT_EQ(sink.getLength(), 0);
}

TEST(MemoryWindowTest, ReadsFollowMarksSkipsDirectReadsAndClosing) {
    const Bytes data = {0, 0, 0, 1, 0, 0, 0, 2, 0, 2, 'h', 'i', 9, 0, 0, 0, 3};
    ByteArrayInputStream source(data.data(), static_cast<int32_t>(data.size()));
    DataInputStream in(&source, false);
    source.mark();
    EXPECT_EQ(in.readInt(), 1);
    source.reset();
    EXPECT_EQ(in.readInt(), 1);
    EXPECT_EQ(source.skip(4), 4);
    EXPECT_EQ(in.readUTF(), String(U"hi"));
    EXPECT_EQ(source.read(), 9);
    EXPECT_EQ(source.available(), 4);
    source.close();
    // The closed stream keeps its place but reads nothing more.
    EXPECT_EQ(source.available(), 4);
    EXPECT_EQ(source.position(), 13);
    EXPECT_EQ(source.read(), -1);
    try {
        in.readInt();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), DataInputStream::kEndOfFile);
        EXPECT_EQ(e.getMessage(), String(U"Detect EOF at DataInputStream::readFully()"));
    }
    EXPECT_THROW(in.readByte(), Exception);
}

TEST(MemoryWindowTest, ReplacedSourceIsReadFromItsOwnPosition) {
    const Bytes first = {0, 0, 0, 1, 0, 0, 0, 2};
    const Bytes second = {0, 0, 0, 7};
    ByteArrayInputStream a(first.data(), 8);
    ByteArrayInputStream b(second.data(), 4);
    DataInputStream in(&a, false);
    EXPECT_EQ(in.readInt(), 1);
    in.setInputStream(&b, false);
    EXPECT_EQ(in.readInt(), 7);
    EXPECT_THROW(in.readInt(), Exception);
    in.setInputStream(&a, false);
    EXPECT_EQ(in.readInt(), 2);
}

namespace {

// The decoding rules written out unit by unit, as the reader's contract states them: the
// reference for the reader's fast paths.
struct Decoded {
    std::u32string text;
    uint64_t code = 0;
    std::u32string message;
};

Decoded referenceDecode(const Bytes& body) {
    const auto n = static_cast<int32_t>(body.size());
    std::u16string units;
    bool ended = false;
    const uint64_t malformed = DataInputStream::kMalformedInput;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = body[i];
        char16_t unit;
        if (d < 0x80) {
            unit = static_cast<char16_t>(d);
        } else if ((d & 0xE0) == 0xC0) {
            if (++i >= n) {
                return {U"", malformed, U"Malformed input: partial character of 2bytes pattern at end on DataInputStream::readUTF"};
            }
            if ((body[i] & 0xC0) != 0x80) {
                return {U"", malformed + body[i], U"Malformed input: illegal character of 2bytes pattern on DataInputStream::readUTF"};
            }
            unit = static_cast<char16_t>(((d & 0x1F) << 6) | (body[i] & 0x3F));
        } else if ((d & 0xF0) == 0xE0) {
            i += 2;
            if (i >= n) {
                return {U"", malformed, U"Malformed input: partial character of 3bytes patten at end on DataInputStream::readUTF"};
            }
            if ((body[i - 1] & 0xC0) != 0x80 || (body[i] & 0xC0) != 0x80) {
                return {U"", malformed + (static_cast<uint64_t>(body[i - 1]) << 8) + body[i],
                        U"Malformed input: illegal character of 3bytes pattern on DataInputStream::readUTF"};
            }
            unit = static_cast<char16_t>(((d & 0x0F) << 12) | ((body[i - 1] & 0x3F) << 6) | (body[i] & 0x3F));
        } else {
            return {U"", malformed + static_cast<uint64_t>(d), U"Malformed input: illegal character on DataInputStream::readUTF"};
        }
        ended = ended || unit == 0;
        if (!ended) {
            units.push_back(unit);
        }
    }
    std::u32string text;
    for (size_t k = 0; k < units.size(); ++k) {
        const char16_t u = units[k];
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate takes the next unit with it, paired or not.
            if (k + 1 < units.size() && units[k + 1] >= 0xDC00 && units[k + 1] <= 0xDFFF) {
                text.push_back(0x10000 + ((u - 0xD800) << 10) + (units[k + 1] - 0xDC00));
            } else {
                text.push_back(0xFFFD);
            }
            k += 1;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            text.push_back(0xFFFD);
        } else {
            text.push_back(u);
        }
    }
    return {text, 0, U""};
}

}  // namespace

TEST(MemoryWindowTest, TextDecodingMatchesTheUnitByUnitRules) {
    // Groups a text may hold, well-formed or not; random sequences of them cover the
    // switches between the fast runs and everything that must leave them.
    const std::vector<Bytes> groups = {
        {'a'}, {'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}, {0xC3, 0xA9}, {0xE4, 0xB8, 0xAD},
        {0xED, 0xA0, 0xBD}, {0xED, 0xB8, 0x80}, {0xC0, 0x80}, {0xE0, 0x80, 0x80}, {0x00},
        {0xC1, 0x81}, {0xED, 0x9F, 0xBF}, {0xEF, 0xBF, 0xBF}, {0x80}, {0xF0}, {0xC3}, {0xE4, 0xB8},
        {0xC3, 0x41}, {0xE4, 0x41, 0xAD},
    };
    std::mt19937 random(27);
    for (int round = 0; round < 4000; ++round) {
        Bytes body;
        const int count = static_cast<int>(random() % 8);
        // Half the rounds use only well-formed groups, so that the fast runs are taken.
        const size_t choices = round % 2 == 0 ? 12 : groups.size();
        for (int k = 0; k < count; ++k) {
            const Bytes& group = groups[random() % choices];
            body.insert(body.end(), group.begin(), group.end());
        }
        Bytes stored = {static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())};
        stored.insert(stored.end(), body.begin(), body.end());
        const Decoded expected = referenceDecode(body);
        ByteArrayInputStream source(stored.data(), static_cast<int32_t>(stored.size()));
        DataInputStream in(&source, false);
        try {
            const String text = in.readUTF();
            ASSERT_EQ(expected.code, 0u) << "round " << round;
            ASSERT_EQ(std::u32string(text), expected.text) << "round " << round;
        } catch (const Exception& e) {
            ASSERT_EQ(e.getCode(), expected.code) << "round " << round;
            ASSERT_EQ(std::u32string(e.getMessage()), expected.message) << "round " << round;
        }
    }
}

TEST(MemoryWindowTest, TextFromAStreamWithoutWindowDecodesAlike) {
    // A plain filter lends no window: the text is gathered by reads, then decoded.
    const Bytes stored = {0, 9, 'a', 0xC3, 0xA9, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80};
    auto* source = new ByteArrayInputStream(stored.data(), static_cast<int32_t>(stored.size()));
    auto* filter = new FilterInputStream(source);
    DataInputStream in(filter);
    EXPECT_EQ(in.readUTF(), String(U"a\u00e9\U0001F600"));
    EXPECT_EQ(in.read(), -1);
}

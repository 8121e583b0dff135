#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/io/ByteRleInputStream.h"
#include "brelo/io/ByteRleOutputStream.h"
#include "tests/support/StreamTestSupport.h"

using namespace brelo;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kEndOfFile = 0x1001000400000000ULL;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes encode(const Bytes& data, bool byteByByte) {
    ByteArrayOutputStream sink;
    ByteRleOutputStream out(&sink, false);
    if (byteByByte) {
        for (uint8_t b : data) {
            out.write(b);
        }
    } else {
        out.write(data.data(), 0, static_cast<int32_t>(data.size()));
    }
    out.close();
    return sink.getLength() == 0 ? Bytes() : Bytes(sink.getBuffer(), sink.getBuffer() + sink.getLength());
}

Bytes decode(const Bytes& encoded, int32_t step) {
    ByteArrayInputStream source(encoded.data(), static_cast<int32_t>(encoded.size()));
    ByteRleInputStream in(&source, false);
    return brelo::test::readAllInSteps(in, step);
}

Bytes alternating(size_t count) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = i % 2 == 0 ? 0x41 : 0x42;
    }
    return bytes;
}

}  // namespace

TEST(ByteRleStreamTest, EncodesGroupsByteExactly) {
    struct Case {
        const char* name;
        Bytes input;
        Bytes encoded;
    };
    const Case cases[] = {
        {"mixed", {0x41, 0x42, 0x42, 0x42, 0x43}, {0, 2, 0x41, 0x42, 0, 2, 0, 1, 0x43, 0, 0}},
        {"one run", {0x41, 0x41, 0x41, 0x41}, {0, 1, 0x41, 0, 3}},
        {"single byte", {0x41}, {0, 1, 0x41, 0, 0}},
        {"empty", {}, {}},
        {"run then other", {0x41, 0x41, 0x42}, {0, 1, 0x41, 0, 1, 0, 1, 0x42, 0, 0}},
        {"capped run", Bytes(65536, 0x41), {0, 1, 0x41, 0xFF, 0xFF, 0, 0}},
        {"run just below the cap", Bytes(65535, 0x41), {0, 1, 0x41, 0xFF, 0xFE}},
        {"capped run goes on", Bytes(65540, 0x41), {0, 1, 0x41, 0xFF, 0xFF, 0, 4}},
        {"full literal group",
         alternating(65536),
         concat({{0xFF, 0xFF}, alternating(65535), {0, 0, 0, 1, 0x42, 0, 0}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.input, false), c.encoded) << c.name;
        EXPECT_EQ(encode(c.input, true), c.encoded) << c.name;
        EXPECT_EQ(decode(c.encoded, 7), c.input) << c.name;
        EXPECT_EQ(decode(c.encoded, 100000), c.input) << c.name;
    }
}

TEST(ByteRleStreamTest, DamagedGroupsThrowAndTheEndReadsAsMinusOne) {
    struct Case {
        const char* name;
        Bytes encoded;
    };
    const Case cases[] = {
        {"no repeat count", {0, 1, 0x41}},
        {"half a literal count", {0}},
        {"short literals", {0, 3, 0x41, 0x42}},
        {"half a repeat count", {0, 1, 0x41, 0}},
        {"chained count missing", {0, 1, 0x41, 0xFF, 0xFF}},
        {"no literal to repeat", {0, 0, 0, 5}},
        {"damage after a good group", {0, 1, 0x41, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        try {
            decode(c.encoded, 16);
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.getCode(), kEndOfFile) << c.name;
            EXPECT_EQ(e.getMessage(), String("Detect EOF")) << c.name;
        }
    }

    ByteArrayInputStream empty(nullptr, 0);
    ByteRleInputStream in(&empty, false);
    uint8_t buffer[4];
    EXPECT_EQ(in.read(buffer, 0, 4), -1);
    EXPECT_EQ(in.read(), -1);
    EXPECT_EQ(in.skip(5), -1);
}

TEST(ByteRleStreamTest, SkipDecodesWithoutStoring) {
    const Bytes encoded{0, 2, 0x41, 0x42, 0, 3, 0, 1, 0x43, 0, 0};
    ByteArrayInputStream source(encoded.data(), static_cast<int32_t>(encoded.size()));
    ByteRleInputStream in(&source, false);
    EXPECT_EQ(in.skip(3), 3);
    EXPECT_EQ(in.read(), 0x42);
    EXPECT_EQ(in.skip(100), 2);
    EXPECT_EQ(in.skip(1), -1);
}

TEST(ByteRleStreamTest, RoundTripsRandomRunsWhateverTheSplit) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> runLength(1, 300);
    std::uniform_int_distribution<int> value(0, 3);
    std::uniform_int_distribution<int> piece(0, 5000);
    for (int round = 0; round < 20; ++round) {
        Bytes data;
        while (data.size() < 200000) {
            // Runs of every length, including single bytes that make literal stretches.
            const int length = round % 2 == 0 ? runLength(random) : 1 + runLength(random) / 200;
            data.insert(data.end(), static_cast<size_t>(length), static_cast<uint8_t>(value(random)));
        }
        ByteArrayOutputStream sink;
        ByteRleOutputStream out(&sink, false);
        size_t done = 0;
        while (done < data.size()) {
            const auto n = std::min(data.size() - done, static_cast<size_t>(piece(random)));
            out.write(data.data(), static_cast<int32_t>(done), static_cast<int32_t>(n));
            done += n;
        }
        out.close();
        const Bytes encoded(sink.getBuffer(), sink.getBuffer() + sink.getLength());
        EXPECT_EQ(decode(encoded, 1 + piece(random)), data) << round;
    }
}

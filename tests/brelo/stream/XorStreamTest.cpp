#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/XorInputStream.h"
#include "brelo/stream/XorOutputStream.h"
#include "tests/support/StreamTestSupport.h"

using namespace brelo;

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kPlain{0x00, 0xFF, 0x55, 0xAA, 0x01, 0x80, 0x7F, 0x10};

Bytes contents(const ByteArrayOutputStream& sink) {
    return sink.getLength() == 0 ? Bytes() : Bytes(sink.getBuffer(), sink.getBuffer() + sink.getLength());
}

Bytes scramble(const Bytes& plain, uint64_t seed) {
    ByteArrayOutputStream sink;
    XorOutputStream out(&sink, seed, false);
    out.write(plain.data(), 0, static_cast<int32_t>(plain.size()));
    return contents(sink);
}

Bytes unscramble(const Bytes& scrambled, uint64_t seed, int32_t step) {
    ByteArrayInputStream source(scrambled.data(), static_cast<int32_t>(scrambled.size()));
    XorInputStream in(&source, seed, false);
    return brelo::test::readAllInSteps(in, step);
}

// Refuses its n-th byte once.
class FailingOnceStream : public OutputStream {
public:
    explicit FailingOnceStream(int failAt) : failAt(failAt) {}
    void write(const uint8_t* data, int32_t offset, int32_t length) override {
        for (int32_t i = 0; i < length; ++i) {
            if (seen++ == failAt) {
                throw Exception(0x1001002900000000ULL, U"full");
            }
            bytes.push_back(data[offset + i]);
        }
    }
    Bytes bytes;
    int failAt;
    int seen = 0;
};

}  // namespace

TEST(XorStreamTest, ScramblesWithTheGeneratorsLowBytes) {
    struct Case {
        uint64_t seed;
        Bytes scrambled;
    };
    const Case cases[] = {
        {0, {0x60, 0xC7, 0x2F, 0x14, 0xF7, 0xBA, 0xC8, 0x13}},
        {42, {0x35, 0x08, 0xB4, 0x82, 0xE5, 0xCB, 0xFC, 0x7D}},
        {0xFFFFFFFFFFFFFFFFULL, {0xB3, 0x3C, 0x42, 0x34, 0x68, 0xCC, 0xE5, 0x1C}},
        {0x123456789ABCDEF0ULL, {0xC1, 0xD4, 0xD5, 0xBC, 0xF4, 0xA2, 0x86, 0xDC}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scramble(kPlain, c.seed), c.scrambled) << c.seed;
        EXPECT_EQ(unscramble(c.scrambled, c.seed, 3), kPlain) << c.seed;

        // One call or one byte at a time: the key advances per byte, never per call.
        ByteArrayOutputStream sink;
        XorOutputStream out(&sink, c.seed, false);
        for (uint8_t b : kPlain) {
            out.write(0x100 | b);
        }
        EXPECT_EQ(contents(sink), c.scrambled) << c.seed;
    }
}

TEST(XorStreamTest, RoundTripsRandomDataOnlyWithTheSameSeed) {
    std::mt19937 random(3);
    Bytes data(100000);
    for (uint8_t& b : data) {
        b = static_cast<uint8_t>(random());
    }
    const Bytes scrambled = scramble(data, 0xC0FFEE);
    EXPECT_NE(scrambled, data);
    for (int32_t step : {1, 7, 4096, 200000}) {
        EXPECT_EQ(unscramble(scrambled, 0xC0FFEE, step), data) << step;
    }
    EXPECT_NE(unscramble(scrambled, 0xC0FFEF, 4096), data);
}

TEST(XorStreamTest, SkipConsumesTheKeyOfTheBytesSkipped) {
    const Bytes data(64, 0x5A);
    const Bytes scrambled = scramble(data, 9);
    ByteArrayInputStream source(scrambled.data(), static_cast<int32_t>(scrambled.size()));
    XorInputStream in(&source, 9, false);
    EXPECT_EQ(in.skip(10), 10);
    uint8_t rest[54];
    EXPECT_EQ(in.read(rest, 0, 54), 54);
    EXPECT_EQ(Bytes(rest, rest + 54), Bytes(54, 0x5A));
    EXPECT_EQ(in.skip(10), 10);
    EXPECT_EQ(in.skip(-1), 0);
}

TEST(XorStreamTest, ARefusedByteKeepsItsKeyByte) {
    FailingOnceStream target(2);
    XorOutputStream out(&target, 5, false);
    EXPECT_THROW(out.write(kPlain.data(), 0, 5), Exception);
    out.write(kPlain.data(), 2, 6);
    EXPECT_EQ(target.bytes, scramble(kPlain, 5));
}

TEST(XorStreamTest, OwnedTargetIsClosedWithTheFilter) {
    struct ClosingStream : ByteArrayOutputStream {
        explicit ClosingStream(bool* closed) : closed(closed) {}
        void close() override { *closed = true; }
        bool* closed;
    };
    bool closed = false;
    {
        XorOutputStream out(std::make_unique<ClosingStream>(&closed), 1);
        out.write(1);
    }
    EXPECT_TRUE(closed);
}

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/io/RleInputStream.h"
#include "brelo/io/RleOutputStream.h"
#include "tests/support/StreamTestSupport.h"

using namespace brelo;

namespace {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;

constexpr uint64_t kEndOfFile = 0x1001000400000000ULL;
constexpr int32_t kAlphaMask = static_cast<int32_t>(0xFF000000u);

// Collects the bytes and notes whether the filter flushed or closed it.
class RecordingStream : public OutputStream {
public:
    void write(const uint8_t* data, int32_t offset, int32_t length) override {
        bytes.insert(bytes.end(), data + offset, data + offset + length);
    }
    void flush() override { flushed = true; }
    void close() override { closed = true; }

    Bytes bytes;
    bool flushed = false;
    bool closed = false;
};

Bytes pixelBytes(const Pixels& pixels) {
    Bytes bytes;
    for (uint32_t p : pixels) {
        for (int b = 0; b < 4; ++b) {
            bytes.push_back(static_cast<uint8_t>(p >> (8 * b)));
        }
    }
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes encodeIncrementally(const Pixels& pixels, bool started, int32_t key, int32_t mask) {
    RecordingStream target;
    RleOutputStream out(&target, started, key, mask, true);
    const Bytes bytes = pixelBytes(pixels);
    out.write(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
    out.close();
    return target.bytes;
}

Bytes encodeInOnePass(const Pixels& pixels, int32_t begin, bool started, int32_t key, int32_t mask) {
    RecordingStream target;
    RleOutputStream out(&target, started, key, mask, true);
    out.encodePixels(reinterpret_cast<const int32_t*>(pixels.data()), static_cast<int32_t>(pixels.size()), begin);
    return target.bytes;
}

Bytes decode(const Bytes& encoded, int32_t fill, int32_t step) {
    ByteArrayInputStream source(encoded.data(), static_cast<int32_t>(encoded.size()));
    RleInputStream in(&source, fill, false);
    return brelo::test::readAllInSteps(in, step);
}

Pixels repeated(size_t count, uint32_t value) {
    return Pixels(count, value);
}

Pixels join(std::initializer_list<Pixels> parts) {
    Pixels all;
    for (const Pixels& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Pixels distinctOpaque(size_t count) {
    Pixels pixels(count);
    for (size_t i = 0; i < count; ++i) {
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i);
    }
    return pixels;
}

template <typename Fn>
void expectEndOfFile(Fn fn, const std::string& name) {
    try {
        fn();
        ADD_FAILURE() << name << ": no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), kEndOfFile) << name;
        EXPECT_EQ(e.getMessage(), String("Detect EOF")) << name;
    }
}

}  // namespace

TEST(RleOutputStreamTest, EncodesGroupsByteExactly) {
    const uint32_t p = 0x80FFFFFFu;
    const Bytes pb = pixelBytes({p});
    struct Case {
        const char* name;
        Pixels pixels;
        bool started;
        Bytes encoded;
    };
    const Case cases[] = {
        {"run, pixel, run", {0, 0, p, 0}, false, concat({{0, 2, 0, 1}, pb, {0, 1, 0, 0}})},
        {"transparent only", {0, 0, 0, 0}, false, {}},
        {"started, nothing", {}, true, {}},
        {"started, one transparent", {0}, true, {0, 1, 0, 0}},
        {"literal at the end", {p}, false, concat({{0, 0, 0, 1}, pb})},
        {"capped run then pixel", join({repeated(65535, 0), {p}}), true, concat({{0xFF, 0xFF, 0, 1}, pb})},
        {"capped run at the end", repeated(65535, 0), true, {0xFF, 0xFF, 0, 0}},
        {"capped run goes on", repeated(65536, 0), true, {0xFF, 0xFF, 0, 0, 0, 1, 0, 0}},
        {"long leading run is cut", join({repeated(70000, 0), {p}}), false,
         concat({{0xFF, 0xFF, 0, 0, 0x11, 0x71, 0, 1}, pb})},
        {"full literal block", join({distinctOpaque(65536)}), true,
         concat({{0, 0, 0xFF, 0xFF}, pixelBytes(distinctOpaque(65535)), {0, 0, 0, 1},
                 pixelBytes({0xFF000000u | 65535u})})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeIncrementally(c.pixels, c.started, 0, kAlphaMask), c.encoded) << c.name;
        if (!c.pixels.empty()) {
            EXPECT_EQ(encodeInOnePass(c.pixels, 0, c.started, 0, kAlphaMask), c.encoded) << c.name;
        }
    }
    // One pass over nothing, once started, still writes its one (empty) group.
    EXPECT_EQ(encodeInOnePass({}, 0, true, 0, kAlphaMask), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(encodeInOnePass({}, 0, false, 0, kAlphaMask), Bytes());
}

TEST(RleOutputStreamTest, OnlyTransparentPixelsLeaveTheTargetAlone) {
    RecordingStream target;
    RleOutputStream out(&target, false, 0, kAlphaMask, true);
    const Bytes bytes = pixelBytes(repeated(4, 0x00123456u));
    out.write(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
    out.close();
    EXPECT_TRUE(target.bytes.empty());
    EXPECT_FALSE(out.isStarted());
    EXPECT_FALSE(target.flushed);
    EXPECT_FALSE(target.closed);

    RecordingStream other;
    RleOutputStream written(&other, false, 0, kAlphaMask, true);
    const Bytes opaque = pixelBytes({0xFF000000u});
    written.write(opaque.data(), 0, 4);
    written.close();
    EXPECT_TRUE(written.isStarted());
    EXPECT_TRUE(other.closed);
}

TEST(RleOutputStreamTest, KeepsAPixelSplitBetweenWrites) {
    const Pixels pixels{0x11223344u, 0x55667788u, 0, 0xAABBCCDDu};
    const Bytes bytes = pixelBytes(pixels);
    const Bytes whole = encodeIncrementally(pixels, false, 0, kAlphaMask);
    const size_t splits[][3] = {{6, 2, 8}, {1, 1, 14}, {3, 3, 10}, {0, 16, 0}};
    for (const auto& split : splits) {
        RecordingStream target;
        RleOutputStream out(&target, false, 0, kAlphaMask, true);
        size_t done = 0;
        for (size_t n : split) {
            out.write(bytes.data(), static_cast<int32_t>(done), static_cast<int32_t>(n));
            done += n;
        }
        out.close();
        EXPECT_EQ(target.bytes, whole) << split[0] << " " << split[1];
    }

    // Bytes of an unfinished pixel at close are dropped.
    RecordingStream target;
    RleOutputStream out(&target, true, 0, kAlphaMask, true);
    out.write(bytes.data(), 0, 7);
    out.close();
    EXPECT_EQ(target.bytes, concat({{0, 0, 0, 1}, pixelBytes({pixels[0]})}));
}

TEST(RleOutputStreamTest, OnePassAndRepeatedKeyMatchTheIncrementalEncoding) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> runLength(0, 90000);
    std::uniform_int_distribution<int> literalLength(0, 70000);
    std::uniform_int_distribution<uint32_t> anyValue;
    for (int round = 0; round < 12; ++round) {
        Pixels pixels;
        const bool started = round % 3 == 0;
        while (pixels.size() < 400000) {
            // Transparent pixels of any colour, then opaque ones.
            for (int i = runLength(random) / (round % 2 == 0 ? 1 : 50); i > 0; --i) {
                pixels.push_back(anyValue(random) & 0x00FFFFFFu);
            }
            for (int i = literalLength(random) / (round % 2 == 0 ? 1 : 50); i > 0; --i) {
                pixels.push_back(anyValue(random) | 0x01000000u);
            }
        }
        const Bytes expected = encodeIncrementally(pixels, started, 0, kAlphaMask);
        EXPECT_EQ(encodeInOnePass(pixels, 0, started, 0, kAlphaMask), expected) << round;

        // A leading run counted rather than stored: encodePixels' begin, and encodeRepeated.
        const int32_t begin = runLength(random);
        Pixels withLead = join({repeated(static_cast<size_t>(begin), 0), pixels});
        const Bytes leadExpected = encodeIncrementally(withLead, started, 0, kAlphaMask);
        Pixels onlyRest = withLead;
        EXPECT_EQ(encodeInOnePass(onlyRest, begin, started, 0, kAlphaMask), leadExpected) << round;

        RecordingStream target;
        RleOutputStream out(&target, started, 0, kAlphaMask, true);
        out.encodeRepeated(begin);
        const Bytes rest = pixelBytes(pixels);
        out.write(rest.data(), 0, static_cast<int32_t>(rest.size()));
        out.close();
        EXPECT_EQ(target.bytes, leadExpected) << round;
    }
}

TEST(RleStreamTest, RoundTripsRandomLayersWhateverTheSplit) {
    std::mt19937 random(23);
    std::uniform_int_distribution<int> runLength(0, 3000);
    std::uniform_int_distribution<int> piece(0, 20000);
    std::uniform_int_distribution<uint32_t> anyValue;
    const int32_t fill = 0x00FFFFFF;
    for (int round = 0; round < 10; ++round) {
        Pixels pixels;
        Pixels expected;
        while (pixels.size() < 150000) {
            for (int i = runLength(random) * (round % 2 == 0 ? 40 : 1); i > 0; --i) {
                pixels.push_back(anyValue(random) & 0x00FFFFFFu);
                expected.push_back(static_cast<uint32_t>(fill));
            }
            for (int i = runLength(random) / 10; i > 0; --i) {
                const uint32_t opaque = anyValue(random) | 0x01000000u;
                pixels.push_back(opaque);
                expected.push_back(opaque);
            }
        }
        const Bytes bytes = pixelBytes(pixels);
        RecordingStream target;
        RleOutputStream out(&target, true, 0, kAlphaMask, true);
        size_t done = 0;
        while (done < bytes.size()) {
            const auto n = std::min(bytes.size() - done, static_cast<size_t>(piece(random)));
            out.write(bytes.data(), static_cast<int32_t>(done), static_cast<int32_t>(n));
            done += n;
        }
        out.close();
        EXPECT_EQ(decode(target.bytes, fill, 1 + piece(random)), pixelBytes(expected)) << round;

        ByteArrayInputStream source(target.bytes.data(), static_cast<int32_t>(target.bytes.size()));
        RleInputStream in(&source, fill, false);
        Bytes direct(bytes.size());
        in.readPixels(direct.data(), static_cast<int32_t>(pixels.size()));
        EXPECT_EQ(direct, pixelBytes(expected)) << round;
    }
}

TEST(RleInputStreamTest, FillsWithItsOwnValueAndContinuesInsideAPixel) {
    EXPECT_EQ(decode({0, 1, 0, 0}, 0x00FFFFFF, 16), (Bytes{0xFF, 0xFF, 0xFF, 0x00}));
    const Bytes encoded = concat({{0, 2, 0, 1}, pixelBytes({0x44332211u})});
    const Bytes expected{4, 3, 2, 1, 4, 3, 2, 1, 0x11, 0x22, 0x33, 0x44};
    for (int32_t step : {1, 3, 5, 12}) {
        EXPECT_EQ(decode(encoded, 0x01020304, step), expected) << step;
    }

    ByteArrayInputStream source(encoded.data(), static_cast<int32_t>(encoded.size()));
    RleInputStream in(&source, 0x01020304, false);
    EXPECT_EQ(in.skip(5), 5);
    EXPECT_EQ(in.read(), 3);
    EXPECT_EQ(in.skip(100), 6);
    EXPECT_EQ(in.skip(1), -1);
}

TEST(RleInputStreamTest, SkipsCountsBeyondFourGibibytes) {
    // 16385 full groups of transparent pixels (just over 4 GiB decoded), then one literal pixel.
    constexpr int64_t kGroups = 16385;
    Bytes encoded;
    for (int64_t g = 0; g < kGroups; ++g) {
        encoded.insert(encoded.end(), {0xFF, 0xFF, 0, 0});
    }
    encoded = concat({encoded, {0, 0, 0, 1}, pixelBytes({0x44332211u})});
    const int64_t fillBytes = kGroups * RleInputStream::kMaxCount * RleInputStream::kPixelSize;
    ASSERT_GT(fillBytes, int64_t{1} << 32);

    ByteArrayInputStream source(encoded.data(), static_cast<int32_t>(encoded.size()));
    RleInputStream in(&source, 0, false);
    EXPECT_EQ(in.skip(fillBytes), fillBytes);
    uint8_t pixel[4] = {};
    EXPECT_EQ(in.read(pixel, 0, 4), 4);
    EXPECT_EQ(Bytes(pixel, pixel + 4), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(in.skip(int64_t{1} << 33), -1);
}

TEST(RleInputStreamTest, DamagedGroupsThrowDetectEof) {
    struct Case {
        const char* name;
        Bytes encoded;
    };
    const Case cases[] = {
        {"half a run count", {0}},
        {"no literal count", {0, 1}},
        {"half a literal count", {0, 1, 0}},
        {"short literals", {0, 0, 0, 2, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        expectEndOfFile([&] { decode(c.encoded, 0, 16); }, c.name);
        ByteArrayInputStream source(c.encoded.data(), static_cast<int32_t>(c.encoded.size()));
        RleInputStream in(&source, 0, false);
        uint8_t out[64];
        expectEndOfFile([&] { in.readPixels(out, 16); }, std::string(c.name) + " (readPixels)");
    }
    ByteArrayInputStream empty(nullptr, 0);
    RleInputStream in(&empty, 0, false);
    uint8_t buffer[4];
    EXPECT_EQ(in.read(buffer, 0, 4), -1);
}

TEST(RleInputStreamTest, ReadPixelsNeverWritesPastItsOutput) {
    const Bytes tooManyFills{0, 5, 0, 0};
    const Bytes tooManyLiterals = concat({{0, 1, 0, 2}, pixelBytes({1, 2})});
    for (const Bytes& encoded : {tooManyFills, tooManyLiterals}) {
        ByteArrayInputStream source(encoded.data(), static_cast<int32_t>(encoded.size()));
        RleInputStream in(&source, 0x7F7F7F7F, false);
        Bytes out(3 * 4 + 4, 0xEE);
        expectEndOfFile([&] { in.readPixels(out.data(), 2); }, "overlong group");
        EXPECT_EQ(out[8], 0xEE);
        EXPECT_EQ(out[15], 0xEE);
    }
}

TEST(RleInputStreamTest, OwnsAStreamGivenToIt) {
    const Bytes encoded{0, 1, 0, 0};
    auto source = std::make_unique<ByteArrayInputStream>(encoded.data(), 4);
    RleInputStream in(std::move(source), 0x01020304);
    EXPECT_TRUE(in.isDeleteInputStream());
    EXPECT_EQ(in.read(), 4);
}

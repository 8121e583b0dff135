#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/io/DeflaterOutputStream.h"
#include "brelo/io/InflaterInputStream.h"

using namespace brelo;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kZlibError = 0x0001000200000000ULL;

Bytes contents(const ByteArrayOutputStream& sink) {
    return sink.getLength() == 0 ? Bytes() : Bytes(sink.getBuffer(), sink.getBuffer() + sink.getLength());
}

Bytes compress(const Bytes& data) {
    ByteArrayOutputStream sink;
    DeflaterOutputStream out(&sink, false);
    out.write(data.data(), 0, static_cast<int32_t>(data.size()));
    out.close();
    return contents(sink);
}

// Inflates with zlib itself, so the stream is checked against the reference decoder.
Bytes inflateDirect(const Bytes& compressed, bool* ended) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    Bytes result;
    uint8_t chunk[1024];
    z.next_in = const_cast<Bytef*>(compressed.data());
    z.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    do {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        result.insert(result.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    } while (status == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
    *ended = status == Z_STREAM_END;
    inflateEnd(&z);
    return result;
}

Bytes randomBytes(size_t count, uint32_t seed, int alphabet) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, alphabet - 1);
    Bytes bytes(count);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(value(random));
    }
    return bytes;
}

template <typename Fn>
void expectZlibError(Fn fn, const char32_t* message) {
    try {
        fn();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), kZlibError);
        EXPECT_EQ(e.getMessage(), String(message));
    }
}

}  // namespace

TEST(DeflaterOutputStreamTest, EmitsNothingUntilWrittenAndAnEmptyBlockForAnEmptyWrite) {
    ByteArrayOutputStream untouched;
    { DeflaterOutputStream out(&untouched, false); }
    EXPECT_EQ(untouched.getLength(), 0);

    ByteArrayOutputStream sink;
    DeflaterOutputStream out(&sink, false);
    out.write(nullptr, 0, 0);
    EXPECT_EQ(sink.getLength(), 0);
    out.close();
    EXPECT_EQ(contents(sink), (Bytes{0x03, 0x00}));
    EXPECT_EQ(out.getState(), DeflaterOutputStream::kFinished);
}

TEST(DeflaterOutputStreamTest, EveryWriteThatEmitsLeavesAnInflatablePrefix) {
    // Incompressible data makes the deflater emit during the write, which then ends with a
    // sync flush: everything written so far can be inflated before the stream is closed.
    const Bytes data = randomBytes(20000, 7, 256);
    ByteArrayOutputStream sink;
    DeflaterOutputStream out(&sink, false);
    out.write(data.data(), 0, static_cast<int32_t>(data.size()));
    const Bytes prefix = contents(sink);
    ASSERT_GE(prefix.size(), 4u);
    EXPECT_EQ(Bytes(prefix.end() - 4, prefix.end()), (Bytes{0x00, 0x00, 0xFF, 0xFF}));
    bool ended = true;
    EXPECT_EQ(inflateDirect(prefix, &ended), data);
    EXPECT_FALSE(ended);

    out.close();
    EXPECT_EQ(inflateDirect(contents(sink), &ended), data);
    EXPECT_TRUE(ended);
}

TEST(DeflaterOutputStreamTest, DestructorFinishesTheStream) {
    const Bytes data = randomBytes(3000, 3, 4);
    ByteArrayOutputStream sink;
    {
        DeflaterOutputStream out(&sink, false);
        out.write(data.data(), 0, static_cast<int32_t>(data.size()));
    }
    bool ended = false;
    EXPECT_EQ(inflateDirect(contents(sink), &ended), data);
    EXPECT_TRUE(ended);
}

// Asserts nothing itself: the destructor must not touch the destroyed target, which only
// the address sanitizer's build can see, as a use after free.
TEST(DeflaterOutputStreamTest, DestructorSurvivesADestroyedTarget) {
    const Bytes data = randomBytes(100, 5, 4);
    auto sink = std::make_unique<ByteArrayOutputStream>();
    auto out = std::make_unique<DeflaterOutputStream>(sink.get(), true);
    out->write(data.data(), 0, static_cast<int32_t>(data.size()));
    sink.reset();
    out.reset();
}

TEST(InflaterInputStreamTest, RestoresHundredBytesThenEnds) {
    Bytes data(100);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(i * 7);
    }
    const Bytes compressed = compress(data);
    ByteArrayInputStream source(compressed.data(), static_cast<int32_t>(compressed.size()));
    InflaterInputStream in(&source, false);
    EXPECT_EQ(in.read(nullptr, 0, 0), 0);
    Bytes restored(200);
    EXPECT_EQ(in.read(restored.data(), 0, 200), 100);
    restored.resize(100);
    EXPECT_EQ(restored, data);
    uint8_t byte = 0;
    EXPECT_EQ(in.read(&byte, 0, 0), 0);
    EXPECT_EQ(in.read(&byte, 0, 1), -1);
    EXPECT_EQ(in.read(), -1);
    EXPECT_EQ(in.skip(10), 10);
    EXPECT_EQ(in.skip(-3), 0);
    EXPECT_EQ(in.position(), -1);
}

TEST(InflaterInputStreamTest, SkipReadsThroughTheData) {
    const Bytes data = randomBytes(10000, 11, 16);
    const Bytes compressed = compress(data);
    ByteArrayInputStream source(compressed.data(), static_cast<int32_t>(compressed.size()));
    InflaterInputStream in(&source, false);
    EXPECT_EQ(in.skip(5000), 4096);
    EXPECT_EQ(in.read(), data[4096]);
    EXPECT_EQ(in.skip(100), 100);
    EXPECT_EQ(in.read(), data[4197]);
}

TEST(InflaterInputStreamTest, RoundTripsRandomDataWhateverTheSplit) {
    std::mt19937 random(42);
    const size_t sizes[] = {1, 4095, 4096, 4097, 70000, 300000};
    for (size_t size : sizes) {
        for (int alphabet : {2, 256}) {
            const Bytes data = randomBytes(size, static_cast<uint32_t>(size + alphabet), alphabet);
            ByteArrayOutputStream sink;
            {
                DeflaterOutputStream out(&sink, false);
                std::uniform_int_distribution<int> piece(0, 9000);
                size_t done = 0;
                while (done < data.size()) {
                    const auto n = std::min(data.size() - done, static_cast<size_t>(piece(random)));
                    if (n == 1) {
                        out.write(data[done]);
                    } else {
                        out.write(data.data(), static_cast<int32_t>(done), static_cast<int32_t>(n));
                    }
                    done += n;
                }
                out.close();
            }
            const Bytes compressed = contents(sink);
            ByteArrayInputStream source(compressed.data(), static_cast<int32_t>(compressed.size()));
            InflaterInputStream in(&source, false);
            Bytes restored(size + 10);
            size_t got = 0;
            std::uniform_int_distribution<int> piece(1, 7000);
            for (;;) {
                const auto n = static_cast<int32_t>(std::min(restored.size() - got, static_cast<size_t>(piece(random))));
                const int32_t count = in.read(restored.data(), static_cast<int32_t>(got), n);
                if (count < 0) {
                    break;
                }
                got += static_cast<size_t>(count);
            }
            restored.resize(got);
            EXPECT_EQ(restored, data) << size << " " << alphabet;
        }
    }
}

TEST(InflaterInputStreamTest, CorruptDataThrowsWithTheZlibStatus) {
    const Bytes corrupt{0x07, 0x00, 0x00};
    ByteArrayInputStream source(corrupt.data(), static_cast<int32_t>(corrupt.size()));
    InflaterInputStream in(&source, false);
    uint8_t buffer[16];
    expectZlibError([&] { in.read(buffer, 0, 16); }, U"[IIS]Zlib status -3 inputStream illegal.");
    EXPECT_EQ(in.getStatus(), Z_DATA_ERROR);
    expectZlibError([&] { in.read(buffer, 0, 16); }, U"[IIS]Zlib status -3 inputStream illegal.");
}

TEST(InflaterInputStreamTest, TruncatedDataDeliversWhatItHasThenThrows) {
    const Bytes data = randomBytes(50000, 9, 256);
    Bytes compressed = compress(data);
    compressed.resize(compressed.size() / 2);
    ByteArrayInputStream source(compressed.data(), static_cast<int32_t>(compressed.size()));
    InflaterInputStream in(&source, false);
    Bytes restored(data.size());
    int32_t got = 0;
    expectZlibError(
        [&] {
            for (;;) {
                const int32_t count = in.read(restored.data(), got, static_cast<int32_t>(restored.size()) - got);
                ASSERT_GT(count, 0);
                got += count;
            }
        },
        U"[IIS]Zlib status -5 inputStream illegal.");
    EXPECT_GT(got, 0);
    EXPECT_TRUE(std::equal(restored.begin(), restored.begin() + got, data.begin()));
}

TEST(InflaterInputStreamTest, AnEmptySourceReadsAsEmpty) {
    ByteArrayInputStream source(nullptr, 0);
    InflaterInputStream in(&source, false);
    uint8_t buffer[4];
    EXPECT_EQ(in.read(buffer, 0, 4), -1);
}

TEST(InflaterInputStreamTest, CloseEndsTheInflaterAndClosesTheSource) {
    const Bytes compressed = compress(Bytes(10, 0x41));
    struct ClosingSource : ByteArrayInputStream {
        using ByteArrayInputStream::ByteArrayInputStream;
        void close() override { closed = true; }
        bool closed = false;
    } source(compressed.data(), static_cast<int32_t>(compressed.size()));
    InflaterInputStream in(&source, true);
    EXPECT_EQ(in.read(), 0x41);
    in.close();
    EXPECT_EQ(in.getState(), InflaterInputStream::kEnded);
    EXPECT_TRUE(source.closed);
    in.close();
}

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/io/DeflaterOutputStream.h"
#include "brelo/io/InflaterInputStream.h"
#include "brelo/io/RleInputStream.h"
#include "brelo/io/RleOutputStream.h"

using namespace brelo;

namespace {

constexpr int32_t kSide = 4096;
constexpr int32_t kPixels = kSide * kSide;
constexpr int32_t kBytes = kPixels * 4;
constexpr int32_t kZlibBuffer = 4096;
constexpr int32_t kAlphaMask = static_cast<int32_t>(0xFF000000u);

using Bytes = std::vector<uint8_t>;

// The machine is shared: the fastest repetition is the steadiest figure to compare.
double fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

void setPixel(Bytes& pixels, int32_t x, int32_t y, int r, int g, int b, int a) {
    uint8_t* p = pixels.data() + (static_cast<size_t>(y) * kSide + x) * 4;
    p[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
    p[3] = static_cast<uint8_t>(std::clamp(a, 0, 255));
}

// A painted layer: a flat backdrop, a soft radial gradient, flat shapes, and a noisy
// (textured brush) patch.
const Bytes& paintedLayer() {
    static const Bytes pixels = [] {
        Bytes layer(kBytes);
        std::mt19937 random(1);
        std::uniform_int_distribution<int> noise(-3, 3);
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                const double dx = x - 2600.0;
                const double dy = y - 1500.0;
                const double distance = std::sqrt(dx * dx + dy * dy);
                if (distance < 1200.0) {
                    const int shade = static_cast<int>(distance / 1200.0 * 90.0);
                    setPixel(layer, x, y, 240 - shade, 200 - shade / 2, 150 + shade / 3, 255);
                } else if (x > 300 && x < 1500 && y > 2200 && y < 3800) {
                    setPixel(layer, x, y, 40, 90, 160, 255);
                } else if (x > 1800 && x < 3400 && y > 2900 && y < 3600) {
                    setPixel(layer, x, y, 120 + noise(random), 80 + noise(random), 60 + noise(random), 255);
                } else {
                    setPixel(layer, x, y, 250, 248, 240, 255);
                }
            }
        }
        return layer;
    }();
    return pixels;
}

// A mostly transparent layer: a few strokes and blobs on nothing.
const Bytes& sparseLayer() {
    static const Bytes pixels = [] {
        Bytes layer(kBytes, 0);
        for (int stroke = 0; stroke < 24; ++stroke) {
            const double cy = 150.0 + stroke * 160.0;
            for (int32_t x = 200; x < 3900; ++x) {
                const double centre = cy + 60.0 * std::sin(x / (120.0 + stroke * 7));
                for (int32_t y = static_cast<int32_t>(centre) - 6; y <= static_cast<int32_t>(centre) + 6; ++y) {
                    const int alpha = 255 - static_cast<int>(std::abs(y - centre) * 30.0);
                    setPixel(layer, x, y, 20 + stroke * 9, 60, 200 - stroke * 5, alpha);
                }
            }
        }
        return layer;
    }();
    return pixels;
}

Bytes compressWithStream(const Bytes& data, int32_t chunk) {
    ByteArrayOutputStream sink;
    DeflaterOutputStream out(&sink, false);
    for (int32_t done = 0; done < static_cast<int32_t>(data.size()); done += chunk) {
        out.write(data.data(), done, std::min(chunk, static_cast<int32_t>(data.size()) - done));
    }
    out.close();
    return Bytes(sink.getBuffer(), sink.getBuffer() + sink.getLength());
}

// The framework stream: writes of `chunk` bytes into memory that is already there.
void BM_DeflateStream(benchmark::State& state) {
    const Bytes& data = paintedLayer();
    const auto chunk = static_cast<int32_t>(state.range(0));
    int64_t compressed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sink = std::make_unique<ByteArrayOutputStream>();
        sink->ensureCapacity(kBytes / 4);
        state.ResumeTiming();
        DeflaterOutputStream out(sink.get(), false);
        for (int32_t done = 0; done < kBytes; done += chunk) {
            out.write(data.data(), done, std::min(chunk, kBytes - done));
        }
        out.close();
        compressed = sink->getLength();
    }
    state.counters["ratio"] = static_cast<double>(kBytes) / static_cast<double>(compressed);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DeflateStream)->Arg(64 * 1024)->Arg(1024 * 1024)->Arg(kBytes)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// zlib itself with the same parameters, input pieces and 4096-byte output buffer.
void BM_DeflateZlib(benchmark::State& state) {
    const Bytes& data = paintedLayer();
    const auto chunk = static_cast<int32_t>(state.range(0));
    Bytes sink(kBytes / 4);
    int64_t compressed = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, -1, 8, -15, 8, 0);
        uint8_t output[kZlibBuffer];
        size_t length = 0;
        auto drain = [&](int flush) {
            do {
                z.next_out = output;
                z.avail_out = kZlibBuffer;
                deflate(&z, flush);
                const size_t produced = kZlibBuffer - z.avail_out;
                std::memcpy(sink.data() + length, output, produced);
                length += produced;
            } while (z.avail_out == 0);
        };
        for (int32_t done = 0; done < kBytes; done += chunk) {
            z.next_in = const_cast<Bytef*>(data.data() + done);
            z.avail_in = static_cast<uInt>(std::min(chunk, kBytes - done));
            drain(Z_NO_FLUSH);
        }
        drain(Z_FINISH);
        deflateEnd(&z);
        compressed = static_cast<int64_t>(length);
    }
    state.counters["ratio"] = static_cast<double>(kBytes) / static_cast<double>(compressed);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DeflateZlib)->Arg(64 * 1024)->Arg(1024 * 1024)->Arg(kBytes)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_InflateStream(benchmark::State& state) {
    const Bytes compressed = compressWithStream(paintedLayer(), kBytes);
    const auto chunk = static_cast<int32_t>(state.range(0));
    Bytes output(kBytes);
    for (auto _ : state) {
        ByteArrayInputStream source(compressed.data(), static_cast<int32_t>(compressed.size()));
        InflaterInputStream in(&source, false);
        int32_t done = 0;
        while (done < kBytes) {
            const int32_t count = in.read(output.data(), done, std::min(chunk, kBytes - done));
            if (count < 0) {
                break;
            }
            done += count;
        }
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_InflateStream)->Arg(64 * 1024)->Arg(kBytes)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// zlib itself: input copied through a 4096-byte buffer, output straight into place.
void BM_InflateZlib(benchmark::State& state) {
    const Bytes compressed = compressWithStream(paintedLayer(), kBytes);
    const auto chunk = static_cast<int32_t>(state.range(0));
    Bytes output(kBytes);
    for (auto _ : state) {
        z_stream z{};
        inflateInit2(&z, -15);
        uint8_t input[kZlibBuffer];
        size_t consumed = 0;
        int32_t done = 0;
        int status = Z_OK;
        while (done < kBytes && status != Z_STREAM_END) {
            z.next_out = output.data() + done;
            z.avail_out = static_cast<uInt>(std::min(chunk, kBytes - done));
            const uInt wanted = z.avail_out;
            while (z.avail_out > 0 && status != Z_STREAM_END) {
                if (z.avail_in == 0) {
                    const size_t n = std::min<size_t>(kZlibBuffer, compressed.size() - consumed);
                    std::memcpy(input, compressed.data() + consumed, n);
                    consumed += n;
                    z.next_in = input;
                    z.avail_in = static_cast<uInt>(n);
                }
                status = inflate(&z, Z_NO_FLUSH);
            }
            done += static_cast<int32_t>(wanted - z.avail_out);
        }
        inflateEnd(&z);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_InflateZlib)->Arg(64 * 1024)->Arg(kBytes)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// Pixel run-length encoding of a mostly transparent layer through the block write.
void BM_RleEncodeSparseLayer(benchmark::State& state) {
    const Bytes& data = sparseLayer();
    int64_t encoded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sink = std::make_unique<ByteArrayOutputStream>();
        sink->ensureCapacity(kBytes / 4);
        state.ResumeTiming();
        RleOutputStream out(sink.get(), true, 0, kAlphaMask, false);
        out.write(data.data(), 0, kBytes);
        out.close();
        encoded = sink->getLength();
    }
    state.counters["ratio"] = static_cast<double>(kBytes) / static_cast<double>(encoded);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_RleEncodeSparseLayer)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The same layer in one pass over whole runs.
void BM_RleEncodePixelsSparseLayer(benchmark::State& state) {
    const Bytes& data = sparseLayer();
    std::vector<int32_t> pixels(kPixels);
    std::memcpy(pixels.data(), data.data(), kBytes);
    for (auto _ : state) {
        state.PauseTiming();
        auto sink = std::make_unique<ByteArrayOutputStream>();
        sink->ensureCapacity(kBytes / 4);
        state.ResumeTiming();
        RleOutputStream out(sink.get(), true, 0, kAlphaMask, false);
        out.encodePixels(pixels.data(), kPixels, 0);
        benchmark::DoNotOptimize(sink->getBuffer());
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_RleEncodePixelsSparseLayer)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_RleDecodeSparseLayer(benchmark::State& state) {
    ByteArrayOutputStream sink;
    {
        RleOutputStream out(&sink, true, 0, kAlphaMask, false);
        out.write(sparseLayer().data(), 0, kBytes);
        out.close();
    }
    Bytes output(kBytes);
    for (auto _ : state) {
        ByteArrayInputStream source(sink.getBuffer(), sink.getLength());
        RleInputStream in(&source, 0, false);
        in.readPixels(output.data(), kPixels);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_RleDecodeSparseLayer)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();

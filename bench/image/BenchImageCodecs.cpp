#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"

using namespace brelo;

namespace {

constexpr int32_t kCanvas = 4096;

// A canvas that compresses like a painting: soft gradients, strokes and some grain.
const std::vector<uint8_t>& paintedCanvas() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> block(static_cast<size_t>(kCanvas) * kCanvas * 4);
        uint32_t state = 7;
        for (int32_t y = 0; y < kCanvas; ++y) {
            for (int32_t x = 0; x < kCanvas; ++x) {
                state = state * 1664525u + 1013904223u;
                const uint8_t grain = static_cast<uint8_t>(state >> 29);
                uint8_t* p = block.data() + (static_cast<size_t>(y) * kCanvas + x) * 4;
                const bool stroke = std::abs(((x * 3 + y * 5) % 911) - 455) < 12;
                p[0] = static_cast<uint8_t>(x / 16 + grain);
                p[1] = static_cast<uint8_t>(stroke ? 30 : y / 16 + grain);
                p[2] = static_cast<uint8_t>((x + y) / 32);
                p[3] = 255;
            }
        }
        return block;
    }();
    return pixels;
}

// A layer that is transparent but for a few painted areas.
const std::vector<uint8_t>& sparseLayer() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> block(static_cast<size_t>(kCanvas) * kCanvas * 4, 0);
        for (int32_t y = 1000; y < 1400; ++y) {
            for (int32_t x = 700; x < 1500; ++x) {
                uint8_t* p = block.data() + (static_cast<size_t>(y) * kCanvas + x) * 4;
                const bool inside = (x - 1100) * (x - 1100) / 4 + (y - 1200) * (y - 1200) < 40000;
                if (inside) {
                    p[0] = static_cast<uint8_t>(x);
                    p[1] = static_cast<uint8_t>(y);
                    p[2] = 90;
                    p[3] = static_cast<uint8_t>(255 - (x % 7));
                }
            }
        }
        for (int32_t y = 3000; y < 3004; ++y) {
            std::memset(block.data() + (static_cast<size_t>(y) * kCanvas + 200) * 4, 200, 3000 * 4);
        }
        return block;
    }();
    return pixels;
}

void pngWriteToVector(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngFlushNothing(png_structp) {}

struct PngSource {
    const uint8_t* data;
    size_t position;
};

void pngReadFromMemory(png_structp png, png_bytep data, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    std::memcpy(data, source->data + source->position, length);
    source->position += length;
}

std::vector<uint8_t> encodeWithLibpng(const uint8_t* pixels) {
    std::vector<uint8_t> out;
    out.reserve(8 << 20);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_compression_level(png, 1);
    png_set_write_fn(png, &out, pngWriteToVector, pngFlushNothing);
    png_set_IHDR(png, info, kCanvas, kCanvas, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(kCanvas);
    for (int32_t i = 0; i < kCanvas; ++i) {
        rows[static_cast<size_t>(i)] = const_cast<uint8_t*>(pixels) + static_cast<size_t>(kCanvas - 1 - i) * kCanvas * 4;
    }
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

const std::vector<uint8_t>& encodedCanvas() {
    static const std::vector<uint8_t> png = encodeWithLibpng(paintedCanvas().data());
    return png;
}

void BM_PngEncodeFramework(benchmark::State& state) {
    const uint8_t* pixels = paintedCanvas().data();
    int64_t bytes = 0;
    for (auto _ : state) {
        ByteArrayOutputStream out;
        out.ensureCapacity(8 << 20);
        ImageIO::saveAsPng(out, kCanvas, kCanvas, pixels, nullptr, true);
        bytes = out.getLength();
        benchmark::DoNotOptimize(out.getBuffer());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PngEncodeLibpng(benchmark::State& state) {
    const uint8_t* pixels = paintedCanvas().data();
    int64_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> out = encodeWithLibpng(pixels);
        bytes = static_cast<int64_t>(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PngDecodeFramework(benchmark::State& state) {
    const std::vector<uint8_t>& png = encodedCanvas();
    for (auto _ : state) {
        ByteArrayInputStream in(png.data(), static_cast<int32_t>(png.size()));
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* pixels = nullptr;
        ImageIO::loadPng(in, &width, &height, &pixels, nullptr);
        benchmark::DoNotOptimize(pixels);
        delete[] pixels;
    }
}

void BM_PngDecodeLibpng(benchmark::State& state) {
    const std::vector<uint8_t>& png = encodedCanvas();
    for (auto _ : state) {
        PngSource source{png.data(), 0};
        png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(reader);
        png_set_read_fn(reader, &source, pngReadFromMemory);
        png_read_info(reader, info);
        png_read_update_info(reader, info);
        auto* pixels = new uint8_t[static_cast<size_t>(kCanvas) * kCanvas * 4]();
        std::vector<png_bytep> rows(kCanvas);
        for (int32_t i = 0; i < kCanvas; ++i) {
            rows[static_cast<size_t>(i)] = pixels + static_cast<size_t>(kCanvas - 1 - i) * kCanvas * 4;
        }
        png_read_image(reader, rows.data());
        png_read_end(reader, nullptr);
        png_destroy_read_struct(&reader, &info, nullptr);
        benchmark::DoNotOptimize(pixels);
        delete[] pixels;
    }
}

void BM_RleWriteSparseLayer(benchmark::State& state) {
    const auto format = static_cast<ImageFormat>(state.range(0));
    const uint8_t* pixels = sparseLayer().data();
    int64_t bytes = 0;
    for (auto _ : state) {
        ByteArrayOutputStream out;
        ImageIO::saveImage(out, format, kCanvas, kCanvas, pixels, 0, 1.0f);
        bytes = out.getLength();
        benchmark::DoNotOptimize(out.getBuffer());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_RleReadSparseLayer(benchmark::State& state) {
    const auto format = static_cast<ImageFormat>(state.range(0));
    ByteArrayOutputStream stored;
    ImageIO::saveImage(stored, format, kCanvas, kCanvas, sparseLayer().data(), 0, 1.0f);
    for (auto _ : state) {
        ByteArrayInputStream in(stored.getBuffer(), stored.getLength());
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* pixels = nullptr;
        ImageIO::loadImage(in, format, &width, &height, &pixels, nullptr);
        benchmark::DoNotOptimize(pixels);
        delete[] pixels;
    }
}

}  // namespace

BENCHMARK(BM_PngEncodeFramework)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PngEncodeLibpng)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PngDecodeFramework)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PngDecodeLibpng)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RleWriteSparseLayer)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RleReadSparseLayer)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

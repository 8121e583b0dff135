#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "brelo/thread/StringLock.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/vectorfile/VectorFile.h"

using namespace veskpaint;

namespace {

constexpr int64_t kIntactBytes = 90LL << 20;
constexpr int64_t kGarbageBytes = 10LL << 20;
// A canvas of 2048 x 2048 pixels, as the drawing file passes it.
constexpr int32_t kScanBuffer = 2048 * 2048 * 4;

std::string benchPath(const char* name) {
    return "/tmp/bench-vector-file-" + std::to_string(getpid()) + "-" + name;
}

std::vector<uint8_t> garbage() {
    std::vector<uint8_t> bytes(static_cast<size_t>(kGarbageBytes));
    std::mt19937 random(7);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

void appendBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* out = std::fopen(path.c_str(), "ab");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// 90 MiB of whole chunks written by the container, then 10 MiB of garbage; the cut scans
// back through the garbage to the last whole chunk.
void BM_CutGarbageTail(benchmark::State& state) {
    brelo::StringLock::initialize();
    const std::string path = benchPath("cut.zef");
    std::remove(path.c_str());
    {
        // The records' own bytes, repeated: adding them one by one would time the set-up.
        EndEditChunk chunk;
        ChunkOutputStream out;
        chunk.serialize(out);
        const std::vector<uint8_t> one(out.getBuffer(), out.getBuffer() + out.getLength());
        std::vector<uint8_t> intact;
        intact.reserve(static_cast<size_t>(kIntactBytes) + one.size());
        while (static_cast<int64_t>(intact.size()) < kIntactBytes) {
            intact.insert(intact.end(), one.begin(), one.end());
        }
        appendBytes(path, intact);
    }
    const std::vector<uint8_t> tail = garbage();
    for (auto _ : state) {
        state.PauseTiming();
        appendBytes(path, tail);
        VectorFile file(brelo::String::fromUtf8Text(path), false);
        state.ResumeTiming();
        file.truncateLastDamagedChunk(kScanBuffer, true, true, nullptr);
        benchmark::DoNotOptimize(file.getFileLength());
    }
    state.SetBytesProcessed(state.iterations() * kGarbageBytes);
    std::remove(path.c_str());
    brelo::StringLock::terminate();
}
BENCHMARK(BM_CutGarbageTail)->Unit(benchmark::kMillisecond);

// The yardstick: reading the same 10 MiB with read(2), warm cache.
void BM_ReadTenMegabytes(benchmark::State& state) {
    const std::string path = benchPath("read.bin");
    std::remove(path.c_str());
    appendBytes(path, garbage());
    std::vector<uint8_t> buffer(static_cast<size_t>(kGarbageBytes));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        size_t filled = 0;
        while (filled < buffer.size()) {
            const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
            if (got <= 0) {
                break;
            }
            filled += static_cast<size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * kGarbageBytes);
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadTenMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

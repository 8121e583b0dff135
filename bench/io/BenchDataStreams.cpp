#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <random>
#include <vector>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

using namespace brelo;

namespace {

constexpr int32_t kBytes = 64 * 1024 * 1024;
constexpr int32_t kInts = kBytes / 4;

// Like with like: the floor copies into a block that stays mapped, so each stream's block
// must come back from the heap already mapped too, not as fresh pages from the system.
// Blocks of this size otherwise go straight to and from the system on every iteration.
const bool kBlocksStayMapped = [] {
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    return true;
}();

// Leaves a touched block of the given size in the heap for the next stream to take.
void warmHeap(int32_t bytes) {
    std::vector<uint8_t> block(static_cast<size_t>(bytes), 0x5A);
    benchmark::DoNotOptimize(block.data());
}

// Hands a result to the optimizer's blind spot through a copy: handing over the running sum
// itself would take its address, and the sum would then be stored to memory after every value
// read, a cost of the measurement and not of the stream.
void keep(int64_t value) {
    int64_t copy = value;
    benchmark::DoNotOptimize(copy);
}

// The floor: the same number of bytes copied once.
void BM_MemcpyFloor(benchmark::State& state) {
    std::vector<uint8_t> source(kBytes, 0x5A);
    std::vector<uint8_t> target(kBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond);

void BM_WriteInts(benchmark::State& state) {
    warmHeap(kBytes);
    for (auto _ : state) {
        // The block is reserved outside the timing; the heap hands back the warmed one.
        state.PauseTiming();
        ByteArrayOutputStream sink;
        sink.ensureCapacity(kBytes);
        DataOutputStream out(&sink, false);
        state.ResumeTiming();
        for (int32_t i = 0; i < kInts; ++i) {
            out.writeInt(i);
        }
        benchmark::DoNotOptimize(sink.getBuffer());
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_WriteInts)->Unit(benchmark::kMillisecond);

void BM_ReadInts(benchmark::State& state) {
    ByteArrayOutputStream sink;
    {
        DataOutputStream out(&sink, false);
        for (int32_t i = 0; i < kInts; ++i) {
            out.writeInt(i);
        }
    }
    for (auto _ : state) {
        ByteArrayInputStream source(sink.getBuffer(), sink.getLength());
        DataInputStream in(&source, false);
        int64_t sum = 0;
        for (int32_t i = 0; i < kInts; ++i) {
            sum += in.readInt();
        }
        keep(sum);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_ReadInts)->Unit(benchmark::kMillisecond);

// Mixed records as the stored formats write them: ints, floats and texts. Each byte is
// written once and read back once, as the floor reads and writes each byte once, so the
// bytes count once per round trip.
void BM_MixedRoundTrip(benchmark::State& state) {
    const String text = U"Canvas_Layer \u00E9\u4E2D\U0001F600";
    warmHeap(kBytes + 1024);
    for (auto _ : state) {
        state.PauseTiming();
        ByteArrayOutputStream sink;
        sink.ensureCapacity(kBytes + 1024);
        state.ResumeTiming();
        DataOutputStream out(&sink, false);
        while (sink.getLength() < kBytes) {
            out.writeInt(sink.getLength());
            out.writeFloat(1.5f);
            out.writeDouble(2.25);
            out.writeUTF(text);
        }
        ByteArrayInputStream source(sink.getBuffer(), sink.getLength());
        DataInputStream in(&source, false);
        int64_t sum = 0;
        while (source.available() > 0) {
            sum += in.readInt();
            sum += static_cast<int64_t>(in.readFloat() + in.readDouble());
            sum += static_cast<int64_t>(in.readUTF().size());
        }
        keep(sum);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_MixedRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "brelo/io/File.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"

using namespace veskpaint;

namespace {

constexpr int64_t kFileBytes = 100LL * 1024 * 1024;
constexpr int32_t kImageSide = 4096;

// A drawing-file-like record: layers and an int-keyed map of lists. Nesting: this record,
// the map entries, their pairs; with the file's top level that is four levels.
class BenchGroupChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000f01;

    BenchGroupChunk() : Chunk(kChunkId) {}
    BenchGroupChunk(const BenchGroupChunk& other) : Chunk(other), Name(other.Name) {
        for (const auto& layer : other.Layers) {
            Layers.push_back(std::make_unique<LayerSubChunk>(*layer));
        }
        for (const auto& entry : other.Map) {
            Map.push_back(std::make_unique<IntegerChunkSubChunk<IntegerIntegerSubChunk>>(*entry));
        }
    }

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<BenchGroupChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override {
        out.writeString(Name);
        out.writeSubChunks(Layers);
        out.writeSubChunks(Map);
    }
    void readClassSpecifics(ChunkInputStream& in) override {
        Name = in.readString();
        Layers = in.readSubChunks<LayerSubChunk>({LayerSubChunk::kFolderChunkId});
        Map = in.readSubChunks<IntegerChunkSubChunk<IntegerIntegerSubChunk>>();
    }
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override { return U"Bench group"; }
    brelo::String toShortString() const override { return U"Bench group"; }

    brelo::String Name;
    std::vector<std::unique_ptr<LayerSubChunk>> Layers;
    std::vector<std::unique_ptr<IntegerChunkSubChunk<IntegerIntegerSubChunk>>> Map;
};

std::string benchFolder() {
    const char* base = std::getenv("TMPDIR");
    return std::string(base != nullptr ? base : "/tmp");
}

BenchGroupChunk makeGroup(int32_t seed) {
    BenchGroupChunk group;
    group.Name = U"Group " + brelo::String::fromInt(seed);
    for (int32_t i = 0; i < 8; ++i) {
        auto layer = std::make_unique<LayerSubChunk>();
        layer->LayerID = seed * 8 + i;
        layer->LayerName = U"Layer \u00e9 " + brelo::String::fromInt(i);
        group.Layers.push_back(std::move(layer));
    }
    for (int32_t i = 0; i < 4; ++i) {
        auto entry = std::make_unique<IntegerChunkSubChunk<IntegerIntegerSubChunk>>();
        entry->Key = i;
        for (int32_t k = 0; k < 6; ++k) {
            auto pair = std::make_unique<IntegerIntegerSubChunk>();
            pair->Key = k;
            pair->Value = seed + k;
            entry->Values.push_back(std::move(pair));
        }
        group.Map.push_back(std::move(entry));
    }
    return group;
}

// The 100 MB file of group records, written once per run.
const std::string& nestedFile() {
    static const std::string path = [] {
        std::string file = benchFolder() + "/bench_chunk_nested.dat";
        brelo::FileOutputStream out{brelo::String::fromUtf8Text(file)};
        int64_t written = 0;
        for (int32_t seed = 0; written < kFileBytes; ++seed) {
            ChunkOutputStream chunk;
            for (int32_t i = 0; i < 64; ++i) {
                makeGroup(seed * 64 + i).serialize(chunk);
            }
            out.write(chunk.getBuffer(), 0, chunk.getLength());
            written += chunk.getLength();
        }
        out.close();
        return file;
    }();
    return path;
}

void BM_ReadNestedChunkFile(benchmark::State& state) {
    const std::string& path = nestedFile();
    const int64_t size = brelo::File(brelo::String::fromUtf8Text(path)).getLength();
    int64_t layers = 0;
    for (auto _ : state) {
        brelo::FileInputStream file{brelo::String::fromUtf8Text(path)};
        ChunkInputStream in(static_cast<brelo::InputStream*>(&file), size, false);
        while (in.canRead(12)) {
            BenchGroupChunk group;
            in.startChunk();
            group.deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            in.endChunk();
            layers += static_cast<int64_t>(group.Layers.size());
        }
    }
    benchmark::DoNotOptimize(layers);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadNestedChunkFile)->Unit(benchmark::kMillisecond);

// The floor: the same bytes as plain big-endian ints through the data stream.
void BM_ReadSameBytesPlainDataStream(benchmark::State& state) {
    const std::string& path = nestedFile();
    const int64_t size = brelo::File(brelo::String::fromUtf8Text(path)).getLength();
    int64_t sum = 0;
    for (auto _ : state) {
        brelo::FileInputStream file{brelo::String::fromUtf8Text(path)};
        brelo::DataInputStream in(&file, false);
        for (int64_t i = 0; i + 4 <= size; i += 4) {
            sum += in.readInt();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadSameBytesPlainDataStream)->Unit(benchmark::kMillisecond);

// Highest resident set of the process so far, in MB.
double peakResidentMegabytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return 0;
    }
    char line[256];
    double megabytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        long kilobytes = 0;
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) {
            megabytes = static_cast<double>(kilobytes) / 1024.0;
        }
    }
    std::fclose(status);
    return megabytes;
}

ImageChunk makeLayerImage() {
    ImageChunk image;
    image.LayerID = 1;
    image.Type = 1;
    image.Format = 3;
    const int32_t bytes = kImageSide * kImageSide * 4;
    image.Image = Binary(std::make_unique<uint8_t[]>(static_cast<size_t>(bytes)), bytes);
    for (int32_t i = 0; i < bytes; i += 4096) {
        image.Image.data[static_cast<size_t>(i)] = static_cast<uint8_t>(i >> 12);
    }
    return image;
}

// Writes the layer image record of a 4096 x 4096 RGBA layer (raw bytes as the payload) to a file.
void BM_WriteLayerImage4096(benchmark::State& state) {
    const ImageChunk image = makeLayerImage();
    const std::string path = benchFolder() + "/bench_chunk_image.dat";
    for (auto _ : state) {
        ChunkOutputStream chunk;
        image.serialize(chunk);
        brelo::FileOutputStream out{brelo::String::fromUtf8Text(path)};
        out.write(chunk.getBuffer(), 0, chunk.getLength());
        out.close();
    }
    state.counters["peak_resident_MB"] = peakResidentMegabytes();
    state.SetBytesProcessed(state.iterations() * ImageChunk::getChunkSize(image.Image.length));
}
BENCHMARK(BM_WriteLayerImage4096)->Unit(benchmark::kMillisecond);

void BM_ReadLayerImage4096(benchmark::State& state) {
    const std::string path = benchFolder() + "/bench_chunk_image.dat";
    const int64_t size = brelo::File(brelo::String::fromUtf8Text(path)).getLength();
    int64_t total = 0;
    for (auto _ : state) {
        brelo::FileInputStream file{brelo::String::fromUtf8Text(path)};
        ChunkInputStream in(static_cast<brelo::InputStream*>(&file), size, false);
        ImageChunk image;
        in.startChunk();
        image.deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        in.endChunk();
        total += image.Image.length;
    }
    benchmark::DoNotOptimize(total);
    state.counters["peak_resident_MB"] = peakResidentMegabytes();
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadLayerImage4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

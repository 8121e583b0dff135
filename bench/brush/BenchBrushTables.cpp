// Brush lookups by id, pattern keys to textures against a bare hash map of the same keys,
// building the built-in table and loading the four brush array files.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/io/File.h"
#include "veskpaint/brush/BrushArrayManager.h"
#include "veskpaint/brush/BrushTextureTables.h"
#include "veskpaint/brush/DefaultBrushRows.h"
#include "veskpaint/chunk/BrushArrayChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace {

using veskpaint::BrushArrayManager;
using veskpaint::BrushParameterSubChunk;

brelo::File makeFolder() {
    char pattern[] = "/tmp/bench-brush-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        abort();
    }
    return brelo::File(brelo::String::fromUtf8Text(pattern));
}

// A started manager with 50 custom brushes of the brush kind.
BrushArrayManager& manager() {
    static brelo::File folder = makeFolder();
    static BrushArrayManager instance(folder);
    static const bool started = [] {
        instance.initialize();
        for (int i = 0; i < 50; ++i) {
            instance.addCustomBrush(0, *instance.findBrushParameter(0, 7 + i, true));
        }
        instance.saveBrushArrays();
        return true;
    }();
    (void)started;
    return instance;
}

void BM_FindBuiltInBrush(benchmark::State& state) {
    BrushArrayManager& m = manager();
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.findBrushParameter(0, id, true));
        id = id == 396 ? 0 : id + 1;
    }
}
BENCHMARK(BM_FindBuiltInBrush);

void BM_FindCustomBrush(benchmark::State& state) {
    BrushArrayManager& m = manager();
    int32_t id = 10000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.findBrushParameter(0, id, true));
        id = id == 10049 ? 10000 : id + 1;
    }
}
BENCHMARK(BM_FindCustomBrush);

std::vector<BrushParameterSubChunk> texturedBrushes() {
    std::vector<BrushParameterSubChunk> brushes(veskpaint::texturePatternMd5List.size());
    for (size_t i = 0; i < brushes.size(); ++i) {
        veskpaint::storeTexturePatternMd5(brushes[i], veskpaint::texturePatternMd5List[i].data());
    }
    return brushes;
}

void BM_TexturePatternTextureIndex(benchmark::State& state) {
    BrushArrayManager& m = manager();
    const std::vector<BrushParameterSubChunk> brushes = texturedBrushes();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.getTexturePatternTextureIndex(brushes[i]));
        i = i + 1 == brushes.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_TexturePatternTextureIndex);

// The bare look-up the key maps are measured against: 16-byte string keys, standard hash.
void BM_BareUnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int32_t> map;
    std::vector<std::string> keys;
    for (size_t i = 0; i < veskpaint::texturePatternMd5List.size(); ++i) {
        const auto& key = veskpaint::texturePatternMd5List[i];
        keys.emplace_back(reinterpret_cast<const char*>(key.data()), key.size());
        map.emplace(keys.back(), static_cast<int32_t>(84 + i));
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto found = map.find(keys[i]);
        benchmark::DoNotOptimize(found->second);
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_BareUnorderedMapLookup);

void BM_BuildDefaultBrushTable(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<veskpaint::DefaultBrushEntry> table = veskpaint::buildDefaultBrushTable();
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_BuildDefaultBrushTable)->Unit(benchmark::kMicrosecond);

void BM_LoadFourBrushArrayFiles(benchmark::State& state) {
    static brelo::File folder = makeFolder();
    {
        BrushArrayManager writer(folder);
        writer.initialize();
        writer.saveBrushArrays();
    }
    for (auto _ : state) {
        BrushArrayManager reader(folder);
        reader.loadBrushArrays();
        benchmark::DoNotOptimize(reader.getBrushArray(0));
    }
}
BENCHMARK(BM_LoadFourBrushArrayFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

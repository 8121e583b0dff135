// The gallery's folder lists: loading and saving "list.dat" of 10,000 entries against plain
// read(2) and write(2) of the same bytes, lookups in a large and a small folder, and the copy
// tool on a 200 MB artwork against "cp -r" of its files.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "brelo/thread/StringLock.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/gallery/ArtCopyTool.h"
#include "veskpaint/gallery/ArtTool.h"

namespace {

using veskpaint::ArtTool;

class BenchArtTool : public ArtTool {
public:
    explicit BenchArtTool(const std::string& root)
        : ArtTool(0), user(brelo::String::fromUtf8Text(root + "/gallery")), data(brelo::String::fromUtf8Text(root + "/data")) {}

protected:
    brelo::String getUserDirectoryPath() const override { return user; }
    brelo::String getApplicationDataDirectoryPath() const override { return data; }

private:
    brelo::String user;
    brelo::String data;
};

struct Gallery {
    Gallery() {
        brelo::StringLock::initialize();
        std::string pattern = "/tmp/bench-gallery-XXXXXX";
        root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        std::filesystem::create_directories(root + "/gallery");
        std::filesystem::create_directories(root + "/data");
    }
    ~Gallery() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
};

ArtTool::FileInfoList entries(int count) {
    ArtTool::FileInfoList list;
    for (int i = 0; i < count; ++i) {
        auto art = std::make_shared<veskpaint::ArtInfoSubChunk>();
        art->setArtName(brelo::String::fromUtf8Text("Artwork number " + std::to_string(i)), false);
        art->setStartDate(i, false);
        art->setFileId(100000 + i);
        list.push_back(veskpaint::FileInfoSubChunk::createWithArtInfo(art));
    }
    return list;
}

const brelo::File& folder() {
    static const brelo::File value(brelo::String(U"Big"));
    return value;
}

void BM_ListSave(benchmark::State& state) {
    Gallery gallery;
    BenchArtTool tool(gallery.root);
    tool.setFileInfoList(folder(), entries(10000), true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tool.saveFileInfoList(folder(), nullptr, true));
    }
}
BENCHMARK(BM_ListSave)->Unit(benchmark::kMillisecond);

void BM_ListLoad(benchmark::State& state) {
    Gallery gallery;
    {
        BenchArtTool writer(gallery.root);
        writer.setFileInfoList(folder(), entries(10000), true);
        writer.saveFileInfoList(folder(), nullptr, true);
    }
    for (auto _ : state) {
        BenchArtTool reader(gallery.root);
        benchmark::DoNotOptimize(reader.getFileInfoCount(folder()));
    }
}
BENCHMARK(BM_ListLoad)->Unit(benchmark::kMillisecond);

// The same bytes through the system calls alone.
void BM_RawWriteAndRead(benchmark::State& state) {
    Gallery gallery;
    {
        BenchArtTool writer(gallery.root);
        writer.setFileInfoList(folder(), entries(10000), true);
        writer.saveFileInfoList(folder(), nullptr, true);
    }
    const std::string path = gallery.root + "/gallery/Big/.thumbs/list.dat";
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string copy = gallery.root + "/raw.dat";
    std::vector<char> buffer(bytes.size());
    for (auto _ : state) {
        int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
        close(fd);
        fd = open(copy.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(read(fd, buffer.data(), buffer.size()));
        close(fd);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RawWriteAndRead)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State& state) {
    Gallery gallery;
    BenchArtTool tool(gallery.root);
    const int count = static_cast<int>(state.range(0));
    tool.setFileInfoList(folder(), entries(count), true);
    int i = 0;
    for (auto _ : state) {
        const int n = i++ % count;
        benchmark::DoNotOptimize(
            tool.findFileInfo(folder(), brelo::String::fromUtf8Text("Artwork number " + std::to_string(n) + ".art"), true));
        benchmark::DoNotOptimize(tool.getFileIdMap(folder(), true)->count(100000 + n));
    }
}
BENCHMARK(BM_Lookup)->Arg(100)->Arg(10000);

void makeBigArtwork(const std::string& root) {
    const std::string chunk(1 << 20, 'x');
    auto write = [&](const std::string& path, int megabytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < megabytes; ++i) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        }
    };
    write(root + "/gallery/Src/Big.zef", 100);
    for (int i = 0; i < 10; ++i) {
        write(root + "/data/art_Big/layer_" + std::to_string(i) + ".img", 8);
    }
    write(root + "/gallery/Src/Big_editing/undo_v5_Head.img", 20);
}

void BM_CopyTool200MB(benchmark::State& state) {
    Gallery gallery;
    makeBigArtwork(gallery.root);
    BenchArtTool tool(gallery.root);
    veskpaint::ArtCopyTool copier(&tool);
    int round = 0;
    for (auto _ : state) {
        const brelo::String name = brelo::String::fromUtf8Text("Copy" + std::to_string(round++));
        benchmark::DoNotOptimize(copier.copyArt(brelo::File(brelo::String(U"Src")), U"Big", 0,
                                                brelo::File(brelo::String(U"Dst")), name, 0, nullptr, nullptr));
        state.PauseTiming();
        std::filesystem::remove_all(gallery.root + "/gallery/Dst");
        std::filesystem::remove_all(gallery.root + "/data/art_" + name.toUtf8());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyTool200MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CpR200MB(benchmark::State& state) {
    Gallery gallery;
    makeBigArtwork(gallery.root);
    const std::string command = "cp -r " + gallery.root + "/gallery/Src " + gallery.root + "/gallery/Dst && cp -r " +
                                gallery.root + "/data/art_Big " + gallery.root + "/data/art_Copy";
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::system(command.c_str()));
        state.PauseTiming();
        std::filesystem::remove_all(gallery.root + "/gallery/Dst");
        std::filesystem::remove_all(gallery.root + "/data/art_Copy");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CpR200MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

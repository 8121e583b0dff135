#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/io/File.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChunkFile.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/FileListChunk.h"
#include "veskpaint/chunk/FolderInfoSubChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"

using namespace veskpaint;

namespace {

constexpr int kEntries = 10000;

// A gallery folder of 10,000 entries, one in ten a sub-folder, saved once per run.
class ListFolder {
public:
    ListFolder() {
        char pattern[] = "/tmp/bench-list-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            path = pattern;
        }
        FileListChunk list;
        for (int i = 0; i < kEntries; ++i) {
            if (i % 10 == 0) {
                auto folder = std::make_shared<FolderInfoSubChunk>();
                folder->folderName = brelo::String(U"folder ") + brelo::String::fromInt(i);
                folder->FileId = i;
                list.fileInfoArray.push_back(FileInfoSubChunk::createWithFolderInfo(folder));
            } else {
                auto art = std::make_shared<ArtInfoSubChunk>();
                art->setArtName(brelo::String(U"artwork ") + brelo::String::fromInt(i), false);
                art->setArtistName(U"artist", false);
                art->setWidth(2048, false);
                art->setHeight(1536, false);
                art->setFileId(100000 + i);
                list.fileInfoArray.push_back(FileInfoSubChunk::createWithArtInfo(art));
            }
        }
        listFile()->save(&list, false);
    }
    ~ListFolder() { brelo::File(brelo::String::fromUtf8Text(path)).remove(); }

    std::unique_ptr<ChunkFile> listFile() const {
        return FileListChunk::openListFile(brelo::File(brelo::String::fromUtf8Text(path)));
    }
    brelo::File dataFile() const { return brelo::File(brelo::String::fromUtf8Text(path + "/.thumbs/list.dat")); }

    std::string path;
};

ListFolder& listFolder() {
    static ListFolder folder;
    return folder;
}

void BM_LoadFileList(benchmark::State& state) {
    ListFolder& folder = listFolder();
    auto file = folder.listFile();
    for (auto _ : state) {
        std::unique_ptr<Chunk> list = file->load();
        if (!list || static_cast<FileListChunk&>(*list).fileInfoArray.size() != kEntries) {
            state.SkipWithError("the list did not load whole");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * folder.dataFile().getLength());
}
BENCHMARK(BM_LoadFileList)->Unit(benchmark::kMillisecond);

// The same bytes through the bare chunk input stream: the tag, then the list's frame read
// through to its end, no records built.
void BM_ReadFileListBytes(benchmark::State& state) {
    ListFolder& folder = listFolder();
    for (auto _ : state) {
        brelo::FileInputStream stream(folder.dataFile());
        const int64_t size = stream.available();
        ChunkInputStream in(static_cast<brelo::InputStream*>(&stream), size);
        in.setDeleteInputStream(false);
        in.setCloseInputStream(false);
        uint8_t tag[4];
        in.read(tag, 0, 4);
        in.startChunk();
        const std::vector<uint8_t> body = in.readRemainingBytes();
        const int64_t total = static_cast<int64_t>(body.size());
        in.endChunk();
        stream.close();
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * folder.dataFile().getLength());
}
BENCHMARK(BM_ReadFileListBytes)->Unit(benchmark::kMillisecond);

// The same bytes walked record by record through the bare chunk input stream: every frame
// opened and closed, every record's body read as bytes, no records built.
void BM_WalkFileListFrames(benchmark::State& state) {
    ListFolder& folder = listFolder();
    for (auto _ : state) {
        brelo::FileInputStream stream(folder.dataFile());
        std::vector<uint8_t> bytes(static_cast<size_t>(stream.available()));
        stream.read(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
        stream.close();
        ChunkInputStream in(new brelo::ByteArrayInputStream(bytes.data() + 4, static_cast<int32_t>(bytes.size() - 4)),
                            static_cast<int64_t>(bytes.size() - 4));
        int64_t total = 0;
        in.startChunk();
        total += in.readInt();
        const int32_t count = in.readInt();
        for (int32_t i = 0; i < count; ++i) {
            in.startChunk();
            total += in.readInt();
            for (int record = 0; record < 2; ++record) {
                if (in.readInt() == 1) {
                    in.startChunk();
                    total += static_cast<int64_t>(in.readRemainingBytes().size());
                    in.endChunk();
                }
            }
            in.endChunk();
        }
        in.endChunk();
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * folder.dataFile().getLength());
}
BENCHMARK(BM_WalkFileListFrames)->Unit(benchmark::kMillisecond);

// A save without changes only takes the lock and finds nothing to write.
void BM_SaveWithoutChanges(benchmark::State& state) {
    ConfigurationChunk configuration;
    for (auto _ : state) {
        configuration.save(false);
    }
}
BENCHMARK(BM_SaveWithoutChanges);

void BM_UncontendedLock(benchmark::State& state) {
    brelo::Lock lock(true, U"BenchLock");
    for (auto _ : state) {
        brelo::LockScope scope(&lock);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UncontendedLock);

}  // namespace

BENCHMARK_MAIN();

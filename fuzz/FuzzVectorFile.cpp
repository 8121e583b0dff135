#include <sanitizer/allocator_interface.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/thread/StringLock.h"
#include "veskpaint/chunk/Chunk.h"
#include "brelo/io/File.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileRepair.h"
#include "veskpaint/vectorfile/VectorFile.h"

using namespace veskpaint;

namespace {

// The largest single allocation while a file is walked.
std::atomic<size_t> largestAllocation{0};
std::atomic<bool> watching{false};

void onMalloc(const volatile void*, size_t size) {
    if (watching.load(std::memory_order_relaxed) && size > largestAllocation.load(std::memory_order_relaxed)) {
        largestAllocation.store(size, std::memory_order_relaxed);
    }
}

void onFree(const volatile void*) {}

// Every file of the run lives in one private folder.
const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/fuzz-vector-file-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return path;
}

void walk(VectorFile& file);

// The gallery and working folders of the repair, inside the run's folder.
class FolderArtTool : public ArtTool {
public:
    FolderArtTool() : ArtTool(0) {}

protected:
    brelo::String getUserDirectoryPath() const override { return brelo::String::fromUtf8Text(folder() + "/gallery"); }
    brelo::String getApplicationDataDirectoryPath() const override { return brelo::String::fromUtf8Text(folder() + "/data"); }
};

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out != nullptr) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
}

// The repair of the input: its last two bytes give the length of the meta information
// side file taken from just before them, the rest is the drawing.
void repair(const uint8_t* data, size_t size) {
    static FolderArtTool tool;
    static PaintVectorFileRepair repairer;
    size_t metaLength = 0;
    if (size >= 2) {
        metaLength = (static_cast<size_t>(data[size - 2]) << 8 | data[size - 1]) % (size - 1);
        size -= 2;
    }
    const std::string gallery = folder() + "/gallery";
    const std::string editing = gallery + "/art_editing";
    mkdir(gallery.c_str(), 0700);
    mkdir(editing.c_str(), 0700);
    const std::string drawing = gallery + "/art.zef";
    writeFile(drawing, data, size - metaLength);
    writeFile(editing + "/meta_info.zinfo", data + size - metaLength, metaLength);
    PaintVectorFileRepairer::setInstance(&repairer);
    try {
        PaintVectorFile file(&tool, brelo::File(brelo::String(U".")), brelo::String::fromUtf8Text(drawing),
                             std::make_shared<ArtInfoSubChunk>(), PaintVectorFileFixType::Automatic, nullptr);
        walk(file);
    } catch (const brelo::Exception&) {
        // Refused.
    }
    PaintVectorFileRepairer::setInstance(nullptr);
    std::remove(drawing.c_str());
    std::remove((editing + "/meta_info.zinfo").c_str());
}

// Steps back from the end and forwards from the start as a replay reader does, reading
// each chunk on the way; every step must move, so the walks end.
void walk(VectorFile& file) {
    file.moveChunkPositionLast();
    for (int guard = 0; guard < 100000 && file.getFilePosition() > 0; ++guard) {
        const int64_t before = file.getFilePosition();
        try {
            file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
            std::unique_ptr<uint8_t[]> data;
            file.readCurrentChunkData(&data);
            file.setFilePosition(before);
            file.backToPreviousChunk();
        } catch (const brelo::Exception&) {
            break;
        }
        if (file.getFilePosition() >= before) {
            __builtin_trap();
        }
    }
    file.setFilePosition(0);
    for (int guard = 0; guard < 100000 && file.searchNextReadableChunk(guard % 2 == 0 ? 0 : 64); ++guard) {
        file.getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    brelo::StringLock::initialize();
    ApplicationUtil::initialize();
    // A small device: the white last image of the repair stays small, whatever canvas size
    // the input claims.
    ApplicationUtil::setGpuInformation(128, "fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = folder() + "/input.zef";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    largestAllocation = 0;
    watching = true;
    try {
        VectorFile file(brelo::String::fromUtf8Text(path), true);
        walk(file);
        file.checkLastChunkDamaged();
        file.truncateLastDamagedChunk(static_cast<int32_t>(size % 97), false, true, nullptr);
        if (file.getFileLength() > static_cast<int64_t>(size)) {
            __builtin_trap();
        }
        walk(file);
    } catch (const brelo::Exception&) {
        // A damaged file ends in the framework exception.
    }
    // Opened as a drawing file, reporting only and then cutting a damaged tail; the tail
    // rules and scans read it both ways.
    for (const PaintVectorFileFixType fixType : {PaintVectorFileFixType::None, PaintVectorFileFixType::Automatic}) {
        try {
            PaintVectorFile drawing(nullptr, brelo::File(brelo::String::fromUtf8Text(folder())), brelo::String::fromUtf8Text(path),
                                    nullptr, fixType, nullptr);
            drawing.isTrailingChunksComplete();
            drawing.getCompleteImageChunk();
            walk(drawing);
            drawing.seekTrailingChunks();
            if (drawing.getFileLength() > static_cast<int64_t>(size)) {
                __builtin_trap();
            }
            drawing.setFilePosition(0);
        } catch (const brelo::Exception&) {
            // Refused as a drawing file.
        }
    }
    repair(data, size);
    watching = false;
    // Stream buffers and the first blocks of the chunk reader are fixed; the rest must
    // follow the input, not a length field it claims.
    if (largestAllocation > 16 * size + 256 * 1024) {
        std::fprintf(stderr, "allocation of %zu bytes for %zu bytes of input\n", largestAllocation.load(), size);
        __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}

#include <sanitizer/allocator_interface.h>
#include <stdlib.h>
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
#include "veskpaint/vectorfile/PaintVectorFile.h"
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

#pragma once

#include <cstdint>

#include "veskpaint/chunk/ChunkInputStream.h"

namespace veskpaint {

// A counted list of nested chunks (count 0 when absent): each entry is opened, handed to
// read with its type id, and closed, which skips what read left. The list ends early where
// no further chunk header fits, so a forged count never walks past the enclosing chunk.
template <typename Read>
void readSubChunkEntries(ChunkInputStream& in, Read read) {
    constexpr int64_t kChunkHeaderBytes = 8;
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count && in.canRead(kChunkHeaderBytes); ++i) {
        const int32_t id = in.startChunk();
        read(id, i);
        in.endChunk();
    }
}

}  // namespace veskpaint

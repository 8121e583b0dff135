#pragma once

#include <cstdint>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/ChunkInputStream.h"

namespace veskpaint {

// A counted list of nested chunks (count 0 when absent): each entry is opened, handed to
// read with its type id and its index, and closed, which skips what read left. An entry
// announced where no chunk header fits in the enclosing chunks fails as a short read, so a
// forged count never walks past the record nor loops on.
template <typename Read>
void readSubChunkEntries(ChunkInputStream& in, Read read) {
    constexpr int64_t kChunkHeaderBytes = 8;
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count; ++i) {
        if (!in.canRead(kChunkHeaderBytes)) {
            throw brelo::Exception(ChunkInputStream::kNotEnoughData,
                                   brelo::String(U"Can't read data for 8byte at ChunkInputStream::startChunk()"));
        }
        const int32_t id = in.startChunk();
        read(id, i);
        in.endChunk();
    }
}

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>

namespace veskpaint {

class Chunk;

// Creates the record class that belongs to a stored type id, for lists that mix record
// classes; nothing for an id it does not know.
class ChunkFactory {
public:
    virtual ~ChunkFactory() = default;
    virtual std::unique_ptr<Chunk> createChunk(int32_t chunkId) const = 0;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/ChunkFactory.h"

namespace veskpaint {

// Makes the edit-operation records, their sub-records, the rulers and the shape records by
// type id, for the drawing file's reader and for every record that holds mixed lists.
class EditRecordFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override;

    // The shared instance, which install hands to the ruler and shape registries.
    static std::shared_ptr<const EditRecordFactory> getInstance();
    // Makes the rulers (the symmetry ruler included) and the shapes that stored records
    // hold readable through the registries; the drawing file installs the same instance
    // as its factory of top-level records.
    static void install();
};

}  // namespace veskpaint

#pragma once

#include <memory>
#include <vector>

#include "veskpaint/chunk/PointSubChunk.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

// A counted list of touch points: entries of the point ids (current and older) are read,
// every other entry is skipped.
inline void readPointList(ChunkInputStream& in, std::vector<std::unique_ptr<PointSubChunk>>& points) {
    points.clear();
    readSubChunkEntries(in, [&](int32_t id, int32_t) {
        if (id == PointSubChunk::kChunkId || id == PointSubChunk::kLegacyChunkId) {
            auto point = std::make_unique<PointSubChunk>();
            point->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            points.push_back(std::move(point));
        }
    });
}

}  // namespace veskpaint

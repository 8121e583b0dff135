#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "brelo/io/File.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

class BrushImageMetricsSubChunk;
class ChunkFile;

// The measured metrics of every brush pattern image the program has seen, looked up by the
// image's digest; stored as "brush_image_metrics.dat" in the pattern directory.
class BrushImageMetricsArrayChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03001400;
    static constexpr char32_t kFileTag[] = U"KWBIM";
    static constexpr char32_t kFileName[] = U"brush_image_metrics.dat";
    static constexpr char32_t kTemporaryFileName[] = U"brush_image_metrics.dat.tmp";

    using Digest = std::array<uint8_t, 16>;

    BrushImageMetricsArrayChunk();
    BrushImageMetricsArrayChunk(const BrushImageMetricsArrayChunk& other);
    BrushImageMetricsArrayChunk& operator=(const BrushImageMetricsArrayChunk&) = delete;
    ~BrushImageMetricsArrayChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // The version is required; records of another kind in the list are passed over.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // The last stored record with the digest, or null.
    BrushImageMetricsSubChunk* findBrushImageMetrics(const uint8_t* digest) const;
    // Stores the record, or, when its digest is known, only lets a calculated record complete
    // an uncalculated one; the record is consumed either way.
    void addBrushImageMetrics(std::unique_ptr<BrushImageMetricsSubChunk> record);
    const std::vector<std::unique_ptr<BrushImageMetricsSubChunk>>& getBrushImageMetricsArray() const {
        return BrushImageMetricsArray;
    }

    // The metrics file of a pattern directory, with its temporary file beside it.
    static std::unique_ptr<ChunkFile> openMetricsFile(const brelo::File& directory);

    int32_t Version = 0;

private:
    void rebuildIndex();

    std::vector<std::unique_ptr<BrushImageMetricsSubChunk>> BrushImageMetricsArray;
    // Records whose digest is not sixteen bytes long are kept but not indexed.
    std::map<Digest, BrushImageMetricsSubChunk*> index;
};

}  // namespace veskpaint

#include "veskpaint/chunk/BrushImageMetricsArrayChunk.h"

#include <algorithm>

#include "veskpaint/chunk/BrushImageMetricsSubChunk.h"
#include "veskpaint/chunk/ChunkFile.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

BrushImageMetricsArrayChunk::Digest digestOf(const uint8_t* bytes) {
    BrushImageMetricsArrayChunk::Digest digest{};
    std::copy(bytes, bytes + digest.size(), digest.begin());
    return digest;
}

}  // namespace

BrushImageMetricsArrayChunk::BrushImageMetricsArrayChunk() : Chunk(kChunkId) {}

BrushImageMetricsArrayChunk::BrushImageMetricsArrayChunk(const BrushImageMetricsArrayChunk& other)
    : Chunk(other), Version(other.Version) {
    for (const auto& record : other.BrushImageMetricsArray) {
        BrushImageMetricsArray.push_back(std::make_unique<BrushImageMetricsSubChunk>(*record));
    }
    rebuildIndex();
}

BrushImageMetricsArrayChunk::~BrushImageMetricsArrayChunk() = default;

std::unique_ptr<Chunk> BrushImageMetricsArrayChunk::clone() const {
    return std::make_unique<BrushImageMetricsArrayChunk>(*this);
}

void BrushImageMetricsArrayChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeSubChunks(BrushImageMetricsArray);
}

void BrushImageMetricsArrayChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    BrushImageMetricsArray = in.readSubChunks<BrushImageMetricsSubChunk>();
    rebuildIndex();
}

void BrushImageMetricsArrayChunk::rebuildIndex() {
    index.clear();
    for (const auto& record : BrushImageMetricsArray) {
        if (record->hasIndexableDigest()) {
            index[digestOf(record->getBrushPatternMd5().data.get())] = record.get();
        }
    }
}

BrushImageMetricsSubChunk* BrushImageMetricsArrayChunk::findBrushImageMetrics(const uint8_t* digest) const {
    if (!digest) {
        return nullptr;
    }
    const auto found = index.find(digestOf(digest));
    return found != index.end() ? found->second : nullptr;
}

void BrushImageMetricsArrayChunk::addBrushImageMetrics(std::unique_ptr<BrushImageMetricsSubChunk> record) {
    if (!record) {
        return;
    }
    if (!record->hasIndexableDigest()) {
        // Without a digest the record could never be found again; it is not kept.
        return;
    }
    const Digest digest = digestOf(record->getBrushPatternMd5().data.get());
    const auto found = index.find(digest);
    if (found != index.end()) {
        BrushImageMetricsSubChunk& stored = *found->second;
        if (!stored.getIsCalculatedFromBrushPatternImage() && record->getIsCalculatedFromBrushPatternImage()) {
            stored.setAveragePatternAlpha(record->getAveragePatternAlpha());
            stored.setIsPatternColor(record->getIsPatternColor());
            stored.setIsCalculatedFromBrushPatternImage(true);
        }
        return;
    }
    index[digest] = record.get();
    BrushImageMetricsArray.push_back(std::move(record));
}

brelo::String BrushImageMetricsArrayChunk::toShortString() const {
    return brelo::String(U"BrushImageMetricsArray chunk(") + getChunkIdString() + U")";
}

brelo::String BrushImageMetricsArrayChunk::toString() const {
    brelo::String text = toShortString() + U"\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  BrushImageMetricsArray: num:" + brelo::String::fromUInt64(BrushImageMetricsArray.size()) + U"\n";
    for (size_t i = 0; i < BrushImageMetricsArray.size(); ++i) {
        text += U"    [" + brelo::String::fromUInt64(i) + U"]:" + BrushImageMetricsArray[i]->toShortString() + U"\n";
    }
    return text;
}

std::unique_ptr<ChunkFile> BrushImageMetricsArrayChunk::openMetricsFile(const brelo::File& directory) {
    const brelo::String folder = directory.toString() + U"/";
    return std::make_unique<ChunkFile>(std::make_unique<BrushImageMetricsArrayChunk>(),
                                       brelo::File(folder + kFileName), brelo::File(folder + kTemporaryFileName),
                                       brelo::String(kFileTag));
}

}  // namespace veskpaint

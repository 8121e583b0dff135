#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"

#include <mutex>

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

struct EffectPrototype {
    std::mutex mutex;
    std::unique_ptr<Chunk> prototype;
};

EffectPrototype& effectPrototype() {
    static EffectPrototype holder;
    return holder;
}

}  // namespace

AdjustmentLayerSubChunk::AdjustmentLayerSubChunk() : Chunk(kChunkId), effectChunk(makeDefaultEffectChunk()) {}

AdjustmentLayerSubChunk::AdjustmentLayerSubChunk(const AdjustmentLayerSubChunk& other)
    : Chunk(other),
      Version(kCurrentVersion),
      effectChunk(other.effectChunk ? other.effectChunk->clone() : nullptr),
      ApparentArtDirection(other.ApparentArtDirection) {}

AdjustmentLayerSubChunk& AdjustmentLayerSubChunk::operator=(const AdjustmentLayerSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        effectChunk = other.effectChunk ? other.effectChunk->clone() : nullptr;
        ApparentArtDirection = other.ApparentArtDirection;
    }
    return *this;
}

AdjustmentLayerSubChunk::~AdjustmentLayerSubChunk() = default;

void AdjustmentLayerSubChunk::setEffectChunkPrototype(std::unique_ptr<Chunk> prototype) {
    EffectPrototype& holder = effectPrototype();
    std::lock_guard<std::mutex> guard(holder.mutex);
    holder.prototype = std::move(prototype);
}

std::unique_ptr<Chunk> AdjustmentLayerSubChunk::makeDefaultEffectChunk() {
    EffectPrototype& holder = effectPrototype();
    std::lock_guard<std::mutex> guard(holder.mutex);
    return holder.prototype ? holder.prototype->clone() : nullptr;
}

std::unique_ptr<Chunk> AdjustmentLayerSubChunk::clone() const {
    return std::make_unique<AdjustmentLayerSubChunk>(*this);
}

void AdjustmentLayerSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeSubChunkOne(effectChunk.get());
    out.writeInt(ApparentArtDirection);
}

void AdjustmentLayerSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readIntWithDefault(kCurrentVersion);
    std::unique_ptr<Chunk> effect = makeDefaultEffectChunk();
    if (in.canRead(4)) {
        const int32_t count = in.readIntWithDefault(0);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = in.startChunk();
            if (i == 0 && id == kEffectChunkId && effect) {
                effect->setChunkId(id);
                effect->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            }
            in.endChunk();
        }
    }
    effectChunk = std::move(effect);
    ApparentArtDirection = in.readIntWithDefault(0);
}

brelo::String AdjustmentLayerSubChunk::toString() const {
    brelo::String text = brelo::String(U"Adjustment Layer sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  EffectChunk:" + (effectChunk ? effectChunk->toString() : brelo::String()) + U"\n";
    text += U"  ApparentArtDirection:" + brelo::String::fromInt(ApparentArtDirection) + U"\n";
    return text;
}

}  // namespace veskpaint

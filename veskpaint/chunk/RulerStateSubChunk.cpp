#include "veskpaint/chunk/RulerStateSubChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/RulerFactoryRegistry.h"

namespace veskpaint {

namespace {

constexpr const char32_t* kRulerListLabels[RulerStateSubChunk::kRulerKindCount] = {
    U"Straight States", U"Circular States", U"Ellipse States", U"Radial States"};

}  // namespace

RulerStateSubChunk::RulerStateSubChunk() : Chunk(kChunkId) {}

RulerStateSubChunk::RulerStateSubChunk(const RulerStateSubChunk& other)
    : Chunk(other), Version(other.Version), CurrentRulerMode(other.CurrentRulerMode) {
    for (int32_t kind = 0; kind < kRulerKindCount; ++kind) {
        for (const auto& ruler : other.getStates(kind)) {
            getStates(kind).push_back(ruler->clone());
        }
    }
}

RulerStateSubChunk& RulerStateSubChunk::operator=(const RulerStateSubChunk& other) {
    if (this != &other) {
        RulerStateSubChunk copy(other);
        Chunk::operator=(other);
        Version = copy.Version;
        CurrentRulerMode = copy.CurrentRulerMode;
        States = std::move(copy.States);
    }
    return *this;
}

std::unique_ptr<Chunk> RulerStateSubChunk::clone() const {
    return std::make_unique<RulerStateSubChunk>(*this);
}

int32_t RulerStateSubChunk::getRulerChunkId(int32_t kind) {
    static constexpr int32_t kIds[kRulerKindCount] = {kStraightRulerChunkId, kCircularRulerChunkId,
                                                       kEllipseRulerChunkId, kRadialRulerChunkId};
    return kind >= 0 && kind < kRulerKindCount ? kIds[kind] : 0;
}

void RulerStateSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeByte(CurrentRulerMode);
    for (const RulerList& list : States) {
        out.writeSubChunks(list);
    }
}

void RulerStateSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    CurrentRulerMode = in.readByte();
    const std::shared_ptr<const ChunkFactory> factory = RulerFactoryRegistry::getRulerSubChunkFactory();
    for (int32_t kind = 0; kind < kRulerKindCount; ++kind) {
        const int32_t count = in.readIntWithDefault(0);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = in.startChunk();
            std::unique_ptr<Chunk> ruler = id == getRulerChunkId(kind) && factory ? factory->createChunk(id) : nullptr;
            if (ruler && ruler->getChunkId() == id) {
                ruler->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
                getStates(kind).push_back(std::move(ruler));
            }
            in.endChunk();
        }
    }
}

void RulerStateSubChunk::clearRulers() {
    for (RulerList& list : States) {
        list.clear();
    }
    CurrentRulerMode = kRulerModeOff;
}

brelo::String RulerStateSubChunk::getRulerModeName(int32_t mode) {
    switch (mode) {
        case 0: return U"Straight";
        case 1: return U"Circular";
        case 2: return U"Ellipse";
        case 3: return U"Radial";
        case kRulerModeOff: return U"Off";
        default: return U"Unknown";
    }
}

brelo::String RulerStateSubChunk::toString() const {
    brelo::String text = brelo::String(U"Ruler State Sub Chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  Current Ruler Mode:" + getRulerModeName(CurrentRulerMode) + U"\n";
    for (int32_t kind = 0; kind < kRulerKindCount; ++kind) {
        text += brelo::String(U"  ") + kRulerListLabels[kind] + U":\n";
        const RulerList& list = getStates(kind);
        for (size_t i = 0; i < list.size(); ++i) {
            text += ChunkDump::listItem(static_cast<int32_t>(i), list[i]->toShortString());
        }
    }
    return text;
}

brelo::String RulerStateSubChunk::toShortString() const {
    brelo::String text = brelo::String(U"Ruler State sub chunk(") + getChunkIdString() + U") Version:" +
                         brelo::String::fromInt(Version) + U", Current Ruler Mode:" +
                         getRulerModeName(CurrentRulerMode);
    for (int32_t kind = 0; kind < kRulerKindCount; ++kind) {
        text += brelo::String(U", ") + kRulerListLabels[kind] + U":[";
        const RulerList& list = getStates(kind);
        for (size_t i = 0; i < list.size(); ++i) {
            text += (i > 0 ? U", " : U"") + list[i]->toShortString();
        }
        text += U"]";
    }
    return text;
}

}  // namespace veskpaint

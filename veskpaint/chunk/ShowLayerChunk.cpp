#include "veskpaint/chunk/ShowLayerChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

namespace {

constexpr int32_t kSelectionLayerId = -1;

}  // namespace

ShowLayerChunk::ShowLayerChunk(const ShowLayerChunk& other)
    : Chunk(other), Openable(other), CurrentLayerNo(other.CurrentLayerNo) {
    for (const auto& node : other.Nodes) {
        Nodes.push_back(std::make_unique<LayerSubChunk>(*node));
    }
}

ShowLayerChunk::~ShowLayerChunk() = default;

void ShowLayerChunk::setNodes(std::vector<std::unique_ptr<LayerSubChunk>> nodes) {
    for (const auto& node : nodes) {
        if (node->LayerID == kSelectionLayerId) {
            node->Flag |= LayerSubChunk::kFlagVisible;
        }
    }
    Nodes = std::move(nodes);
}

void ShowLayerChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeBoolean(getIsOpen());
    out.writeInt(CurrentLayerNo);
    out.writeSubChunks(Nodes);
}

void ShowLayerChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    setIsOpen(in.readBoolean());
    CurrentLayerNo = in.readInt();
    Nodes.clear();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
        if (id == LayerSubChunk::kChunkId || id == LayerSubChunk::kFolderChunkId) {
            auto node = std::make_unique<LayerSubChunk>();
            node->setChunkId(id);
            node->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            Nodes.push_back(std::move(node));
        }
    });
}

brelo::String ShowLayerChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Show Layer chunk(" + getChunkIdString() + U") " +
           (getIsOpen() ? U"Open" : U"Close");
}

brelo::String ShowLayerChunk::toString() const {
    brelo::String text = U"Show Layer chunk(" + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  IsOpen:" + brelo::String::fromBool(getIsOpen()) + U"\n";
    text += U"  CurrentLayerNo:" + brelo::String::fromInt(CurrentLayerNo) + U"\n";
    text += U"  Nodes:\n";
    for (size_t i = 0; i < Nodes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), Nodes[i]->toShortString());
    }
    return text;
}

}  // namespace veskpaint

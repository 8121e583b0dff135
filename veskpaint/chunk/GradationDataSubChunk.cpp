#include "veskpaint/chunk/GradationDataSubChunk.h"

#include "brelo/gl/GradationData.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

GradationDataSubChunk::GradationDataSubChunk() : Chunk(kChunkId) {}

GradationDataSubChunk::GradationDataSubChunk(const brelo::GradationData& data)
    : Chunk(kChunkId), FunctionType(data.functionType) {
    Nodes.reserve(data.nodes.size());
    for (const brelo::GradationNode& stop : data.nodes) {
        auto node = std::make_unique<GradationNodeSubChunk>();
        node->Position = stop.position;
        node->Color = stop.color;
        node->Flag = static_cast<int32_t>(stop.flag);
        Nodes.push_back(std::move(node));
    }
}

GradationDataSubChunk::GradationDataSubChunk(const GradationDataSubChunk& other)
    : Chunk(other), Version(other.Version), FunctionType(other.FunctionType) {
    Nodes.reserve(other.Nodes.size());
    for (const auto& node : other.Nodes) {
        Nodes.push_back(std::make_unique<GradationNodeSubChunk>(*node));
    }
}

GradationDataSubChunk& GradationDataSubChunk::operator=(const GradationDataSubChunk& other) {
    if (this != &other) {
        GradationDataSubChunk copy(other);
        Chunk::operator=(other);
        Version = copy.Version;
        FunctionType = copy.FunctionType;
        Nodes = std::move(copy.Nodes);
    }
    return *this;
}

std::unique_ptr<Chunk> GradationDataSubChunk::clone() const {
    return std::make_unique<GradationDataSubChunk>(*this);
}

void GradationDataSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(0);
    out.writeShort(FunctionType);
    out.writeSubChunks(Nodes);
}

void GradationDataSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readShort();
    FunctionType = in.readShortWithDefault(0);
    Nodes = in.readSubChunks<GradationNodeSubChunk>();
}

bool GradationDataSubChunk::equals(const GradationDataSubChunk& other) const {
    if (Version != other.Version || FunctionType != other.FunctionType || Nodes.size() != other.Nodes.size()) {
        return false;
    }
    for (size_t i = 0; i < Nodes.size(); ++i) {
        if (!Nodes[i]->equals(*other.Nodes[i])) {
            return false;
        }
    }
    return true;
}

brelo::GradationData GradationDataSubChunk::toGradationData(const brelo::Color& drawingColor) const {
    brelo::GradationData data;
    data.functionType = FunctionType;
    data.nodes.reserve(Nodes.size());
    for (const auto& node : Nodes) {
        brelo::GradationNode stop;
        stop.color = node->resolveColor(drawingColor);
        stop.position = node->Position;
        stop.id = -1;
        stop.flag = static_cast<uint32_t>(node->Flag);
        data.nodes.push_back(stop);
    }
    return data;
}

brelo::String GradationDataSubChunk::toString() const {
    brelo::String text = brelo::String(U"GradationData Sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt16(Version) + U"\n";
    text += U"  FunctionType: " + brelo::String::fromInt16(FunctionType) + U"\n";
    text += U"  Nodes.size:" + brelo::String::fromInt(static_cast<int32_t>(Nodes.size())) + U"\n";
    return text;
}

brelo::String GradationDataSubChunk::toShortString() const {
    return brelo::String(U"GradationData Sub chunk(") + getChunkIdString() + U") Nodes.size:" +
           brelo::String::fromInt(static_cast<int32_t>(Nodes.size()));
}

}  // namespace veskpaint

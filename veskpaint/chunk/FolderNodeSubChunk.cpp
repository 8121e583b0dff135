#include "veskpaint/chunk/FolderNodeSubChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ShapeFactoryRegistry.h"

namespace veskpaint {

FolderNodeSubChunk::FolderNodeSubChunk() : Chunk(kChunkId) {}

FolderNodeSubChunk::FolderNodeSubChunk(const FolderNodeSubChunk& other) : Chunk(other) {
    copyFields(other);
}

FolderNodeSubChunk& FolderNodeSubChunk::operator=(const FolderNodeSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        copyFields(other);
    }
    return *this;
}

FolderNodeSubChunk::~FolderNodeSubChunk() = default;

void FolderNodeSubChunk::copyFields(const FolderNodeSubChunk& other) {
    Version = other.Version;
    LayerInfo = other.LayerInfo ? std::make_unique<LayerSubChunk>(*other.LayerInfo) : nullptr;
    std::vector<std::unique_ptr<Chunk>> shapes;
    shapes.reserve(other.Shapes.size());
    for (const auto& shape : other.Shapes) {
        shapes.push_back(shape->clone());
    }
    Shapes = std::move(shapes);
    LayerNumber = other.LayerNumber;
    LayerImage = other.LayerImage ? std::make_unique<ImageChunk>(*other.LayerImage) : nullptr;
}

std::unique_ptr<Chunk> FolderNodeSubChunk::clone() const {
    return std::make_unique<FolderNodeSubChunk>(*this);
}

void FolderNodeSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeSubChunkOne(LayerInfo.get());
    out.writeSubChunks(Shapes);
    out.writeInt(LayerNumber);
    out.writeSubChunkOne(LayerImage.get());
}

void FolderNodeSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readIntWithDefault(kCurrentVersion);
    LayerInfo = in.readSubChunkOneWithDefault<LayerSubChunk>({LayerSubChunk::kChunkId, LayerSubChunk::kFolderChunkId});
    Shapes = in.readSubChunksWithFactory(*ShapeFactoryRegistry::getShapeSubChunkFactory());
    LayerNumber = in.readIntWithDefault(0);
    LayerImage = in.readSubChunkOneWithDefault<ImageChunk>();
}

brelo::String FolderNodeSubChunk::toString() const {
    brelo::String text = brelo::String(U"Folder Node Chunk(") + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  LayerInfo:" + (LayerInfo ? LayerInfo->toShortString() : brelo::String()) + U"\n";
    text += U"  Shapes:\n";
    for (size_t i = 0; i < Shapes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), Shapes[i]->toShortString());
    }
    text += U"  LayerNumber:" + brelo::String::fromInt(LayerNumber) + U"\n";
    text += U"  LayerImage:" + (LayerImage ? LayerImage->toShortString() : brelo::String(U"NoImages")) + U"\n";
    return text;
}

brelo::String FolderNodeSubChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Folder Node Chunk(" + getChunkIdString() + U")" +
           U" Version:" + brelo::String::fromInt(Version) + U" LayerID:" +
           brelo::String::fromInt(LayerInfo ? LayerInfo->LayerID : 0) + U" ParentID:" +
           brelo::String::fromInt(LayerInfo ? LayerInfo->ParentId : 0) + U" Shapes.size:" +
           brelo::String::fromUInt64(Shapes.size()) + U" LayerNumber:" + brelo::String::fromInt(LayerNumber) +
           U" LayerImage:" + (LayerImage ? LayerImage->toShortString() : brelo::String(U"NoImages"));
}

}  // namespace veskpaint

#include "veskpaint/chunk/ClipboardLayerDataChunk.h"

#include <limits>

#include "brelo/stream/ByteArrayInputStream.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ShapeFactoryRegistry.h"

namespace veskpaint {

namespace {

brelo::String formatVectorPair(const brelo::Vector& vector) {
    return brelo::String(U"(") + brelo::String::fromFloat(vector.x) + U"," + brelo::String::fromFloat(vector.y) + U")";
}

}  // namespace

namespace {

// The record's id and length, the least a clipboard payload can be.
constexpr size_t kClipboardRecordHeaderBytes = 8;

}  // namespace

ClipboardLayerDataChunk::ClipboardLayerDataChunk() : Chunk(kChunkId) {}

std::unique_ptr<ClipboardLayerDataChunk> ClipboardLayerDataChunk::fromClipboardData(const uint8_t* bytes,
                                                                                    size_t count) {
    // Anything on the clipboard may come from any application: only the bounds-checked reader
    // touches it, limited to the bytes given.
    if (bytes == nullptr || count < kClipboardRecordHeaderBytes ||
        count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return nullptr;
    }
    ChunkInputStream in(new brelo::ByteArrayInputStream(bytes, static_cast<int32_t>(count)),
                        static_cast<int64_t>(count));
    const int32_t id = in.startChunk();
    if (id != kChunkId) {
        return nullptr;
    }
    auto record = std::make_unique<ClipboardLayerDataChunk>();
    record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
    in.endChunk();
    return record;
}

ClipboardLayerDataChunk::ClipboardLayerDataChunk(const ClipboardLayerDataChunk& other) : Chunk(other) {
    copyFields(other);
}

ClipboardLayerDataChunk& ClipboardLayerDataChunk::operator=(const ClipboardLayerDataChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        copyFields(other);
    }
    return *this;
}

ClipboardLayerDataChunk::~ClipboardLayerDataChunk() = default;

void ClipboardLayerDataChunk::copyFields(const ClipboardLayerDataChunk& other) {
    Version = other.Version;
    ApplicationId = other.ApplicationId;
    std::vector<std::unique_ptr<FolderNodeSubChunk>> nodes;
    for (const auto& node : other.FolderNodes) {
        nodes.push_back(std::make_unique<FolderNodeSubChunk>(*node));
    }
    FolderNodes = std::move(nodes);
    std::vector<std::unique_ptr<Chunk>> shapes;
    for (const auto& shape : other.Shapes) {
        shapes.push_back(shape->clone());
    }
    Shapes = std::move(shapes);
    IsApplyPosition = other.IsApplyPosition;
    ImageCoordinate = other.ImageCoordinate;
    LayerSize = other.LayerSize;
    DataType = other.DataType;
    LayerType = other.LayerType;
    FileId = other.FileId;
}

std::unique_ptr<Chunk> ClipboardLayerDataChunk::clone() const {
    return std::make_unique<ClipboardLayerDataChunk>(*this);
}

void ClipboardLayerDataChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeString(ApplicationId);
    out.writeSubChunks(FolderNodes);
    out.writeSubChunks(Shapes);
    out.writeBoolean(IsApplyPosition);
    out.writeVector(ImageCoordinate);
    out.writeVector(LayerSize);
    out.writeInt(DataType);
    out.writeInt(LayerType);
    out.writeLong(FileId);
}

void ClipboardLayerDataChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readIntWithDefault(kCurrentVersion);
    ApplicationId = in.readStringWithDefault(brelo::String());
    FolderNodes = in.readSubChunks<FolderNodeSubChunk>();
    Shapes = in.readSubChunksWithFactory(*ShapeFactoryRegistry::getShapeSubChunkFactory());
    IsApplyPosition = in.readBooleanWithDefault(false);
    ImageCoordinate = in.readVectorWithDefault(brelo::Vector());
    LayerSize = in.readVectorWithDefault(brelo::Vector());
    DataType = in.readIntWithDefault(kDataTypeNone);
    LayerType = in.readIntWithDefault(kLayerTypeNone);
    FileId = in.readLongWithDefault(0);
}

brelo::String ClipboardLayerDataChunk::getDataTypeName(int32_t type) {
    switch (type) {
        case kDataTypeCut: return U"Cut";
        case kDataTypeCopy: return U"Copy";
        default: return U"Unknown";
    }
}

brelo::String ClipboardLayerDataChunk::getLayerTypeName(int32_t type) {
    switch (type) {
        case kLayerTypeRaster: return U"Raster";
        case kLayerTypeVector: return U"Vector";
        case kLayerTypeAdjustment: return U"Adjustment";
        case kLayerTypeFolder: return U"Folder";
        default: return U"Unknown";
    }
}

brelo::String ClipboardLayerDataChunk::toString() const {
    brelo::String text = brelo::String(U"Clipboard Layer Data chunk(") + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  ApplicationId:" + ApplicationId + U"\n";
    text += U"  Folder:\n";
    for (size_t i = 0; i < FolderNodes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), FolderNodes[i]->toShortString());
    }
    text += U"  Shapes:\n";
    for (size_t i = 0; i < Shapes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), Shapes[i]->toShortString());
    }
    text += U"  IsApplyPosition:" + brelo::String::fromBool(IsApplyPosition) + U"\n";
    text += U"  ImageCoordinate:" + formatVectorPair(ImageCoordinate) + U"\n";
    text += U"  LayerSize:" + formatVectorPair(LayerSize) + U"\n";
    text += U"  DataType:" + getDataTypeName(DataType) + U"\n";
    text += U"  LayerSize:" + getLayerTypeName(LayerType) + U"\n";
    text += U"  FileId:" + brelo::String::fromInt64(FileId) + U"\n";
    return text;
}

brelo::String ClipboardLayerDataChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Clipboard Layer Data chunk(" + getChunkIdString() + U")" +
           U" Version:" + brelo::String::fromInt(Version) + U" ApplicationId:" + ApplicationId +
           U" FolderNodes.size:" + brelo::String::fromUInt64(FolderNodes.size()) + U" Shapes.size:" +
           brelo::String::fromUInt64(Shapes.size()) + U" IsApplyPosition:" + brelo::String::fromBool(IsApplyPosition) +
           U" ImageCoordinate:" + formatVectorPair(ImageCoordinate) + U" LayerSize:" + formatVectorPair(LayerSize) +
           U" DataType:" + getDataTypeName(DataType) + U" LayerSize:" + getLayerTypeName(LayerType) + U"  FileId:" +
           brelo::String::fromInt64(FileId);
}

}  // namespace veskpaint

#include "veskpaint/chunk/VectorInfoChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ShapeFactoryRegistry.h"
#include "veskpaint/chunk/ShapeIdentity.h"

namespace veskpaint {

VectorInfoChunk::VectorInfoChunk() : Chunk(kChunkId) {}

VectorInfoChunk::VectorInfoChunk(const VectorInfoChunk& other)
    : Chunk(other),
      LayerID(other.LayerID),
      OpeningRotation(other.OpeningRotation),
      DeviceDirection(other.DeviceDirection),
      Direction(other.Direction),
      LastShapeID(other.LastShapeID) {
    other.copyShapesTo(&Shapes);
}

VectorInfoChunk& VectorInfoChunk::operator=(const VectorInfoChunk& other) {
    if (this != &other) {
        VectorInfoChunk copy(other);
        Chunk::operator=(other);
        LayerID = copy.LayerID;
        OpeningRotation = copy.OpeningRotation;
        DeviceDirection = copy.DeviceDirection;
        Direction = copy.Direction;
        Shapes = std::move(copy.Shapes);
        LastShapeID = copy.LastShapeID;
    }
    return *this;
}

VectorInfoChunk::~VectorInfoChunk() = default;

std::unique_ptr<Chunk> VectorInfoChunk::clone() const {
    return std::make_unique<VectorInfoChunk>(*this);
}

void VectorInfoChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(LayerID);
    out.writeByte(OpeningRotation);
    out.writeByte(DeviceDirection);
    out.writeByte(Direction);
    out.writeSubChunks(Shapes);
    out.writeInt(LastShapeID);
}

void VectorInfoChunk::readShapeRecords(ChunkInputStream& in, int32_t count, std::vector<std::unique_ptr<Chunk>>& shapes) {
    const std::shared_ptr<const ChunkFactory> factory = ShapeFactoryRegistry::getShapeSubChunkFactory();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = in.startChunk();
        std::unique_ptr<Chunk> shape = factory->createChunk(id);
        if (shape) {
            shape->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            shapes.push_back(std::move(shape));
        }
        in.endChunk();
    }
}

void VectorInfoChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    LayerID = in.readInt();
    OpeningRotation = in.readByte();
    DeviceDirection = static_cast<int8_t>(in.readByte());
    Direction = in.readByte();
    readShapeRecords(in, in.readIntWithDefault(0), Shapes);
    LastShapeID = in.readInt();
}

void VectorInfoChunk::copyShapesTo(std::vector<std::unique_ptr<Chunk>>* target) const {
    if (target == nullptr) {
        return;
    }
    target->reserve(target->size() + Shapes.size());
    for (const auto& shape : Shapes) {
        target->push_back(shape->clone());
    }
}

bool VectorInfoChunk::hasTextShape() const {
    for (const auto& shape : Shapes) {
        const auto* identity = dynamic_cast<const ShapeIdentity*>(shape.get());
        if (identity != nullptr && identity->getShapeType() == ShapeIdentity::kShapeTypeText) {
            return true;
        }
    }
    return false;
}

void VectorInfoChunk::removeShapes(const std::unordered_set<int32_t>& shapeIds) {
    if (shapeIds.empty()) {
        return;
    }
    std::vector<std::unique_ptr<Chunk>> kept;
    for (auto& shape : Shapes) {
        const auto* identity = dynamic_cast<const ShapeIdentity*>(shape.get());
        if (identity == nullptr || shapeIds.count(identity->getShapeID()) == 0) {
            kept.push_back(std::move(shape));
        }
    }
    kept.shrink_to_fit();
    Shapes = std::move(kept);
}

brelo::String VectorInfoChunk::toString() const {
    brelo::String text = brelo::String(U"Vector Info chunk(") + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  LayerID:" + brelo::String::fromInt(LayerID) + U"\n";
    text += U"  OpeningRotation:" + brelo::String::fromInt(OpeningRotation) + U"\n";
    text += U"  DeviceDirection:" + brelo::String::fromInt(DeviceDirection) + U"\n";
    text += U"  Direction:" + brelo::String::fromInt(Direction) + U"\n";
    text += U"  Shapes:\n";
    for (size_t i = 0; i < Shapes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), Shapes[i]->toShortString());
    }
    text += U"  LastShapeID:" + brelo::String::fromInt(LastShapeID) + U"\n";
    return text;
}

brelo::String VectorInfoChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Vector Info chunk(" + getChunkIdString() + U") LayerID:" +
           brelo::String::fromInt(LayerID) + U" Shapes.size:" + brelo::String::fromUInt64(Shapes.size());
}

}  // namespace veskpaint

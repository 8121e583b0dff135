#include "veskpaint/chunk/UndoShapeSubChunk.h"

#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ShapeFactoryRegistry.h"
#include "veskpaint/chunk/VectorInfoChunk.h"

namespace veskpaint {

UndoShapeSubChunk::UndoShapeSubChunk() : Chunk(kChunkId) {}

UndoShapeSubChunk::UndoShapeSubChunk(const UndoShapeSubChunk& other) : Chunk(other) {
    appendClones(other.shapes, &shapes);
    appendClones(other.formerShapes, &formerShapes);
    appendClones(other.shapeStates, &shapeStates);
    appendClones(other.formerShapeStates, &formerShapeStates);
}

UndoShapeSubChunk::~UndoShapeSubChunk() = default;

void UndoShapeSubChunk::appendClones(const ChunkList& source, ChunkList* target) {
    if (target == nullptr) {
        return;
    }
    for (const auto& element : source) {
        target->push_back(element->clone());
    }
}

std::unique_ptr<Chunk> UndoShapeSubChunk::clone() const {
    return std::make_unique<UndoShapeSubChunk>(*this);
}

void UndoShapeSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeSubChunks(shapes);
    out.writeSubChunks(formerShapes);
    out.writeSubChunks(shapeStates);
    out.writeSubChunks(formerShapeStates);
}

void UndoShapeSubChunk::readShapeStates(ChunkInputStream& in, ChunkList& states) {
    const int32_t count = in.readIntWithDefault(0);
    const std::shared_ptr<const ChunkFactory> factory = ShapeFactoryRegistry::getShapeSubChunkFactory();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = in.startChunk();
        if (id == kShapeStateChunkId) {
            std::unique_ptr<Chunk> state = factory->createChunk(id);
            if (state) {
                state->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
                states.push_back(std::move(state));
            }
        }
        in.endChunk();
    }
}

void UndoShapeSubChunk::readClassSpecifics(ChunkInputStream& in) {
    VectorInfoChunk::readShapeRecords(in, in.readIntWithDefault(0), shapes);
    VectorInfoChunk::readShapeRecords(in, in.readIntWithDefault(0), formerShapes);
    readShapeStates(in, shapeStates);
    readShapeStates(in, formerShapeStates);
}

brelo::String UndoShapeSubChunk::toString() const {
    brelo::String text = brelo::String(U"UndoShapeSubChunk(") + getChunkIdString() + U")\n";
    const std::pair<const char32_t*, const ChunkList*> lists[] = {{U"  shapes:\n", &shapes},
                                                                  {U"  formerShapes:\n", &formerShapes},
                                                                  {U"  shapeStates:\n", &shapeStates},
                                                                  {U"  formerShapeStates:\n", &formerShapeStates}};
    for (const auto& [label, list] : lists) {
        text += label;
        for (const auto& element : *list) {
            text += element->toString() + U"\n";
        }
    }
    return text;
}

brelo::String UndoShapeSubChunk::toShortString() const {
    return brelo::String(U"UndoShapeSubChunk(") + getChunkIdString() + U")\n Shapes.size:" +
           brelo::String::fromUInt64(shapes.size()) + U" FormerShapes.size:" +
           brelo::String::fromUInt64(formerShapes.size()) + U" ShapeStates.size:" +
           brelo::String::fromUInt64(shapeStates.size()) + U" FormerShapeStates.size:" +
           brelo::String::fromUInt64(formerShapeStates.size());
}

}  // namespace veskpaint

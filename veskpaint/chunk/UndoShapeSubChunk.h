#pragma once

#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The shapes and shape states of a vector layer before and after an edit, kept for undo.
class UndoShapeSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x04000f03;
    static constexpr int32_t kShapeStateChunkId = 0x04000f02;

    using ChunkList = std::vector<std::unique_ptr<Chunk>>;

    UndoShapeSubChunk();
    UndoShapeSubChunk(const UndoShapeSubChunk& other);
    ~UndoShapeSubChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void copyShapesTo(ChunkList* target) const { appendClones(shapes, target); }
    void copyFormerShapesTo(ChunkList* target) const { appendClones(formerShapes, target); }
    void copyShapeStatesTo(ChunkList* target) const { appendClones(shapeStates, target); }
    void copyFormerShapeStatesTo(ChunkList* target) const { appendClones(formerShapeStates, target); }

    ChunkList shapes;
    ChunkList formerShapes;
    ChunkList shapeStates;
    ChunkList formerShapeStates;

private:
    static void appendClones(const ChunkList& source, ChunkList* target);
    static void readShapeStates(ChunkInputStream& in, ChunkList& states);
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "veskpaint/chunk/ChunkReadStopPositionType.h"

namespace veskpaint {

class ChunkInputStream;
class ChunkOutputStream;

// Base of every stored record. A record is known on disk only by its type id; it writes
// its own body and reads it back in the same order. Records own their sub-chunks and
// clone copies them deeply.
class Chunk {
public:
    // Bits of getChangeFlags: what the edit history updates for a new record.
    static constexpr int32_t kChangeFlagModifyingArt = 1;
    static constexpr int32_t kChangeFlagUndoable = 2;
    static constexpr int32_t kChangeFlagModifyingLayerImage = 4;
    static constexpr int32_t kChangeFlagModifyingLayerStructure = 8;

    // Ids this class itself tells apart.
    static constexpr int32_t kAddCanvasChunkId = 0x01000100;
    static constexpr int32_t kStartEditChunkId = 0x01000200;
    static constexpr int32_t kImageChunkId = 0x01000500;
    static constexpr int32_t kMetaInfoChunkId = 0x01000600;
    static constexpr int32_t kUndoCacheChunkId = 0x01000700;
    static constexpr int32_t kVectorInfoChunkId = 0x01000900;
    static constexpr int32_t kManageLayerChunkId = 0x03000600;
    // Command types of the layer-management record that set up a canvas.
    static constexpr int32_t kLayerCommandAutoAdd = 6;
    static constexpr int32_t kLayerCommandAutoAddFrame = 13;

    explicit Chunk(int32_t chunkId);
    Chunk(const Chunk& other) = default;
    Chunk& operator=(const Chunk& other) = default;
    virtual ~Chunk() = default;

    virtual std::unique_ptr<Chunk> clone() const = 0;
    virtual double getOperationTime() const { return OperationTime; }
    virtual void setOperationTime(double time) { OperationTime = time; }
    virtual void serialize(ChunkOutputStream& out) const;
    virtual void serializeClassSpecifics(ChunkOutputStream& out) const = 0;
    virtual void deserialize(ChunkInputStream& in, ChunkReadStopPositionType stopPosition);
    virtual void deserializeClassSpecifics(ChunkInputStream& in, ChunkReadStopPositionType stopPosition);
    virtual void readClassSpecifics(ChunkInputStream& in) = 0;
    virtual int32_t getChangeFlags() const = 0;
    virtual bool hasChangeFlag(int32_t mask) const { return (mask & getChangeFlags()) != 0; }
    virtual bool isModifyingArt() const { return hasChangeFlag(kChangeFlagModifyingArt); }
    virtual bool isUndoable() const { return hasChangeFlag(kChangeFlagUndoable); }
    virtual bool isModifyingLayerImage() const { return hasChangeFlag(kChangeFlagModifyingLayerImage); }
    virtual bool isModifyingLayerStructure() const { return hasChangeFlag(kChangeFlagModifyingLayerStructure); }
    virtual bool isCanvasSetupChunk() const;
    virtual bool isStateChunk() const;
    virtual brelo::String toString() const = 0;
    virtual brelo::String toShortString() const = 0;
    virtual brelo::String getOperationName() const;
    // The command type of a layer-management record, which lives in the edit-operation
    // records above this library; -1 for every other record.
    virtual int32_t getLayerCommandType() const { return -1; }
    // The slider of a quick-slider record and the change kind of a layer-change record,
    // which live there too; -1 for every other record. They decide whether the record may
    // stay at the end of a damaged drawing file.
    virtual int32_t getQuickSliderType() const { return -1; }
    virtual int32_t getLayerChangeType() const { return -1; }

    int32_t getChunkId() const { return chunkId; }
    void setChunkId(int32_t id) { chunkId = id; }
    brelo::String getChunkIdString() const { return toChunkIdString(chunkId); }
    static brelo::String toChunkIdString(int32_t id);

    bool getNeedsUndoCache() const { return needsUndoCache; }
    void setNeedsUndoCache(bool value) { needsUndoCache = value; }

protected:
    int32_t chunkId;
    double OperationTime = 0.0;
    bool needsUndoCache = true;
};

}  // namespace veskpaint

#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/FolderNodeSubChunk.h"

namespace veskpaint {

// A cut or copied layer as it travels in the application's private clipboard format.
class ClipboardLayerDataChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000d00;
    static constexpr int32_t kCurrentVersion = 1;
    static constexpr int32_t kDataTypeCut = 0;
    static constexpr int32_t kDataTypeCopy = 1;
    static constexpr int32_t kDataTypeNone = 2;
    static constexpr int32_t kLayerTypeRaster = 0;
    static constexpr int32_t kLayerTypeVector = 1;
    static constexpr int32_t kLayerTypeAdjustment = 2;
    static constexpr int32_t kLayerTypeFolder = 3;
    static constexpr int32_t kLayerTypeNone = 4;

    ClipboardLayerDataChunk();
    ClipboardLayerDataChunk(const ClipboardLayerDataChunk& other);
    ClipboardLayerDataChunk& operator=(const ClipboardLayerDataChunk& other);
    ~ClipboardLayerDataChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // The layer another application (or this one) left under the private clipboard format:
    // null unless the bytes start with this record; a damaged record throws the chunk
    // reader's Exception. Bytes after the record (the clipboard's memory may be longer) are
    // ignored.
    static std::unique_ptr<ClipboardLayerDataChunk> fromClipboardData(const uint8_t* bytes, size_t count);

    static brelo::String getDataTypeName(int32_t type);
    static brelo::String getLayerTypeName(int32_t type);

    int32_t Version = kCurrentVersion;
    brelo::String ApplicationId;
    std::vector<std::unique_ptr<FolderNodeSubChunk>> FolderNodes;
    std::vector<std::unique_ptr<Chunk>> Shapes;
    bool IsApplyPosition = false;
    brelo::Vector ImageCoordinate;
    brelo::Vector LayerSize;
    int32_t DataType = kDataTypeNone;
    int32_t LayerType = kLayerTypeNone;
    int64_t FileId = 0;

private:
    void copyFields(const ClipboardLayerDataChunk& other);
};

}  // namespace veskpaint

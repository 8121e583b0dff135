#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

class FileInfoSubChunk;

// A sub-folder in a gallery folder's list: its name and its file id in the cloud service.
// The list position, the selection and the entry holding it live only in memory and are not
// copied.
class FolderInfoSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03001210;

    FolderInfoSubChunk();
    FolderInfoSubChunk(const FolderInfoSubChunk& other);
    // Copies the stored fields, the time and the flag; keeps this record's in-memory state.
    FolderInfoSubChunk& operator=(const FolderInfoSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Every field is optional: version -1, empty name and file id 0 when missing.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override { return toString(); }
    virtual int64_t getFileId() const { return FileId; }
    virtual void setFileId(int64_t fileId) { FileId = fileId; }

    int32_t version = 0;
    brelo::String folderName;
    int64_t FileId = 0;
    int32_t listIndex = -1;
    bool isSelected = false;
    std::weak_ptr<FileInfoSubChunk> parentFileInfo;
};

}  // namespace veskpaint

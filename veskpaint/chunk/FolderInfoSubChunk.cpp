#include "veskpaint/chunk/FolderInfoSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

FolderInfoSubChunk::FolderInfoSubChunk() : Chunk(kChunkId) {}

FolderInfoSubChunk::FolderInfoSubChunk(const FolderInfoSubChunk& other)
    : Chunk(other), version(other.version), folderName(other.folderName), FileId(other.FileId) {}

FolderInfoSubChunk& FolderInfoSubChunk::operator=(const FolderInfoSubChunk& other) {
    if (this != &other) {
        OperationTime = other.OperationTime;
        needsUndoCache = other.needsUndoCache;
        version = other.version;
        folderName = other.folderName;
        FileId = other.FileId;
    }
    return *this;
}

std::unique_ptr<Chunk> FolderInfoSubChunk::clone() const {
    return std::make_unique<FolderInfoSubChunk>(*this);
}

void FolderInfoSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(version);
    out.writeString(folderName);
    out.writeLong(FileId);
}

void FolderInfoSubChunk::readClassSpecifics(ChunkInputStream& in) {
    version = in.readIntWithDefault(-1);
    folderName = in.readStringWithDefault(brelo::String());
    FileId = in.readLongWithDefault(0);
}

brelo::String FolderInfoSubChunk::toString() const {
    return brelo::String(U"Folder Info Sub chunk(") + getChunkIdString() + U")\n  version:" +
           brelo::String::fromInt(version) + U"\n  folderName" + folderName + U"\n";
}

}  // namespace veskpaint

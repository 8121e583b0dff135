#include "veskpaint/chunk/FileListChunk.h"

#include <algorithm>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/ChunkFile.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"

namespace veskpaint {

FileListChunk::FileListChunk() : Chunk(kChunkId) {}

FileListChunk::FileListChunk(const FileListChunk& other) : Chunk(other), version(other.version) {
    fileInfoArray.reserve(other.fileInfoArray.size());
    for (const auto& entry : other.fileInfoArray) {
        fileInfoArray.push_back(entry->cloneShared());
    }
}

FileListChunk::~FileListChunk() = default;

std::unique_ptr<Chunk> FileListChunk::clone() const {
    return std::make_unique<FileListChunk>(*this);
}

void FileListChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(version);
    std::vector<const Chunk*> entries;
    entries.reserve(fileInfoArray.size());
    for (const auto& entry : fileInfoArray) {
        entries.push_back(entry.get());
    }
    out.writeSubChunks(entries.data(), static_cast<int32_t>(entries.size()));
}

void FileListChunk::readClassSpecifics(ChunkInputStream& in) {
    version = in.readIntWithDefault(-1);
    fileInfoArray.clear();
    if (!in.canRead(4)) {
        return;
    }
    const int32_t count = in.readIntWithDefault(0);
    // Room for the entries up front, as far as the bytes left can hold their frames (a stored
    // count is not trusted): growing the list step by step costs more than reading it.
    constexpr int64_t kSmallestEntryBytes = 12;
    for (int64_t room = std::min<int64_t>(count, 1 << 20); room > 0; room /= 2) {
        if (in.canRead(room * kSmallestEntryBytes)) {
            fileInfoArray.reserve(static_cast<size_t>(room));
            break;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = in.startChunk();
        const int32_t depth = in.getOpenChunkCount();
        if (id == FileInfoSubChunk::kChunkId) {
            auto entry = std::make_shared<FileInfoSubChunk>();
            try {
                entry->setChunkId(id);
                entry->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
                fileInfoArray.push_back(std::move(entry));
            } catch (const brelo::Exception&) {
                // The entry is dropped; the frames it left open are closed so that reading
                // goes on after its chunk.
                while (in.getOpenChunkCount() > depth) {
                    in.endChunk();
                }
            }
        }
        in.endChunk();
    }
}

brelo::String FileListChunk::toShortString() const {
    return brelo::String(U"File List chunk(") + getChunkIdString() + U")\n  version:" + brelo::String::fromInt(version) +
           U"\n  fileInfoArray: num:" + brelo::String::fromUInt64(fileInfoArray.size()) + U"\n";
}

brelo::String FileListChunk::toString() const {
    return toShortString();
}

std::unique_ptr<ChunkFile> FileListChunk::openListFile(const brelo::File& folder) {
    const brelo::String thumbnails = folder.toString() + U"/" + kThumbnailDirectoryName + U"/";
    return std::make_unique<ChunkFile>(std::make_unique<FileListChunk>(), brelo::File(thumbnails + kFileName),
                                       brelo::File(thumbnails + kTemporaryFileName), brelo::String(kFileTag));
}

}  // namespace veskpaint

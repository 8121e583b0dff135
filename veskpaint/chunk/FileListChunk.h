#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/io/File.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

class ChunkFile;
class FileInfoSubChunk;

// The index of one gallery folder: its artworks and sub-folders in display order, stored as
// "list.dat" in the folder's ".thumbs" directory.
class FileListChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03001200;
    static constexpr char32_t kFileTag[] = U"KWFL";
    static constexpr char32_t kThumbnailDirectoryName[] = U".thumbs";
    static constexpr char32_t kFileName[] = U"list.dat";
    static constexpr char32_t kTemporaryFileName[] = U"list.dat.tmp";

    using FileInfoList = std::vector<std::shared_ptr<FileInfoSubChunk>>;

    FileListChunk();
    FileListChunk(const FileListChunk& other);
    FileListChunk& operator=(const FileListChunk&) = delete;
    ~FileListChunk() override;

    // Every entry cloned under a new shared reference.
    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // A damaged entry is dropped and reading goes on with the next one.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void setFileInfoArray(FileInfoList list) { fileInfoArray = std::move(list); }

    // The index file of a gallery folder, with its temporary file beside it.
    static std::unique_ptr<ChunkFile> openListFile(const brelo::File& folder);

    int32_t version = 0;
    FileInfoList fileInfoArray;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

class ArtInfoSubChunk;
class FolderInfoSubChunk;

// One entry of a gallery folder's list: an artwork or a sub-folder. Entries are always owned
// through shared references, so that the records they hold can point back to them.
class FileInfoSubChunk : public Chunk, public std::enable_shared_from_this<FileInfoSubChunk> {
public:
    static constexpr int32_t kChunkId = 0x0300120f;
    static constexpr char32_t kArtFileSuffix[] = U".art";
    static constexpr char32_t kFolderFileSuffix[] = U".folder";
    // Kinds that splitFileName reports.
    static constexpr int32_t kKindNone = 0;
    static constexpr int32_t kKindArt = 1;
    static constexpr int32_t kKindFolder = 2;

    FileInfoSubChunk();
    ~FileInfoSubChunk() override;

    static std::shared_ptr<FileInfoSubChunk> createWithArtInfo(std::shared_ptr<ArtInfoSubChunk> artInfo);
    static std::shared_ptr<FileInfoSubChunk> createWithFolderInfo(std::shared_ptr<FolderInfoSubChunk> folderInfo);

    // A new entry, not yet under a shared reference, filled by copyFrom.
    std::unique_ptr<Chunk> clone() const override;
    // A new shared entry whose records point back to it.
    virtual std::shared_ptr<FileInfoSubChunk> cloneShared() const;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Reads a record of each kind by the one-record rule; a record with another id is skipped.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Clears the folder record. Call on an entry held by a shared reference.
    void setArtInfo(std::shared_ptr<ArtInfoSubChunk> record);
    std::shared_ptr<ArtInfoSubChunk> getArtInfo() const { return artInfo; }
    std::shared_ptr<FolderInfoSubChunk> getFolderInfo() const { return folderInfo; }

    // The artwork's name with ".art", the folder's with ".folder", or empty.
    brelo::String getFileName() const;
    static brelo::String getArtFileName(const brelo::String& name);
    static brelo::String getFolderFileName(const brelo::String& name);
    // The name without its ".art" or ".folder" ending and the kind found (".art" first).
    static brelo::String splitFileName(const brelo::String& fileName, int32_t* kind = nullptr);

    // These act on whichever record the entry holds; an entry with neither answers the
    // default and takes no value.
    int64_t getFileId() const;
    void setFileId(int64_t fileId);
    int32_t getListIndex() const;
    void setListIndex(int32_t index);
    bool getIsSelected() const;
    void setIsSelected(bool selected);

    // Both hold an artwork of the same name, or both a folder of the same name.
    static bool isSameEntry(const FileInfoSubChunk* a, const FileInfoSubChunk* b);
    // Copies the records into this entry; a record this entry holds takes the other's values.
    void copyFrom(const FileInfoSubChunk* other);

    int32_t version = 0;
    int32_t artIndex = -1;
    int32_t folderIndex = -1;

private:
    std::weak_ptr<FileInfoSubChunk> self() const;

    std::shared_ptr<ArtInfoSubChunk> artInfo;
    std::shared_ptr<FolderInfoSubChunk> folderInfo;
};

}  // namespace veskpaint

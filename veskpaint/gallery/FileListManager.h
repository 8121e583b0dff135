#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

namespace veskpaint {

class ArtTool;
class ChunkFile;
class FileInfoSubChunk;
class FileListChunk;

// The gallery folders' index files in memory: per folder the list of entries and three
// indexes over it (by file name, by cloud file id, and the number of entries per upper-cased
// name). It has no lock of its own: the art store calls it only under "FileInfoListLock".
class FileListManager {
public:
    using FileInfoList = std::vector<std::shared_ptr<FileInfoSubChunk>>;
    using FileInfoMap = std::unordered_map<brelo::String, std::shared_ptr<FileInfoSubChunk>>;
    using FileIdMap = std::unordered_map<int64_t, std::shared_ptr<FileInfoSubChunk>>;
    using NameCountMap = std::unordered_map<brelo::String, int64_t>;

    // Names are compared without regard to case by upper-casing them for this locale.
    static constexpr char32_t kNameLocale[] = U"en-US";

    explicit FileListManager(ArtTool* artTool);
    FileListManager(const FileListManager&) = delete;
    FileListManager& operator=(const FileListManager&) = delete;
    virtual ~FileListManager();

    bool isFileInfoListLoaded(const brelo::File& folder) const;
    // A missing, foreign or damaged index file loads as an empty list; nothing is written.
    // A folder without an index file path (no storage, or a name that leaves the gallery)
    // stays unloaded.
    void loadFileInfoList(const brelo::File& folder);
    // Null while the folder is not loaded.
    FileInfoList* getFileInfoList(const brelo::File& folder);
    // The folder must be loaded: std::out_of_range otherwise.
    FileInfoMap& getFileInfoMap(const brelo::File& folder);
    FileIdMap& getFileIdMap(const brelo::File& folder);
    NameCountMap& getFileInfoNameCountMap(const brelo::File& folder);
    void updateFileInfoMap(const brelo::File& folder);
    void updateFileIdMap(const brelo::File& folder);
    void updateFileInfoNameCountMap(const brelo::File& folder);
    // False without writing when the folder is not loaded.
    bool saveFileInfoList(const brelo::File& folder, bool suppressException);
    // Null when the folder has no index file path.
    ChunkFile* getFileInfoListFile(const brelo::File& folder);
    void moveFileInfoList(const brelo::File& from, const brelo::File& to);
    void updateStorage();

    static bool isSameFileName(const brelo::String& a, const brelo::String& b);
    static brelo::String toUpperName(const brelo::String& name);

private:
    void removeDuplicateFileInfo(const brelo::File& folder, FileListChunk* chunk) const;

    ArtTool* artTool;
    int32_t storage;
    std::unordered_map<brelo::File, std::unique_ptr<ChunkFile>> fileInfoListFiles;
    std::unordered_map<brelo::File, std::unique_ptr<FileListChunk>> fileInfoLists;
    std::unordered_map<brelo::File, FileInfoMap> fileInfoMaps;
    std::unordered_map<brelo::File, FileIdMap> fileIdMaps;
    std::unordered_map<brelo::File, NameCountMap> fileInfoNameCountMaps;
};

}  // namespace veskpaint

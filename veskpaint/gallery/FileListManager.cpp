#include "veskpaint/gallery/FileListManager.h"

#include <cmath>
#include <utility>

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChunkFile.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/FileListChunk.h"
#include "veskpaint/chunk/FolderInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint {

namespace {

template <typename Map>
void reserveFor(Map& map, size_t count) {
    map.reserve(count);
}

// The time an artwork's place among its duplicates is decided by: the download time in the
// Downloads folder, the start date elsewhere.
double stampOf(const FileInfoSubChunk& entry, bool downloads) {
    const auto info = entry.getArtInfo();
    return downloads ? info->getDownloadTime() : info->getStartDate();
}

}  // namespace

FileListManager::FileListManager(ArtTool* artTool) : artTool(artTool), storage(artTool->getStorageIndex()) {}

FileListManager::~FileListManager() {
    fileInfoNameCountMaps.clear();
    fileIdMaps.clear();
    fileInfoMaps.clear();
    fileInfoLists.clear();
    fileInfoListFiles.clear();
}

brelo::String FileListManager::toUpperName(const brelo::String& name) {
    return brelo::StringUtil::toUpperCaseForLocale(name, kNameLocale);
}

bool FileListManager::isSameFileName(const brelo::String& a, const brelo::String& b) {
    return toUpperName(a) == toUpperName(b);
}

bool FileListManager::isFileInfoListLoaded(const brelo::File& folder) const {
    return fileInfoLists.count(folder) != 0;
}

ChunkFile* FileListManager::getFileInfoListFile(const brelo::File& folder) {
    auto found = fileInfoListFiles.find(folder);
    if (found != fileInfoListFiles.end()) {
        return found->second.get();
    }
    const brelo::String directory = artTool->getThumbnailDirectoryPath(folder, storage);
    if (directory.empty()) {
        return nullptr;
    }
    const brelo::File base(directory + U"/");
    auto file = std::make_unique<ChunkFile>(std::make_unique<FileListChunk>(), base.getChild(FileListChunk::kFileName),
                                            base.getChild(FileListChunk::kTemporaryFileName),
                                            brelo::String(FileListChunk::kFileTag));
    return fileInfoListFiles.emplace(folder, std::move(file)).first->second.get();
}

void FileListManager::loadFileInfoList(const brelo::File& folder) {
    ChunkFile* file = getFileInfoListFile(folder);
    if (file == nullptr) {
        return;
    }
    std::unique_ptr<Chunk> record = file->load();
    std::unique_ptr<FileListChunk> list;
    if (auto* chunk = dynamic_cast<FileListChunk*>(record.get())) {
        record.release();
        list.reset(chunk);
        removeDuplicateFileInfo(folder, list.get());
    } else {
        list = std::make_unique<FileListChunk>();
    }
    fileInfoLists.emplace(folder, std::move(list));
    updateFileInfoMap(folder);
    updateFileIdMap(folder);
    updateFileInfoNameCountMap(folder);
}

void FileListManager::removeDuplicateFileInfo(const brelo::File& folder, FileListChunk* chunk) const {
    const bool downloads = ArtTool::isInDownloadsDirectory(folder);
    FileInfoMap kept;
    kept.reserve(chunk->fileInfoArray.size());
    for (const auto& entry : chunk->fileInfoArray) {
        if (!entry) {
            continue;
        }
        const brelo::String name = entry->getFileName();
        auto [place, added] = kept.emplace(name, entry);
        if (added) {
            continue;
        }
        int32_t kind = FileInfoSubChunk::kKindNone;
        FileInfoSubChunk::splitFileName(name, &kind);
        if (kind == FileInfoSubChunk::kKindFolder) {
            continue;
        }
        if (kind == FileInfoSubChunk::kKindArt && place->second->getArtInfo() && entry->getArtInfo()) {
            const double held = stampOf(*place->second, downloads);
            const double next = stampOf(*entry, downloads);
            // A stamp that is not a number loses to the later entry.
            if (!std::isnan(held) && !std::isnan(next) && held >= next) {
                continue;
            }
        }
        place->second = entry;
    }
    if (kept.size() == chunk->fileInfoArray.size()) {
        return;
    }
    FileInfoList survivors;
    survivors.reserve(kept.size());
    for (const auto& entry : chunk->fileInfoArray) {
        if (!entry) {
            continue;
        }
        auto found = kept.find(entry->getFileName());
        if (found != kept.end() && found->second == entry) {
            survivors.push_back(entry);
        }
    }
    chunk->setFileInfoArray(std::move(survivors));
}

FileListManager::FileInfoList* FileListManager::getFileInfoList(const brelo::File& folder) {
    auto found = fileInfoLists.find(folder);
    return found == fileInfoLists.end() ? nullptr : &found->second->fileInfoArray;
}

FileListManager::FileInfoMap& FileListManager::getFileInfoMap(const brelo::File& folder) {
    return fileInfoMaps.at(folder);
}

FileListManager::FileIdMap& FileListManager::getFileIdMap(const brelo::File& folder) {
    return fileIdMaps.at(folder);
}

FileListManager::NameCountMap& FileListManager::getFileInfoNameCountMap(const brelo::File& folder) {
    return fileInfoNameCountMaps.at(folder);
}

void FileListManager::updateFileInfoMap(const brelo::File& folder) {
    const FileInfoList* list = getFileInfoList(folder);
    if (list == nullptr) {
        fileInfoMaps.erase(folder);
        return;
    }
    FileInfoMap& map = fileInfoMaps[folder];
    map.clear();
    reserveFor(map, list->size());
    for (const auto& entry : *list) {
        if (entry) {
            map.emplace(entry->getFileName(), entry);
        }
    }
}

void FileListManager::updateFileIdMap(const brelo::File& folder) {
    const FileInfoList* list = getFileInfoList(folder);
    if (list == nullptr) {
        fileIdMaps.erase(folder);
        return;
    }
    FileIdMap& map = fileIdMaps[folder];
    map.clear();
    reserveFor(map, list->size());
    for (const auto& entry : *list) {
        if (entry && entry->getFileId() != 0) {
            map.emplace(entry->getFileId(), entry);
        }
    }
}

void FileListManager::updateFileInfoNameCountMap(const brelo::File& folder) {
    const FileInfoList* list = getFileInfoList(folder);
    if (list == nullptr) {
        fileInfoNameCountMaps.erase(folder);
        return;
    }
    NameCountMap& map = fileInfoNameCountMaps[folder];
    map.clear();
    reserveFor(map, list->size());
    for (const auto& entry : *list) {
        if (entry) {
            ++map[toUpperName(entry->getFileName())];
        }
    }
}

bool FileListManager::saveFileInfoList(const brelo::File& folder, bool suppressException) {
    auto found = fileInfoLists.find(folder);
    if (found == fileInfoLists.end()) {
        return false;
    }
    ChunkFile* file = getFileInfoListFile(folder);
    if (file == nullptr) {
        return false;
    }
    return file->save(found->second.get(), suppressException);
}

void FileListManager::moveFileInfoList(const brelo::File& from, const brelo::File& to) {
    if (from == to) {
        return;
    }
    std::vector<brelo::File> keys;
    for (const auto& [key, list] : fileInfoLists) {
        if (key.startsWith(from)) {
            keys.push_back(key);
        }
    }
    for (const brelo::File& key : keys) {
        // The key lies inside the old folder: its remaining components go below the new one.
        brelo::File moved = to;
        const std::vector<brelo::String> parts = key.getComponents();
        for (size_t i = from.getComponents().size(); i < parts.size(); ++i) {
            moved = moved.getChild(parts[i]);
        }
        fileInfoLists.erase(moved);
        auto list = std::move(fileInfoLists.at(key));
        fileInfoLists.erase(key);
        fileInfoLists.emplace(moved, std::move(list));
        updateFileIdMap(key);
        updateFileIdMap(moved);
        updateFileInfoMap(key);
        updateFileInfoMap(moved);
        updateFileInfoNameCountMap(key);
        updateFileInfoNameCountMap(moved);
    }
}

void FileListManager::updateStorage() {
    const int32_t current = artTool->getStorageIndex();
    if (current != storage) {
        storage = current;
        fileInfoListFiles.clear();
    }
}

}  // namespace veskpaint

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/FirebaseEventNotifier.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/FolderInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/gallery/ArtToolListener.h"
#include "veskpaint/gallery/FileListManager.h"

namespace veskpaint {

namespace {

constexpr uint64_t kInvalidParameterCode = 0x0001000100000000ULL;
// A folder list names its sub-folders itself; a damaged or hostile list could nest them
// without end, so searches stop this deep.
constexpr int32_t kMaxFolderDepth = 256;

// Holds the store's lock for a scope when asked to.
class OptionalLock {
public:
    OptionalLock(brelo::Lock* lock, bool take) : scope(lock, take) {}

private:
    brelo::LockScope scope;
};

bool comesBeforeByName(const brelo::String& a, const brelo::String& b) {
    return b < a;
}

bool artComesBefore(const ArtInfoSubChunk& a, const ArtInfoSubChunk& b, bool byDownload) {
    const double x = byDownload ? a.getDownloadTime() : a.getStartDate();
    const double y = byDownload ? b.getDownloadTime() : b.getStartDate();
    if (x != y) {
        return x > y;
    }
    return comesBeforeByName(a.getArtName(), b.getArtName());
}

}  // namespace

// ---- Loading and locked access ----

void ArtTool::ensureLoaded(const brelo::File& folder) {
    if (!fileListManager->isFileInfoListLoaded(folder)) {
        loadFileInfoList(folder, true);
    }
}

void ArtTool::loadFileInfoList(const brelo::File& folder, bool lock) {
    OptionalLock scope(fileInfoListLock.get(), lock);
    fileListManager->loadFileInfoList(folder);
    if (FileInfoList* list = fileListManager->getFileInfoList(folder)) {
        for (const auto& entry : *list) {
            if (auto art = entry->getArtInfo()) {
                art->setArtInfoSaveListener(this);
            }
        }
    }
}

bool ArtTool::isFileInfoListLoaded(const brelo::File& folder, bool lock) {
    OptionalLock scope(fileInfoListLock.get(), lock);
    return fileListManager->isFileInfoListLoaded(folder);
}

ArtTool::FileInfoList* ArtTool::getFileInfoListPointer(const brelo::File& folder, bool lock) {
    OptionalLock scope(fileInfoListLock.get(), lock);
    ensureLoaded(folder);
    return fileListManager->getFileInfoList(folder);
}

ArtTool::FileInfoList ArtTool::getFileInfoList(const brelo::File& folder, bool lock) {
    OptionalLock scope(fileInfoListLock.get(), lock);
    const FileInfoList* list = getFileInfoListPointer(folder, false);
    return list != nullptr ? *list : FileInfoList();
}

int32_t ArtTool::getFileInfoCount(const brelo::File& folder) {
    brelo::LockScope scope(fileInfoListLock.get());
    const FileInfoList* list = getFileInfoListPointer(folder, true);
    return list != nullptr ? static_cast<int32_t>(list->size()) : 0;
}

const ArtTool::FileInfoMap* ArtTool::getFileInfoMap(const brelo::File& folder, bool lock) {
    OptionalLock scope(fileInfoListLock.get(), lock);
    ensureLoaded(folder);
    return fileListManager->isFileInfoListLoaded(folder) ? &fileListManager->getFileInfoMap(folder) : nullptr;
}

const ArtTool::NameCountMap* ArtTool::getFileInfoNameCountMap(const brelo::File& folder, bool lock) {
    OptionalLock scope(fileInfoListLock.get(), lock);
    ensureLoaded(folder);
    return fileListManager->isFileInfoListLoaded(folder) ? &fileListManager->getFileInfoNameCountMap(folder) : nullptr;
}

const ArtTool::FileIdMap* ArtTool::getFileIdMap(const brelo::File& folder, bool lock) {
    OptionalLock scope(fileInfoListLock.get(), lock);
    ensureLoaded(folder);
    return fileListManager->isFileInfoListLoaded(folder) ? &fileListManager->getFileIdMap(folder) : nullptr;
}

std::unordered_set<brelo::String> ArtTool::getSubFolderNameSet(const brelo::File& folder) {
    brelo::LockScope scope(fileInfoListLock.get());
    std::unordered_set<brelo::String> names;
    const FileInfoList* list = getFileInfoListPointer(folder, false);
    if (list == nullptr) {
        return names;
    }
    names.reserve(list->size());
    for (const auto& entry : *list) {
        if (auto info = entry->getFolderInfo()) {
            names.insert(info->folderName);
        }
    }
    return names;
}

bool ArtTool::isArtPathUsed(const brelo::File& folder, const brelo::String& zefPath) {
    const brelo::String key = FileInfoSubChunk::getArtFileName(brelo::FileUtil::getFileNameWithoutExtension(zefPath));
    {
        brelo::LockScope scope(fileInfoListLock.get());
        const FileInfoMap* map = getFileInfoMap(folder, false);
        if (map != nullptr && map->count(key) != 0) {
            return true;
        }
    }
    return brelo::FileUtil::exists(zefPath);
}

// ---- Lookups and counts ----

std::shared_ptr<FileInfoSubChunk> ArtTool::findFileInfo(const brelo::File& folder, const brelo::String& entryName,
                                                        bool lock) {
    if (folder == getRootDirectory() && entryName == downloadsFolderFileInfo->getFileName()) {
        return downloadsFolderFileInfo;
    }
    OptionalLock scope(fileInfoListLock.get(), lock);
    const FileInfoMap* map = getFileInfoMap(folder, false);
    if (map == nullptr) {
        return nullptr;
    }
    auto found = map->find(entryName);
    return found != map->end() ? found->second : nullptr;
}

std::shared_ptr<FileInfoSubChunk> ArtTool::findArtFileInfo(const brelo::File& folder, const ArtInfoSubChunk* artInfo,
                                                           bool lock) {
    if (artInfo == nullptr) {
        return nullptr;
    }
    return findFileInfo(folder, FileInfoSubChunk::getArtFileName(artInfo->getArtName()), lock);
}

std::shared_ptr<FileInfoSubChunk> ArtTool::findFileInfoByFileIdLocked(const brelo::File& folder, int64_t fileId,
                                                                      brelo::File* foundFolder, int32_t depth) {
    if (depth > kMaxFolderDepth) {
        return nullptr;
    }
    const FileInfoList* list = getFileInfoListPointer(folder, false);
    if (list == nullptr) {
        return nullptr;
    }
    // The list may be loaded anew while the children are searched: walk a copy.
    const FileInfoList entries = *list;
    for (const auto& entry : entries) {
        if (entry->getFileId() == fileId) {
            if (foundFolder != nullptr) {
                *foundFolder = folder;
            }
            return entry;
        }
        if (auto info = entry->getFolderInfo()) {
            if (!isSafeName(info->folderName)) {
                continue;
            }
            if (auto hit = findFileInfoByFileIdLocked(folder.getChild(info->folderName), fileId, foundFolder, depth + 1)) {
                return hit;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<FileInfoSubChunk> ArtTool::findFileInfoByFileId(const brelo::File& folder, int64_t fileId,
                                                                brelo::File* foundFolder, bool lock) {
    OptionalLock scope(fileInfoListLock.get(), lock);
    return findFileInfoByFileIdLocked(folder, fileId, foundFolder, 0);
}

std::shared_ptr<FileInfoSubChunk> ArtTool::findFileInfoByFileId(int64_t fileId, brelo::File* foundFolder, bool lock) {
    return findFileInfoByFileId(getRootDirectory(), fileId, foundFolder, lock);
}

void ArtTool::getFileInfos(const brelo::File& folder, const std::vector<brelo::String>& names, FileInfoList* found,
                           std::vector<brelo::String>* missing, bool lock) {
    if (found == nullptr) {
        return;
    }
    OptionalLock scope(fileInfoListLock.get(), lock);
    found->reserve(found->size() + names.size());
    for (const brelo::String& name : names) {
        if (auto entry = findFileInfo(folder, name, false)) {
            found->push_back(entry);
        } else if (missing != nullptr) {
            missing->push_back(name);
        }
    }
}

int32_t ArtTool::countArts(const brelo::File& folder, bool includeNotDownloaded) {
    struct Counter {
        ArtTool& tool;
        bool includeNotDownloaded;
        int32_t count(const brelo::File& folder, int32_t depth) {
            if (depth > kMaxFolderDepth || !isSafeFolder(folder)) {
                return 0;
            }
            const FileInfoList* list = tool.getFileInfoListPointer(folder, false);
            if (list == nullptr) {
                return 0;
            }
            const FileInfoList entries = *list;
            int32_t total = 0;
            for (const auto& entry : entries) {
                if (auto art = entry->getArtInfo()) {
                    if (includeNotDownloaded || (art->getArtFlag() & kArtFlagNotDownloaded) == 0) {
                        ++total;
                    }
                } else if (auto sub = entry->getFolderInfo()) {
                    if (isSafeName(sub->folderName)) {
                        total += count(folder.getChild(sub->folderName), depth + 1);
                    }
                }
            }
            return total;
        }
    };
    return Counter{*this, includeNotDownloaded}.count(folder, 0);
}

void ArtTool::collectArtNames(const brelo::File& folder, std::unordered_set<brelo::String>* names) {
    if (names == nullptr) {
        return;
    }
    brelo::LockScope scope(fileInfoListLock.get());
    const FileInfoList* list = getFileInfoListPointer(folder, false);
    if (list == nullptr) {
        names->clear();
        return;
    }
    names->reserve(names->size() + list->size());
    for (const auto& entry : *list) {
        if (auto art = entry->getArtInfo()) {
            names->insert(art->getArtName());
        }
    }
}

// ---- Adding entries ----

std::shared_ptr<FileInfoSubChunk> ArtTool::addFileInfo(const brelo::File& folder,
                                                       std::shared_ptr<FileInfoSubChunk> entry) {
    if (!entry) {
        return nullptr;
    }
    brelo::LockScope scope(fileInfoListLock.get());
    FileInfoList* list = getFileInfoListPointer(folder, false);
    if (list == nullptr) {
        return nullptr;
    }
    list->insert(list->begin(), entry);
    fileListManager->getFileInfoMap(folder).emplace(entry->getFileName(), entry);
    if (entry->getFileId() != 0) {
        fileListManager->getFileIdMap(folder).emplace(entry->getFileId(), entry);
    }
    ++fileListManager->getFileInfoNameCountMap(folder)[FileListManager::toUpperName(entry->getFileName())];
    entry->setListIndex(-1);
    return entry;
}

void ArtTool::reserveFileInfoList(const brelo::File& folder, size_t count) {
    brelo::LockScope scope(fileInfoListLock.get());
    FileInfoList* list = getFileInfoListPointer(folder, false);
    if (list == nullptr) {
        return;
    }
    list->reserve(list->size() + count);
    auto& names = fileListManager->getFileInfoMap(folder);
    names.reserve(names.size() + count);
    auto& ids = fileListManager->getFileIdMap(folder);
    ids.reserve(ids.size() + count);
    auto& counts = fileListManager->getFileInfoNameCountMap(folder);
    counts.reserve(counts.size() + count);
}

// ---- Updating, saving and sorting ----

bool ArtTool::updateFileInfo(const brelo::File& folder, FileInfoSubChunk* entry, brelo::String* error, bool lock) {
    if (entry == nullptr) {
        if (error == nullptr) {
            throw brelo::Exception(kInvalidParameterCode, U"Parameter fileInfo is nullptr.");
        }
        *error = brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter");
        return false;
    }
    OptionalLock scope(fileInfoListLock.get(), lock);
    FileInfoList* list = getFileInfoListPointer(folder, false);
    if (list == nullptr) {
        const brelo::String message = brelo::String(U"Unknown list dir: ") + folder.toString();
        if (error == nullptr) {
            throw brelo::Exception(kInvalidParameterCode, message);
        }
        *error = message;
        return false;
    }
    auto same = std::find_if(list->begin(), list->end(),
                             [entry](const auto& held) { return FileInfoSubChunk::isSameEntry(held.get(), entry); });
    if (same == list->end()) {
        addFileInfo(folder, entry->cloneShared());
    } else if (same->get() != entry) {
        (*same)->copyFrom(entry);
        // The copied record is the list's own now: its saves come back here too.
        if (auto art = (*same)->getArtInfo()) {
            art->setArtInfoSaveListener(this);
        }
    }
    return saveFileInfoList(folder, error, false);
}

bool ArtTool::saveFileInfoList(const brelo::File& folder, brelo::String* error, bool lock) {
    OptionalLock scope(fileInfoListLock.get(), lock);
    if (!fileListManager->isFileInfoListLoaded(folder)) {
        return false;
    }
    try {
        return fileListManager->saveFileInfoList(folder, false);
    } catch (const brelo::Exception& e) {
        if (error == nullptr) {
            throw;
        }
        brelo::String format = brelo::StringUtil::localize(U"Configuration_Error_Message");
        for (size_t at = format.find(U"%@"); at != brelo::String::npos; at = format.find(U"%@", at + 3)) {
            format.replace(at, 2, U"%ls");
        }
        *error = brelo::StringUtil::format(format, brelo::ErrorUtil::getExceptionMessage(e).c_str());
    } catch (const std::bad_alloc&) {
        const brelo::Exception wrapped(brelo::Exception::kOutOfMemory, U"Out of memory.");
        if (error == nullptr) {
            throw wrapped;
        }
        brelo::String format = brelo::StringUtil::localize(U"Configuration_Error_Message");
        for (size_t at = format.find(U"%@"); at != brelo::String::npos; at = format.find(U"%@", at + 3)) {
            format.replace(at, 2, U"%ls");
        }
        *error = brelo::StringUtil::format(format, brelo::ErrorUtil::getExceptionMessage(wrapped).c_str());
    }
    return false;
}

void ArtTool::setFileInfoList(const brelo::File& folder, FileInfoList list, bool lock) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const auto& entry) {
                                  if (!entry) {
                                      return true;
                                  }
                                  auto art = entry->getArtInfo();
                                  return art && (art->getArtFlag() & kArtFlagNotDownloaded) != 0 &&
                                         art->getFileId() == 0;
                              }),
               list.end());
    OptionalLock scope(fileInfoListLock.get(), lock);
    FileInfoList* held = getFileInfoListPointer(folder, false);
    if (held == nullptr) {
        return;
    }
    *held = std::move(list);
    markFileInfoListStale(held);
    fileListManager->updateFileInfoMap(folder);
    fileListManager->updateFileIdMap(folder);
    fileListManager->updateFileInfoNameCountMap(folder);
}

void ArtTool::removeFileInfo(const brelo::File& folder, FileInfoSubChunk* entry) {
    if (entry == nullptr) {
        return;
    }
    brelo::LockScope scope(fileInfoListLock.get());
    FileInfoList* list = getFileInfoListPointer(folder, false);
    if (list == nullptr) {
        return;
    }
    const brelo::String name = entry->getFileName();
    auto& names = fileListManager->getFileInfoMap(folder);
    auto named = names.find(name);
    // Only the entry itself leaves the index; a namesake that holds the key stays.
    if (named != names.end() && named->second.get() == entry) {
        names.erase(named);
    }
    const int64_t fileId = entry->getFileId();
    if (fileId != 0) {
        auto& ids = fileListManager->getFileIdMap(folder);
        auto identified = ids.find(fileId);
        if (identified != ids.end() && identified->second.get() == entry) {
            ids.erase(identified);
        }
    }
    auto& counts = fileListManager->getFileInfoNameCountMap(folder);
    auto counted = counts.find(FileListManager::toUpperName(name));
    if (counted != counts.end()) {
        if (counted->second < 2) {
            counts.erase(counted);
        } else {
            --counted->second;
        }
    }
    auto held = std::find_if(list->begin(), list->end(), [entry](const auto& e) { return e.get() == entry; });
    if (held != list->end()) {
        list->erase(held);
    }
    markFileInfoListStale(list);
    // A namesake behind the removed entry takes over the keys it held.
    for (const auto& other : *list) {
        if (other->getFileName() == name) {
            names.emplace(name, other);
        }
        if (fileId != 0 && other->getFileId() == fileId) {
            fileListManager->getFileIdMap(folder).emplace(fileId, other);
        }
    }
}

void ArtTool::markFileInfoListStale(FileInfoList* list) {
    if (list != nullptr && !list->empty() && list->front()) {
        list->front()->setListIndex(-1);
    }
}

void ArtTool::onArtInfoSaveRequested(const brelo::File& folder, const ArtInfoSubChunk& artInfo) {
    onArtInfoSave(folder, &artInfo);
}

void ArtTool::onArtInfoSave(const brelo::File& folder, const ArtInfoSubChunk* artInfo) {
    if (artInfo == nullptr) {
        return;
    }
    auto entry = std::make_shared<FileInfoSubChunk>();
    entry->setArtInfo(std::make_shared<ArtInfoSubChunk>(*artInfo));
    updateFileInfo(folder, entry.get(), nullptr, true);
}

void ArtTool::sortFileInfoList(const brelo::File& folder, FileInfoList::iterator first, FileInfoList::iterator last,
                               FileInfoList* staleList) {
    const bool byDownload = isInDownloadsDirectory(folder);
    std::stable_sort(first, last, [byDownload](const auto& a, const auto& b) {
        const auto af = a->getFolderInfo();
        const auto bf = b->getFolderInfo();
        const auto aa = a->getArtInfo();
        const auto ba = b->getArtInfo();
        if (aa && ba) {
            return artComesBefore(*aa, *ba, byDownload);
        }
        if (af && bf) {
            return comesBeforeByName(af->folderName, bf->folderName);
        }
        // Folders before artworks; entries with neither record last.
        const int ak = af ? 0 : (aa ? 1 : 2);
        const int bk = bf ? 0 : (ba ? 1 : 2);
        return ak < bk;
    });
    markFileInfoListStale(staleList);
}

void ArtTool::sortArtInfoList(int32_t order, std::vector<ArtInfoSubChunk*>* list) {
    if (list == nullptr || (order != 0 && order != 1)) {
        return;
    }
    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    std::stable_sort(list->begin(), list->end(),
                     [order](const ArtInfoSubChunk* a, const ArtInfoSubChunk* b) { return artComesBefore(*a, *b, order == 1); });
}

void ArtTool::moveFileInfoLists(const brelo::File& from, const brelo::File& to) {
    fileListManager->moveFileInfoList(from, to);
}

void ArtTool::updateFileIdMap(const brelo::File& folder) {
    fileListManager->updateFileIdMap(folder);
}

void ArtTool::updateFileInfoIndexes(FileInfoList* list) {
    if (list == nullptr) {
        return;
    }
    int32_t position = 0;
    int32_t arts = -1;
    int32_t folders = -1;
    for (const auto& entry : *list) {
        if (!entry) {
            ++position;
            continue;
        }
        entry->setListIndex(position++);
        if (entry->getArtInfo()) {
            ++arts;
        } else {
            ++folders;
        }
        entry->artIndex = arts;
        entry->folderIndex = folders;
    }
}

bool ArtTool::isSameFileName(const brelo::String& a, const brelo::String& b) {
    return FileListManager::isSameFileName(a, b);
}

void ArtTool::notifyArtSaved(const brelo::File& folder, const ArtInfoSubChunk* artInfo, const brelo::String& saveType) {
    if (artInfo == nullptr || !isCurrentStorageReadable()) {
        return;
    }
    const brelo::String path = getZefFilePath(folder, artInfo->getArtName());
    if (path.empty()) {
        return;
    }
    try {
        const int64_t kib = brelo::FileUtil::getLength(path) / 1024;
        const std::vector<int64_t> thresholds(std::begin(kDataSizeThresholds), std::end(kDataSizeThresholds));
        auto notifier = ApplicationUtil::createEventNotifier();
        if (!notifier) {
            return;
        }
        notifier->setParameter(U"save_type", saveType);
        notifier->setParameter(U"data_size", brelo::String::fromInt64(kib));
        notifier->setParameter(U"data_size_dimension", ApplicationUtil::getRangeLabel(kib, thresholds));
        notifier->notify(U"save_art");
    } catch (const brelo::Exception&) {
        // A drawing file that cannot be measured sends no event.
    } catch (const std::bad_alloc&) {
    }
}

// ---- Bulk additions ----

void ArtTool::startBulkAdd() {
    if (artToolListener != nullptr && brelo::ThreadManager::isMainThread()) {
        artToolListener->onArtToolFileListWillChange();
    }
    brelo::LockScope scope(fileInfoListLock.get());
    isBulkAdding = true;
    bulkAddCounts.clear();
}

void ArtTool::countBulkAddition(const brelo::File& folder) {
    brelo::LockScope scope(fileInfoListLock.get());
    if (!isBulkAdding) {
        return;
    }
    const int32_t count = ++bulkAddCounts[folder];
    if (count % kBulkAddSaveInterval == 0) {
        try {
            saveFileInfoList(folder, nullptr, true);
        } catch (const brelo::Exception&) {
            // Saved again at the next interval or when the additions end.
        }
    }
}

void ArtTool::finishBulkAdd() {
    brelo::LockScope scope(fileInfoListLock.get());
    for (const auto& [folder, count] : bulkAddCounts) {
        if (count > 1) {
            if (FileInfoList* list = getFileInfoListPointer(folder, true)) {
                const auto end = list->begin() + std::min<ptrdiff_t>(count, static_cast<ptrdiff_t>(list->size()));
                sortFileInfoList(folder, list->begin(), end, list);
            }
        }
        if (count > 0) {
            try {
                saveFileInfoList(folder, nullptr, true);
            } catch (const brelo::Exception&) {
                // The list stays changed in memory and is written by its next save.
            }
        }
    }
    isBulkAdding = false;
    bulkAddCounts.clear();
}

bool ArtTool::isBulkAddMode() const {
    brelo::LockScope scope(fileInfoListLock.get());
    return isBulkAdding;
}

}  // namespace veskpaint

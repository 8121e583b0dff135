#include "veskpaint/vectorfile/UndoCacheFile.h"

#include <algorithm>
#include <string>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/StringLock.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/vectorfile/ArtFileLocator.h"

namespace veskpaint {

namespace {

const char32_t* const kPartNames[] = {U"0", U"1", U"Head"};

brelo::String undoNumber(int64_t value) {
    return brelo::String::fromUtf8Text(std::to_string(value));
}

}  // namespace

UndoCacheFile::UndoCacheFile(ArtFileLocator* tool, const brelo::File& artFolder, const brelo::String& name, CanvasView* view,
                             int32_t cacheVersion)
    : artTool(tool), version(cacheVersion), canvasView(view), artName(name) {
    undoRedoLock = std::make_unique<brelo::Lock>(U"UndoRedoLock");
    isBaseTopLock = std::make_unique<brelo::Lock>(true);
    folder = std::make_unique<brelo::File>(artFolder);
    try {
        openParts();
    } catch (...) {
        for (VectorFile* file : {zeroFile.get(), oneFile.get(), headFile.get()}) {
            if (file != nullptr) {
                file->setRemoveFileOnDestroy(false);
            }
        }
        close();
        undoRedoLock.reset();
        throw;
    }
}

UndoCacheFile::~UndoCacheFile() {
    close();
    eventListener = nullptr;
    isBaseTopMap.clear();
}

brelo::String UndoCacheFile::getPartPath(const brelo::String& partName, bool temporary) const {
    if (artTool == nullptr) {
        return brelo::String();
    }
    return artTool->getUndoCacheFilePath(*folder, artName, partName, version, temporary);
}

void UndoCacheFile::openParts() {
    if (version >= 5) {
        recoverInterruptedCompaction(artTool, *folder, artTool != nullptr ? artTool->getStorage() : 0, artName, version);
    }
    bool existed[3] = {false, false, false};
    std::unique_ptr<VectorFile>* targets[3] = {&zeroFile, &oneFile, &headFile};
    for (int i = 0; i < 3; ++i) {
        const brelo::String part = kPartNames[i];
        const brelo::String path = getPartPath(part, false);
        if (path.empty()) {
            throw brelo::Exception(kPositionOutside, brelo::String(U"No path for the undo cache file ") + part);
        }
        existed[i] = brelo::FileUtil::exists(path);
        if (i < 2 && existed[i]) {
            (i == 0 ? zeroModifiedTime : oneModifiedTime) = brelo::FileUtil::getLastModifiedTime(path);
        }
        if (i == 2 && version < 5 && !existed[i]) {
            const brelo::String temporary = getPartPath(part, true);
            if (brelo::FileUtil::exists(temporary) && brelo::FileUtil::getLength(temporary) > 0) {
                brelo::FileUtil::moveItem(temporary, path);
            }
        }
        const brelo::String parent = path.substr(0, path.find_last_of(U'/'));
        if (!parent.empty() && !brelo::FileUtil::exists(parent)) {
            brelo::FileUtil::createDirectories(parent);
        }
        fileLocks.emplace_back(brelo::StringLock::getLock(path));
        *targets[i] = std::make_unique<VectorFile>(path, false);
        if (version >= 5) {
            (*targets[i])->setRemoveFileOnDestroy(true);
        }
    }
    for (VectorFile* file : {zeroFile.get(), oneFile.get(), headFile.get()}) {
        file->setRemoveFileOnDestroy(true);
        if (file->checkLastChunkDamaged()) {
            hasDamagedFile = true;
        }
    }
    decideFormerIsZero(existed[0], existed[1]);
    const int64_t h = lengthOf(headFile.get());
    const int64_t f = lengthOf(getFormerFile());
    const int64_t l = lengthOf(getLatterFile());
    for (VectorFile* file : {zeroFile.get(), oneFile.get(), headFile.get()}) {
        file->moveChunkPositionLast();
    }
    position = l > 0 ? h + f + l : (f > 0 ? h + f : h);
}

void UndoCacheFile::decideFormerIsZero(bool zeroExisted, bool oneExisted) {
    formerIsZero = true;
    if (!zeroExisted || !oneExisted || version >= 5) {
        return;
    }
    double zeroFirst = 0, zeroLast = 0, oneFirst = 0, oneLast = 0;
    getFirstAndLastOperationTime(zeroFile.get(), &zeroFirst, &zeroLast);
    getFirstAndLastOperationTime(oneFile.get(), &oneFirst, &oneLast);
    auto usable = [](double a, double b) { return a != 0 && b != 0 && a != b; };
    const bool times = usable(zeroModifiedTime, oneModifiedTime);
    const bool firsts = usable(zeroFirst, oneFirst);
    const bool lasts = usable(zeroLast, oneLast);
    if (times && firsts) {
        if (lasts) {
            const int votes = (zeroModifiedTime < oneModifiedTime ? 1 : 0) + (zeroFirst < oneFirst ? 1 : 0) +
                              (zeroLast < oneLast ? 1 : 0);
            formerIsZero = votes >= 2;
        } else {
            formerIsZero = zeroFirst < oneFirst;
        }
    } else if (lasts) {
        formerIsZero = zeroLast < oneLast;
    } else if (firsts) {
        formerIsZero = zeroFirst < oneFirst;
    } else {
        const int64_t zeroLength = lengthOf(zeroFile.get());
        const int64_t oneLength = lengthOf(oneFile.get());
        if (zeroLength > 0 && oneLength > 0) {
            formerIsZero = zeroLength > oneLength;
        } else if (times) {
            formerIsZero = zeroModifiedTime < oneModifiedTime;
        } else {
            formerIsZero = oneLength == 0;
        }
    }
}

void UndoCacheFile::close() {
    for (std::unique_ptr<VectorFile>* file : {&zeroFile, &oneFile, &headFile}) {
        if (*file && (*file)->isOpened()) {
            (*file)->close();
        }
        file->reset();
    }
    fileLocks.clear();
}

void UndoCacheFile::setRemoveFilesOnDestroy(bool remove) {
    for (VectorFile* file : {zeroFile.get(), oneFile.get(), headFile.get()}) {
        if (file != nullptr) {
            file->setRemoveFileOnDestroy(remove);
        }
    }
}

void UndoCacheFile::setAutoCompaction(bool on) {
    if (autoCompaction == on) {
        return;
    }
    autoCompaction = on;
    if (on && lengthOf(getLatterFile()) > compactionThreshold) {
        brelo::LockScope scope(undoRedoLock.get());
        compact();
    }
}

brelo::LockScope UndoCacheFile::lockUndoRedo() {
    return brelo::LockScope(undoRedoLock.get());
}

int64_t UndoCacheFile::lengthOf(VectorFile* file) {
    return file != nullptr && file->isOpened() ? file->getFileLength() : 0;
}

void UndoCacheFile::cutAt(VectorFile* file, int64_t offset) {
    file->setFilePosition(offset);
    file->truncateNowPosition();
}

int64_t UndoCacheFile::firstChunkEnd(VectorFile* file) {
    if (lengthOf(file) == 0) {
        return 0;
    }
    file->moveChunkPositionTop();
    return file->getFilePosition();
}

int64_t UndoCacheFile::getTotalLength() {
    return lengthOf(headFile.get()) + lengthOf(zeroFile.get()) + lengthOf(oneFile.get());
}

UndoCacheFile::Place UndoCacheFile::locate(int64_t p) {
    const int64_t h = lengthOf(headFile.get());
    const int64_t f = lengthOf(getFormerFile());
    const int64_t l = lengthOf(getLatterFile());
    if (p < 0) {
        return {};
    }
    if (p <= h && h > 0) {
        return {headFile.get(), p};
    }
    if (p <= h + f && f > 0) {
        return {getFormerFile(), p - h};
    }
    if (p <= h + f + l && l > 0) {
        return {getLatterFile(), p - h - f};
    }
    return {};
}

void UndoCacheFile::throwNoRecord(const brelo::String& tag) {
    throw brelo::Exception(kNoRecord, brelo::String(U"UndoCacheFile at ") + undoNumber(position) + U" / " +
                                          undoNumber(getTotalLength()) + U" bytes. (" + tag + U")");
}

UndoCacheFile::Place UndoCacheFile::requireRecordPlace(const brelo::String& tag) {
    const Place place = locate(position);
    if (place.file == nullptr || place.offset <= 0) {
        throwNoRecord(tag);
    }
    if (place.file->getFilePosition() != place.offset) {
        place.file->setFilePosition(place.offset);
    }
    return place;
}

UndoCacheChunk* UndoCacheFile::getCurrentChunk(ChunkReadStopPositionType stopType, bool reload, const brelo::String& tag) {
    const Place place = requireRecordPlace(tag);
    auto* record = dynamic_cast<UndoCacheChunk*>(place.file->getCurrentChunk(stopType, reload));
    if (record == nullptr) {
        throwNoRecord(tag);
    }
    return record;
}

std::unique_ptr<UndoCacheChunk> UndoCacheFile::takeCurrentChunk(ChunkReadStopPositionType stopType, bool reload,
                                                                 const brelo::String& tag) {
    getCurrentChunk(stopType, reload, tag);
    const Place place = locate(position);
    std::unique_ptr<Chunk> chunk = place.file->takeCurrentChunk(stopType, false);
    return std::unique_ptr<UndoCacheChunk>(static_cast<UndoCacheChunk*>(chunk.release()));
}

std::unique_ptr<UndoCacheChunk> UndoCacheFile::getCurrentChunkImageDirect(brelo::OutputStream* imageOut, bool* rowsReversed,
                                                                           bool* imageEmpty, const brelo::String& tag) {
    const Place place = requireRecordPlace(tag);
    std::unique_ptr<Chunk> chunk = place.file->getCurrentChunkImageDirect(imageOut, rowsReversed, imageEmpty);
    place.file->setFilePosition(place.offset);
    if (!chunk || chunk->getChunkId() != UndoCacheChunk::kChunkId) {
        throwNoRecord(tag);
    }
    return std::unique_ptr<UndoCacheChunk>(static_cast<UndoCacheChunk*>(chunk.release()));
}

Chunk* UndoCacheFile::peekCurrentChunk(ChunkReadStopPositionType stopType, bool reload) {
    const Place place = locate(position);
    if (place.file == nullptr || place.offset <= 0) {
        return nullptr;
    }
    if (place.file->getFilePosition() != place.offset) {
        place.file->setFilePosition(place.offset);
    }
    return place.file->getCurrentChunk(stopType, reload);
}

void UndoCacheFile::addUndoCacheChunkDirect(UndoCacheChunk* chunk) {
    appendUndoCacheChunk(chunk, [](VectorFile* file, UndoCacheChunk* record) { file->addUndoCacheChunkDirect(record); });
}

void UndoCacheFile::addUndoCacheChunkDirect(UndoCacheChunk* chunk, brelo::InputStream& imageData) {
    appendUndoCacheChunk(chunk, [&imageData](VectorFile* file, UndoCacheChunk* record) {
        file->addUndoCacheChunkDirect(record, imageData);
    });
}

void UndoCacheFile::appendUndoCacheChunk(UndoCacheChunk* chunk, const Writer& writer) {
    {
        brelo::LockScope scope(undoRedoLock.get());
        VectorFile* former = getFormerFile();
        VectorFile* latter = getLatterFile();
        int64_t h = lengthOf(headFile.get());
        const int64_t f = lengthOf(former);
        const int64_t l = lengthOf(latter);
        int64_t p = position;
        if (l == 0 && (chunk->Flag & kFlagTemporaryKind) != 0 && p >= h) {
            cutAt(former, p - h);
            writer(former, chunk);
            position = h + former->getFilePosition();
        } else {
            // Writing nowhere would leave a hole in the undo history that nobody notices.
            if (p > h + f + l || p < 0) {
                throw brelo::Exception(kPositionOutside, brelo::String(U"UndoCacheFile at ") + undoNumber(p) + U" / " +
                                                             undoNumber(h + f + l) + U" bytes. (append)");
            }
            if (p < h + f) {
                bool intoLatter = false;
                if (p < h) {
                    cutAt(headFile.get(), p);
                    h = lengthOf(headFile.get());
                    cutAt(former, 0);
                } else {
                    cutAt(former, p - h);
                    intoLatter = lengthOf(former) > compactionThreshold;
                }
                cutAt(latter, 0);
                if (intoLatter) {
                    writer(latter, chunk);
                    position = lengthOf(former) + latter->getFilePosition() + h;
                } else {
                    writer(former, chunk);
                    position = h + former->getFilePosition();
                }
            } else {
                cutAt(latter, p - h - f);
                writer(latter, chunk);
                position = h + f + latter->getFilePosition();
                if (autoCompaction && lengthOf(latter) > compactionThreshold) {
                    compact();
                }
            }
        }
    }
    setBaseTop(chunk->LayerID, isBaseRecord(*chunk));
}

void UndoCacheFile::backPosition() {
    const int64_t p = position;
    if (p <= 0) {
        return;
    }
    const int64_t h = lengthOf(headFile.get());
    const int64_t f = lengthOf(getFormerFile());
    if (p > h + f) {
        if (p > getTotalLength()) {
            return;
        }
        VectorFile* latter = getLatterFile();
        latter->setFilePosition(p - h - f);
        if (latter->isPointingFirstChunk()) {
            position = h + f;
        } else {
            latter->backToPreviousChunk();
            position = h + f + latter->getFilePosition();
        }
    } else if (p > h) {
        VectorFile* former = getFormerFile();
        former->setFilePosition(p - h);
        if (former->isPointingFirstChunk() && h > 0) {
            position = h;
        } else {
            former->backToPreviousChunk();
            position = h + former->getFilePosition();
        }
    } else {
        headFile->setFilePosition(p);
        headFile->backToPreviousChunk();
        position = headFile->getFilePosition();
    }
}

void UndoCacheFile::forwardPosition() {
    const int64_t p = position;
    if (p < 0 || p > getTotalLength()) {
        return;
    }
    const int64_t h = lengthOf(headFile.get());
    VectorFile* former = getFormerFile();
    VectorFile* latter = getLatterFile();
    const int64_t f = lengthOf(former);
    if (p > h + f) {
        latter->setFilePosition(p - h - f);
        latter->forwardToNextChunk();
        position = h + f + latter->getFilePosition();
    } else if (p > h) {
        former->setFilePosition(p - h);
        if (former->isPointingLastChunk() && lengthOf(latter) > 0) {
            position = h + f + firstChunkEnd(latter);
        } else {
            former->forwardToNextChunk();
            position = h + former->getFilePosition();
        }
    } else {
        headFile->setFilePosition(p);
        if (!headFile->isPointingLastChunk()) {
            headFile->forwardToNextChunk();
            position = headFile->getFilePosition();
        } else if (f > 0) {
            position = h + firstChunkEnd(former);
        } else if (lengthOf(latter) > 0) {
            position = h + firstChunkEnd(latter);
        }
    }
}

void UndoCacheFile::backCurrentChunk() {
    const int32_t layer = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[UCC::backCurrentChunk]")->LayerID;
    backPosition();
    brelo::LockScope scope(isBaseTopLock.get());
    if (isBaseTopMap.find(layer) == isBaseTopMap.end()) {
        return;
    }
    const int64_t remembered = position;
    while (position > 0) {
        const UndoCacheChunk* record = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[UCF::backCurrentChunk]");
        if (record->LayerID == layer) {
            isBaseTopMap[layer] = isBaseRecord(*record);
            break;
        }
        if (isPointingFirstChunk()) {
            break;
        }
        backPosition();
    }
    position = remembered;
}

void UndoCacheFile::forwardCurrentChunk() {
    forwardPosition();
    const UndoCacheChunk* record = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[UCC::backCurrentChunk]");
    brelo::LockScope scope(isBaseTopLock.get());
    auto entry = isBaseTopMap.find(record->LayerID);
    if (entry != isBaseTopMap.end()) {
        entry->second = isBaseRecord(*record);
    }
}

VectorFile* UndoCacheFile::firstNonEmptyFile() {
    for (VectorFile* file : {headFile.get(), getFormerFile(), getLatterFile()}) {
        if (lengthOf(file) > 0) {
            return file;
        }
    }
    return nullptr;
}

void UndoCacheFile::moveChunkPositionTop() {
    VectorFile* first = firstNonEmptyFile();
    if (first == nullptr) {
        position = 0;
        return;
    }
    int64_t before = 0;
    if (first != headFile.get()) {
        before += lengthOf(headFile.get());
        if (first == getLatterFile()) {
            before += lengthOf(getFormerFile());
        }
    }
    position = before + firstChunkEnd(first);
}

void UndoCacheFile::moveChunkPositionLast() {
    position = getTotalLength();
}

bool UndoCacheFile::isPointingFirstChunk() {
    const Place place = locate(position);
    if (place.file == nullptr || place.file != firstNonEmptyFile() || place.offset <= 0) {
        return false;
    }
    place.file->setFilePosition(place.offset);
    return place.file->isPointingFirstChunk();
}

bool UndoCacheFile::isPointingLastChunk() {
    return position >= getTotalLength();
}

void UndoCacheFile::truncateNowPosition() {
    const int64_t p = std::max<int64_t>(position, 0);
    const int64_t h = lengthOf(headFile.get());
    const int64_t f = lengthOf(getFormerFile());
    if (p > h + f) {
        cutAt(getLatterFile(), p - h - f);
    } else if (p > h) {
        cutAt(getFormerFile(), p - h);
        cutAt(getLatterFile(), 0);
    } else {
        cutAt(headFile.get(), p);
        cutAt(getFormerFile(), 0);
        cutAt(getLatterFile(), 0);
    }
}

bool UndoCacheFile::isBaseRecord(const UndoCacheChunk& chunk) {
    switch (static_cast<UndoImageType>(chunk.Type)) {
        case UndoImageType::NormalFull:
        case UndoImageType::CanUndoFull:
        case UndoImageType::NormalShape:
        case UndoImageType::CanUndoShape:
        case UndoImageType::Rasterize: return true;
        default: return false;
    }
}

void UndoCacheFile::setBaseTop(int32_t layerId, bool base) {
    brelo::LockScope scope(isBaseTopLock.get());
    isBaseTopMap[layerId] = base;
}

bool UndoCacheFile::isLayerBaseTop(int32_t layerId) {
    brelo::LockScope scope(isBaseTopLock.get());
    auto entry = isBaseTopMap.find(layerId);
    return entry != isBaseTopMap.end() && entry->second;
}

void UndoCacheFile::createUpdateIsBaseTop() {
    brelo::LockScope scope(isBaseTopLock.get());
    isBaseTopMap.clear();
    const int64_t remembered = position;
    while (position > 0) {
        const UndoCacheChunk* record =
            getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[UCF::createUpdateIsBaseTop]");
        isBaseTopMap.emplace(record->LayerID, isBaseRecord(*record));
        if (isPointingFirstChunk()) {
            break;
        }
        backPosition();
    }
    position = remembered;
}

bool UndoCacheFile::truncateDamagedChunks(int32_t bufferSize) {
    if (!hasDamagedFile) {
        return false;
    }
    bool stillDamaged = false;
    for (VectorFile* file : {zeroFile.get(), oneFile.get(), headFile.get()}) {
        if (file->isLastChunkDamagedFlag()) {
            file->truncateLastDamagedChunk(bufferSize, true, true, nullptr);
            stillDamaged = file->checkLastChunkDamaged() || stillDamaged;
        }
    }
    hasDamagedFile = stillDamaged;
    return !stillDamaged;
}

bool UndoCacheFile::updateFormerIsZero() {
    decideFormerIsZero(true, true);
    return formerIsZero;
}

void UndoCacheFile::getFirstAndLastOperationTime(VectorFile* file, double* first, double* last) {
    *first = 0;
    *last = 0;
    if (file == nullptr || !file->isOpened() || file->isEmpty()) {
        return;
    }
    const int64_t remembered = file->getFilePosition();
    try {
        file->moveChunkPositionTop();
        if (const Chunk* chunk = file->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true)) {
            *first = chunk->getOperationTime();
        }
        if (!file->isLastChunkDamagedFlag()) {
            file->moveChunkPositionLast();
            if (const Chunk* chunk = file->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true)) {
                *last = chunk->getOperationTime();
            }
        }
    } catch (const brelo::Exception&) {
        // What was found stands; a part file that cannot be read has no times.
    }
    file->setFilePosition(std::min(remembered, file->getFileLength()));
}

bool UndoCacheFile::isHeadOutOfOrder() {
    if (lengthOf(headFile.get()) == 0 || headFile->isLastChunkDamagedFlag()) {
        return false;
    }
    const int64_t remembered = headFile->getFilePosition();
    bool outOfOrder = false;
    try {
        headFile->moveChunkPositionTop();
        double previous = -1e308;
        while (true) {
            const Chunk* chunk = headFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
            if (chunk == nullptr) {
                break;
            }
            if (chunk->getOperationTime() < previous) {
                outOfOrder = true;
                break;
            }
            previous = chunk->getOperationTime();
            if (headFile->isPointingLastChunk()) {
                break;
            }
            headFile->forwardToNextChunk();
        }
    } catch (const brelo::Exception&) {
        outOfOrder = false;
    }
    headFile->setFilePosition(remembered);
    return outOfOrder;
}

bool UndoCacheFile::sortHeadByOperationTime() {
    if (lengthOf(headFile.get()) == 0 || headFile->isLastChunkDamagedFlag()) {
        return false;
    }
    std::vector<std::pair<double, int64_t>> order;
    try {
        headFile->moveChunkPositionTop();
        while (true) {
            const Chunk* chunk = headFile->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
            if (chunk == nullptr) {
                return false;
            }
            order.emplace_back(chunk->getOperationTime(), headFile->getFilePosition());
            if (headFile->isPointingLastChunk()) {
                break;
            }
            headFile->forwardToNextChunk();
        }
    } catch (const brelo::Exception&) {
        return false;
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const brelo::String headPath = getPartPath(U"Head", false);
    const brelo::String temporaryPath = getPartPath(U"Head", true);
    if (brelo::FileUtil::exists(temporaryPath)) {
        brelo::FileUtil::removeItem(temporaryPath);
    }
    {
        VectorFile sorted(temporaryPath, false);
        for (const auto& entry : order) {
            headFile->setFilePosition(entry.second);
            std::unique_ptr<Chunk> chunk = headFile->takeCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
            if (chunk) {
                sorted.addChunk(chunk.get(), true);
            }
        }
    }
    headFile->setRemoveFileOnDestroy(false);
    headFile.reset();
    brelo::FileUtil::removeItem(headPath);
    brelo::FileUtil::moveItem(temporaryPath, headPath);
    headFile = std::make_unique<VectorFile>(headPath, false);
    headFile->setRemoveFileOnDestroy(true);
    headFile->moveChunkPositionLast();
    return true;
}

bool UndoCacheFile::existsUndoCacheFiles(ArtFileLocator* tool, const brelo::File& artFolder, int32_t storage,
                                         const brelo::String& name, int32_t cacheVersion) {
    if (tool == nullptr) {
        return false;
    }
    if (cacheVersion >= 5) {
        recoverInterruptedCompaction(tool, artFolder, storage, name, cacheVersion);
    }
    auto exists = [&](const char32_t* part, bool temporary) {
        const brelo::String path = tool->getUndoCacheFilePath(artFolder, name, part, cacheVersion, temporary);
        return !path.empty() && brelo::FileUtil::exists(path);
    };
    return exists(U"0", false) && exists(U"1", false) && (exists(U"Head", false) || exists(U"Head", true));
}

bool UndoCacheFile::removeUndoCacheFiles(ArtFileLocator* tool, const brelo::File& artFolder, int32_t, const brelo::String& name,
                                         brelo::String* errorText) {
    if (tool == nullptr || name.empty()) {
        if (errorText != nullptr) {
            *errorText = brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter");
        }
        return false;
    }
    brelo::String texts;
    bool result = true;
    auto removeIfExists = [&](const brelo::String& path) {
        try {
            if (!path.empty() && brelo::FileUtil::exists(path)) {
                brelo::FileUtil::removeItem(path);
            }
        } catch (const brelo::Exception& e) {
            texts += (texts.empty() ? brelo::String() : brelo::String(U"\n")) + e.getMessage();
            result = false;
        }
    };
    for (const char32_t* part : kPartNames) {
        for (int32_t v = 1; v <= 5; ++v) {
            if (std::char_traits<char32_t>::compare(part, U"Head", 5) == 0) {
                removeIfExists(tool->getUndoCacheFilePath(artFolder, name, part, v, true));
            }
            removeIfExists(tool->getUndoCacheFilePath(artFolder, name, part, v, false));
        }
    }
    if (errorText != nullptr && !texts.empty()) {
        *errorText = texts;
    }
    return result;
}

bool UndoCacheFile::moveUndoCacheFiles(ArtFileLocator* tool, int32_t, const brelo::File& srcFolder, const brelo::String& srcName,
                                       const brelo::File& dstFolder, const brelo::String& dstName, brelo::String* errorText) {
    if (tool == nullptr) {
        return false;
    }
    brelo::String texts;
    bool result = true;
    for (const char32_t* part : kPartNames) {
        for (int32_t v = 1; v <= 5; ++v) {
            try {
                const brelo::String temporary = tool->getUndoCacheFilePath(srcFolder, srcName, U"Head", v, true);
                if (!temporary.empty() && brelo::FileUtil::exists(temporary)) {
                    brelo::FileUtil::removeItem(temporary);
                }
                const brelo::String source = tool->getUndoCacheFilePath(srcFolder, srcName, part, v, false);
                const brelo::String target = tool->getUndoCacheFilePath(dstFolder, dstName, part, v, false);
                if (!source.empty() && !target.empty() && brelo::FileUtil::exists(source)) {
                    if (brelo::FileUtil::exists(target)) {
                        brelo::FileUtil::removeItem(target);
                    }
                    const brelo::String parent = target.substr(0, target.find_last_of(U'/'));
                    if (!brelo::FileUtil::exists(parent)) {
                        brelo::FileUtil::createDirectories(parent);
                    }
                    brelo::FileUtil::moveItem(source, target);
                }
            } catch (const brelo::Exception& e) {
                texts += (texts.empty() ? brelo::String() : brelo::String(U"\n")) + e.getMessage();
                result = false;
            }
        }
    }
    if (errorText != nullptr && !texts.empty()) {
        *errorText = texts;
    }
    return result;
}

}  // namespace veskpaint

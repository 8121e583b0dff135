#include "veskpaint/vectorfile/PaintVectorFile.h"

#include <algorithm>
#include <random>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/StringLock.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/vectorfile/ArtFileLocator.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/BrushPatternSettingsSubChunk.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/chunk/SymmetryRulerRecord.h"
#include "veskpaint/chunk/VectorInfoChunk.h"
#include "veskpaint/vectorfile/AddChunkListener.h"
#include "veskpaint/vectorfile/PaintVectorFileEndEditHandler.h"
#include "veskpaint/vectorfile/PaintVectorFileEventListener.h"
#include "veskpaint/vectorfile/VectorFileServices.h"
#include "veskpaint/vectorfile/VectorFileStream.h"

namespace veskpaint {

namespace {

constexpr int32_t kRaisedFormatVersion = 1400;
constexpr int32_t kRaisedNeedVersion = 140000;
constexpr int32_t kLayerFlag2NoImage = 0x100;
constexpr uint8_t kVectorLayerFlags = LayerSubChunk::kFlagTextLayer | LayerSubChunk::kFlagFrameLayer | LayerSubChunk::kFlagShapeLayer;

std::function<brelo::String()> paintInfo(const char32_t* text) {
    return [text] { return brelo::String(text); };
}

bool carriesVectorInfo(const LayerSubChunk& layer) {
    return (layer.Flag & kVectorLayerFlags) != 0;
}

bool needsLayerImage(const LayerSubChunk& layer) {
    return layer.getKind() != LayerKind::Folder && (layer.Flag2 & kLayerFlag2NoImage) == 0;
}

}  // namespace

PaintVectorFile::PaintVectorFile(ArtFileLocator* tool, const brelo::File& directory, const brelo::String& path,
                                 std::shared_ptr<ArtInfoSubChunk> artInfo, PaintVectorFileFixType fixType,
                                 PaintVectorFileEventListener* listener)
    : VectorFile(true) {
    initializeFields(tool, &directory, std::move(artInfo), listener);
    open(path, fixType);
}

PaintVectorFile::PaintVectorFile(ArtFileLocator* tool, const brelo::String& path, PaintVectorFileEventListener* listener)
    : VectorFile(true) {
    initializeFields(tool, nullptr, nullptr, listener);
    open(path, PaintVectorFileFixType::None);
}

void PaintVectorFile::initializeFields(ArtFileLocator* tool, const brelo::File* directory, std::shared_ptr<ArtInfoSubChunk> artInfo,
                                       PaintVectorFileEventListener* listener) {
    eventListener.reset(listener);
    artTool = tool;
    if (directory != nullptr) {
        artListDirectory = std::make_unique<brelo::File>(*directory);
    }
    artInformation = std::move(artInfo);
    fileLock = std::make_unique<brelo::Lock>(U"PaintVectorFileLock");
}

PaintVectorFile::~PaintVectorFile() {
    eventListener.reset();
    try {
        close();
    } catch (...) {
        // The trailing chunks could not be written back; the next open finds an unfinished
        // edit session and the repair restores it.
    }
    clearTrailingChunks();
    if (artInformation && metaInfo && artInformation->getMetaInfoChunk() == metaInfo.get()) {
        artInformation->setMetaInfoChunk(nullptr, false);
    }
}

void PaintVectorFile::logAs(const char* operation, const brelo::String& text) {
    appendHistoryLog(brelo::String(U"[PaintVectorFile::veskpaint::PaintVectorFile::") + brelo::String::fromUtf8Text(operation) +
                     U"] " + text);
}

brelo::LockScope PaintVectorFile::lockFile() {
    return brelo::LockScope(fileLock.get());
}

void PaintVectorFile::addPendingDisplayChunk(Chunk* adding, bool writeNow) {
    const int32_t type = pendingDisplayChunkType;
    if (type != kShowBrushChunkId && type != kShowFloodFillChunkId && type != kShowColorChunkId && type != kShowLayerChunkId) {
        return;
    }
    std::unique_ptr<Chunk> made = createRecordById(type);
    pendingDisplayChunkType = 0;
    if (!made) {
        return;
    }
    double before = adding->getOperationTime();
    if (isOpened() && getFilePosition() > 0) {
        if (Chunk* last = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, false)) {
            before = last->getOperationTime();
        }
    }
    made->setOperationTime((before + adding->getOperationTime()) / 2.0);
    addChunk(made.get(), writeNow);
}

void PaintVectorFile::addChunk(Chunk* chunk, bool writeNow) {
    addPendingDisplayChunk(chunk, writeNow);
    if (auto* start = dynamic_cast<StartEditChunk*>(chunk)) {
        if (metaInfo) {
            start->FormatVersion = static_cast<int16_t>(metaInfo->FormatVersion);
        }
        editStartTime = start->getOperationTime();
    } else if (auto* end = dynamic_cast<EndEditChunk*>(chunk)) {
        totalEditTime = end->TotalTime;
        totalEditTimeKnown = true;
    }
    VectorFile::addChunk(chunk, writeNow);
}

void PaintVectorFile::createCanvas(double time, int32_t formatVersion, int32_t width, int32_t height, const brelo::String& artId,
                                   const brelo::String& artName, const brelo::String& artistName, int32_t needVersionForEdit,
                                   int32_t needVersionForPlay, ArtType artType,
                                   std::unique_ptr<AnimationSettingsSubChunk> animationSettings,
                                   std::unique_ptr<BrushParameterSubChunk> brushParameters) {
    brelo::SystemClock::resetCurrentTime();
    if (!artInformation) {
        throw brelo::Exception(brelo::FileErrorCodes::kInvalidParameter, brelo::String(U"ArtInformation is not set."));
    }
    int32_t direction = 0;
    // The stored canvas is always portrait; the direction turns it for display.
    if (height < width) {
        std::swap(width, height);
        direction = 1;
    }
    VectorFileStream& file = requireStream();
    file.setLengthAndInfo(0, paintInfo(U"PaintVectorFile::createCanvas()"));
    setFilePosition(0);
    AddCanvasChunk canvas(time, width, height, artId, artType);
    addChunk(&canvas, true);

    setMetaInfoChunk(std::make_unique<MetaInfoChunk>());
    metaInfo->updateFromArtInfo();
    MetaInfoChunk& m = *metaInfo;
    m.FormatVersion = formatVersion;
    m.CreationFormatVersion = formatVersion;
    m.ArtID = artId;
    m.LastUpdate = time;
    m.setStartDate(time, true);
    m.setLastEditDate(time, true);
    m.NeedVersionForEdit = needVersionForEdit;
    m.NeedVersionForPlay = needVersionForPlay;
    m.setArtName(artName, true);
    m.setArtistName(artistName, true);
    m.setWidth(width, true);
    m.setHeight(height, true);
    m.setArtDirection(direction, true);

    VectorFileServices* services = VectorFileServices::getInstance();
    const int32_t zooming = services != nullptr ? services->getCanvasZoomingSetting() : 0;
    const bool smooth = zooming == 2 || (zooming == 0 && isSmoothZoomingByDefault(width, height));
    m.setZoomingMode(smooth ? MetaInfoChunk::kZoomingModeSmooth : MetaInfoChunk::kZoomingModePixelated, true);
    MetaInfoChunk::SymmetryRulerList& rulers = m.getSymmetryRulerArray();
    for (size_t i = 0; i < rulers.size(); ++i) {
        if (rulers[i]) {
            rulers[i]->setRulerType(static_cast<uint8_t>(i));
        }
    }
    m.setArtType(artType, true);
    if (artType == ArtType::Animation && animationSettings) {
        m.setAnimationSettings(std::move(animationSettings));
    }
    m.setArtUuid(ApplicationUtil::generateUuid());
    if (isBrushPatternArtType(artType)) {
        auto settings = std::make_unique<BrushPatternSettingsSubChunk>();
        settings->TrialDrawBrushParameter = std::move(brushParameters);
        m.setBrushPatternSettings(std::move(settings));
        m.setCanvasBackgroundType(MetaInfoChunk::kBackgroundTransparentWhite, true);
    }
    addChunk(metaInfo.get(), true);
}

bool PaintVectorFile::isSmoothZoomingByDefault(int32_t width, int32_t height) {
    return width > 256 && height > 256;
}

void PaintVectorFile::requireEditingServices(const char32_t* artToolMessage) const {
    if (artTool == nullptr) {
        throw brelo::Exception(brelo::FileErrorCodes::kInvalidState, brelo::String(artToolMessage));
    }
    if (!artListDirectory) {
        throw brelo::Exception(brelo::FileErrorCodes::kInvalidState, brelo::String(U"The art list directory is not set."));
    }
}

brelo::String PaintVectorFile::getFileBaseName() const {
    return brelo::FileUtil::getFileNameWithoutExtension(getPath());
}

brelo::String PaintVectorFile::getEditingDirectoryPath() const {
    if (artTool == nullptr || !artListDirectory) {
        return brelo::String();
    }
    return artTool->getEditingDirectoryPath(*artListDirectory, getFileBaseName());
}

brelo::String PaintVectorFile::getImportUndoTemporaryFilePath() const {
    const brelo::String directory = getEditingDirectoryPath();
    if (directory.empty()) {
        return directory;
    }
    return directory + U"/impUndo.tmp";
}

brelo::String PaintVectorFile::getMetaInfoSideFilePath() const {
    if (artTool == nullptr || !artListDirectory) {
        return brelo::String();
    }
    return artTool->getEditingMetaInfoFilePath(*artListDirectory, getFileBaseName(), false);
}

void PaintVectorFile::removeEditingDirectory() {
    try {
        requireEditingServices(U"An Art tool class is not set.");
        const brelo::String directory = getEditingDirectoryPath();
        if (!directory.empty() && brelo::FileUtil::exists(directory)) {
            brelo::FileUtil::removeItem(directory);
        }
    } catch (const brelo::Exception&) {
        // A leftover editing directory is cleaned by the next edit session's start.
    }
}

void PaintVectorFile::notifyProgress(float ratio, bool animated) {
    if (eventListener) {
        eventListener->onPaintVectorFileProgress(ratio, animated);
    }
}

bool PaintVectorFile::fixArtNameAndArtIdInMetaInfo(MetaInfoChunk& meta) {
    bool changed = false;
    const brelo::String name = getFileBaseName();
    if (name != meta.ArtName) {
        meta.setArtName(name, true);
        changed = true;
    }
    if (meta.ArtID.empty()) {
        brelo::String id;
        if (std::unique_ptr<Chunk> canvas = findChunkFromTop(Chunk::kAddCanvasChunkId, ChunkReadStopPositionType::StopAtEnd)) {
            id = static_cast<AddCanvasChunk*>(canvas.get())->ArtID;
        }
        if (id.empty()) {
            static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
            std::random_device source;
            std::string text;
            for (int i = 0; i < 10; ++i) {
                text += kLetters[source() % (sizeof kLetters - 1)];
            }
            id = brelo::String::fromUtf8Text(text);
        }
        meta.ArtID = id;
        changed = true;
    }
    return changed;
}

int64_t PaintVectorFile::toWholeSeconds(double seconds) {
    if (!(seconds > 0.0)) {
        return 0;
    }
    if (seconds >= static_cast<double>(INT32_MAX)) {
        return INT32_MAX;
    }
    return static_cast<int64_t>(seconds);
}

void PaintVectorFile::notifyFixDamageState(bool fixing) {
    if (eventListener) {
        eventListener->onFixDamageStateChanged(fixing);
    }
}

void PaintVectorFile::readTotalEditTime() {
    const int64_t p = getFilePosition();
    try {
        moveChunkPositionLast();
        while (!isEmpty() && !lastChunkDamaged && getFilePosition() > 0) {
            Chunk* chunk = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
            if (chunk == nullptr) {
                break;
            }
            if (auto* end = dynamic_cast<EndEditChunk*>(chunk)) {
                totalEditTime = end->TotalTime;
                break;
            }
            if (isPointingFirstChunk()) {
                break;
            }
            backToPreviousChunk();
        }
    } catch (const brelo::Exception&) {
        // An unreadable chunk ends the search; the total starts from what was found.
    }
    setFilePosition(p);
    totalEditTimeKnown = true;
}

bool PaintVectorFile::takeTrailingChunk(std::unique_ptr<Chunk>& last, bool keep) {
    if (!last) {
        return false;
    }
    const int32_t id = last->getChunkId();
    if (id == Chunk::kMetaInfoChunkId) {
        return true;
    }
    if (id == Chunk::kVectorInfoChunkId) {
        if (keep && !trailingVectorInfoTaken) {
            trailingVectorInfo.emplace_back(static_cast<VectorInfoChunk*>(last.release()));
        }
        return true;
    }
    if (id == Chunk::kImageChunkId) {
        auto* image = static_cast<ImageChunk*>(last.get());
        if (image->Type == kImageTypeLastComplete) {
            if (keep && !completeImage) {
                completeImage.reset(static_cast<ImageChunk*>(last.release()));
                completeImageTaken = true;
            }
            return true;
        }
        if (image->Type == kImageTypeLayer) {
            if (keep && !trailingLayerImagesTaken) {
                trailingLayerImages.emplace_back(static_cast<ImageChunk*>(last.release()));
            }
            return true;
        }
        return false;
    }
    if (auto* end = dynamic_cast<EndEditChunk*>(last.get()); end != nullptr && !totalEditTimeKnown) {
        totalEditTime = end->TotalTime;
        totalEditTimeKnown = true;
    }
    return false;
}

void PaintVectorFile::startEdit(StartEditChunk* chunk, bool keepTrailingChunks, bool setStartTime) {
    if (editing.load()) {
        return;
    }
    requireEditingServices(U"An art tool class is not set.");
    editing.store(true);

    moveChunkPositionLast();
    bool steppedOver = false;
    while (getFilePosition() > 0) {
        std::unique_ptr<Chunk> last = takeCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
        if (!takeTrailingChunk(last, keepTrailingChunks)) {
            break;
        }
        steppedOver = true;
        backToPreviousChunk();
    }
    if (steppedOver || getFilePosition() == 0) {
        trailingLayerImagesTaken = true;
        trailingVectorInfoTaken = true;
        saveMetaInfo(nullptr);
        requireStream().setLengthAndInfo(getFilePosition(), paintInfo(U"at PaintVectorFile::startEdit()"));
    }
    const brelo::String workingDirectory = artTool->getCacheDirectoryPath(*artListDirectory, getFileBaseName());
    const brelo::String editingDirectory = getEditingDirectoryPath();
    for (const brelo::String& directory : {workingDirectory, editingDirectory}) {
        if (!directory.empty() && !brelo::FileUtil::exists(directory)) {
            brelo::FileUtil::createDirectories(directory);
        }
    }
    raiseFormatVersions();
    if (chunk != nullptr && !deviceNameTaken) {
        deviceName = chunk->DeviceName;
        deviceNameTaken = true;
    }
    if (setStartTime) {
        editStartTime = brelo::SystemClock::getCurrentTime();
    }
    if (!totalEditTimeKnown) {
        readTotalEditTime();
    }
}

double PaintVectorFile::endEdit(double time) {
    if (!editing.load()) {
        return 0.0;
    }
    const double total = totalEditTime + (time - editStartTime);
    EndEditChunk end;
    end.setOperationTime(time);
    end.TotalTime = total;
    addChunk(&end, true);
    totalEditTime = total;
    if (metaInfo) {
        metaInfo->Time = toWholeSeconds(total);
        metaInfo->LastUpdate = time;
        saveMetaInfo(nullptr);
    }
    editing.store(false);
    return time - editStartTime;
}

void PaintVectorFile::finishEdit(double time) {
    if (editing.load()) {
        endEdit(time);
    }
    addTrailingChunks(time);
    clearTrailingChunks();
}

void PaintVectorFile::finishEditWithHandler(PaintVectorFileEndEditHandler* handler, double time) {
    if (editing.load()) {
        endEdit(time);
    }
    addTrailingChunksFromHandler(handler, time);
    clearTrailingChunks();
}

void PaintVectorFile::replaceTrailingChunksWithHandler(PaintVectorFileEndEditHandler* handler, double time) {
    moveChunkPositionLast();
    while (getFilePosition() > 0) {
        Chunk* last = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
        const int32_t id = last != nullptr ? last->getChunkId() : 0;
        if (id != Chunk::kImageChunkId && id != Chunk::kMetaInfoChunkId && id != Chunk::kUndoCacheChunkId &&
            id != Chunk::kVectorInfoChunkId) {
            break;
        }
        backToPreviousChunk();
    }
    truncateNowPosition();
    addTrailingChunksFromHandler(handler, time);
}

void PaintVectorFile::appendMetaInfoWithTotal(double time) {
    if (!metaInfo) {
        return;
    }
    if (!totalEditTimeKnown) {
        readTotalEditTime();
    }
    metaInfo->Time = toWholeSeconds(totalEditTime);
    metaInfo->LastUpdate = time;
    addChunk(metaInfo.get(), true);
}

void PaintVectorFile::addTrailingChunks(double time) {
    for (const std::unique_ptr<VectorInfoChunk>& chunk : trailingVectorInfo) {
        addChunk(chunk.get(), true);
    }
    for (const std::unique_ptr<ImageChunk>& chunk : trailingLayerImages) {
        addChunk(chunk.get(), true);
    }
    if (completeImage) {
        addChunk(completeImage.get(), true);
    }
    appendMetaInfoWithTotal(time);
}

void PaintVectorFile::addTrailingChunksFromHandler(PaintVectorFileEndEditHandler* handler, double time) {
    if (handler == nullptr) {
        throw brelo::Exception(brelo::FileErrorCodes::kInvalidParameter, brelo::String(U"Handler is not designated."));
    }
    clearTrailingChunks();
    const std::vector<LayerSubChunk*> layers = metaInfo ? metaInfo->getNodeList() : std::vector<LayerSubChunk*>();
    for (const LayerSubChunk* layer : layers) {
        if (!carriesVectorInfo(*layer)) {
            continue;
        }
        std::unique_ptr<VectorInfoChunk> chunk = handler->createVectorInfoChunk(layer->LayerID);
        if (!chunk || chunk->LayerID != layer->LayerID) {
            throw brelo::Exception(kInvalidTrailingChunk, brelo::String(U"The vector information of the layer is invalid."));
        }
        addChunk(chunk.get(), true);
    }
    handler->onVectorInfoChunkWritten();
    for (const LayerSubChunk* layer : layers) {
        if (!needsLayerImage(*layer)) {
            continue;
        }
        std::unique_ptr<ImageChunk> chunk = handler->createLayerImageChunk(layer->LayerID);
        if (!chunk || chunk->Type != kImageTypeLayer) {
            throw brelo::Exception(kInvalidTrailingChunk, brelo::String(U"The final image of the layer is invalid."));
        }
        addChunk(chunk.get(), true);
        handler->onLayerImageChunkWritten(layer->LayerID);
    }
    std::unique_ptr<ImageChunk> complete = handler->createCompleteImageChunk();
    if (!complete || complete->Type != kImageTypeLastComplete) {
        throw brelo::Exception(kInvalidTrailingChunk, brelo::String(U"The complete image is invalid."));
    }
    addChunk(complete.get(), true);
    complete.reset();
    handler->onCompleteImageChunkWritten();
    if (metaInfo) {
        metaInfo->setLastImageIncorrect(handler->getIsBrushPatternEditing(), true);
        appendMetaInfoWithTotal(time);
    }
}

void PaintVectorFile::clearTrailingChunks() {
    trailingVectorInfo.clear();
    trailingLayerImages.clear();
    completeImage.reset();
    completeImageTaken = false;
    trailingLayerImagesTaken = false;
    trailingVectorInfoTaken = false;
}

void PaintVectorFile::close() {
    if (!isOpened()) {
        return;
    }
    if (editing.load()) {
        const double now = brelo::SystemClock::getCurrentTime();
        endEdit(now);
        if (editing.load()) {
            endEdit(brelo::SystemClock::getCurrentTime());
        }
        addTrailingChunks(now);
        clearTrailingChunks();
    }
    VectorFile::close();
    clearTrailingChunks();
    totalEditTime = 0.0;
    totalEditTimeKnown = false;
    deviceNameTaken = false;
    reopenAfterRepair = false;
    deviceName.clear();
    if (artInformation && metaInfo && artInformation->getMetaInfoChunk() == metaInfo.get()) {
        artInformation->setMetaInfoChunk(nullptr, false);
    }
    metaInfo.reset();
    editStartTime = 0.0;
    pendingDisplayChunkType = 0;
    stateCode = kStateOk;
}

void PaintVectorFile::saveMetaInfo(MetaInfoChunk* chunk) {
    if (editing.load()) {
        writeMetaInfoSideFile(chunk != nullptr ? chunk : metaInfo.get());
        return;
    }
    if (!isOpened() || !metaInfo) {
        return;
    }
    brelo::LockScope scope(fileLock.get());
    const int64_t remembered = getFilePosition();
    moveChunkPositionLast();
    if (getFilePosition() > 0) {
        backToPreviousChunk();
    }
    requireStream().setLengthAndInfo(getFilePosition(), paintInfo(U"at PaintVectorFile::saveMetaInfo()"));
    addChunk(metaInfo.get(), true);
    setFilePosition(std::min(remembered, getFileLength()));
}

void PaintVectorFile::writeMetaInfoSideFile(MetaInfoChunk* chunk) {
    if (metaSideFileDisabled) {
        return;
    }
    requireEditingServices(U"An art tool class is not set.");
    if (chunk == nullptr) {
        return;
    }
    const brelo::String base = getFileBaseName();
    const brelo::String target = artTool->getEditingMetaInfoFilePath(*artListDirectory, base, false);
    const brelo::String copy = artTool->getEditingMetaInfoFilePath(*artListDirectory, base, true);
    if (target.empty()) {
        return;
    }
    brelo::LockScope scope(brelo::StringLock::getLock(target));
    const brelo::String directory = getEditingDirectoryPath();
    if (!brelo::FileUtil::exists(directory)) {
        brelo::FileUtil::createDirectories(directory);
    }
    ChunkOutputStream bytes;
    chunk->serialize(bytes);
    {
        brelo::FileOutputStream out{copy};
        out.write(bytes.getBuffer(), 0, bytes.getLength());
        out.flush();
        out.close();
    }
    // The copy is whole before the old side file goes: a crash in between leaves the
    // complete copy under its temporary name.
    if (brelo::FileUtil::exists(target)) {
        brelo::FileUtil::removeItem(target);
    }
    brelo::FileUtil::moveItem(copy, target);
}

void PaintVectorFile::truncateNowPositionAndSaveMetaInfo() {
    if (editing.load() || !isOpened() || !metaInfo) {
        return;
    }
    requireStream().setLengthAndInfo(getFilePosition(), paintInfo(U"at PaintVectorFile::truncateNowPositionAndSaveMetaInfo()"));
    addChunk(metaInfo.get(), true);
}

void PaintVectorFile::addMetaInfo() {
    Chunk* current = getFilePosition() > 0 ? getCurrentChunk(ChunkReadStopPositionType::StopAtStart, true) : nullptr;
    if (current != nullptr && current->getChunkId() == Chunk::kMetaInfoChunkId) {
        return;
    }
    logAs("addMetaInfo", U"Add Meta Info chunk...\n");
    if (metaInfo) {
        addChunk(metaInfo.get(), true);
    }
    logAs("addMetaInfo", U"Add Meta Info chunk OK.\n");
}

void PaintVectorFile::addOrUpdateMetaInfo() {
    Chunk* current = getFilePosition() > 0 ? getCurrentChunk(ChunkReadStopPositionType::StopAtStart, true) : nullptr;
    if (current != nullptr && current->getChunkId() == Chunk::kMetaInfoChunkId) {
        logAs("addOrUpdateMetaInfo", U"Save Meta Info chunk...\n");
        saveMetaInfo(nullptr);
        logAs("addOrUpdateMetaInfo", U"Save Meta Info chunk OK.\n");
        return;
    }
    addMetaInfo();
}

void PaintVectorFile::setMetaInfoChunk(std::unique_ptr<MetaInfoChunk> meta) {
    if (artInformation && metaInfo && artInformation->getMetaInfoChunk() == metaInfo.get()) {
        artInformation->setMetaInfoChunk(nullptr, false);
    }
    metaInfo = std::move(meta);
    if (metaInfo && artInformation) {
        metaInfo->setArtInfoSubChunk(artInformation.get(), true);
    }
}

void PaintVectorFile::setArtInformation(std::shared_ptr<ArtInfoSubChunk> artInfo) {
    if (artInformation && metaInfo && artInformation->getMetaInfoChunk() == metaInfo.get()) {
        artInformation->setMetaInfoChunk(nullptr, false);
    }
    artInformation = std::move(artInfo);
    if (artInformation && metaInfo) {
        metaInfo->setArtInfoSubChunk(artInformation.get(), true);
    }
}

void PaintVectorFile::linkArtInformation() {
    if (artInformation && metaInfo) {
        metaInfo->setArtInfoSubChunk(artInformation.get(), true);
        artInformation->updateFromMetaInfoChunk();
    }
}

void PaintVectorFile::raiseFormatVersions() {
    if (!metaInfo) {
        return;
    }
    metaInfo->FormatVersion = std::max(metaInfo->FormatVersion, kRaisedFormatVersion);
    metaInfo->NeedVersionForEdit = std::max(metaInfo->NeedVersionForEdit, kRaisedNeedVersion);
    metaInfo->NeedVersionForPlay = std::max(metaInfo->NeedVersionForPlay, kRaisedNeedVersion);
}

brelo::String PaintVectorFile::getArtId() const {
    return metaInfo ? metaInfo->ArtID : brelo::String();
}

brelo::String PaintVectorFile::getArtName() const {
    return metaInfo ? metaInfo->ArtName : brelo::String();
}

int32_t PaintVectorFile::getFormatVersion() const {
    return metaInfo ? metaInfo->FormatVersion : 0;
}

int32_t PaintVectorFile::getWidth() const {
    return metaInfo ? metaInfo->Width : 0;
}

int32_t PaintVectorFile::getHeight() const {
    return metaInfo ? metaInfo->Height : 0;
}

int32_t PaintVectorFile::getArtDirection() const {
    return metaInfo ? metaInfo->ArtDirection : 0;
}

double PaintVectorFile::getLastEditDate() const {
    return metaInfo ? metaInfo->LastEditDate : 0.0;
}

void PaintVectorFile::setArtName(const brelo::String& name) {
    if (artInformation) {
        artInformation->setArtName(name, true);
    }
}

void PaintVectorFile::setLastEditDate(double date) {
    if (artInformation) {
        artInformation->setLastEditDate(date, true);
    }
}

void PaintVectorFile::setMovieType(int32_t type) {
    if (metaInfo) {
        metaInfo->MovieType = type;
    }
}

void PaintVectorFile::setColorModeType(int32_t type) {
    if (metaInfo) {
        metaInfo->setColorModeType(type);
    }
}

}  // namespace veskpaint
